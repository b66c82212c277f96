#pragma once
// The ticket that travels between the mini order ticket and the compact single-entrust forms
// (account, unit, contract, direction, close type, price, amount and which of them were
// locked), the one copy the library keeps, and the compact form that takes part: it writes
// its ticket into the copy and loads it back through the two routines of TMiniEntrustForm.

#include <QString>

class QWidget;

namespace futures {

class TMiniEntrustInfo {
public:
    int FundId = 0;
    int AssetId = 0;
    QString ReportCode;
    int Amount = 0;
    double Price = 0;
    QString Direction;  // "1" buy, "2" sell on tickets with side buttons, else the picker's code
    QString CloseType;
    QString Spare;
    bool FundLocked = false, AssetLocked = false, CodeLocked = false, DirectionLocked = false, CloseTypeLocked = false;
    void Assign(const TMiniEntrustInfo& Other) { *this = Other; }
};

// The compact entry forms' side of the hand-over.
class TMiniEntrustForm {
public:
    virtual ~TMiniEntrustForm() = default;
    virtual void WriteMiniEntrustInfo(TMiniEntrustInfo& Info) = 0;
    virtual void LoadMiniEntrustInfo(const TMiniEntrustInfo& Info) = 0;
};

// The library's copy, made empty on first use.
TMiniEntrustInfo& GetMiniEntrustInfo();
// Copies Info into the library's copy; the caller keeps Info.
void SetMiniEntrustInfo(const TMiniEntrustInfo& Info);
// The form that last took over the entry; nothing keeps the current one. Not owned: a form
// that is gone is no target.
void SetMiniEntrustTarget(QWidget* Form);
QWidget* MiniEntrustTarget();
// The target writes its ticket into the copy; a target that is no compact form does nothing.
void PullMiniEntrustInfoFromForm();
// The target loads its ticket from the copy, once the copy exists.
void PushMiniEntrustInfoToForm();

}  // namespace futures

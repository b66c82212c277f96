#pragma once
// The row of action buttons at the bottom of the bond and repo entry screens, shown, enabled,
// ordered and placed by the entry form's state, the business class, the record's statuses,
// operator and system parameters and the operator's menu rights.

#include "bank/frame/ubaseframe.h"

#include <QList>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class TKwBitBtn;
class TKwButton;

namespace bank {

class TButtonBar : public TBaseFrame {
    Q_OBJECT
public:
    explicit TButtonBar(QWidget* Owner = nullptr);

    TKwButton *btnNew, *btnEdit, *btnSave, *btnPrint, *btnSubmitPrint, *btnDeal, *btnCancel, *btnCheckRisk;
    TKwBitBtn* btnClose;
    TKwButton *btnConn, *btnCopy, *btnBail, *btnCheckOK, *btnCheckCancel, *btnModify, *btnLayoutSetUp;
    QToolButton *btnSetParam, *btnPrintMenu, *btnConnMenu;
    QMenu* popPrint;
    QAction *nInstr, *nTreaty;

    // Set by the owning window before Setup.
    QString BusinClass;
    QString RecordStatus;  // "3" lifts the rights check of menu 9507
    int TreatyPrintFlag = 0;
    int PrintAllowed = 1;

    void Setup(const QString& FormState, const QString& RecordKind, bool Locked, const QString& DealStatus,
               const QString& CheckStatus, const QString& CreatorNo, int DealDate, const QString& TraderNo, int OrderDate,
               const QString& OrderMark);
    const QString& FormState() const { return formState_; }
    const QString& RecordKind() const { return recordKind_; }
    bool Locked() const { return locked_; }
    void btnPrintMenuClick();
    bool FocusFirstButton();
    // The buttons in tab order.
    const QList<TKwButton*>& TabOrder() const { return order_; }

private:
    void HideAll();
    void SetTabOrder(TKwButton* Button, int Position);
    void ArrangeDealButtons();
    void ApplyRightsAndArrange(const QString& CreatorNo);
    void SetDefaultTabStops();
    static void SetTabStop(QWidget* Button, bool On);
    QString formState_, recordKind_;
    bool locked_ = false;
    QList<TKwButton*> order_;
};

}  // namespace bank

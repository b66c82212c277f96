#pragma once
// The base of the statistics pages' condition dialogs: "确认" accepts only through
// CheckConditions (its message shown under "提示"), "重置" puts the defaults back, "取消"
// closes. TServChargeRangeDialog adds what the three dialogs share: a date range, accounts
// and units, and the values of the last confirmed close, which a cancel puts back.

#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <functional>

class QLabel;
class TBcAsset;
class TBcFund;
class TKwButton;
class TKwDateTimePicker;

namespace orders {

class TfmQueryBuilderBase : public TKwForm {
    Q_OBJECT
public:
    explicit TfmQueryBuilderBase(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblTitleDetail;
    QWidget* pnlContext;
    TKwButton* kwbtnOk;
    TKwButton* kwbtnCancel;
    TKwButton* btnClear;

    int AccountMode = 1;
    QString CheckMessage;

    virtual void ResetConditions() { }
    virtual void InitConditions() { }
    virtual bool CheckConditions() { return true; }
    virtual void PrepareLayout() { }
    virtual void AcceptConditions() { }

    void kwbtnOkClick();
    void btnClearClick() { ResetConditions(); }

protected:
    // The creation steps; a derived dialog calls it once its controls exist.
    void FormCreate();
};

// How a dialog's rules differ: the longest span in days and whether a range that runs from
// history into tomorrow has its own message.
struct TRangeRules {
    int MaxDays = 31;
    bool OwnMixedMessage = false;
    const char* FutureMessage = "不能查询当前日期或之后的数据。";
};

class TServChargeRangeDialog : public TfmQueryBuilderBase {
    Q_OBJECT
public:
    TServChargeRangeDialog(const QString& StartName, const QString& EndName, const TRangeRules& Rules,
                           QWidget* parent = nullptr);

    TKwDateTimePicker* DateStart;
    TKwDateTimePicker* DateEnd;
    TBcFund* bcFund;
    TBcAsset* bcAsset;

    // The values of the last confirmed close (the defaults before any), yyyymmdd and
    // comma-joined ids.
    int StartDate() const { return accepted_.start; }
    int EndDate() const { return accepted_.end; }
    QString FundValue() const { return accepted_.funds; }
    QString AssetValue() const { return accepted_.assets; }

    // The server date the rules compare with (yyyymmdd); tests pin it.
    std::function<int()> Today;

    void ResetConditions() override;
    void InitConditions() override;
    bool CheckConditions() override;
    void AcceptConditions() override;
    void bcFundChange();

    void reject() override;

private:
    struct Values {
        int start = 0, end = 0;
        QString funds, assets;
    };
    Values Current() const;
    void Show(const Values& v);
    void SetDefaultDates();
    TRangeRules rules_;
    Values accepted_;
};

}  // namespace orders

#pragma once
// "参数设置": the company's default close-out condition ("触警参数") and default close-out
// strategy ("交易参数") for its loan units, each an embedded base-data operate form.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/basemgntopttemplate.h"

#include <functional>
#include <vector>

class QGroupBox;
class TBcAsset;
class TBcFund;
class TBcMarket;
class TBcOperator;
class TKwCheckBox;
class TKwComboBox;
class TKwDateTimePicker;
class TKwEdit;
class TPageControl;
class TTabSheet;

namespace futures {

// A check box that carries no column itself: its hidden edit holds "1" or "0".
struct TMirroredCheck {
    TKwCheckBox* Box = nullptr;
    TKwEdit* Edit = nullptr;
    std::function<void(bool)> Rule;  // what else the box switches
};

// The operate form's common part: the mirrored check boxes and a save that keeps the form
// open and tells whether the record was stored.
class TCloseOutOptBase : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TCloseOutOptBase(QWidget* parent = nullptr);
    TKwEdit* edtCompanyNo;
    // The template's save with its messages; after a stored add the form modifies that record.
    bool SaveRecord();
    // Checks the box and runs its rule, as a click does.
    void SetCheck(TKwCheckBox* Box, bool On);
    // Every box whose edit holds "1" checked, with its rule.
    void SyncChecks();
    // The next record number, drawn by the back office over every company's rows.
    static int NextSerial(const QString& Sql);

protected:
    TKwCheckBox* AddCheck(QWidget* Parent, const QString& Caption, const QString& Field,
                          std::function<void(bool)> Rule = {});
    TKwEdit* AddHiddenEdit(QWidget* Parent, const QString& Field, const char* Name);
    // Opens the named query of the company's default row; true when one came back.
    bool OpenDefault(const QString& Query, const QString& Flag, const QString& Company);
    void SetField(QWidget* Control, const QString& Value);
    QWidget* ControlOf(const QString& Field) const;
    void Take(const QStringList& Fields);
    void showEvent(QShowEvent* event) override;
    std::vector<TMirroredCheck> checks_;
};

class TFrmMonitorCfgOpt : public TCloseOutOptBase {
    Q_OBJECT
public:
    explicit TFrmMonitorCfgOpt(QWidget* parent = nullptr);
    TPanel* pnlKeys;
    TKwEdit *edtSerialNo, *edtDefaultFlag, *edtWarnEnable, *edtSendWarn, *edtStopEnable, *edtSendStop, *edtFreezeRight,
        *edtForcedTime, *edtBeyondMax, *edtLimitOper;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TKwCheckBox *chkDefault, *chkWarnEnable, *chkSendWarn, *chkStopEnable, *chkSendStop, *chkFreezeRight, *chkForcedTime,
        *chkBeyondMax, *chkLimitOper;
    TKwComboBox* cbWarnInterval;
    TKwDateTimePicker *dtpForcedTime, *dtpForcedTimeEnd;
    QGroupBox *grpWarn, *grpStop;

    void LoadDefault(const QString& Company);
    // False when the no-overnight window is on and does not end after it starts.
    bool CheckCloseWindow() const;
    void btnOkClick() override;
    bool Saved = false;  // the last OK stored the record
};

class TFrmStrategyTradeOpt : public TCloseOutOptBase {
    Q_OBJECT
public:
    explicit TFrmStrategyTradeOpt(QWidget* parent = nullptr);
    TKwEdit *edtSerialNo, *edtDefaultStrategy, *edtMemo, *edtBuyFloat, *edtSaleFloat, *edtValidTime, *edtMaxAmount;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcOperator* bcOperator;
    TBcMarket* bcMarket;
    TKwComboBox *cbKind, *cbBuyPrice, *cbSalePrice;
    TKwCheckBox* chkDefault;

    void LoadDefault(const QString& Company);
    void Save() override;
    bool Saved = false;
};

class TfrmBaseParam : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBaseParam(QWidget* parent = nullptr);
    TPageControl* pgcParam;
    TTabSheet *tsMonitor, *tsStrategy;
    TFrmMonitorCfgOpt* MonitorOpt;
    TFrmStrategyTradeOpt* StrategyOpt;
    TKwButton *btnOk, *btnCancel;
    void btnOkClick();
};

}  // namespace futures

#pragma once
// "参数定制" of the compact futures desk and its tickets: the base page, open and close, the
// enhanced orders' presets and the Shanghai exchange's, in the operator's "FutureEntrsut_Param"
// (or "FutureStockHolding_Param" for a ticket outside the desk, mode 3). "确认" stores page by
// page; "取消" stores nothing.

#include "futures/desk/frmfutureparammain.h"

#include <vector>

class QPushButton;
class QTabWidget;

namespace futures {

class TfrmfutureparamsettingLite : public TfrmFutureParamPage {
    Q_OBJECT
public:
    explicit TfrmfutureparamsettingLite(QWidget* owner);
    TKwCheckBox* chkInvestType;
    TBcDictionary* dirInvestType;
    QWidget* pnlDefaultAmount;  // "默认开仓数量:", its edit and "手"
    TKwEdit* edtdefaultopenamount;
    TKwCheckBox* chkKeyboard;
    QWidget* pnlAmounts;  // "常用委托数量定义:" and the two edits
    TKwEdit *edtAmount1, *edtAmount2;
    TKwCheckBox* chkMoneyUnit;
    TKwCheckBox* chkDClickWithdraw;
    TKwCheckBox* chkPriceAmountNoReset;
    TKwCheckBox* chkRisk;
    TKwCheckBox* chkClearHQ;
    TBaseControl* bscInputOrder;
    TKwCheckBox* chkShowRemark;
    TKwCheckBox* chkMainShowCC;
    TKwCheckBox* chkIntelligentKP;
    TKwCheckBox* chkNotResetPriceType;
    TGroupBox* grpSelfQuote;  // "自选行情"
    TKwCheckBox *chkShowHoldingStock, *chkStock;
    TGroupBox* grpStyle;  // "页面风格"
    TKwCheckBox *chkStyleHorizontal, *chkEntrustDirStyle;
    TGroupBox* grpPlusShow;  // "增强交易展示"
    TKwCheckBox *chkPlusExpand, *chkPlusOffset, *chkPlusTradeStyle;
    TBcDictionary* bdtPlusType;

    void FormShow();
    // Mode 3: the rows a ticket outside the desk has no use for go, the rest move up.
    void ApplyOutsideRows();
    // The rows top-down with 5-pixel gaps, hidden ones taking no place.
    void Restack();

protected:
    void PrepareControls(QWidget* Container) override;

private:
    std::vector<QWidget*> rows_;
};

class TfrmFutureKPParamLite : public TfrmFutureParamPage {
    Q_OBJECT
public:
    explicit TfrmFutureKPParamLite(QWidget* owner);
    TKwComboBox *sBuyKPCEntr, *sSaleKPCEntr;
    TKwEdit *iBuyKPCEntr, *iSaleKPCEntr;
    TKwCheckBox *chkKPCSecond, *chkKPCSuccess, *chkRatioBatchPC;
    TBaseControl* bscPCAmountMode;
    TRadioGroup* rbSCMethod;
    void FormShow();
};

class TfrmFuturePlusParamLite : public TfrmFuturePlusParam {
    Q_OBJECT
public:
    explicit TfrmFuturePlusParamLite(QWidget* owner);
};

class TfrmFutureSQParamLite : public TfrmFutureParamPage {
    Q_OBJECT
public:
    explicit TfrmFutureSQParamLite(QWidget* owner);
    TKwCheckBox* chkSimulateMP;
    TKwComboBox *sBuyKPCBase, *sSaleKPCBase;
    TKwEdit *iBuyKPCBase, *iSaleKPCBase;
    TGroupBox* grpClose;  // "上期所平仓设置"
    TKwCheckBox *chkPCSet2, *chkPreToday;
    void FormShow();
};

class TfrmFutureParamMainLite : public TKwForm, public TFutureParamFrame {
    Q_OBJECT
public:
    explicit TfrmFutureParamMainLite(QWidget* owner);
    void SetMode(int Mode) { mode_ = Mode; }
    int Mode() const { return mode_; }

    TfrmfutureparamsettingLite* BasePage;
    TfrmFutureKPParamLite* KPPage;
    TfrmFuturePlusParamLite* PlusPage;
    TfrmFutureSQParamLite* SQPage;

    void btnOKClick();
    void btnNoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int mode_ = 0;
    bool shown_ = false;
    QString rights_;
};

}  // namespace futures

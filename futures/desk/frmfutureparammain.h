#pragma once
// "参数定制": the futures desk's parameters of the operator (section "FutureEntrsut_Param")
// on four pages: the base page, open and close, the enhanced orders' presets and the
// Shanghai exchange's. Values load when the dialog is made and are written only on OK.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/pickers/formparamsetting.h"

#include <QString>

class QPushButton;
class QTabWidget;
class TBaseControl;
class TBcDictionary;
class TGroupBox;
class TKwCheckBox;
class TKwComboBox;
class TKwEdit;

namespace futures {

// The pages: each keeps its keyed controls in pnlBase under the section.
class TfrmFutureParamPage : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmFutureParamPage(QWidget* owner);
    // "市价" chosen clears and disables the tick edit of its sentence; any other choice enables it.
    void BindMarketPrice(TKwComboBox* Price, TKwEdit* Ticks);
    // An emptied tick edit is stored empty, not as 0.
    bool SaveControlValues(QWidget* Container) override;
    // A text picks "FutureStockHolding_Param" (none: "FutureEntrsut_Param"); the page's
    // controls load again from it.
    void SelectParamSection(const QString& Text);
    const QString& SelectedParamSection() const { return selected_; }

protected:
    void SetSection() override;
    TKwCheckBox* Check(QWidget* Parent, const char* Name, const char* Text, int X, int Y, int Width = 360);
    TKwComboBox* Prices(QWidget* Parent, const char* Name, const QStringList& Items, int X, int Y);
    TKwEdit* Ticks(QWidget* Parent, const char* Name, int X, int Y);

private:
    QString selected_;
};

class Tfrmfutureparamsetting : public TfrmFutureParamPage {
    Q_OBJECT
public:
    explicit Tfrmfutureparamsetting(QWidget* owner);
    TKwCheckBox* chkInvestType;
    TBcDictionary* dirInvestType;
    TKwEdit* edtdefaultopenamount;
    TKwCheckBox* chkMoneyUnit;
    TKwCheckBox* chkkeyboard;
    TKwEdit* edtAmount1;
    TKwEdit* edtAmount2;
    TGroupBox* grpSelfQuote;
    TKwCheckBox* chkShowHoldingStock;
    TKwCheckBox* chkStock;
    TGroupBox* grpPlusShow;
    TKwCheckBox* chkPlusExpand;
    TBcDictionary* bdtPlusType;
    TKwCheckBox* chkRisk;
    TBaseControl* bscInputOrder;
    void FormShow();

protected:
    void PrepareControls(QWidget* Container) override;
};

class TfrmFutureKPParam : public TfrmFutureParamPage {
    Q_OBJECT
public:
    explicit TfrmFutureKPParam(QWidget* owner);
    TKwComboBox *sBuyKCEntr, *sSaleKCEntr, *sBuyPCEntr, *sSalePCEntr;
    TKwEdit *iBuyKCEntr, *iSaleKCEntr, *iBuyPCEntr, *iSalePCEntr;
    TKwCheckBox *chkKCSecond, *chkKCSuccess, *chkKCSet, *chkPCSecond, *chkPCSuccess, *chkPCSet;
    TRadioGroup* rgSC;
};

class TfrmFuturePlusParam : public TfrmFutureParamPage {
    Q_OBJECT
public:
    explicit TfrmFuturePlusParam(QWidget* owner);
};

class TfrmFutureSQParam : public TfrmFutureParamPage {
    Q_OBJECT
public:
    explicit TfrmFutureSQParam(QWidget* owner);
    TGroupBox* grpClose;
    TKwCheckBox* chkPCSet2;
    TKwCheckBox* chkPreToday;
    void FormShow();
};

// The sheets and buttons of both futures desks' "参数定制".
struct TFutureParamFrame {
    QTabWidget* pgMain = nullptr;
    QWidget *tsBaseParam = nullptr, *tsKPParam = nullptr, *tsPlusParam = nullptr, *tsSQPram = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnNo = nullptr;

protected:
    // The four sheets over the footer's "确认" and "取消", in FORM's client.
    void BuildParamFrame(TKwForm* Form);
    // Each page docked without a frame in its sheet, in the sheets' order.
    void DockParamPages(TKwForm* Base, TKwForm* KP, TKwForm* Plus, TKwForm* SQ);
};

class TfrmFutureParamMain : public TKwForm, public TFutureParamFrame {
    Q_OBJECT
public:
    explicit TfrmFutureParamMain(QWidget* owner);
    void SetMode(int Mode) { mode_ = Mode; }
    int Mode() const { return mode_; }

    Tfrmfutureparamsetting* BasePage;
    TfrmFutureKPParam* KPPage;
    TfrmFuturePlusParam* PlusPage;
    TfrmFutureSQParam* SQPage;

    void btnOKClick();
    void btnNoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int mode_ = 0;
    QString rights_;
};

}  // namespace futures

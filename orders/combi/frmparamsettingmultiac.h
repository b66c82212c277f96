#pragma once
// "参数设置" of the multi-asset combination window: its price options and limits, the
// instruction mode, small amounts and the confirmations, kept in "MultiAC_Instr". The word W
// the opener gives ("指令") names the options; the instruction mode is offered only for it.

#include "framework/ui/pickers/formparamsetting.h"

class TBaseControl;
class TKwCheckBox;
class TKwEdit;
class TRadioGroup;
class QLabel;

namespace orders {

class TfrmParamSettingMultiAC : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParamSettingMultiAC(QWidget* owner = nullptr);

    TKwCheckBox* chkSameSet;
    TRadioGroup* rgBuyPrice;
    TKwEdit* edtBuyClosePrice;
    TKwEdit* edtBuyLastPrice;
    TRadioGroup* rgSalePrice;
    TKwEdit* edtSaleClosePrice;
    TKwEdit* edtSaleLastPrice;
    TPanel* pnlInstrMode;
    TRadioGroup* rgInstrMode;
    TKwCheckBox* CombiDeleteMin1;
    TKwEdit* CombiDeleteMin2;
    QLabel* lblUnit;
    TKwCheckBox* KwCheckBox2;
    TKwCheckBox* KwCheckBox3;
    TKwCheckBox* chksaledotshare;

    void SetKindWord(const QString& Word) { word_ = Word; }
    void SetSectionText(const QString& Text) { sectionText_ = Text; }
    QString KindWord() const { return word_; }

    void rgBuyPriceClick();
    void rgSalePriceClick();
    void CombiDeleteMin1Click();

protected:
    void SetSection() override;
    void showEvent(QShowEvent* event) override;

private:
    void ColourPercents(int Option, TKwEdit* Close, TKwEdit* Last);
    void CopyPercent(TKwEdit* From, TKwEdit* To);
    QString word_ = QStringLiteral("指令");
    QString sectionText_;
    bool copying_ = false;
    bool loading_ = false;
};

// "委托参数设置": the defaults of the combination entrust window of instruction-driven basket
// trading, kept in "frmParamSetCombiEntrust".
class TfrmParamSetCombiEntrust : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParamSetCombiEntrust(QWidget* owner = nullptr);

    TGroupBox* grpCombi;
    TGroupBox* grpSaleDotShare;
    TGroupBox* grpEntMount;
    TGroupBox* grpDealQuery;
    TGroupBox* grpInstrRatio;
    TGroupBox* grpFairTrade;
    TKwCheckBox* chkSecConfirm;
    TKwCheckBox* chkResConfirm;
    TKwCheckBox* KwCheckBox1;
    TRadioGroup* rgBuyPrice;
    TKwEdit* edtBuyClosePrice;
    TKwEdit* edtBuyLastPrice;
    TRadioGroup* rgSalePrice;
    TKwEdit* edtSaleClosePrice;
    TKwEdit* edtSaleLastPrice;
    TKwCheckBox* chksaledotshare;
    TKwCheckBox* chkEntMountAutoSet;
    TBaseControl* bscntrlDataShowModel;
    TKwEdit* edtDecimalDigits;
    TKwCheckBox* chkFairTrade;

    static QStringList SummaryItems();

protected:
    void SetSection() override;
};

}  // namespace orders

#pragma once
// "参数设置" of trading a spot basket against futures: the spot legs' price rules per market,
// asset class and direction, the futures opening and closing prices and ticks, and the other
// switches, all kept in "FutureSpreading_Param"; the rules as one text, "spreading_stock_price".

#include "framework/ui/pickers/formparamsetting.h"

class QLabel;
class TBaseControl;
class TBcDictionary;
class TKwCheckBox;
class TKwEdit;

namespace orders {

class TCombiPriceRuleEditor;

class TfrmSpreadTradeParam : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmSpreadTradeParam(QWidget* owner = nullptr);

    TCombiPriceRuleEditor* grpStockPrice;  // "现货价格设置"
    TGroupBox* grpFuture;
    TBaseControl* BaseControl2;
    TKwEdit* KwEdit1;
    TBaseControl* BaseControl3;
    TKwEdit* KwEdit2;
    TGroupBox* grpOther;
    TKwCheckBox* chkInvestType;
    TBcDictionary* dirInvestType;
    QLabel* lblRiskRatio;
    TKwEdit* edtRiskRatio;
    TBaseControl* bscBuyKC;
    TKwCheckBox* chk2;
    TKwCheckBox* chkModelPrice;
    TKwCheckBox* chkclear;

    // The ratio refused on "确定" keeps the dialog open; the rules go with the keyed controls.
    bool SaveControlValues(QWidget* Container) override;

protected:
    void PrepareControls(QWidget* Container) override;
    void SetSection() override;
};

}  // namespace orders

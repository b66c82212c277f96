#pragma once
// "交易策略": how the total amount of a multi-account order is given and distributed, which
// quote levels count, which price is used (with the quote-price weights and the market-order
// kinds) and which split strategy applies; with a preview of what entry will ask for.

#include "orders/multiaccount/frmmesbase.h"

class QPlainTextEdit;
class QTimer;
class TBCElementPicker;
class TBaseControl;
class TGroupBox;
class TKwCheckBox;

namespace orders {

class TTRADESTRATEGY;

// The quote-price weights as stored: each key, "|", its weight and ",", the last comma kept.
QString JoinQuotePriceText(const std::vector<std::pair<QString, QString>>& Elements);
// The stored text cut back into (key, weight) pairs; items without a key are skipped.
std::vector<std::pair<QString, QString>> SplitQuotePriceText(const QString& Text);

class TfrmMESPriceAmount : public TfrmMESBase {
    Q_OBJECT
public:
    explicit TfrmMESPriceAmount(QWidget* owner = nullptr);

    int PreselectedStrategyId = 0;

    TGroupBox* grpAmount;
    TBaseControl* vc_amount_mode;
    TBaseControl* vc_amount_hangqin;
    TBaseControl* vc_amount_distru;
    TGroupBox* grpPrice;
    TBaseControl* vc_price_mode;
    TBaseControl* vc_price_shanghai;
    TBaseControl* vc_price_shenzhen;
    TPanel* pnlHqPrice;
    TBCElementPicker* bcckrHq;
    TGroupBox* grpSplit;
    TBaseControl* bcEntSplitName;
    TGroupBox* grpPreview;
    TBcEdit* bcEntAmount;
    TBcEdit* bcEntPrice;
    QPlainTextEdit* txtInfo;
    TKwCheckBox* chk_company;
    TKWQuery* kwqryTradeStr;
    TKWQuery* kwqrytemp;
    QTimer* tmrShow;

    void InitStrategyForm() override;
    void ClearStrategyDetail() override;
    void LoadStrategyDetail() override;
    bool ShowStrategyDetail() override;
    bool CheckBeforeConfirm() override;
    bool SaveStrategy() override;
    void SetDetailReadOnly(bool Lock) override;

    void btnAddClick() override;
    void btnModifyClick() override;
    void btnNoClick() override;
    void btnYesClick() override;

    void FillSplitPicker();
    void ReloadTradeRules(int StrategyId = 0);
    QString BuildQuotePriceText() const;
    void UpdatePreview();
    // The split editor's refresh after it saved or deleted.
    void RefreshSplitStrategies();
    void chk_companyClick();

    void vc_amount_modeChange();
    void vc_amount_distruChange();
    void vc_amount_hangqinChange();
    void vc_price_modeChange();

protected:
    void FormShow() override;
    // The model unit and value of a rule being saved; this form has none.
    virtual void FillModelFund(TTRADESTRATEGY&) const { }
    // The price modes offered (the quote-level mode is added to them for amount mode "4").
    QStringList PriceModeItems;

private:
    void setupEditor();
    void SetPriceModeItems(bool WithQuoteLevels);
    int shownAmountMode_ = -1;
    int shownPriceMode_ = -1;
};

}  // namespace orders

#pragma once
// "参数设置" of the loan monitors: the company's monitor parameters (TLOANPARAMSET), its
// close-out price rules (tloanpriceset, one per market, asset class and entrust direction) and
// the operator's own switches (query on open, sound alarm and its file). Rules are edited
// locally; "确定" sends the parameters and then every rule in one call that replaces the
// company's rules.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableView;
class TBaseControl;
class TBcDictionary;
class TBcEntrustDirection;
class TBcEntrustDirectionDetail;
class TBcMarket;
class TGroupBox;
class TKwCheckBox;
class TKwDataSet;
class TDataGridModel;
class TKwEdit;

namespace orders {

// The stored text of the conversion ratio: the fraction as its shortest text ("1" for 100%).
QString StockLoanRatioText(double Percent);
// "1|最新价", then "9|涨停价" for a buying direction or "8|跌停价", asset class "3" the first only.
QStringList QuoteItems(const QString& AssetClass, bool Buying);
// The text of a quote code ("最新价" ... "涨停价"); empty for any other.
QString QuoteText(const QString& Code);

class TfrmPriceSetParam : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmPriceSetParam(QWidget* owner = nullptr);

    TGroupBox *grpBase, *grp1, *grpPrice;
    TKwEdit *bcdtStockLoanRatio, *bcdtInterval, *bcWarnMsgInterval, *bcStopMsgInterval, *edtPrice;
    TKwCheckBox *chkAutoRefresh, *chkAutoSendMsg, *chkAutoEntrust, *chkConfirmMsg, *chkAutoRemoveRight, *chkQueryAfterOpen,
        *chkSoundPlay;
    QLineEdit* edtFilePath;
    QPushButton *btnFile, *btnaddprice, *btndeleteprice, *btnBtnYes, *btnBtnNo;
    TBcMarket* BcMarket1;
    TBcDictionary* bcdassettype;
    TBcEntrustDirection* BcEntrustDirection1;
    TBcEntrustDirectionDetail* BcEntrustDirectionDetail1;
    TBaseControl* bcPriceLevel;
    TKwDataSet* kwqryPriceSets;
    TDataGridModel* priceModel;
    QTableView* DBGridEh1;

    void FormShow();
    void LoadParamSettings();
    void LoadSoundSettings();
    bool SaveAllSettings();
    bool SaveLoanParams();
    bool SavePriceSets();
    bool SaveSoundSettings();
    void btnaddpriceClick();
    void btndeletepriceClick();
    void btnBtnYesClick();
    void BcMarket1Validate();
    void bcdassettypeValidate();
    void BcEntrustDirection1Validate();
    void BcEntrustDirectionDetail1Change();
    void kwqryPriceSetsAfterScroll();
    void bcdtStockLoanRatioChange();
    void chkAutoSendMsgClick();
    void chkAutoRefreshClick();
    void btnFileClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    QString companyNo_;
    bool loading_ = false;
    bool updatingRules_ = false;
    bool shown_ = false;
};

}  // namespace orders

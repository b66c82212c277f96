#pragma once
// "参数配置": the operator's named parameter sets of the multi-asset combination windows
// (accounts, dimensions, template, trader, memo, price rules and sell rules), read from the
// opener's list and written only through "svc_combinsprm"; and "配置名称", the naming dialog
// of a new or renamed set.

#include "framework/ui/forms/kwforms.h"
#include "orders/combi/combiinstrsupport.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TBaseControl;
class TBcEntrustDirection;
class TBcMarket;
class TBcTradeOp;
class TGroupBox;
class TKWQuery;
class TKwCheckBox;
class TKwDataSet;
class TKwEdit;

namespace orders {

class TCOMBIINSTRPARAMSETS;
class TCombiPriceRuleEditor;

class TfrmCombiSetsName : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmCombiSetsName(QWidget* owner = nullptr);
    QLineEdit* edtName;
    QLabel* lblMessage;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Every name of the list, the name to show and whether a set is added or renamed.
    void SetNames(const QStringList& Names, const QString& Name, bool AddMode);
    QString Name() const { return name_; }
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStringList names_;
    QString name_, start_;
    bool add_ = true;
};

class TfrmAssetsCombiSetting : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAssetsCombiSetting(QWidget* owner = nullptr);

    // top
    TBaseControl* bcsets;
    QPushButton* btnAdd;     // "新增"
    QPushButton* btnModify;  // "修改"
    QPushButton* btnDelete;  // "删除"
    // 基本设置
    TGroupBox* grpBase;
    TKwCheckBox* chkc_default_param;
    TBaseControl* bcvc_funds_id;
    QPushButton* btnFunds;  // "..."
    TKwCheckBox* chkc_all_funds;
    TBaseControl* bsTradeType1;
    TBaseControl* bcTradeType2;
    TKwCheckBox* chkc_default_expand;
    // 价格设置
    TGroupBox* grpPrice;
    TBcMarket* bcMarket;
    TBaseControl* bcAssetClass;
    TBcEntrustDirection* bcDirection;
    TBaseControl* bcPriceType;
    TBaseControl* bcPriceLevel;
    TKwEdit* edtPoints;
    QPushButton* btnaddprice;
    QPushButton* btndeleteprice;
    QTableView* grdPriceSets;
    TKwDataSet* dsPriceSets;
    // 模板设置
    TGroupBox* grpModel;
    TKwCheckBox* chkc_use_model;
    TBaseControl* bcModelType;
    TBaseControl* bcModel;
    TKwCheckBox* chkc_buy_notholdstock;
    TKwCheckBox* chkc_sale_holdstock;
    // 交易设置
    TGroupBox* grpTrade;
    TBcTradeOp* BcTradeOp1;
    QPlainTextEdit* Memo1;
    TKwCheckBox* chkIsNeedConfirm;
    TKwCheckBox* chkIsSuccessHint;
    // 附加设置
    TGroupBox* grpExtra;
    TKwCheckBox* chkSaleSkipStop;
    TKwCheckBox* chkSaleStockType;
    TBaseControl* bcdsaleasset;
    // bottom
    QPushButton* btnOK;      // "确定"
    QPushButton* KwButton1;  // "应用"
    QPushButton* btnCancel;  // "取消"

    TKWQuery* kwqrycombi;

    void SetParamType(int Kind);
    int ParamType() const { return kind_; }
    // The set to choose when shown, and the set chosen when closed.
    void SetChosenSet(const QString& ParamNo) { chosen_ = ParamNo; }
    QString ChosenSet() const;

    void FormShow();
    void LoadParamSet();
    void LoadTraders();
    void UpdateApplyState();
    bool SaveParamSet(int Operation);
    void RefreshSets(int Index);
    // The record the controls describe for an operation (1 save, 3 delete).
    void FillRecord(TCOMBIINSTRPARAMSETS& Set, int Operation);
    std::vector<TCombiPriceRule> PriceRules() const;
    void SetPriceRules(const std::vector<TCombiPriceRule>& Rules);

    void btnOKClick();
    void KwButton1Click();
    void btnDeleteClick();
    void btnAddClick();
    void btnModifyClick();
    void btnFundsClick();
    void chkc_all_fundsClick();
    void chkc_use_modelClick();
    void bsTradeType1Validate();
    void bsTradeType1Change();
    void bcTradeType2Change();
    void bcModelTypeChange();
    void bcAssetClassValidate();
    void bcDirectionValidate();
    void bcPriceTypeChange();
    void btnaddpriceClick();
    void btndeletepriceClick();
    void PriceRowChosen(int Row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void bindEvents();
    void ApplyDefaults(bool NewSet);
    void FillTemplates();
    QString AllFunds() const;
    bool SelectKey(TBaseControl* Picker, const QString& Key);
    bool Locate(const QString& ParamNo);
    QString Column(const char* Name) const;

    int kind_ = 1;
    int accountMode_ = 1;
    TCombiPriceRuleEditor* priceEditor_ = nullptr;
    bool loading_ = false;
    QString chosen_;
};

}  // namespace orders

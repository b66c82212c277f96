/*
 * Keeps an operator's named combination-order parameter sets: picks one, shows its columns in the
 * controls, and sends changes to the save service. The list entries are "number|name" strings; the
 * number finds the row in kwqrycombi, LoadParamSet spreads that row over the controls, and
 * UpdateApplyState compares the two to decide whether the apply button is enabled. FillRecord goes
 * the other way, and SaveParamSet packs the record, calls the service, reads the list again and
 * reloads. The loading_ flag is shared by nearly all of these steps: while it is set, picker
 * changes made by the code are not taken for the user's. The kind given through SetParamType must
 * be in place before the form is shown, because it decides which groups stay visible and which
 * rows are read back. A small dialog supplies and checks the names for new and renamed sets.
 */
#include "orders/combi/frmassetscombisetting.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/combi/combipriceruleeditor.h"
#include "orders/combi/frmfundasset.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace orders {

namespace {

// The part before the first bar, which is what gets stored and compared: "12|Alpha" gives "12".
QString Key(const QString& Item)
{
    return GetSeparatedItem(Item, 0, QLatin1Char('|'));
}

// Everything after the first bar, so a name may itself hold bars: "12|A|B" gives "A|B". An item
// without a bar has no name and gives an empty string.
QString NameOf(const QString& Item)
{
    const qsizetype bar = Item.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : Item.mid(bar + 1);
}

// Writes the same "1" and "0" that Checked reads back, so a flag survives a save and a reload
// unchanged.
QString FlagOf(bool On)
{
    return On ? QStringLiteral("1") : QStringLiteral("0");
}

// A stored flag: "1" checked, "0" unchecked, anything else the given default.
bool Checked(const QString& Flag, bool Otherwise)
{
    const QString f = Flag.trimmed();
    return f == u"1" ? true : f == u"0" ? false : Otherwise;
}

TKwCheckBox* Check(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* c = new TKwCheckBox(Caption, Parent);
    c->setObjectName(QString::fromLatin1(Name));
    return c;
}

// T has to offer a constructor taking the parent widget and a SetCaption method. The parent owns
// the result, so the form never deletes its pickers.
template <class T>
T* Picker(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* p = new T(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    p->SetCaption(Caption);
    return p;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

}  // namespace

// ----- the naming dialog ------------------------------------------------------------------

TfrmCombiSetsName::TfrmCombiSetsName(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmCombiSetsName"));
    SetCaption(QStringLiteral("配置名称"));
    auto* layout = new QVBoxLayout(Client());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("配置名称:"), Client()));
    edtName = new QLineEdit(Client());
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(50);
    row->addWidget(edtName, 1);
    layout->addLayout(row);
    lblMessage = new QLabel(Client());
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    layout->addWidget(lblMessage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = Button(Client(), "btnOK", QStringLiteral("确定"));
    btnCancel = Button(Client(), "btnCancel", QStringLiteral("取消"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    SetClientSize(300, 110);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Call before the dialog is executed: showEvent copies Name into the edit and remembers it as the
// starting name. Names is the list the typed text is checked against, and AddMode picks between
// the rules for a new set and those for a rename.
void TfrmCombiSetsName::SetNames(const QStringList& Names, const QString& Name, bool AddMode)
{
    names_ = Names;
    name_ = Name;
    add_ = AddMode;
}

void TfrmCombiSetsName::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    edtName->setText(name_);
    // The starting name is kept apart from name_, which btnOKClick overwrites, so that a rename
    // can be told from an unchanged name.
    start_ = name_;
    lblMessage->clear();
    edtName->setFocus();
}

// Accepts the name or shows one refusal and stays open. name_ is assigned just before accept, so a
// refused text never reaches the caller. Names are compared exactly as typed, with case and blanks
// counting. With stored sets A and B, adding "A" is refused, renaming A to "A" is refused as
// unchanged, renaming A to "B" is refused as taken, and renaming A to "C" passes.
void TfrmCombiSetsName::btnOKClick()
{
    const QString typed = edtName->text();
    if (typed.isEmpty()) {
        ShowMessageBox(QStringLiteral("新增配置名称不能为空，请重新输入!"), QStringLiteral("提示"));
        edtName->setFocus();
        return;
    }
    QString refusal;
    if (add_) {
        if (names_.contains(typed))
            refusal = QStringLiteral("配置名称已存在,不能新增");
    } else if (typed == start_) {
        refusal = QStringLiteral("配置名称未修改");
    } else {
        for (const QString& n : std::as_const(names_))
            if (n != start_ && n == typed)
                refusal = QStringLiteral("修改后的配置名称已存在,不能修改");
    }
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    name_ = typed;
    accept();
}

// ----- the parameter sets -----------------------------------------------------------------

TfrmAssetsCombiSetting::TfrmAssetsCombiSetting(QWidget* owner) : TKwForm(owner)
{
    setupUi();
    bindEvents();
}

void TfrmAssetsCombiSetting::setupUi()
{
    setObjectName(QStringLiteral("frmAssetsCombiSetting"));
    SetCaption(QStringLiteral("参数配置"));
    auto* layout = new QVBoxLayout(Client());
    auto* top = new QHBoxLayout;
    bcsets = Picker<TBaseControl>(Client(), "bcsets", QStringLiteral("配置名称"));
    btnAdd = Button(Client(), "btnAdd", QStringLiteral("新增"));
    btnModify = Button(Client(), "btnModify", QStringLiteral("修改"));
    btnDelete = Button(Client(), "btnDelete", QStringLiteral("删除"));
    top->addWidget(bcsets, 1);
    top->addWidget(btnAdd);
    top->addWidget(btnModify);
    top->addWidget(btnDelete);
    layout->addLayout(top);

    grpBase = new TGroupBox(QStringLiteral("基本设置"), Client());
    grpBase->setObjectName(QStringLiteral("grpBase"));
    auto* base = new QGridLayout(grpBase);
    chkc_default_param = Check(grpBase, "chkc_default_param", QStringLiteral("默认配置"));
    bcvc_funds_id = Picker<TBcFund>(grpBase, "bcvc_funds_id", QStringLiteral("账    户"));
    static_cast<TBcFund*>(bcvc_funds_id)->MarketLimit = QStringLiteral("1,2,H");
    bcvc_funds_id->SetMultiSelect(true);
    btnFunds = Button(grpBase, "btnFunds", QStringLiteral("..."));
    btnFunds->setFixedWidth(28);
    chkc_all_funds = Check(grpBase, "chkc_all_funds", QStringLiteral("全部账户"));
    bsTradeType1 = Picker<TBaseControl>(grpBase, "bsTradeType1", QStringLiteral("维 度 一"));
    bcTradeType2 = Picker<TBaseControl>(grpBase, "bcTradeType2", QStringLiteral("维 度 二"));
    chkc_default_expand = Check(grpBase, "chkc_default_expand", QStringLiteral("默认展开"));
    base->addWidget(chkc_default_param, 0, 0);
    base->addWidget(chkc_all_funds, 0, 1);
    base->addWidget(chkc_default_expand, 0, 2);
    base->addWidget(bcvc_funds_id, 1, 0, 1, 2);
    base->addWidget(btnFunds, 1, 2);
    base->addWidget(bsTradeType1, 2, 0);
    base->addWidget(bcTradeType2, 2, 1);
    layout->addWidget(grpBase);

    // The price controls belong to the editor. The form's own pointers are aliases to the same
    // widgets, so they can be taken only after the editor exists, and a change through either side
    // is the same change.
    priceEditor_ = new TCombiPriceRuleEditor(QStringLiteral("价格设置"), false, Client());
    grpPrice = priceEditor_;
    grpPrice->setObjectName(QStringLiteral("grpPrice"));
    bcMarket = priceEditor_->bcMarket;
    bcAssetClass = priceEditor_->bcAssetClass;
    bcDirection = priceEditor_->bcDirection;
    bcPriceType = priceEditor_->bcPriceType;
    bcPriceLevel = priceEditor_->bcPriceLevel;
    edtPoints = priceEditor_->edtPoints;
    btnaddprice = priceEditor_->btnaddprice;
    btndeleteprice = priceEditor_->btndeleteprice;
    grdPriceSets = priceEditor_->grdPriceSets;
    dsPriceSets = priceEditor_->dsPriceSets;
    // The editor has no knowledge of the stored set, so it reports each rule change here and the
    // form repeats its comparison.
    priceEditor_->OnRulesChanged = [this] { UpdateApplyState(); };
    layout->addWidget(grpPrice);

    grpModel = new TGroupBox(QStringLiteral("模板设置"), Client());
    grpModel->setObjectName(QStringLiteral("grpModel"));
    auto* model = new QGridLayout(grpModel);
    chkc_use_model = Check(grpModel, "chkc_use_model", QStringLiteral("启用模板"));
    bcModelType = Picker<TBaseControl>(grpModel, "bcModelType", QStringLiteral("模板类型"));
    bcModel = Picker<TBaseControl>(grpModel, "bcModel", QStringLiteral("模    板"));
    chkc_buy_notholdstock = Check(grpModel, "chkc_buy_notholdstock", QStringLiteral("买入无持仓的模板证券"));
    chkc_sale_holdstock = Check(grpModel, "chkc_sale_holdstock", QStringLiteral("卖出有持仓的非模板证券"));
    model->addWidget(chkc_use_model, 0, 0);
    model->addWidget(bcModelType, 0, 1);
    model->addWidget(bcModel, 0, 2);
    model->addWidget(chkc_buy_notholdstock, 1, 0, 1, 2);
    model->addWidget(chkc_sale_holdstock, 1, 2);
    layout->addWidget(grpModel);

    grpTrade = new TGroupBox(QStringLiteral("交易设置"), Client());
    grpTrade->setObjectName(QStringLiteral("grpTrade"));
    auto* trade = new QGridLayout(grpTrade);
    BcTradeOp1 = Picker<TBcTradeOp>(grpTrade, "BcTradeOp1", QStringLiteral("交易员"));
    Memo1 = new TPlainMemo(grpTrade);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(48);
    // These two boxes have no caption and are hidden, yet they take part in loading, comparing and
    // saving. They carry the stored c_need_comfirm and c_success_hint through an edit; dropping
    // them would lose those values on the next save.
    chkIsNeedConfirm = Check(grpTrade, "chkIsNeedConfirm", QString());
    chkIsSuccessHint = Check(grpTrade, "chkIsSuccessHint", QString());
    chkIsNeedConfirm->hide();
    chkIsSuccessHint->hide();
    trade->addWidget(BcTradeOp1, 0, 0);
    trade->addWidget(new QLabel(QStringLiteral("备注"), grpTrade), 1, 0);
    trade->addWidget(Memo1, 2, 0);
    layout->addWidget(grpTrade);

    grpExtra = new TGroupBox(QStringLiteral("附加设置"), Client());
    grpExtra->setObjectName(QStringLiteral("grpExtra"));
    auto* extra = new QGridLayout(grpExtra);
    chkSaleSkipStop = Check(grpExtra, "chkSaleSkipStop", QStringLiteral("'卖'时跳过停牌的证券"));
    chkSaleStockType = Check(grpExtra, "chkSaleStockType", QStringLiteral("'卖'包含的资产类别"));
    bcdsaleasset = Picker<TBaseControl>(grpExtra, "bcdsaleasset", QStringLiteral("资产类别"));
    bcdsaleasset->SetMultiSelect(true);
    extra->addWidget(chkSaleSkipStop, 0, 0);
    extra->addWidget(chkSaleStockType, 1, 0);
    extra->addWidget(bcdsaleasset, 1, 1);
    layout->addWidget(grpExtra);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOK = Button(Client(), "btnOK", QStringLiteral("确定"));
    KwButton1 = Button(Client(), "KwButton1", QStringLiteral("应用"));
    btnCancel = Button(Client(), "btnCancel", QStringLiteral("取消"));
    bottom->addWidget(btnOK);
    bottom->addWidget(KwButton1);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    kwqrycombi = new TKWQuery(this);
    kwqrycombi->SetSyncReq(true);
}

// Check boxes are bound to clicked, which Qt emits for the user's action but not for setChecked,
// so loading a set does not run these handlers. Code that ticks a box must therefore call the
// matching Click method itself. The pickers' OnChange and the memo's textChanged can also come
// from code, which is why those paths test loading_, either here or inside UpdateApplyState.
void TfrmAssetsCombiSetting::bindEvents()
{
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(KwButton1, &QPushButton::clicked, this, [this] { KwButton1Click(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnFunds, &QPushButton::clicked, this, [this] { btnFundsClick(); });
    connect(chkc_all_funds, &QCheckBox::clicked, this, [this] {
        chkc_all_fundsClick();
        UpdateApplyState();
    });
    connect(chkc_use_model, &QCheckBox::clicked, this, [this] {
        chkc_use_modelClick();
        UpdateApplyState();
    });
    for (QCheckBox* c : {static_cast<QCheckBox*>(chkc_default_param), static_cast<QCheckBox*>(chkc_default_expand),
                         static_cast<QCheckBox*>(chkc_buy_notholdstock), static_cast<QCheckBox*>(chkc_sale_holdstock),
                         static_cast<QCheckBox*>(chkSaleSkipStop), static_cast<QCheckBox*>(chkSaleStockType)})
        connect(c, &QCheckBox::clicked, this, [this] { UpdateApplyState(); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { UpdateApplyState(); });
    bcsets->OnChange = [this](QObject*) {
        if (loading_)
            return;
        LoadParamSet();
        UpdateApplyState();
    };
    bcvc_funds_id->OnChange = [this](QObject*) {
        if (loading_)
            return;
        LoadTraders();
        UpdateApplyState();
    };
    // The order matters: the second dimension's list is rebuilt for the new first dimension, then
    // the template controls are set from the resulting pair, and the comparison with the stored
    // row comes last, when all controls have settled.
    bsTradeType1->OnChange = [this](QObject*) {
        if (loading_)
            return;
        bsTradeType1Validate();
        bsTradeType1Change();
        UpdateApplyState();
    };
    bcTradeType2->OnChange = [this](QObject*) {
        if (loading_)
            return;
        bcTradeType2Change();
        UpdateApplyState();
    };
    bcModelType->OnChange = [this](QObject*) {
        if (loading_)
            return;
        bcModelTypeChange();
        UpdateApplyState();
    };
    bcModel->OnChange = [this](QObject*) {
        if (!loading_)
            UpdateApplyState();
    };
    BcTradeOp1->OnChange = [this](QObject*) {
        if (!loading_)
            UpdateApplyState();
    };
    bcdsaleasset->OnChange = [this](QObject*) {
        if (!loading_)
            UpdateApplyState();
    };
}

// Set before showing the form. Kind 1 hides the price and extra groups, kind 2 hides the trade
// group, and other values leave just the price and extra groups. FormShow hides groups but never
// shows them again, so one form object should not be switched between kinds. The kind is also
// saved as c_param_type and filters the list read back.
void TfrmAssetsCombiSetting::SetParamType(int Kind)
{
    kind_ = Kind;
}

// The key of the chosen entry, not its name. A set that was added but not yet saved has the key
// "0".
QString TfrmAssetsCombiSetting::ChosenSet() const
{
    return bcsets->GetValue();
}

// Picks the item whose key equals K. When none matches, the present choice is left alone and false
// is returned, so callers can set a fallback first and then try the wanted key.
bool TfrmAssetsCombiSetting::SelectKey(TBaseControl* P, const QString& K)
{
    const QStringList items = P->Items();
    for (int i = 0; i < items.size(); ++i)
        if (Key(items[i]) == K) {
            P->SetItemIndex(i);
            return true;
        }
    return false;
}

// Joins the keys of the items now in the account picker: "101|A" and "102|B" give "101,102". The
// result is only as complete as that list, so FormShow refreshes it before anything asks for all
// accounts.
QString TfrmAssetsCombiSetting::AllFunds() const
{
    QStringList ids;
    for (const QString& item : bcvc_funds_id->Items())
        ids << Key(item);
    return ids.join(QLatin1Char(','));
}

// Moves kwqrycombi to the row with this number, and Column then reads from that row. Call it and
// check its result before reading columns. The key is compared as a number; an empty key or a
// closed query gives false, and so does the "0" of an unsaved set unless a row has that number.
bool TfrmAssetsCombiSetting::Locate(const QString& ParamNo)
{
    return !ParamNo.isEmpty() && kwqrycombi->Active() &&
           kwqrycombi->Locate(QStringLiteral("l_param_no"), ParamNo.trimmed().toLongLong());
}

// Reads from the query's current row, so it depends on an earlier successful Locate. The text is
// trimmed, which lets padded database columns be compared with control values.
QString TfrmAssetsCombiSetting::Column(const char* Name) const
{
    return kwqrycombi->FieldByName(QString::fromLatin1(Name)).AsString().trimmed();
}

void TfrmAssetsCombiSetting::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    FormShow();
}

// Rebuilds the list from the query rows and chooses an entry. An Index outside the list falls back
// to 0 and an empty list to -1: with two rows left, 1 stays 1 but 2 becomes 0. The guard keeps
// bcsets from loading a set at this point, so callers follow up with LoadParamSet.
void TfrmAssetsCombiSetting::RefreshSets(int Index)
{
    const QScopedValueRollback quiet(loading_, true);
    QStringList items;
    if (kwqrycombi->Active())
        for (int r = 0; r < kwqrycombi->RecordCount(); ++r)
            items << kwqrycombi->TextAt(r, kwqrycombi->FieldByName(QStringLiteral("l_param_no")).Index()).trimmed() +
                         QLatin1Char('|') +
                         kwqrycombi->TextAt(r, kwqrycombi->FieldByName(QStringLiteral("VC_PARAM_NAME")).Index());
    bcsets->SetItems(items);
    bcsets->SetItemIndex(items.isEmpty() ? -1 : (Index >= 0 && Index < items.size() ? Index : 0));
    btnModify->setEnabled(!items.isEmpty());
    btnDelete->setEnabled(!items.isEmpty());
}

// Runs at each show event and fills the choices first, then the list of sets, then the chosen set.
// It does not open kwqrycombi: it works with the rows that are there, and a closed query gives an
// empty list.
void TfrmAssetsCombiSetting::FormShow()
{
    priceEditor_->SetLoading(false);
    // Needed before the dimension lists are built, since the items offered in both depend on it.
    accountMode_ = GetCompanyAccountMode();
    {
        // The guard covers just the filling of the choices. It has to end before the last step of
        // this method, because UpdateApplyState does nothing while loading_ is set.
        const QScopedValueRollback quiet(loading_, true);
        bcvc_funds_id->RefreshItems();
        bsTradeType1->SetItems(CombiDimensionOneItems(accountMode_));
        bsTradeType1->SetItemIndex(0);
        bcTradeType2->SetItems(CombiDimensionTwoItems(bsTradeType1->GetValue(), accountMode_));
        SelectKey(bcTradeType2, QStringLiteral("8"));
        TMemStoreRef<IDictionary> dictionary("Dictionary");
        QStringList classes, saleClasses;
        QStringList all;
        if (dictionary.get())
            dictionary->FillItems(all, 10036);
        for (const QString& item : std::as_const(all)) {
            // The length test is needed because contains also accepts an empty key and runs such
            // as "23". Only the single keys 2, 3 and 4 pass here, and 7 as well for the sale list
            // below.
            if (QStringLiteral("234").contains(Key(item)) && Key(item).size() == 1)
                classes << item;
            if (QStringLiteral("2347").contains(Key(item)) && Key(item).size() == 1)
                saleClasses << item;
        }
        if (classes.isEmpty())
            classes = {QStringLiteral("2|股票"), QStringLiteral("3|债券"), QStringLiteral("4|基金")};
        if (saleClasses.isEmpty())
            saleClasses = classes + QStringList{QStringLiteral("7|其他")};
        bcAssetClass->SetItems(classes);
        bcdsaleasset->SetItems(saleClasses);
        bcModelType->SetItems(CombiTemplateKindItems());
        bcModelType->SetItemIndex(0);
    }
    int hidden = 0;
    if (kind_ == 1) {
        grpPrice->hide();
        grpExtra->hide();
        hidden = 0;
        BcTradeOp1->RefreshItems();
    } else if (kind_ == 2) {
        grpTrade->hide();
        bcMarket->RefreshItems();
    } else {
        grpBase->hide();
        grpModel->hide();
        grpTrade->hide();
        bcMarket->RefreshItems();
        SelectKey(bcMarket, QStringLiteral("1"));
    }
    Q_UNUSED(hidden);
    adjustSize();
    int index = 0;
    // Turns the remembered set number into a row position, because RefreshSets chooses by
    // position. If the number is no longer among the rows, the first set is chosen.
    if (!chosen_.isEmpty() && kwqrycombi->Active()) {
        const int field = kwqrycombi->FieldByName(QStringLiteral("l_param_no")).Index();
        for (int r = 0; r < kwqrycombi->RecordCount(); ++r)
            if (kwqrycombi->TextAt(r, field).trimmed() == chosen_)
                index = r;
    }
    RefreshSets(index);
    // LoadParamSet fetches the traders again for a stored set, but it returns early when no set is
    // chosen. This call makes sure that the trader list is filled in that case too.
    LoadTraders();
    LoadParamSet();
    if (kind_ == 3)
        bcMarket->SetFocus();
    else if (bcsets->Items().isEmpty())
        btnAdd->setFocus();
    else
        bcsets->SetFocus();
    UpdateApplyState();
}

// LoadParamSet calls this with loading_ set, so the picker changes made here stay quiet. With
// NewSet true the dimensions and template are left unchosen for the user to fill in. With false
// the controls take a complete default: dimensions "3" and "8" and no template, the same values
// FillRecord writes for kind 3.
void TfrmAssetsCombiSetting::ApplyDefaults(bool NewSet)
{
    chkc_default_param->setChecked(!NewSet);
    chkc_all_funds->setChecked(!NewSet);
    chkc_default_expand->setChecked(true);
    chkc_use_model->setChecked(NewSet);
    chkc_buy_notholdstock->setChecked(true);
    chkc_sale_holdstock->setChecked(true);
    if (NewSet) {
        bsTradeType1->SetItemIndex(-1);
        bcTradeType2->SetItemIndex(-1);
        bcModelType->SetItemIndex(-1);
        bcModel->SetItemIndex(-1);
    } else {
        SelectKey(bsTradeType1, QStringLiteral("3"));
        // The second dimension's items depend on the first, so the list is rebuilt between the two
        // selections. Selecting "8" beforehand would search the old list.
        bcTradeType2->SetItems(CombiDimensionTwoItems(bsTradeType1->GetValue(), accountMode_));
        SelectKey(bcTradeType2, QStringLiteral("8"));
        SelectKey(bcModelType, QStringLiteral("0"));
        bcModel->SetItems({});
    }
    BcTradeOp1->SetItems({});
    Memo1->clear();
    bcvc_funds_id->SetValue(QString());
    SetPriceRules({});
    chkIsNeedConfirm->setChecked(true);
    chkIsSuccessHint->setChecked(true);
    chkSaleSkipStop->setChecked(true);
    chkSaleStockType->setChecked(true);
    bcdsaleasset->SetValue(QStringLiteral("2,3,4,7"));
}

// Copies the chosen set's row into the controls under loading_. There are three ways out early or
// late: no set chosen leaves the controls as they are, apart from kind 3, which gets its defaults;
// a set without a row, such as one just added, gets the defaults for a new set; a stored set is
// loaded column by column. It does not refresh the apply button, so callers do that afterwards.
void TfrmAssetsCombiSetting::LoadParamSet()
{
    const QScopedValueRollback quiet(loading_, true);
    if (kind_ == 3 && bcsets->Items().isEmpty())
        ApplyDefaults(false);
    const QString no = bcsets->GetValue();
    if (no.isEmpty())
        return;
    if (!Locate(no)) {
        ApplyDefaults(true);
        return;
    }
    // A column holding neither "1" nor "0" takes the default given here. UpdateApplyState must use
    // the same defaults: a blank c_all_funds loads as ticked, and comparing it with an unticked
    // default would show an untouched set as changed.
    chkc_default_param->setChecked(Checked(Column("c_default_param"), false));
    chkc_all_funds->setChecked(Checked(Column("c_all_funds"), true));
    chkc_default_expand->setChecked(Checked(Column("c_default_expand"), true));
    chkc_use_model->setChecked(Checked(Column("c_use_model"), true));
    chkc_buy_notholdstock->setChecked(Checked(Column("c_buy_notholdstock"), true));
    chkc_sale_holdstock->setChecked(Checked(Column("c_sale_holdstock"), true));
    // setChecked does not emit clicked, so the handler is called by hand to enable or disable the
    // account controls. With all accounts ticked it fills in the current full list, and the stored
    // account list is used only when the box is not ticked.
    chkc_all_fundsClick();
    if (!chkc_all_funds->isChecked())
        bcvc_funds_id->SetValue(Column("vc_funds_id"));
    // Parent before child: the second list is built for the stored first dimension before its own
    // key is looked up. A stored second key that is no longer offered falls back to the first
    // item.
    if (SelectKey(bsTradeType1, Column("vc_layer_one"))) {
        bcTradeType2->SetItems(CombiDimensionTwoItems(bsTradeType1->GetValue(), accountMode_));
        if (!SelectKey(bcTradeType2, Column("vc_layer_two")))
            bcTradeType2->SetItemIndex(0);
    }
    if (SelectKey(bcModelType, Column("vc_model_no"))) {
        FillTemplates();
        SelectKey(bcModel, Column("vc_model_value"));
    }
    // With loading_ set, this refills the templates but does not tick the template box, so the
    // stored c_use_model stands unless the two dimensions rule templates out. FillTemplates keeps
    // the position, so the template selected above stays chosen.
    bsTradeType1Change();
    chkc_use_modelClick();
    // The trader list depends on the accounts, so it is fetched after they are set and before the
    // stored trader is looked up. A trader no longer in the list leaves the choice LoadTraders
    // made.
    LoadTraders();
    QStringList traders = BcTradeOp1->Items();
    const int at = FindDelimitedValue(&traders, Column("l_trade_no"), 0, QLatin1Char('|'));
    if (at >= 0)
        BcTradeOp1->SetItemIndex(at);
    Memo1->setPlainText(Column("vc_memo"));
    chkIsNeedConfirm->setChecked(Checked(Column("c_need_comfirm"), true));
    chkIsSuccessHint->setChecked(Checked(Column("c_success_hint"), true));
    chkSaleSkipStop->setChecked(Checked(Column("c_sale_skip_stop"), true));
    chkSaleStockType->setChecked(Checked(Column("c_sale_use_sktype"), true));
    bcdsaleasset->SetValue(Column("vc_use_stocktypes"));
    SetPriceRules(ParsePricesSet(Column("vc_prices_set")));
}

// Fetches the traders for the selected accounts and chooses the operator's own entry, or the first
// one if the operator is not listed. This replaces the previous choice, so a stored trader has to
// be selected after the call. An error is shown and whatever the list holds is used.
void TfrmAssetsCombiSetting::LoadTraders()
{
    const QScopedValueRollback quiet(loading_, true);
    QStringList list;
    try {
        GetTraderAssetRights(chkc_all_funds->isChecked() ? AllFunds() : bcvc_funds_id->GetValue(), list);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
    BcTradeOp1->SetItems(list);
    BcTradeOp1->SetItemIndex(list.isEmpty() ? -1 : 0);
    QString op;
    GetOperatorNo(op);
    const int own = FindDelimitedValue(&list, op.trimmed(), 0, QLatin1Char('|'));
    // Position 0 is already chosen and -1 means not found, so only later positions need a move.
    // With "5|A" and "9|B" and operator 9, own is 1 and the second entry is chosen.
    if (own > 0)
        BcTradeOp1->SetItemIndex(own);
}

// Reads the templates for the chosen kind: "3" from ttradetypes, "4" the company's rows stored
// under operator -1, "5" the operator's own rows. Other kinds give an empty list. The guard is the
// caller's job, since this method sets bcModel without raising loading_ itself.
void TfrmAssetsCombiSetting::FillTemplates()
{
    const QString kind = bcModelType->GetValue();
    QStringList items;
    if (kind == u"3" || kind == u"4" || kind == u"5") {
        QString company, op;
        GetCompanyNo(company);
        GetOperatorNo(op);
        TKWQuery q;
        q.SetSyncReq(true);
        if (kind == u"3") {
            // The aliases give this query the same column names as the other one, so the loop
            // below can read either result.
            q.SetSQLText(QStringLiteral("select l_serial_id l_param_id, vc_trade_name vc_model_name from ttradetypes "
                                        "where c_trade_type = '3' and l_parent_id = -1 order by l_serial_id"));
        } else {
            q.SetSQLText(QStringLiteral("select l_param_id, vc_model_name from TCOMBIBASEPARAM where l_company_no = "
                                        ":l_company_no and l_operator_no = :l_operator_no order by l_param_id"));
            q.ParamByName(QStringLiteral("l_company_no")).Value = company.trimmed().toLongLong();
            q.ParamByName(QStringLiteral("l_operator_no")).Value = kind == u"4" ? -1 : op.trimmed().toLongLong();
        }
        try {
            q.Open();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()));
        }
        for (q.First(); q.Active() && !q.Eof(); q.Next())
            items << q.FieldByName(QStringLiteral("l_param_id")).AsString() + QLatin1Char('|') +
                         q.FieldByName(QStringLiteral("vc_model_name")).AsString();
    }
    // The position is kept, not the key, and is read before the items are replaced. Position 2
    // stays at 2 in a list of five, but becomes 0 in a list of two and -1 in an empty one.
    const int index = bcModel->ItemIndex();
    bcModel->SetItems(items);
    bcModel->SetItemIndex(index >= 0 && index < items.size() ? index : (items.isEmpty() ? -1 : 0));
}

// Rebuilds the second dimension for the new first one. The first item is chosen before the old key
// is tried, because SelectKey changes nothing on a miss: a kept "8" stays if it is still offered,
// otherwise the first item stands.
void TfrmAssetsCombiSetting::bsTradeType1Validate()
{
    const QScopedValueRollback quiet(loading_, true);
    const QString kept = bcTradeType2->GetValue();
    bcTradeType2->SetItems(CombiDimensionTwoItems(bsTradeType1->GetValue(), accountMode_));
    bcTradeType2->SetItemIndex(0);
    SelectKey(bcTradeType2, kept);
}

void TfrmAssetsCombiSetting::bsTradeType1Change()
{
    const bool editable = bsTradeType1->GetValue() == u"4" || bcTradeType2->GetValue() == u"8";
    bcModelType->SetReadOnly(!editable);
    bcModel->SetReadOnly(!editable || bcModelType->GetValue() == u"0");
    // Whether a template may be used depends on both dimensions, so a change of the first also
    // runs the check made for the second.
    bcTradeType2Change();
}

// Unticks and locks the template box when the pair of dimensions does not allow templates.
// Otherwise it unlocks the box and refills the templates.
void TfrmAssetsCombiSetting::bcTradeType2Change()
{
    const bool allowed = CombiTemplateAllowed(bsTradeType1->GetValue(), bcTradeType2->GetValue(), accountMode_);
    if (!allowed) {
        chkc_use_model->setChecked(false);
        chkc_use_model->setEnabled(false);
    } else {
        chkc_use_model->setEnabled(true);
        // A change by the user turns the template on by default. During loading the box already
        // shows the stored flag and must keep it.
        if (!loading_)
            chkc_use_model->setChecked(true);
        const QScopedValueRollback quiet(loading_, true);
        FillTemplates();
    }
    // The box may have been changed by setChecked, which emits no clicked signal, so the dependent
    // controls are updated by a direct call.
    chkc_use_modelClick();
}

// Brings the template controls in line with the box. The template picker also stays read-only for
// type "0", for which FillTemplates has no entries to offer.
void TfrmAssetsCombiSetting::chkc_use_modelClick()
{
    const bool on = chkc_use_model->isChecked();
    bcModelType->SetReadOnly(!on);
    bcModel->SetReadOnly(!on || bcModelType->GetValue() == u"0");
    chkc_buy_notholdstock->setEnabled(on);
    chkc_sale_holdstock->setEnabled(on);
}

void TfrmAssetsCombiSetting::bcModelTypeChange()
{
    bcModel->SetReadOnly(bcModelType->ReadOnly() || bcModelType->GetValue() == u"0");
    const QScopedValueRollback quiet(loading_, true);
    // FillTemplates carries over the position bcModel reports, so the list is emptied first; a
    // position in the old type's list means nothing in the new one.
    bcModel->SetItems({});
    FillTemplates();
}

// Ticking the box fills the picker with every listed account and locks it. Unticking only unlocks
// it, so the full list remains as a starting point to cut down. The guard stops the picker's
// OnChange from treating the fill as a choice by the user.
void TfrmAssetsCombiSetting::chkc_all_fundsClick()
{
    const bool all = chkc_all_funds->isChecked();
    bcvc_funds_id->SetEnabled(!all);
    btnFunds->setEnabled(!all);
    if (all) {
        const QScopedValueRollback quiet(loading_, true);
        bcvc_funds_id->SetValue(AllFunds());
    }
}

void TfrmAssetsCombiSetting::btnFundsClick()
{
    if (chkc_all_funds->isChecked())
        return;
    auto dialog = std::make_unique<TfrmFundAsset>(this);
    dialog->SetFundList(bcvc_funds_id->GetValue());
    if (dialog->exec() == QDialog::Accepted) {
        {
            // The guard ends with this inner block. The traders are then loaded once by the
            // explicit call below, and UpdateApplyState at the end finds loading_ cleared.
            const QScopedValueRollback quiet(loading_, true);
            bcvc_funds_id->SetValue(dialog->FundList());
        }
        LoadTraders();
    }
    UpdateApplyState();
}

// The editor holds the rules and the form keeps no copy, so comparing and saving both ask for them
// afresh.
std::vector<TCombiPriceRule> TfrmAssetsCombiSetting::PriceRules() const
{
    return priceEditor_->PriceRules();
}

void TfrmAssetsCombiSetting::SetPriceRules(const std::vector<TCombiPriceRule>& Rules)
{
    priceEditor_->SetPriceRules(Rules);
}

void TfrmAssetsCombiSetting::bcAssetClassValidate()
{
    priceEditor_->bcAssetClassValidate();
}

void TfrmAssetsCombiSetting::bcDirectionValidate()
{
    priceEditor_->bcDirectionValidate();
}

void TfrmAssetsCombiSetting::bcPriceTypeChange()
{
    priceEditor_->bcPriceTypeChange();
}

void TfrmAssetsCombiSetting::btnaddpriceClick()
{
    priceEditor_->btnaddpriceClick();
}

void TfrmAssetsCombiSetting::btndeletepriceClick()
{
    priceEditor_->btndeletepriceClick();
}

void TfrmAssetsCombiSetting::PriceRowChosen(int Row)
{
    priceEditor_->PriceRowChosen(Row);
}

// Enables the apply button unless every control equals the stored row. It returns at once while
// loading_ is set, so a method that changes controls under a guard must call it after the guard
// has ended. Any field added to FillRecord and LoadParamSet also needs a term here, or a change to
// it alone will not enable the button.
void TfrmAssetsCombiSetting::UpdateApplyState()
{
    if (loading_)
        return;
    bool same = false;
    // With no set chosen, or one without a row, same stays false and the button is enabled. That
    // is what lets a newly added set, or the first set of kind 3, be saved without further edits.
    const QString no = bcsets->GetValue();
    if (!no.isEmpty() && Locate(no)) {
        const auto flag = [this](const char* n, bool otherwise) { return Checked(Column(n), otherwise); };
        // Some terms are not plain comparisons. Traders are compared as numbers, so "007" equals
        // "7". Price rules are compared in the text form in which they are saved. The account list
        // is ignored when all accounts are ticked, since the current full list may differ from the
        // one stored. The name is included because a rename changes only the list entry until it
        // is saved.
        same = chkc_default_param->isChecked() == flag("c_default_param", false) &&
               chkc_all_funds->isChecked() == flag("c_all_funds", true) &&
               chkc_default_expand->isChecked() == flag("c_default_expand", true) &&
               chkc_use_model->isChecked() == flag("c_use_model", true) &&
               chkc_buy_notholdstock->isChecked() == flag("c_buy_notholdstock", true) &&
               chkc_sale_holdstock->isChecked() == flag("c_sale_holdstock", true) &&
               bsTradeType1->GetValue() == Column("vc_layer_one") && bcTradeType2->GetValue() == Column("vc_layer_two") &&
               bcModelType->GetValue() == Column("vc_model_no") && bcModel->GetValue() == Column("vc_model_value") &&
               BcTradeOp1->GetValue().toLongLong() == Column("l_trade_no").toLongLong() &&
               Memo1->toPlainText() == Column("vc_memo") && FormatPricesSet(PriceRules()) == Column("vc_prices_set") &&
               (chkc_all_funds->isChecked() || bcvc_funds_id->GetValue() == Column("vc_funds_id")) &&
               NameOf(bcsets->Items().value(bcsets->ItemIndex())) == Column("vc_param_name") &&
               chkIsNeedConfirm->isChecked() == flag("c_need_comfirm", true) &&
               chkIsSuccessHint->isChecked() == flag("c_success_hint", true) &&
               chkSaleSkipStop->isChecked() == flag("c_sale_skip_stop", true) &&
               chkSaleStockType->isChecked() == flag("c_sale_use_sktype", true) &&
               bcdsaleasset->GetValue() == Column("vc_use_stocktypes");
    }
    KwButton1->setEnabled(!same);
}

// Builds the record for the service from the controls. Operation 3 is a delete; for other values
// the code is worked out here, "1" for a new set and "2" for a stored one. An entry "0|Alpha"
// gives "1" with number 0, while "17|Alpha" gives "2" with number 17. Kind 3 looks at whether the
// query has any rows instead of at the key.
void TfrmAssetsCombiSetting::FillRecord(TCOMBIINSTRPARAMSETS& S, int Operation)
{
    const QString key = bcsets->GetValue();
    if (Operation == 3)
        S.c_oper_type = QStringLiteral("3");
    else if (kind_ == 3)
        S.c_oper_type = kwqrycombi->Active() && kwqrycombi->RecordCount() > 0 ? QStringLiteral("2") : QStringLiteral("1");
    else
        S.c_oper_type = key == u"0" ? QStringLiteral("1") : QStringLiteral("2");
    S.l_param_no = int(key.trimmed().toLongLong());
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    // The base and template groups are hidden for this kind, so their fields get fixed values and
    // not whatever the hidden controls hold. The operator's number serves as the name.
    if (kind_ == 3) {
        S.vc_param_name = op.trimmed();
        S.c_default_param = QStringLiteral("1");
        S.vc_funds_id = bcvc_funds_id->GetValue();
        S.c_all_funds = QStringLiteral("1");
        S.vc_layer_one = QStringLiteral("3");
        S.vc_layer_two = QStringLiteral("8");
        S.c_default_expand = QStringLiteral("1");
        S.c_use_model = QStringLiteral("0");
        S.vc_model_no = QStringLiteral("0");
        S.vc_model_value.clear();
        S.c_buy_notholdstock = QStringLiteral("0");
        S.c_sale_holdstock = QStringLiteral("0");
    } else {
        S.vc_param_name = NameOf(bcsets->Items().value(bcsets->ItemIndex()));
        S.c_default_param = FlagOf(chkc_default_param->isChecked());
        // The ticked box is saved together with the accounts it stood for at this moment;
        // LoadParamSet later ignores that list and takes the accounts then available.
        S.vc_funds_id = chkc_all_funds->isChecked() ? AllFunds() : bcvc_funds_id->GetValue();
        S.c_all_funds = FlagOf(chkc_all_funds->isChecked());
        S.vc_layer_one = bsTradeType1->GetValue();
        S.vc_layer_two = bcTradeType2->GetValue();
        S.c_default_expand = FlagOf(chkc_default_expand->isChecked());
        S.c_use_model = FlagOf(chkc_use_model->isChecked());
        S.vc_model_no = bcModelType->GetValue();
        S.vc_model_value = bcModel->GetValue();
        S.c_buy_notholdstock = FlagOf(chkc_buy_notholdstock->isChecked());
        S.c_sale_holdstock = FlagOf(chkc_sale_holdstock->isChecked());
    }
    S.vc_memo = Memo1->toPlainText();
    S.l_trade_no = int(BcTradeOp1->GetValue().trimmed().toLongLong());
    S.l_operator_no = int(op.trimmed().toLongLong());
    S.l_company_no = int(company.trimmed().toLongLong());
    S.c_param_type = QString::number(kind_);
    S.vc_prices_set = FormatPricesSet(PriceRules());
    S.c_need_comfirm = FlagOf(chkIsNeedConfirm->isChecked());
    S.c_success_hint = FlagOf(chkIsSuccessHint->isChecked());
    S.c_sale_skip_stop = FlagOf(chkSaleSkipStop->isChecked());
    S.c_sale_use_sktype = FlagOf(chkSaleStockType->isChecked());
    S.vc_use_stocktypes = bcdsaleasset->GetValue();
    S.l_price_strategy = 0;
}

// Sends the record, then reads the list again and reloads the chosen set. It returns true only if
// both the service call and the new query succeed. The apply button is not touched here, so each
// caller updates it or closes the dialog.
bool TfrmAssetsCombiSetting::SaveParamSet(int Operation)
{
    TCOMBIINSTRPARAMSETS set;
    FillRecord(set, Operation);
    TBiz2Packer packer;
    packer.BeginPack();
    PackObjectFields(&set, &packer, 12);
    PackObjectValues(&set, &packer);
    packer.EndPack();
    TBiz2Unpacker reply;
    QString failure;
    if (const int rc = CallRecordService(QStringLiteral("svc_combinsprm"), packer, reply, failure); rc != 0) {
        // A refusal by the service is shown with the return code in brackets after the text; other
        // failures show the text alone. Either way the list and the user's entries stay as they
        // are, so the save can be tried again.
        ShowMessageBox(RecordCallRefused(reply) ? QStringLiteral("指令下达出错:") + failure + QLatin1Char('[') +
                                                      QString::number(rc) + QLatin1Char(']')
                                                : QStringLiteral("保存出错:") + failure,
                       QStringLiteral("提示"));
        return false;
    }
    // The list again, the same place chosen.
    const int index = bcsets->ItemIndex();
    // The service has already accepted the record at this point. An error from here on concerns
    // the re-reading only, and returning false keeps the dialog open.
    try {
        QString company, op;
        GetCompanyNo(company);
        GetOperatorNo(op);
        kwqrycombi->Close();
        // Each column that LoadParamSet and UpdateApplyState read by name must be in this list.
        // The descending order puts the highest number first, which is also where btnAddClick puts
        // an unsaved set, so a new set keeps its place when it receives the highest number.
        kwqrycombi->SetSQLText(
            QStringLiteral("select l_param_no, vc_param_name, c_default_param, vc_funds_id, c_all_funds, vc_layer_one, "
                           "vc_layer_two, c_default_expand, c_use_model, vc_model_no, vc_model_value, c_buy_notholdstock, "
                           "c_sale_holdstock, l_trade_no, l_operator_no, vc_memo, l_company_no, c_param_type, "
                           "vc_prices_set, c_need_comfirm, c_success_hint, c_sale_skip_stop, c_sale_use_sktype, "
                           "vc_use_stocktypes from TCOMBIINSTRPARAMSETS where l_company_no = :l_company_no and "
                           "c_param_type = :c_param_type and l_operator_no = :l_operator_no order by L_PARAM_NO desc"));
        kwqrycombi->ParamByName(QStringLiteral("l_company_no")).Value = company.trimmed().toLongLong();
        kwqrycombi->ParamByName(QStringLiteral("c_param_type")).Value = QString::number(kind_);
        kwqrycombi->ParamByName(QStringLiteral("l_operator_no")).Value = op.trimmed().toLongLong();
        kwqrycombi->Open();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
        return false;
    }
    // The same place in the list: after a delete, the set that followed the deleted one.
    RefreshSets(index);
    LoadParamSet();
    return true;
}

// The apply button's state doubles as the sign of unsaved changes. If it is disabled, the dialog
// closes without a question or a service call. If the user declines or the save fails, the dialog
// stays open with the entries kept.
void TfrmAssetsCombiSetting::btnOKClick()
{
    if (!KwButton1->isEnabled()) {
        accept();
        return;
    }
    if (ShowYesNoBox(1, QStringLiteral("确定保存当前配置？"), QStringLiteral("提示")) && SaveParamSet(1))
        accept();
}

void TfrmAssetsCombiSetting::KwButton1Click()
{
    // After a successful save the controls were reloaded from the stored row, so there is nothing
    // left to apply. After a failure the button stays enabled for another try.
    if (SaveParamSet(1))
        KwButton1->setEnabled(false);
}

void TfrmAssetsCombiSetting::btnDeleteClick()
{
    if (ShowYesNoBox(1, QStringLiteral("确定删除当前配置？"), QStringLiteral("提示")))
        SaveParamSet(3);
    // Runs whether or not anything was deleted, because SaveParamSet may have loaded another set
    // without updating the button.
    UpdateApplyState();
}

// Puts a new entry at the top of the list without contacting the service; it is stored when the
// user applies or confirms. Cancelling the name dialog leaves the list unchanged.
void TfrmAssetsCombiSetting::btnAddClick()
{
    QStringList names;
    if (kwqrycombi->Active()) {
        const int f = kwqrycombi->FieldByName(QStringLiteral("vc_param_name")).Index();
        for (int r = 0; r < kwqrycombi->RecordCount(); ++r)
            names << kwqrycombi->TextAt(r, f);
    }
    auto dialog = std::make_unique<TfrmCombiSetsName>(this);
    dialog->SetNames(names, QString(), true);
    if (dialog->exec() == QDialog::Accepted) {
        {
            const QScopedValueRollback quiet(loading_, true);
            QStringList items = bcsets->Items();
            // The key "0" marks the set as unsaved. Locate normally finds no row for it, so the
            // defaults for a new set are loaded, and FillRecord turns the same key into operation
            // "1".
            items.prepend(QStringLiteral("0|") + dialog->Name());
            bcsets->SetItems(items);
            bcsets->SetItemIndex(0);
            btnModify->setEnabled(true);
            btnDelete->setEnabled(true);
        }
        // Loading the defaults empties the trader list, so the traders have to be fetched
        // afterwards and not before.
        LoadParamSet();
        LoadTraders();
    }
    dialog.reset();
    UpdateApplyState();
}

// Renames the entry in the list only. The new name reaches the service with the next save, and
// UpdateApplyState notices it by comparing the entry's name with the stored one.
void TfrmAssetsCombiSetting::btnModifyClick()
{
    const int index = bcsets->ItemIndex();
    if (index < 0)
        return;
    QStringList names;
    if (kwqrycombi->Active()) {
        const int f = kwqrycombi->FieldByName(QStringLiteral("vc_param_name")).Index();
        for (int r = 0; r < kwqrycombi->RecordCount(); ++r)
            names << kwqrycombi->TextAt(r, f);
    }
    auto dialog = std::make_unique<TfrmCombiSetsName>(this);
    dialog->SetNames(names, NameOf(bcsets->Items().value(index)), false);
    if (dialog->exec() == QDialog::Accepted) {
        // The guard lasts until the end of this block, so replacing the items does not reload the
        // set and discard other unsaved edits. It is released before the UpdateApplyState call
        // below, which would otherwise return without doing anything.
        const QScopedValueRollback quiet(loading_, true);
        const QString no = bcsets->GetValue();
        QStringList items = bcsets->Items();
        // The key is kept and only the name changes, so a stored set is still updated under its
        // number and an unsaved one keeps its "0": "17|Old" becomes "17|New".
        items[index] = (Locate(no) ? Column("l_param_no") : no) + QLatin1Char('|') + dialog->Name();
        bcsets->SetItems(items);
        bcsets->SetItemIndex(index);
    }
    dialog.reset();
    UpdateApplyState();
}

}  // namespace orders

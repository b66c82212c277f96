#include "orders/margin/frmpricesetparam.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/controls/datagrid.h"
#include "orders/margin/loanmonitorrules.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cstring>

namespace orders {

namespace {

// The rule fields in the dataset's order, with their titles; the grid shows market, asset
// class, direction, price type and quote, in that order.
const TDataGridColumn kRuleColumns[] = {
    {"c_market_no", kwfield::ftString, 10, "市场", "", 0, true, 0, {}, TColumnNames::Market},
    {"c_stock_type", kwfield::ftString, 10, "证券类别", "", 0, false},
    {"c_entrust_direction", kwfield::ftString, 10, "委托方向", "", 0, true},
    {"c_price_type", kwfield::ftString, 10, "价格类型", "", 0, true},
    {"c_price_type2", kwfield::ftString, 10, "委托价格", "", 0, true},
    {"en_entrust_price", kwfield::ftFloat, 0, "点", "", 0, false},
    {"c_asset_class", kwfield::ftString, 10, "资产类别", "", 10036, true},
};
const char* const kRuleGridOrder[] = {"c_market_no", "c_asset_class", "c_entrust_direction", "c_price_type",
                                      "c_price_type2"};

QString OperatorConfig(const QString& Section, const QString& Name)
{
    QString value;
    try {
        TMemStoreRef<IOperconfigure> store("Operconfigure");
        if (store.get())
            store->ReadValue(Section, Name, QString(), value);
    } catch (const KwError&) {
        value.clear();
    }
    return value;
}

void WriteOperatorConfig(const QString& Section, const QString& Name, const QString& Value)
{
    TMemStoreRef<IOperconfigure> store("Operconfigure");
    if (store.get())
        store->WriteValue(Section, Name, Value, nullptr);
}

QString Flag(const TKwCheckBox* Box)
{
    return Box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString PriceTypeOrCode(const QString& Market, const QString& Direction, const QString& PriceType)
{
    const QString name = PriceTypeName(Market, Direction, PriceType);
    return name.isEmpty() ? PriceType : name;
}

// The rule grid's code columns by name: direction and price type by the row's market, the
// quote by its own list; market and asset class by the table.
TDataGridModel* NewRuleModel(TKwDataSet* Rules, QObject* Parent)
{
    auto* model = new TDataGridModel(Rules, Parent);
    model->Text = [model](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const QString v = Value.trimmed();
        if (v.isEmpty())
            return QString();
        const auto at = [&](const char* Name) { return model->Raw(Row, QLatin1StringView(Name)).trimmed(); };
        if (IsField(Field, "C_MARKET_NO") || IsField(Field, "C_ASSET_CLASS"))
            return std::nullopt;
        if (IsField(Field, "C_ENTRUST_DIRECTION"))
            return DirectionName(at("c_market_no"), v);
        if (IsField(Field, "C_PRICE_TYPE"))
            return PriceTypeOrCode(at("c_market_no"), at("c_entrust_direction"), v);
        if (IsField(Field, "C_PRICE_TYPE2"))
            return QuoteText(v);
        return v;
    };
    return model;
}

TKwEdit* NumberEdit(QWidget* Parent, const char* Name, const QString& Key, TKwEditKind Kind, double Min, double Max,
                    const QString& Default)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetKind(Kind);
    e->SetMin(Min);
    e->SetMax(Max);
    e->SetValueText(Default);
    SetHelpKeyword(e, Key);
    return e;
}

}  // namespace

QString StockLoanRatioText(double Percent)
{
    return QString::number(Percent / 100.0, 'g', 15);
}

QStringList QuoteItems(const QString& AssetClass, bool Buying)
{
    QStringList items{QStringLiteral("1|最新价")};
    if (AssetClass.trimmed() != QLatin1String("3"))
        items << (Buying ? QStringLiteral("9|涨停价") : QStringLiteral("8|跌停价"));
    return items;
}

QString QuoteText(const QString& Code)
{
    static const char* const texts[] = {"最新价", "买一价", "卖一价", "买三价", "卖三价",
                                        "买五价", "卖五价", "跌停价", "涨停价"};
    const QString c = Code.trimmed();
    if (c.size() != 1 || c[0] < u'1' || c[0] > u'9')
        return QString();
    return QString::fromUtf8(texts[c[0].unicode() - u'1']);
}

TfrmPriceSetParam::TfrmPriceSetParam(QWidget* owner) : TKwForm(owner)
{
    GetCompanyNo(companyNo_);
    setupUi();
}

void TfrmPriceSetParam::setupUi()
{
    setObjectName(QStringLiteral("frmPriceSetParam"));
    SetCaption(QStringLiteral("参数设置"));
    auto* outer = new QVBoxLayout(Client());

    grpBase = new TGroupBox(QStringLiteral("基本设置"), Client());
    grpBase->setObjectName(QStringLiteral("grpBase"));
    auto* base = new QFormLayout(grpBase);
    bcdtStockLoanRatio = NumberEdit(grpBase, "bcdtStockLoanRatio", QStringLiteral("EN_STOCK_LOAN_RATIO"),
                                    TKwEditKind::keNumeric, 0, 1e9, QStringLiteral("100"));
    base->addRow(QStringLiteral("证券资产折算比例(%)"), bcdtStockLoanRatio);
    chkAutoRefresh = new TKwCheckBox(QStringLiteral("开启自动刷新"), grpBase);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    SetHelpKeyword(chkAutoRefresh, QStringLiteral("c_auto_refresh"));
    base->addRow(chkAutoRefresh);
    grp1 = new TGroupBox(QString(), grpBase);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto* g1 = new QFormLayout(grp1);
    bcdtInterval = NumberEdit(grp1, "bcdtInterval", QStringLiteral("L_INTERVAL"), TKwEditKind::keInteger, 15, 1000000000,
                              QStringLiteral("15"));
    g1->addRow(QStringLiteral("资产定时刷新间隔(秒)"), bcdtInterval);
    chkAutoSendMsg = new TKwCheckBox(QStringLiteral("开启自动发送提醒消息功能"), grp1);
    chkAutoSendMsg->setObjectName(QStringLiteral("chkAutoSendMsg"));
    SetHelpKeyword(chkAutoSendMsg, QStringLiteral("C_AUTO_SENDMSG"));
    g1->addRow(chkAutoSendMsg);
    chkAutoEntrust = new TKwCheckBox(QStringLiteral("开启自动平仓功能"), grp1);
    chkAutoEntrust->setObjectName(QStringLiteral("chkAutoEntrust"));
    SetHelpKeyword(chkAutoEntrust, QStringLiteral("C_AUTO_ENTRUST"));
    chkAutoEntrust->hide();
    bcWarnMsgInterval = NumberEdit(grp1, "bcWarnMsgInterval", QStringLiteral("L_WARNMSG_INTERVAL"), TKwEditKind::keInteger,
                                   60, 1000, QStringLiteral("60"));
    g1->addRow(QStringLiteral("预警消息发送间隔(分)"), bcWarnMsgInterval);
    bcStopMsgInterval = NumberEdit(grp1, "bcStopMsgInterval", QStringLiteral("L_STOPMSG_INTERVAL"), TKwEditKind::keInteger,
                                   60, 1000, QStringLiteral("60"));
    g1->addRow(QStringLiteral("止损消息发送间隔(分)"), bcStopMsgInterval);
    base->addRow(grp1);
    chkConfirmMsg = new TKwCheckBox(QStringLiteral("预警、止损消息不需要确认"), grpBase);
    chkConfirmMsg->setObjectName(QStringLiteral("chkConfirmMsg"));
    SetHelpKeyword(chkConfirmMsg, QStringLiteral("C_CONFIRM_MSG"));
    base->addRow(chkConfirmMsg);
    chkAutoRemoveRight = new TKwCheckBox(QStringLiteral("平仓时，冻结主操作员权限"), grpBase);
    chkAutoRemoveRight->setObjectName(QStringLiteral("chkAutoRemoveRight"));
    SetHelpKeyword(chkAutoRemoveRight, QStringLiteral("C_AUTO_REMOVE_RIGHT"));
    base->addRow(chkAutoRemoveRight);
    chkQueryAfterOpen = new TKwCheckBox(QStringLiteral("打开菜单时自动查询"), grpBase);
    chkQueryAfterOpen->setObjectName(QStringLiteral("chkQueryAfterOpen"));
    base->addRow(chkQueryAfterOpen);
    chkSoundPlay = new TKwCheckBox(QStringLiteral("开启声音提醒"), grpBase);
    chkSoundPlay->setObjectName(QStringLiteral("chkSoundPlay"));
    base->addRow(chkSoundPlay);
    auto* sound = new QHBoxLayout;
    edtFilePath = new QLineEdit(grpBase);
    edtFilePath->setObjectName(QStringLiteral("edtFilePath"));
    edtFilePath->setReadOnly(true);
    btnFile = new QPushButton(QStringLiteral("..."), grpBase);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    sound->addWidget(edtFilePath, 1);
    sound->addWidget(btnFile);
    base->addRow(QStringLiteral("声音文件:"), sound);
    outer->addWidget(grpBase);

    grpPrice = new TGroupBox(QStringLiteral("价格设置"), Client());
    grpPrice->setObjectName(QStringLiteral("grpPrice"));
    auto* price = new QGridLayout(grpPrice);
    BcMarket1 = new TBcMarket(grpPrice);
    BcMarket1->setObjectName(QStringLiteral("BcMarket1"));
    BcMarket1->SetCaption(QStringLiteral("交易市场"));
    BcMarket1->CustomValue()->SetInclude(QStringLiteral("1,2,H"));
    bcdassettype = new TBcDictionary(grpPrice);
    bcdassettype->setObjectName(QStringLiteral("bcdassettype"));
    bcdassettype->SetCaption(QStringLiteral("资产类别"));
    bcdassettype->DictionaryNo = QStringLiteral("10036");
    bcdassettype->CustomValue()->SetInclude(QStringLiteral("2,3,4,7"));
    BcEntrustDirection1 = new TBcEntrustDirection(grpPrice);
    BcEntrustDirection1->setObjectName(QStringLiteral("BcEntrustDirection1"));
    BcEntrustDirection1->SetCaption(QStringLiteral("委托方向"));
    BcEntrustDirection1->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    BcEntrustDirectionDetail1 = new TBcEntrustDirectionDetail(grpPrice);
    BcEntrustDirectionDetail1->setObjectName(QStringLiteral("BcEntrustDirectionDetail1"));
    BcEntrustDirectionDetail1->SetCaption(QStringLiteral("价格类型"));
    bcPriceLevel = new TBaseControl(grpPrice);
    bcPriceLevel->setObjectName(QStringLiteral("bcPriceLevel"));
    bcPriceLevel->SetCaption(QStringLiteral("委托价格"));
    bcPriceLevel->SetItems({QStringLiteral("1|最新价"), QStringLiteral("2|买一价"), QStringLiteral("3|卖一价")});
    edtPrice = NumberEdit(grpPrice, "edtPrice", QString(), TKwEditKind::keNumeric, 0, 1e10, QStringLiteral("0"));
    edtPrice->SetMaxLength(10);
    edtPrice->hide();
    btnaddprice = new QPushButton(QStringLiteral("+"), grpPrice);
    btnaddprice->setObjectName(QStringLiteral("btnaddprice"));
    btndeleteprice = new QPushButton(QStringLiteral("-"), grpPrice);
    btndeleteprice->setObjectName(QStringLiteral("btndeleteprice"));
    price->addWidget(BcMarket1, 0, 0);
    price->addWidget(bcdassettype, 0, 1);
    price->addWidget(BcEntrustDirection1, 0, 2);
    price->addWidget(BcEntrustDirectionDetail1, 1, 0);
    price->addWidget(bcPriceLevel, 1, 1);
    auto* plusMinus = new QHBoxLayout;
    plusMinus->addWidget(btnaddprice);
    plusMinus->addWidget(btndeleteprice);
    price->addLayout(plusMinus, 1, 2);

    kwqryPriceSets = new TKwDataSet(this);
    kwqryPriceSets->setObjectName(QStringLiteral("kwqryPriceSets"));
    for (const TDataGridColumn& c : kRuleColumns)
        kwqryPriceSets->AddField(QLatin1String(c.field), c.type, c.size);
    priceModel = NewRuleModel(kwqryPriceSets, this);
    auto* gridHost = new QWidget(grpPrice);
    DBGridEh1 = MakeDataGrid(gridHost, QStringLiteral("DBGridEh1"),
                             {.model = priceModel,
                              .selection = QAbstractItemView::SingleSelection,
                              .rowHeader = true,
                              .rowHeight = 20,
                              .fill = true});
    InstallColumns(DBGridEh1, priceModel, kRuleColumns);
    price->addWidget(gridHost, 2, 0, 1, 3);
    outer->addWidget(grpPrice, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnBtnYes = new QPushButton(QStringLiteral("确定"), Client());
    btnBtnYes->setObjectName(QStringLiteral("btnBtnYes"));
    btnBtnNo = new QPushButton(QStringLiteral("取消"), Client());
    btnBtnNo->setObjectName(QStringLiteral("btnBtnNo"));
    bottom->addWidget(btnBtnYes);
    bottom->addWidget(btnBtnNo);
    outer->addLayout(bottom);

    SetModalResult(btnBtnNo, mrCancel);
    connect(btnBtnYes, &QPushButton::clicked, this, [this] { btnBtnYesClick(); });
    connect(btnaddprice, &QPushButton::clicked, this, [this] { btnaddpriceClick(); });
    connect(btndeleteprice, &QPushButton::clicked, this, [this] { btndeletepriceClick(); });
    connect(btnFile, &QPushButton::clicked, this, [this] { btnFileClick(); });
    connect(chkAutoRefresh, &QAbstractButton::clicked, this, [this] { chkAutoRefreshClick(); });
    connect(chkConfirmMsg, &QAbstractButton::clicked, this, [this] { chkAutoRefreshClick(); });
    connect(chkSoundPlay, &QAbstractButton::clicked, this, [this] { chkAutoRefreshClick(); });
    connect(chkAutoSendMsg, &QAbstractButton::clicked, this, [this] { chkAutoSendMsgClick(); });
    connect(bcdtStockLoanRatio, &TKwEdit::textChanged, this, [this] { bcdtStockLoanRatioChange(); });
    BcMarket1->OnChange = [this](QObject*) { BcMarket1Validate(); };
    bcdassettype->OnChange = [this](QObject*) { bcdassettypeValidate(); };
    BcEntrustDirection1->OnChange = [this](QObject*) { BcEntrustDirection1Validate(); };
    BcEntrustDirectionDetail1->OnChange = [this](QObject*) { BcEntrustDirectionDetail1Change(); };
    connect(kwqryPriceSets, &TKwDataSet::CurrentChanged, this, [this](int) { kwqryPriceSetsAfterScroll(); });
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (now.isValid() && kwqryPriceSets->Active() && now.row() != kwqryPriceSets->RecNo() - 1)
            kwqryPriceSets->SetRecNo(now.row() + 1);
    });
    resize(640, 640);
}

void TfrmPriceSetParam::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_ || e->spontaneous())
        return;
    shown_ = true;
    FormShow();
}

void TfrmPriceSetParam::FormShow()
{
    const QScopedValueRollback loading(loading_, true);
    BcMarket1->RefreshItems();
    bcdassettype->RefreshItems();
    grp1->setEnabled(false);
    LoadParamSettings();
    LoadSoundSettings();
}

void TfrmPriceSetParam::LoadParamSettings()
{
    const qlonglong company = companyNo_.trimmed().toLongLong();
    try {
        TKWQuery rules;
        orders::OpenLoanPriceSets(rules, company);
        kwqryPriceSets->Close();
        kwqryPriceSets->CreateDataSet();
        for (rules.First(); !rules.Eof(); rules.Next()) {
            kwqryPriceSets->Append();
            for (const TDataGridColumn& c : kRuleColumns)
                if (TKwField* from = rules.FindField(QLatin1String(c.field)))
                    kwqryPriceSets->FieldByName(QLatin1String(c.field)).SetValue(from->AsString().trimmed());
            kwqryPriceSets->Post();
        }
        QHeaderView* header = DBGridEh1->horizontalHeader();
        for (int order = 0; order < int(std::size(kRuleGridOrder)); ++order)
            if (TKwField* f = kwqryPriceSets->FindField(QLatin1String(kRuleGridOrder[order])))
                header->moveSection(header->visualIndex(f->Index()), order);
        kwqryPriceSets->First();
        kwqryPriceSetsAfterScroll();

        TKWQuery params;
        orders::OpenLoanParamSet(params, company);
        if (!params.IsEmpty()) {
            const auto text = [&](const char* name) {
                TKwField* f = params.FindField(QLatin1String(name));
                return f ? f->AsString().trimmed() : QString();
            };
            bcdtStockLoanRatio->SetValueText(QString::number(text("EN_STOCK_LOAN_RATIO").toDouble() * 100.0, 'g', 15));
            bcdtInterval->SetValueText(text("L_INTERVAL"));
            chkAutoRefresh->setChecked(text("c_auto_refresh") == QLatin1String("1"));
            chkAutoRefreshClick();
            chkAutoSendMsg->setChecked(text("C_AUTO_SENDMSG") == QLatin1String("1"));
            chkAutoEntrust->setChecked(text("C_AUTO_ENTRUST") == QLatin1String("1"));
            chkConfirmMsg->setChecked(text("C_CONFIRM_MSG") == QLatin1String("1"));
            bcWarnMsgInterval->SetValueText(text("L_WARNMSG_INTERVAL"));
            bcStopMsgInterval->SetValueText(text("L_STOPMSG_INTERVAL"));
            chkAutoRemoveRight->setChecked(text("C_AUTO_REMOVE_RIGHT") == QLatin1String("1"));
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
    QString query = OperatorConfig(QStringLiteral("FormLoanManage"), QStringLiteral("chkQueryAfterOpen")).trimmed();
    chkQueryAfterOpen->setChecked(query.isEmpty() || query == QLatin1String("1"));
}

void TfrmPriceSetParam::LoadSoundSettings()
{
    chkSoundPlay->setChecked(OperatorConfig(QStringLiteral("LoanMonitor"), QStringLiteral("SoundWarn")).trimmed() ==
                             QLatin1String("1"));
    edtFilePath->setText(OperatorConfig(QStringLiteral("LoanMonitor"), QStringLiteral("SoundFile")));
}

// ---- the rule pickers -----------------------------------------------------------------------

void TfrmPriceSetParam::BcMarket1Validate()
{
    if (!bcdassettype->GetValue().trimmed().isEmpty())
        bcdassettypeValidate();
}

void TfrmPriceSetParam::bcdassettypeValidate()
{
    BcEntrustDirection1->MarketNo = BcMarket1->GetValue().trimmed();
    BcEntrustDirection1->StockType = bcdassettype->GetValue().trimmed() == QLatin1String("3") ? QStringLiteral("3")
                                                                                              : QStringLiteral("1");
    const QString kept = BcEntrustDirection1->GetValue();
    BcEntrustDirection1->RefreshItems();
    BcEntrustDirection1->SetValue(kept);
    if (!BcEntrustDirection1->GetValue().trimmed().isEmpty())
        BcEntrustDirection1Validate();
}

void TfrmPriceSetParam::BcEntrustDirection1Validate()
{
    const QString market = BcMarket1->GetValue().trimmed();
    const QString direction = BcEntrustDirection1->GetValue().trimmed();
    const QString priceType = BcEntrustDirectionDetail1->GetValue();
    BcEntrustDirectionDetail1->MarketNo = market;
    BcEntrustDirectionDetail1->EntrustDirection = direction;
    BcEntrustDirectionDetail1->RefreshItems();
    BcEntrustDirectionDetail1->SetValue(priceType);
    const QString quote = bcPriceLevel->GetValue();
    bcPriceLevel->SetItems(QuoteItems(bcdassettype->GetValue(), IsBuyingDirection(market, direction)));
    bcPriceLevel->SetValue(quote);
    if (bcPriceLevel->GetValue().trimmed().isEmpty())
        bcPriceLevel->SetItemIndex(0);
}

void TfrmPriceSetParam::BcEntrustDirectionDetail1Change()
{
    QString flag;
    GetDirectionDetailFlag(BcMarket1->GetValue().trimmed(), BcEntrustDirection1->GetValue().trimmed(),
                           BcEntrustDirectionDetail1->GetValue().trimmed(), flag);
    const bool free = flag.trimmed() == QLatin1String("1");
    bcPriceLevel->SetReadOnly(!free);
    edtPrice->SetReadOnly(!free);
    if (!free) {
        bcPriceLevel->SetValue(QStringLiteral("1"));
        edtPrice->SetValueText(QStringLiteral("0"));
    }
}

void TfrmPriceSetParam::kwqryPriceSetsAfterScroll()
{
    if (updatingRules_ || !kwqryPriceSets->Active() || kwqryPriceSets->IsEmpty())
        return;
    const auto value = [this](const char* name) {
        return kwqryPriceSets->FieldByName(QLatin1String(name)).AsString().trimmed();
    };
    const QString market = value("c_market_no"), assetClass = value("c_asset_class"),
                  direction = value("c_entrust_direction");
    const auto setRest = [&] {
        BcEntrustDirectionDetail1->SetValue(value("c_price_type"));
        BcEntrustDirectionDetail1Change();
        bcPriceLevel->SetValue(value("c_price_type2"));
        edtPrice->SetValueText(value("en_entrust_price"));
    };
    if (market != BcMarket1->GetValue().trimmed()) {
        BcMarket1->SetValue(market);
        bcdassettype->SetValue(assetClass);
        bcdassettypeValidate();
        BcEntrustDirection1->SetValue(direction);
        BcEntrustDirection1Validate();
        setRest();
        return;
    }
    if (assetClass != bcdassettype->GetValue().trimmed()) {
        bcdassettype->SetValue(assetClass);
        bcdassettypeValidate();
    }
    if (direction != BcEntrustDirection1->GetValue().trimmed()) {
        BcEntrustDirection1->SetValue(direction);
        BcEntrustDirection1Validate();
    }
    setRest();
}

void TfrmPriceSetParam::btnaddpriceClick()
{
    if (!kwqryPriceSets->Active())
        return;
    const struct {
        TBaseControl* Picker;
        const char* Message;
    } checks[] = {{BcMarket1, "请选择市场"},
                  {bcdassettype, "请选择资产类别"},
                  {BcEntrustDirection1, "请选择委托方向"},
                  {BcEntrustDirectionDetail1, "请选择价格类型"},
                  {bcPriceLevel, "请选择委托价格"}};
    for (const auto& c : checks)
        if (c.Picker->GetValue().trimmed().isEmpty()) {
            ShowMessageBox(QString::fromUtf8(c.Message), QStringLiteral("提示"));
            c.Picker->SetFocus();
            return;
        }
    const QString market = BcMarket1->GetValue().trimmed(), assetClass = bcdassettype->GetValue().trimmed(),
                  direction = BcEntrustDirection1->GetValue().trimmed();
    const QScopedValueRollback updating(updatingRules_, true);
    kwqryPriceSets->BeginUpdate();
    struct TEnd {
        TKwDataSet* Ds;
        ~TEnd() { Ds->EndUpdate(); }
    } end{kwqryPriceSets};
    int found = -1;
    for (int r = 0; r < kwqryPriceSets->RecordCount() && found < 0; ++r) {
        const auto at = [&](const char* name) {
            return kwqryPriceSets->TextAt(r, kwqryPriceSets->FieldByName(QLatin1String(name)).Index()).trimmed();
        };
        if (at("c_market_no") == market && at("c_asset_class") == assetClass && at("c_entrust_direction") == direction)
            found = r;
    }
    const auto setValues = [&] {
        kwqryPriceSets->FieldByName(QStringLiteral("c_price_type"))
            .SetValue(BcEntrustDirectionDetail1->GetValue().trimmed());
        kwqryPriceSets->FieldByName(QStringLiteral("c_price_type2")).SetValue(bcPriceLevel->GetValue().trimmed());
        kwqryPriceSets->FieldByName(QStringLiteral("en_entrust_price")).SetValue(edtPrice->GetAsFloat());
    };
    if (found < 0) {
        kwqryPriceSets->First();
        kwqryPriceSets->Insert();
        kwqryPriceSets->FieldByName(QStringLiteral("c_market_no")).SetValue(market);
        kwqryPriceSets->FieldByName(QStringLiteral("c_asset_class")).SetValue(assetClass);
        kwqryPriceSets->FieldByName(QStringLiteral("c_entrust_direction")).SetValue(direction);
        setValues();
        kwqryPriceSets->Post();
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("该市场、资产类别及委托方向的价格已经设置,是否替换?"), QStringLiteral("提示")))
        return;
    kwqryPriceSets->SetRecNo(found + 1);
    kwqryPriceSets->Edit();
    setValues();
    kwqryPriceSets->Post();
}

void TfrmPriceSetParam::btndeletepriceClick()
{
    if (kwqryPriceSets->Active() && !kwqryPriceSets->IsEmpty())
        kwqryPriceSets->Delete();
}

// ---- saving ---------------------------------------------------------------------------------

void TfrmPriceSetParam::btnBtnYesClick()
{
    if (!ShowYesNoBox(1, QStringLiteral("确定保存当前配置？"), QStringLiteral("提示")))
        return;
    if (SaveAllSettings())
        done(mrOk);
}

bool TfrmPriceSetParam::SaveAllSettings()
{
    return SaveLoanParams() && SavePriceSets() && SaveSoundSettings();
}

namespace {

// Sends one packed record to "svc_dboperate"; false with the service's text shown.
bool SendDbOperate(TBiz2Packer& Packer)
{
    TBiz2Unpacker reply;
    QString failure;
    if (CallRecordService(QStringLiteral("svc_dboperate"), Packer, reply, failure) == 0)
        return true;
    ShowMessageBox(failure, QStringLiteral("提示"));
    return false;
}

}  // namespace

bool TfrmPriceSetParam::SaveLoanParams()
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("tablename", 50);
    p.AddStrField("opttype", 50);
    p.AddStrField("l_company_no", 4);
    for (const char* n : {"EN_STOCK_LOAN_RATIO", "L_INTERVAL"})
        p.AddStrField(n, 8);
    for (const char* n : {"c_auto_refresh", "C_AUTO_SENDMSG", "C_AUTO_ENTRUST", "C_CONFIRM_MSG"})
        p.AddStrField(n, 1);
    p.AddIntField("L_WARNMSG_INTERVAL");
    p.AddIntField("L_STOPMSG_INTERVAL");
    p.AddStrField("C_AUTO_REMOVE_RIGHT", 1);
    p.FindField("tablename")->SetValue(QStringLiteral("TLOANPARAMSET"));
    p.FindField("opttype")->SetValue(QStringLiteral("-1"));
    p.FindField("l_company_no")->SetValue(companyNo_.trimmed());
    p.FindField("EN_STOCK_LOAN_RATIO")->SetValue(StockLoanRatioText(bcdtStockLoanRatio->GetAsFloat()));
    p.FindField("L_INTERVAL")->SetValue(bcdtInterval->GetValueText().trimmed());
    p.FindField("c_auto_refresh")->SetValue(Flag(chkAutoRefresh));
    p.FindField("C_AUTO_SENDMSG")->SetValue(Flag(chkAutoSendMsg));
    p.FindField("C_AUTO_ENTRUST")->SetValue(Flag(chkAutoEntrust));
    p.FindField("C_CONFIRM_MSG")->SetValue(Flag(chkConfirmMsg));
    p.FindField("L_WARNMSG_INTERVAL")->SetValue(bcWarnMsgInterval->GetAsInteger());
    p.FindField("L_STOPMSG_INTERVAL")->SetValue(bcStopMsgInterval->GetAsInteger());
    p.FindField("C_AUTO_REMOVE_RIGHT")->SetValue(Flag(chkAutoRemoveRight));
    p.EndPack();
    return SendDbOperate(p);
}

bool TfrmPriceSetParam::SavePriceSets()
{
    WriteOperatorConfig(QStringLiteral("FormLoanManage"), QStringLiteral("chkQueryAfterOpen"), Flag(chkQueryAfterOpen));
    // One call replaces the company's rules with these; an empty list is sent as one row
    // without a rule, which leaves the company without rules.
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("tablename", 50);
    p.AddStrField("opttype", 50);
    p.AddStrField("l_company_no", 4);
    for (const TDataGridColumn& c : kRuleColumns)
        p.AddStrField(c.field, c.type == kwfield::ftFloat ? 8 : 11);
    const auto quoted = [](const QString& v) {
        return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    const int rows = kwqryPriceSets->Active() ? kwqryPriceSets->RecordCount() : 0;
    for (int r = 0; r < std::max(rows, 1); ++r) {
        if (r > 0)
            p.PostRow();
        p.FindField("tablename")->SetValue(QStringLiteral("TLoanPriceSet"));
        p.FindField("opttype")->SetValue(QStringLiteral("-1"));
        p.FindField("l_company_no")->SetValue(companyNo_.trimmed());
        for (int c = 0; c < int(std::size(kRuleColumns)); ++c)
            p.FindField(kRuleColumns[c].field)
                ->SetValue(quoted(r < rows ? kwqryPriceSets->TextAt(r, c).trimmed() : QString()));
    }
    p.EndPack();
    return SendDbOperate(p);
}

bool TfrmPriceSetParam::SaveSoundSettings()
{
    WriteOperatorConfig(QStringLiteral("LoanMonitor"), QStringLiteral("SoundWarn"), Flag(chkSoundPlay));
    WriteOperatorConfig(QStringLiteral("LoanMonitor"), QStringLiteral("SoundFile"), edtFilePath->text().trimmed());
    return true;
}

// ---- other handlers -------------------------------------------------------------------------

void TfrmPriceSetParam::bcdtStockLoanRatioChange()
{
    if (!loading_ && bcdtStockLoanRatio->GetValueText().toDouble() > 100)
        ShowMessageBox(QStringLiteral("证券资产折算比例不能大于100%"), QStringLiteral("提示"));
}

void TfrmPriceSetParam::chkAutoSendMsgClick()
{
    if (!chkAutoSendMsg->isChecked() || loading_)
        return;
    if (!ShowEntrustConfirm(
            QStringLiteral("开启自动发送消息功能，会对客户端消息提示功能有影响！\r\n请确认，是否开启“自动发送消息”功能？"),
            1, QStringLiteral("风险警示"), false, QStringLiteral("提示")))
        chkAutoSendMsg->setChecked(false);
}

void TfrmPriceSetParam::chkAutoRefreshClick()
{
    grp1->setEnabled(chkAutoRefresh->isChecked());
    if (!chkAutoRefresh->isChecked()) {
        chkAutoSendMsg->setChecked(false);
        chkAutoEntrust->setChecked(false);
    }
}

void TfrmPriceSetParam::btnFileClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("声音 (*.wav)"));
    if (file.isEmpty())
        return;
    edtFilePath->setText(file);
    edtFilePath->setCursorPosition(int(file.size()));
}

}  // namespace orders

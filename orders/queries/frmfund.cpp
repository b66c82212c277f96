/*
 * Shows the operator's assets in a grid by unit, account or product, with totals, row colours and,
 * if configured, the enabled T+0 and T+1 balances. The two pickers reduce to one number, ViewType,
 * which selects the stored query, the visible columns, the search pickers and the way balances are
 * matched to rows. A change of picker only sets ViewType and resets Condition; QueryData then runs
 * the query, computes values in the opened rows and opens the tree over them last. Nothing is
 * queried before FormShow has set shown_, and Loading keeps a second query from starting inside a
 * running one.
 */
#include "orders/queries/frmfund.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/queries/searchformfund.h"
#include "orders/services/enable/enablepublic.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <vector>

namespace orders {

namespace {

const QChar kSep(0x01);
// Upper limit of records in one EnableBalances call; 650 source rows go out as 300, 300 and 50.
constexpr int kSliceSize = 300;

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// The names are also the keys by which the code below looks up fields, so renaming one here breaks
// those lookups. FormShow replaces three of the captions. The entries at the end are needed as
// data, such as l_asset_id for names and balances, without being displayed.
const TDataGridColumn kColumns[] = {
    {"l_date", kS, 0, "日期"},
    {"l_fund_id", kI, 0, "账户"},
    {"vc_group_name", kS, 0, "产品"},
    {"vc_asset_name", kS, 0, "单元名称"},
    {"vc_currency_name", kS, 0, "币种"},
    {"en_begin_cash", kF, 0, "期初现金余额", "#,##0.00"},
    {"en_current_cash", kF, 0, "当前现金", "##,##0.00"},
    {"en_t0_enable", kF, 0, "T+0可用", "#,##0.00"},
    {"en_t1_enable", kF, 0, "T+1可用", "#,##0.00"},
    {"en_value", kF, 0, "持仓市值(净价)", "#,##0.00"},
    {"en_bond_interest", kF, 0, "债券利息", "#,##0.00"},
    {"en_value_NetPrice", kF, 0, "持仓市值(全价)", "#,##0.00"},
    {"en_hg_asset", kF, 0, "回购资产", "#,##0.00"},
    {"en_net_asset", kF, 0, "单元净值", "#,##0.00"},
    {"en_value_per_totalvalue", kF, 0, "持仓市值(净值)/单元净值(%)", "#,##0.00"},
    {"en_value_NetPrice_per_assetvalue", kF, 0, "持仓市值(全价)/单元净值(%)", "#,##0.00"},
    {"en_bqsyl", kF, 0, "本期收益率(%)", "#,##0.00"},
    {"en_share", kF, 0, "份额", "#,##0.00"},
    {"en_nav", kF, 0, "单位净值", "#,##0.0000"},
    {"en_enable_deposit", kF, 0, "可用存款", "#,##0.00"},
    {"en_disable_deposit", kF, 0, "冻结存款", "#,##0.00"},
    {"en_dyn_asset_value", kF, 0, "动态资产", "#,##0.00"},
    {"en_risk_ratio", kF, 0, "风险比例", "###,###,###,##0.00"},
    {"en_total_value", kF, 0, "总资产", "#,##0.00"},
    // not shown
    {"l_asset_id", kI, 0, "", "", 0, false},
    {"l_group_id", kI, 0, "", "", 0, false},
    {"vc_currency_no", kS, 0, "", "", 0, false},
    {"do_show", kS, 0, "", "", 0, false},
};

// Draws a row's text in its return's colour.
class TFundDelegate : public TDetailPaneDelegate {
public:
    explicit TFundDelegate(TfrmFund* pane) : TDetailPaneDelegate(pane), fund_(pane) { }

protected:
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        QStyleOptionViewItem option = o;
        // A grid row is a position among the visible tree nodes, not a record number, so the
        // record is reached through the node. SourceRecNo counts from 1 and RowColor from 0.
        const TjwTreeNode* n = fund_->kwtrqrybase->GetRootNode()->GetVisibleNode(index.row());
        const QColor c = n && n->RowData ? fund_->RowColor(n->RowData->SourceRecNo - 1) : QColor();
        if (c.isValid()) {
            // Both roles are set so that a selected row keeps its return colour. The change is
            // made on a copy of the option and ends with this cell.
            option.palette.setColor(QPalette::Text, c);
            option.palette.setColor(QPalette::HighlightedText, c);
        }
        TDetailPaneDelegate::PaintField(p, option, index, fill);
    }

private:
    TfrmFund* fund_;
};

}  // namespace

// Views 0 and 3 share one query and differ in columns and search pickers. The index is clamped, so
// -1 reads as 0 and 9 as 5.
QString FundQueryName(int ViewType)
{
    static const char* const names[] = {"Asset001", "Fund002", "Fund001", "Asset001", "Group002", "Group001"};
    return QString::fromLatin1(names[qBound(0, ViewType, 5)]);
}

TfrmFund::TfrmFund(QWidget* owner) : TfrmMainDetailBase(owner)
{
    // The order matters: FormCreate fills the pickers and uses the query and grid columns that
    // setupUi sets up.
    setupUi();
    FormCreate();
}

TfrmFund::~TfrmFund()
{
    SaveLayoutAndClose(QStringLiteral("FundMain_Layout"));
    // QueryData pushes a wait cursor on the application and pops it at its end. If the pane goes
    // away in between, the pop has to happen here or the whole program keeps the wait cursor.
    if (Loading)
        QApplication::restoreOverrideCursor();
}

void TfrmFund::setupUi()
{
    setObjectName(QStringLiteral("frmFund"));
    SetCaption(QStringLiteral("资产查询"));
    resize(1000, 600);
    btnReflush->setText(QStringLiteral("查询"));
    btnQuery->setText(QStringLiteral("高级查询"));
    auto* bar = static_cast<QBoxLayout*>(pnl1->layout());
    const auto picker = [this](TBaseControl*& p, const char* name, const QString& caption) {
        p = new TBaseControl(pnl1);
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        p->SetLabelWidth(44);
        p->setFixedWidth(160);
    };
    picker(bcShowModelFirst, "bcShowModelFirst", QStringLiteral("维度一"));
    picker(bcShowModelSecond, "bcShowModelSecond", QStringLiteral("维度二"));
    btnConfigColor = new QPushButton(QStringLiteral("高亮显示"), pnl1);
    btnConfigColor->setObjectName(QStringLiteral("btnConfigColor"));
    // Inserting at 0 and 1 puts the pickers ahead of the buttons already on the panel, while the
    // colour button goes to the end.
    if (bar) {
        bar->insertWidget(0, bcShowModelFirst);
        bar->insertWidget(1, bcShowModelSecond);
        bar->addWidget(btnConfigColor);
    }
    kwqrybase->SetCheckFieldExist(false);
    kwqrybase->SetQueryName(QStringLiteral("Asset001"));
    AddQueryColumns(kColumns, {"en_begin_cash", "en_current_cash", "en_t0_enable", "en_t1_enable", "en_value",
                               "en_bond_interest", "en_value_NetPrice", "en_hg_asset", "en_net_asset"});
    BuildFlatTree();
    kwtrqrybasetheLayerField->DisplayLabel = QString();
    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    field("l_date").OnGetText = [](int, const QString& own) {
        return own.isEmpty() || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    // The cell shows the account's name in place of its number, and falls back to the code. A 0
    // stands for no account and is shown blank.
    field("l_fund_id").OnGetText = [](int, const QString& own) {
        if (own.isEmpty() || own == QLatin1String("0"))
            return QString();
        return FundName(own, TNameFallback::Code);
    };
    DBGridEh1->setItemDelegate(new TFundDelegate(this));

    // Supplies the footer text of one column on request: the record count under the leading column
    // of the view, a total under columns marked fvtSum, and nothing elsewhere or while the query
    // is closed.
    AddFooterStrip([this](int logical) {
        if (!kwqrybase->Active() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        const QString name = kwtrqrybase->Fields(logical).FieldName;
        // From view 3 on the product column leads the row, so the count sits there; in views 0 to
        // 2 it sits under the account.
        const QString countAt = ViewType >= 3 ? QStringLiteral("vc_group_name") : QStringLiteral("l_fund_id");
        if (name == countAt)
            return QStringLiteral("合 计：  共") + QString::number(kwqrybase->RecordCount()) + QStringLiteral("条");
        const TColumnFooter footer = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(name);
        TKwField* f = kwqrybase->FindField(name);
        if (footer.ValueType != TFooterValueType::fvtSum || !f)
            return QString();
        double sum = 0;
        // Totals are taken from the query's records, not from the grid, so they don't depend on
        // which tree nodes are visible.
        for (int r = 0; r < kwqrybase->RecordCount(); ++r)
            sum += kwqrybase->ValueAt(r, f->Index()).toDouble();
        return FormatFloatMask(sum, footer.DisplayFormat);
    });

    connect(btnReflush, &QAbstractButton::clicked, this, [this] { QueryData(); });
    connect(btnQuery, &QAbstractButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnConfigColor, &QPushButton::clicked, this, [this] { btnConfigColorClick(); });
    connect(btnPrint, &QAbstractButton::clicked, this, [this] { PrintTree(); });
    connect(btnExport, &QAbstractButton::clicked, this, [this] { ExportTreeWithDialog(false); });
    connect(btnSelectFiled, &QAbstractButton::clicked, this, [this] { btnselectClick(); });
    bcShowModelFirst->OnChange = [this](QObject*) { bcShowModelFirstChange(); };
    bcShowModelSecond->OnChange = [this](QObject*) { bcShowModelSecondChange(); };
}

// AccountMode is read first because FillModels chooses the picker entries by it. The layout is
// restored last, over the default column state, under the same name the destructor saves it by.
void TfrmFund::FormCreate()
{
    AccountMode = quint8(GetCompanyAccountMode());
    UnitLevelHidden = AccountMode == 1;
    // Kept as a replaceable function; FillEnableBalances calls the balance service through it and
    // nowhere else.
    EnableBalances = [](const TBalanceInArray& in, TBalanceOutArray& out) { return QueryEnableBalances(in, out); };
    ReadShowEnable();
    FillModels();
    ViewType = 0;
    KeyField = QStringLiteral("l_asset_id");
    ToolBar1->hide();
    Colors = LoadFundShowColors();
    HideQueryColumns(kColumns);
    RestoreQueryLayout(QStringLiteral("FundMain_Layout"));
}

// Ends with "0" when the configuration can't be read, lacks the entry or holds a blank. QueryData
// fetches balances on exactly "1", while ApplyViewColumns shows the two columns for anything but
// "0".
void TfrmFund::ReadShowEnable()
{
    // The module name is only a key of the operator configuration: nothing is loaded.
    QString text;
    try {
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        if (config.get())
            config->ReadValue(QStringLiteral("CapitalBook.dll"), QStringLiteral("FundCashMg"), QString(), text);
    } catch (const KwError&) {
        text.clear();
    }
    QString value;
    if (!TkwPackage::CreateFromText(text).GetValue(u"showEnable", value))
        value = QStringLiteral("0");
    ShowEnable = value.trimmed().isEmpty() ? QStringLiteral("0") : value.trimmed();
}

void TfrmFund::FillModels()
{
    FundLevel = IsFundLevelAccountMode();
    // Without the fund level the pickers stay hidden and get no entries, so ViewType keeps the 0
    // set by FormCreate and QueryData tests FundLevel before it looks at a picker.
    if (!FundLevel) {
        bcShowModelFirst->hide();
        bcShowModelSecond->hide();
        return;
    }
    bcShowModelFirst->SetItems({QStringLiteral(" 1|账 户"), QStringLiteral(" 2|产 品")});
    QStringList second = AccountMode == 1 ? QStringList{QStringLiteral(" 1|账 户"), QStringLiteral(" 2|汇 总")}
                                          : QStringList{QStringLiteral(" 1|单 元"), QStringLiteral(" 2|汇 总")};
    QString rights;
    // The "-1" entry leads to views 2 and 5 and is offered only to operators whose rights on this
    // menu contain a 5.
    GetMenuRights(QStringLiteral("6513"), rights);
    if (rights.contains(QLatin1Char('5')))
        second << QStringLiteral("-1|越权汇总");
    bcShowModelSecond->SetItems(second);
    // The keys keep their leading blank.
    bcShowModelFirst->SetValue(QStringLiteral(" 1"));
    bcShowModelSecond->SetValue(QStringLiteral(" 1"));
    // In account mode 1 the account dimension needs no second choice at first, so the picker
    // appears only once products are chosen.
    bcShowModelSecond->setVisible(AccountMode != 1);
}

void TfrmFund::bcShowModelFirstChange()
{
    const bool product = bcShowModelFirst->GetValue().trimmed() == QLatin1String("2");
    bcShowModelSecond->setVisible(AccountMode != 1 || product);
    bcShowModelSecond->SetValue(QStringLiteral(" 1"));
    // Called directly so that ViewType is recomputed for the new first dimension whether or not
    // setting the value raised a change.
    bcShowModelSecondChange();
}

// Turns the two pickers into ViewType. By account the second key 1, 2 or -1 gives 0, 1 or 2; by
// product it gives 3, 4 or 5, except that in account mode 1 the first of these is 2. For example,
// product with " 2" gives 4.
void TfrmFund::bcShowModelSecondChange()
{
    const bool product = bcShowModelFirst->GetValue().trimmed() == QLatin1String("2");
    const int second = bcShowModelSecond->GetValue().trimmed().toInt();
    if (!product)
        ViewType = second == 2 ? 1 : second == -1 ? 2 : 0;
    else if (second == 2)
        ViewType = 4;
    else if (second == -1)
        ViewType = 5;
    else
        ViewType = AccountMode == 1 ? 2 : 3;
    // A condition built for the former view may filter by a picker the new view doesn't offer, so
    // it falls back to the operator alone and the search form is cleared with it. No query runs
    // until the operator asks for one.
    Condition = QStringLiteral("OperatorNo=") + OperatorNumberText();
    if (SearchForm)
        SearchForm->ResetConditions();
}

void TfrmFund::FormShow()
{
    TfrmMainDetailBase::FormShow();
    if (AccountMode == 1) {
        SetColumnShown(QStringLiteral("vc_asset_name"), false, false);
        ViewType = 0;
        UnitLevelHidden = true;
    }
    // This runs after the constructor restored the saved layout, so these columns end up hidden
    // even if the layout had them visible.
    for (const char* name : {"en_hg_asset", "EN_ACCUMULATE_PROFIT_WITH_FEE", "en_float_profit_jj", "total_profit",
                             "EN_DRZPCYK", "EN_DSYK", "en_value_NetPrice", "en_value_NetPrice_per_assetvalue"})
        SetColumnShown(QString::fromLatin1(name), false, false);
    kwtrqrybase->FieldByName(QStringLiteral("en_net_asset")).DisplayLabel = QStringLiteral("净资产");
    kwtrqrybase->FieldByName(QStringLiteral("en_value")).DisplayLabel = QStringLiteral("持仓市值");
    kwtrqrybase->FieldByName(QStringLiteral("en_value_per_totalvalue")).DisplayLabel = QStringLiteral("持仓市值/总资产");
    ApplyViewColumns();
    // Set last: until now QueryData and btnQueryClick return at once, so no query can meet
    // half-prepared columns.
    shown_ = true;
}

// Cancelling the dialog, or a condition that can't be built, leaves Condition as it was and runs
// no query.
void TfrmFund::btnQueryClick()
{
    if (!shown_ || Loading)
        return;
    // The dialog is created on first use and kept, so the operator finds the previous entries
    // until a change of view resets them.
    if (!SearchForm) {
        SearchForm = new TfrmSearchFormFund(this);
        SearchForm->DetailText = QStringLiteral("资产查询条件明细设置");
    }
    // The pickers of the view: account and unit, product and unit, accounts, or products.
    const bool funds = ViewType <= 2 || (ViewType == 3 && UnitLevelHidden);
    const bool units = (ViewType == 0 || ViewType == 3) && !UnitLevelHidden;
    const bool groups = ViewType >= 3 && FundLevel;
    SearchForm->bcFund->setVisible(funds);
    SearchForm->bcAsset->setVisible(units);
    SearchForm->bcGroup->setVisible(groups);
    if (SearchForm->exec() != QDialog::Accepted)
        return;
    // A hidden picker may still hold a value from another view; it counts as empty so that it
    // can't narrow the result unseen.
    const auto value = [](TBaseControl* picker, bool shown) { return shown ? picker->GetValue().trimmed() : QString(); };
    try {
        Condition = FundAssetCondition(OperatorNumberText(), value(SearchForm->bcFund, funds),
                                       value(SearchForm->bcAsset, units), value(SearchForm->bcGroup, groups));
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    QueryData();
}

// Runs the current view with the current Condition. Errors are caught and kept as text so that the
// code after the try block restores the pane, the cursor and Loading on success and failure alike.
void TfrmFund::QueryData()
{
    if (!shown_ || Loading)
        return;
    Loading = true;
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;
    pnl1->setEnabled(false);
    DBGridEh1->setEnabled(false);
    // Remembers the scroll position only if rows are on display; -1 makes the new result start at
    // its first row instead.
    const int scroll = kwqrybase->Active() && !kwqrybase->IsEmpty() ? DBGridEh1->verticalScrollBar()->value() : -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        // Brings the stored asset figures up to date before they are queried; doing it after Open
        // would leave the old figures on screen.
        if (GetRefFundAsset()) {
            // Cuts each list line to the key before the first bar and joins the keys: " 12|A" and
            // "15|B" become "12,15".
            const auto keys = [](QStringList lines) {
                for (QString& l : lines)
                    l = l.section(QLatin1Char('|'), 0, 0).trimmed();
                return lines.join(QLatin1Char(','));
            };
            QStringList units, funds;
            TMemStoreRef<IAsset> assets("Asset");
            assets->FillAssets(units, QString(), QString(), QString(), QString(), QString());
            TMemStoreRef<IFundInfo> fundCache("FundInfo");
            fundCache->FillFunds(funds, QString(), QString(), QString(), QStringLiteral(","), QString(), QString());
            RefreshAssetDay(keys(units), true);
            RefreshFundAsset(keys(funds), true);
        }
        // The tree is closed before the query it reads from and opened again only after the
        // computed values are in the rows.
        kwtrqrybase->Close();
        kwqrybase->SetFiltered(false);
        kwqrybase->Close();
        kwqrybase->SetSQL(QStringList());
        kwqrybase->SetQueryName(FundQueryName(ViewType));
        if (Condition.isEmpty())
            Condition = QStringLiteral("OperatorNo=") + OperatorNumberText();
        kwqrybase->SetQueryCondition(Condition);
        kwqrybase->Open();
        FillRowValues();
        // Balances are fetched only while the account dimension is chosen; in the product
        // dimension the columns stay unfilled here.
        const bool accounts = !FundLevel || bcShowModelFirst->GetValue().trimmed() == QLatin1String("1");
        if (ShowEnable == QLatin1String("1") && accounts)
            FillEnableBalances();
        kwtrqrybase->Open();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        WritePaneLog(failure);
    }
    DBGridEh1->raise();
    ShowFooterRow(kwqrybase->Active());
    ApplyViewColumns();
    if (scroll >= 0)
        DBGridEh1->verticalScrollBar()->setValue(scroll);
    else if (kwtrqrybase->Active())
        kwtrqrybase->First();
    pnl1->setEnabled(true);
    DBGridEh1->setEnabled(true);
    if (isVisible())
        DBGridEh1->setFocus();
    Loading = false;
    QApplication::restoreOverrideCursor();
    // A failed query would read as an empty answer: the operator is told.
    if (!failure.isEmpty())
        ShowMessageBox(failure, QStringLiteral("提示"));
}

// Computes what the query doesn't deliver, row by row in the opened dataset. With a value of 900,
// interest of 100 and net assets of 2000, the full value becomes 1000 and its ratio 50 percent.
void TfrmFund::FillRowValues()
{
    TKwDataSet* q = kwqrybase;
    TKwField &value = q->FieldByName(QStringLiteral("en_value")),
             &interest = q->FieldByName(QStringLiteral("en_bond_interest")),
             &full = q->FieldByName(QStringLiteral("en_value_NetPrice")),
             &ratio = q->FieldByName(QStringLiteral("en_value_NetPrice_per_assetvalue")),
             &net = q->FieldByName(QStringLiteral("en_net_asset")), &asset = q->FieldByName(QStringLiteral("l_asset_id")),
             &assetName = q->FieldByName(QStringLiteral("vc_asset_name")),
             &currency = q->FieldByName(QStringLiteral("vc_currency_no")),
             &currencyName = q->FieldByName(QStringLiteral("vc_currency_name"));
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        const double fullValue = value.AsFloat() + interest.AsFloat();
        full.SetValue(fullValue);
        ratio.SetValue(SafeDivide(fullValue, net.AsFloat(), 0) * 100);
        const RAsset* a = assets->GetAsset(int(asset.AsInteger()));
        // A unit missing from the cache gets an empty name rather than the old content of the
        // field.
        assetName.SetValue(a ? Text(a->AssetName) : QString());
        QString name;
        currencies->GetCurrencyName(currency.AsString(), name);
        // An unknown currency shows its code, so the cell is not left blank.
        currencyName.SetValue(name.isEmpty() ? currency.AsString() : name);
        q->Post();
        WritePaneLog(asset.AsString() + QLatin1Char(' ') + assetName.AsString());
    }
}

// Asks the balance service for each day's rows in slices and writes the replies back into the
// dataset. It needs the open query and leaves the record pointer on the last row written. The
// steps are: collect the sources, group them by day, index the day's rows by reply key, then send
// and match.
void TfrmFund::FillEnableBalances()
{
    TKwDataSet* q = kwqrybase;
    if (!q->Active() || q->IsEmpty())
        return;
    TKwField &date = q->FieldByName(QStringLiteral("l_date")), &fund = q->FieldByName(QStringLiteral("l_fund_id")),
             &asset = q->FieldByName(QStringLiteral("l_asset_id")), &t0 = q->FieldByName(QStringLiteral("en_t0_enable")),
             &t1 = q->FieldByName(QStringLiteral("en_t1_enable"));
    q->Edit();
    t0.SetValue(0.0);
    t1.SetValue(0.0);
    q->Post();
    struct TSource {
        qint64 Date, Fund, Asset;
    };
    std::vector<TSource> source;
    // A row of view 1 totals an account over its units, and its own unit id can't name them all.
    // The units are therefore read separately, limited to those on which the operator holds the
    // required right.
    if (ViewType == 1) {
        TKWQuery units;
        units.SetSQL(QStringList{
            QStringLiteral("select t1.l_date, t1.l_fund_id, t1.l_asset_id from vassetday t1 where (select count(*) from "
                           "TOPFUNDRIGHT where TOPFUNDRIGHT.l_asset_id = t1.l_asset_id and TOPFUNDRIGHT.c_layer = '2' "
                           "and TOPFUNDRIGHT.l_operator_no = ") +
            OperatorNumberText() +
            QStringLiteral(
                " and instr(TOPFUNDRIGHT.vc_rights, '1') > 0) > 0 order by t1.l_date, t1.l_fund_id, t1.l_asset_id")});
        units.Open();
        for (units.First(); !units.Eof(); units.Next())
            source.push_back({units.FieldByName(QStringLiteral("l_date")).AsInteger(),
                              units.FieldByName(QStringLiteral("l_fund_id")).AsInteger(),
                              units.FieldByName(QStringLiteral("l_asset_id")).AsInteger()});
    } else {
        for (int r = 0; r < q->RecordCount(); ++r)
            source.push_back({q->ValueAt(r, date.Index()).toLongLong(), q->ValueAt(r, fund.Index()).toLongLong(),
                              q->ValueAt(r, asset.Index()).toLongLong()});
    }
    // Replies are matched by account where a row stands for a whole account, and by unit
    // otherwise. Requests and the row index have to use the same choice.
    const bool byFund = ViewType == 1 || ViewType == 2 || UnitLevelHidden;
    std::vector<qint64> dates;
    for (const TSource& s : source)
        if (std::find(dates.begin(), dates.end(), s.Date) == dates.end())
            dates.push_back(s.Date);
    // Replies are matched by account or unit without a date, so each day is handled on its own;
    // otherwise a balance of one day could land in another day's row.
    for (qint64 day : dates) {
        std::vector<const TSource*> rows;
        for (const TSource& s : source)
            if (s.Date == day)
                rows.push_back(&s);
        // The window's rows of the day by the key the replies are matched with.
        std::multimap<qint64, int> window;
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->ValueAt(r, date.Index()).toLongLong() == day)
                window.emplace(q->ValueAt(r, (byFund ? fund : asset).Index()).toLongLong(), r);
        for (size_t from = 0; from < rows.size(); from += kSliceSize) {
            const size_t to = std::min(rows.size(), from + kSliceSize);
            // Sized in full before the loop, since the input array holds pointers into it that a
            // later growth would leave dangling.
            std::vector<QIN_BALANCE> records(to - from);
            TBalanceInArray in;
            for (size_t i = from; i < to; ++i) {
                QIN_BALANCE& b = records[i - from];
                b.l_fund_id = int(rows[i]->Fund);
                // -1 asks for the account as a whole. View 1 still sends the unit, because its
                // replies are added up per account.
                b.l_asset_id = ViewType == 2 || UnitLevelHidden ? -1 : int(rows[i]->Asset);
                b.l_daily_instruction_no = 0;
                b.c_market_no = QStringLiteral("0");
                b.vc_currency_no = QStringLiteral("N/A");
                b.vc_query_type = QStringLiteral("ENTRUSTENABLE");
                in.push_back(&b);
            }
            TBalanceOutArray out;
            if (!EnableBalances(in, out)) {
                ShowMessageBox(QStringLiteral("取交易端可用失败！"), QStringLiteral("提示"));
                // Ends the fill for all remaining slices and days. Values from earlier slices
                // stay, and QueryData goes on to open the tree.
                return;
            }
            // Where replies set the values the last reply of a key is what stays: the rows of
            // an account (hundreds of units) are written once a slice, not once a reply.
            std::vector<const QOUT_BALANCE*> replies;
            std::map<qint64, size_t> lastOf;
            for (const std::unique_ptr<QOUT_BALANCE>& o : out) {
                if (!o)
                    continue;
                const qint64 k = byFund ? o->l_fund_id : o->l_asset_id;
                // View 1 needs every reply, as each is one part of a sum. Elsewhere a later reply
                // replaces the earlier one in its slot: keys 7, 8, 7 leave two entries, with the
                // third reply in the first.
                if (ViewType == 1) {
                    replies.push_back(o.get());
                } else if (const auto [it, fresh] = lastOf.emplace(k, replies.size()); fresh) {
                    replies.push_back(o.get());
                } else {
                    replies[it->second] = o.get();
                }
            }
            for (const QOUT_BALANCE* o : replies) {
                const auto [lo, hi] = window.equal_range(byFund ? o->l_fund_id : o->l_asset_id);
                for (auto it = lo; it != hi; ++it) {
                    // The index holds rows counted from 0, while record numbers start at 1.
                    q->SetRecNo(it->second + 1);
                    q->Edit();
                    if (ViewType == 1) {
                        // Replies of 100 and 250 for two units of one account raise its T+0 figure
                        // by 350.
                        t0.SetValue(t0.AsFloat() + o->en_currency_t0_balance);
                        t1.SetValue(t1.AsFloat() + o->en_currency_tn_balance);
                    } else {
                        t0.SetValue(o->en_currency_t0_balance);
                        t1.SetValue(o->en_currency_tn_balance);
                    }
                    q->Post();
                }
            }
        }
    }
}

// Gives the invalid colour, meaning normal text, while the query is closed, lacks the return field
// or has no such row. The paint code may pass -1 or a stale row during a reload, so the range test
// is needed.
QColor TfrmFund::RowColor(int Row) const
{
    const TKwField* f = kwqrybase->Active() ? kwqrybase->FindField(QStringLiteral("en_bqsyl")) : nullptr;
    if (!f || Row < 0 || Row >= kwqrybase->RecordCount())
        return QColor();
    return FundRowColor(Colors, kwqrybase->ValueAt(Row, f->Index()).toDouble());
}

// Sets the columns to match ViewType. FormShow and QueryData call it, not the pickers, so the
// columns keep matching the rows on display until the next query.
void TfrmFund::ApplyViewColumns()
{
    const auto show = [this](const char* name, bool on) { SetColumnShown(QString::fromLatin1(name), on, on); };
    auto* features = TDBGridEhFeatures::Of(DBGridEh1);
    switch (ViewType) {
    case 1:
    case 2:
        show("l_fund_id", true);
        show("vc_group_name", false);
        show("vc_asset_name", false);
        // Share and unit value appear in view 2 but not in view 1; the default branch makes the
        // same distinction between 5 and 4.
        show("en_share", ViewType == 2);
        show("en_nav", ViewType == 2);
        break;
    case 0:
    case 3:
        show("en_share", true);
        show("en_nav", true);
        show("l_fund_id", true);
        show("vc_asset_name", !UnitLevelHidden);
        show("vc_group_name", ViewType == 3);
        // Clears the footer of the column that doesn't carry the record count in this view, the
        // counterpart of the choice made in the footer callback.
        features->SetColumnFooter(ViewType == 3 ? QStringLiteral("l_fund_id") : QStringLiteral("vc_group_name"),
                                  TColumnFooter());
        break;
    default:
        show("vc_group_name", true);
        show("l_fund_id", false);
        show("vc_asset_name", false);
        show("en_share", ViewType == 5);
        show("en_nav", ViewType == 5);
        break;
    }
    show("en_t0_enable", ShowEnable != QLatin1String("0"));
    show("en_t1_enable", ShowEnable != QLatin1String("0"));
    if (dsbase)
        dsbase->headerDataChanged(Qt::Horizontal, 0, 0);
}

void TfrmFund::btnConfigColorClick()
{
    if (!ColorDialog)
        ColorDialog = new TfrmFoundConfigColor(this);
    else
        ColorDialog->LoadSettings();
    if (ColorDialog->exec() == QDialog::Accepted)
        Colors = LoadFundShowColors();
    // Row colours are worked out while painting, so a repaint applies the new settings without
    // another query.
    DBGridEh1->viewport()->update();
}

// Builds the same form with its tool bar in place of the panel, reversing the choice FormCreate
// made. The view pickers sit on that panel and disappear with it.
TfrmFund* CreateFundAssetPane(QWidget* Owner)
{
    auto* form = new TfrmFund(Owner);
    form->pnl1->hide();
    form->ToolBar1->show();
    return form;
}

}  // namespace orders

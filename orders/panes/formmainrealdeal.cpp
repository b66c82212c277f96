/*
 * Shows an operator's deals page by page in a tree grid, groups them under parent rows by a
 * display model from 0 to 5, and merges deals pushed by the server into the loaded page. A load
 * runs from BeginLoading through LoadPage to FinishLoading: the page is queried into kwqrybase,
 * parent rows are inserted among the deals, and the tree kwtrqrybase is built over them. Pushed
 * deals are merged at once or queued for a timer. Rows added after a load go to the end, so a
 * record number keeps naming the same row until the next load. MakePane sets flags, layout and
 * model before the first show reads them.
 */
#include "orders/panes/formmainrealdeal.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orders {

namespace {

constexpr int kPageSize = 200;
// Two limits work together on pushes: while the summed gaps between messages stay within 3000 ms,
// the first four messages are applied directly and the fifth and later ones are queued.
// ReceiveDealPush holds the counters.
constexpr int kBurstGapMs = 3000;
constexpr int kBurstMessages = 5;
constexpr int kQueueTickMs = 1000;
// Separates the parts of a query condition. A control character is used because the parts
// themselves contain spaces, commas, quotes and comparison signs.
const QChar kSep(0x01);

// Record fields are GBK bytes. A null pointer gives an empty string, so a record's text can be
// passed on without a test.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

// Null stands for a security that is not found, and the callers test for it before they read the
// record.
const RStockinfo* Stock(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks->GetStock(InterCode);
}

// "-1" is the mark a parent row carries in a field whose value differs among its children. It is
// stored in the row itself, so code that reads a parent must test for it before using the value as
// a key.
bool Mixed(const QString& s)
{
    return s == QLatin1String("-1");
}

// Directions "5" and "6" take their balance from amount times face value instead of amount times
// price. The load, the pushed rows and the parent totals all ask here, so the three stay in step.
bool IsRepo(const QString& Direction)
{
    return Direction == QLatin1String("5") || Direction == QLatin1String("6");
}

// Futures contracts (stock types "v" and "R") count their amounts times the multiplier.
double Multiplier(const RStockinfo* s)
{
    // The test for an empty type has to come before contains(), because an empty string counts as
    // contained in any string and would make such a security pass as a futures contract.
    if (!s || !s->StockType || !*s->StockType || !QStringLiteral("vR").contains(Text(s->StockType)))
        return 0;
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const RFuturesinfo* f = futures->GetFutures(Text(s->InterCode));
    // 0 means that no multiplier applies, whether the security is not a futures contract or its
    // contract is not found. Callers test for a value above 0 and otherwise use the plain amount.
    return f ? f->Multiple : 0;
}

// Gives 0 when the security or its type is not found, which makes a balance computed from it 0 as
// well.
double FaceValue(const RStockinfo* s)
{
    if (!s)
        return 0;
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types->GetStockType(Text(s->Market), Text(s->StockType));
    return t ? t->FaceValue : 0;
}

// The empty name is kept when there is no security, which is the case for a parent row over
// several codes.
QString CurrencyName(const RStockinfo* s)
{
    if (!s)
        return QString();
    QString name;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    currencies->GetCurrencyName(Text(s->Currency), name);
    return name;
}

// Short names for the field types in the column table. The order of that table fixes the logical
// column numbers, and a trailing false there marks a row field that FormCreate hides and takes out
// of the column chooser.
constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// The grid's columns after the tree column, then the row fields the grid does not show.
const TDataGridColumn kColumns[] = {
    {"vc_report_code", kS, 100, "证券代码", ""},
    {"vc_stock_name", kS, 100, "证券名称", ""},
    {"vc_fund_name", kS, 100, "账户", ""},
    {"vc_asset_name", kS, 100, "单元", ""},
    {"vc_entrust_dir_name", kS, 100, "委托方向", ""},
    {"en_deal_price", kF, 0, "成交价格", ""},
    {"l_deal_amount", kF, 0, "成交数量", "#,##0"},
    {"en_deal_balance", kF, 0, "成交金额", "#,##0.00"},
    {"l_entrust_amount", kF, 0, "委托数量", "#,##0"},
    {"c_market_no", kS, 100, "市场", ""},
    {"vc_trade_currency_no", kS, 100, "币种", ""},
    {"l_date", kI, 0, "日期", ""},
    {"l_business_time", kI, 0, "成交时间", ""},
    {"l_entrust_serial_no", kI, 0, "委托序号", ""},
    {"en_fee_yj", kF, 0, "佣金", "#,##0.00"},
    {"en_fee_yh", kF, 0, "印花税", "#,##0.00"},
    {"en_fee_gh", kF, 0, "过户费", "#,##0.00"},
    {"en_clear_balance", kF, 0, "清算金额", "#,##0.00"},
    {"en_avg_dealprice", kF, 0, "成交均价", "#,##0.000"},
    {"en_cost_price", kF, 0, "成本价", "#,##0.000"},
    {"l_realdeal_serial_no", kI, 0, "成交序号", ""},
    {"vc_subscribe", kS, 100, "推", ""},
    {"en_fee_qt", kF, 0, "技术服务费", "#,##0.00"},
    {"en_fee_jy", kF, 0, "交易费", "#,##0.00"},
    {"en_fee_js", kF, 0, "经手费", "#,##0.00"},
    {"en_fee_zg", kF, 0, "证管费", "#,##0.00"},
    {"en_fee_js2", kF, 0, "结算费", "#,##0.00"},
    {"en_fee_jg", kF, 0, "交割费", "#,##0.00"},
    // not shown
    {"en_last_price", kF, 0, "最新价", "#,##0.000", 0, false},
    {"l_daily_instruction_no", kI, 0, "", "", 0, false},
    {"l_asset_id", kI, 0, "", "", 0, false},
    {"l_fund_id", kI, 0, "", "", 0, false},
    {"vc_inter_code", kS, 100, "", "", 0, false},
    {"c_entrust_direction", kS, 100, "", "", 0, false},
    {"en_fee_total", kF, 0, "", "", 0, false},
    {"b_insert", kI, 0, "", "", 0, false},
    {"l_layer_num", kI, 0, "", "", 0, false},
    {"vc_display_caption", kS, 100, "", "", 0, false},
    {"l_expand_state", kI, 0, "", "", 0, false},
    {"vc_row_identify_field", kS, 100, "", "", 0, false},
};

// The columns summed in the footer, in their pictures.
const char* const kSummed[] = {"l_deal_amount", "en_deal_balance", "en_fee_yj", "en_fee_yh",  "en_fee_gh", "en_fee_qt",
                               "en_fee_jy",     "en_fee_js",       "en_fee_zg", "en_fee_js2", "en_fee_jg"};

// The fees a deal carries besides the technical service fee, and all of them.
const char* const kEightFees[] = {"en_fee_yj", "en_fee_yh", "en_fee_gh",  "en_fee_jy",
                                  "en_fee_js", "en_fee_zg", "en_fee_js2", "en_fee_jg"};

// The descriptive fields of a parent row that keep their value while its children agree.
enum TKeep : uint8_t { kPrice, kDate, kTime, kFund, kAsset, kEntrust, kDirection, kCode, kReport, kMarket, kKeepCount };

// Caption titles the tree column. Keep lists the fields that become -1 in a parent when its
// children differ; a field left out takes the first child's value instead.
struct TModelRule {
    const char* Caption;
    std::vector<TKeep> Keep;
};

// The rules stand in model order, so the model number is the index. In model 1, for example, the
// entrust number is missing from Keep because it is the grouping key and cannot differ within a
// group. GroupRuns uses the Keep lists for models 1 to 4; model 5 has its own code and takes only
// the caption.
const TModelRule& RuleOf(quint8 Model)
{
    static const TModelRule rules[] = {
        {"成交序号", {}},
        {"委托序号/成交序号", {kPrice, kDate, kTime, kFund, kAsset, kDirection, kCode, kReport, kMarket}},
        {"证券代码/序号", {kPrice, kDate, kTime, kFund, kAsset, kDirection}},
        {"证券代码/委托方向", {kPrice, kDate, kTime, kFund, kAsset}},
        {"指令序号/成交序号", {kPrice, kDate, kTime, kFund, kAsset, kEntrust, kDirection, kCode, kReport, kMarket}},
        {"证券代码/序号", {kPrice, kDate, kTime, kFund, kAsset}},
    };
    static const TModelRule other{"证券代码/序号", {}};
    // A model number past the table falls back to a caption with no kept fields rather than
    // reading beyond the array.
    return Model < std::size(rules) ? rules[Model] : other;
}

}  // namespace

// The page's fields, looked up once per page: reads by name on every row were the walk's cost.
struct TfrmMainRealDeal::TMergeRow {
    // Q has to stay declared before the field references: members are initialised in declaration
    // order, and F() reads Q to look each of them up.
    explicit TMergeRow(TKwDataSet* q)
        : Q(q), Serial(F("l_realdeal_serial_no")), Entrust(F("l_entrust_serial_no")), Date(F("l_date")),
          Time(F("l_business_time")), Instruction(F("l_daily_instruction_no")), Code(F("vc_inter_code")),
          Report(F("vc_report_code")), StockName(F("vc_stock_name")), Market(F("c_market_no")),
          Currency(F("vc_trade_currency_no")), Asset(F("l_asset_id")), Fund(F("l_fund_id")), FundName(F("vc_fund_name")),
          AssetName(F("vc_asset_name")), Direction(F("c_entrust_direction")), DirName(F("vc_entrust_dir_name")),
          Amount(F("l_deal_amount")), Price(F("en_deal_price")), Balance(F("en_deal_balance")),
          AvgPrice(F("en_avg_dealprice")), LastPrice(F("en_last_price")), EntrustAmount(F("l_entrust_amount")),
          FeeQt(F("en_fee_qt")), FeeTotal(F("en_fee_total")), Clear(F("en_clear_balance")), Cost(F("en_cost_price")),
          Subscribe(F("vc_subscribe")), Inserted(F("b_insert")), Level(F("l_layer_num")), Caption(F("vc_display_caption")),
          RowKey(F("vc_row_identify_field"))
    {
        for (size_t i = 0; i < std::size(kEightFees); ++i)
            Fees[i] = &F(kEightFees[i]);
        // This order has to match the enum TKeep, since GroupRuns and insertParent use the enum
        // value as the index into Keep.
        TKwField* keep[kKeepCount] = {&Price, &Date, &Time, &Fund, &Asset, &Entrust, &Direction, &Code, &Report, &Market};
        std::copy(std::begin(keep), std::end(keep), Keep);
    }
    TKwField& F(const char* name) const { return Q->FieldByName(QString::fromLatin1(name)); }
    // Values of a row (0-based) without moving the cursor.
    QString S(int row, const TKwField& f) const { return Q->ValueAt(row, f.Index()).toString(); }
    // These readers take a 0-based row, while SetRecNo, the tree nodes and nodeOfRow_ count from
    // 1. Code that mixes both converts with RecNo - 1 or row + 1.
    double D(int row, const TKwField& f) const { return Q->ValueAt(row, f.Index()).toDouble(); }
    qint64 I(int row, const TKwField& f) const { return Q->ValueAt(row, f.Index()).toLongLong(); }
    // True for a parent row the pane made, false for a real deal. Sums, the footer and the serial
    // index rely on it to avoid counting a parent together with its children.
    bool Made(int row) const { return I(row, Inserted) != 0; }
    // Builds the key by which a row is found again after a reload. The level is part of it because
    // parents share the serial -1, so a security parent and a fund parent below it would otherwise
    // look alike. Serial, entrust and level must therefore be written before this is called, and
    // the row must be in edit.
    void SetRowIdentity() const
    {
        RowKey.SetValue(Serial.AsString() + QLatin1Char('|') + Instruction.AsString() + QLatin1Char('|') + Code.AsString() +
                        QLatin1Char('|') + Direction.AsString() + QLatin1Char('|') + Entrust.AsString() + QLatin1Char('|') +
                        Asset.AsString() + QLatin1Char('|') + Level.AsString());
    }
    TKwDataSet* Q;
    TKwField &Serial, &Entrust, &Date, &Time, &Instruction, &Code, &Report, &StockName, &Market, &Currency, &Asset, &Fund,
        &FundName, &AssetName, &Direction, &DirName, &Amount, &Price, &Balance, &AvgPrice, &LastPrice, &EntrustAmount,
        &FeeQt, &FeeTotal, &Clear, &Cost, &Subscribe, &Inserted, &Level, &Caption, &RowKey;
    // Holds the fees in the order of kEightFees. The fee arrays built from a pushed deal are
    // written in the same order and are matched by index alone, so a new fee has to go into each
    // of them at the same position.
    TKwField* Fees[std::size(kEightFees)];
    TKwField* Keep[kKeepCount];
};

namespace {

// The pane's cells: the push mark as its icon, the rest as every pane draws them.
class TRealDealDelegate : public TDetailPaneDelegate {
public:
    using TDetailPaneDelegate::TDetailPaneDelegate;

protected:
    // Only the push column is drawn here. Its cell is filled first because the early return skips
    // the base painting that would otherwise cover the background.
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        TKWTreeQry* tree = pane_->kwtrqrybase;
        const QRect r = o.rect;
        if (tree->Fields(index.column()).FieldName.compare(QLatin1String("vc_subscribe"), Qt::CaseInsensitive) == 0) {
            p->fillRect(r, fill);
            QString icon, text;
            GetStatusIconText(QStringLiteral("1005"), tree->TextAt(index.row(), index.column()), icon, text);
            // The image is placed as 16 by 16 pixels in the middle of the cell: in a cell 20 wide
            // that starts at x 100 it begins at 102. A mark without an icon leaves just the filled
            // cell.
            if (!icon.isEmpty())
                DrawSkinImage(icon.toLatin1().constData(), r.left() + (r.width() - 16) / 2, r.top() + (r.height() - 16) / 2,
                              p);
            return;
        }
        TDetailPaneDelegate::PaintField(p, o, index, fill);
    }
};

}  // namespace

// ---- building -------------------------------------------------------------------------------

TfrmMainRealDeal::TfrmMainRealDeal(QWidget* owner) : TfrmMainDetailBase(owner)
{
    // FormCreate uses the pager panel, the grid and the fields that setupUi makes, so the order
    // cannot be turned round.
    setupUi();
    FormCreate();
}

// Saving the layout may throw, and an exception that leaves a destructor ends the program, so it
// is caught and logged. The timer is stopped before the datasets close, so that no tick finds them
// half closed.
TfrmMainRealDeal::~TfrmMainRealDeal()
{
    try {
        if (!FLayoutName.isEmpty())
            SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), FLayoutName);
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    tmrSvrDataPsuh->stop();
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmMainRealDeal::setupUi()
{
    setObjectName(QStringLiteral("frmMainRealDeal"));
    SetCaption(QStringLiteral("成交查询"));
    resize(1093, height());
    auto* root = static_cast<QBoxLayout*>(Client()->layout());
    pnlPager = new QWidget(Client());
    pnlPager->setObjectName(QStringLiteral("pnlPager"));
    pnlPager->setFixedHeight(27);
    root->addWidget(pnlPager);
    txtPagerInfo = new QLabel(QStringLiteral("0/0"), pnlPager);
    txtPagerInfo->setObjectName(QStringLiteral("txtPagerInfo"));
    lblTips = new QLabel(QStringLiteral("F5刷新"), pnlPager);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    // The model buttons and the tool bar stand below the page bar.
    root->removeWidget(pnltop);
    root->addWidget(pnltop);
    auto* top = static_cast<QBoxLayout*>(pnltop->layout());
    pnlModelList = new QWidget(pnltop);
    pnlModelList->setObjectName(QStringLiteral("pnlModelList"));
    auto* models = new QHBoxLayout(pnlModelList);
    models->setContentsMargins(0, 0, 0, 0);
    // The click handler copies the pointer held in r, so it is connected only after the button has
    // been created; connected earlier it would keep an unset pointer.
    const auto radio = [this, models](QRadioButton*& r, const char* name, const QString& text) {
        r = new QRadioButton(text, pnlModelList);
        r->setObjectName(QString::fromLatin1(name));
        models->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this, r] { rbModelClick(r); });
    };
    radio(rbModelStock, "rbModelStock", QStringLiteral("证券代码"));
    radio(rbModelStockDir, "rbModelStockDir", QStringLiteral("证券代码+委托方向"));
    radio(rbModelSingel, "rbModelSingel", QStringLiteral("单条记录"));
    radio(rbModelEntSer, "rbModelEntSer", QStringLiteral("委托序号"));
    radio(rbModelInstrSer, "rbModelInstrSer", QStringLiteral("指令序号"));
    rbModelStock->setChecked(true);
    top->insertWidget(0, pnlModelList);
    top->insertStretch(1);
    pnltop->show();
    btnShowLog = new QPushButton(QStringLiteral("ShowLog"), pnltop);
    btnShowLog->setObjectName(QStringLiteral("btnShowLog"));
    btnShowLog->hide();
    btnTest = new QPushButton(QStringLiteral("btnTest"), pnltop);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnTest->hide();
    // The log text reaches the operator through the clipboard only. It stays empty unless
    // LogEnabled is set, because WritePaneLog drops its text otherwise.
    connect(btnShowLog, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(PaneLog); });

    kwqryPager = new TKWQuery(this);
    kwqryPager->setObjectName(QStringLiteral("kwqryPager"));
    sbscrbRealDeal = new TSubscribe(this);
    sbscrbRealDeal->setObjectName(QStringLiteral("sbscrbRealDeal"));
    // The one entry for pushed deals. The subscription itself is made later, at the first show,
    // when the launch flags that filter the deals have been set.
    sbscrbRealDeal->OnReceive = [this](const QString& type, const QString& key, TBizUnpacker* data) {
        ReceiveDealPush(type, key, data);
    };
    tmrSvrDataPsuh = new QTimer(this);
    tmrSvrDataPsuh->setObjectName(QStringLiteral("tmrSvrDataPsuh"));
    connect(tmrSvrDataPsuh, &QTimer::timeout, this, &TfrmMainRealDeal::tmrSvrDataPsuhTimer);

    AddColumns();
    DBGridEh1->setItemDelegate(new TRealDealDelegate(this));
    // Footer sums over the page's deals (parent rows left out), in a strip under the grid that
    // the column chooser's footer setting shows.
    auto* client = static_cast<QBoxLayout*>(pnlClient->layout());
    auto* footerStrip = new TGridFooter(DBGridEh1, pnlClient);
    client->insertWidget(client->indexOf(DBGridEh1) + 1, footerStrip);
    // Gives the footer text of a column. Column 0 is the tree column and has no sum; neither has a
    // column whose footer type is not a sum, nor a field missing from the page.
    footerStrip->CellText = [this](int logical) {
        if (!kwtrqrybase->Active() || !kwqrybase->Active() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        const QString name = kwtrqrybase->Fields(logical).FieldName;
        const TColumnFooter footer = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(name);
        TKwField* field = kwqrybase->FindField(name);
        TKwField* made = kwqrybase->FindField(QStringLiteral("b_insert"));
        if (footer.ValueType != TFooterValueType::fvtSum || !field || !made)
            return QString();
        // Rows with b_insert set are skipped because they already contain their children. Two
        // deals of 300 and 200 under a parent of 500 give 500, not 1000. The sum covers the loaded
        // page, not the whole result.
        double sum = 0;
        for (int r = 0; r < kwqrybase->RecordCount(); ++r)
            if (kwqrybase->ValueAt(r, made->Index()).toInt() == 0)
                sum += kwqrybase->ValueAt(r, field->Index()).toDouble();
        return FormatFloatMask(sum, footer.DisplayFormat);
    };
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;
    footerStrip->hide();
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { DBGridEh1DblClick(); });
}

// Adds the same fields to both datasets: kwqrybase holds the page's rows and kwtrqrybase shows
// them as a tree. The tree's display callbacks are set here too, so stored values stay raw and
// only the shown text changes.
void TfrmMainRealDeal::AddColumns()
{
    kwqrybase->SetCheckFieldExist(false);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
    for (const TDataGridColumn& c : kColumns) {
        const QString name = QString::fromLatin1(c.field);
        kwqrybase->AddField(name, c.type, c.size);
        kwtrqrybase->AddField(name, c.type, c.size);
        TjwTreeField& f = kwtrqrybase->Fields(kwtrqrybase->FieldCount() - 1);
        f.DisplayLabel = QString::fromUtf8(c.title);
        f.DisplayFormat = QString::fromLatin1(c.format);
        // Offers a sum for the additive columns only, in the same number format as the column.
        // Prices and averages are left out, since adding them up has no meaning.
        if (std::any_of(std::begin(kSummed), std::end(kSummed), [&c](const char* s) { return qstrcmp(s, c.field) == 0; }))
            features->SetColumnFooter(name, {TFooterValueType::fvtSum, QString::fromLatin1(c.format), QString()});
    }
    // The tree asks the pane for its nodes through this callback. BuildTree also fills the index
    // maps, so every rebuild of the tree renews them as well.
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    kwtrqrybase->CloseFooterDraw = true;
    // No group types: parent rows carry the sums the pane wrote.
    kwtrqrybase->SetOnGetFieldGroupType([](const QString&, TColFieldGroupType&) {});
    kwtrqrybase->SetOnNodeSort([this](TjwTreeDataSet*, TjwTreeNode* a, TjwTreeNode* b, bool& useDefault, int& compare) {
        kwtrqrybaseNodeSort(a, b, useDefault, compare);
    });
    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    // Coded fields as the operator reads them; a parent's mixed "-1" shows empty.
    field("c_market_no").OnGetText = [](int, const QString& own) { return MarketName(own, TNameFallback::Empty); };
    field("l_realdeal_serial_no").OnGetText = [](int, const QString& own) { return Mixed(own) ? QString() : own; };
    field("l_entrust_serial_no").OnGetText = [](int, const QString& own) { return Mixed(own) ? QString() : own; };
    field("vc_report_code").OnGetText = [](int, const QString& own) { return Mixed(own) ? QString() : own; };
    // The empty text, the mixed mark and 0 all mean that there is no single date to show; the
    // formatting would make no sensible date of them.
    field("l_date").OnGetText = [](int, const QString& own) {
        return own.isEmpty() || Mixed(own) || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    field("l_business_time").OnGetText = [](int, const QString& own) {
        return own.isEmpty() || Mixed(own) || own == QLatin1String("0") ? QString() : FormatIntTimeText(own);
    };
    field("en_deal_price").OnGetText = [](int, const QString& own) {
        if (own.isEmpty())
            return QString();
        const double v = QString(own).remove(QLatin1Char(',')).toDouble();
        return FloatEqual(v, -1) ? QString() : FormatFloatMask(v, u"#,##0.000");
    };
}

// Runs inside the constructor, before MakePane has set flags, layout name and model. Whatever
// depends on those belongs in FormShow.
void TfrmMainRealDeal::FormCreate()
{
    MinLoadInterval = 800;
    TreeStateMode = 0;
    LogEnabled = false;
    // FinishLoading locates the operator's row again by this field, which SetRowIdentity fills.
    KeyField = QStringLiteral("vc_row_identify_field");
    FAccountMode = quint8(GetCompanyAccountMode());
    // Gives the first push a starting point. Its gap is measured from the creation of the pane, so
    // a first push later than three seconds after that is applied directly and starts the counters
    // at 0.
    FLastPushTime = Clock();
    // The pane owns the info object and the pager gets only a plain pointer to it, so the object
    // has to exist for as long as the pager is used.
    FPagerSqlInfo = std::make_unique<TPagerSqlInfo>();
    FPager = new TPager(pnlPager, FPagerSqlInfo.get());
    FPager->SetPageSize(kPageSize);
    // The pager's own SQL is ignored: PageCondition builds the condition from the pager's current
    // page and size.
    FPager->OnPageSql = [this](TPager*, const QString&) { PageChanged(); };
    DBGridEh1->header()->setSectionsMovable(true);
    // Column rule 1: the rarer fees are offered, not shown.
    for (const char* name : {"en_fee_qt", "en_fee_jy", "en_fee_js", "en_fee_zg", "en_fee_js2", "en_fee_jg"})
        SetColumnShown(QString::fromLatin1(name), false, true, false);
    SetColumnShown(QStringLiteral("en_avg_dealprice"), false, false, false);
    for (const TDataGridColumn& c : kColumns)
        if (!c.shown)
            SetColumnShown(QString::fromLatin1(c.field), false, false, false);
    // 20 pixels are enough for the 16 pixel icon that this column draws.
    DBGridEh1->header()->resizeSection(kwtrqrybase->FieldByName(QStringLiteral("vc_subscribe")).Index, 20);
}

QAbstractItemView* TfrmMainRealDeal::Grid()
{
    return DBGridEh1;
}

QString TfrmMainRealDeal::ModelCaption() const
{
    return QString::fromUtf8(RuleOf(FModel).Caption);
}

// First shows the columns that a model may hide, then hides the one for the current model. Without
// the first step a column hidden by the previous model would stay away after a switch. Models 4
// and 5 hide none.
void TfrmMainRealDeal::ApplyModelColumns()
{
    for (const char* name :
         {"l_entrust_serial_no", "l_realdeal_serial_no", "vc_fund_name", "vc_report_code", "vc_stock_name"})
        SetColumnShown(QString::fromLatin1(name), true, true, true);
    const auto hide = [this](const char* name) { SetColumnShown(QString::fromLatin1(name), false, false, false); };
    if (FModel == 0)
        hide("vc_fund_name");
    else if (FModel == 1)
        hide("l_entrust_serial_no");
    else if (FModel == 2 || FModel == 3)
        hide("vc_report_code");
}

// Changes the model and its columns but loads nothing; the caller has to ask for the reload.
// Returns false when nothing changed, either because a load is running, whose rows are being
// grouped by the old model, or because the model is already set.
bool TfrmMainRealDeal::SetDisplayModel(quint8 Model)
{
    if (Loading || Model == FModel)
        return false;
    FModel = Model;
    ApplyModelColumns();
    return true;
}

// ---- show -----------------------------------------------------------------------------------

void TfrmMainRealDeal::FormShow()
{
    // Sets the label's bottom edge at 28, whatever height the font gives it. ShowPagerInfo later
    // moves it sideways only.
    txtPagerInfo->move(txtPagerInfo->x(), 28 - txtPagerInfo->height());
    TfrmMainDetailBase::FormShow();
    // The company's technical service fee type.
    try {
        QString company;
        GetCompanyNo(company);
        FServiceFeeType = GetServiceFeeType(company.toInt());
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    // Types 0 and 1 take the fee column away and out of the chooser, and type 2 shows it. A failed
    // lookup is only logged, so the pane still opens.
    if (FServiceFeeType == 0 || FServiceFeeType == 1)
        SetColumnShown(QStringLiteral("en_fee_qt"), false, false, false);
    else if (FServiceFeeType == 2)
        SetColumnShown(QStringLiteral("en_fee_qt"), true, true, true);
    // The subscription column hidden, though the chooser offers it.
    SetColumnShown(QStringLiteral("vc_subscribe"), false, true, false);
    // The operator's grid layout.
    if (!FLayoutName.isEmpty())
        RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), FLayoutName);
    // No unit column where accounts have no units.
    if (FAccountMode == 1)
        SetColumnShown(QStringLiteral("vc_asset_name"), false, false, false);
    else
        TDBGridEhFeatures::Of(DBGridEh1)->SetSelectVisible(QStringLiteral("vc_asset_name"), true);
    // Comes after the operator's layout so that the model has the last word on its columns. It is
    // also needed for model 2: MakePane starts with that model, so its SetDisplayModel call
    // returns early and applies no columns.
    ApplyModelColumns();
    // A deal pane of class D shows no quoted fee.
    if (FLaunchFlags == QLatin1String("D"))
        SetColumnShown(QStringLiteral("en_fee_qt"), false, false, false);
    // The group column's title by the grouping; the desk is told the pane is shown.
    kwtrqrybasetheLayerField->DisplayLabel = ModelCaption();
    // Opens the way for QueryData, which does nothing until the pane has been shown.
    FShown = true;
    // Posted rather than called, so the subscription and the first query run from the event loop
    // after the show has finished. Qt takes ownership of the event object.
    QCoreApplication::postEvent(this, new TPaneMessage(panemsg::DealShown, 1, 1));
}

// Receives the message that FormShow posted and leaves other events to the base class.
bool TfrmMainRealDeal::event(QEvent* event)
{
    if (WindowMessageOf(event->type()) == panemsg::DealShown) {
        FirstShowMessage();
        return true;
    }
    return TfrmMainDetailBase::event(event);
}

// Subscribes once but queries after every show. Subscribing comes first so that a deal made while
// the page is being queried is not missed: ApplyDealMessage queues it as long as nothing is
// loaded, and a deal that is on the page as well is dropped by its serial number.
void TfrmMainRealDeal::FirstShowMessage()
{
    if (ShowCount <= 1 && !firstShowDone_) {
        firstShowDone_ = true;
        SubscribeDeals();
    }
    QueryData();
}

// Subscribes by operator number alone. The launch flags are checked on arrival, so deals of other
// flags may come in and are dropped there. A failed subscription is logged and the pane goes on
// without pushes.
void TfrmMainRealDeal::SubscribeDeals()
{
    QString op, error;
    GetOperatorNo(op);
    if (!sbscrbRealDeal->Subscribe(QString(pushes::kRealDeal), QStringLiteral("l_operator_no=") + op.trimmed(), error))
        WritePaneLog(QStringLiteral("========委托查询订阅成交回报主推失败：") + error);
}

void TfrmMainRealDeal::WritePaneLog(const QString& Text)
{
    if (!LogEnabled)
        return;
    PaneLog += QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("::") + Text +
               QStringLiteral("\r\n");
}

// ---- loading --------------------------------------------------------------------------------

void TfrmMainRealDeal::QueryData()
{
    // The first load is not held back; later ones must wait until CanRefreshNow allows them.
    if (QueryCount > 0 && !CanRefreshNow())
        return;
    if (!FShown || Loading)
        return;
    // A repeated query keeps the operator's row and open groups, unlike a change of page or model,
    // which shows other rows.
    FKeepPosition = true;
    BeginLoading();
    LoadPage();
}

// Called by the pager with the new page already set. The old place means nothing on another page,
// so it is not kept and the tree comes up collapsed.
void TfrmMainRealDeal::PageChanged()
{
    if (Loading || (QueryCount != 0 && !CanRefreshNow()))
        return;
    FKeepPosition = false;
    BeginLoading();
    LoadPage();
}

// Compares with the model of the last finished load, so clicking the button of the model on
// display costs no query.
void TfrmMainRealDeal::ReloadForModelChange()
{
    if (FLoadedModel == FModel || Loading)
        return;
    FKeepPosition = false;
    BeginLoading();
    LoadPage();
}

void TfrmMainRealDeal::ClickRefresh()
{
    btnRefresh->click();
}

// UserRefresh blocks a second click while a refresh is under way; FinishLoading clears it.
void TfrmMainRealDeal::btnRefreshClick()
{
    if (UserRefresh)
        return;
    if (kwtrqrybase->Active() && DBGridEh1->selectionModel() && !DBGridEh1->selectionModel()->hasSelection() &&
        DBGridEh1->currentIndex().isValid())
        DBGridEh1->selectionModel()->select(DBGridEh1->currentIndex(),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    UserRefresh = true;
    QueryData();
    // A refresh the load interval turned away leaves no latch behind.
    if (!Loading)
        UserRefresh = false;
}

// Opens a load and must be followed by FinishLoading, which undoes each step: the wait cursor is a
// stack in Qt, and the tree's update lock and the disabled grid would otherwise remain.
void TfrmMainRealDeal::BeginLoading()
{
    Loading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    // The place is read now because LoadPage closes the page right after. The first load has no
    // place to save. An error here costs only the kept position and does not stop the load.
    if (QueryCount > 0 && FKeepPosition) {
        try {
            FRowKey = CurrentRowKey();
            if (kwqrybase->Active() && kwtrqrybase->Active())
                SaveGridPlace();
            if (ExpandedKeys && SelectedKeys)
                SaveTreeState();
        } catch (const std::exception& e) {
            WritePaneLog(QStringLiteral("加载数据之前，保证信息出错") + QString::fromUtf8(e.what()));
        }
    }
}

// The grouping only joins neighbouring rows, so each order must bring the rows of one group
// together: by entrust for model 1, by instruction for model 4, and by security, direction and
// fund for model 5. The remaining columns decide the order inside a group.
QString TfrmMainRealDeal::OrderClause(quint8 Model)
{
    switch (Model) {
    case 1:
        return QStringLiteral(" order by rd.l_entrust_serial_no desc, rd.l_realdeal_serial_no desc");
    case 4:
        return QStringLiteral(" order by rd.l_daily_instruction_no desc, rd.l_entrust_serial_no desc, rd.d_datetime desc");
    case 5:
        return QStringLiteral(
            " order by rd.vc_inter_code, rd.c_entrust_direction, rd.l_fund_id,rd.l_asset_id, rd.d_datetime desc");
    default:
        return QStringLiteral(" order by rd.vc_inter_code, rd.c_entrust_direction, rd.d_datetime desc");
    }
}

// Compares whole flags between commas. With "1,4" the flags "1" and "4" are accepted, "14" is not,
// and an empty flag is refused.
bool TfrmMainRealDeal::AcceptsLaunchFlag(const QString& Flag) const
{
    const QString flag = Flag.trimmed();
    return !flag.isEmpty() && FLaunchFlags.split(QLatin1Char(',')).contains(flag);
}

// Turns the flag list into a condition: "1,4" becomes c_launch_flag in ('1','4'). Anything but
// single letters or digits with commas between them throws, an empty list included. Inside a load
// the callers catch this and log it, so the page stays closed.
QString TfrmMainRealDeal::LaunchFlagCondition() const
{
    // Single characters only: the flags stand inside quotes of the condition.
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z](,[0-9A-Za-z])*$"));
    if (!valid.match(FLaunchFlags).hasMatch())
        throw KwError(QStringLiteral("委托来源[%1]无效").arg(FLaunchFlags));
    return QStringLiteral("c_launch_flag in ('") + QString(FLaunchFlags).replace(QLatin1Char(','), QStringLiteral("','")) +
           QStringLiteral("')");
}

// The number is parsed and written out again, so nothing but digits and a sign can get between the
// quotes. Spaces around it are dropped; text that is no number throws.
QString TfrmMainRealDeal::OperatorPart() const
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const qint64 number = op.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
    return QStringLiteral("l_operator_no='") + QString::number(number) + QLatin1Char('\'');
}

// Limits the query to one page by an upper and a lower row number. With 200 rows a page, page 3
// asks for rownum<=600 and rn>=401. A current page below 1 is taken as 1.
QString TfrmMainRealDeal::PageCondition() const
{
    const qint64 page = qMax(1, FPager->Info().CurrentPage);
    const qint64 size = FPager->Info().PageSize;
    QString c = OperatorPart() + kSep + LaunchFlagCondition() + kSep;
    if (FModel == 4)
        c += QStringLiteral(" l_daily_instruction_no > 0 ") + kSep;
    return c + QStringLiteral("rownum<=") + QString::number(page * size) + kSep + QStringLiteral("rn>=") +
           QString::number((page - 1) * size + 1) + kSep + QStringLiteral("ordList=") + OrderClause(FModel);
}

QString TfrmMainRealDeal::CountCondition() const
{
    QString c = OperatorPart() + kSep + LaunchFlagCondition();
    if (FPaneKind == 1)
        c += kSep + QStringLiteral("l_daily_instruction_no > 0 ");
    return c;
}

// Always goes on to FinishLoading, even after an error, because that is where the cursor, the grid
// and the Loading flag are released.
void TfrmMainRealDeal::LoadPage()
{
    try {
        kwqrybase->Close();
        kwqrybase->SetSQL(QStringList());
        kwqrybase->SetQueryName(QStringLiteral("QryRealDeal_GetDataByPage"));
        kwqrybase->SetQueryCondition(PageCondition());
        kwqrybase->Open();
        PrepareLoadedRows();
        // Taken before the parent rows go in, so the figure in the page bar counts deals only.
        FRowsShown = kwqrybase->RecordCount();
        BuildParentRows();
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("成交查询加载数据出错：") + QString::fromUtf8(e.what()));
    }
    FinishLoading();
}

void TfrmMainRealDeal::FinishLoading()
{
    try {
        // The tree built again from the loaded rows.
        kwtrqrybase->Close();
        // Skipped when the query failed, which leaves the tree closed and the grid empty.
        // FillTreeNames comes after the opening because it has to reach the tree's nodes as well.
        if (kwqrybase->Active()) {
            kwtrqrybase->Open();
            FillTreeNames();
        }
        // A reload keeps the place and the open groups.
        if (QueryCount > 0 && FKeepPosition && kwtrqrybase->Active()) {
            try {
                RestoreTreeState();
                // Nothing is restored when the row is no longer on the page. Its identity includes
                // the level, so a deal that has become part of a group since then is not found
                // either.
                if (kwtrqrybase->Locate(KeyField, FRowKey))
                    RestoreGridPlace();
            } catch (const std::exception& e) {
                kwtrqrybase->First();
                WritePaneLog(QString::fromUtf8(e.what()));
            }
        } else if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty()) {
            // The first load, and one for another page or model, starts with the groups closed.
            kwtrqrybase->FullCollapse(true);
        }
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("成交查询加载数据出错：") + QString::fromUtf8(e.what()));
    }
    // A count that fails counts 0 and keeps nothing loading.
    int total = 0;
    try {
        kwqryPager->Close();
        kwqryPager->SetQueryName(QStringLiteral("QryRealDeal_GetTotalCount"));
        kwqryPager->SetSQL(QStringList());
        kwqryPager->SetQueryCondition(CountCondition());
        kwqryPager->Open();
        kwqryPager->Last();
        total = int(kwqryPager->FieldByName(QStringLiteral("realdeal_count")).AsInteger());
        kwqryPager->Close();
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("成交查询加载总数出错：") + QString::fromUtf8(e.what()));
    }
    // The count is a separate query because the page holds only its own rows. It is passed on
    // before the rebuild, which needs it to lay out the pages.
    FPager->SetRecordCount(total);
    FPager->Rebuild();
    ShowPagerInfo();
    // Loading done: the cursor back, the query counted.
    QApplication::restoreOverrideCursor();
    // Has to come after the tests of QueryCount above, which tell a first load from a reload. From
    // here on pushed deals may be merged instead of being queued.
    IncQueryCount();
    Loading = false;
    UserRefresh = false;
    // The grid back in use.
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    if (isVisible())
        DBGridEh1->setFocus();
    kwtrqrybasetheLayerField->DisplayLabel = ModelCaption();
    FLoadedModel = FModel;
    // Deals that came while the page was loading are in it already or wait for the timer.
    if (QueuedDeals() > 0 && !tmrSvrDataPsuh->isActive())
        tmrSvrDataPsuh->start(kQueueTickMs);
}

void TfrmMainRealDeal::ShowPagerInfo()
{
    // Shows both numbers only while the page holds fewer deals than the total: 200 of 950 gives
    // "200/950 (笔)", 37 of 37 gives "37 (笔)". Merged deals raise the first number but not the
    // total, and a failed count leaves the total at 0; both then show the single number.
    const int t = FPager->GetRecordCount(), r = FRowsShown;
    const int barEnd = FPager->BarWidth();
    if (r < t) {
        txtPagerInfo->setText(QStringLiteral("%1/%2 (笔)").arg(r).arg(t));
        txtPagerInfo->adjustSize();
        txtPagerInfo->move(barEnd + 30, txtPagerInfo->y());
    } else {
        txtPagerInfo->setText(QStringLiteral("%1 (笔)").arg(r));
        txtPagerInfo->adjustSize();
        txtPagerInfo->move(barEnd + 2, txtPagerInfo->y());
    }
    lblTips->adjustSize();
    lblTips->move(qMax(0, pnlPager->width() - lblTips->width() - 4), 28 - lblTips->height());
}

// ---- rows of a loaded page ------------------------------------------------------------------

void TfrmMainRealDeal::SetRowIdentity()
{
    // The field references are made on first use, for a caller that comes before a page has been
    // prepared.
    if (!f_)
        f_ = std::make_unique<TMergeRow>(kwqrybase);
    f_->SetRowIdentity();
}

// Completes each loaded deal before the grouping reads it: fund, market, report code, balance,
// average price, clearing amount and cost. The grouping adds up and compares these values, so what
// is missing here would be missing from the parents too.
void TfrmMainRealDeal::PrepareLoadedRows()
{
    f_ = std::make_unique<TMergeRow>(kwqrybase);
    const TMergeRow& f = *f_;
    TMemStoreRef<IAsset> assets("Asset");
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const RStockinfo* s = Stock(f.Code.AsString());
        kwqrybase->Edit();
        if (const RAsset* a = assets->GetAsset(int(f.Asset.AsInteger())))
            f.Fund.SetValue(a->FundId);
        // A security that is not found keeps the market and report code that came with the page.
        if (s) {
            f.Market.SetValue(Text(s->Market));
            f.Report.SetValue(Text(s->ReportCode));
        }
        // Each deal starts as a child at level 2. The grouping changes the level only of rows that
        // stand alone or go deeper, so children of an ordinary group need no second edit.
        f.Level.SetValue(2);
        f.Inserted.SetValue(0);
        f.SetRowIdentity();
        const double amount = f.Amount.AsFloat();
        // The balance is replaced before the average price and the clearing amount are computed,
        // since both are derived from it.
        if (IsRepo(f.Direction.AsString()))
            f.Balance.SetValue(amount * FaceValue(s));
        const double multiplier = Multiplier(s);
        f.AvgPrice.SetValue(multiplier > 0 ? DivideOrDefault(0, amount * multiplier, f.Balance.AsFloat())
                                           : DivideOrDefault(0, amount, f.Balance.AsFloat()));
        // The page carries no last price; pushed rows have none either.
        if (f.LastPrice.IsNull())
            f.LastPrice.SetValue(0.0);
        ComputeClearAndCost(kwqrybase);
        kwqrybase->Post();
    }
    if (IsRefreshTimeDue())
        RefreshMemStore(QStringLiteral("trealdeal"));
}

// Works on the current record, which must be in edit. It reads direction, market, code, amount,
// balance and total fee, so those have to be written first; a later change to one of them needs
// another call.
void TfrmMainRealDeal::ComputeClearAndCost(TKwDataSet* DataSet)
{
    TKwField& direction = DataSet->FieldByName(QStringLiteral("c_entrust_direction"));
    TKwField& clear = DataSet->FieldByName(QStringLiteral("en_clear_balance"));
    TKwField& cost = DataSet->FieldByName(QStringLiteral("en_cost_price"));
    const QString d = direction.AsString();
    // A parent of mixed directions has no clearing amount: it and its cost price show 0.
    if (Mixed(d) || d == QLatin1String("T") || d == QLatin1String("U")) {
        clear.SetValue(0.0);
        cost.SetValue(0.0);
        return;
    }
    const QString market = DataSet->FieldByName(QStringLiteral("c_market_no")).AsString();
    const double fee = DataSet->FieldByName(QStringLiteral("en_fee_total")).AsFloat();
    const double balance = DataSet->FieldByName(QStringLiteral("en_deal_balance")).AsFloat();
    const double amount = DataSet->FieldByName(QStringLiteral("l_deal_amount")).AsFloat();
    // Fees raise what a purchase costs and lower what a sale brings in. A balance of 10000 with
    // fees of 5 clears at 10005 when buying and at 9995 when selling.
    const double clearing = IsBuyingDirection(market, d) ? balance + fee : balance - fee;
    const double multiplier = Multiplier(Stock(DataSet->FieldByName(QStringLiteral("vc_inter_code")).AsString()));
    clear.SetValue(clearing);
    cost.SetValue(multiplier > 0 ? DivideOrDefault(0, amount * multiplier, clearing) : DivideOrDefault(0, amount, clearing));
}

// Writes the readable names next to the codes. It runs after the grouping because a parent's names
// depend on which codes its children share; an unset or mixed code gives an empty security name
// and currency.
void TfrmMainRealDeal::FillTreeNames()
{
    if (!kwqrybase->Active() || !f_)
        return;
    const TMergeRow& f = *f_;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const QString code = f.Code.AsString();
        const RStockinfo* s = code.isEmpty() || Mixed(code) ? nullptr : Stock(code);
        kwqrybase->Edit();
        f.FundName.SetValue(FundName(f.Fund.AsString(), TNameFallback::Empty));
        if (FAccountMode != 1)
            f.AssetName.SetValue(AssetName(f.Asset.AsString(), TNameFallback::Empty));
        f.DirName.SetValue(DirectionName(f.Market.AsString(), f.Direction.AsString()));
        // The marker in the report code is blanked only now, since the grouping has already used
        // the code for its captions.
        if (Mixed(f.Report.AsString()))
            f.Report.SetValue(QString());
        f.StockName.SetValue(s ? Text(s->Name) : QString());
        f.Currency.SetValue(CurrencyName(s));
        kwqrybase->Post();
    }
    // The tree's rows read their page rows again.
    if (kwtrqrybase->Active())
        for (auto it = nodeOfRow_.cbegin(); it != nodeOfRow_.cend(); ++it)
            if (it.value()->RowData)
                it.value()->RowData->ClearFields();
}

// ---- grouping -------------------------------------------------------------------------------

namespace {

// The sums and the keep-if-same values over the children of one parent row.
struct TRunSums {
    // Starts at zero for each parent. Entrusts remembers the orders already added, so an entrust
    // amount that repeats on each deal of the order is counted once.
    double Amount = 0, Balance = 0, FeeQt = 0, FeeTotal = 0, EntrustAmount = 0;
    double Fees[std::size(kEightFees)] = {};
    QString Keep[kKeepCount];
    bool KeepMixed[kKeepCount] = {};
    QString LastPrice, Subscribe, FirstEntrustAmount;
    QSet<qint64> Entrusts;
    int Count = 0;
};

}  // namespace

// Groups only the loaded page. A group that continues on the next page gets a parent on each of
// them, with the sums of the rows that are there.
void TfrmMainRealDeal::BuildParentRows()
{
    kwqrybase->SetFiltered(false);
    FEntrustSerials.clear();
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    if (!f_)
        f_ = std::make_unique<TMergeRow>(kwqrybase);
    // Every loaded deal's entrust is counted where it stands, so a later fill adds nothing.
    for (int r = 0; r < kwqrybase->RecordCount(); ++r)
        FEntrustSerials.insert(f_->I(r, f_->Entrust));
    if (FModel == 0) {
        // Runs from the last record to the first because a deletion moves up the records behind
        // it; the ones still to be visited keep their numbers.
        for (int r = kwqrybase->RecordCount(); r >= 1; --r) {
            kwqrybase->SetRecNo(r);
            if (f_->Inserted.AsInteger() != 0) {
                kwqrybase->Delete();
                continue;
            }
            kwqrybase->Edit();
            f_->Level.SetValue(1);
            f_->SetRowIdentity();
            kwqrybase->Post();
        }
    } else if (FModel >= 1 && FModel <= 4) {
        GroupRuns();
    } else if (FModel == 5) {
        GroupByStockDirectionAndFund();
    }
}

// Joins neighbouring rows with the same key and puts a parent before each run of two or more.
// Entrusts 9, 9, 8, 7, 7 become parent 9 with two deals, the lone deal 8, and parent 7 with two
// deals: 7 rows with levels 1, 2, 2, 1, 1, 2, 2.
void TfrmMainRealDeal::GroupRuns()
{
    const TMergeRow& f = *f_;
    TKwDataSet* q = kwqrybase;
    const TModelRule& rule = RuleOf(FModel);
    const auto key = [&](int row) {
        switch (FModel) {
        case 1:
            return f.S(row, f.Entrust);
        case 2:
            return f.S(row, f.Code);
        case 3:
            // The separator keeps different pairs apart that would read the same when simply
            // joined, such as "12" with "3" and "1" with "23".
            return f.S(row, f.Code) + QChar(0x02) + f.S(row, f.Direction);
        default:
            return f.S(row, f.Instruction);
        }
    };
    // Works from the end upwards, because an inserted parent moves down only the rows after it.
    // The rows still to be grouped keep their indexes.
    int last = q->RecordCount() - 1;
    while (last >= 0) {
        const QString k = key(last);
        int first = last;
        while (first > 0 && key(first - 1) == k)
            --first;
        // A lone row needs no parent: it becomes a top row itself. Its identity is written again
        // because the level belongs to it.
        if (first == last) {
            q->SetRecNo(first + 1);
            q->Edit();
            f.Level.SetValue(1);
            if (FModel == 3)
                f.Caption.SetValue(f.Report.AsString() + QLatin1Char('[') +
                                   DirectionName(f.Market.AsString(), f.Direction.AsString()) + QLatin1Char(']'));
            f.SetRowIdentity();
            q->Post();
            last = first - 1;
            continue;
        }
        TRunSums sums;
        for (int r = first; r <= last; ++r) {
            sums.Amount += f.D(r, f.Amount);
            sums.Balance += f.D(r, f.Balance);
            for (size_t i = 0; i < std::size(kEightFees); ++i)
                sums.Fees[i] += f.D(r, *f.Fees[i]);
            sums.FeeQt += f.D(r, f.FeeQt);
            sums.FeeTotal += f.D(r, f.FeeTotal);
            // Three deals, two of entrust 7 for 1000 and one of entrust 8 for 500, give 1500 and
            // not 2500.
            const qint64 entrust = f.I(r, f.Entrust);
            if (!sums.Entrusts.contains(entrust)) {
                sums.Entrusts.insert(entrust);
                sums.EntrustAmount += f.D(r, f.EntrustAmount);
            }
            // The first child gives the value and a later one that differs marks the field as
            // mixed for good. Prices are compared with FloatEqual, so a rounding difference does
            // not count as a change.
            for (int i = 0; i < kKeepCount; ++i) {
                const QString v = f.S(r, *f.Keep[i]);
                if (r == first)
                    sums.Keep[i] = v;
                else if (!sums.KeepMixed[i] &&
                         (i == kPrice ? !FloatEqual(v.toDouble(), sums.Keep[i].toDouble()) : v != sums.Keep[i]))
                    sums.KeepMixed[i] = true;
            }
            if (const QString mark = f.S(r, f.Subscribe); !mark.isEmpty())
                sums.Subscribe = mark;
        }
        // Both values are read before the insertion, after which the index first names the new
        // parent and no longer the first deal.
        const QString lastPrice = f.S(first, f.LastPrice);
        const QString firstEntrustAmount = f.S(first, f.EntrustAmount);
        q->SetRecNo(first + 1);
        q->Insert();
        // The mark is written in the type of the field: -1.0 for the price, the text "-1" for
        // direction and codes, and the number -1 for the rest. A field outside the model's rule
        // takes the first child's value even if the children differ.
        for (int i = 0; i < kKeepCount; ++i) {
            const bool kept = std::find(rule.Keep.begin(), rule.Keep.end(), TKeep(i)) != rule.Keep.end();
            if (kept && sums.KeepMixed[i])
                f.Keep[i]->SetValue(i == kPrice                                                       ? QVariant(-1.0)
                                    : (i == kDirection || i == kCode || i == kReport || i == kMarket) ? QVariant(u"-1"_qs)
                                                                                                      : QVariant(-1));
            else
                f.Keep[i]->SetValue(sums.Keep[i]);
        }
        // A group by security can hold deals of several orders, so the parent names none of them.
        if (FModel == 2 || FModel == 3)
            f.Entrust.SetValue(-1);
        if (FModel == 4)
            f.Instruction.SetValue(k);
        f.Amount.SetValue(sums.Amount);
        f.Balance.SetValue(sums.Balance);
        for (size_t i = 0; i < std::size(kEightFees); ++i)
            f.Fees[i]->SetValue(sums.Fees[i]);
        f.FeeQt.SetValue(sums.FeeQt);
        f.FeeTotal.SetValue(sums.FeeTotal);
        // In model 1 the children belong to one order and carry the same entrust amount, so the
        // first one is enough. Other models need the sum over the different orders.
        f.EntrustAmount.SetValue(FModel == 1 ? QVariant(firstEntrustAmount) : QVariant(sums.EntrustAmount));
        const double multiplier = Multiplier(Stock(f.Code.AsString()));
        // Replaces the price written by the keep loop with one derived from the sums, so a parent
        // shows the average over its deals and not the mixed mark.
        f.Price.SetValue(multiplier > 0 ? DivideOrDefault(0, sums.Amount * multiplier, sums.Balance)
                                        : DivideOrDefault(0, sums.Amount, sums.Balance));
        f.LastPrice.SetValue(lastPrice);
        f.Subscribe.SetValue(sums.Subscribe);
        if (FModel == 3)
            f.Caption.SetValue(f.Report.AsString() + QLatin1Char('[') +
                               DirectionName(f.Market.AsString(), f.Direction.AsString()) + QLatin1Char(']'));
        f.Serial.SetValue(-1);
        f.Level.SetValue(1);
        f.Inserted.SetValue(1);
        // The sums, the code, the direction and the market have to be in place before the clearing
        // amount, and the serial and the level before the identity.
        ComputeClearAndCost(q);
        f.SetRowIdentity();
        q->Post();
        last = first - 1;
    }
}

// Builds up to three levels. Deals of one security with funds 10, 10, 20 become a security parent,
// below it a fund parent for 10 with its two deals at level 3, and the lone deal of fund 20 at
// level 2: 5 rows out of 3.
void TfrmMainRealDeal::GroupByStockDirectionAndFund()
{
    const TMergeRow& f = *f_;
    TKwDataSet* q = kwqrybase;
    const auto securityKey = [&](int row) { return f.S(row, f.Code) + QChar(0x02) + f.S(row, f.Direction); };
    // Edits one row by its 0-based index and renews its identity, which contains the level.
    const auto setLevel = [&](int row, int level, const QString& caption) {
        q->SetRecNo(row + 1);
        q->Edit();
        f.Level.SetValue(level);
        f.Caption.SetValue(caption);
        f.SetRowIdentity();
        q->Post();
    };
    // A parent over rows first..last, inserted before first: the security level with its sums,
    // or a fund level with only amounts, balance, price and clearing.
    const auto insertParent = [&](int first, int last, int level, bool fundLevel) {
        TRunSums sums;
        // The first real deal of the run. It can differ from first, because a fund parent may
        // stand there when the security parent is made.
        int seed = -1;
        for (int r = first; r <= last; ++r) {
            // Fund parents inside the run are not deals of it.
            if (f.Made(r))
                continue;
            if (seed < 0)
                seed = r;
            sums.Amount += f.D(r, f.Amount);
            sums.Balance += f.D(r, f.Balance);
            for (size_t i = 0; i < std::size(kEightFees); ++i)
                sums.Fees[i] += f.D(r, *f.Fees[i]);
            sums.FeeQt += f.D(r, f.FeeQt);
            sums.FeeTotal += f.D(r, f.FeeTotal);
            if (const qint64 e = f.I(r, f.Entrust); !sums.Entrusts.contains(e)) {
                sums.Entrusts.insert(e);
                sums.EntrustAmount += f.D(r, f.EntrustAmount);
            }
            for (int i = 0; i < kKeepCount; ++i) {
                const QString v = f.S(r, *f.Keep[i]);
                if (r == seed)
                    sums.Keep[i] = v;
                else if (v != sums.Keep[i] && !(i == kPrice && FloatEqual(v.toDouble(), sums.Keep[i].toDouble())))
                    sums.KeepMixed[i] = true;
            }
            if (const QString mark = f.S(r, f.Subscribe); !mark.isEmpty())
                sums.Subscribe = mark;
        }
        const QString lastPrice = f.S(seed, f.LastPrice);
        q->SetRecNo(first + 1);
        q->Insert();
        // Code and direction have to be written for a fund parent as well: the scan that measures
        // the security run afterwards compares them, and a parent without them would cut the run
        // short.
        f.Code.SetValue(sums.Keep[kCode]);
        f.Direction.SetValue(sums.Keep[kDirection]);
        f.Market.SetValue(sums.Keep[kMarket]);
        // The fund tells a later push how the group is built: a real number means that one fund
        // holds it, -1 that it is split by fund. LocateFundGroup depends on this.
        f.Fund.SetValue(sums.KeepMixed[kFund] ? QVariant(-1) : QVariant(sums.Keep[kFund]));
        f.Amount.SetValue(sums.Amount);
        f.Balance.SetValue(sums.Balance);
        const double multiplier = Multiplier(Stock(sums.Keep[kCode]));
        f.Price.SetValue(multiplier > 0 ? DivideOrDefault(0, sums.Amount * multiplier, sums.Balance)
                                        : DivideOrDefault(0, sums.Amount, sums.Balance));
        if (fundLevel) {
            f.Caption.SetValue(FundCaption(sums.Keep[kFund].toLongLong()));
        } else {
            f.Report.SetValue(sums.Keep[kReport]);
            for (TKeep k : {kDate, kTime, kAsset})
                f.Keep[k]->SetValue(sums.KeepMixed[k] ? QVariant(-1) : QVariant(sums.Keep[k]));
            for (size_t i = 0; i < std::size(kEightFees); ++i)
                f.Fees[i]->SetValue(sums.Fees[i]);
            f.FeeQt.SetValue(sums.FeeQt);
            f.FeeTotal.SetValue(sums.FeeTotal);
            f.EntrustAmount.SetValue(sums.EntrustAmount);
            f.LastPrice.SetValue(lastPrice);
            f.Subscribe.SetValue(sums.Subscribe);
            f.Caption.SetValue(sums.Keep[kReport] + QLatin1Char('[') +
                               DirectionName(sums.Keep[kMarket], sums.Keep[kDirection]) + QLatin1Char(']'));
        }
        f.Serial.SetValue(-1);
        f.Entrust.SetValue(-1);
        f.Level.SetValue(level);
        f.Inserted.SetValue(1);
        ComputeClearAndCost(q);
        f.SetRowIdentity();
        q->Post();
    };
    int last = q->RecordCount() - 1;
    while (last >= 0) {
        const QString k = securityKey(last);
        int first = last;
        while (first > 0 && securityKey(first - 1) == k)
            --first;
        const QString dealCaption = f.S(first, f.Report) + QLatin1Char('[') +
                                    DirectionName(f.S(first, f.Market), f.S(first, f.Direction)) + QLatin1Char(']');
        if (first == last) {
            setLevel(first, 1, dealCaption);
            last = first - 1;
            continue;
        }
        // Fund runs inside the security run, from the last.
        std::vector<std::pair<int, int>> funds;
        // Collects the fund runs from the end, so they are later handled in an order in which
        // inserting a parent does not move the runs still waiting.
        for (int end = last; end >= first;) {
            int start = end;
            while (start > first && f.S(start - 1, f.Fund) == f.S(end, f.Fund))
                --start;
            funds.emplace_back(start, end);
            end = start - 1;
        }
        // With a single fund a fund level would only repeat the security parent, so the deals hang
        // directly below it at level 2.
        if (funds.size() == 1) {
            for (int r = first; r <= last; ++r)
                setLevel(r, 2, f.S(r, f.Serial));
        } else {
            // Rows move down as fund parents go in: the runs are finished from the last.
            for (const auto& [start, end] : funds) {
                if (start == end) {
                    setLevel(start, 2, FundCaption(f.I(start, f.Fund)));
                    continue;
                }
                // The level is set while the deals still have these indexes; the insertion after
                // it moves them down by one.
                for (int r = start; r <= end; ++r)
                    setLevel(r, 3, f.S(r, f.Serial));
                insertParent(start, end, 2, true);
            }
        }
        // The security run now spans more rows: its first row is still at first.
        int runEnd = first;
        while (runEnd + 1 < q->RecordCount() && securityKey(runEnd + 1) == k)
            ++runEnd;
        insertParent(first, runEnd, 1, false);
        // The security parent's fund is -1 unless one fund holds the run; its price is its own.
        last = first - 1;
    }
}

// Gives the fund number with its name in brackets. The brackets stay empty when no name is known.
QString TfrmMainRealDeal::FundCaption(qint64 FundId) const
{
    return QString::number(FundId) + QLatin1Char('[') + FundName(QString::number(FundId), TNameFallback::Empty) +
           QLatin1Char(']');
}

// Turns the flat rows into nodes. Each parent stands directly before its children, so one pass
// that remembers the latest row of levels 1 and 2 is enough. The index maps are cleared first,
// because their record numbers belong to the previous page.
void TfrmMainRealDeal::BuildTree(TDBTreeNode* Root)
{
    nodeOfRow_.clear();
    serialRow_.clear();
    rowsOfGroup_.clear();
    fundRowOf_.clear();
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    if (!f_)
        f_ = std::make_unique<TMergeRow>(kwqrybase);
    const TMergeRow& f = *f_;
    TjwTreeNode* level1 = nullptr;
    TjwTreeNode* level2 = nullptr;
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        const qint64 level = f.I(r, f.Level);
        const QString serial = f.S(r, f.Serial);
        TjwTreeNode* node = nullptr;
        // Starts a new group. Forgetting level2 keeps a level 3 row from being hung under a fund
        // of the group before.
        const auto top = [&](const QString& caption) {
            node = Root->AddStockNode(nullptr, caption, -1, r + 1);
            level1 = node;
            level2 = nullptr;
        };
        switch (FModel) {
        case 0:
            node = Root->AddStockNode(nullptr, serial, -1, r + 1);
            break;
        case 2:
        case 3:
        case 4: {
            const QString caption = FModel == 2 ? f.S(r, f.Report) : FModel == 3 ? f.S(r, f.Caption) : f.S(r, f.Instruction);
            // A child without a parent before it becomes a top row instead of being lost.
            if (level == 2 && level1)
                node = Root->AddStockNode(level1, serial, -1, r + 1);
            else
                top(caption);
            break;
        }
        case 5:
            if (level == 2 && level1) {
                node = Root->AddStockNode(level1, f.S(r, f.Caption), -1, r + 1);
                level2 = node;
            } else if (level == 3 && level2) {
                node = Root->AddStockNode(level2, serial, -1, r + 1);
            } else {
                top(f.S(r, f.Caption));
            }
            break;
        default:
            if (level == 2 && level1)
                node = Root->AddStockNode(level1, serial, -1, r + 1);
            else
                top(f.S(r, f.Entrust));
            break;
        }
        // Maps the 1-based record number to its node, which lets a merged deal reach its parent
        // node without searching the tree.
        nodeOfRow_.insert(r + 1, node);
        IndexRow(r + 1);
    }
}

// Sorts by number when the tree column comes first in the sort: as text "10" would stand before
// "9". Models 2 and 3 have security codes as captions and keep the default order, as do sorts by
// another column.
void TfrmMainRealDeal::kwtrqrybaseNodeSort(TjwTreeNode* Node1, TjwTreeNode* Node2, bool& UseDefaultSort, int& Compare)
{
    if (FModel == 2 || FModel == 3)
        return;
    const auto& marks = DBGridEh1->SortMarks();
    if (marks.empty() || marks.front().Column != 0)
        return;
    const auto number = [](const TjwTreeNode* n) { return QString(n->Caption).remove(QLatin1Char(',')).toLongLong(); };
    const qint64 a = number(Node1), b = number(Node2);
    const qint64 d = marks.front().Descending ? b - a : a - b;
    // Reduced to a sign because the 64-bit difference might not fit into the int.
    Compare = d < 0 ? -1 : d > 0 ? 1 : 0;
    UseDefaultSort = false;
}

// ---- display-model buttons and the host's clicks --------------------------------------------

void TfrmMainRealDeal::rbModelClick(QRadioButton* Clicked)
{
    if (Loading) {
        // A click during a load is undone: the last clicked button is chosen again.
        QRadioButton* back = FLastRadioTab == 1   ? rbModelStockDir
                             : FLastRadioTab == 2 ? rbModelSingel
                             : FLastRadioTab == 3 ? rbModelEntSer
                             : FLastRadioTab == 4 ? rbModelInstrSer
                                                  : rbModelStock;
        // Qt has already moved the check mark when the click arrives. setChecked does not send
        // clicked, so this handler is not entered a second time.
        back->setChecked(true);
        return;
    }
    const QRadioButton* order[] = {rbModelStock, rbModelStockDir, rbModelSingel, rbModelEntSer, rbModelInstrSer};
    // Remembers the button's place in the row, counted from 0, which is not the model number. The
    // undo of a click during a load reads it back.
    FLastRadioTab = int(std::find(std::begin(order), std::end(order), Clicked) - std::begin(order));
    if (rbModelStock->isChecked())
        SetDisplayModel(2);
    else if (rbModelStockDir->isChecked())
        SetDisplayModel(3);
    else if (rbModelSingel->isChecked())
        SetDisplayModel(0);
    else if (rbModelEntSer->isChecked())
        SetDisplayModel(1);
    ReloadForModelChange();
}

// Passes the security of the tree's current row to the host. Nothing happens while a dataset is
// closed or empty, and the code is kept even when no handler is set.
void TfrmMainRealDeal::DBGridEh1DblClick()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || !kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    FClickedCode = kwtrqrybase->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    if (OnDealDblClick)
        OnDealDblClick(DBGridEh1, FClickedCode);
}

// ---- pushed deals ---------------------------------------------------------------------------

void TfrmMainRealDeal::ReceiveDealPush(const QString& MsgType, const QString& KeyWord, TBizUnpacker* Data)
{
    const QString line = QStringLiteral("====成交查询接收主推数据：") + MsgType + QLatin1Char(':') + KeyWord;
    WriteDebugLog(line);
    WritePaneLog(line);
    if (MsgType != pushes::kRealDeal || !Data)
        return;
    Data->First();
    // The flag of the first row decides whether the message is read at all. Each row is checked
    // again when it is unpacked.
    TBizField* flag = Data->FindField("c_launch_flag");
    if (Data->IsEOF() || !flag || !AcceptsLaunchFlag(flag->AsString()))
        return;
    const qint64 now = Clock();
    // With messages 100 ms apart and both counters at 0, messages 1 to 4 are applied at once and 5
    // to 30 are queued. Message 31 brings the sum to 3100 ms, which clears the counters, and it is
    // applied directly.
    FPushBurst += 1;
    // The gap is capped before it becomes an int. The sum is cleared once it passes 3000, so
    // adding one capped gap cannot overflow it.
    FPushGapSum += int(qMin<qint64>(now - FLastPushTime, 1 << 30));
    FLastPushTime = now;
    if (FPushGapSum > kBurstGapMs) {
        FPushBurst = 0;
        FPushGapSum = 0;
        ApplyDealMessage(Data);
    } else if (FPushBurst < kBurstMessages) {
        WritePaneLog(QStringLiteral("不在阀值内，直接处理:Count: ") + QString::number(FPushBurst));
        ApplyDealMessage(Data);
    } else {
        WritePaneLog(QStringLiteral("超过阀值限制，缓存数据:Count: ") + QString::number(FPushBurst));
        QueueDealItems(Data);
    }
}

// Returns true when the deals went to the page and false when they were put off. The rows are
// copied into items first, because the unpacker belongs to the message and the items may have to
// wait.
bool TfrmMainRealDeal::ApplyDealMessage(TBizUnpacker* Data)
{
    std::vector<std::unique_ptr<TDataPushItemRealDeal>> items;
    TObjectRowReader reader(Data, pushes::TPUSH_REALDEAL::StaticRecordInfo());
    for (Data->First(); !Data->IsEOF(); Data->Next()) {
        auto item = std::make_unique<TDataPushItemRealDeal>();
        if (item->ReadFromRow(reader) && AcceptsLaunchFlag(item->c_launch_flag))
            items.push_back(std::move(item));
    }
    // applying_ covers a push that arrives while another batch is being merged; working on the
    // same rows twice at once would upset the current record.
    if (QueryCount == 0 || Loading || !kwqrybase->Active() || !kwtrqrybase->Active() || applying_) {
        // Not loaded yet, or loading: the deals wait for the timer rather than be lost.
        std::lock_guard<std::mutex> guard(queueLock_);
        for (auto& i : items)
            FIncomingDeals.push_back(std::move(i));
        // Looks at the list directly instead of calling QueuedDeals, which takes the same lock and
        // would block on it, as this mutex cannot be taken twice.
        if (!FIncomingDeals.empty() && !tmrSvrDataPsuh->isActive())
            tmrSvrDataPsuh->start(kQueueTickMs);
        return false;
    }
    ApplyItems(items);
    return true;
}

// Merges a batch with the grid held still and then puts the operator back on the same row.
// applying_ tells CountDeal to leave the label alone and sends pushes that arrive meanwhile to the
// queue.
void TfrmMainRealDeal::ApplyItems(std::vector<std::unique_ptr<TDataPushItemRealDeal>>& Items)
{
    if (Items.empty())
        return;
    applying_ = true;
    // Merges add nodes and leave every node's expanded state as it was: only the operator's row
    // and the grid's scroll place need keeping, not the tree's whole layout.
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    // The record number is enough to find the row again, since a merge appends rows and does not
    // move any. -1 means no current row, and nothing is restored then.
    int currentRec = -1;
    if (TjwTreeNode* node = kwtrqrybase->GetCurrentNode(); node && node->RowData)
        currentRec = node->RowData->SourceRecNo;
    SaveGridPlace();
    const int shownBefore = FRowsShown;
    for (auto& item : Items) {
        // Caught for each deal, so one that fails does not hold up the rest, and the steps that
        // release the grid and applying_ are still reached.
        try {
            ApplyPushedDeal(*item);
        } catch (const std::exception& e) {
            WritePaneLog(QStringLiteral("处理主推成交出错：") + QString::fromUtf8(e.what()));
        }
    }
    // The count is laid out once for the batch: a label's layout a deal was a third of a tick.
    if (FRowsShown != shownBefore)
        ShowPagerInfo();
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    if (TjwTreeNode* node = NodeOfRow(currentRec)) {
        // Negative when the row is not visible, for example inside a closed group; the current row
        // is left as it is then.
        const int row = node->VisibleRowOf();
        if (row >= 0 && DBGridEh1->model())
            DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(row, 0));
        RestoreGridPlace();
    }
    applying_ = false;
}

// Only stores the deals. The timer is started if it is not running, and the next tick merges all
// that has gathered as one batch.
void TfrmMainRealDeal::QueueDealItems(TBizUnpacker* Data)
{
    TObjectRowReader reader(Data, pushes::TPUSH_REALDEAL::StaticRecordInfo());
    std::lock_guard<std::mutex> guard(queueLock_);
    for (Data->First(); !Data->IsEOF(); Data->Next()) {
        auto item = std::make_unique<TDataPushItemRealDeal>();
        if (item->ReadFromRow(reader) && AcceptsLaunchFlag(item->c_launch_flag))
            FIncomingDeals.push_back(std::move(item));
    }
    if (!FIncomingDeals.empty() && !tmrSvrDataPsuh->isActive())
        tmrSvrDataPsuh->start(kQueueTickMs);
}

// Counts both lists: the deals that have just arrived and those already taken over for merging.
int TfrmMainRealDeal::QueuedDeals() const
{
    std::lock_guard<std::mutex> guard(queueLock_);
    return int(FIncomingDeals.size() + FCachedDeals.size());
}

void TfrmMainRealDeal::tmrSvrDataPsuhTimer()
{
    // Returns without stopping the timer, so the queued deals get another chance at the next tick
    // once the load is done.
    if (!kwqrybase->Active() || !kwtrqrybase->Active() || Loading || QueryCount == 0)
        return;
    try {
        ProcessCachedDeals();
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    if (QueuedDeals() == 0)
        tmrSvrDataPsuh->stop();
}

// Moves the arrived deals over under the lock and merges them after letting it go, so further
// pushes can be queued during the merge. Returns 0 when a merge is already running and 1
// otherwise.
int TfrmMainRealDeal::ProcessCachedDeals()
{
    // Re-entry (a message handled while deals are applied) leaves the work to the next tick.
    if (applying_)
        return 0;
    {
        std::lock_guard<std::mutex> guard(queueLock_);
        for (auto& d : FIncomingDeals)
            FCachedDeals.push_back(std::move(d));
        FIncomingDeals.clear();
    }
    ApplyCachedDeals();
    return 1;
}

void TfrmMainRealDeal::ApplyCachedDeals()
{
    WritePaneLog(QStringLiteral("缓存成交查询接收成交回报:"));
    if (QueryCount == 0 || !kwqrybase->Active() || !kwtrqrybase->Active())
        return;
    std::vector<std::unique_ptr<TDataPushItemRealDeal>> items;
    items.reserve(FCachedDeals.size());
    // The items are moved out in order of arrival before the merge starts, so the cache is empty
    // by then and a deal that fails is not tried again.
    while (!FCachedDeals.empty()) {
        items.push_back(std::move(FCachedDeals.front()));
        FCachedDeals.pop_front();
    }
    ApplyItems(items);
}

// ---- the merge of one pushed deal -----------------------------------------------------------

TjwTreeNode* TfrmMainRealDeal::NodeOfRow(int RecNo) const
{
    // Null for a record number without a node, -1 included; the callers test for it.
    return nodeOfRow_.value(RecNo, nullptr);
}

// Gives the same key for a row of the page and for a pushed deal, which is how a push finds its
// group. It must use the same fields as the run keys of the grouping. Model 0 has no groups and
// its empty key is not looked up.
QString TfrmMainRealDeal::GroupKey(const QString& Entrust, const QString& Code, const QString& Direction,
                                   const QString& Instruction) const
{
    switch (FModel) {
    case 1:
        return Entrust;
    case 2:
        return Code;
    case 3:
    case 5:
        return Code + QChar(0x02) + Direction;
    case 4:
        return Instruction;
    default:
        return QString();
    }
}

QString TfrmMainRealDeal::GroupKey(const TDataPushItemRealDeal& Item) const
{
    return GroupKey(QString::number(Item.l_entrust_serial_no), Item.vc_inter_code, Item.c_entrust_direction,
                    QString::number(Item.l_daily_instruction_no));
}

// Enters a posted row into the maps. It reads the model's key fields, the level, the fund and
// b_insert, so these must be final. BuildTree calls it for the loaded rows, and the merge calls it
// for each row it appends.
void TfrmMainRealDeal::IndexRow(int RecNo)
{
    const TMergeRow& f = *f_;
    const int r = RecNo - 1;
    // Parents are kept out because they share the serial -1. When a deal is copied below a new
    // parent, the copy's entry replaces the old one under the same serial.
    if (!f.Made(r))
        serialRow_.insert(f.I(r, f.Serial), r);
    // Rows only ever join the page at its end: each group's list stays in page order.
    const QString key = GroupKey(QString::number(f.I(r, f.Entrust)), f.S(r, f.Code), f.S(r, f.Direction),
                                 QString::number(f.I(r, f.Instruction)));
    // The first entry is therefore the group's top row, either a parent or the one deal that
    // stands for the group. ApplyPushedDeal takes it without searching.
    rowsOfGroup_[key].push_back(r);
    // Model 5: the level-2 row of each fund under its security, a fund parent before a deal.
    if (FModel == 5 && f.I(r, f.Level) == 2) {
        const QString fund = key + QChar(0x03) + f.S(r, f.Fund);
        // Once a fund parent is entered, a deal of the same fund does not replace it, so later
        // deals reach the parent.
        if (f.Made(r) || !fundRowOf_.contains(fund))
            fundRowOf_.insert(fund, r);
    }
}

// Null means that no row of the page has this key. The list holds 0-based rows.
const std::vector<int>* TfrmMainRealDeal::RowsOfGroup(const QString& Key) const
{
    const auto it = rowsOfGroup_.constFind(Key);
    return it == rowsOfGroup_.cend() || it->empty() ? nullptr : &*it;
}

// The caption of a pushed deal that opens a group, built like the captions of the loaded groups so
// that both look the same. An unknown security falls back to its inter code.
QString TfrmMainRealDeal::ParentNodeCaption(const TDataPushItemRealDeal& Item) const
{
    const RStockinfo* s = Stock(Item.vc_inter_code);
    switch (FModel) {
    case 0:
        return QString::number(Item.l_realdeal_serial_no);
    case 1:
        return QString::number(Item.l_entrust_serial_no);
    case 2:
        return s ? Text(s->ReportCode) : Item.vc_inter_code;
    case 3:
    case 5:
        return (s ? Text(s->ReportCode) : Item.vc_inter_code) + QLatin1Char('[') +
               DirectionName(s ? Text(s->Market) : QString(), Item.c_entrust_direction) + QLatin1Char(']');
    default:
        return QString::number(Item.l_daily_instruction_no);
    }
}

// Fills the current record, which must be in edit, with what PrepareLoadedRows gives a loaded
// deal. Level, caption and identity are left to AppendDealRow because they depend on the place in
// the tree.
void TfrmMainRealDeal::WriteItemToRow(const TDataPushItemRealDeal& Item)
{
    const TMergeRow& f = *f_;
    const RStockinfo* s = Stock(Item.vc_inter_code);
    f.Date.SetValue(Item.l_date);
    f.Time.SetValue(Item.l_business_time);
    f.Serial.SetValue(Item.l_realdeal_serial_no);
    f.Entrust.SetValue(Item.l_entrust_serial_no);
    f.Instruction.SetValue(Item.l_daily_instruction_no);
    f.Code.SetValue(Item.vc_inter_code);
    f.Report.SetValue(s ? Text(s->ReportCode) : QString());
    f.Market.SetValue(s ? Text(s->Market) : QString());
    f.StockName.SetValue(s ? Text(s->Name) : QString());
    f.Currency.SetValue(CurrencyName(s));
    f.Fund.SetValue(Item.l_fund_id);
    f.Asset.SetValue(Item.l_asset_id);
    f.FundName.SetValue(FundName(QString::number(Item.l_fund_id), TNameFallback::Empty));
    if (FAccountMode != 1)
        f.AssetName.SetValue(AssetName(QString::number(Item.l_asset_id), TNameFallback::Empty));
    f.Direction.SetValue(Item.c_entrust_direction);
    f.DirName.SetValue(DirectionName(s ? Text(s->Market) : QString(), Item.c_entrust_direction));
    f.EntrustAmount.SetValue(double(Item.l_entrust_amount));
    f.Amount.SetValue(double(Item.l_deal_amount));
    f.Price.SetValue(Item.en_deal_price);
    f.LastPrice.SetValue(0.0);
    const double multiplier = Multiplier(s);
    // Two contracts at 3500 with a multiplier of 300 give 2100000. For directions "5" and "6" the
    // face value takes the place of the price, so 10 at a face value of 100 give 1000.
    double balance = Item.l_deal_amount * Item.en_deal_price;
    if (IsRepo(Item.c_entrust_direction))
        balance = Item.l_deal_amount * FaceValue(s);
    else if (multiplier > 0)
        balance *= multiplier;
    f.Balance.SetValue(balance);
    f.AvgPrice.SetValue(multiplier > 0 ? DivideOrDefault(0, multiplier * Item.l_deal_amount, balance)
                                       : DivideOrDefault(0, Item.l_deal_amount, balance));
    const double fees[] = {Item.en_fee_yj, Item.en_fee_yh, Item.en_fee_gh,  Item.en_fee_jy,
                           Item.en_fee_js, Item.en_fee_zg, Item.en_fee_js2, Item.en_fee_jg};
    for (size_t i = 0; i < std::size(kEightFees); ++i)
        f.Fees[i]->SetValue(fees[i]);
    f.FeeTotal.SetValue(Item.en_fee_total);
    f.Subscribe.SetValue(Item.vc_subscribe);
    f.Inserted.SetValue(0);
    ComputeClearAndCost(kwqrybase);
}

// Turns a row back into a deal so that MakeParentOfDeal can write it a second time. The values are
// read by row number, which leaves the current record where it is.
void TfrmMainRealDeal::ReadItemFromRow(TDataPushItemRealDeal& Item, int RecNo)
{
    const TMergeRow& f = *f_;
    const int r = RecNo - 1;
    Item.l_date = int(f.I(r, f.Date));
    Item.l_business_time = int(f.I(r, f.Time));
    Item.l_realdeal_serial_no = int(f.I(r, f.Serial));
    Item.l_entrust_serial_no = int(f.I(r, f.Entrust));
    Item.l_daily_instruction_no = int(f.I(r, f.Instruction));
    Item.vc_inter_code = f.S(r, f.Code);
    Item.l_fund_id = int(f.I(r, f.Fund));
    Item.l_asset_id = int(f.I(r, f.Asset));
    Item.c_entrust_direction = f.S(r, f.Direction);
    Item.l_entrust_amount = int(f.I(r, f.EntrustAmount));
    Item.l_deal_amount = int(f.I(r, f.Amount));
    Item.en_deal_price = f.D(r, f.Price);
    double* fees[] = {&Item.en_fee_yj, &Item.en_fee_yh, &Item.en_fee_gh,  &Item.en_fee_jy,
                      &Item.en_fee_js, &Item.en_fee_zg, &Item.en_fee_js2, &Item.en_fee_jg};
    for (size_t i = 0; i < std::size(kEightFees); ++i)
        *fees[i] = f.D(r, *f.Fees[i]);
    Item.en_fee_total = f.D(r, f.FeeTotal);
    Item.vc_subscribe = f.S(r, f.Subscribe);
}

// Adds a deal at the end of the page and returns its record number, counted from 1. The level goes
// in before the identity, which contains it, and the row is posted before it is indexed, because
// the index reads it from the page.
int TfrmMainRealDeal::AppendDealRow(const TDataPushItemRealDeal& Item, int Level)
{
    const TMergeRow& f = *f_;
    kwqrybase->Append();
    WriteItemToRow(Item);
    f.Level.SetValue(Level);
    f.Caption.SetValue(FModel == 3 || FModel == 5 ? ParentNodeCaption(Item) : QString());
    f.SetRowIdentity();
    kwqrybase->Post();
    IndexRow(kwqrybase->RecordCount());
    return kwqrybase->RecordCount();
}

// Index 0 puts the node first below its parent and -1 puts it last; a null parent makes it a top
// row. A record that already had a node is mapped to the new one.
TjwTreeNode* TfrmMainRealDeal::AddRowNode(TjwTreeNode* Parent, int RecNo, const QString& Caption, int Index)
{
    TjwTreeNode* node = kwtrqrybase->GetRootNode()->AddStockNode(Parent, Caption, Index, RecNo);
    nodeOfRow_.insert(RecNo, node);
    return node;
}

// The tree keeps its own copy of a row's fields. Without this a changed parent would go on showing
// its old sums.
void TfrmMainRealDeal::RefreshTreeRow(int RecNo)
{
    if (TjwTreeNode* node = NodeOfRow(RecNo); node && node->RowData)
        node->RowData->ClearFields();
}

// Called once for each merged deal, however many parent rows or copies the merge wrote.
void TfrmMainRealDeal::CountDeal()
{
    FRowsShown += 1;
    if (!applying_)
        ShowPagerInfo();
}

// Keep-if-same of one field of the current row against a deal's value.
namespace {
// Once a field is -1 it stays so: with fund 10 in the parent, a deal of fund 10 changes nothing,
// one of fund 20 makes it -1, and a later deal of fund 10 still differs from -1.
void KeepIfSame(TKwField& Field, const QVariant& Value, bool Text)
{
    if (Text ? Field.AsString() != Value.toString() : Field.AsString() != QString::number(Value.toLongLong()))
        Field.SetValue(Text ? QVariant(u"-1"_qs) : QVariant(-1));
}
}  // namespace

// Adds a deal to an existing parent from the parent's own totals, without reading the children
// again. It must therefore run exactly once for each deal and parent.
void TfrmMainRealDeal::UpdateParentFromItem(int RecNo, const TDataPushItemRealDeal& Item)
{
    const TMergeRow& f = *f_;
    const RStockinfo* s = Stock(Item.vc_inter_code);
    kwqrybase->SetRecNo(RecNo);
    kwqrybase->Edit();
    // Compared before the next step can overwrite the code with the mark.
    const bool sameSecurity = f.Code.AsString() == Item.vc_inter_code;
    KeepIfSame(f.Code, Item.vc_inter_code, true);
    KeepIfSame(f.Market, s ? Text(s->Market) : QString(), true);
    KeepIfSame(f.Direction, Item.c_entrust_direction, true);
    KeepIfSame(f.Date, Item.l_date, false);
    KeepIfSame(f.Fund, Item.l_fund_id, false);
    KeepIfSame(f.Asset, Item.l_asset_id, false);
    KeepIfSame(f.Time, Item.l_business_time, false);
    KeepIfSame(f.Entrust, Item.l_entrust_serial_no, false);
    f.Report.SetValue(sameSecurity && s ? Text(s->ReportCode) : QString());
    const double amount = f.Amount.AsFloat() + Item.l_deal_amount;
    // An order that is already on the page has its amount in the sums. A second deal of the same
    // order therefore raises the deal amount but not the entrust amount.
    if (!FEntrustSerials.contains(Item.l_entrust_serial_no))
        f.EntrustAmount.SetValue(f.EntrustAmount.AsFloat() + Item.l_entrust_amount);
    WriteJoinedTotals(Item, s, amount,
                      IsRepo(f.Direction.AsString()) ? amount * FaceValue(s)
                                                     : f.Balance.AsFloat() + Item.l_deal_amount * Item.en_deal_price);
    ComputeClearAndCost(kwqrybase);
    kwqrybase->Post();
    RefreshTreeRow(RecNo);
}

// A parent joined by a deal: its amount and balance, the deal's fees added, the push mark and
// the names of what its children still share.
void TfrmMainRealDeal::WriteJoinedTotals(const TDataPushItemRealDeal& Item, const RStockinfo* Security, double Amount,
                                         double Balance)
{
    // Expects the parent as the current record in edit, with its kept fields already brought up to
    // date, since the names are looked up from them.
    const TMergeRow& f = *f_;
    f.Amount.SetValue(Amount);
    f.Balance.SetValue(Balance);
    f.Price.SetValue(DivideOrDefault(0, Amount, Balance));
    const double fees[] = {Item.en_fee_yj, Item.en_fee_yh, Item.en_fee_gh,  Item.en_fee_jy,
                           Item.en_fee_js, Item.en_fee_zg, Item.en_fee_js2, Item.en_fee_jg};
    for (size_t i = 0; i < std::size(kEightFees); ++i)
        f.Fees[i]->SetValue(f.Fees[i]->AsFloat() + fees[i]);
    f.FeeTotal.SetValue(f.FeeTotal.AsFloat() + Item.en_fee_total);
    // This is what turns a former deal into a parent: the footer leaves it out from now on, and
    // the next push for the group joins it instead of converting it again.
    f.Inserted.SetValue(1);
    f.Subscribe.SetValue(QStringLiteral("1"));
    f.FundName.SetValue(FundName(f.Fund.AsString(), TNameFallback::Empty));
    if (FAccountMode != 1)
        f.AssetName.SetValue(AssetName(f.Asset.AsString(), TNameFallback::Empty));
    f.DirName.SetValue(DirectionName(f.Market.AsString(), f.Direction.AsString()));
    const RStockinfo* own = Mixed(f.Code.AsString()) ? nullptr : Security;
    f.Currency.SetValue(CurrencyName(own));
    f.StockName.SetValue(own ? Text(own->Name) : QString());
}

// Case 3 (and 5 one level down): the deal D at RecNo becomes the parent of the pushed deal and
// of a copy of itself; the tree shows the pushed deal first.
void TfrmMainRealDeal::MakeParentOfDeal(int RecNo, const TDataPushItemRealDeal& Item, int Level)
{
    // The row keeps its record number and its node, so references to the group stay valid. Level
    // is the row's own level, and its two children go one below.
    const TMergeRow& f = *f_;
    TjwTreeNode* node = NodeOfRow(RecNo);
    if (!node) {
        return;
    }
    // The deal is copied before its row is overwritten with totals; afterwards its own values
    // could not be recovered.
    TDataPushItemRealDeal d;
    ReadItemFromRow(d, RecNo);
    // Saved apart because neither ReadItemFromRow nor WriteItemToRow handles the technical service
    // fee; the copy would lose it.
    const double ownQt = f.D(RecNo - 1, f.FeeQt);
    const int childLevel = Level + 1;
    // In model 5 a child at level 2 that belongs to another fund stands for that fund and is named
    // after it. Other children show their deal number.
    const auto childCaption = [&](const TDataPushItemRealDeal& child) {
        return FModel == 5 && childLevel == 2 && child.l_fund_id != d.l_fund_id
                   ? FundCaption(child.l_fund_id)
                   : QString::number(child.l_realdeal_serial_no);
    };
    const int pushed = AppendDealRow(Item, childLevel);
    AddRowNode(node, pushed, childCaption(Item), -1);
    const int copy = AppendDealRow(d, childLevel);
    kwqrybase->SetRecNo(copy);
    kwqrybase->Edit();
    f.FeeQt.SetValue(ownQt);
    kwqrybase->Post();
    AddRowNode(node, copy, childCaption(d), -1);

    const RStockinfo* s = Stock(Item.vc_inter_code);
    const RStockinfo* ds = Stock(d.vc_inter_code);
    // Back to the original row, since appending the children has moved the current record. It
    // still holds the old deal's values, and KeepIfSame compares the pushed deal with those.
    kwqrybase->SetRecNo(RecNo);
    kwqrybase->Edit();
    const bool sameSecurity = d.vc_inter_code == Item.vc_inter_code;
    KeepIfSame(f.Code, Item.vc_inter_code, true);
    KeepIfSame(f.Date, Item.l_date, false);
    KeepIfSame(f.Time, Item.l_business_time, false);
    KeepIfSame(f.Fund, Item.l_fund_id, false);
    KeepIfSame(f.Asset, Item.l_asset_id, false);
    if ((s ? Text(s->Market) : QString()) != (ds ? Text(ds->Market) : QString()))
        f.Market.SetValue(u"-1"_qs);
    KeepIfSame(f.Direction, Item.c_entrust_direction, true);
    KeepIfSame(f.Entrust, Item.l_entrust_serial_no, false);
    f.Serial.SetValue(-1);
    f.Report.SetValue(sameSecurity && s ? Text(s->ReportCode) : QString());
    const double amount = double(d.l_deal_amount) + Item.l_deal_amount;
    // Starts from the old deal's order and adds the pushed one's only when it is a different order
    // that the page has not counted yet.
    double entrustAmount = d.l_entrust_amount;
    if (Item.l_entrust_serial_no != d.l_entrust_serial_no && !FEntrustSerials.contains(Item.l_entrust_serial_no))
        entrustAmount += Item.l_entrust_amount;
    f.EntrustAmount.SetValue(entrustAmount);
    WriteJoinedTotals(Item, s, amount,
                      IsRepo(f.Direction.AsString())
                          ? amount * FaceValue(s)
                          : Item.l_deal_amount * Item.en_deal_price + d.l_deal_amount * d.en_deal_price);
    f.Level.SetValue(Level);
    f.SetRowIdentity();
    ComputeClearAndCost(kwqrybase);
    kwqrybase->Post();
    RefreshTreeRow(RecNo);
}

// Tells how a pushed deal fits into model 5: 1 opens a group, 2 joins the security parent, 3 turns
// a lone deal into a parent, 4 splits a one-fund group, 5 turns a fund's only deal into a fund
// parent, 6 joins a fund parent, and 0 changes nothing. Found is the 0-based row to work on.
// FundCaptions asks for the fund's name as the caption of the new child.
int TfrmMainRealDeal::LocateFundGroup(const TDataPushItemRealDeal& Item, int& Found, bool& FundCaptions) const
{
    const TMergeRow& f = *f_;
    const std::vector<int>* rows = RowsOfGroup(GroupKey(Item));
    const int first = rows ? rows->front() : -1;
    Found = first;
    FundCaptions = false;
    if (first < 0)
        return 1;
    if (!f.Made(first))
        return f.I(first, f.Level) == 1 ? 3 : 0;
    // One fund holds the whole group and the deal belongs to it, so no fund level is needed and
    // the deal goes directly below the security.
    if (f.I(first, f.Fund) == Item.l_fund_id && f.I(first, f.Level) == 1)
        return 2;
    // Under a security parent: a fund parent of the deal's fund, else its one deal at level 2.
    const QString key = GroupKey(Item);
    const int fundRow = fundRowOf_.value(key + QChar(0x03) + QString::number(Item.l_fund_id), -1);
    if (fundRow >= 0 && f.I(fundRow, f.Level) == 2) {
        Found = fundRow;
        return f.Made(fundRow) ? 6 : 5;
    }
    // A group of one fund splits by fund; one of several funds takes the deal as its fund's row.
    if (f.I(first, f.Fund) != -1)
        return 4;
    FundCaptions = true;
    return 2;
}

// Sorts a pushed deal into the loaded page. Returns false when it is already there or cannot be
// placed, and that check on the serial makes it harmless to receive a deal twice or to find a
// queued one on a fresh page.
bool TfrmMainRealDeal::ApplyPushedDeal(TDataPushItemRealDeal& Item)
{
    if (!kwqrybase->Active() || !kwtrqrybase->Active() || FModel > 5)
        return false;
    if (!f_)
        f_ = std::make_unique<TMergeRow>(kwqrybase);
    const TMergeRow& f = *f_;
    // A deal already shown.
    if (serialRow_.contains(Item.l_realdeal_serial_no))
        return false;
    // A new deal goes to its group: a new group, one not built yet, or one built.
    int found = -1, kase = 1;
    bool fundCaptions = false;
    if (FModel == 5) {
        kase = LocateFundGroup(Item, found, fundCaptions);
    } else if (FModel != 0) {
        const std::vector<int>* rows = RowsOfGroup(GroupKey(Item));
        found = rows ? rows->front() : -1;
        // A made row at the front is a group that already has a parent. A plain deal there stands
        // alone and becomes one.
        kase = found < 0 ? 1 : f.Made(found) ? 2 : 3;
    }
    const int recNo = found + 1;
    switch (kase) {
    case 0:
        return true;
    case 1: {
        const int row = AppendDealRow(Item, 1);
        // A new group goes to the top of the tree, although its row stands at the end of the page,
        // so the operator sees it at once.
        AddRowNode(nullptr, row, ParentNodeCaption(Item), 0);
        kwtrqrybase->First();
        break;
    }
    case 2: {
        TjwTreeNode* parent = NodeOfRow(recNo);
        // The parent is updated before the deal is appended, while the set of counted orders does
        // not yet contain the deal's own.
        UpdateParentFromItem(recNo, Item);
        const int row = AppendDealRow(Item, 2);
        if (parent)
            AddRowNode(parent, row, fundCaptions ? FundCaption(Item.l_fund_id) : QString::number(Item.l_realdeal_serial_no),
                       0);
        break;
    }
    case 3:
        MakeParentOfDeal(recNo, Item, 1);
        break;
    case 4: {
        // A one-fund group meets another fund: its deals move under a parent of their fund.
        TjwTreeNode* parent = NodeOfRow(recNo);
        if (!parent)
            break;
        // With fund 10 in the group and a push for fund 20, the old parent's values become the row
        // for fund 10. They have to be saved before the update mixes them with the new deal.
        std::vector<QVariant> former(size_t(kwqrybase->FieldCount()));
        for (int i = 0; i < kwqrybase->FieldCount(); ++i)
            former[size_t(i)] = kwqrybase->ValueAt(found, i);
        // The numbers are copied out first, because deleting a node below changes the list being
        // walked.
        std::vector<int> children;
        for (TjwTreeNode* c : parent->Children())
            if (c->RowData)
                children.push_back(c->RowData->SourceRecNo);
        UpdateParentFromItem(recNo, Item);
        kwqrybase->Append();
        for (int i = 0; i < kwqrybase->FieldCount(); ++i)
            kwqrybase->Fields(i).SetValue(former[size_t(i)]);
        f.Level.SetValue(2);
        f.Inserted.SetValue(1);
        f.Serial.SetValue(-1);
        f.Entrust.SetValue(-1);
        f.Caption.SetValue(FundCaption(former[size_t(f.Fund.Index())].toLongLong()));
        f.SetRowIdentity();
        kwqrybase->Post();
        const int fundRow = kwqrybase->RecordCount();
        IndexRow(fundRow);
        TjwTreeNode* fundNode = AddRowNode(parent, fundRow, f.Caption.AsString(), 0);
        // The deals keep their rows and record numbers; only their nodes are made again below the
        // fund parent, and their level goes from 2 to 3.
        for (int child : children) {
            kwtrqrybase->DeleteNode(NodeOfRow(child));
            nodeOfRow_.remove(child);
            kwqrybase->SetRecNo(child);
            kwqrybase->Edit();
            f.Level.SetValue(3);
            f.SetRowIdentity();
            kwqrybase->Post();
            AddRowNode(fundNode, child, f.Serial.AsString(), -1);
        }
        const int row = AppendDealRow(Item, 2);
        AddRowNode(parent, row, FundCaption(Item.l_fund_id), 0);
        break;
    }
    case 5:
    case 6: {
        // found is the deal's fund row under the security parent that begins the group.
        const int securityRow = RowsOfGroup(GroupKey(Item))->front() + 1;
        // Both parents take the deal: first the security parent, then the fund row, either by
        // converting it or by adding to it.
        UpdateParentFromItem(securityRow, Item);
        if (kase == 5) {
            MakeParentOfDeal(recNo, Item, 2);
        } else {
            TjwTreeNode* fundNode = NodeOfRow(recNo);
            UpdateParentFromItem(recNo, Item);
            const int row = AppendDealRow(Item, 3);
            if (fundNode)
                AddRowNode(fundNode, row, QString::number(Item.l_realdeal_serial_no), 0);
        }
        break;
    }
    default:
        return false;
    }
    // Entered only after the merge. In cases 5 and 6 two parents are updated, and both must still
    // see the order as new, or the second would miss its entrust amount.
    FEntrustSerials.insert(Item.l_entrust_serial_no);
    CountDeal();
    return true;
}

// ---- factories ------------------------------------------------------------------------------

namespace {

// What sets one kind of pane apart. The flags are single characters separated by commas, as
// LaunchFlagCondition demands. An empty layout name means that no layout is restored or saved.
struct TDealPaneKind {
    const char* LaunchFlags;
    const char* LayoutName;
    quint8 PaneKind;
    quint8 Model;
    bool HideToolBar, HideTop;
};

// Common ground of the factories. It only prepares the pane; the subscription and the first query
// wait until it is shown.
TfrmMainRealDeal* MakePane(QWidget* owner, const TDealPaneKind& kind)
{
    auto* pane = new TfrmMainRealDeal(owner);
    pane->FModel = 2;
    pane->FLaunchFlags = QStringLiteral("1");
    pane->FLockKey = QStringLiteral("MutexFmrdOper") + (owner ? owner->objectName() : QString()) + MakeUniqueKey();
    pane->LogEnabled = false;
    pane->btnShowLog->hide();
    pane->btnTest->hide();
    pane->FLaunchFlags = QString::fromLatin1(kind.LaunchFlags);
    pane->FLayoutName = QString::fromLatin1(kind.LayoutName);
    pane->FPaneKind = kind.PaneKind;
    // The model goes through SetDisplayModel so that its columns follow. When it equals the 2 set
    // above, the call does nothing and FormShow applies the columns.
    pane->SetDisplayModel(kind.Model);
    pane->pnl1->hide();
    pane->ToolBar1->setVisible(!kind.HideToolBar);
    pane->pnltop->setVisible(!kind.HideTop);
    return pane;
}

// Maps a model from outside the range 0 to 5 to model 2, so -1 and 9 both give 2 while 4 stays 4.
quint8 ModelOf(int Model)
{
    return Model >= 0 && Model <= 5 ? quint8(Model) : 2;
}

}  // namespace

// Groups by order and hides three fees. The column number comes from the field, so it stays right
// if the column table is rearranged.
TfrmMainRealDeal* CreateRealDealPaneSingleFund(QWidget* Host, int Kind)
{
    TfrmMainRealDeal* p = MakePane(Host, {"I", "TfrmMainRealDeal_SingEnt_Fund", quint8(Kind), 1, true, true});
    p->SetCaption(QStringLiteral("成交查询"));
    for (const char* name : {"en_fee_yj", "en_fee_yh", "en_fee_gh"})
        p->DBGridEh1->header()->setSectionHidden(p->kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index, true);
    return p;
}

// Keeps the tool bar and the model buttons, and places the pane in the sheet's layout, which is
// made here if the sheet has none.
TfrmMainRealDeal* CreateRealDealPaneCombi(QWidget* Sheet, int Model)
{
    TfrmMainRealDeal* p = MakePane(Sheet, {"A", "TfrmMainRealDeal_Combi", 0, ModelOf(Model), false, false});
    if (Sheet) {
        if (!Sheet->layout()) {
            auto* fill = new QVBoxLayout(Sheet);
            fill->setContentsMargins(0, 0, 0, 0);
        }
        Sheet->layout()->addWidget(p);
    }
    // Changing the window flags hides a widget in Qt, so the pane has to be made visible again
    // afterwards.
    p->setWindowFlags(Qt::Widget);
    p->setVisible(true);
    return p;
}

// The top panel with the model buttons is hidden, so the model passed in stays for the life of the
// pane unless code changes it.
TfrmMainRealDeal* CreateRealDealPaneMulti(QWidget* Host, int Model)
{
    TfrmMainRealDeal* p = MakePane(Host, {"3", "TfrmMainRealDeal_Multi", 0, ModelOf(Model), false, true});
    p->SetCaption(QStringLiteral("成交查询"));
    return p;
}

// Kind 1 groups by instruction, kind 2 groups by order and accepts two launch flags, and other
// kinds group by security. The kind is kept in FPaneKind, where CountCondition reads it.
TfrmMainRealDeal* CreateRealDealPaneSingle(QWidget* Host, int Kind)
{
    TfrmMainRealDeal* p = Kind == 1   ? MakePane(Host, {"H", "TfrmMainRealDeal_SingEnt_Instr", 1, 4, true, true})
                          : Kind == 2 ? MakePane(Host, {"1,4", "TfrmMainRealDeal_SingEnt_Free", 2, 1, true, true})
                                      : MakePane(Host, {"1", "", quint8(Kind), 2, true, true});
    p->SetCaption(QStringLiteral("成交查询"));
    return p;
}

// Groups by security and direction, and keeps the tool bar while the model buttons stay hidden.
TfrmMainRealDeal* CreateRealDealPaneRapid(QWidget* Sheet)
{
    TfrmMainRealDeal* p = MakePane(Sheet, {"6", "TfrmMainRealDeal_Rapid", 0, 3, false, true});
    p->SetCaption(QStringLiteral("成交查询"));
    return p;
}

// FormShow recognises this pane by its launch flag and hides the technical service fee again
// there, after the layout has been restored.
TfrmMainRealDeal* CreateRealDealPaneSpreadTrade(QWidget* Sheet)
{
    TfrmMainRealDeal* p = MakePane(Sheet, {"D", "TfrmMainRealDeal_SpreadTrade", 0, 3, true, true});
    p->SetCaption(QStringLiteral("成交查询"));
    QHeaderView* header = p->DBGridEh1->header();
    header->setSectionHidden(p->kwtrqrybase->FieldByName(QStringLiteral("en_fee_qt")).Index, true);
    header->setSectionHidden(p->kwtrqrybase->FieldByName(QStringLiteral("en_avg_dealprice")).Index, false);
    return p;
}

// Enters the factory in the desk's table, so the desk can create the pane through a plain function
// that returns a TDeskPane. The desk's mode is passed on as the kind.
void InstallRealDealPaneFactories()
{
    TradeDeskFactories().CreateRealDealPaneSingle = [](TfrmTradeMain* host, int mode) -> TDeskPane* {
        return CreateRealDealPaneSingle(host, mode);
    };
}

}  // namespace orders

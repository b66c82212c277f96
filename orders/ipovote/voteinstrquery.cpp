/*
 * Reads the open vote instructions with one SQL statement, groups them and shows them as a tree of
 * vote code, motion and account or unit. QueryData turns the result into texts, BuildGroupRows
 * adds the header rows, and rows_ keeps that flat list; the dataset is filled from it in the same
 * order, so BuildTree can point its nodes at the records by position. A double click goes the
 * other way: ChosenLines looks up the shown row's key in rows_ and collects the instruction rows
 * around it. The grouping rests on the sort order of the SQL, and a timer repeats the query after
 * the form is shown.
 */
#include "orders/ipovote/voteinstrquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "orders/ipovote/ipopanes.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/ipovote/votetext.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QTimer>

namespace orders {

namespace {

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger;

// In the grid's order; from vc_inter_code on the fields the grid never shows.
constexpr TDataGridColumn kColumns[] = {
    // An opinion of the ordinary vote or a count of votes.
    {.field = "l_amount", .type = kS, .title = "投票结果"},
    {.field = "c_entrust_execute_status", .type = kS, .title = "委"},
    {.field = "c_market_no", .type = kS, .title = "市场"},
    {.field = "l_direct_operator", .type = kS, .title = "下达人"},
    {.field = "vc_fund_name", .type = kS, .title = "账户"},
    {.field = "l_begin_date", .type = kS, .title = "开始日期"},
    {.field = "l_end_date", .type = kS, .title = "结束日期"},
    {.field = "l_direct_date", .type = kS, .title = "下达日期"},
    {.field = "l_direct_time", .type = kS, .title = "下达时间"},
    {.field = "vc_inter_code", .type = kS, .title = "证券内码", .shown = false},
    {.field = "vc_report_code", .type = kS, .title = "投票代码", .shown = false},
    {.field = "en_price1", .type = kS, .title = "议案编号", .shown = false},
    {.field = "vc_stock_name", .type = kS, .title = "投票名称", .shown = false},
    {.field = "c_deal_execute_status", .type = kS, .title = "成", .shown = false},
    {.field = "l_fund_id", .type = kS, .title = "账户", .shown = false},
    {.field = "l_asset_id", .type = kS, .title = "单元", .shown = false},
    {.field = "en_uplimited_price", .type = kS, .title = "", .shown = false},
    {.field = "l_daily_instruction_no", .type = kS, .title = "", .shown = false},
    {.field = "l_index_daily_modify", .type = kS, .title = "", .shown = false},
    {.field = "vc_summary", .type = kS, .title = "", .shown = false},
    {.field = "l_combi_id", .type = kS, .title = "", .shown = false},
    {.field = "vc_asset_name", .type = kS, .title = "单元", .shown = false},
    {.field = "l_layer_num", .type = kI, .title = "", .shown = false},
    {.field = "l_is_insert", .type = kI, .title = "", .shown = false},
    {.field = "vc_display_title", .type = kS, .title = "", .shown = false},
    {.field = "vc_asset_caption", .type = kS, .title = "", .shown = false},
    {.field = "vc_identify_field", .type = kS, .title = "", .shown = false},
};

// Position of a field in kColumns, which is also its position in a TVoteInstrRow. A name that is
// not in the table gives -1, which is no valid index into a row, so callers must pass names listed
// in kColumns.
int Col(const char* Name)
{
    static QHash<QString, int> at = [] {
        QHash<QString, int> h;
        for (size_t i = 0; i < std::size(kColumns); ++i)
            h.insert(QLatin1String(kColumns[i].field), int(i));
        return h;
    }();
    return at.value(QLatin1String(Name), -1);
}

// Row key made of vote code, motion, unit and layer. The layer is one digit at the very end, so a
// header and the rows below it differ even where their other parts agree: code 738000, motion 1,
// unit 12 on layer 3 gives "738000|1|123".
QString Key(const TVoteInstrRow& r)
{
    return r[Col("vc_report_code")] + QLatin1Char('|') + r[Col("en_price1")] + QLatin1Char('|') + r[Col("l_asset_id")] +
           r[Col("l_layer_num")];
}

// The value all rows share, or "-1".
QString Common(const std::vector<TVoteInstrRow>& Rows, size_t From, size_t To, int Field)
{
    // The range must hold at least one row, since the first one is read before the loop. A single
    // row trivially shares its own value.
    const QString first = Rows[From][Field];
    for (size_t i = From + 1; i < To; ++i)
        if (Rows[i][Field] != first)
            return QStringLiteral("-1");
    return first;
}

// Makes a header from the first row of the range From to To (To excluded). Fields not compared
// below keep that first row's value, so they say nothing about the other rows of the group.
TVoteInstrRow Header(const std::vector<TVoteInstrRow>& Rows, size_t From, size_t To, int Layer)
{
    TVoteInstrRow h = Rows[From];
    const char* common2[] = {"l_fund_id", "l_asset_id", "l_direct_date", "l_direct_time"};
    const char* common1[] = {"l_begin_date",  "l_end_date",    "l_fund_id", "l_asset_id",
                             "l_direct_date", "l_direct_time", "en_price1"};
    // A motion header leaves the begin date, end date and motion number of its first row as they
    // are, while a code header compares these too. A code with motions 1 and 2 therefore gets "-1"
    // as its motion.
    if (Layer == 2)
        for (const char* f : common2)
            h[Col(f)] = Common(Rows, From, To, Col(f));
    else
        for (const char* f : common1)
            h[Col(f)] = Common(Rows, From, To, Col(f));
    // A name may only stand where its id is shared. Rows of one account but two units keep the
    // account name and lose both unit texts; rows of different accounts lose all three.
    for (const char* f : {"vc_fund_name", "vc_asset_name", "vc_asset_caption"})
        if (h[Col("l_fund_id")] == u"-1" || (h[Col("l_asset_id")] == u"-1" && QLatin1String(f) != "vc_fund_name"))
            h[Col(f)].clear();
    h[Col("l_layer_num")] = QString::number(Layer);
    h[Col("l_is_insert")] = QStringLiteral("1");
    // The key comes last because it reads the motion, unit and layer fields set above.
    h[Col("vc_identify_field")] = Key(h);
    return h;
}

}  // namespace

// Defines the order of the texts in a TVoteInstrRow; Col gives positions in the same order, as
// both are built from kColumns.
const QStringList& VoteInstrFields()
{
    static const QStringList names = [] {
        QStringList n;
        for (const TDataGridColumn& c : kColumns)
            n << QLatin1String(c.field);
        return n;
    }();
    return names;
}

// Only neighbouring rows are grouped, so a code or motion that comes back later in the list would
// get a second header. Three rows of one code with motions 1, 1, 2 come out as the layers 1, 2, 3,
// 3, 2, 3; a single row comes out as 1, 2, 3.
std::vector<TVoteInstrRow> BuildGroupRows(const std::vector<TVoteInstrRow>& Rows)
{
    std::vector<TVoteInstrRow> out;
    out.reserve(Rows.size() * 2);
    const int inter = Col("vc_inter_code"), motion = Col("en_price1");
    for (size_t c = 0; c < Rows.size();) {
        size_t ce = c;
        // The first comparison is of a row with itself, so a group takes at least one row and the
        // outer loop moves on.
        while (ce < Rows.size() && Rows[ce][inter] == Rows[c][inter])
            ++ce;
        out.push_back(Header(Rows, c, ce, 1));
        for (size_t m = c; m < ce;) {
            size_t me = m;
            // Motions are compared as numbers because the field holds text, where "1" and "1.00"
            // would differ.
            while (me < ce && FloatEqual(Rows[me][motion].toDouble(), Rows[m][motion].toDouble()))
                ++me;
            out.push_back(Header(Rows, m, me, 2));
            for (size_t i = m; i < me; ++i) {
                TVoteInstrRow r = Rows[i];
                r[Col("l_layer_num")] = QStringLiteral("3");
                r[Col("l_is_insert")] = QStringLiteral("0");
                r[Col("vc_identify_field")] = Key(r);
                out.push_back(r);
            }
            m = me;
        }
        c = ce;
    }
    return out;
}

TfrmVoteInstrQuery* CreateVoteInstrQuery(QWidget* Host)
{
    auto* q = new TfrmVoteInstrQuery(Host);
    q->pnl1->hide();
    q->pnltop->hide();
    return q;
}

TfrmVoteInstrQuery::TfrmVoteInstrQuery(QWidget* Host) : TfrmMainDetailBase(Host)
{
    // ActiveMenu is a replaceable function, asked on each timer tick. The account mode has to be
    // known before setupUi, which picks the tree column's title by it.
    ActiveMenu = CurrentMenuNo;
    accountMode_ = GetCompanyAccountMode();
    setupUi();
    KeyField = QStringLiteral("vc_identify_field");
}

TfrmVoteInstrQuery::~TfrmVoteInstrQuery()
{
    // The timer goes first so that no refresh is due while the tree and then its dataset are
    // closed.
    tmrRefresh->stop();
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmVoteInstrQuery::setupUi()
{
    setObjectName(QStringLiteral("frmVoteInstrQuery"));
    SetCaption(QStringLiteral("投票指令查询"));
    kwqrybase->SetCheckFieldExist(false);
    AddQueryColumns(kColumns, {}, {"l_amount"});
    HideQueryColumns(kColumns);
    kwtrqrybasetheLayerField->DisplayLabel = accountMode_ == 1 ? QStringLiteral("投票代码/议案/账户")
                                                               : QStringLiteral("投票代码/议案/单元");
    const std::map<QString, QString> kinds{{QStringLiteral("c_entrust_execute_status"), QStringLiteral("1001")}};
    DBGridEh1->setItemDelegate(new TIpoStatusDelegate(this, kinds));
    DBGridEh1->viewport()->installEventFilter(this);
    // The tree's captions ("[738000]浦发投票", the accounts under it) read whole.
    KeepColumnsFitted(DBGridEh1);
    // -1, as 0 and the open ends, is no day to show.
    const auto dateText = [](int, const QString& value) {
        // Headers carry "-1" where the rows below differ, and that marker must not reach the date
        // formatter.
        return value.trimmed() == u"-1" ? QString() : FormatIntDayText(value);
    };
    for (const char* f : {"l_begin_date", "l_end_date", "l_direct_date"})
        kwtrqrybase->FieldByName(QLatin1String(f)).OnGetText = dateText;
    kwtrqrybase->FieldByName(QStringLiteral("l_direct_time")).OnGetText = [](int, const QString& value) {
        const QString v = value.trimmed();
        return v.isEmpty() || v == u"-1" ? QString() : FormatIntTimeText(v);
    };
    kwtrqrybase->FieldByName(QStringLiteral("c_market_no")).OnGetText = [](int, const QString& value) {
        return MarketName(value, TNameFallback::Mixed);
    };
    kwtrqrybase->FieldByName(QStringLiteral("vc_fund_name")).OnGetText = [](int, const QString& value) { return value; };
    kwtrqrybase->FieldByName(QStringLiteral("l_amount")).OnGetText = [](int, const QString& value) {
        // A value from 1 to 3 shows as the opinion's name, a larger one as a count, such as 30000
        // as "30,000".
        return value.trimmed().isEmpty() ? QString() : VoteValueText(value.trimmed().toInt());
    };
    kwtrqrybase->FieldByName(QStringLiteral("l_direct_operator")).OnGetText = [](int, const QString& value) {
        return OperatorName(value, TNameFallback::Code);
    };
    // BuildTree works from rows_, so rows_ must be filled before the tree is opened.
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });
}

QString TfrmVoteInstrQuery::InstructionSql() const
{
    // The company number is parsed and put back as a number, so text that is not a whole number,
    // or is negative, throws here and does not get into the statement.
    QString company;
    GetCompanyNo(company);
    bool ok = false;
    const qint64 companyNo = company.trimmed().toLongLong(&ok);
    if (!ok || companyNo < 0)
        throw KwError(QStringLiteral("公司编号[%1]无效").arg(company));
    // The order by clause is part of the contract with BuildGroupRows: security first, then
    // motion. Only accounts the operator has the right for are selected, and instructions whose
    // end date lies before sf_init_date drop out.
    return QStringLiteral(
               "select a.vc_inter_code, c.vc_report_code, c.vc_stock_name, c.c_market_no, e.l_fund_id, d.l_combi_id, "
               "d.l_asset_id, c.en_uplimited_price, a.c_entrust_execute_status, a.c_deal_execute_status, a.en_price1, "
               "a.l_amount, a.l_daily_instruction_no, a.l_index_daily_modify, b.l_direct_operator, b.l_begin_date, "
               "b.l_end_date, b.l_direct_date, b.l_direct_time, b.vc_summary, e.vc_fund_name, f.vc_asset_name "
               "from tinstructionstock a, tinstruction b, tstockinfo c, tcombi d, tfundinfo e, tAsset f "
               "where a.vc_inter_code = c.vc_inter_code and c.c_stock_type = 'J' "
               "and a.l_daily_instruction_no = b.l_daily_instruction_no "
               "and a.l_index_daily_modify = b.l_index_daily_modify and a.c_entrust_execute_status in ('1','2') "
               "and a.c_deal_execute_status in ('1', '2') and b.c_instruction_status = '1' "
               "and b.c_dispense_status = '2' and a.l_basecombi_id = d.l_combi_id and c.c_market_no in ('1','2') "
               "and d.l_fund_id = e.l_fund_id and d.l_asset_id = f.l_asset_id and b.l_end_date >= sf_init_date "
               "and e.l_company_no = %1 "
               "and d.l_fund_id in (select l_fund_id from topfundright p where p.l_operator_no = %2 "
               "and p.c_layer = '1' and (instr(p.vc_rights, '1') > 0)) "
               "order by vc_inter_code, en_price1 asc, l_fund_id desc, l_asset_id desc")
        .arg(companyNo)
        .arg(OperatorNumberText());
}

void TfrmVoteInstrQuery::QueryData()
{
    kwtrqrybase->Close();
    kwqrybase->Close();
    TKWQuery source;
    source.SetSQLText(InstructionSql());
    source.Open();
    std::vector<TVoteInstrRow> rows;
    const QStringList& fields = VoteInstrFields();
    for (source.First(); !source.Eof(); source.Next()) {
        TVoteInstrRow r;
        for (const QString& f : fields) {
            // Fields the statement does not select, such as the layer, the captions and the key,
            // have no source field and start empty; they are filled below and in BuildGroupRows.
            TKwField* field = source.FindField(f);
            r << (field ? field->AsString().trimmed() : QString());
        }
        r[Col("vc_display_title")] = QLatin1Char('[') + r[Col("vc_report_code")] + QLatin1Char(']') +
                                     r[Col("vc_stock_name")];
        r[Col("vc_asset_caption")] = QLatin1Char('[') + r[Col("vc_fund_name")] + QLatin1Char(']') + r[Col("vc_asset_name")];
        // The motion is brought to its display text before grouping, because the key and the tree
        // caption are both made from this text.
        r[Col("en_price1")] = MotionText(r[Col("en_price1")].toDouble());
        rows.push_back(r);
    }
    rows_ = BuildGroupRows(rows);
    // Without rows both datasets stay closed, which ChosenLines and the double click test for. The
    // query still counts as done.
    if (rows_.empty()) {
        IncQueryCount();
        return;
    }
    kwqrybase->CreateDataSet();
    kwqrybase->BeginUpdate();
    // Records are appended in the order of rows_, so record number i + 1 belongs to rows_[i].
    // BuildTree relies on that.
    for (const TVoteInstrRow& r : rows_) {
        kwqrybase->Append();
        for (int i = 0; i < int(fields.size()); ++i)
            kwqrybase->FieldByName(fields[i]).SetValue(r[i]);
        kwqrybase->Post();
    }
    kwqrybase->EndUpdate();
    kwtrqrybase->Open();
    kwtrqrybase->FullExpand(true);
    IncQueryCount();
}

void TfrmVoteInstrQuery::BuildTree(TDBTreeNode* Root)
{
    TjwTreeNode* code = nullptr;
    TjwTreeNode* motion = nullptr;
    // The last code and motion nodes serve as parents for what follows, which works because
    // headers stand directly before their rows. The final branch puts a row without a parent at
    // the root, so it is not lost.
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TVoteInstrRow& r = rows_[i];
        const int layer = r[Col("l_layer_num")].toInt();
        const QString leaf = accountMode_ == 1 ? r[Col("vc_fund_name")] : r[Col("vc_asset_caption")];
        if (layer == 1)
            code = Root->AddStockNode(nullptr, r[Col("vc_display_title")], -1, int(i) + 1);
        else if (layer == 2 && code)
            motion = Root->AddStockNode(code, r[Col("en_price1")], -1, int(i) + 1);
        else if (layer == 3 && motion)
            Root->AddStockNode(motion, leaf, -1, int(i) + 1);
        else
            Root->AddStockNode(nullptr, leaf, -1, int(i) + 1);
    }
}

void TfrmVoteInstrQuery::FormShow()
{
    TfrmMainDetailBase::FormShow();
    if (kwtrqrybase->Active())
        kwtrqrybase->FullExpand(true);
    // Refreshes every 5 seconds from here until closeEvent or the destructor stops the timer.
    tmrRefresh->setInterval(5000);
    tmrRefresh->start();
}

void TfrmVoteInstrQuery::closeEvent(QCloseEvent* e)
{
    tmrRefresh->stop();
    SaveLayoutAndClose(QStringLiteral("TfrmVoteInstrQuery"));
    TfrmMainDetailBase::closeEvent(e);
}

void TfrmVoteInstrQuery::Reload()
{
    // A second call during a running query returns at once and does not close the datasets under
    // the first one.
    if (busy_)
        return;
    busy_ = true;
    QryBaseDataOpPre();
    try {
        KeepingTreeState([this] { QueryData(); });
    } catch (...) {
        // The failure path undoes the same things as the normal one: AfterRefresh pairs with
        // QryBaseDataOpPre, and busy_ must be cleared or no later refresh would run.
        AfterRefresh();
        busy_ = false;
        throw;
    }
    AfterRefresh();
    busy_ = false;
}

void TfrmVoteInstrQuery::tmrRefreshTimer()
{
    if (!IpoPaneMayReload(this, ActiveMenu()))
        return;
    try {
        Reload();
    } catch (const std::exception& e) {
        // An error in a timed refresh is only logged, since nobody called for it and an exception
        // must not escape into Qt's event loop. The next tick tries again.
        WritePaneLog(QString::fromUtf8(e.what()));
    }
}

RVoteInstrPushData TfrmVoteInstrQuery::ChosenLines(int ShownRow) const
{
    RVoteInstrPushData data;
    const int keyAt = Col("vc_identify_field") + 1;  // the tree column comes first
    if (!kwtrqrybase->Active() || ShownRow < 0 || ShownRow >= kwtrqrybase->RecordCount())
        return data;
    // The row is found by its key because the place of a shown row need not match its place in
    // rows_ once branches are collapsed.
    const QString key = kwtrqrybase->TextAt(ShownRow, keyAt);
    size_t at = 0;
    while (at < rows_.size() && rows_[at][Col("vc_identify_field")] != key)
        ++at;
    if (at == rows_.size())
        return data;
    const int layer = rows_[at][Col("l_layer_num")].toInt();
    const QString inter = rows_[at][Col("vc_inter_code")];
    size_t from = at, to = at + 1;
    // A code header takes all its motions, while a motion header or a single row takes the whole
    // motion. With the layers 1, 2, 3, 3, 2, 3, a click on index 3 walks back to index 1 and stops
    // before index 4, handing over the rows at 2 and 3.
    if (layer == 1) {
        to = at + 1;
        while (to < rows_.size() && rows_[to][Col("l_layer_num")].toInt() > 1)
            ++to;
    } else {
        while (from > 0 && rows_[from][Col("l_layer_num")].toInt() > 2)
            --from;  // up to the motion
        to = from + 1;
        while (to < rows_.size() && rows_[to][Col("l_layer_num")].toInt() > 2)
            ++to;
    }
    for (size_t i = from; i < to; ++i) {
        const TVoteInstrRow& r = rows_[i];
        if (r[Col("l_layer_num")].toInt() != 3 || r[Col("vc_inter_code")] != inter)
            continue;
        RVoteInstrItem l;
        l.FundId = r[Col("l_fund_id")].toInt();
        l.Topic = r[Col("en_price1")].toDouble();
        // In account mode 1 the line stands for the whole account, so no unit is passed on.
        l.UnitId = accountMode_ == 1 ? 0 : r[Col("l_asset_id")].toInt();
        l.Value = ParseVoteTypeName(GetVoteTypeName(r[Col("l_amount")].toInt()));
        l.FundName = r[Col("vc_fund_name")];
        l.UnitName = r[Col("vc_asset_name")];
        l.DailyInstructionNo = r[Col("l_daily_instruction_no")].toInt();
        l.IndexDailyModify = r[Col("l_index_daily_modify")].toInt();
        l.CombiId = r[Col("l_combi_id")].toInt();
        // One value above 3 makes the whole hand-over cumulative, and later lines do not turn it
        // back.
        data.VoteType = l.Value > 3 ? 2 : data.VoteType;
        data.Lines.push_back(l);
    }
    data.InterCode = inter;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // The underlying code stays empty when the stock store or the security is not available; the
    // lines are handed over all the same.
    if (const RStockinfo* s = stocks.get() ? stocks->GetStock(inter) : nullptr)
        data.UnderlyingInterCode = GbkDecode(s->AssetRelativeCode).trimmed();
    return data;
}

void TfrmVoteInstrQuery::DBGridEh1DblClick()
{
    if (!OnInstructionChosen || !kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    const int row = DBGridEh1->currentIndex().row();
    // Without a current row the index is -1, for which ChosenLines returns no lines, and the case
    // ends in the log.
    const RVoteInstrPushData data = ChosenLines(row);
    if (data.Lines.empty()) {
        WritePaneLog(QStringLiteral("数据标签定位出错"));
        return;
    }
    OnInstructionChosen(DBGridEh1, data);
}

bool TfrmVoteInstrQuery::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == DBGridEh1->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        auto* me = static_cast<QMouseEvent*>(Event);
        const QModelIndex index = DBGridEh1->indexAt(me->position().toPoint());
        if (me->button() == Qt::LeftButton && index.isValid() && kwtrqrybase->Active()) {
            // The clicked cell becomes the current one first, because DBGridEh1DblClick reads the
            // row from the current index. Returning false below lets the grid handle the event as
            // well.
            DBGridEh1->setCurrentIndex(index);
            DBGridEh1DblClick();
        }
        return false;
    }
    if (IpoPaneHint(this, Watched, Event, {{QStringLiteral("c_entrust_execute_status"), QStringLiteral("1001")}},
                    QStringLiteral("vc_summary")))
        return true;
    return TfrmMainDetailBase::eventFilter(Watched, Event);
}

}  // namespace orders

/*
 * Shows the IPO instructions as a grouped tree and hands a double-clicked one to whoever has set
 * InstrReceiver. One SQL statement fills the flat query kwqrybase; when the tree kwtrqrybase opens
 * over it, BuildTree groups the records, and CompleteRows then writes captions and keys into the
 * finished nodes. That grouping relies on the sort order of the statement. Reloads go through
 * Reload, whose busy_ flag keeps them from overlapping, and the timer starts only once the form is
 * shown. An empty result leaves the tree closed, so code that reads the tree tests Active() first.
 */
#include "orders/ipovote/ipovoteinstrquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/ipovote/ipopanes.h"

#include <QMouseEvent>
#include <QTimer>

namespace orders {

namespace {

// The entries below that end in false are still needed as tree fields: CompleteRows writes
// vc_inter_code, vc_identify_field and vc_field_name, and the double click reads vc_report_code.
constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// In the grid's order; from vc_inter_code on the fields the grid never shows.
const TDataGridColumn kColumns[] = {
    {"c_entrust_execute_status", kS, 0, "委"},
    {"c_deal_execute_status", kS, 0, "成"},
    {"l_amount", kF, 0, "指令数量", "#,##0"},
    {"en_uplimited_price", kF, 0, "申购价格", "#,##0.00"},
    {"en_balance", kF, 0, "指令金额", "#,##0.00"},
    {"l_daily_instruction_no", kI, 0, "指令序号"},
    {"vc_operator_name", kS, 0, "下达人"},
    {"l_direct_date", kS, 0, "下达日期"},
    {"l_direct_time", kS, 0, "下达时间"},
    {"vc_summary", kS, 0, "备注"},
    {"vc_inter_code", kS, 0, "", "", 0, false},
    {"l_combi_id", kI, 0, "", "", 0, false},
    {"l_begin_date", kS, 0, "", "", 0, false},
    {"vc_fund_name", kS, 0, "", "", 0, false},
    {"vc_asset_name", kS, 0, "", "", 0, false},
    {"l_end_date", kS, 0, "", "", 0, false},
    {"l_index_daily_modify", kI, 0, "", "", 0, false},
    {"vc_identify_field", kS, 0, "", "", 0, false},
    {"vc_report_code", kS, 0, "", "", 0, false},
    {"vc_stock_name", kS, 0, "", "", 0, false},
    {"l_fund_id", kI, 0, "", "", 0, false},
    {"l_asset_id", kI, 0, "", "", 0, false},
    {"l_direct_operator", kS, 0, "下达人", "", 0, false},
    {"vc_field_name", kS, 0, "", "", 0, false},
};

// Built once on the first call and then shared, so the returned reference stays valid for the
// whole run.
const std::map<QString, QString>& StatusKinds()
{
    static const std::map<QString, QString> kinds{{QStringLiteral("c_entrust_execute_status"), QStringLiteral("1001")},
                                                  {QStringLiteral("c_deal_execute_status"), QStringLiteral("1001")}};
    return kinds;
}

// Decodes the GBK text of the stock store; a null pointer gives an empty string instead of
// reaching the decoder.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

// Normalises a number before it goes into SQL text: " 007 " comes back as "7", while "", "12a",
// "-5" or a value beyond 64 bits throws KwError with What and the raw text in the message.
QString NumberText(const QString& Text, const char* What)
{
    bool ok = false;
    const qint64 n = Text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw KwError(QStringLiteral("%1[%2]无效").arg(QString::fromUtf8(What), Text));
    return QString::number(n);
}

}  // namespace

TfrmIpoVoteInstrQuery::TfrmIpoVoteInstrQuery(QWidget* owner) : TfrmMainDetailBase(owner)
{
    ActiveMenu = CurrentMenuNo;
    // Must come before setupUi, which picks the caption of the tree column by this mode.
    accountMode_ = GetCompanyAccountMode();
    setupUi();
    KeyField = QStringLiteral("vc_identify_field");
    busy_ = false;
}

TfrmIpoVoteInstrQuery::~TfrmIpoVoteInstrQuery()
{
    // Stopped first so that no tick can start a reload on closed data; the tree is closed before
    // the query whose record numbers its nodes were built with.
    tmrRefresh->stop();
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmIpoVoteInstrQuery::setupUi()
{
    setObjectName(QStringLiteral("frmIpoVoteInstrQuery"));
    SetCaption(QStringLiteral("申购投票指令查询"));
    resize(900, 300);
    kwqrybase->SetCheckFieldExist(false);
    AddQueryColumns(kColumns, {"l_amount", "en_balance"});
    HideQueryColumns(kColumns);
    SetColumnShown(QStringLiteral("c_deal_execute_status"), false, true);
    // The caption names the levels BuildTree makes: two in mode 1, three in every other mode.
    // Change both together.
    kwtrqrybasetheLayerField->DisplayLabel = accountMode_ == 1 ? QStringLiteral("申购代码/账户")
                                                               : QStringLiteral("申购代码/账户/单元");
    DBGridEh1->setItemDelegate(new TIpoStatusDelegate(this, StatusKinds()));
    // Mouse events arrive at the viewport and not at the grid itself, so eventFilter compares
    // against the viewport as well.
    DBGridEh1->viewport()->installEventFilter(this);
    // Affects only the displayed text: a blank or "0" date shows as an empty cell, other values
    // are formatted after trimming.
    const auto dateText = [](int, const QString& value) {
        return value.trimmed().isEmpty() || value.trimmed() == u"0" ? QString() : FormatIntDateText(value.trimmed());
    };
    kwtrqrybase->FieldByName(QStringLiteral("l_direct_date")).OnGetText = dateText;
    kwtrqrybase->FieldByName(QStringLiteral("l_begin_date")).OnGetText = dateText;
    kwtrqrybase->FieldByName(QStringLiteral("l_end_date")).OnGetText = dateText;
    kwtrqrybase->FieldByName(QStringLiteral("l_direct_time")).OnGetText = [](int, const QString& value) {
        return value.trimmed().isEmpty() || value.trimmed() == u"0" ? QString() : FormatIntTimeText(value.trimmed());
    };
    kwtrqrybase->FieldByName(QStringLiteral("l_direct_operator")).OnGetText = [](int, const QString& value) {
        return OperatorName(value, TNameFallback::Code);
    };
    // Only registered here. BuildTree reads kwqrybase, so that query has to be open before the
    // tree is opened, as QueryData does.
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    // Decides how a group's value is formed from its lines. Two lines of 500 and 300 at a price of
    // 10.00 give an amount of 800 and a price of 10.00; summing the price would give 20.00, which
    // the double click could then pass on as the instruction's price. Other fields keep the type
    // they came with.
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        if (name.compare(u"l_amount", Qt::CaseInsensitive) == 0 || name.compare(u"en_balance", Qt::CaseInsensitive) == 0)
            type = gtSum;
        else if (name.compare(u"en_uplimited_price", Qt::CaseInsensitive) == 0)
            type = gtMax;
    });
    Footer = AddFooterStrip([this](int logical) -> QString {
        if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || logical < 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        if (logical == 0)
            return FooterCountText();
        TjwTreeField& field = kwtrqrybase->Fields(logical);
        const TColumnFooter f = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(field.FieldName);
        if (f.ValueType != TFooterValueType::fvtSum)
            return QString();
        // The leaves are the instruction lines: each counted once.
        return FormatFloatMask(kwtrqrybase->GetNodeFieldText(&field).remove(QLatin1Char(',')).toDouble(), u"#,##0");
    });
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });
}

// Throws KwError when the company number is not plain digits, so a caller must expect a failure
// before the database is even asked.
QString TfrmIpoVoteInstrQuery::InstructionSql() const
{
    QString company;
    GetCompanyNo(company);
    // Both numbers go into the statement: only digits do.
    const QString companyNo = NumberText(company, "公司编号");
    const QString operatorNo = OperatorNumberText();
    // The order by clause is part of the contract with BuildTree, which starts a new group
    // whenever the security or the fund differs from the previous record; unsorted rows would
    // produce the same group several times. The two ' ' columns only reserve fields that
    // CompleteRows fills in the tree.
    return QStringLiteral(
               "select a.vc_inter_code, c.vc_report_code, c.vc_stock_name, e.l_fund_id, d.l_combi_id, d.l_asset_id, "
               "a.en_price1 en_uplimited_price, a.c_entrust_execute_status, a.c_deal_execute_status, a.l_amount, "
               "a.l_daily_instruction_no, a.l_index_daily_modify, b.l_direct_operator, b.l_begin_date, b.l_end_date, "
               "b.l_direct_date, b.l_direct_time, b.vc_summary, a.en_balance, f.vc_operator_name, e.vc_fund_name, "
               "g.vc_asset_name, ' ' vc_field_name, ' ' vc_identify_field "
               "from tinstructionstock a, tinstruction b, tstockinfo c, tcombi d, tfundinfo e, toperator f, tasset g "
               "where a.vc_inter_code = c.vc_inter_code and c.c_stock_type = 'a' "
               "and a.l_daily_instruction_no = b.l_daily_instruction_no "
               "and a.l_index_daily_modify = b.l_index_daily_modify and b.c_instruction_status = '1' "
               "and b.c_dispense_status = '2' and a.l_basecombi_id = d.l_combi_id and c.c_market_no in ('1', '2') "
               "and d.l_fund_id = e.l_fund_id and b.l_end_date >= sf_init_date "
               "and f.l_operator_no = b.l_direct_operator and d.l_asset_id = g.l_asset_id "
               "and e.l_company_no = '%1' "
               "and d.l_fund_id in (select l_fund_id from topfundright p where p.l_operator_no = %2 "
               "and p.c_layer = '1' and (instr(p.vc_rights, '1') > 0)) "
               "order by vc_inter_code, l_fund_id desc, l_asset_id desc")
        .arg(companyNo, operatorNo);
}

// Makes one pass over the sorted records, which count from 1, and gives each leaf its record
// number. For records (X, fund 2, unit a), (X, fund 2, unit b), (X, fund 1, unit c), mode 1 hangs
// three leaves directly under X; other modes make two account nodes under X, the first with a and
// b, the second with c.
void TfrmIpoVoteInstrQuery::BuildTree(TDBTreeNode* Root)
{
    TKwField& inter = kwqrybase->FieldByName(QStringLiteral("vc_inter_code"));
    TKwField& fund = kwqrybase->FieldByName(QStringLiteral("l_fund_id"));
    TKwField& fundName = kwqrybase->FieldByName(QStringLiteral("vc_fund_name"));
    TKwField& assetName = kwqrybase->FieldByName(QStringLiteral("vc_asset_name"));
    TjwTreeNode* security = nullptr;
    TjwTreeNode* account = nullptr;
    QString lastInter, lastFund;
    for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r);
        if (!security || inter.AsString() != lastInter) {
            lastInter = inter.AsString();
            // The caption is the bare inter code for now; CompleteRows depends on finding it
            // there.
            security = Root->AddClassNode(nullptr, lastInter);
            // Forces a new account node under the new security. Without it, a security starting
            // with the same fund as the last record would add its leaves to the previous
            // security's account.
            account = nullptr;
        }
        if (accountMode_ == 1) {
            Root->AddStockNode(security, fundName.AsString(), -1, r);
            continue;
        }
        if (!account || fund.AsString() != lastFund) {
            lastFund = fund.AsString();
            account = Root->AddClassNode(security, fundName.AsString());
        }
        Root->AddStockNode(account, assetName.AsString(), -1, r);
    }
}

// Walks the tree from the root, passing the code, key and stock name of each security down to its
// descendants. It may run only once per opening of the tree, because it takes the code from the
// level 1 caption and then overwrites that caption.
void TfrmIpoVoteInstrQuery::CompleteRows()
{
    TjwTreeField& inter = kwtrqrybase->FieldByName(QStringLiteral("vc_inter_code"));
    TjwTreeField& key = kwtrqrybase->FieldByName(QStringLiteral("vc_identify_field"));
    TjwTreeField& name = kwtrqrybase->FieldByName(QStringLiteral("vc_field_name"));
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    std::function<void(TjwTreeNode*, const QString&, const QString&, const QString&)> walk =
        [&](TjwTreeNode* parent, const QString& parentKey, const QString& interCode, const QString& stockName) {
            for (TjwTreeNode* n : parent->Children()) {
                QString code = interCode, ownKey, stock = stockName;
                if (n->Level == 1) {
                    code = n->Caption;
                    // When the store or the stock is not available, the caption stays the inter
                    // code and the stock name is empty; the load still goes on.
                    const RStockinfo* s = stocks.get() ? stocks->GetStock(code) : nullptr;
                    stock = s ? Text(s->Name) : QString();
                    if (s)
                        n->Caption = QLatin1Char('[') + Text(s->ReportCode) + QLatin1Char(']') + stock;
                    // Keys start with the inter code, not the new caption, and grow by each
                    // caption below it: code X, account F and unit U give "XFU" for the leaf.
                    ownKey = code;
                } else {
                    ownKey = parentKey + n->Caption;
                }
                // Nodes without row data have nothing to write to, but their children are still
                // visited.
                if (n->RowData) {
                    kwtrqrybase->SetFieldText(&inter, n->RowData, code);
                    kwtrqrybase->SetFieldText(&key, n->RowData, ownKey);
                    kwtrqrybase->SetFieldText(&name, n->RowData, stock);
                }
                walk(n, ownKey, code, stock);
            }
        };
    walk(kwtrqrybase->GetRootNode(), QString(), QString(), QString());
}

// Closes the tree before its source and opens them in reverse. Both are closed before the
// statement is built, so a failure there leaves an empty pane and not stale rows. With no records
// the tree is never opened and the footer is hidden, yet the query still counts as done.
void TfrmIpoVoteInstrQuery::QueryData()
{
    kwtrqrybase->Close();
    kwqrybase->Close();
    kwqrybase->SetSQLText(InstructionSql());
    kwqrybase->Open();
    if (kwqrybase->RecordCount() == 0) {
        kwqrybase->Close();
        ShowFooterRow(false);
        IncQueryCount();
        return;
    }
    kwtrqrybase->Open();
    kwtrqrybase->FullExpand(true);
    CompleteRows();
    ShowFooterRow(true);
    IncQueryCount();
}

void TfrmIpoVoteInstrQuery::FormShow()
{
    TfrmMainDetailBase::FormShow();
    tmrRefresh->setInterval(5000);
    tmrRefresh->start();
}

// QryBaseDataOpPre and AfterRefresh form a pair around the load, so AfterRefresh runs on failure
// too. busy_ is cleared last, which means a Reload triggered from within AfterRefresh is ignored.
// The exception is passed on: the timer logs it, other callers have to deal with it.
void TfrmIpoVoteInstrQuery::Reload()
{
    if (busy_)
        return;
    busy_ = true;
    QryBaseDataOpPre();
    try {
        QueryData();
    } catch (...) {
        AfterRefresh();
        busy_ = false;
        throw;
    }
    AfterRefresh();
    busy_ = false;
}

void TfrmIpoVoteInstrQuery::tmrRefreshTimer()
{
    // ActiveMenu is asked again at each tick, so the pane follows menu changes without restarting
    // the timer.
    if (!IpoPaneMayReload(this, ActiveMenu()))
        return;
    // A failure is logged here because Qt does not support exceptions leaving a slot; the next
    // tick simply tries again.
    try {
        Reload();
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
}

void TfrmIpoVoteInstrQuery::DBGridEh1DblClick()
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    const QString code = kwtrqrybase->FieldByName(QStringLiteral("vc_report_code")).AsString().trimmed();
    // A report code of "-1" is treated as a merged row, which has no single instruction to hand
    // over; the user is told to expand it. This check comes before the receiver test, so the
    // message appears even when no grid listens.
    if (code == QLatin1String("-1")) {
        ShowMessageBox(QStringLiteral("单证券委托不允许选择合笔指令，请展开后选择明细指令下达委托！"),
                       QStringLiteral("提示"));
        return;
    }
    if (!InstrReceiver)
        return;
    RIpoInstrData instr;
    instr.InterCode = kwtrqrybase->FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed();
    instr.Price = kwtrqrybase->FieldByName(QStringLiteral("en_uplimited_price")).AsFloat();
    InstrReceiver(DBGridEh1, instr);
}

bool TfrmIpoVoteInstrQuery::eventFilter(QObject* Watched, QEvent* Event)
{
    // The double click itself: a press on a row can rebuild the view's rows, after which the
    // view no longer reports the click as a double click.
    if (Watched == DBGridEh1->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        auto* me = static_cast<QMouseEvent*>(Event);
        const QModelIndex index = DBGridEh1->indexAt(me->position().toPoint());
        if (me->button() == Qt::LeftButton && index.isValid() && kwtrqrybase->Active()) {
            // Model rows count from 0 and records from 1, so row 0 selects record 1. The record
            // must be set before the call, since DBGridEh1DblClick reads the current one.
            kwtrqrybase->SetRecNo(index.row() + 1);
            DBGridEh1DblClick();
        }
        return false;
    }
    // When the hint helper reports the event as handled, it ends here and the base class filter
    // does not see it.
    if (IpoPaneHint(this, Watched, Event, {{QStringLiteral("c_entrust_execute_status"), QStringLiteral("1001")}},
                    QStringLiteral("vc_summary")))
        return true;
    return TfrmMainDetailBase::eventFilter(Watched, Event);
}

QString TfrmIpoVoteInstrQuery::FooterCountText() const
{
    return IpoFooterCountText(kwtrqrybase);
}

}  // namespace orders

/*
 * Runs one select over the interbank deals and shows it in a grid whose cells are worded by
 * SummaryText. The constructor fixes the column list, joins, rights and order; the query dialog
 * supplies the condition, its binds and the history flag, and SummarySql puts the parts together
 * anew for each open. The flag chooses between current and history tables, so it has to change
 * together with the condition, and the ticket's own queries follow it too. Row colours, the
 * reselection after a refresh and the trade ticket work on raw values, not on the worded cells.
 */
#include "bank/dealing/bankinstrdealinfo.h"

#include "bank/dealing/backinstrdealinfoqry.h"
#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/chosencolumns.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/dealing/tradeticket.h"
#include "bank/dealing/dealrules.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "orders/posttrade/sqltextview.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cstring>

namespace bank {

namespace {

// An exact, case-sensitive match: "c" and "C" are different codes and "3 " is not "3", which is
// why direction codes are trimmed before they get here.
bool Among(const QString& Code, std::initializer_list<const char*> Codes)
{
    for (const char* c : Codes)
        if (Code.size() == qsizetype(std::strlen(c)) && Code == QLatin1String(c))
            return true;
    return false;
}

QString Number(const QString& Value, int Decimals)
{
    return GroupedNumber(NumberOf(Value), Decimals);
}

// The columns in the grid's order, with their titles; the statement's other fields are working
// ones, neither shown nor offered.
constexpr uint8_t kS = kwfield::ftString;
// Some titles occur twice because one deal column is selected under several names: l_hg_days and
// l_md_hg_days both hold the repo days, and SummaryText fills the one that fits the row's class
// and answers N/A in the other.
const TDataGridColumn kColumns[] = {
    {"l_date", kS, 0, "成交日期"},
    {"l_time", kS, 0, "成交时间", "", 0, false},
    {"c_source", kS, 0, "数据来源"},
    {"vc_deal_no", kS, 0, "成交编号"},
    {"l_daily_instruction_no", kS, 0, "指令序号"},
    {"c_busin_class", kS, 0, "业务分类"},
    {"c_entrust_direction", kS, 0, "委托方向"},
    {"vc_fund_name", kS, 0, "账户"},
    {"vc_combi_name", kS, 0, "单元"},
    {"c_invest_type", kS, 0, "投资类型"},
    {"vc_report_code", kS, 0, "证券代码"},
    {"vc_code_name", kS, 0, "证券名称"},
    {"en_balance", kS, 0, "券面总额(万元)"},
    {"l_settle_speed", kS, 0, "清算速度"},
    {"l_trade_rival_no", kS, 0, "交易对手"},
    {"en_first_net_price", kS, 0, "净价价格"},
    {"en_first_full_price", kS, 0, "全价价格"},
    {"en_net_balance", kS, 0, "净价金额"},
    {"en_full_balance", kS, 0, "全价金额"},
    {"en_first_settle_interest", kS, 0, "应计利息"},
    {"en_second_mature_yield", kS, 0, "到期收益率(%)"},
    {"en_rate", kS, 0, "回购利率(%)"},
    {"l_hg_days", kS, 0, "回购天数"},
    {"l_use_days", kS, 0, "实际占款天数"},
    {"en_first_clear_balance", kS, 0, "成交金额"},
    {"en_second_clear_balance", kS, 0, "到期清算额"},
    {"en_md_rate", kS, 0, "回购利率(%)", "", 0, false},
    {"l_md_hg_days", kS, 0, "回购天数", "", 0, false},
    {"en_md_first_net_price", kS, 0, "首期净价", "", 0, false},
    {"en_md_first_full_price", kS, 0, "首期全价", "", 0, false},
    {"en_md_first_mature_yield", kS, 0, "首期到期收益率(%)", "", 0, false},
    {"en_md_first_clear_balance", kS, 0, "首期清算金额", "", 0, false},
    {"en_md_second_net_price", kS, 0, "到期净价", "", 0, false},
    {"en_md_second_mature_yield", kS, 0, "到期到期收益率(%)", "", 0, false},
    {"en_md_second_clear_balance", kS, 0, "到期清算金额", "", 0, false},
    {"en_cj_rate", kS, 0, "拆借利率(%)", "", 0, false},
    {"l_cj_days", kS, 0, "拆借天数", "", 0, false},
    {"l_cj_use_days", kS, 0, "实际占款天数", "", 0, false},
    {"en_cj_balance", kS, 0, "拆借金额(万元)", "", 0, false},
    {"en_cj_second_clear_balance", kS, 0, "到期还款金额(万元)", "", 0, false},
    {"en_fee", kS, 0, "费用"},
    {"l_first_settle_date", kS, 0, "首次交割(结算)日"},
    {"c_first_settle_type", kS, 0, "首次交割方式"},
    {"l_second_settle_date", kS, 0, "到期交割(还款)日"},
    {"c_second_settle_type", kS, 0, "到期交割方式"},
    {"vc_remark", kS, 0, "指令备注"},
};

}  // namespace

// Turns a raw value V of field F into the text of its cell. Fields that apply to one kind of deal
// look up the row's direction or class through Row and answer N/A for the other kinds. No value
// comes back for a field without a rule here, such as the deal number or the fee, so the caller
// has to cope with that. Among compares field names exactly, so F has to arrive in capitals.
std::optional<QString> SummaryText(const QString& F, const QString& V, const std::function<QString(const char*)>& Row)
{
    // The row's direction and class, read only for the fields that depend on them.
    const auto dir = [&] { return Row("c_entrust_direction").trimmed(); };
    const auto cls = [&] { return Row("c_busin_class").trimmed(); };
    const auto bondOf = [&] { return Among(dir(), {"3", "4", "c", "d"}); };
    const auto repoOf = [&] { return Among(dir(), {"5", "6"}) && cls() == QLatin1String("2"); };
    const QString na = QStringLiteral("N/A");
    // A value that yields no date text shows as N/A instead of an empty cell; L_DATE goes past
    // this and may stay empty.
    const auto date = [&] {
        const QString t = IntDateText(V);
        return t.isEmpty() ? na : t;
    };
    // The name fields carry ids: the select puts l_fund_id under vc_fund_name and l_basecombi_id
    // under vc_combi_name, and the name is looked up here. The id -1 marks a deal without a match
    // and is caught before the lookup.
    if (IsField(F, "VC_FUND_NAME"))
        return V.trimmed() == QLatin1String("-1") ? QStringLiteral("未匹配") : FundName(V, TNameFallback::Empty);
    if (IsField(F, "VC_COMBI_NAME"))
        return V.trimmed() == QLatin1String("-1") ? QStringLiteral("未匹配") : CombiAssetName(V, TNameFallback::Empty);
    // This field and VC_CODE_NAME both hold the internal code; one lookup makes the report code of
    // it, the other the name.
    if (IsField(F, "VC_REPORT_CODE"))
        return StockReportCode(V);
    if (IsField(F, "VC_CODE_NAME"))
        return StockName(V, TNameFallback::Empty);
    if (IsField(F, "C_ENTRUST_DIRECTION"))
        return DirectionName(QStringLiteral("5"), V, TNameFallback::Empty);
    if (IsField(F, "C_INVEST_TYPE"))
        return V.trimmed().isEmpty() ? QStringLiteral("未匹配") : DictionaryName(40351, V.trimmed(), TNameFallback::Code);
    // A speed of 1 shows as T+1.
    if (IsField(F, "L_SETTLE_SPEED"))
        return QStringLiteral("T+") + V.trimmed();
    if (IsField(F, "L_DATE"))
        return IntDateText(V);
    if (IsField(F, "L_TIME")) {
        // The time is a number whose leading zero is lost: 93005 splits into 93005 / 10000 = 9,
        // 930 % 100 = 30 and 93005 % 100 = 5, and padding to two digits gives 09:30:05. Text that
        // is no number counts as 0 and shows 00:00:00.
        const int t = V.trimmed().toInt();
        return QStringLiteral("%1:%2:%3")
            .arg(t / 10000, 2, 10, QLatin1Char('0'))
            .arg(t / 100 % 100, 2, 10, QLatin1Char('0'))
            .arg(t % 100, 2, 10, QLatin1Char('0'));
    }
    // Prices, interest and yield belong to the bond directions. The direction decides, not the
    // value, so a repo row shows N/A even where the column holds a number.
    if (Among(F, {"EN_FIRST_NET_PRICE", "EN_FIRST_FULL_PRICE", "EN_FIRST_SETTLE_INTEREST", "EN_SECOND_MATURE_YIELD"}))
        return bondOf() ? Number(V, 4) : na;
    if (Among(F, {"EN_NET_BALANCE", "EN_FULL_BALANCE"}))
        return bondOf() ? Number(V, 2) : na;
    if (IsField(F, "L_BOND_SETTLE_DATE"))
        return bondOf() ? date() : na;
    if (IsField(F, "C_BOND_SETTLE_TYPE"))
        return bondOf() ? DictionaryName(40334, V.trimmed(), TNameFallback::Code) : na;
    // Directions 5 and 6 are not enough here, the class has to be 2 as well. With class O the same
    // a.en_rate appears under EN_MD_RATE instead and this cell says N/A, so one deal does not show
    // its rate twice.
    if (IsField(F, "EN_RATE"))
        return repoOf() ? Number(V, 4) : na;
    if (Among(F, {"L_HG_DAYS", "L_USE_DAYS"}))
        return repoOf() ? V.trimmed() : na;
    if (Among(F, {"EN_FIRST_CLEAR_BALANCE", "EN_SECOND_CLEAR_BALANCE"}))
        return repoOf() ? Number(V, 2) : na;
    if (IsField(F, "C_SECOND_SETTLE_TYPE"))
        return repoOf() ? DictionaryName(40334, V.trimmed(), TNameFallback::Code) : na;
    if (IsField(F, "L_FIRST_SETTLE_DATE"))
        return date();
    if (IsField(F, "C_FIRST_SETTLE_TYPE"))
        return V.trimmed().isEmpty() ? na : DictionaryName(40334, V.trimmed(), TNameFallback::Code);
    // Directions 3 and 4 answer N/A whatever the column holds; c and d show their date like the
    // repos.
    if (IsField(F, "L_SECOND_SETTLE_DATE"))
        return Among(dir(), {"3", "4"}) ? na : date();
    if (IsField(F, "L_TRADE_RIVAL_NO"))
        return RivalCaption(V);
    if (IsField(F, "C_BUSIN_CLASS"))
        return DictionaryName(40396, V.trimmed(), TNameFallback::Code);
    if (IsField(F, "C_SOURCE")) {
        if (V.trimmed() == QLatin1String("1"))
            return QStringLiteral("接口导入");
        if (V.trimmed() == QLatin1String("2"))
            return QStringLiteral("手工录入");
        return QStringLiteral("未知");
    }
    if (IsField(F, "EN_BALANCE"))
        return Number(V, 2);
    // The outright repo and credit lending copies follow the class.
    if (!F.startsWith(QLatin1String("EN_MD_")) && !F.startsWith(QLatin1String("EN_CJ_")) &&
        !Among(F, {"L_MD_HG_DAYS", "L_CJ_DAYS", "L_CJ_USE_DAYS"}))
        return std::nullopt;
    // The class is read after the test above, so fields without a rule cost no further look at the
    // row.
    const QString c = cls();
    const bool outright = c == QLatin1String("O"), lending = c == QLatin1String("Z");
    if (Among(F, {"EN_MD_RATE", "EN_MD_FIRST_NET_PRICE", "EN_MD_FIRST_FULL_PRICE", "EN_MD_FIRST_MATURE_YIELD",
                  "EN_MD_SECOND_NET_PRICE", "EN_MD_SECOND_MATURE_YIELD"}))
        return outright ? Number(V, 4) : na;
    if (Among(F, {"EN_MD_FIRST_CLEAR_BALANCE", "EN_MD_SECOND_CLEAR_BALANCE"}))
        return outright ? Number(V, 2) : na;
    if (IsField(F, "L_MD_HG_DAYS"))
        return outright ? V.trimmed() : na;
    if (IsField(F, "EN_CJ_RATE"))
        return lending ? Number(V, 2) : na;
    if (Among(F, {"L_CJ_DAYS", "L_CJ_USE_DAYS"}))
        return lending ? V.trimmed() : na;
    // The select leaves these amounts undivided, unlike en_balance, so the division by 10000
    // happens here: 50000000 becomes 5000. Six decimals are needed to keep a hundredth, as 0.01 /
    // 10000 is 0.000001.
    if (Among(F, {"EN_CJ_BALANCE", "EN_CJ_SECOND_CLEAR_BALANCE"}))
        return lending ? GroupedNumber(NumberOf(V) / 10000, 6) : na;
    // Reached by a field that has one of the two prefixes but no rule above.
    return std::nullopt;
}

TfrmBankInstrDealInfo::TfrmBankInstrDealInfo(QWidget* Owner) : TKwForm(Owner)
{
    setupUi();
    // The aliases are the grid's field names, so a renamed alias also has to change in kColumns,
    // SummaryText and the ticket. Face amounts are divided by 10000 (10000000 gives 1000) and
    // yields multiplied by 100 (0.0325 gives 3.25). The net amount is price times face over 100:
    // 101.5 on 10000000 gives 10150000. The case expressions give 0 for directions that a column
    // does not apply to, which keeps those deals out of its sum. The fields after vc_remark are
    // not grid columns; the ticket takes the fund and the internal code from them.
    SummarySelect = QStringLiteral(
        "select a.l_date, a.l_time, a.c_source, a.vc_deal_no, a.l_daily_instruction_no, a.c_busin_class, "
        "a.c_entrust_direction, a.l_fund_id vc_fund_name, a.l_basecombi_id vc_combi_name, a.c_invest_type, "
        "a.vc_inter_code vc_report_code, a.vc_inter_code vc_code_name, a.en_balance / 10000 en_balance, "
        "a.l_settle_speed, a.l_trade_rival_no, a.en_first_net_price, a.en_first_full_price, "
        "case when a.c_entrust_direction in ('3','4','c','d') then nvl(a.en_first_net_price * a.en_balance / 100, 0) "
        "else 0 end en_net_balance, "
        "case when a.c_entrust_direction in ('3','4','c','d') then a.en_first_clear_balance else 0 end en_full_balance, "
        "a.en_first_settle_interest, a.en_second_mature_yield * 100 en_second_mature_yield, a.en_rate, a.l_hg_days, "
        "a.l_use_days, case when a.c_entrust_direction in ('5','6') then a.en_first_clear_balance else 0 end "
        "en_first_clear_balance, case when a.c_entrust_direction in ('5','6') then a.en_second_clear_balance else 0 end "
        "en_second_clear_balance, a.en_rate en_md_rate, a.l_hg_days l_md_hg_days, "
        "a.en_first_net_price en_md_first_net_price, a.en_first_full_price en_md_first_full_price, "
        "a.en_first_mature_yield * 100 en_md_first_mature_yield, a.en_first_clear_balance en_md_first_clear_balance, "
        "a.en_mature_net_price en_md_second_net_price, a.en_second_mature_yield * 100 en_md_second_mature_yield, "
        "a.en_second_clear_balance en_md_second_clear_balance, a.en_rate en_cj_rate, a.l_hg_days l_cj_days, "
        "a.l_use_days l_cj_use_days, a.en_first_clear_balance en_cj_balance, "
        "a.en_second_clear_balance en_cj_second_clear_balance, a.en_fee, a.l_first_settle_date, a.c_first_settle_type, "
        "a.l_second_settle_date, a.c_second_settle_type, d.vc_summary vc_remark, b.c_stock_type, b.vc_mixed_type, "
        "c.l_asset_id, a.l_index_daily_modify, a.l_fund_id, a.l_basecombi_id, a.vc_inter_code, "
        "a.en_first_mature_yield * 100 en_first_mature_yield, a.l_first_settle_date l_bond_settle_date, "
        "a.c_first_settle_type c_bond_settle_type");
    // Both versions use the aliases a to d, so the same column list, joins and conditions fit
    // either one. Only the security and instruction tables differ; the deals and units are read
    // from the same tables.
    SummaryFromCurrent = QStringLiteral(" from tbankrealdeal a, tstockinfo b, tcombi c, tinstruction d ");
    SummaryFromHistory = QStringLiteral(" from tbankrealdeal a, thisstockinfo b, tcombi c, thisinstruction d ");
    // The deal's own instruction version, so that a modified instruction lists its deals once.
    SummaryWhere = QStringLiteral(
        " where a.c_status = '3' and a.c_cancel_flag = '0' and d.l_date = b.l_date "
        "and d.l_daily_instruction_no = a.l_daily_instruction_no and d.l_index_daily_modify = a.l_index_daily_modify "
        "and a.vc_inter_code = b.vc_inter_code and a.l_basecombi_id = c.l_combi_id ");
    QString limit;
    // The rights filter is built once for the life of the window and sits in the fixed part of the
    // statement, so no condition from the dialog can replace it. A blank filter adds nothing,
    // since a bare "and" would break the statement.
    GetRightLimitSQL(limit, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("1"), QString());
    if (!limit.trimmed().isEmpty())
        SummaryWhere += QStringLiteral(" and ") + limit;
    // The desc applies to the instruction number alone; date and deal number ascend.
    SummaryOrder = QStringLiteral(" order by a.l_date,a.vc_deal_no,a.l_daily_instruction_no desc ");
    // The stored layout goes by the columns of an opened list: the first query restores it.
}

TfrmBankInstrDealInfo::~TfrmBankInstrDealInfo()
{
    // An exception that leaves a destructor ends the program, so a layout that cannot be saved is
    // just logged. The grid is still alive here, because Qt deletes child widgets after this body
    // has run.
    try {
        SaveGridLayout(dbgridInstrDealInfo, QStringLiteral("bankdesk"), QStringLiteral("BankInstrDealInfo"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

// Creates the controls in the order they depend on each other: the query, the model over it, the
// grid on the model, then the columns, the sum line and the callbacks. The signals are connected
// last, when everything they use exists.
void TfrmBankInstrDealInfo::setupUi()
{
    setObjectName(QStringLiteral("frmBankInstrDealInfo"));
    SetCaption(QStringLiteral("银行间指令成交汇总"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(Client());
    bar->setObjectName(QStringLiteral("pnlButtons"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 4, 2);
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), bar);
        b->setObjectName(QLatin1String(Name));
        row->addWidget(b);
        return b;
    };
    btnTradePrint = button("btnTradePrint", "打印交易单");
    row->addStretch();
    kwbtbtnkwrefesh = button("kwbtbtnkwrefesh", "查询");
    kwbtbtnQry = button("kwbtbtnQry", "高级查询");
    btnPrint = button("btnPrint", "打印");
    btnExport = button("btnExport", "导出");
    kwbtbtnkwselectfield = button("kwbtbtnkwselectfield", "字段选择");
    kwbtbtnSet = button("kwbtbtnSet", "参数定制");
    col->addWidget(bar);

    kwqryInstrDealInfo = new TKWQuery(this);
    kwqryInstrDealInfo->setObjectName(QStringLiteral("kwqryInstrDealInfo"));
    // QuerySummary walks the records straight after Open, so they have to be there when it
    // returns.
    kwqryInstrDealInfo->SetSyncReq(true);
    kwqryDealMortagage = new TKWQuery(this);
    kwqryDealMortagage->setObjectName(QStringLiteral("kwqryDealMortagage"));
    auto* model = new TDataGridModel(kwqryInstrDealInfo, this);
    // Kept under a more general type; QuerySummary and btnTradePrintClick cast it back, so nothing
    // but a TDataGridModel may be put here.
    dsInstrDealInfo = model;
    auto* host = new QWidget(Client());
    dbgridInstrDealInfo = MakeDataGrid(host, QStringLiteral("dbgridInstrDealInfo"),
                                       {.model = model,
                                        .selection = QAbstractItemView::ExtendedSelection,
                                        .rowHeader = true,
                                        .rowHeight = 20,
                                        .fill = true});
    dbgridInstrDealInfo->setItemDelegate(new TRowColourDelegate(dbgridInstrDealInfo));
    InstallColumns(dbgridInstrDealInfo, model, kColumns);
    ArrangeColumns(dbgridInstrDealInfo, kColumns);
    // Runs when the query brings new fields. The column rules are applied each time, but the
    // stored layout just the first time: it is saved when the window closes, so a later restore
    // would undo what the user has arranged since.
    LayOutColumnsOnNewFields(dbgridInstrDealInfo, kwqryInstrDealInfo, [this](bool First) {
        LayoutColumns();
        if (!First)
            return;
        RestoreGridLayout(dbgridInstrDealInfo, QStringLiteral("bankdesk"), QStringLiteral("BankInstrDealInfo"));
        // What the chooser does not offer stays hidden whatever the stored layout says.
        for (int c = 0; c < kwqryInstrDealInfo->FieldCount(); ++c)
            if (!GridColumnSelectVisible(dbgridInstrDealInfo, c))
                dbgridInstrDealInfo->setColumnHidden(c, true);
    });
    col->addWidget(host, 1);
    // The sum line: the deals counted, the face amounts, balances and fees summed.
    TDBGridEhFeatures* sums = TDBGridEhFeatures::Of(dbgridInstrDealInfo);
    sums->FooterRowCount = 1;
    sums->SetColumnFooter(QStringLiteral("l_date"), {TFooterValueType::fvtStaticText, {}, QStringLiteral("合计: ")});
    sums->SetColumnFooter(QStringLiteral("vc_deal_no"), {TFooterValueType::fvtCount, QStringLiteral("#,##0"), {}});
    // The amounts are 0 in the statement where the cell says N/A, so bond and repo totals do not
    // mix. The face amount is summed in units of ten thousand.
    for (const char* f : {"en_balance", "en_full_balance", "en_first_clear_balance", "en_second_clear_balance", "en_fee"})
        sums->SetColumnFooter(QString::fromLatin1(f), {TFooterValueType::fvtSum, QStringLiteral("#,##0.00"), {}});
    sums->ApplyFooter();
    // The reader passed on gives raw values of the same row. Worded ones would not do, since
    // SummaryText compares codes such as "5", not their names.
    model->Text = [model](int Row, const QString& F, const QString& V) {
        return SummaryText(F, V, [&](const char* f) { return model->Raw(Row, QLatin1String(f)); });
    };
    // Thousands of deals share a few funds, securities and counterparties.
    model->SetCaptionFields(
        {QStringLiteral("VC_FUND_NAME"), QStringLiteral("VC_COMBI_NAME"), QStringLiteral("VC_REPORT_CODE"),
         QStringLiteral("VC_CODE_NAME"), QStringLiteral("C_ENTRUST_DIRECTION"), QStringLiteral("C_INVEST_TYPE"),
         QStringLiteral("L_TRADE_RIVAL_NO"), QStringLiteral("C_BUSIN_CLASS"), QStringLiteral("C_FIRST_SETTLE_TYPE")});
    // Directions 3, 6 and c are red, 4, 5 and d dark green. For others an invalid colour is
    // returned, which means the row has none of its own.
    model->Colour = [model](int Row) {
        const QString d = model->Raw(Row, QStringLiteral("c_entrust_direction")).trimmed();
        if (Among(d, {"3", "6", "c"}))
            return QColor(Qt::red);
        if (Among(d, {"4", "5", "d"}))
            return QColor(Qt::darkGreen);
        return QColor();
    };

    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        // The shortcuts work while the focus is in this form or one of its children, so F5 in
        // another window does not reach this list. Qt needs the action added to the widget for
        // that.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    actShowSQL = action("actShowSQL", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    connect(actRefresh, &QAction::triggered, this, [this] { QuerySummary(); });
    connect(actShowSQL, &QAction::triggered, this, [this] { actShowSQLExecute(); });
    connect(kwbtbtnkwrefesh, &QPushButton::clicked, this, [this] { kwbtbtnkwrefeshClick(); });
    connect(kwbtbtnQry, &QPushButton::clicked, this, [this] { kwbtbtnQryClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnTradePrint, &QPushButton::clicked, this, [this] { btnTradePrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(kwbtbtnkwselectfield, &QPushButton::clicked, this, [this] { kwbtbtnkwselectfieldClick(); });
    connect(kwbtbtnSet, &QPushButton::clicked, this, [this] { kwbtbtnSetClick(); });
}

void TfrmBankInstrDealInfo::kwbtbtnkwrefeshClick()
{
    QuerySummary();
}

void TfrmBankInstrDealInfo::kwbtbtnkwselectfieldClick()
{
    ShowColumnChooser(dbgridInstrDealInfo, true, false);
}

void TfrmBankInstrDealInfo::kwbtbtnSetClick()
{
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("5"));
    dialog.exec();
}

// The condition is appended right behind the where clause, so it has to begin with " and " and
// bring its own blanks. Its bind names have to match SummaryBinds, which is passed along at each
// open.
QString TfrmBankInstrDealInfo::SummarySql() const
{
    return SummarySelect + (SummaryHistoryMode ? SummaryFromHistory : SummaryFromCurrent) + SummaryWhere + SummaryCondition +
           SummaryOrder;
}

// A missing setting counts as "0" and hides the column; other values show it. Both the visibility
// and the chooser's offer are set, because a column that is merely hidden could be picked again
// there.
void TfrmBankInstrDealInfo::LayoutColumns()
{
    // The settings may take the investment type away: then it is neither shown nor offered.
    const bool investType = GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0");
    ShowColumn(dbgridInstrDealInfo, QStringLiteral("c_invest_type"), investType);
    TDBGridEhFeatures::Of(dbgridInstrDealInfo)->SetSelectVisible(QStringLiteral("c_invest_type"), investType);
}

// Opens the list again with the present condition and returns to the deal that was current. The
// deal is recognised by date, time and deal number, because its row number may change when deals
// are added.
void TfrmBankInstrDealInfo::QuerySummary()
{
    auto* model = static_cast<TDataGridModel*>(dsInstrDealInfo);
    const int current = dbgridInstrDealInfo->currentIndex().isValid() ? dbgridInstrDealInfo->currentIndex().row() : -1;
    const auto key = [model](int Row) {
        return model->Raw(Row, QStringLiteral("l_date")) + QLatin1Char('|') + model->Raw(Row, QStringLiteral("l_time")) +
               QLatin1Char('|') + model->Raw(Row, QStringLiteral("vc_deal_no"));
    };
    // Has to be read before the query is closed, as the rows are gone afterwards. It stays empty
    // without a current row, and then nothing is selected below.
    const QString kept = current >= 0 ? key(current) : QString();
    // Lets a refresh run before the dialog has ever been used; the neutral condition also keeps
    // the statement in its usual form.
    if (SummaryCondition.isEmpty())
        SummaryCondition = QStringLiteral(" and 1 = 1 ");
    kwqryInstrDealInfo->Close();
    // Set before the open and in step with SummarySql, which picks the tables by the same flag.
    kwqryInstrDealInfo->SetQueryHis(SummaryHistoryMode);
    SetBoundSql(*kwqryInstrDealInfo, SummarySql(), SummaryBinds);
    kwqryInstrDealInfo->Open();
    for (int r = 0; r < kwqryInstrDealInfo->RecordCount(); ++r)
        if (!kept.isEmpty() && key(r) == kept) {
            // Selects the whole row and drops any earlier selection. The first match ends the
            // search; if the deal has left the list, no row is chosen.
            dbgridInstrDealInfo->selectionModel()->setCurrentIndex(
                dsInstrDealInfo->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            break;
        }
}

// Called together with DeactivateSummary as the page comes and goes: a disabled action ignores its
// shortcut, so a page in the background does not run a query on F5.
void TfrmBankInstrDealInfo::ActivateSummary()
{
    actShowSQL->setEnabled(true);
    actRefresh->setEnabled(true);
}

void TfrmBankInstrDealInfo::DeactivateSummary()
{
    actShowSQL->setEnabled(false);
    actRefresh->setEnabled(false);
    kwbtbtnkwrefesh->setText(QStringLiteral("查询"));
    btnPrint->setText(QStringLiteral("打印"));
    btnExport->setText(QStringLiteral("导出"));
}

// Works on a copy of the last condition, so that the dialog opens with it and a cancel leaves the
// stored one untouched. AskQuery, when set, answers in place of the dialog and has to keep to the
// same results: -1 or a null packet means no query.
void TfrmBankInstrDealInfo::kwbtbtnQryClick()
{
    TConditionPacket packet = cdsCondition;
    const int answer = AskQuery ? AskQuery(packet) : ShowBackInstrDeadInfoQry(packet, 1);
    if (answer == -1 || !packet)
        return;
    cdsCondition = *packet;
    // Condition, binds and history flag belong together; the three are used as a set by the open
    // below and by each later refresh.
    SummaryCondition = BuildSummaryCondition(cdsCondition, DateTimeToIntDate(GetSystemDateTime()), SummaryHistoryMode,
                                             SummaryBinds);
    // The pledges have to be looked for on the same side, current or history, as the deals.
    kwqryDealMortagage->SetQueryHis(SummaryHistoryMode);
    // A failed open ends in a message box. The new condition is already stored by then, so a
    // refresh tries the same query again.
    try {
        kwqryInstrDealInfo->Close();
        kwqryInstrDealInfo->SetQueryHis(SummaryHistoryMode);
        SetBoundSql(*kwqryInstrDealInfo, SummarySql(), SummaryBinds);
        kwqryInstrDealInfo->Open();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Does nothing without an open list that has rows and columns. The operator's number is fetched
// first because the name is looked up by it.
void TfrmBankInstrDealInfo::btnPrintClick()
{
    if (!kwqryInstrDealInfo->Active() || kwqryInstrDealInfo->IsEmpty() || dsInstrDealInfo->columnCount() == 0)
        return;
    TGridPrinter printer(this);
    printer.DBGridEh = dbgridInstrDealInfo;
    printer.Landscape = true;
    QString op, name;
    GetOperatorNo(op);
    GetOperatorName(op, name);
    const QDateTime now = GetSystemDateTime();
    printer.Title = {QStringLiteral("银行间交易汇总信息"), QString(), QStringLiteral("交易员：") + name,
                     QStringLiteral("打印时间：") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    printer.PageFooterLeftText = {QStringLiteral("签字人：               ")};
    printer.Preview(this);
}

void TfrmBankInstrDealInfo::btnExportClick()
{
    if (!kwqryInstrDealInfo->Active() || kwqryInstrDealInfo->IsEmpty() || dsInstrDealInfo->columnCount() == 0)
        return;
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    // False means that no file was chosen, and the export ends without a message. Failures while
    // writing are shown to the user below.
    if (!ChooseGridExportFile(this, file, kind))
        return;
    try {
        ExportGridToFile(dbgridInstrDealInfo, file, kind);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TfrmBankInstrDealInfo::actShowSQLExecute()
{
    // The shortcut is ignored while a modal dialog is open or another window is in front, so the
    // statement does not pop up over unrelated work.
    if (QApplication::activeModalWidget() || !window()->isActiveWindow())
        return;
    orders::ShowSqlText(kwqryInstrDealInfo->SQLText(), this);
}

// Prints the ticket of the current deal in three steps: the fields of the grid row, then the
// instruction's remark, operator and trader, then the pledges if it is not a bond deal. The grid
// allows several selected rows, but just the current one is printed.
void TfrmBankInstrDealInfo::btnTradePrintClick()
{
    const QModelIndex at = dbgridInstrDealInfo->currentIndex();
    if (!kwqryInstrDealInfo->Active() || kwqryInstrDealInfo->IsEmpty() || !at.isValid()) {
        ShowMessageBox(QStringLiteral("请选中要生成交易单的记录!"), QStringLiteral("提示"));
        return;
    }
    auto* m = static_cast<TDataGridModel*>(dsInstrDealInfo);
    const auto deal = [&](const char* f) { return m->Raw(at.row(), QLatin1String(f)).trimmed(); };
    TTicketDeal t;
    t.Direction = deal("c_entrust_direction");
    t.DealNo = deal("vc_deal_no");
    t.ReportCode = StockReportCode(deal("vc_inter_code"));
    t.StockName = StockName(deal("vc_inter_code"), TNameFallback::Empty);
    t.FirstSettleType = deal("c_first_settle_type");
    t.SecondSettleType = deal("c_second_settle_type");
    t.Date = deal("l_date").toInt();
    t.SecondSettleDate = deal("l_second_settle_date").toInt();
    t.RepoDays = deal("l_hg_days").toInt();
    t.SettleSpeed = deal("l_settle_speed").toInt();
    // Already in units of ten thousand and, for the yield below, in percent, since the select has
    // converted both; converting again here would distort the ticket.
    t.Balance = deal("en_balance").toDouble();
    t.FirstClearBalance = deal("en_full_balance").toDouble();
    t.NetPrice = deal("en_first_net_price").toDouble();
    t.SecondMatureYield = deal("en_second_mature_yield").toDouble();
    t.Rate = deal("en_rate").toDouble();
    t.Rival = RivalCaption(deal("l_trade_rival_no"));
    t.PhoneGap = QStringLiteral("   ");
    t.NetPriceOnRepo = true;
    // Completes the table names: "t" makes tinstruction and tstockinfo, "this" makes
    // thisinstruction and thisstockinfo. The statements can thus be shared, provided each table
    // exists under both prefixes.
    const QString suffix = SummaryHistoryMode ? QStringLiteral("this") : QStringLiteral("t");
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetQueryHis(SummaryHistoryMode);
        // The trader is joined with (+), so an instruction whose trader is not on file still gives
        // its row, just without a telephone number.
        SetBoundSql(q,
                    QStringLiteral("select a.vc_summary, a.l_operator_no, d.vc_rivaltrader_name, c.vc_telephone, "
                                   "d.l_trade_date from %1instruction a, %1instructionstock d, trivaltrader c where "
                                   "a.l_date = d.l_date and a.l_daily_instruction_no = d.l_daily_instruction_no and "
                                   "a.l_index_daily_modify = d.l_index_daily_modify and "
                                   "d.vc_rivaltrader_name = c.vc_trader_name(+) and d.l_trade_rival_no = c.l_rival_id(+) "
                                   "and a.l_daily_instruction_no = :no")
                        .arg(suffix),
                    {{QStringLiteral("no"), deal("l_daily_instruction_no").toLongLong()}});
        q.Open();
        // Without an instruction row these fields keep their initial values and the ticket is
        // printed all the same.
        if (!q.IsEmpty()) {
            t.Summary = q.Fields(0).AsString().trimmed();
            t.OperatorText = q.Fields(1).AsString().trimmed();
            t.TraderName = q.Fields(2).AsString().trimmed();
            t.Phone = q.Fields(3).AsString().trimmed();
            t.TradeDate = q.Fields(4).AsString().trimmed().toInt();
        }
    }
    // Bond tickets carry no pledges, so the query is spared for them.
    if (!IsBondTicket(t.Direction)) {
        kwqryDealMortagage->Close();
        kwqryDealMortagage->SetSyncReq(true);
        kwqryDealMortagage->SetQueryHis(SummaryHistoryMode);
        // Keyed by deal number and date together. The bond properties are joined with (+), so a
        // pledged security without such an entry still appears.
        SetBoundSql(
            *kwqryDealMortagage,
            QStringLiteral("select b.vc_report_code, b.vc_stock_name, a.en_ratio * 100 en_ratio, a.l_mortagage_amount, "
                           "c.c_trustee from tdealhgmortagage a, %1stockinfo b, %1bondproperty c where "
                           "a.vc_deal_no = :deal and a.l_date = :day and a.c_split_status in ('1','3') and "
                           "a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code and "
                           "a.vc_inter_code = c.vc_inter_code(+) order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code")
                .arg(suffix),
            {{QStringLiteral("deal"), t.DealNo}, {QStringLiteral("day"), t.Date}});
        kwqryDealMortagage->Open();
        // The amount is field 3 and the ratio field 2 of the select, yet the amount is passed
        // first; a change in the select's order has to be carried over here.
        for (int r = 0; r < kwqryDealMortagage->RecordCount(); ++r)
            t.Pledges << TTicketPledge{
                kwqryDealMortagage->TextAt(r, 0).trimmed(), kwqryDealMortagage->TextAt(r, 1).trimmed(),
                kwqryDealMortagage->TextAt(r, 3).toDouble(), kwqryDealMortagage->TextAt(r, 2).toDouble()};
    }
    PrintTradeTicket(this, t, deal("l_fund_id"));
}

}  // namespace bank

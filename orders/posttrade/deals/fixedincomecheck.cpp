/*
 * Shows either the operator's own booked fixed-income deals or, with Mode "2", the confirmation
 * records up for review, and runs the actions that belong to each list. FormCreate declares the
 * fields and restores the filter boxes; RefreshList then takes the statement from ListSql, opens
 * it and sets columns and titles. A change of the current row decides which buttons are enabled.
 * Reversal and review go through back-office services, and a printed ticket is filled from the
 * current row. The list and its cell texts depend on shared state: Mode, BusinClass, AmountUnit,
 * HistoryFlag, ConditionText and the filter boxes.
 */
#include "orders/posttrade/deals/fixedincomecheck.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/engine/instrcache.h"
#include "orders/posttrade/deals/checkqrydlgs.h"
#include "orders/posttrade/deals/dealoutputs.h"
#include "framework/ui/forms/dottemplate.h"
#include "orders/posttrade/fixedincomedealdef.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "framework/ui/forms/printview.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace orders {

namespace cache = instructions::cache;

namespace {

// The fields in grid order; shown: in the deals' mode ("1"). An empty title: never a grid column.
const TDataGridColumn kColumns[] = {
    {"L_DATE", kwfield::ftInteger, 0, "日期"},
    {"L_CONFIRM_NO", kwfield::ftInteger, 0, "复核序号", "", 0, false},
    {"C_VALID", kwfield::ftString, 1, "状态"},
    {"L_DAILY_INSTRUCTION_NO", kwfield::ftInteger, 0, "指令序号"},
    {"VC_DEAL_NO", kwfield::ftString, 64, "成交编号"},
    {"L_FUND_ID", kwfield::ftInteger, 0, "账户"},
    {"L_BASECOMBI_ID", kwfield::ftInteger, 0, "单元"},
    {"VC_INTER_CODE", kwfield::ftString, 16, "证券代码"},
    {"VC_STOCK_NAME", kwfield::ftString, 16, "证券名称"},
    {"C_INVEST_TYPE", kwfield::ftString, 1, "投资类型"},
    {"C_ENTRUST_DIRECTION", kwfield::ftString, 4, "委托方向"},
    {"EN_DEAL_PRICE", kwfield::ftFloat, 0, "成交价格"},
    {"L_DEAL_AMOUNT", kwfield::ftFloat, 0, "成交数量(张)"},
    {"L_TRADE_RIVAL_NO", kwfield::ftInteger, 0, "交易对手"},
    {"VC_STOCKHOLDER_ID", kwfield::ftString, 20, "股东代码", "", 0, false},
    {"vc_seat_id", kwfield::ftString, 20, "持仓席位", "", 0, false},
    {"VC_REPORT_SEAT", kwfield::ftString, 20, "交易席位", "", 0, false},
    {"C_CHECK_STATUS", kwfield::ftString, 1, "状态", "", 0, false},
    {"L_OPERATOR_NO", kwfield::ftInteger, 0, "操作员"},
    {"L_INPUT_OPERATOR", kwfield::ftInteger, 0, "下达人", "", 0, false},
    {"L_CHECK_OPERATOR", kwfield::ftInteger, 0, "复核人", "", 0, false},
    {"EN_BALANCE", kwfield::ftFloat, 0, "成交金额"},
    {"L_CHECK_DATE", kwfield::ftInteger, 0, "复核日期", "", 0, false},
    {"VC_REMARK", kwfield::ftString, 256, "失败原因", "", 0, false},
    {"L_SETTLE_SPEED", kwfield::ftInteger, 0, "清算速度", "", 0, false},
    {"L_INDEX_DAILY_MODIFY", kwfield::ftInteger, 0, "", "", 0, false},
    {"C_BUSIN_CLASS", kwfield::ftString, 1, "", "", 0, false},
    {"L_REPORT_SERIAL_NO", kwfield::ftInteger, 0, "", "", 0, false},
    {"L_EXECCONFIRM_NO", kwfield::ftInteger, 0, "", "", 0, false},
    {"L_REALDEAL_SERIAL_NO", kwfield::ftInteger, 0, "", "", 0, false},
    {"VC_ENGAGED_NO", kwfield::ftString, 8, "", "", 0, false},
    {"c_target_type", kwfield::ftString, 1, "", "", 0, false},
    {"vc_rival_seat", kwfield::ftString, 6, "", "", 0, false},
};
// The columns the reviews' mode ("2") shows.
const char* const kReviewColumns[] = {
    "L_CONFIRM_NO",  "L_DAILY_INSTRUCTION_NO", "VC_DEAL_NO",     "L_FUND_ID",           "L_BASECOMBI_ID",
    "VC_INTER_CODE", "VC_STOCK_NAME",          "C_INVEST_TYPE",  "C_ENTRUST_DIRECTION", "EN_DEAL_PRICE",
    "L_DEAL_AMOUNT", "L_TRADE_RIVAL_NO",       "C_CHECK_STATUS", "L_INPUT_OPERATOR",    "L_CHECK_OPERATOR",
    "EN_BALANCE",    "L_CHECK_DATE",           "VC_REMARK",      "L_SETTLE_SPEED"};

// Indexed by review status minus one, so the order is fixed: "1" pending, "2" passed, "3" refused,
// "4" invalid, "5" passed but the confirmation failed.
const char* const kReviewTexts[] = {"未复核", "复核通过", "复核拒绝", "无效", "复核通过但确认失败"};

// Month and day are not zero-padded: 5 March 2024 gives "2024年3月5日". An invalid date, such as one
// parsed from an empty cell, gives an empty text.
QString ChineseDate(const QDate& D)
{
    return D.isValid() ? QStringLiteral("%1年%2月%3日").arg(D.year()).arg(D.month()).arg(D.day()) : QString();
}

// Maps direction codes 1 to 6 to the ticket's wording: "3" takes kTexts[2], "债券买入". Text that is
// no number, or a number outside that range, gives an empty cell instead of reading past the
// array.
QString TicketDirection(const QString& Code)
{
    static const char* const kTexts[] = {"买入", "卖出", "债券买入", "债券卖出", "融资回购", "融券回购"};
    bool ok = false;
    const int n = Code.toInt(&ok);
    return ok && n >= 1 && n <= 6 ? QString::fromUtf8(kTexts[n - 1]) : QString();
}

// Goes through a number on purpose, so that nothing but an optional sign and digits can stand
// between the quotes of the SQL text. Empty or non-numeric input becomes '0'.
QString Quoted(const QString& V)
{
    return QStringLiteral("'") + QString::number(V.toLongLong()) + QStringLiteral("'");
}

}  // namespace

// Builds the widgets and handlers for both modes and leaves it to FormCreate to show what the mode
// needs. FormCreate must stay the last call: it restores the boxes and loads the list, which needs
// the boxes, the cell-text handler and the colour handler in place.
TFixedIncomeCheckForm::TFixedIncomeCheckForm(QWidget* Owner, const QString& PageMode, const QString& Class)
    : TDealCheckPage(Owner, PageMode, "FixedIncomeCheckForm"), BusinClass(Class)
{
    SetCaption(PageMode != QLatin1String("2") ? QStringLiteral("成交查询")
               : Class == QLatin1String("E")  ? QStringLiteral("大宗交易确认复核")
                                              : QStringLiteral("固定收益成交确认复核"));
    btnBack->setText(QStringLiteral("回溯"));
    KwBitSet = AddButton("KwBitSet", "参数定制");
    kwbitPrint = AddButton("kwbitPrint", "打印交易单");
    chkCheck = AddFilterBox("chkCheck", "显示复核通过");
    ckbDealed = AddFilterBox("ckbDealed", "显示已回溯");
    chkFail = AddFilterBox("chkFail", "显示复核通过但确认失败");
    chkCancel = AddFilterBox("chkCancel", "显示复核拒绝");
    // The three review filters start hidden, and FormCreate shows them in mode "2". In the deals'
    // mode ListSql does not look at them, since it filters on ckbDealed alone.
    for (TKwCheckBox* review : {chkCheck, chkFail, chkCancel})
        review->hide();
    for (TKwCheckBox* box : {chkCheck, ckbDealed, chkFail, chkCancel})
        connect(box, &QAbstractButton::clicked, this, [this] { RefreshList(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    connect(KwBitSet, &QPushButton::clicked, this, [this] { KwBitSetClick(); });
    connect(kwbitPrint, &QPushButton::clicked, this, [this] { kwbitPrintClick(); });

    // Cell texts come from the shared DealCellText first; what it leaves unhandled is formatted
    // here. Handled is set to true for the whole chain of tests and put back to false at the end,
    // so a field known to neither is reported as not formatted.
    dsApplyExeInfo->OnGetText = [this](int Row, const QString& F, const QVariant& Value, bool& Handled) -> QString {
        const QString V = Value.toString().trimmed();
        QString text = DealCellText(F, V, Text(Row, "VC_INTER_CODE"), Handled);
        if (Handled)
            return text;
        Handled = true;
        if (IsField(F, "l_date"))
            return FormatIntDateText(V);
        // A record not yet reviewed has no positive check date and shows a blank cell.
        if (IsField(F, "l_check_date"))
            return V.toInt() > 0 ? FormatIntDateText(V) : QString();
        if (IsField(F, "c_valid"))
            return V == QLatin1String("1") ? QStringLiteral("有效") : QStringLiteral("已回溯");
        if (IsField(F, "en_deal_price"))
            return DealPriceText(Value, Text(Row, "VC_INTER_CODE"));
        // The stored figure is in pieces. Unit "0" shows it as it is, unit "1" divides by ten for
        // lots: 1250 appears as "1,250" or as "125.0". Another unit code leaves the cell empty.
        // The stored value itself does not change, so the ticket and the log still work in pieces.
        if (IsField(F, "l_deal_amount")) {
            if (AmountUnit == QLatin1String("0"))
                return FormatFloatMask(Value.toDouble(), u"#,##0");
            return AmountUnit == QLatin1String("1") ? FormatFloatMask(Value.toDouble() / 10, u"#,##0.0") : QString();
        }
        if (IsField(F, "en_balance"))
            return FormatFloatMask(Value.toDouble(), u"#,##0.00");
        if (IsField(F, "c_check_status")) {
            const int code = V.toInt();
            // The length and range tests guard the index into kReviewTexts. An empty status
            // converts to 0 and gives a blank. The deals' mode also gives a blank, because its
            // statement puts the instruction status, a different code, under this field name.
            return Mode == QLatin1String("2") && V.size() == 1 && code >= 1 && code <= 5
                       ? QString::fromUtf8(kReviewTexts[code - 1])
                       : QString();
        }
        if (IsField(F, "l_settle_speed"))
            return QStringLiteral("T + ") + V;
        Handled = false;
        return QString();
    };
    // The colour depends on the row, not on the field, so whole lines are tinted. Among the deals
    // a reversed one is red. Among the reviews passed is green, refused dark red, and passed with
    // a failed confirmation bright red; an invalid QColor means no colour of its own.
    dsApplyExeInfo->OnCellColor = [this](int Row, const QString&) {
        if (Mode == QLatin1String("1"))
            return Text(Row, "C_VALID") == QLatin1String("1") ? QColor() : QColor(Qt::red);
        const QString status = Text(Row, "C_CHECK_STATUS");
        if (status == QLatin1String("2"))
            return QColor(0, 128, 0);
        if (status == QLatin1String("3"))
            return QColor(128, 0, 0);
        if (status == QLatin1String("5"))
            return QColor(Qt::red);
        return QColor();
    };
    FormCreate();
}

// The states are written in the destructor body, while the base page still exists. The refresh
// interval goes along with the refresh panel's flags, and FormCreate reads both panels back from
// the same settings section.
TFixedIncomeCheckForm::~TFixedIncomeCheckForm()
{
    SavePanelFlags(pnlRefresh, SettingsSection(), QString::number(seInterval->value()));
    SavePanelFlags(pnl, SettingsSection(), QString());
}

// The order matters: fields first, then the saved box states, then the mode's widgets, and last
// the one load that uses them all.
void TFixedIncomeCheckForm::FormCreate()
{
    cdsCondition = TConditionRows{};
    for (const TDataGridColumn& c : kColumns) {
        // The review records carry no engaged number, target type or counterparty seat.
        if (Mode == QLatin1String("2") && (qstrcmp(c.field, "VC_ENGAGED_NO") == 0 ||
                                           qstrcmp(c.field, "c_target_type") == 0 || qstrcmp(c.field, "vc_rival_seat") == 0))
            continue;
        // The field set has to match the columns ListSql selects for the mode. A column added to a
        // statement therefore needs its entry in kColumns, and one that a single mode selects
        // needs an exclusion like the one above.
        kwqyApplyExeInfo->AddField(QString::fromLatin1(c.field), c.type, c.size, false, TKwFieldDef::fkData);
    }
    HistoryFlag = false;
    AmountUnit = QStringLiteral("0");
    // The box handlers run as the saved states come back: a saved "自动刷新" starts the timer
    // at the saved interval (60 seconds when none is kept).
    Restoring = true;
    LoadPanelFlags(pnlRefresh, SettingsSection());
    LoadPanelFlags(pnl, SettingsSection());
    Restoring = false;
    // Reviews offer the review button and its status filters; reversing a deal and listing
    // reversed ones belong to the deals' mode.
    if (Mode == QLatin1String("2")) {
        btnBack->hide();
        ckbDealed->hide();
        btnCheck->show();
        for (TKwCheckBox* review : {chkCheck, chkFail, chkCancel})
            review->show();
    } else {
        chkCheck->hide();
    }
    // The first load, made once all filters hold their saved states.
    RefreshList();
}

// Applies visibility and titles by field index after each opening. kColumns carries the default
// for the deals' mode and kReviewColumns names what the reviews show. qstrcmp is case-sensitive,
// so a name in kReviewColumns must be spelled exactly as in kColumns.
void TFixedIncomeCheckForm::SetColumns()
{
    const bool reviews = Mode == QLatin1String("2");
    const bool investType = GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1");
    for (const TDataGridColumn& c : kColumns)
        if (TKwField* f = kwqyApplyExeInfo->FindField(QLatin1String(c.field))) {
            bool shown = reviews ? std::any_of(std::begin(kReviewColumns), std::end(kReviewColumns),
                                               [&c](const char* r) { return qstrcmp(r, c.field) == 0; })
                                 : c.shown;
            // System parameter 40301 alone decides about the investment type, in both modes and
            // whatever the two tables say.
            if (qstrcmp(c.field, "C_INVEST_TYPE") == 0)
                shown = investType;
            // An untitled field stays in the data set for the actions to read, for example
            // L_REPORT_SERIAL_NO for the reversal, but its column is hidden.
            dbgdExecuteInfo->setColumnHidden(f->Index(), !*c.title || !shown);
            if (*c.title)
                dsApplyExeInfo->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(c.title));
        }
}

// Sets both AmountUnit, which the cell texts divide by, and the matching column title, so that
// figure and heading cannot disagree.
void TFixedIncomeCheckForm::RetitleAmount()
{
    // Bulk-trade amounts are shares: no unit to choose.
    if (BusinClass == QLatin1String("E")) {
        AmountUnit = QStringLiteral("0");
        if (TKwField* f = kwqyApplyExeInfo->FindField(QStringLiteral("L_DEAL_AMOUNT")))
            dsApplyExeInfo->setHeaderData(f->Index(), Qt::Horizontal, QStringLiteral("成交数量"));
        return;
    }
    // Read again at each refresh, so a unit changed in the operator's parameters counts from the
    // next one; "0", pieces, is the default.
    GetOperatorParam(QStringLiteral("FixedIncomeConfirm"), QStringLiteral("AmountUnitShow"), QStringLiteral("0"),
                     AmountUnit);
    if (TKwField* f = kwqyApplyExeInfo->FindField(QStringLiteral("L_DEAL_AMOUNT")))
        dsApplyExeInfo->setHeaderData(f->Index(), Qt::Horizontal,
                                      AmountUnit == QLatin1String("0") ? QStringLiteral("成交数量(张)")
                                                                       : QStringLiteral("成交数量(手)"));
}

// Both statements deliver the field names declared in kColumns, with constants or borrowed columns
// where a mode has no value of its own, such as 0 for l_confirm_no among the deals. The table
// aliases are part of the contract: CombiColumn and the operator's condition text refer to them.
QString TFixedIncomeCheckForm::ListSql() const
{
    const QString op = OperatorText();
    QString sql;
    if (Mode != QLatin1String("2")) {
        sql = QStringLiteral(
            "select a.l_daily_instruction_no, a.l_index_daily_modify, d.VC_ENGAGED_NO, a.l_date, a.c_target_type, "
            "b.vc_deal_no, nvl(d.vc_rival_seat,'') vc_rival_seat, d.l_fund_id, d.l_basecombi_id, b.vc_inter_code, "
            "b.vc_inter_code vc_stock_name, b.c_entrust_direction, b.en_deal_price, b.l_deal_amount, b.c_valid, "
            "a.c_busin_class, b.l_report_serial_no, nvl(a.l_trade_rival_no,0) l_trade_rival_no, b.vc_stockholder_id, "
            "b.vc_report_seat, '' vc_seat_id, d.c_invest_type, a.c_instruction_status c_check_status, a.l_operator_no, "
            "a.l_operator_no l_input_operator, a.l_operator_no l_check_operator, a.l_date l_check_date, "
            "b.vc_inter_code vc_remark, a.l_daily_instruction_no l_execconfirm_no, b.en_deal_price * b.l_deal_amount "
            "en_balance, b.l_realdeal_serial_no, 0 l_confirm_no, 0 l_settle_speed ");
        // History swaps the instruction, deal and stock tables for their "this" counterparts;
        // TPENDSETTLE is the same in both cases.
        sql += HistoryFlag
                   ? QStringLiteral(" from thisinstruction a, thisrealdeal b, thisinstructionstock d, TPENDSETTLE e ")
                   : QStringLiteral(" from tinstruction a, trealdeal b, tinstructionstock d, TPENDSETTLE e ");
        // Joins on date, instruction number and modification index, so a deal is matched to the
        // very version of the instruction it was made under. The (+) is an Oracle outer join: a
        // deal without a pending settlement stays in the list. The operator sees his own
        // instructions, within the units his rights cover.
        sql += QStringLiteral(" where a.l_date = b.l_date and a.l_date = d.l_date and a.l_operator_no = ") + op +
               QStringLiteral(" and a.l_daily_instruction_no = b.l_daily_instruction_no and a.c_busin_class = 'I' and "
                              "a.l_index_daily_modify = b.l_index_daily_modify and a.l_daily_instruction_no = "
                              "d.l_daily_instruction_no and a.l_index_daily_modify = d.l_index_daily_modify and "
                              "b.l_realdeal_serial_no = e.VC_ORIGINAL_NO(+) and ") +
               RightsClause(QStringLiteral("a.l_basecombi_id"));
        // The brackets added around this list are essential. With ckbDealed checked it reads "1"
        // or "2", and a bare "or" would bind more weakly than the "and" conditions and let rows
        // past the joins and the rights clause.
        QString valid = QStringLiteral("  b.c_valid = '1'  ");
        if (ckbDealed->isChecked())
            valid += QStringLiteral(" or b.c_valid = '2' ");
        sql += QStringLiteral(" and (") + valid + QStringLiteral(")");
        if (!ConditionText.isEmpty())
            sql += QStringLiteral(" and ") + ConditionText;
        sql += QStringLiteral(" order by a.l_daily_instruction_no desc");
        return sql;
    }
    sql = QStringLiteral(
        "select a.l_daily_instruction_no, a.l_index_daily_modify, a.l_date, a.vc_deal_no, a.l_fund_id, "
        "a.l_basecombi_id, a.vc_inter_code, a.vc_inter_code vc_stock_name, a.c_entrust_direction, a.en_price "
        "en_deal_price, a.en_amount l_deal_amount, a.c_check_status c_valid, a.c_busin_class, 0 l_report_serial_no, "
        "a.l_rival_id l_trade_rival_no, a.vc_stockholder_id, a.vc_report_seat, a.vc_seat_id, a.c_invest_type, "
        "a.c_check_status, 0 l_operator_no, a.l_input_operator, a.l_check_operator, a.l_check_date, a.vc_remark, "
        "a.l_execconfirm_no, a.en_balance, a.l_daily_instruction_no l_realdeal_serial_no, a.l_confirm_no, "
        "a.l_settle_speed ");
    // The review records come from tcheckoutconfirm with or without history; just the stock and
    // instruction tables change.
    sql += HistoryFlag ? QStringLiteral(" from tcheckoutconfirm a, thisstockinfo b, thisinstruction c ")
                       : QStringLiteral(" from tcheckoutconfirm a, tstockinfo b, tinstruction c ");
    sql += QStringLiteral(" where a.c_busin_class=") +
           (BusinClass == QLatin1String("E") ? QStringLiteral("'E'") : QStringLiteral("'I'")) +
           QStringLiteral(" and a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code and "
                          "a.l_daily_instruction_no = c.l_daily_instruction_no and a.l_index_daily_modify = "
                          "c.l_index_daily_modify and a.l_date = c.l_date and c.c_instruction_status in ('1','4')");
    // Without 30301 nobody reviews his own confirmations.
    if (GetSysParameterText(30301, QStringLiteral("0")) == QLatin1String("0"))
        sql += QStringLiteral(" and c.l_operator_no <> ") + op;
    // Pending records are listed whatever the boxes say; each checked box adds one status. With
    // chkCheck and chkFail checked the list is '1' ,'2' ,'5'. Status "4", invalid, has no box and
    // is not listed.
    sql += QStringLiteral(" and a.c_check_status in ( ") + QStringLiteral(" '1' ");
    if (chkCheck->isChecked())
        sql += QStringLiteral(" ,'2' ");
    if (chkCancel->isChecked())
        sql += QStringLiteral(" ,'3' ");
    if (chkFail->isChecked())
        sql += QStringLiteral(" ,'5' ");
    sql += QStringLiteral(") ");
    sql += QStringLiteral(" and ") + RightsClause(QStringLiteral("a.l_basecombi_id"));
    if (!ConditionText.isEmpty())
        sql += QStringLiteral(" and ") + ConditionText;
    return sql;
}

// The unit is fetched before the rows open, so their amounts are formatted with the right one. It
// is applied again at the end because SetColumns puts back the standard title from kColumns, which
// says pieces.
void TFixedIncomeCheckForm::RefreshList()
{
    RetitleAmount();
    if (Restoring)
        return;
    const bool reviews = Mode == QLatin1String("2");
    QHeaderView* header = dbgdExecuteInfo->horizontalHeader();
    TKwField* seat = kwqyApplyExeInfo->FindField(QStringLiteral("VC_REPORT_SEAT"));
    // Noted before the reload: a sort by the reporting seat is the one a refresh of the reviews
    // leaves standing.
    const bool keepSort = seat && header->sortIndicatorSection() == seat->Index();
    // The second argument names the fields by which the current row is found again: the deal
    // number for deals, and date, instruction number and modification index for reviews.
    OpenKeepingRow(ListSql(), reviews ? QStringLiteral("l_date;l_daily_instruction_no;l_index_daily_modify")
                                      : QStringLiteral("vc_deal_no"));
    if (reviews && !keepSort) {
        // The rows come back in the statement's order.
        header->setSortIndicator(-1, Qt::AscendingOrder);
        kwqyApplyExeInfo->SetIndexName(QString());
    }
    SetColumns();
    RetitleAmount();
}

// Must name the alias ListSql gives the table that holds the unit: "a" is the review record in
// mode "2", "d" the instruction's stock line otherwise. Renaming an alias there means changing it
// here.
QString TFixedIncomeCheckForm::CombiColumn() const
{
    return Mode == QLatin1String("2") ? QStringLiteral("a.L_BASECOMBI_ID") : QStringLiteral("d.L_BASECOMBI_ID");
}

int TFixedIncomeCheckForm::ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History)
{
    return ShowFixedIncomeQueryDialog(Rows, 1, Combis, Mode, History);
}

// All three buttons are switched off first, so an empty list or an early return leaves none
// enabled. One rights query then runs for each change of row.
void TFixedIncomeCheckForm::dsApplyExeInfoDataChange()
{
    btnBack->setEnabled(false);
    kwbitPrint->setEnabled(false);
    btnCheck->setEnabled(false);
    const int row = CurrentRow();
    if (row < 0)
        return;
    QString rights;
    GetRightLimitSQL(rights, QStringLiteral("a.l_combi_id"), QStringLiteral("3"), QStringLiteral("2"), OperatorText());
    QVariant held;
    // Asks whether the row's unit lies within the operator's rights. If no row comes back, held
    // stays null, converts to 0 and counts as no right.
    SelectSqlValue(QStringLiteral(" select 1 from tcombi a where l_combi_id = :combi and ") + rights.trimmed(), 0, held,
                   {{QStringLiteral("combi"), Text(row, "L_BASECOMBI_ID").toLongLong()}});
    const bool right = held.toInt() == 1;
    if (Mode == QLatin1String("2")) {
        // A record is open for review while it is pending; one already passed, refused or failed
        // can be looked at but not decided again from here.
        btnCheck->setEnabled(right && Text(row, "C_CHECK_STATUS") == QLatin1String("1"));
        return;
    }
    // Reversing and printing need a deal that is still valid and comes from the current tables,
    // not from history.
    const bool open = right && Text(row, "C_VALID") == QLatin1String("1") && !HistoryFlag;
    btnBack->setEnabled(open);
    kwbitPrint->setEnabled(open);
}

// Reverses the current deal through the service and, after success, brings the review records into
// line. After a failure it returns without touching them or reloading the list.
void TFixedIncomeCheckForm::btnBackClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    bank::TIN_BANK2REVERSE r;
    r.c_market_no = QStringLiteral("1");
    r.l_report_id = Text(row, "L_REPORT_SERIAL_NO").toInt();
    r.vc_deal_no = Text(row, "VC_DEAL_NO");
    r.c_busin_class = Text(row, "C_BUSIN_CLASS");
    r.l_operator_no = OperatorText().toInt();
    QString fail;
    if (CallDealService(r, QStringLiteral("svc_WthdrwDeal"), fail) != 0) {
        ShowMessageBox(QStringLiteral("回溯对应的成交确认出错。"), QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(QStringLiteral("回溯对应的成交确认成功"), QStringLiteral("提示"));
    // The destructor reloads the list on each way out from here, also if the update below throws.
    // It runs at the end of the scope on purpose: the update still reads its keys from the row,
    // which a reload could move or remove.
    struct TRefresh {
        TFixedIncomeCheckForm* page;
        ~TRefresh() { page->RefreshList(); }
    } refresh{this};
    // If parameter 60037 contains "I", confirmations of this class go through review, so the
    // passed record behind the deal becomes invalid: status "2" turns to "4". The record is found
    // by the instruction version and by l_execconfirm_no, which holds the serial of the deal it
    // was booked as.
    if (GetSysParameterText(60037, QString()).contains(QLatin1Char('I')))
        ExecuteSqlRetry(QStringLiteral("update tcheckoutconfirm a set a.c_check_status = '4' where "
                                       "a.l_daily_instruction_no = ") +
                            Quoted(Text(row, "L_DAILY_INSTRUCTION_NO")) + QStringLiteral(" and a.l_index_daily_modify = ") +
                            Quoted(Text(row, "L_INDEX_DAILY_MODIFY")) + QStringLiteral(" and a.l_date = ") +
                            Quoted(Text(row, "L_DATE")) + QStringLiteral(" and a.l_execconfirm_no = ") +
                            Quoted(Text(row, "L_REALDEAL_SERIAL_NO")) + QStringLiteral(" and a.c_check_status = '2'"),
                        0);
}

// Needs a current row, which kwbitPrintClick checks before the call. Each pair is a field name and
// its finished text, so the template receives strings and no further formatting. The fields are
// built from this same list, so a new entry needs no second place.
void TFixedIncomeCheckForm::FillTicketRow(TKwDataSet& Ticket, const QDate& Today) const
{
    const int row = CurrentRow();
    // The security may be missing from the cache; the report code is then left empty and the rest
    // of the ticket is still filled.
    const RStockinfo* stock = cache::Stock(Text(row, "VC_INTER_CODE"));
    bool handled = false;
    const QString values[][2] = {
        {QStringLiteral("l_date"), ChineseDate(Today)},
        {QStringLiteral("l_date1"), ChineseDate(QDate::fromString(Text(row, "L_DATE"), QStringLiteral("yyyyMMdd")))},
        {QStringLiteral("VC_REPORT_CODE"), stock ? cache::Text(stock->ReportCode) : QString()},
        {QStringLiteral("VC_STOCK_NAME"), Text(row, "VC_STOCK_NAME")},
        {QStringLiteral("VC_RIVAL_NAME"),
         DealCellText(QStringLiteral("l_trade_rival_no"), Text(row, "L_TRADE_RIVAL_NO"), QString(), handled)},
        {QStringLiteral("EN_BALANCE"), QString::number(Text(row, "EN_BALANCE").toDouble(), 'f', 2)},
        {QStringLiteral("EN_PRICE"), QString::number(Text(row, "EN_DEAL_PRICE").toDouble(), 'f', 4)},
        {QStringLiteral("L_AMOUNT"), QString::number(Text(row, "L_DEAL_AMOUNT").toDouble(), 'f', 2)},
        {QStringLiteral("C_TARGET_TYPE"), cache::DictionaryText(40313, Text(row, "c_target_type"))},
        {QStringLiteral("l_settle_speed"), QStringLiteral("T+") + Text(row, "L_SETTLE_SPEED")},
        {QStringLiteral("VC_MEMO"), Text(row, "VC_REMARK")},
        {QStringLiteral("VC_RIVAL_SEAT"), Text(row, "vc_rival_seat")},
        {QStringLiteral("C_ENTRUST_DIRECTION"), TicketDirection(Text(row, "C_ENTRUST_DIRECTION"))},
        {QStringLiteral("L_DAILY_INSTRUCTION_NO"), Text(row, "L_DAILY_INSTRUCTION_NO")},
        {QStringLiteral("L_ENTRUST_SERIAL_NO"), Text(row, "VC_DEAL_NO")},
        // The detail table's row: its cells split at "~".
        {QStringLiteral("DEAL_ROW"),
         QStringList{stock ? cache::Text(stock->ReportCode) : QString(), Text(row, "VC_STOCK_NAME"),
                     QString::number(Text(row, "L_DEAL_AMOUNT").toDouble(), 'f', 2),
                     QString::number(Text(row, "EN_DEAL_PRICE").toDouble(), 'f', 4),
                     QString::number(Text(row, "EN_BALANCE").toDouble(), 'f', 2)}
             .join(QLatin1Char('~'))},
    };
    // The fields have to be declared before CreateDataSet, and the values can follow only once
    // Append has opened a record; hence two passes over the list. The memo gets 256 characters, as
    // wide as the remark it is taken from.
    for (const auto& v : values)
        Ticket.AddField(v[0], kwfield::ftString, v[0] == QLatin1String("VC_MEMO") ? 256 : 50);
    Ticket.CreateDataSet();
    Ticket.Append();
    for (const auto& v : values)
        Ticket.FieldByName(v[0]).SetValue(v[1]);
    Ticket.Post();
}

// Checks everything that can be missing before it writes: the row, the two configured folders, and
// the template with its configuration file. Each missing piece ends the action with its own
// message.
void TFixedIncomeCheckForm::kwbitPrintClick()
{
    const int row = CurrentRow();
    if (row < 0) {
        ShowMessageBox(QStringLiteral("请选中要生成交易单的记录!"), QStringLiteral("提示"));
        return;
    }
    QString saves, templates;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), QString(), saves);
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"), QString(), templates);
    if (saves.trimmed().isEmpty() || templates.trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请在参数定制界面中配置交易单及交易单模板路径参数!"), QStringLiteral("提示"));
        return;
    }
    // Folders as the operator keyed them: Windows separators, relative to the program.
    const auto folder = [](const QString& Path) { return ProgramFile(Path.trimmed()); };
    // The fund's folder holds its templates; a fund number names no other folder.
    const QString fund = QString::number(Text(row, "L_FUND_ID").toLongLong());
    // Template and configuration share one base name in the fund's folder: for fund 12 that is the
    // subfolder "12" of the configured template path, with the endings .dotx and .dotcfg.
    const QString base = folder(templates) + QLatin1Char('/') + fund + QStringLiteral("/上交所固定收益传真模板");
    const QString templateFile = base + QStringLiteral(".dotx"), configFile = base + QStringLiteral(".dotcfg");
    for (const QString& f : {templateFile, configFile})
        if (!QFileInfo::exists(f)) {
            ShowMessageBox(QStringLiteral("未找到文件:") + QDir::toNativeSeparators(f) + QStringLiteral(",请确认文件存在!"),
                           QStringLiteral("提示"));
            return;
        }
    // Named by the deal number, so that one deal's ticket does not replace another's.
    const QString output = folder(saves) + QStringLiteral("/上交所固定收益传真") +
                           StripFileNameChars(Text(row, "VC_DEAL_NO")) + QStringLiteral(".docx");
    // Creates the save folder with any missing parents, since the operator may have configured a
    // path that does not exist yet.
    QDir().mkpath(folder(saves));
    TKwDataSet ticket;
    // The print date is taken from the database's clock, not from the workstation's; the deal's
    // own date goes into a separate field.
    FillTicketRow(ticket, GetDatabaseTime().date());
    QString error;
    if (!FillDotTemplateFromDataSet(templateFile, configFile, output, error, true, ticket))
        ShowMessageBox(QStringLiteral("错误信息:") + error, QStringLiteral("提示"));
    ShowPrintView(output, QStringLiteral("打印预览"), true, true, this);
}

// Nothing is reloaded when the dialog closes. The print folders are read at each print, the amount
// unit at the next refresh.
void TFixedIncomeCheckForm::KwBitSetClick()
{
    TfrmBankParamSetting dialog(this, QStringLiteral("5"));
    dialog.exec();
}

// Asks for the decision on the current record and sends it to the service. The list is reloaded at
// the end even after a cancel or a failure, so the operator sees the record's present status.
void TFixedIncomeCheckForm::btnCheckClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // Written before the question, so the debug log shows the record as it was presented, also
    // when the operator then cancels. The values are joined with "^" in a fixed order.
    QStringList parts;
    for (const char* f :
         {"L_FUND_ID", "L_BASECOMBI_ID", "C_INVEST_TYPE", "VC_INTER_CODE", "C_ENTRUST_DIRECTION", "EN_DEAL_PRICE",
          "L_DEAL_AMOUNT", "EN_BALANCE", "VC_STOCKHOLDER_ID", "vc_seat_id", "L_TRADE_RIVAL_NO", "VC_DEAL_NO", "L_CONFIRM_NO",
          "L_DATE", "L_DAILY_INSTRUCTION_NO", "L_INDEX_DAILY_MODIFY"})
        parts << Text(row, f);
    parts << QStringLiteral("0") << QStringLiteral("0") << Text(row, "VC_REPORT_SEAT") << Text(row, "L_SETTLE_SPEED");
    WriteDebugLog(QStringLiteral("[成交确认复核]") + parts.join(QLatin1Char('^')));
    // The back office books a passed record as its maker's deal and keeps a refused one.
    const int answer = ShowYesNoCancelBox(QStringLiteral("复核成交确认[") + Text(row, "L_CONFIRM_NO") +
                                              QStringLiteral("]：\r\n“是”复核通过，“否”复核拒绝。"),
                                          QStringLiteral("询问"));
    // Answer 1, yes, is sent as status "2" and answer 2, no, as "3"; any other answer leaves the
    // record as it is.
    if (answer == 1 || answer == 2) {
        bank::TIN_CHECKCONFIRM r;
        r.l_confirm_no = Text(row, "L_CONFIRM_NO").toInt();
        r.c_check_status = answer == 1 ? QStringLiteral("2") : QStringLiteral("3");
        r.l_operator_no = OperatorText().toInt();
        QString fail;
        if (CallDealService(r, QStringLiteral("svc_checkconfirm"), fail) != 0)
            ShowMessageBox(fail, QStringLiteral("提示"));
        else if (answer == 2)
            ShowMessageBox(QStringLiteral("复核拒绝！"), QStringLiteral("提示"));
        else
            ShowMessageBox(PassedReviewText(row), QStringLiteral("提示"));
    }
    RefreshList();
}

// Despite its name this has an effect: it starts the cash transfer of the deal just booked and
// words the result for the operator.
QString TFixedIncomeCheckForm::PassedReviewText(int Row) const
{
    // The pass booked the maker's deal; its settlements go out as a recorded deal's do. The
    // record keeps the booked deal's serial.
    QVariant serial;
    // Read from the database because the grid row was loaded before the pass and cannot show the
    // serial it produced. Confirmation number and date select the record; if none is found, the
    // serial converts to 0.
    SelectSqlValue(QStringLiteral("select l_execconfirm_no from tcheckoutconfirm where l_confirm_no = :confirm"
                                  " and l_date = :day"),
                   0, serial,
                   {{QStringLiteral("confirm"), Text(Row, "L_CONFIRM_NO").trimmed().toLongLong()},
                    {QStringLiteral("day"), Text(Row, "L_DATE").trimmed().toLongLong()}});
    QString message;
    // The transfer is asked for under today's business date, not the record's own date.
    if (GenerateDealCashTransfer(QString::number(GetBusinessDate()), QString::number(serial.toLongLong()), BusinClass,
                                 message))
        return QStringLiteral("复核通过！");
    // The review itself stands even if the transfer failed. When the transfers had already been
    // made, message stays empty and the text ends at the semicolon.
    return QStringLiteral("复核通过;") + message;
}

}  // namespace orders

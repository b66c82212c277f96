/*
 * Confirms bulk trades: the upper grid lists the operator's own class "E" entrusts and the lower
 * one the deals of the instruction under the cursor. QueryEntrusts opens the upper list;
 * dsApplyExeInfoDataChange then reads the current entrust and has QueryDeals open the lower one.
 * BulkDealActions decides from status codes which buttons of either grid are enabled. Booking a
 * deal, rolling it back and generating its cash transfer go through services and end in a new
 * QueryEntrusts, so both grids follow the database. HistoryFlag is shared by both statements and
 * the button rules, switching them to the history tables and closing off most actions.
 */
#include "orders/posttrade/deals/bulkentrustdeal.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/engine/instrcache.h"
#include "orders/posttrade/deals/bulkentrustdealitem.h"
#include "orders/posttrade/deals/checkqrydlgs.h"
#include "orders/posttrade/deals/dealoutputs.h"
#include "framework/ui/forms/dottemplate.h"
#include "orders/posttrade/fixedincomedealdef.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "framework/ui/forms/printview.h"
#include "orders/posttrade/sqltextview.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

namespace cache = instructions::cache;

namespace {

// The section under which the panel flags and the refresh interval are kept for the operator.
// FormCreate reads by it and the destructor saves by it, so both must use the same text.
const char* const kSection = "TfmBulkEntrustDeal";

struct TTitle {
    const char* Name;
    const char* Title;  // empty: hidden
};

// Names must match the column names or aliases of ListSql, such as l_rival_id for the
// instruction's l_trade_rival_no. The order here does not move columns: the grid shows them in the
// order of the select.
const TTitle kEntrustColumns[] = {
    {"L_DATE", "日期"},
    {"L_DAILY_INSTRUCTION_NO", "指令序号"},
    {"L_ENTRUST_SERIAL_NO", "委托序号"},
    {"L_FUND_ID", "账户"},
    {"L_BASECOMBI_ID", "单元"},
    {"C_INVEST_TYPE", "投资类型"},
    {"VC_INTER_CODE", "证券代码"},
    {"VC_STOCK_NAME", "证券名称"},
    {"C_ENTRUST_DIRECTION", "委托方向"},
    {"EN_ENTRUST_PRICE", "委托价格"},
    {"L_ENTRUST_AMOUNT", "委托数量"},
    {"EN_BALANCE", "委托金额"},
    {"C_ENTRUST_STATUS", "委托状态"},
    {"EN_BUSIN_BALANCE", "成交金额"},
    {"L_BUSIN_AMOUNT", "成交数量"},
    {"L_OPERATOR_NO", "操作员"},
    {"L_RIVAL_ID", "交易对手"},
    {"VC_RIVAL_SEAT", "对手席位号"},
    {"VC_ENGAGED_NO", "约定号"},
};

// The same for DealSql. QueryDeals may hide C_CASH_STATUS again after these titles are set.
const TTitle kDealColumns[] = {
    {"L_DATE", "交易日期"},
    {"L_REALDEAL_SERIAL_NO", "成交序号"},
    {"VC_DEAL_NO", "成交编号"},
    {"L_FUND_ID", "账户"},
    {"L_BASECOMBI_ID", "单元"},
    {"VC_INTER_CODE", "证券代码"},
    {"VC_STOCK_NAME", "证券名称"},
    {"C_ENTRUST_DIRECTION", "委托方向"},
    {"EN_DEAL_PRICE", "成交价格"},
    {"L_DEAL_AMOUNT", "成交数量"},
    {"EN_BALANCE", "成交金额"},
    {"L_TRADE_RIVAL_NO", "交易对手"},
    {"L_OPERATOR_NO", "操作员"},
    {"C_VALID", "成交状态"},
    {"C_CASH_STATUS", "划款指令状态"},
};

// Titles the columns named above, hides all others.
void Retitle(QTableView* Grid, TViewGridModel* Model, TKwDataSet* Data, const TTitle* Columns, size_t Count)
{
    // All columns are hidden first, so a field newly added to a statement stays out of sight until
    // the table names it.
    for (int c = 0; c < Model->columnCount(); ++c)
        Grid->setColumnHidden(c, true);
    // A name that the result lacks is skipped, so a table may list more fields than a statement
    // returns.
    for (size_t i = 0; i < Count; ++i)
        if (TKwField* f = Data->FindField(QLatin1String(Columns[i].Name))) {
            Model->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(Columns[i].Title));
            Grid->setColumnHidden(f->Index(), false);
        }
}

QString ChineseDate(const QDate& D)
{
    // An invalid date gives an empty text, so the ticket prints a blank instead of a made-up day.
    // 5 March 2024 gives 2024年3月5日, without leading zeros.
    return D.isValid() ? QStringLiteral("%1年%2月%3日").arg(D.year()).arg(D.month()).arg(D.day()) : QString();
}

QString TicketDirection(const QString& Code)
{
    // Indexed by the direction code minus one: code "5" takes kTexts[4], 融资回购.
    static const char* const kTexts[] = {"买入", "卖出", "债券买入", "债券卖出", "融资回购", "融券回购"};
    bool ok = false;
    const int n = Code.toInt(&ok);
    // The range test guards the array index. Text that is no number, or a code outside 1 to 6,
    // gives an empty direction.
    return ok && n >= 1 && n <= 6 ? QString::fromUtf8(kTexts[n - 1]) : QString();
}

QString Number(const QString& V)
{
    // Goes through an integer because the result is put into SQL text and a folder path: " 007 "
    // becomes "7", and anything that does not parse becomes "0", so no other characters can get
    // there.
    return QString::number(V.trimmed().toLongLong());
}

}  // namespace

// Turns the entered amount into the unit the deal is booked in. It divides by the type's multiple
// when AmountConvert is "2": 5000 with a multiple of 100 becomes 50. On false, Amount is unchanged
// and Refusal holds the text for the user.
bool ConvertDealAmount(const RStocktype* Type, double& Amount, QString& Refusal)
{
    // An unknown type counts as needing no conversion, so a security missing from the cache is
    // booked with the amount as entered.
    if (!Type || cache::Text(Type->AmountConvert).trimmed() != QLatin1String("2"))
        return true;
    const double by = Type->AmountMultiple;
    // Dividing by zero would give an infinite amount and a NaN would spread into the deal, so both
    // refuse the confirmation.
    if (!std::isfinite(by) || by == 0) {
        Refusal = QStringLiteral("证券类别[%1]的数量换算倍数为0，不能成交确认!").arg(cache::Text(Type->Name));
        return false;
    }
    Amount /= by;
    return true;
}

// Works on codes alone, without touching the grids. The two halves are independent: the entrust
// handler asks with HasDeal false and the deal handler with HasEntrust false, and each reads just
// its own flags from the result.
TBulkDealActions BulkDealActions(const QString& Status, bool HasEntrust, bool HasDeal, const QString& Valid,
                                 const QString& Cash, bool History)
{
    TBulkDealActions a;
    if (HasEntrust) {
        // Status "4" alone can be confirmed, while a ticket needs "6" or "7". An entrust is
        // therefore never open for both at once, and history allows neither.
        a.Confirm = Status == QLatin1String("4") && !History;
        a.Ticket = (Status == QLatin1String("6") || Status == QLatin1String("7")) && !History;
    }
    if (HasDeal) {
        // Valid "2" is a deal already rolled back. Cash "2" (generated) and "-1" (partly
        // generated) block the rollback, since a transfer instruction already exists for the deal;
        // "0" and "1" mean none does.
        a.RollBack = Valid != QLatin1String("2") && !History && (Cash == QLatin1String("0") || Cash == QLatin1String("1"));
        a.Transfer = Cash == QLatin1String("1");
    }
    return a;
}

// Adds the lower grid, its filter box and its buttons to what the base page has built, then wires
// the handlers and the cell texts. No query runs here; the first one waits for showEvent.
TfmBulkEntrustDeal::TfmBulkEntrustDeal(QWidget* Owner) : TDealCheckPage(Owner, QStringLiteral("E"), "fmBulkEntrustDeal")
{
    SetCaption(QStringLiteral("大宗交易成交确认"));
    btnBack->hide();
    BtnDeal = AddButton("BtnDeal", "成交确认");
    BtnDeal->setEnabled(false);
    kwbitPrint = AddButton("kwbitPrint", "打印交易单");
    btnSet = AddButton("btnSet", "参数定制");
    pnl->setObjectName(QStringLiteral("pnlTopBottom"));
    pnlRefresh->setObjectName(QStringLiteral("pnlChkRefresh"));
    ckbDealed = AddFilterBox("ckbDealed", "显示已成交");
    ckbDealed->setStyleSheet(QStringLiteral("color: maroon"));
    ckbCancel = AddFilterBox("ckbCancel", "显示已撤销");
    ckbCancel->setStyleSheet(QStringLiteral("color: red"));

    kwqryDealinfo = new TKWQuery(this);
    kwqryDealinfo->setObjectName(QStringLiteral("kwqryDealinfo"));
    // QueryDeals reads the records straight after Open, which needs the request to be finished by
    // then.
    kwqryDealinfo->SetSyncReq(true);
    dsDealInfo = new TViewGridModel(kwqryDealinfo, this);
    dbgrdhInfo = new QTableView(Client());
    dbgrdhInfo->setObjectName(QStringLiteral("dbgrdhInfo"));
    dbgrdhInfo->setModel(dsDealInfo);
    dbgrdhInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdhInfo->verticalHeader()->hide();
    dbgrdhInfo->setItemDelegate(new TRowColourDelegate(dbgrdhInfo));
    pnlDeal = new QWidget(Client());
    pnlDeal->setObjectName(QStringLiteral("pnlDeal"));
    auto* dealRow = new QHBoxLayout(pnlDeal);
    dealRow->setContentsMargins(4, 0, 4, 0);
    chkRoback = new TKwCheckBox(QStringLiteral("显示已回溯"), pnlDeal);
    chkRoback->setObjectName(QStringLiteral("chkRoback"));
    chkRoback->setStyleSheet(QStringLiteral("color: red"));
    dealRow->addWidget(chkRoback);
    dealRow->addStretch();
    pnl2 = new QWidget(Client());
    pnl2->setObjectName(QStringLiteral("pnl2"));
    auto* bottomRow = new QHBoxLayout(pnl2);
    bottomRow->setContentsMargins(4, 2, 4, 2);
    BtnRolBack = new QPushButton(QStringLiteral("回溯"), pnl2);
    BtnRolBack->setObjectName(QStringLiteral("BtnRolBack"));
    BtnCashStatus = new QPushButton(QStringLiteral("生成划款指令"), pnl2);
    BtnCashStatus->setObjectName(QStringLiteral("BtnCashStatus"));
    BtnCashStatus->setEnabled(false);
    for (QPushButton* b : {BtnRolBack, BtnCashStatus}) {
        // Keeps Enter from pressing one of these buttons when the page sits in a dialog; Qt would
        // otherwise make them auto-default there.
        b->setAutoDefault(false);
        bottomRow->addWidget(b);
    }
    bottomRow->addStretch();
    // The cast is unchecked: it relies on the base page giving Client() a QVBoxLayout. The new
    // widgets go below what the layout already holds, and the stretch of 1 lets the deal grid take
    // up height.
    auto* outer = static_cast<QVBoxLayout*>(Client()->layout());
    outer->addWidget(dbgrdhInfo, 1);
    outer->addWidget(pnlDeal);
    outer->addWidget(pnl2);

    connect(BtnDeal, &QPushButton::clicked, this, [this] { BtnDealClick(); });
    connect(kwbitPrint, &QPushButton::clicked, this, [this] { kwbitPrintClick(); });
    connect(btnSet, &QPushButton::clicked, this, [this] { btnSetClick(); });
    connect(BtnRolBack, &QPushButton::clicked, this, [this] { BtnRolBackClick(); });
    connect(BtnCashStatus, &QPushButton::clicked, this, [this] { BtnCashStatusClick(); });
    // Both boxes change the status filter in ListSql, so a new query is needed. Using clicked
    // means that setting a box from code, as when stored flags are loaded, does not start one.
    for (TKwCheckBox* box : {ckbDealed, ckbCancel})
        connect(box, &QAbstractButton::clicked, this, [this] { QueryEntrusts(); });
    // This box affects just the deal statement, so the deals of the current entrust are read again
    // and the upper list stays as it is.
    connect(chkRoback, &QAbstractButton::clicked, this, [this] { dsApplyExeInfoDataChange(); });
    // A double click obeys the button's state, so it cannot confirm an entrust for which
    // BulkDealActions refused it.
    connect(dbgdExecuteInfo, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnDeal->isEnabled())
            BtnDealClick();
    });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(dbgrdhInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { dsDealInfoDataChange(); });
    // Ctrl+Alt+P shows both statements.
    disconnect(actShowSQL, &QAction::triggered, this, nullptr);
    // With the former connection left in place, one key press would run both handlers.
    connect(actShowSQL, &QAction::triggered, this, [this] { actShowSQLExecuteBoth(); });

    // Formats shared by both grids. DealCellText is asked first, and what it leaves open is tried
    // here by field name. Handled tells the grid whether the returned text counts, so an empty
    // text with Handled true means a blank cell and not a field nobody knew.
    const auto cellText = [](const QString& F, const QVariant& Value, const QString& InterCode, bool& Handled) {
        const QString V = Value.toString().trimmed();
        QString text = DealCellText(F, V, InterCode, Handled);
        if (Handled)
            return text;
        // Set ahead of the tests so that each branch can simply return; it is taken back at the
        // end when no field matched.
        Handled = true;
        if (IsField(F, "l_date"))
            return FormatIntDateText(V);
        if (IsField(F, "en_entrust_price") || IsField(F, "en_deal_price"))
            return DealPriceText(Value, InterCode);
        // Empty stays blank rather than turning into 0, while 1234567 shows as 1,234,567.
        if (IsField(F, "l_entrust_amount") || IsField(F, "l_busin_amount") || IsField(F, "l_deal_amount"))
            return V.isEmpty() ? QString() : FormatFloatMask(Value.toDouble(), u"#,##0");
        if (IsField(F, "en_balance") || IsField(F, "en_busin_balance"))
            return V.isEmpty() ? QString() : FormatFloatMask(Value.toDouble(), u"#,##0.00");
        if (IsField(F, "c_entrust_status"))
            return cache::DictionaryText(40102, V);
        if (IsField(F, "c_valid"))
            return V == u"1" ? QStringLiteral("有效") : V == u"2" ? QStringLiteral("已回溯") : QString();
        if (IsField(F, "c_cash_status")) {
            // Keys are the codes DealSql builds, not the raw settlement codes. "-1" is its mark
            // for a deal whose settlements disagree. A code not listed shows as blank.
            static const QHash<QString, QString> texts{{QStringLiteral("0"), QStringLiteral("无需生成")},
                                                       {QStringLiteral("1"), QStringLiteral("未生成")},
                                                       {QStringLiteral("2"), QStringLiteral("已生成")},
                                                       {QStringLiteral("-2"), QStringLiteral("N/A")},
                                                       {QStringLiteral("-1"), QStringLiteral("部分生成")}};
            return texts.value(V);
        }
        Handled = false;
        return QString();
    };
    // The investment type is handled before the shared formats because it depends on system
    // parameter 40301: when that is off the cell is blank whatever the record holds.
    dsApplyExeInfo->OnGetText = [this, cellText](int Row, const QString& F, const QVariant& Value, bool& Handled) {
        if (IsField(F, "c_invest_type")) {
            Handled = true;
            return GetSystemParameter(40301, false).toBool() ? cache::DictionaryText(40351, Value.toString().trimmed())
                                                             : QString();
        }
        return cellText(F, Value, Text(Row, "VC_INTER_CODE"), Handled);
    };
    dsDealInfo->OnGetText = [this, cellText](int Row, const QString& F, const QVariant& Value, bool& Handled) {
        return cellText(F, Value, DealText(Row, "VC_INTER_CODE"), Handled);
    };
    // Ignores the field, so the whole row gets one colour. Dealt ("7") is maroon and cancelled
    // ("9") red, matching the two filter boxes that bring these rows in; an invalid QColor stands
    // for no special colour.
    dsApplyExeInfo->OnCellColor = [this](int Row, const QString&) {
        const QString status = Text(Row, "C_ENTRUST_STATUS");
        if (status == QLatin1String("7"))
            return QColor(128, 0, 0);
        if (status == QLatin1String("9"))
            return QColor(Qt::red);
        return QColor();
    };
    // Rolled back deals are red like the chkRoback box; they appear in the grid just while it is
    // checked.
    dsDealInfo->OnCellColor = [this](int Row, const QString&) {
        return DealText(Row, "C_VALID") == QLatin1String("2") ? QColor(Qt::red) : QColor();
    };
    // Has to stay last: it sets values on the panels and buttons created above.
    FormCreate();
}

// The child widgets still exist here, as Qt deletes them later in the base destructor, so their
// state can still be read. The interval is handed over with the refresh panel alone; the other two
// panels pass "0".
TfmBulkEntrustDeal::~TfmBulkEntrustDeal()
{
    SavePanelFlags(pnlRefresh, QLatin1String(kSection), QString::number(seInterval->value()));
    SavePanelFlags(pnl, QLatin1String(kSection), QStringLiteral("0"));
    SavePanelFlags(pnlDeal, QLatin1String(kSection), QStringLiteral("0"));
}

// Starts the page on today's tables with no query conditions, then brings back the operator's
// stored settings. Runs from the constructor, before the first query, so that query already uses
// the restored filter boxes.
void TfmBulkEntrustDeal::FormCreate()
{
    PageKind = QStringLiteral("1");
    HistoryFlag = false;
    cdsCondition = TConditionRows{};
    QString interval;
    // The value is kept as text, with "60" as the default for an operator who has none stored.
    GetOperatorParam(QLatin1String(kSection), QStringLiteral("seInterval"), QStringLiteral("60"), interval);
    seInterval->setValue(int(StrToFloatNoComma(interval)));
    // setValue emits no change signal when the box already holds that number, so the direct call
    // applies the interval in either case.
    seIntervalChange();
    LoadPanelFlags(pnlRefresh, QLatin1String(kSection));
    LoadPanelFlags(pnl, QLatin1String(kSection));
    LoadPanelFlags(pnlDeal, QLatin1String(kSection));
    const bool transfers = GetSystemParameter(60254, false).toBool();
    // Parameter 60254 switches cash transfers as a whole. QueryDeals reads this visibility to
    // decide on the cash status column as well.
    BtnCashStatus->setVisible(transfers);
}

// Queries on every show, so coming back to the page brings fresh rows. Qt also sends this event
// when a minimised window is restored.
void TfmBulkEntrustDeal::showEvent(QShowEvent* Event)
{
    TDealCheckPage::showEvent(Event);
    QueryEntrusts();
}

// Builds the entrust statement from the current state of the page: HistoryFlag picks the tables,
// the two boxes widen the status filter and ConditionText narrows the rows. It must be built anew
// for each query, as any of these may have changed.
QString TfmBulkEntrustDeal::ListSql() const
{
    const QString entrusts = HistoryFlag ? QStringLiteral("thisentrusts") : QStringLiteral("tentrusts");
    const QString instr = HistoryFlag ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    const QString stock = HistoryFlag ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    // Makes a scalar subselect for one column of the entrust's instruction, matched by number,
    // modification index and date. rownum = 1 keeps it to one row, since a scalar subselect
    // returning several would fail the whole statement. An entrust with no matching instruction
    // stays in the list with a null there.
    const auto sub = [](const QString& Table, const char* Column, const char* Alias) {
        return QStringLiteral("(select c.%1 from %2 c where c.l_daily_instruction_no = a.l_daily_instruction_no and "
                              "c.l_index_daily_modify = a.l_index_daily_modify and c.l_date = a.l_date and rownum = 1) %3")
            .arg(QLatin1String(Column), Table, QLatin1String(Alias));
    };
    // vc_stock_name is the security code under a second name. Code reading that field gets the
    // code, which is why FillTicketRow takes the real name from the stock cache.
    QString sql = QStringLiteral(
        "select a.l_daily_instruction_no, a.l_date, a.l_entrust_serial_no, a.l_index_daily_modify, a.l_fund_id, "
        "a.c_market_no, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.vc_inter_code vc_stock_name, "
        "a.c_entrust_direction, a.en_entrust_price, a.l_entrust_amount, a.en_balance, a.c_entrust_status, "
        "a.l_busin_amount, a.en_busin_balance, a.l_report_serial_no, a.l_operator_no, a.c_entrust_status, "
        "a.vc_stockholder_id, a.vc_seat_id, ");
    sql += sub(instr, "l_trade_rival_no", "l_rival_id") + QStringLiteral(", ") + sub(stock, "en_price1", "en_price1") +
           QStringLiteral(", a.l_date l_check_date, a.vc_seat_id vc_remark, a.vc_report_seat, a.c_launch_flag, "
                          "a.VC_RIVAL_SEAT, a.VC_ENGAGED_NO from ") +
           entrusts + QStringLiteral(" a where a.l_operator_no = ") + OperatorText() +
           QStringLiteral(" and a.c_busin_class='E' and c_launch_flag in ('H', 'I', 'J') and ") +
           RightsClause(QStringLiteral("a.l_basecombi_id"));
    // The statuses shown at all times. "7" (dealt) and "9" (cancelled) are left out and come in
    // through the boxes as extra "or" terms.
    QString status = QStringLiteral("  (a.c_entrust_status in( '1', '2', '3', '4','5','6','8','a') )  ");
    if (ckbDealed->isChecked())
        status += QStringLiteral(" or ( a.c_entrust_status = '7' ) ");
    if (ckbCancel->isChecked())
        status += QStringLiteral(" or a.c_entrust_status = '9' ");
    // The outer brackets are needed because "and" binds tighter than "or": without them, checking
    // a box would let in every dealt or cancelled entrust, past the operator, class and rights
    // conditions.
    sql += QStringLiteral(" and (") + status + QStringLiteral(")");
    // Appended with a plain "and", so a condition with an "or" in it has to bring its own
    // brackets.
    if (!ConditionText.isEmpty())
        sql += QStringLiteral(" and ") + ConditionText;
    sql += HistoryFlag ? QStringLiteral(" order by a.l_entrust_serial_no desc ")
                       : QStringLiteral(" order by a.l_daily_instruction_no desc ");
    return sql;
}

// Builds the deal statement for one instruction. A blank Date drops the restriction to date and
// instruction, both here and in the settlement subquery, leaving the rights and validity filters.
QString TfmBulkEntrustDeal::DealSql(const QString& Date, const QString& InstructionNo) const
{
    const QString instr = HistoryFlag ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    const QString deals = HistoryFlag ? QStringLiteral("thisrealdeal") : QStringLiteral("trealdeal");
    const QString settles = HistoryFlag ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    // The balance is computed, not read: directions 5 to 8 count 100 per unit, so 30 units give
    // 3000, while the others use amount times price, so 1000 at 10.5 gives 10500.
    QString sql = QStringLiteral(
        "select a.l_daily_instruction_no, a.l_index_daily_modify, a.vc_summary, a.l_settle_speed, a.C_TARGET_TYPE, "
        "b.l_fund_id, b.l_basecombi_id, b.vc_deal_no, b.vc_inter_code, b.vc_inter_code vc_stock_name, "
        "b.c_entrust_direction, b.en_deal_price, b.l_deal_amount, b.c_valid, b.l_report_serial_no, b.vc_stockholder_id, "
        "b.vc_report_seat, case when b.c_entrust_direction in ('5', '6', '7', '8') then b.l_deal_amount * 100 else "
        "b.l_deal_amount * b.en_deal_price end en_balance, b.l_realdeal_serial_no, b.c_busin_class, b.l_operator_no, "
        "b.l_date, b.c_market_no, ");
    // The settlements keep the deal serial as text: compared as text, their index serves.
    sql += QStringLiteral("nvl((select max(p.l_trade_rival_no) from %1 p where p.vc_original_no = "
                          "to_char(b.l_realdeal_serial_no) and p.l_date = b.l_date and p.c_busin_class = b.c_busin_class), "
                          "0) l_trade_rival_no, nvl(v.c_cash_status, '0') c_cash_status from ")
               .arg(settles);
    // Only the settlements of the instruction's deals are grouped, not the whole day's.
    QString ofDeals;
    if (!Date.trimmed().isEmpty())
        ofDeals = QStringLiteral(" and cc.vc_original_no in (select to_char(d.l_realdeal_serial_no) from ") + deals +
                  QStringLiteral(" d where d.l_date = ") + Number(Date) +
                  QStringLiteral(" and d.l_daily_instruction_no = ") + Number(InstructionNo) + QStringLiteral(")");
    // Folds a deal's settlements into one cash status. Raw 1 and 4 become '1', 2 and 3 become '2',
    // the rest '0', which is dropped. If the remaining ones agree, that value stands, otherwise
    // '-1': raw 1 and 4 give '1', raw 1 and 3 give '-1'. The left join keeps deals without such
    // settlements, and the nvl in the select turns their null into '0'.
    sql += instr + QStringLiteral(" a, ") + deals +
           QStringLiteral(
               " b left join (select vc_original_no, c_busin_class, l_date, decode(max(c_cash_status), "
               "min(c_cash_status), min(c_cash_status), '-1') c_cash_status from (select cc.vc_original_no, "
               "cc.c_busin_class, cc.l_date, decode(cc.c_cash_status, '1', '1', '4', '1', '2', '2', '3', '2', '0') "
               "c_cash_status from ") +
           settles + QStringLiteral(" cc where cc.c_status = '1'") + ofDeals +
           QStringLiteral(") t where t.c_cash_status <> '0' group by vc_original_no, c_busin_class, l_date) v on "
                          "v.vc_original_no = to_char(b.l_realdeal_serial_no) and v.l_date = b.l_date and v.c_busin_class "
                          "= b.c_busin_class where a.l_date = b.l_date and a.l_daily_instruction_no = "
                          "b.l_daily_instruction_no and a.l_index_daily_modify = b.l_index_daily_modify ");
    // The subquery above limits just the settlements; the deals themselves need the same date and
    // instruction here.
    if (!Date.trimmed().isEmpty())
        sql += QStringLiteral(" and a.l_date = ") + Number(Date) + QStringLiteral(" and a.l_daily_instruction_no = ") +
               Number(InstructionNo);
    sql += QStringLiteral(" and ") + RightsClause(QStringLiteral("b.l_basecombi_id"));
    sql += chkRoback->isChecked() ? QStringLiteral(" and (b.c_valid = '1' or b.c_valid = '2')")
                                  : QStringLiteral(" and (b.c_valid = '1')");
    sql += QStringLiteral(" order by a.l_daily_instruction_no desc ");
    return sql;
}

// Reopens the list with the cursor kept on the same entrust, by its serial number. The titles
// follow each time because columns are addressed by field index, which belongs to the result just
// opened.
void TfmBulkEntrustDeal::QueryEntrusts()
{
    OpenKeepingRow(ListSql(), QStringLiteral("L_ENTRUST_SERIAL_NO"));
    Retitle();
}

void TfmBulkEntrustDeal::Retitle()
{
    // The qualifier is needed: inside the class, this member hides the free function of the same
    // name.
    orders::Retitle(dbgdExecuteInfo, dsApplyExeInfo, kwqyApplyExeInfo, kEntrustColumns, std::size(kEntrustColumns));
    // Without investment types the column is not there at all.
    if (GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("0"))
        if (TKwField* f = kwqyApplyExeInfo->FindField(QStringLiteral("C_INVEST_TYPE")))
            dbgdExecuteInfo->setColumnHidden(f->Index(), true);
}

// Reloads the deals of one instruction and puts the cursor back on the deal selected before, then
// sets the deal buttons. Date and number come from the entrust row as text.
void TfmBulkEntrustDeal::QueryDeals(const QString& Date, const QString& InstructionNo)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Ends the update and restores the cursor however the method is left, even by an exception.
    // Being a local of the whole method, it runs after the titles, the cursor row and the buttons
    // are set.
    struct TRestore {
        TKWQuery* q;
        ~TRestore()
        {
            q->EndUpdate();
            QApplication::restoreOverrideCursor();
        }
    } restore{kwqryDealinfo};
    kwqryDealinfo->BeginUpdate();
    // Has to be read before Close, which takes the rows away.
    const QString kept = DealText(DealRow(), "L_REALDEAL_SERIAL_NO");
    kwqryDealinfo->Close();
    kwqryDealinfo->SetQueryHis(HistoryFlag);
    kwqryDealinfo->SetSQLText(DealSql(Date, InstructionNo));
    kwqryDealinfo->Open();
    // Row 0 is the fallback when the former deal is gone, for instance because another
    // instruction's deals were loaded.
    int found = 0;
    for (int r = 0; r < kwqryDealinfo->RecordCount(); ++r)
        if (DealText(r, "L_REALDEAL_SERIAL_NO") == kept) {
            found = r;
            break;
        }
    orders::Retitle(dbgrdhInfo, dsDealInfo, kwqryDealinfo, kDealColumns, std::size(kDealColumns));
    // isVisibleTo asks whether the button would show if the page did. isVisible would be false
    // while the page itself is hidden and would wrongly hide the column.
    if (TKwField* f = kwqryDealinfo->FindField(QStringLiteral("C_CASH_STATUS")))
        dbgrdhInfo->setColumnHidden(f->Index(), !BtnCashStatus->isVisibleTo(this));
    // Setting a current index on an empty result would mean nothing, so it is skipped there.
    if (!kwqryDealinfo->IsEmpty())
        dbgrdhInfo->setCurrentIndex(dsDealInfo->index(found, 0));
    // Called directly because currentRowChanged does not fire when the row number stays the same
    // or the result is empty, and the buttons must still match the new data.
    dsDealInfoDataChange();
}

int TfmBulkEntrustDeal::DealRow() const
{
    return CurrentRowOf(dbgrdhInfo, kwqryDealinfo);
}

QString TfmBulkEntrustDeal::DealText(int Row, const char* Field) const
{
    return TextOf(kwqryDealinfo, Row, Field);
}

int TfmBulkEntrustDeal::ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History)
{
    return ShowBulkEntrustQueryDialog(Rows, 1, PageKind, History, Combis);
}

// Follows the entrust cursor. With no row it closes the deals and switches off all four action
// buttons, the lower two through dsDealInfoDataChange, so nothing can act on a row that is gone.
void TfmBulkEntrustDeal::dsApplyExeInfoDataChange()
{
    const int row = CurrentRow();
    if (row < 0) {
        kwqryDealinfo->Close();
        BtnDeal->setEnabled(false);
        kwbitPrint->setEnabled(false);
        dsDealInfoDataChange();
        return;
    }
    QueryDeals(Text(row, "L_DATE"), Text(row, "L_DAILY_INSTRUCTION_NO"));
    // Asks just for the entrust half; QueryDeals has already set the two deal buttons.
    const TBulkDealActions a = BulkDealActions(Text(row, "C_ENTRUST_STATUS"), true, false, QString(), QString(),
                                               HistoryFlag);
    BtnDeal->setEnabled(a.Confirm);
    kwbitPrint->setEnabled(a.Ticket);
}

void TfmBulkEntrustDeal::dsDealInfoDataChange()
{
    const int row = DealRow();
    // With no row, HasDeal is false, the texts are not looked at and both buttons go off.
    const TBulkDealActions a = BulkDealActions(QString(), false, row >= 0, DealText(row, "C_VALID"),
                                               DealText(row, "C_CASH_STATUS"), HistoryFlag);
    BtnRolBack->setEnabled(a.RollBack);
    BtnCashStatus->setEnabled(a.Transfer);
}

// Books the deal for the current entrust in four steps: the user completes the figures in a
// dialog, the amount is converted, the deal service is called, and the cash transfer is generated
// for the new deal.
void TfmBulkEntrustDeal::BtnDealClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    const QString interCode = Text(row, "VC_INTER_CODE"), market = Text(row, "C_MARKET_NO");
    const QString direction = Text(row, "C_ENTRUST_DIRECTION");
    // The dialog reads these by position, so the order is part of its contract; inserting a field
    // in the middle would shift all that follow.
    QString text = QStringList{Text(row, "L_FUND_ID"),
                               Text(row, "L_BASECOMBI_ID"),
                               Text(row, "C_INVEST_TYPE"),
                               interCode,
                               direction,
                               Text(row, "EN_ENTRUST_PRICE"),
                               Text(row, "L_ENTRUST_AMOUNT"),
                               Text(row, "EN_BALANCE"),
                               Text(row, "VC_STOCKHOLDER_ID"),
                               Text(row, "VC_REPORT_SEAT"),
                               Text(row, "L_RIVAL_ID"),
                               Text(row, "EN_PRICE1")}
                       .join(QLatin1Char('^'));
    // Any other result than 0 leaves before the refresh guard below exists, so the lists are not
    // queried again.
    if (ShowBulkEntrustDealItem(text) != 0)
        return;
    // The same string now holds the dialog's answer in an order of its own: price, amount,
    // balance, rival, deal number. Position 0 went in as the fund and comes back as the price.
    const QString price = GetDelimitedItemStr(text, 0, u"^").trimmed();
    const QString amountText = GetDelimitedItemStr(text, 1, u"^").trimmed();
    const QString balance = GetDelimitedItemStr(text, 2, u"^").trimmed();
    const QString rival = GetDelimitedItemStr(text, 3, u"^").trimmed();
    const QString dealNo = GetDelimitedItemStr(text, 4, u"^").trimmed();

    // Refreshes the lists on every way out from here, a refusal or failed call included. As it
    // runs last, the reads from this row further down come before the method's own reload, which
    // may move the entrusts to other rows.
    struct TRefresh {
        TfmBulkEntrustDeal* page;
        ~TRefresh() { page->QueryEntrusts(); }
    } refresh{this};
    double amount = StrToFloatNoComma(amountText);
    const RStockinfo* stock = cache::Stock(interCode);
    TMemStoreRef<IStockType> types("StockType");
    // Stays null when the security or the type store is missing, which ConvertDealAmount takes as
    // no conversion.
    const RStocktype* type = stock && types.get() ? types->GetStockType(market, cache::Text(stock->StockType)) : nullptr;
    QString refusal;
    if (!ConvertDealAmount(type, amount, refusal)) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    bank::TIN_REALDEAL d;
    d.l_daily_instruction_no = Text(row, "L_DAILY_INSTRUCTION_NO").toInt();
    d.l_index_daily_modify = Text(row, "L_INDEX_DAILY_MODIFY").toInt();
    d.l_basecombi_id = Text(row, "L_BASECOMBI_ID").toInt();
    d.l_fund_id = Text(row, "L_FUND_ID").toInt();
    d.vc_inter_code = interCode;
    d.l_operator_no = OperatorText().toInt();
    d.c_busin_class = QStringLiteral("E");
    d.c_invest_type = Text(row, "C_INVEST_TYPE");
    d.c_first_settle_type = QStringLiteral(" ");
    d.c_market_no = market;
    d.vc_report_seat = Text(row, "VC_REPORT_SEAT");
    d.vc_stockholder_id = Text(row, "VC_STOCKHOLDER_ID");
    d.vc_report_code = stock ? cache::Text(stock->ReportCode) : QString();
    d.l_report_id = Text(row, "L_REPORT_SERIAL_NO").toInt();
    d.vc_report_direction = direction;
    d.c_entrust_direction = direction;
    // The converted amount, whereas price and balance are taken as the dialog returned them.
    d.l_business_amount = amount;
    d.en_business_price = StrToFloatNoComma(price);
    d.en_balance = StrToFloatNoComma(balance);
    // Without a rival the record keeps its initial value; converting the empty text would set 0
    // instead.
    if (!rival.isEmpty())
        d.l_trade_rival_no = rival.toInt();
    d.vc_deal_no = dealNo;
    d.l_business_time = GetServerTime();
    d.ProductType = 0;
    d.l_settle_speed = 1;
    QString fail;
    if (CallDealService(d, QStringLiteral("svc_realdeal"), fail) != 0) {
        ShowMessageBox(QStringLiteral("委托成交失败!"), QStringLiteral("提示"));
        return;
    }
    QString serial;
    // The serial number is looked up by the deal's attributes, since the cash transfer is
    // generated by serial and the service call does not hand it back here.
    GetRealDealSerialNo(Text(row, "L_BASECOMBI_ID"), Text(row, "VC_STOCKHOLDER_ID"), interCode, direction,
                        QStringLiteral("E"), dealNo, serial);
    QString message;
    // The deal is already booked at this point. A failed transfer does not undo it, so both
    // messages report success and the second adds what went wrong with the transfer.
    if (GenerateDealCashTransfer(QString::number(GetSystemDate()), serial, QStringLiteral("E"), message))
        ShowMessageBox(QStringLiteral("委托成交成功!"), QStringLiteral("提示"));
    else
        ShowMessageBox(QStringLiteral("委托成交成功;") + message, QStringLiteral("提示"));
}

// Takes back the deal under the lower cursor, named to the service by market, report number, deal
// number and class. The lists are reloaded after success; a failure changes nothing on the page.
void TfmBulkEntrustDeal::BtnRolBackClick()
{
    const int row = DealRow();
    if (row < 0)
        return;
    bank::TIN_BANK2REVERSE r;
    r.c_market_no = DealText(row, "C_MARKET_NO");
    r.l_report_id = DealText(row, "L_REPORT_SERIAL_NO").toInt();
    r.vc_deal_no = DealText(row, "VC_DEAL_NO");
    r.c_busin_class = DealText(row, "C_BUSIN_CLASS");
    r.l_operator_no = OperatorText().toInt();
    QString fail;
    if (CallDealService(r, QStringLiteral("svc_WthdrwDeal"), fail) != 0) {
        ShowMessageBox(QStringLiteral("回溯对应的成交确认出错。"), QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(QStringLiteral("回溯对应的成交确认成功"), QStringLiteral("提示"));
    QueryEntrusts();
}

void TfmBulkEntrustDeal::BtnCashStatusClick()
{
    const int row = DealRow();
    if (row < 0)
        return;
    QString message;
    // Uses the deal's own date, not the system date as right after a confirmation, because the
    // deal may be from an earlier day. The message is shown whether or not the call succeeded.
    GenerateDealCashTransfer(DealText(row, "L_DATE"), DealText(row, "L_REALDEAL_SERIAL_NO"), QStringLiteral("E"), message);
    ShowMessageBox(message, QStringLiteral("提示"));
    QueryEntrusts();
}

// Builds the one-row data set the template is filled from, mixing the current entrust, its
// selected deal and the stock cache. Both grids must have a current row, which kwbitPrintClick
// checks first.
void TfmBulkEntrustDeal::FillTicketRow(TKwDataSet& Ticket, const QDate& Today) const
{
    const int row = CurrentRow(), deal = DealRow();
    const QString interCode = Text(row, "VC_INTER_CODE");
    const RStockinfo* stock = cache::Stock(interCode);
    bool handled = false;
    // Field names and their finished texts; both loops below run over this table, so a new ticket
    // field needs one entry here. The balance is printed in units of ten thousand: 1234567 becomes
    // "123.46". A settle speed of 0 prints as "T+0".
    const QString values[][2] = {
        {QStringLiteral("l_date"), ChineseDate(Today)},
        {QStringLiteral("l_date1"), ChineseDate(QDate::fromString(Text(row, "L_DATE"), QStringLiteral("yyyyMMdd")))},
        {QStringLiteral("VC_REPORT_CODE"), stock ? cache::Text(stock->ReportCode) : QString()},
        {QStringLiteral("VC_STOCK_NAME"), stock ? cache::Text(stock->Name) : QString()},
        {QStringLiteral("VC_RIVAL_NAME"),
         DealCellText(QStringLiteral("l_rival_id"), Text(row, "L_RIVAL_ID"), QString(), handled)},
        {QStringLiteral("EN_BALANCE"), QString::number(DealText(deal, "EN_BALANCE").toDouble() / 10000, 'f', 2)},
        {QStringLiteral("EN_PRICE"), QString::number(DealText(deal, "EN_DEAL_PRICE").toDouble(), 'f', 4)},
        {QStringLiteral("L_AMOUNT"), QString::number(DealText(deal, "L_DEAL_AMOUNT").toDouble(), 'f', 2)},
        {QStringLiteral("C_TARGET_TYPE"), cache::DictionaryText(40313, DealText(deal, "C_TARGET_TYPE"))},
        {QStringLiteral("l_settle_speed"), QStringLiteral("T+") + DealText(deal, "L_SETTLE_SPEED")},
        {QStringLiteral("VC_MEMO"), DealText(deal, "VC_SUMMARY")},
        {QStringLiteral("VC_RIVAL_SEAT"), Text(row, "VC_RIVAL_SEAT")},
        {QStringLiteral("C_ENTRUST_DIRECTION"), TicketDirection(Text(row, "C_ENTRUST_DIRECTION"))},
        {QStringLiteral("L_DAILY_INSTRUCTION_NO"), Text(row, "L_DAILY_INSTRUCTION_NO")},
        {QStringLiteral("L_ENTRUST_SERIAL_NO"), Text(row, "L_ENTRUST_SERIAL_NO")},
        {QStringLiteral("VC_ENGAGED_NO"), Text(row, "VC_ENGAGED_NO")},
    };
    // All fields must be added before CreateDataSet. Every field is text of width 50, apart from
    // the memo, which takes the instruction's summary and gets 256.
    for (const auto& v : values)
        Ticket.AddField(v[0], kwfield::ftString, v[0] == QLatin1String("VC_MEMO") ? 256 : 50);
    Ticket.CreateDataSet();
    Ticket.Append();
    for (const auto& v : values)
        Ticket.FieldByName(v[0]).SetValue(v[1]);
    Ticket.Post();
}

// Writes the ticket as a document from the fund's own template and opens the print preview. The
// checks come first, so a missing row, path or template ends the method before any folder is made.
void TfmBulkEntrustDeal::kwbitPrintClick()
{
    // A ticket without its deal would carry no deal figures and a name shared by every such one.
    if (CurrentRow() < 0 || DealRow() < 0) {
        ShowMessageBox(QStringLiteral("请选中要生成交易单的记录!"), QStringLiteral("提示"));
        return;
    }
    QString saves, templates;
    // Both paths are read under "OutMarket", not under kSection, so they are not among the
    // settings the destructor saves.
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), QString(), saves);
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"), QString(), templates);
    if (saves.trimmed().isEmpty() || templates.trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请在参数定制界面中配置交易单及交易单模板路径参数!"), QStringLiteral("提示"));
        return;
    }
    const auto folder = [](const QString& Path) { return ProgramFile(Path.trimmed()); };
    // The fund's folder holds its templates; a fund number names no other folder.
    const QString fund = Number(Text(CurrentRow(), "L_FUND_ID"));
    const QString base = folder(templates) + QLatin1Char('/') + fund + QStringLiteral("/交易所大宗交易传真模板");
    const QString templateFile = base + QStringLiteral(".dotx"), configFile = base + QStringLiteral(".dotcfg");
    // The template and its configuration are both required, and the message names the first one
    // not found.
    for (const QString& f : {templateFile, configFile})
        if (!QFileInfo::exists(f)) {
            ShowMessageBox(QStringLiteral("未找到文件:") + QDir::toNativeSeparators(f) + QStringLiteral(",请确认文件存在!"),
                           QStringLiteral("提示"));
            return;
        }
    // The deal number makes the file name, with characters stripped that a name cannot hold.
    // Printing the same deal again leads to the same path.
    const QString output = folder(saves) + QStringLiteral("/交易所大宗交易传真") +
                           StripFileNameChars(DealText(DealRow(), "VC_DEAL_NO")) + QStringLiteral(".docx");
    // Creates the whole path if needed; an existing folder is left as it is.
    QDir().mkpath(folder(saves));
    TKwDataSet ticket;
    FillTicketRow(ticket, GetDatabaseTime().date());
    QString error;
    if (!FillDotTemplateFromDataSet(templateFile, configFile, output, error, true, ticket))
        ShowMessageBox(QStringLiteral("错误信息:") + error, QStringLiteral("提示"));
    ShowPrintView(output, QStringLiteral("打印预览"), true, true, this);
}

void TfmBulkEntrustDeal::btnSetClick()
{
    TfrmBankParamSetting dialog(this, QStringLiteral("5"));
    dialog.exec();
}

void TfmBulkEntrustDeal::actShowSQLExecuteBoth()
{
    // Shows the statements last set on the two queries, so the lower one is for the entrust that
    // was current at the latest reload.
    if (MayAct())
        ShowSqlText(kwqyApplyExeInfo->SQLText() + QStringLiteral("\r\n kwqryDealinfo.SQL.Text :\r\n") +
                        kwqryDealinfo->SQLText(),
                    this);
}

}  // namespace orders

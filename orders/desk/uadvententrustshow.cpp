/*
 * Lists the signed-in operator's conditional orders in a grid and sends the actions chosen on
 * them. Free functions in the advent namespace hold the rules, code texts, SQL and message
 * formats; the pane supplies rows, clock and operator to them. A load runs from QueryData or
 * ReloadNow through RunQuery to LoadDone, with busy_ barring a second one meanwhile. A menu action
 * reads the current row, passes ActionRefusal, then goes out as a pushed command or, for
 * abandoning outside the command hours, as direct SQL. Pushed notices reload the grid, and a
 * modification is handed to the OnModify callback.
 */
#include "orders/desk/uadvententrustshow.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/templates/templatepublic.h"
#include "orders/desk/uadvententrustset.h"
#include "orders/desk/utrademain.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace orders {

namespace advent {

namespace {

// One code as the database stores it and its display text. The code is compared as Latin-1 and the
// text decoded as UTF-8, so Chinese belongs in Text only.
struct TCodeText {
    const char* Code;
    const char* Text;
};

// The empty result means "not in this table"; PriceModeText and AmountModeText rely on it to go on
// to their next table, so no entry may carry an empty text.
QString Lookup(std::initializer_list<TCodeText> Table, const QString& Code)
{
    for (const TCodeText& t : Table)
        if (Code == QLatin1String(t.Code))
            return QString::fromUtf8(t.Text);
    return QString();
}

// Builds the "code|text" lines of a choice list, in table order: {"1", "价格递增"} becomes "1|价格递增".
QStringList Items(std::initializer_list<TCodeText> Table)
{
    QStringList out;
    for (const TCodeText& t : Table)
        out << QString::fromLatin1(t.Code) + QLatin1Char('|') + QString::fromUtf8(t.Text);
    return out;
}

// Case separates the two sides of the book in these tables: lower-case codes are bid levels,
// upper-case ones ask levels. Comparisons are case-sensitive, so a code must never be folded to
// one case on its way here.
constexpr std::initializer_list<TCodeText> kBasePrice = {
    {"0", "不使用"}, {"1", "价格递增"}, {"2", "价格递减"}, {"3", "价格随机"}};
constexpr std::initializer_list<TCodeText> kBidPrice = {
    {"a", "买一价"}, {"b", "买二价"}, {"c", "买三价"}, {"d", "买四价"}, {"e", "买五价"}};
constexpr std::initializer_list<TCodeText> kAskPrice = {
    {"A", "卖一价"}, {"B", "卖二价"}, {"C", "卖三价"}, {"D", "卖四价"}, {"E", "卖五价"}};
constexpr std::initializer_list<TCodeText> kLast = {{"N", "最新价"}};
constexpr std::initializer_list<TCodeText> kBaseAmount = {
    {"0", "不使用"}, {"1", "数量递增"}, {"2", "数量递减"}, {"3", "数量随机"}};
constexpr std::initializer_list<TCodeText> kBidAmount = {
    {"a", "买一量"}, {"b", "买二量"}, {"c", "买三量"}, {"d", "买1+2量"}, {"e", "买1+2+3量"}};
constexpr std::initializer_list<TCodeText> kAskAmount = {
    {"A", "卖一量"}, {"B", "卖二量"}, {"C", "卖三量"}, {"D", "卖1+2量"}, {"E", "卖1+2+3量"}};

bool IsText(const QString& Code, std::initializer_list<const char*> Codes)
{
    for (const char* c : Codes)
        if (Code == QLatin1String(c))
            return true;
    return false;
}

}  // namespace

// Only code "1" reads differently by place: the pane's wording when Pane is true, the other
// wording when it is false. The remaining codes share one table, and an unknown code gives an
// empty text.
QString AdventTypeText(const QString& Code, bool Pane)
{
    if (Code == u"1")
        return Pane ? QStringLiteral("止赢单") : QStringLiteral("止盈单");
    return Lookup({{"0", "自由单"}, {"2", "止损单"}, {"3", "追涨单"}, {"4", "杀跌单"}}, Code);
}

// Only "5" is the falling trigger; each other code, an empty one included, reads as the rising
// one.
QString TriggerModeText(const QString& Code)
{
    return Code == u"5" ? QStringLiteral("最新价<=触发价") : QStringLiteral("最新价>=触发价");
}

QString PriceControlText(const QString& Code)
{
    return Code == u"1" ? QStringLiteral("绝对价格") : QStringLiteral("涨跌幅比例");
}

QString TriggerStatusText(const QString& Code)
{
    return Code == u"0" ? QStringLiteral("未触发") : QStringLiteral("已触发");
}

// The tables share no code, so the order of the search does not change the result. "b" misses the
// base table and is found among the bid prices; an unknown code ends as an empty text.
QString PriceModeText(const QString& Code)
{
    for (const auto& table : {kBasePrice, kBidPrice, kAskPrice, kLast}) {
        const QString t = Lookup(table, Code);
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

QString AmountModeText(const QString& Code)
{
    for (const auto& table : {kBaseAmount, kBidAmount, kAskAmount}) {
        const QString t = Lookup(table, Code);
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

QString IntervalModeText(const QString& Code)
{
    return Code == u"1" ? QStringLiteral("固定间隔") : QStringLiteral("随机间隔");
}

QString WithdrawModeText(const QString& Code)
{
    return Code == u"1" ? QStringLiteral("不撤单") : QStringLiteral("固定间隔");
}

QString EntrustFlagText(const QString& Code)
{
    return Lookup({{"1", "未委托"}, {"2", "正在委托"}, {"3", "部分委托"}, {"4", "委托完成"}}, Code);
}

QString StatusText(const QString& Code)
{
    return Lookup({{"1", "有效"}, {"2", "运行"}, {"3", "暂停"}, {"4", "完成"}, {"5", "废弃"}}, Code);
}

// Direction "1" gets the ask levels and each other direction the bid levels, between the four base
// modes and the last price. For "1" the codes run 0 to 3, A to E, then N, ten entries in all.
QStringList PriceModeItems(const QString& Direction)
{
    return Items(kBasePrice) + Items(Direction == u"1" ? kAskPrice : kBidPrice) + Items(kLast);
}

// Built like the price list but without a last-price entry, so a direction gets nine entries.
QStringList AmountModeItems(const QString& Direction)
{
    return Items(kBaseAmount) + Items(Direction == u"1" ? kAskAmount : kBidAmount);
}

// Defined by exclusion: whatever is not one of the four base modes counts as linked to the quote,
// an empty code too. Pass the bare code, since a quoted '0' would also count as linked.
bool IsQuoteLinkedMode(const QString& Code)
{
    return !IsText(Code, {"0", "1", "2", "3"});
}

// Maps the edits onto the record, whose columns change meaning with the mode. The first edit is
// the starting value: a rising or random mode stores it as the maximum, a falling mode as the
// minimum. Falling prices with edits 9.50 and 10.00 give low 9.50 and high 10.00. StrategyOf is
// the inverse, so a change to one mapping needs the same change in the other.
void ApplyStrategy(const TStrategyEdits& E, TIN_ADVENT& R)
{
    // The modes may already be SQL literals after QuoteTextMembers, so they are compared without
    // their quotes.
    const QString price = Unquoted(R.c_price_mode), amount = Unquoted(R.c_amount_mode);
    // Cleared first, so that a record used before keeps no limits of another mode. A quote-linked
    // price mode matches no branch below and leaves with these zeros and its step.
    R.en_price_per_time = R.en_high_price = R.en_low_price = 0;
    R.en_price_Step = E.PriceStep;
    if (price == u"0") {
        R.en_price_per_time = E.Price1;
        // A fixed price has no step, so the step set above is taken back. The amount side differs:
        // its mode "0" keeps the step.
        R.en_price_Step = 0;
    } else if (price == u"1" || price == u"3") {
        R.en_high_price = E.Price1;
        R.en_low_price = E.Price2;
    } else if (price == u"2") {
        R.en_high_price = E.Price2;
        R.en_low_price = E.Price1;
    }
    // Here the step is cleared as well, so a quote-linked amount mode stores no amounts at all,
    // whereas a quote-linked price mode keeps its step.
    R.l_amount_per_time = R.l_max_amount = R.l_min_amount = R.l_amount_step = 0;
    if (amount == u"0") {
        R.l_amount_per_time = int(E.Amount1);
        R.l_amount_step = int(E.AmountStep);
    } else if (amount == u"1" || amount == u"3") {
        R.l_max_amount = int(E.Amount1);
        R.l_min_amount = int(E.Amount2);
        R.l_amount_step = int(E.AmountStep);
    } else if (amount == u"2") {
        R.l_max_amount = int(E.Amount2);
        R.l_min_amount = int(E.Amount1);
        R.l_amount_step = int(E.AmountStep);
    }
}

// Reads a stored order back into the edits for a modification. Members the mode does not use stay
// at the defaults of TStrategyEdits; in falling mode the minimum returns to the first edit,
// mirroring ApplyStrategy.
TStrategyEdits StrategyOf(const TIN_ADVENT& R)
{
    TStrategyEdits E;
    const QString price = Unquoted(R.c_price_mode), amount = Unquoted(R.c_amount_mode);
    E.PriceStep = R.en_price_Step;
    if (price == u"0") {
        E.Price1 = R.en_price_per_time;
    } else if (price == u"1" || price == u"3") {
        E.Price1 = R.en_high_price;
        E.Price2 = R.en_low_price;
    } else if (price == u"2") {
        E.Price1 = R.en_low_price;
        E.Price2 = R.en_high_price;
    }
    E.AmountStep = R.l_amount_step;
    if (amount == u"0") {
        E.Amount1 = R.l_amount_per_time;
    } else if (amount == u"1" || amount == u"3") {
        E.Amount1 = R.l_max_amount;
        E.Amount2 = R.l_min_amount;
    } else if (amount == u"2") {
        E.Amount1 = R.l_min_amount;
        E.Amount2 = R.l_max_amount;
    }
    return E;
}

// Turns the listed members into SQL literals in place, for a statement that inserts them as they
// stand. The record is no longer fit for plain comparisons afterwards; code that reads its modes
// has to go through Unquoted, as ApplyStrategy and StrategyOf do.
void QuoteTextMembers(TIN_ADVENT& R)
{
    for (QString* member : {&R.vc_stockholder_Id, &R.vc_trade_seat, &R.vc_report_code, &R.c_trigger_mode, &R.c_price_mode,
                            &R.c_amount_mode, &R.vc_time_interval})
        *member = QuotedSql(*member);
}

// Strips one pair of enclosing quotes and halves the doubled ones inside: 'a''b' becomes a'b. Text
// without both quotes comes back unchanged, so bare and quoted values may be passed alike. The
// length test keeps a lone quote from being taken for both ends.
QString Unquoted(const QString& Literal)
{
    if (Literal.size() < 2 || !Literal.startsWith(QLatin1Char('\'')) || !Literal.endsWith(QLatin1Char('\'')))
        return Literal;
    QString inner = Literal.mid(1, Literal.size() - 2);
    inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    return inner;
}

// Decides whether the row's state admits the action. The text alone is not the answer: a refused
// suspension has no text and shows only through Refused, so callers that may suspend must pass
// that pointer.
QString ActionRefusal(TAction Action, const TIN_ADVENT& Row, bool* Refused)
{
    // Trimmed, because a padded status would match none of the one-character codes below.
    const QString status = Row.c_status.trimmed(), trigger = Row.c_trigger_status.trimmed();
    const bool live = IsText(status, {"1", "2", "3"});
    QString text;
    bool refused = false;
    switch (Action) {
    case TAction::Modify:
        if (trigger == u"1")
            text = QStringLiteral("不允许修改已触发埋单！");
        else if (status == u"5")
            text = QStringLiteral("不允许修改已废弃埋单！");
        break;
    case TAction::Suspend:
        // Only a valid or running order can be suspended. The refusal stays silent: the flag is
        // set and the text left empty.
        refused = !IsText(status, {"1", "2"});
        break;
    case TAction::Resume:
        if (status != u"3")
            text = QStringLiteral("埋单暂停的才能继续!");
        break;
    case TAction::Abandon:
        if (!live)
            text = QStringLiteral("埋单有效、运行、暂停的才能废弃!");
        break;
    case TAction::Withdraw:
        if (!live)
            text = QStringLiteral("埋单有效、运行、暂停的才能撤埋单!");
        break;
    case TAction::Trigger:
        // Three conditions, tested in this order so that the first failing one supplies the text:
        // not triggered yet, a trigger price of zero and status running. An order with a trigger
        // price of 10.50 is refused even while it runs.
        if (trigger != u"0")
            text = QStringLiteral("未触发的埋单才允许手工触发!");
        else if (!FloatEqual(Row.en_trigger_price, 0))
            text = QStringLiteral("触发价格为0时才能手工触发!");
        else if (status != u"2")
            text = QStringLiteral("在运行埋单的才允许手工触发!");
        break;
    }
    // A text always implies a refusal, so only the silent case needs the separate flag.
    if (Refused)
        *Refused = refused || !text.isEmpty();
    return text;
}

// The switch has no default and names each action, which lets a compiler warn when a new one is
// added. Modify leaves the switch and takes the code returned at the end.
QString CommandCode(TAction Action)
{
    switch (Action) {
    case TAction::Suspend:
        return QString(kSuspend);
    case TAction::Resume:
        return QString(kResume);
    case TAction::Abandon:
        return QString(kAbandon);
    case TAction::Withdraw:
        return QString(kWithdraw);
    case TAction::Trigger:
        return QString(kTrigger);
    case TAction::Modify:
        break;
    }
    return QString(kModified);
}

// True while an abandonment goes out as a command; outside these hours SendCommand updates the
// table itself. Both ends belong to the window: 91455 and 150005 are inside, 91454 and 150006
// outside.
bool AbandonByCommand(int Hhnnss)
{
    return Hhnnss >= 91455 && Hhnnss <= 150005;
}

// A self-contained PL/SQL block: it commits its own update, and on an error it rolls back and
// raises again, so the caller sees the failure as an exception. The operator number in the
// condition limits the update to the operator's own order. When no row matches, nothing changes
// and no error is raised.
QString AbandonSql(qint64 AdventNo, qint64 AdventModify, qint64 OperatorNo)
{
    return QStringLiteral("begin update tadvententrust set c_status = '5' where l_advent_no = %1 and l_advent_modify = %2 "
                          "and l_operator_no = %3; commit; exception when others then rollback; raise; end;")
        .arg(AdventNo)
        .arg(AdventModify)
        .arg(OperatorNo);
}

// Which menu items are enabled for a row. This only greys items out; the click checks again
// through ActionRefusal, because the row or the time may have changed while the menu was open.
TPopupState PopupState(const TIN_ADVENT& Row, int BusinessDate, int Hhnnss)
{
    TPopupState s;
    const QString status = Row.c_status.trimmed();
    // A finished or abandoned order admits nothing, not even a modification, whatever the time.
    if (status == u"4" || status == u"5")
        return TPopupState{false, false, false, false, false, false};
    // Past its validity an order can no longer be triggered by hand. The end itself still counts:
    // with an end today at 145000, the item is available at 145000 and off at 145001.
    if (Row.l_end_date < BusinessDate || (Row.l_end_date == BusinessDate && Row.l_end_time < Hhnnss))
        s.Trigger = false;
    // Outside the command hours the actions that exist only as commands go off. Abandon stays,
    // since it has the SQL path, and so does Modify.
    if (!AbandonByCommand(Hhnnss))
        s.Trigger = s.Suspend = s.Resume = s.Withdraw = false;
    return s;
}

// The boxes are alternatives, joined with "or" across both status columns: "未触发" and "运行" together
// list rows that meet either. With no box checked the result is empty, which means no filter and
// not an empty list.
QString StatusFilterSql(const std::array<bool, 7>& Boxes)
{
    // The terms go by position, so their order must match the array that Boxes() returns: the two
    // trigger states first, then status 1 to 5.
    static const char* const kTerms[7] = {" or (a.c_trigger_status = '0')", " or (a.c_trigger_status = '1')",
                                          " or (a.c_status = '1')",         " or (a.c_status = '2')",
                                          " or (a.c_status = '3')",         " or (a.c_status = '4')",
                                          " or (a.c_status = '5')"};
    QString s;
    for (size_t i = 0; i < Boxes.size(); ++i)
        if (Boxes[i])
            s += QString::fromLatin1(kTerms[i]);
    // The never-true (1=2) gives the first " or" something to follow, so each term can be appended
    // in the same form.
    return s.isEmpty() ? s : QStringLiteral(" and ( (1=2)") + s + QStringLiteral(" ) ");
}

// Builds the pane's query, newest order number first. The selected names are the ones the grid
// columns and ReadAdventRow look up, so a column renamed here must be renamed there too.
QString BuildQuerySql(qint64 OperatorNo, bool InstructionOrders, const std::array<bool, 7>& Boxes)
{
    // Each modification is a row of its own under the same order number; the subquery keeps the
    // highest modification number. The status filter applies after that choice, so an older
    // version does not appear when the latest one fails the filter. The join on code and market
    // drops orders without a matching security.
    return QStringLiteral(
               "select a.l_date, a.l_time, a.l_advent_no, a.l_advent_modify, a.l_daily_instruction_no, "
               "a.l_index_daily_modify, a.l_begin_date, a.l_end_date, a.l_begin_time, a.l_end_time, a.l_fund_id, "
               "a.l_asset_id, a.l_operator_no, a.vc_stockholder_id, a.vc_trade_seat, a.c_market_no, a.vc_report_code, "
               "a.c_advent_type, a.c_entrust_direction, a.l_advent_amount, a.c_trigger_mode, a.c_price_control, "
               "a.en_low_price, a.en_high_price, a.c_trigger_status, a.l_trigger_time, a.en_trigger_price, "
               "a.c_price_mode, a.en_price_per_time, a.en_price_step, a.c_amount_mode, a.l_amount_per_time, "
               "a.l_max_amount, a.l_min_amount, a.l_amount_step, a.c_time_interval_mode, a.vc_time_interval, "
               "a.c_withdrawn_mode, a.l_withdrawn_time, a.l_last_trigger_time, a.c_entrust_flag, "
               "a.l_his_entrust_acount, a.l_entrust_acount, a.l_his_withdrawn_acount, a.l_withdrawn_acount, "
               "a.l_his_entrust_amount, a.l_entrust_amount, a.en_his_entrust_balance, a.en_entrust_balance, "
               "a.l_his_withdrawn_amount, a.l_withdrawn_amount, a.en_his_occur_balance, a.en_occur_balance, "
               "a.c_status, a.l_company_no, d.vc_stock_name "
               "from tadvententrust a, tstockinfo d "
               "where a.l_advent_modify = (select max(b.l_advent_modify) from tadvententrust b "
               "where b.l_advent_no = a.l_advent_no) "
               "and a.vc_report_code = d.vc_report_code and a.c_market_no = d.c_market_no "
               "and a.l_operator_no = ") +
           QString::number(OperatorNo) +
           (InstructionOrders ? QStringLiteral(" and a.l_daily_instruction_no <> 0")
                              : QStringLiteral(" and a.l_daily_instruction_no = 0")) +
           StatusFilterSql(Boxes) + QStringLiteral(" order by a.l_advent_no desc");
}

// Five fields in fixed order, separated by bars and not escaped, so none may contain a bar itself.
// Order 1201, modification 2, market 1, code XYZ and operator 35 give "1201|2|1|XYZ|35".
QString CommandContent(qint64 AdventNo, qint64 AdventModify, const QString& Market, const QString& ReportCode,
                       qint64 OperatorNo)
{
    return QStringList{QString::number(AdventNo), QString::number(AdventModify), Market, ReportCode,
                       QString::number(OperatorNo)}
        .join(QLatin1Char('|'));
}

// Wraps a command as an operator message and pushes it: the command code travels as the title, its
// parameters as the content. The result is PushMsg's own; SendCommand treats a negative one as a
// failure.
int PublishCommand(const QString& Code, const QString& Content, QString& Error)
{
    pushes::TOperatorInsMsgDATA msg;
    msg.TarnclientShow_Msg_Type = QString(kAdventMessage);
    msg.TarnclientShow_Msg_Tittle = Code;
    msg.TarnclientShow_Msg_Content = Content;
    TBiz2Packer packer;
    PackObject(&msg, &packer);
    return PushMsg(50, QString(kAdventMessage), QString(kExecutorFilter), packer, Error);
}

// Fills the record through a column reader, so the rules work on a plain record and not on the
// dataset. A value that is null or not a number becomes 0. Execution counters and totals are not
// copied, although the query selects them.
void ReadAdventRow(const std::function<QVariant(const QString& Column)>& V, TIN_ADVENT& R)
{
    const auto i = [&V](const char* n) { return V(QString::fromLatin1(n)).toInt(); };
    const auto d = [&V](const char* n) { return V(QString::fromLatin1(n)).toDouble(); };
    // Trimmed so that padded column text still equals the short codes the rules compare with. The
    // texts stay bare; quoting them for SQL is left to QuoteTextMembers.
    const auto t = [&V](const char* n) { return V(QString::fromLatin1(n)).toString().trimmed(); };
    R.l_date = i("l_date");
    R.l_time = i("l_time");
    R.l_advent_no = i("l_advent_no");
    R.l_advent_modify = i("l_advent_modify");
    R.l_daily_instruction_no = i("l_daily_instruction_no");
    R.l_index_daily_modify = i("l_index_daily_modify");
    R.l_begin_date = i("l_begin_date");
    R.l_end_date = i("l_end_date");
    R.l_begin_time = i("l_begin_time");
    R.l_end_time = i("l_end_time");
    R.l_fund_id = i("l_fund_id");
    R.l_asset_id = i("l_asset_id");
    R.l_operator_no = i("l_operator_no");
    R.vc_stockholder_Id = t("vc_stockholder_id");
    R.vc_trade_seat = t("vc_trade_seat");
    R.c_market_no = t("c_market_no");
    R.vc_report_code = t("vc_report_code");
    R.c_advent_type = t("c_advent_type");
    R.c_entrust_Direction = t("c_entrust_direction");
    R.l_advent_amount = i("l_advent_amount");
    R.c_trigger_mode = t("c_trigger_mode");
    R.c_price_control = t("c_price_control");
    R.c_trigger_status = t("c_trigger_status");
    R.l_trigger_time = i("l_trigger_time");
    R.en_trigger_price = d("en_trigger_price");
    R.c_price_mode = t("c_price_mode");
    R.en_price_per_time = d("en_price_per_time");
    R.en_low_price = d("en_low_price");
    R.en_high_price = d("en_high_price");
    R.en_price_Step = d("en_price_step");
    R.c_amount_mode = t("c_amount_mode");
    R.l_amount_per_time = i("l_amount_per_time");
    R.l_max_amount = i("l_max_amount");
    R.l_min_amount = i("l_min_amount");
    R.l_amount_step = i("l_amount_step");
    R.c_time_interval_mode = t("c_time_interval_mode");
    R.vc_time_interval = t("vc_time_interval");
    R.c_withdrawn_mode = t("c_withdrawn_mode");
    R.l_withdrawn_time = i("l_withdrawn_time");
    R.c_status = t("c_status");
    R.l_company_no = i("l_company_no");
}

}  // namespace advent

// ---- the pane -------------------------------------------------------------------------------

namespace {

// Short names for the field types, to keep each column of the table below on one line.
constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

constexpr const char* kMoney = "#,##0.00";

// In the grid's order; the order number is the tree's own column.
const TDataGridColumn kColumns[] = {
    {"c_trigger_status", kS, 0, "触发状态", ""},
    {"vc_stock_name", kS, 0, "证券名称", ""},
    {"vc_report_code", kS, 0, "证券代码", ""},
    {"c_entrust_direction", kS, 0, "委托方向", ""},
    {"l_advent_amount", kI, 0, "埋单数量", ""},
    {"l_fund_id", kS, 0, "账户", ""},
    {"l_asset_id", kS, 0, "资产单元", ""},
    {"c_status", kS, 0, "埋单运行状态", ""},
    {"l_advent_modify", kI, 0, "埋单修改序号", ""},
    {"en_trigger_price", kF, 0, "触发价格/涨跌幅", kMoney},
    {"l_trigger_time", kS, 0, "触发时间", ""},
    {"c_advent_type", kS, 0, "埋单类型", ""},
    {"l_daily_instruction_no", kI, 0, "指令序号", ""},
    {"l_index_daily_modify", kI, 0, "指令修改序号", ""},
    {"c_trigger_mode", kS, 0, "触发模式", ""},
    {"c_price_control", kS, 0, "价格控制类型", ""},
    {"c_market_no", kS, 0, "交易市场", ""},
    {"l_begin_date", kS, 0, "开始日期", ""},
    {"l_end_date", kS, 0, "结束日期", ""},
    {"l_begin_time", kS, 0, "开始时间", ""},
    {"l_end_time", kS, 0, "结束时间", ""},
    {"l_date", kS, 0, "业务日期", ""},
    {"l_time", kS, 0, "下达时间", ""},
    {"c_price_mode", kS, 0, "价格模式", ""},
    {"en_low_price", kF, 0, "最低价格", kMoney, 0, false},
    {"en_high_price", kF, 0, "最高价格", kMoney, 0, false},
    {"en_price_per_time", kF, 0, "每笔价格/末笔价格", kMoney, 0, false},
    {"en_price_step", kF, 0, "价格步长", kMoney, 0, false},
    {"c_amount_mode", kS, 0, "数量模式", ""},
    {"l_amount_per_time", kI, 0, "每笔数量/末笔数量", ""},
    {"l_max_amount", kI, 0, "最大数量", ""},
    {"l_min_amount", kI, 0, "最小数量", ""},
    {"c_time_interval_mode", kS, 0, "下单间隔模式", "", 0, false},
    {"vc_time_interval", kS, 0, "下单间隔", "", 0, false},
    {"c_withdrawn_mode", kS, 0, "自动撤单模式", "", 0, false},
    {"l_withdrawn_time", kI, 0, "撤单间隔", "", 0, false},
    {"vc_trade_seat", kS, 0, "交易席位", "", 0, false},
    {"vc_stockholder_id", kS, 0, "股东帐号", "", 0, false},
    {"l_amount_step", kI, 0, "数量步长", "", 0, false},
    {"l_last_trigger_time", kS, 0, "上次触发委托时间", "", 0, false},
    {"c_entrust_flag", kS, 0, "委托标志", ""},
    {"l_his_entrust_acount", kI, 0, "历史委托次数", "", 0, false},
    {"l_entrust_acount", kI, 0, "委托次数", ""},
    {"l_his_withdrawn_acount", kI, 0, "历史撤单次数", "", 0, false},
    {"l_withdrawn_acount", kI, 0, "撤单次数", ""},
    {"l_his_entrust_amount", kI, 0, "历史委托数量", "", 0, false},
    {"l_entrust_amount", kI, 0, "委托数量", "", 0, false},
    {"en_his_entrust_balance", kF, 0, "历史委托金额", kMoney, 0, false},
    {"en_entrust_balance", kF, 0, "委托金额", kMoney},
    {"l_withdrawn_amount", kI, 0, "撤单数量", ""},
    {"en_his_occur_balance", kF, 0, "历史清算金额", kMoney, 0, false},
    {"en_occur_balance", kF, 0, "清算金额", kMoney, 0, false},
    {"l_company_no", kI, 0, "公司编号", "", 0, false},
    {"l_his_withdrawn_amount", kI, 0, "", "", 0, false},
    {"l_advent_no", kI, 0, "", "", 0, false},
    {"l_operator_no", kI, 0, "", "", 0, false},
};

// The time as one integer that compares in clock order: 9:14:55 becomes 91455, without a leading
// zero.
int Hhnnss(const QDateTime& t)
{
    return t.time().hour() * 10000 + t.time().minute() * 100 + t.time().second();
}

}  // namespace

// Clock, business date and publishing are replaceable callbacks, read afresh at each use and not
// stored. The key field must name a selected column, since LoadDone finds the former row by it.
TfrmAdventShow::TfrmAdventShow(QWidget* owner) : TfrmMainDetailBase(owner)
{
    setupUi();
    DatabaseTime = [] { return Hhnnss(GetDatabaseTime()); };
    BusinessDate = [] { return GetBusinessDate(); };
    Publish = [](const QString& code, const QString& content, QString& error) {
        return advent::PublishCommand(code, content, error);
    };
    KeyField = QStringLiteral("l_advent_no");
    // In milliseconds; the gap that a notice has to wait out after the last load.
    MinLoadInterval = 1000;
    LogEnabled = false;
}

TfrmAdventShow::~TfrmAdventShow()
{
    // A failure to save the layout is only logged, because an exception leaving a destructor would
    // end the program.
    try {
        SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), QStringLiteral("TfrmAdventShow"));
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    // The tree is built from the base query, so it closes first.
    kwtrqrybase->Close();
    kwqrybase->Close();
}

QAbstractItemView* TfrmAdventShow::Grid()
{
    return DBGridEh1;
}

void TfrmAdventShow::setupUi()
{
    setObjectName(QStringLiteral("frmAdventShow"));
    SetCaption(QStringLiteral("埋单查询"));
    pnl1->hide();
    ToolBar1->hide();
    pnltop->hide();
    kwqrybase->SetCheckFieldExist(false);
    AddQueryColumns(kColumns);
    kwtrqrybasetheLayerField->DisplayLabel = QStringLiteral("埋单序号");
    // Builds the tree from the base query's records: the node's text is the order number, and r +
    // 1 passes the record's position counted from one. The error is logged and thrown on, so that
    // a partly built tree does not pass for a finished one.
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) {
        try {
            TKwField& no = kwqrybase->FieldByName(u"l_advent_no"_qs);
            for (int r = 0; r < kwqrybase->RecordCount(); ++r)
                root->AddStockNode(nullptr, kwqrybase->TextAt(r, no.Index()), -1, r + 1);
        } catch (const std::exception& e) {
            WritePaneLog(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
            throw;
        }
    });
    kwtrqrybase->SetOnGetFieldGroupType([](const QString&, TColFieldGroupType&) {});
    // Sets how a column's code is displayed. ReadCurrentRow takes its values through ValueAt
    // instead, because the rules compare codes and not these texts. The function is captured by
    // value, as it outlives setupUi.
    const auto text = [this](const char* field, std::function<QString(const QString&)> fn) {
        kwtrqrybase->FieldByName(QString::fromLatin1(field)).OnGetText = [fn](int, const QString& own) { return fn(own); };
    };
    text("c_advent_type", [](const QString& v) { return advent::AdventTypeText(v, true); });
    text("c_trigger_mode", [](const QString& v) { return advent::TriggerModeText(v); });
    text("c_price_control", [](const QString& v) { return advent::PriceControlText(v); });
    text("c_trigger_status", [](const QString& v) { return advent::TriggerStatusText(v); });
    text("c_price_mode", [](const QString& v) { return advent::PriceModeText(v); });
    text("c_amount_mode", [](const QString& v) { return advent::AmountModeText(v); });
    text("c_time_interval_mode", [](const QString& v) { return advent::IntervalModeText(v); });
    text("c_withdrawn_mode", [](const QString& v) { return advent::WithdrawModeText(v); });
    text("c_entrust_flag", [](const QString& v) { return advent::EntrustFlagText(v); });
    text("c_status", [](const QString& v) { return advent::StatusText(v); });
    text("l_fund_id", [](const QString& v) { return FundName(v, TNameFallback::Nobody); });
    text("l_asset_id", [](const QString& v) { return AssetName(v, TNameFallback::Mixed); });
    text("vc_report_code", [](const QString& v) { return v == u"-1" ? QStringLiteral("混合") : v; });
    text("c_market_no", [](const QString& v) { return MarketName(v, TNameFallback::Nobody); });
    // Both -1 and 0 stand for "no date" and show as blank.
    for (const char* f : {"l_date", "l_begin_date", "l_end_date"})
        text(f, [](const QString& v) { return v == u"-1" || v == u"0" || v.isEmpty() ? QString() : FormatIntDateText(v); });
    // The same blanks for times, so a time of 0, midnight, shows as blank too.
    for (const char* f : {"l_time", "l_begin_time", "l_end_time", "l_trigger_time", "l_last_trigger_time"})
        text(f, [](const QString& v) { return v == u"-1" || v == u"0" || v.isEmpty() ? QString() : FormatIntTimeText(v); });
    // The direction's name for the row's market.
    kwtrqrybase->FieldByName(u"c_entrust_direction"_qs).OnGetText = [this](int row, const QString& own) {
        if (own == u"-1")
            return QStringLiteral("混合");
        const TjwTreeField* market = kwtrqrybase->FindField(QStringLiteral("c_market_no"));
        const QString m = market && row >= 0 ? kwtrqrybase->TextAt(row, market->Index) : QString();
        return DirectionName(m, own, TNameFallback::Code);
    };
    // The three entries without a title, among them the order number and the operator number, get
    // both flags false; they are listed for their data only.
    for (const TDataGridColumn& c : kColumns)
        SetColumnShown(QString::fromLatin1(c.field), c.shown, *c.title != 0);
    DBGridEh1->setColumnWidth(0, 70);

    pnlFilter = new QWidget(this);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto* filter = new QHBoxLayout(pnlFilter);
    filter->setContentsMargins(4, 2, 4, 2);
    // The boxes react to clicked, which Qt emits for the user's action and not for setChecked.
    // Setting a box in code therefore starts no query.
    const auto box = [this, filter](TKwCheckBox*& b, const char* name, const QString& caption) {
        b = new TKwCheckBox(caption, pnlFilter);
        b->setObjectName(QString::fromLatin1(name));
        filter->addWidget(b);
        connect(b, &QAbstractButton::clicked, this, [this] { chkTriggeredClick(); });
    };
    box(chkTriggered, "chkTriggered", QStringLiteral("已触发"));
    box(chkWaitTrigger, "chkWaitTrigger", QStringLiteral("未触发"));
    box(chkValid, "chkValid", QStringLiteral("有效埋单"));
    box(chkRun, "chkRun", QStringLiteral("运行埋单"));
    box(chkSuspend, "chkSuspend", QStringLiteral("暂停埋单"));
    box(chkFinished, "chkFinished", QStringLiteral("完成埋单"));
    box(chkDelete, "chkDelete", QStringLiteral("废弃埋单"));
    // The first load, started by FormShow, thus lists the orders not triggered yet.
    chkWaitTrigger->setChecked(true);
    filter->addStretch();
    filter->addWidget(new QLabel(QStringLiteral("F5刷新"), pnlFilter));
    if (auto* outer = qobject_cast<QBoxLayout*>(pnlClient->layout()))
        outer->addWidget(pnlFilter);

    pmAdventShow = new QMenu(this);
    pmAdventShow->setObjectName(QStringLiteral("pmAdventShow"));
    // Each handler runs inside its own try block, because an exception must not escape from a slot
    // into Qt's event loop. What it throws is shown to the operator instead.
    const auto item = [this](QAction*& a, const char* name, const QString& caption, void (TfrmAdventShow::*handler)()) {
        a = pmAdventShow->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        });
    };
    item(NModify, "NModify", QStringLiteral("修改"), &TfrmAdventShow::NModifyClick);
    item(NSuspend, "NSuspend", QStringLiteral("暂停"), &TfrmAdventShow::NSuspendClick);
    item(NContinue, "NContinue", QStringLiteral("继续"), &TfrmAdventShow::NContinueClick);
    item(NDelete, "NDelete", QStringLiteral("作废"), &TfrmAdventShow::NDeleteClick);
    item(NWithdrawAdvent, "NWithdrawAdvent", QStringLiteral("撤埋单"), &TfrmAdventShow::NWithdrawAdventClick);
    item(NHandTrigger, "NHandTrigger", QStringLiteral("手工触发"), &TfrmAdventShow::NHandTriggerClick);
    // Worked out at each opening, since the answer depends on the current row and the time of day.
    connect(pmAdventShow, &QMenu::aboutToShow, this, [this] { pmAdventShowPopup(); });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position relative to its viewport, hence the mapping from there
    // and not from the grid itself.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmAdventShow->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        try {
            NModifyClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    // Only the receiver is set up here; the subscription itself waits for FormShow.
    sbscrbInstr = std::make_unique<TSubscribe>();
    sbscrbInstr->OnReceive = [this](const QString& type, const QString& key, TBizUnpacker*) {
        sbscrbInstrReceive(type, key);
    };
}

// An empty or non-numeric operator text gives 0, and the query then selects on operator 0.
qint64 TfrmAdventShow::OperatorNo() const
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed().toLongLong();
}

// The order is that of the terms in StatusFilterSql and not that of the boxes on screen, where
// "已触发" stands first.
std::array<bool, 7> TfrmAdventShow::Boxes() const
{
    return {chkWaitTrigger->isChecked(), chkTriggered->isChecked(), chkValid->isChecked(), chkRun->isChecked(),
            chkSuspend->isChecked(),     chkFinished->isChecked(),  chkDelete->isChecked()};
}

// The set-up runs at the first showing only. InstructionOrders has to be set before it, because
// the columns are chosen here once.
void TfrmAdventShow::FormShow()
{
    TfrmMainDetailBase::FormShow();
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The saved layout goes first; the calls after it then hide columns that do not apply, even if
    // the layout had them visible.
    RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), QStringLiteral("TfrmAdventShow"));
    SetColumnShown(QStringLiteral("l_asset_id"), GetCompanyAccountMode() != 1, GetCompanyAccountMode() != 1);
    if (!InstructionOrders)
        for (const char* f : {"l_daily_instruction_no", "l_index_daily_modify"})
            SetColumnShown(QString::fromLatin1(f), false, false);
    SubscribeAdventNotices();
    // Recorded before the first load, so that a click refused later has a state to return to.
    remembered_ = Boxes();
    QueryData();
}

// A failed subscription is logged and not fatal: the pane still loads, but no notice will reload
// it.
void TfrmAdventShow::SubscribeAdventNotices()
{
    QString error;
    if (!sbscrbInstr->Subscribe(QString(advent::kAdventMessage), advent::OwnerFilter(OperatorNo()), error))
        WritePaneLog(QStringLiteral("订阅[埋单委托]消息失败：") + error);
}

// Reloads on a notice for this operator and ignores other types and keys. During a load, or within
// the gap after the last one, it arms a single timer, so a burst of notices costs one later load.
void TfrmAdventShow::sbscrbInstrReceive(const QString& type, const QString& key)
{
    if (type != advent::kAdventMessage || key != advent::OwnerFilter(OperatorNo()))
        return;
    // The executor's last notice of a burst must not be lost in the gap: it loads once the gap
    // is over.
    const qint64 since = Clock() - LastLoadTime;
    if (busy_ || (QueryCount > 0 && since <= MinLoadInterval)) {
        if (!noticeWaiting_) {
            noticeWaiting_ = true;
            // Waits for the rest of the gap plus one millisecond: 400 ms after the last load the
            // delay is 601 ms. The clamp keeps it between 1 and 1001 when the load is long past or
            // the clock has moved back. The timer is bound to this pane and dies with it.
            QTimer::singleShot(int(std::clamp<qint64>(MinLoadInterval - since + 1, 1, MinLoadInterval + 1)), this, [this] {
                noticeWaiting_ = false;
                // Goes through the same checks again, so a load still running at that moment makes
                // the notice wait once more.
                sbscrbInstrReceive(QString(advent::kAdventMessage), advent::OwnerFilter(OperatorNo()));
            });
        }
        return;
    }
    RefreshData();
}

bool TfrmAdventShow::event(QEvent* e)
{
    return TfrmMainDetailBase::event(e);
}

// A request that comes too early is dropped without a message. The first load does not have to
// pass the refresh limit.
void TfrmAdventShow::QueryData()
{
    if (busy_ || (QueryCount > 0 && !CanRefreshNow()))
        return;
    RunQuery(false);
}

// Runs one load without checking the gap; callers check first. It sets the busy flags, wait
// cursor, grid update and disabled grid, and LoadDone undoes them all. fromFilter marks a changed
// filter, whose rows differ, so the tree state and the cursor's place are not kept.
void TfrmAdventShow::RunQuery(bool fromFilter)
{
    busy_ = true;
    Loading = true;
    filterLoad_ = fromFilter;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kwtrqrybase->BeginUpdate();
    // NModifyClick tests this state, so a modification cannot start from rows that are being
    // replaced.
    DBGridEh1->setEnabled(false);
    // The current row's key first: keeping the tree's state moves the cursor to the first row.
    if (QueryCount > 0 && !fromFilter && kwtrqrybase->Active()) {
        CurrentKey = CurrentRowKey();
        SaveTreeState();
    }
    // An error is logged and the flow still reaches LoadDone; returning early would leave the pane
    // busy, the grid disabled and the wait cursor on.
    try {
        kwtrqrybase->Close();
        kwqrybase->Close();
        kwqrybase->SetQueryName(QString());
        kwqrybase->SetSQLText(advent::BuildQuerySql(OperatorNo(), InstructionOrders, Boxes()));
        kwqrybase->Open();
        kwtrqrybase->Open();
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    LoadDone();
}

// Ends a load, successful or not. An empty or failed query closes both datasets, so the row
// actions find no current row.
void TfrmAdventShow::LoadDone()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty()) {
        kwtrqrybase->Close();
        kwqrybase->Close();
    }
    // A failed load counts as well and restarts the gap, so the notices that follow do not repeat
    // it at once.
    IncQueryCount();
    if (Clock)
        LastLoadTime = Clock();
    // The kept rows reopen and the cursor finds its row before the update ends: the grid lays
    // the rows out and takes its current row once, and the kept marks come after it.
    if (QueryCount > 1 && !filterLoad_ && kwtrqrybase->Active()) {
        try {
            RestoreTreeState();
            // The former order may be gone, for instance when its new status no longer passes the
            // filter; the cursor then goes to the first row.
            if (!CurrentKey.isEmpty() && !kwtrqrybase->Locate(KeyField, CurrentKey))
                kwtrqrybase->First();
        } catch (const std::exception& e) {
            kwtrqrybase->First();
            WritePaneLog(QString::fromUtf8(e.what()));
        } catch (...) {
            WritePaneLog(QStringLiteral("数据标签定位出错"));
        }
    }
    filterLoad_ = false;
    kwtrqrybase->EndUpdate();
    // Enabled before it takes the focus, since Qt gives no focus to a disabled widget.
    DBGridEh1->setEnabled(true);
    DBGridEh1->setFocus();
    busy_ = false;
    Loading = false;
    QApplication::restoreOverrideCursor();
}

// The place is kept around the call even if QueryData declines to load; the restore then meets
// unchanged rows.
void TfrmAdventShow::RefreshData()
{
    SaveGridPlace();
    QueryData();
    RestoreGridPlace();
}

// Like RefreshData but without the gap, for a change this pane has just written itself. Only a
// load in progress stops it.
void TfrmAdventShow::ReloadNow()
{
    if (busy_)
        return;
    SaveGridPlace();
    RunQuery(false);
    RestoreGridPlace();
}

// Applies a changed filter at once, or undoes the click when a load is not allowed now, so the
// boxes keep describing the rows on display.
void TfrmAdventShow::chkTriggeredClick()
{
    if (busy_ || (QueryCount > 0 && !CanRefreshNow())) {
        // Must follow the order of Boxes(), because remembered_ is indexed by the same positions.
        const std::array<TKwCheckBox*, 7> boxes{chkWaitTrigger, chkTriggered, chkValid, chkRun,
                                                chkSuspend,     chkFinished,  chkDelete};
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Keeps the box's signals quiet while it is put back.
            const QSignalBlocker block(boxes[i]);
            boxes[i]->setChecked(remembered_[i]);
        }
        return;
    }
    remembered_ = Boxes();
    RunQuery(true);
}

// Reads the current row into a record and returns false without one. A column that is not found
// comes as an invalid value, hence 0 or empty text; the final test for a positive order number
// turns away a row without its key.
bool TfrmAdventShow::ReadCurrentRow(TIN_ADVENT& record)
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return false;
    // RecNo counts from one and ValueAt from zero: record 1 is row 0, and a RecNo of 0 gives -1,
    // no row.
    const int row = kwtrqrybase->RecNo() - 1;
    if (row < 0)
        return false;
    advent::ReadAdventRow(
        [this, row](const QString& column) {
            const TjwTreeField* f = kwtrqrybase->FindField(column);
            return f ? kwtrqrybase->ValueAt(row, f->Index) : QVariant();
        },
        record);
    return record.l_advent_no > 0;
}

// Without a current row the items take the defaults of TPopupState; the handlers then find no row
// and do nothing or say so.
void TfrmAdventShow::pmAdventShowPopup()
{
    TIN_ADVENT row;
    advent::TPopupState s;
    if (ReadCurrentRow(row))
        s = advent::PopupState(row, BusinessDate(), DatabaseTime());
    NModify->setEnabled(s.Modify);
    NSuspend->setEnabled(s.Suspend);
    NContinue->setEnabled(s.Resume);
    NDelete->setEnabled(s.Abandon);
    NWithdrawAdvent->setEnabled(s.Withdraw);
    NHandTrigger->setEnabled(s.Trigger);
}

// Serves the menu item and the double click, so it repeats checks the menu may already have made.
// Trader rights come first, then the row, then its state; the record finally goes to OnModify, and
// without a handler nothing happens.
void TfrmAdventShow::NModifyClick()
{
    if (!DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowInfoBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有记录可以修改。"), QStringLiteral("提示"));
        return;
    }
    TIN_ADVENT row;
    if (!ReadCurrentRow(row)) {
        ShowMessageBox(QStringLiteral("未选择埋单记录。"), QStringLiteral("提示"));
        return;
    }
    const QString refusal = advent::ActionRefusal(advent::TAction::Modify, row);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    if (OnModify)
        OnModify(this, row);
}

// The common path of the five actions other than Modify. After a sent command the grid is not
// reloaded here; the new state appears with the next notice or refresh.
void TfrmAdventShow::SendCommand(advent::TAction action)
{
    TIN_ADVENT row;
    if (!ReadCurrentRow(row))
        return;
    bool refused = false;
    const QString refusal = advent::ActionRefusal(action, row, &refused);
    // The flag decides and not the text: a refused suspension ends here without a message.
    if (refused) {
        if (!refusal.isEmpty())
            ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    // The database clock is read now, at the click, so a menu opened before the end of the command
    // hours does not decide the path. At 150006 an abandonment goes through SQL.
    if (action == advent::TAction::Abandon && !advent::AbandonByCommand(DatabaseTime())) {
        try {
            ExecuteSqlWithLog(advent::AbandonSql(row.l_advent_no, row.l_advent_modify, OperatorNo()), QString(), QString(),
                              0, 0, QString());
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            return;
        }
        // No command was sent on this path, so the pane reloads itself to show the changed status.
        ReloadNow();
        return;
    }
    const QString content = advent::CommandContent(row.l_advent_no, row.l_advent_modify, row.c_market_no, row.vc_report_code,
                                                   OperatorNo());
    QString error;
    try {
        const int rc = Publish(advent::CommandCode(action), content, error);
        // A failure can arrive in two ways, as a negative result or as an exception, and each gets
        // its own message. Zero and above count as sent.
        if (rc < 0) {
            ShowMessageBox(QStringLiteral("发送请求失败：") + QString::number(rc), QStringLiteral("提示"));
            return;
        }
        WritePaneLog(QStringLiteral("发送请求成功。"));
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("关键字[ADVSERVER]发送消息失败:") + QString::fromUtf8(e.what()),
                       QStringLiteral("提示"));
    }
}

void TfrmAdventShow::NSuspendClick()
{
    SendCommand(advent::TAction::Suspend);
}

void TfrmAdventShow::NContinueClick()
{
    SendCommand(advent::TAction::Resume);
}

void TfrmAdventShow::NDeleteClick()
{
    SendCommand(advent::TAction::Abandon);
}

void TfrmAdventShow::NWithdrawAdventClick()
{
    SendCommand(advent::TAction::Withdraw);
}

void TfrmAdventShow::NHandTriggerClick()
{
    SendCommand(advent::TAction::Trigger);
}

// The window becomes the Qt parent and so deletes the pane with itself.
TfrmAdventShow* CreateAdventShowPane(QWidget* window)
{
    return new TfrmAdventShow(window);
}

// Registers the makers through which the trading window gets its list and its entry form; it has
// to run before the window asks for them.
void InstallAdventFactories()
{
    TradeDeskFactories().CreateAdventShowPane = [](TfrmTradeMain* host) -> TDeskAdventList* {
        return CreateAdventShowPane(host);
    };
    TradeDeskFactories().CreateAdventEntrustForm = [](TfrmTradeMain* host, trendform::TFrmTrendForm* trend,
                                                      TDeskEntrustPane*, int mode, TDeskAdventList* list,
                                                      TDeskPane* instrPane) -> TDeskTicket* {
        // The host hands the list over by its base type. If it is not this pane, the cast gives
        // null and the form is created without one.
        return new TAdventEntrust(host, mode, dynamic_cast<TfrmAdventShow*>(list), instrPane, trend);
    };
}

}  // namespace orders

/*
 * Links a record's cash through messages handed to Ctx.Send and keeps the row's linked status in
 * step. RunCashLinkage checks the request first, and only a result of 0 leads on to the sending
 * and the new status. Results share one scale: 0 is allowed or done, 1 nothing to do, negative
 * refused or failed, with the reason in Text. A trade link moves the status from "1" to "2" and a
 * settlement link to "3"; a row at "4" goes to "5" at settlement, and the cancelling requests lead
 * back.
 */
#include "otc/settle/settlelink.h"

#include <algorithm>

namespace otc {

namespace {

QString Status(const TSettleRecord& Row)
{
    return Row.Get("c_gx_cash_linked_status").trimmed();
}

bool Incoming(const TSettleRecord& Row)
{
    return Row.Get("c_cash_direction").trimmed() == QLatin1String("1");
}

int CheckTradeLink(const TSettleRecord& Row, const TLinkContext& Ctx, QString& Text)
{
    const QString s = Status(Row);
    if (CodeIn(s, {"0", "4", "5"})) {
        Text = QStringLiteral("资金无需联动");
        return 1;
    }
    if (CodeIn(s, {"2", "3"})) {
        Text = QStringLiteral("交易已联动,无需再联动");
        return 1;
    }
    const int d = Ctx.BusinessDate;
    if (!AffectsNextDayCash(Row, d, QStringLiteral("2"), Ctx)) {
        Text = QStringLiteral("此记录不影响T+1可用，不能做资金联动");
        return -1;
    }
    // On the trade date itself only entrust directions "7" and "8" may be linked; the others are
    // refused until a later day.
    if (Row.Int("l_trade_date") == d && !CodeIn(Row.Get("c_entrust_direction").trimmed(), {"7", "8"})) {
        Text = QStringLiteral("交易日当天不能联动非购回记录");
        return -1;
    }
    return 0;
}

int CheckSettleLink(const TSettleRecord& Row, QString& Text)
{
    const QString s = Status(Row);
    if (s == QLatin1String("1")) {
        Text = QStringLiteral("交易未联动，不能进行交收联动");
        return -1;
    }
    if (s == QLatin1String("0")) {
        Text = QStringLiteral("无需联动");
        return 1;
    }
    if (CodeIn(s, {"3", "5"})) {
        Text = QStringLiteral("交收已经联动，无需再次交收联动");
        return 1;
    }
    return 0;
}

int CheckCancelTradeLink(const TSettleRecord& Row, const TLinkContext& Ctx, QString& Text)
{
    const QString cash = Row.Get("c_cashsettle_flag").trimmed();
    if (CodeIn(cash, {"2", "4"})) {
        Text = QStringLiteral("资金已经交收，不能做交易联动取消");
        return -1;
    }
    if (cash == QLatin1String("3")) {
        Text = QStringLiteral("资金交收待复核，不能做交易联动取消");
        return -1;
    }
    const QString s = Status(Row);
    if (CodeIn(s, {"0", "4", "5"})) {
        Text = QStringLiteral("交易无需联动，不能取消资金交易联动");
        return 1;
    }
    if (s == QLatin1String("1")) {
        Text = QStringLiteral("交易未联动，不能取消资金交易联动");
        return -1;
    }
    if (s == QLatin1String("3")) {
        Text = QStringLiteral("交收已联动，不能取消资金交易联动");
        return -1;
    }
    // The outcome depends on the cash change date c. Before today it is refused, and today it
    // passes only for direction "8". A later date is judged again from the previous trading day,
    // and a row that already affected next-day cash then is refused.
    const int c = Row.Int("l_cash_enable_change_date"), d = Ctx.BusinessDate;
    if (c < d) {
        Text = QStringLiteral("只能取消当天资金交易联动的记录");
        return -1;
    }
    if (c == d) {
        if (Row.Get("c_entrust_direction").trimmed() != QLatin1String("8")) {
            Text = QStringLiteral("交易当日不能取消非融券购回记录资金联动");
            return -1;
        }
        return 0;
    }
    const int p = Ctx.AddTradeDays(d, -1, QStringLiteral("1"));
    if (!AffectsNextDayCash(Row, p, QStringLiteral("1"), Ctx))
        return 0;
    Text = QStringLiteral("只能取消当天资金交易联动的记录");
    return -1;
}

int CheckCancelSettleLink(const TSettleRecord& Row, QString& Text)
{
    const QString s = Status(Row);
    if (s == QLatin1String("0")) {
        Text = QStringLiteral("无需取消交收联动");
        return 1;
    }
    if (CodeIn(s, {"1", "2", "4"})) {
        Text = QStringLiteral("未做过交收联动，不需要取消");
        return 1;
    }
    return 0;
}

int Send(int Code, const TSettleRecord& Row, double Amount, const TLinkContext& Ctx, QString& Text)
{
    const QString request = BuildLinkageRequest(Code, Row, Amount, Ctx);
    if (request.isEmpty()) {
        Text = QStringLiteral("请求数据为空");
        return -1;
    }
    // Cleared so that a text left by an earlier step is not taken for this call's answer.
    Text.clear();
    return Ctx.Send(Code, request, Text) ? 0 : -1;
}

int SetStatus(const TSettleRecord& Row, const QString& To, const TLinkContext& Ctx, QString& Text)
{
    return Ctx.SetStatus(Row.Int("l_serial_no"), Status(Row), To, Text);
}

// The status changes only after the message was sent successfully. Amount is used by requests "2"
// and "-2" alone; the trade link takes the listed balance.
int ExecuteCashLinkage(const QString& Request, const TSettleRecord& Row, const TLinkContext& Ctx, QString& Text,
                       double Amount)
{
    const bool in = Incoming(Row);
    const QString s = Status(Row);
    const double listed = Row.Get("en_settle_balance").toDouble();
    if (Request == QLatin1String("1")) {
        const int rc = Send(in ? 1002 : 1001, Row, listed, Ctx, Text);
        return rc != 0 ? rc : SetStatus(Row, QStringLiteral("2"), Ctx, Text);
    }
    if (Request == QLatin1String("2")) {
        // A trade link still in force is cancelled before the settlement is sent. The 0 does not
        // reach the message, since BuildLinkageRequest writes no amount for codes 1005 and 1006.
        if (s == QLatin1String("2")) {
            const int rc = Send(in ? 1006 : 1005, Row, 0, Ctx, Text);
            if (rc < 0)
                return rc;
        }
        const int rc = Send(in ? 1003 : 1004, Row, Amount, Ctx, Text);
        if (rc != 0)
            return rc;
        if (s == QLatin1String("2"))
            return SetStatus(Row, QStringLiteral("3"), Ctx, Text);
        if (s == QLatin1String("4"))
            return SetStatus(Row, QStringLiteral("5"), Ctx, Text);
        return 0;
    }
    if (Request == QLatin1String("-1")) {
        const int rc = Send(in ? 1006 : 1005, Row, listed, Ctx, Text);
        return rc != 0 ? rc : SetStatus(Row, QStringLiteral("1"), Ctx, Text);
    }
    if (Request == QLatin1String("-2")) {
        // Undoes the settlement link in the same two steps: a row at "3" gets its trade link back
        // first and ends at "2", any other row ends at "4". Incoming cash then sends 1004, where
        // the settlement had sent 1003.
        if (s == QLatin1String("3")) {
            const int rc = Send(in ? 1002 : 1001, Row, listed, Ctx, Text);
            if (rc < 0)
                return rc;
        }
        const int rc = Send(in ? 1004 : 1003, Row, Amount, Ctx, Text);
        if (rc != 0)
            return rc;
        return SetStatus(Row, s == QLatin1String("3") ? QStringLiteral("2") : QStringLiteral("4"), Ctx, Text);
    }
    Text = QStringLiteral("未识别联动请求：") + Request;
    return -1;
}

}  // namespace

bool IsLinkageBusiness(int Flag)
{
    static constexpr int kFlags[] = {40901, 40902, 41201, 41202, 41203, 41204, 41534, 41535,
                                     41536, 41545, 41546, 41547, 41542, 41501, 41507, 41522};
    return std::find(std::begin(kFlags), std::end(kFlags), Flag) != std::end(kFlags);
}

// If Date is a Thursday and the next trading day is Friday, a change date of Friday counts for
// outgoing cash but not for incoming cash at point "2". Incoming cash at point "3" does not count
// on any date, so that test comes first.
bool AffectsNextDayCash(const TSettleRecord& Row, int Date, const QString& Market, const TLinkContext& Ctx)
{
    const int c = Row.Int("l_cash_enable_change_date");
    const QString point = Row.Get("c_enable_change_point").trimmed();
    const bool in = Incoming(Row);
    if (point == QLatin1String("3") && in)
        return false;
    if (c == Date)
        return true;
    const int next = Ctx.AddTradeDays(Date, 1, Market);
    if (c < next)
        return true;
    if (c == next)
        return !(point == QLatin1String("2") && in);
    return false;
}

int CheckCashLinkage(const QString& Request, const TSettleRecord& Row, const TLinkContext& Ctx, QString& Text)
{
    if (Row.IsEmpty()) {
        Text = QStringLiteral("不存在需要资金联动记录");
        return -1;
    }
    if (Row.Get("PSstatus").trimmed() == QLatin1String("2")) {
        Text = QStringLiteral("该记录已经被回溯，不能做资金联动");
        return -1;
    }
    if (!IsLinkageBusiness(Row.Int("l_busin_flag"))) {
        Text = QStringLiteral("该业务不支持资金联动");
        return 1;
    }
    // An unknown request leaves this at 0 and is turned down with -1 at the end of
    // ExecuteCashLinkage.
    int rc = 0;
    if (Request == QLatin1String("1"))
        rc = CheckTradeLink(Row, Ctx, Text);
    else if (Request == QLatin1String("2"))
        rc = CheckSettleLink(Row, Text);
    else if (Request == QLatin1String("-1"))
        rc = CheckCancelTradeLink(Row, Ctx, Text);
    else if (Request == QLatin1String("-2"))
        rc = CheckCancelSettleLink(Row, Text);
    else
        Text = QStringLiteral("未识别联动请求：") + Request;
    if (rc < 0)
        return rc;
    // The rights are tested also when rc is 1, so a row with nothing to do can still end in a
    // refusal. A DataRight that is not set refuses as well.
    if (!Ctx.DataRight || !Ctx.DataRight(Row.Get("l_fund_id"), 1, QStringLiteral("2")) ||
        !Ctx.DataRight(Row.Get("l_basecombi_id"), 3, QStringLiteral("2"))) {
        Text = QStringLiteral("您没有该") + Ctx.AccountCaption + QStringLiteral("的操作权限!");
        return -1;
    }
    return rc;
}

// The code decides which tags appear: currency and amount for 1001 to 1004, the trade date for
// 1005 and 1006, the end date for 1001 and 1002.
QString BuildLinkageRequest(int Code, const TSettleRecord& Row, double Amount, const TLinkContext& Ctx)
{
    QString out;
    const auto item = [&out](const char* Name, const QString& Value) {
        const QString n = QString::fromLatin1(Name);
        out += QLatin1Char('<') + n + QLatin1Char('>') + Value + QStringLiteral("</") + n + QLatin1Char('>');
    };
    const bool cancel = Code == 1005 || Code == 1006;
    const int end = Ctx.AddTradeDays(Ctx.BusinessDate, 3650, QStringLiteral("1"));
    item("l_operator_no", Ctx.Operator);
    item("vc_capital_account", QString());
    item("c_busin_type", Code == 1001 || Code == 1004 || Code == 1005 ? QStringLiteral("0") : QStringLiteral("1"));
    if (!cancel) {
        item("vc_currency_no", Row.Get("vc_currency_no").trimmed());
        // Fifteen significant digits keep an amount such as 1234567.89 whole; Qt's default of six
        // would write 1.23457e+06.
        item("en_occur_balance", QString::number(Amount, 'g', 15));
    } else {
        // A trade date after the business date is cut back to the business date.
        item("l_trade_date", QString::number(std::min(Row.Int("l_trade_date"), Ctx.BusinessDate)));
    }
    if (Code == 1001 || Code == 1002)
        item("l_end_date", QString::number(end));
    item("l_serial_no", QString::number(Row.Int("l_serial_no")));
    item("l_busin_flag", QString::number(Row.Int("l_busin_flag")));
    item("l_asset_id", QString::number(Row.Int("l_asset_id")));
    // Who and which entry, as the deal desks' linkage names them: the server refuses a
    // request without them.
    item("vc_teller_code", Ctx.Teller);
    item("l_current_no", QString::number(Row.Int("l_serial_no")));
    return out;
}

int RunCashLinkage(const QString& Request, const TSettleRecord& Row, const TLinkContext& Ctx, QString& Text, double Amount)
{
    try {
        // A result of 1 ends the run as well as a negative one, so a caller has to look at the
        // sign to tell nothing to do from a refusal.
        const int rc = CheckCashLinkage(Request, Row, Ctx, Text);
        if (rc != 0)
            return rc;
        return ExecuteCashLinkage(Request, Row, Ctx, Text, Amount);
    } catch (const std::exception&) {
        Text = QStringLiteral("资金联动出现异常");
        return -1;
    }
}

}  // namespace otc

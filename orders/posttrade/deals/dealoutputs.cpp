/*
 * Builds and runs the SQL behind entering and reviewing deals, and works out the amounts the entry
 * forms propose. Some functions only return statement text, which others here or the caller then
 * run; values go into that text as printed numbers or through QuotedSql, except for a rights
 * condition that is inserted as given. Writing blocks commit or roll back by themselves. The one
 * shared state is the replaceable transfer sender, guarded by a mutex and used by
 * GenerateDealCashTransfer through SendDealTransfer.
 */
#include "orders/posttrade/deals/dealoutputs.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/shared/sendcmdimplement.h"
#include "orders/posttrade/dealroutines.h"

#include <cmath>
#include <mutex>

namespace orders {

namespace {

// A local static is built on first use, in a thread-safe way, so the lock is ready even for a call
// made during program start.
std::mutex& SenderLock()
{
    static std::mutex lock;
    return lock;
}

// Returns a reference to the shared sender, so the caller must hold SenderLock for as long as it
// uses it.
TDealTransferSender& CurrentSender()
{
    static TDealTransferSender sender;
    return sender;
}

bool SendDealTransfer(const QString& SerialNo, const QString& BusinClass, QStringList& Messages)
{
    // The sender is copied under the lock and called after its release. A slow transfer thus
    // blocks nobody, and a sender may itself call SetDealTransferSender without a deadlock.
    TDealTransferSender sender;
    {
        std::lock_guard<std::mutex> g(SenderLock());
        sender = CurrentSender();
    }
    if (sender)
        return sender(SerialNo, BusinClass, Messages, QString(), QStringLiteral("0"));
    return instructions::SendCashTransferCommand(SerialNo, BusinClass, Messages, QString(), 0);
}

QString FeeNumber(double Value)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3. The decimal
    // sign is a point in every locale, as SQL needs it; from 1e15 on the text takes exponent form.
    return QString::number(Value, 'g', 15);
}

}  // namespace

// Holds for all later transfers in the process; an empty function brings back the built-in
// command. A transfer already running keeps its own copy.
void SetDealTransferSender(TDealTransferSender Sender)
{
    std::lock_guard<std::mutex> g(SenderLock());
    CurrentSender() = std::move(Sender);
}

// All or nothing: " 0123 " gives "0123" with its leading zero, while "12a" and "12 3" give empty
// text. isDigit also accepts digits of other scripts, hence the second test.
QString DigitsOnly(const QString& Text)
{
    const QString t = Text.trimmed();
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return QString();
    return t;
}

QString DealCashStatusSql(const QString& Date, const QString& SerialNo, const QString& BusinClass)
{
    // Numbers go in as numbers; the class letter is one of the page's own.
    const QString serial = QString::number(SerialNo.trimmed().toLongLong());
    const QString date = QString::number(Date.trimmed().toLongLong());
    // The inner decode folds statuses 1 and 4 into '1', 2 and 3 into '2', and the rest into '0',
    // which the outer query drops. Comparing max with min then shows whether the rows agree: 1 and
    // 4 give '1', while 1 and 3 give '-1'. With no row left after the filter, the result is empty.
    return QStringLiteral(" select vc_original_no, c_busin_class, l_date, "
                          "decode(max(c_cash_status), min(c_cash_status), min(c_cash_status), '-1') c_cash_status "
                          " from (select cc.vc_original_no, cc.c_busin_class, cc.l_date, "
                          "decode(cc.c_cash_status, '1', '1', '4', '1', '2', '2', '3', '2', '0') c_cash_status "
                          " from tpendsettle cc where cc.c_status = '1' and cc.vc_original_no = ") +
           serial + QStringLiteral(" and cc.c_busin_class = ") + QuotedSql(BusinClass.left(1)) +
           QStringLiteral(" and cc.l_date = ") + date +
           QStringLiteral(") t where t.c_cash_status <> '0' group by vc_original_no, c_busin_class, l_date ");
}

bool GenerateDealCashTransfer(const QString& Date, const QString& SerialNo, const QString& BusinClass, QString& Message)
{
    // True with Message untouched means there was nothing to transfer: the parameter is off, the
    // query failed or it found no row.
    if (!GetSystemParameter(60254, false).toBool())
        return true;
    const QString sql = DealCashStatusSql(Date, SerialNo, BusinClass);
    TKWQuery query;
    query.SetSyncReq(true);
    try {
        OpenQueryLogged(query, sql);
    } catch (const std::exception&) {
        // A failed query is logged and not passed on, so the caller goes on as if no transfer were
        // due.
        WriteDebugLog(QStringLiteral("判断是否需要生成划款指令:") + sql);
        return true;
    }
    WriteDebugLog(QStringLiteral("判断是否需要生成划款指令:") + sql);
    if (!query.Active() || query.IsEmpty())
        return true;
    const QString status = query.FieldByName(QStringLiteral("c_cash_status")).AsString().trimmed();
    // Statuses '2' and the mixed '-1' end in false without a Message, so a caller must be ready
    // for a refusal that carries no text.
    if (status != QLatin1String("1"))
        return false;
    QStringList lines;
    if (!SendDealTransfer(SerialNo, BusinClass, lines)) {
        Message = QStringLiteral("划款指令执行出错");
        return false;
    }
    // Success means no lines came back. Lines returned by a transfer that itself reported true
    // still count as a failure, and they become the Message.
    if (lines.isEmpty()) {
        Message = QStringLiteral("成功生成资金划拨指令！");
        return true;
    }
    Message = lines.join(QStringLiteral("\r\n"));
    return false;
}

QString ReviewRecordBlock(const TReviewRecord& R, int OperatorNo)
{
    const QString date = QuotedSql(QString::number(R.Date)), number = QuotedSql(QString::number(R.DailyNo)),
                  modify = QuotedSql(QString::number(R.ModifyIndex));
    QString text;
    // Only for Mode "E": records of the same instruction, modification and date that still stand
    // at '1' move to '4' before the new one is inserted. Both steps share one block, so neither
    // remains without the other.
    if (R.Mode == QLatin1String("E"))
        text = QStringLiteral(" update tcheckoutconfirm a  set a.c_check_status = '4'  where a.l_daily_instruction_no = ") +
               number + QStringLiteral("   and a.l_index_daily_modify = ") + modify + QStringLiteral("   and a.l_date = ") +
               date + QStringLiteral("   and a.c_check_status = '1'; ");
    // Anything but plain digits is stored as '0', and so is a number too long for 64 bits. Leading
    // zeros are lost: "00123" becomes '123'.
    const QString dealNo = DigitsOnly(R.DealNo);
    // The order must match the column list below from l_fund_id to L_SETTLE_SPEED, since the
    // values are joined by position; a new column needs its value at the same place.
    const QStringList values{QuotedSql(QString::number(R.FundId)),
                             QuotedSql(QString::number(R.CombiId)),
                             QuotedSql(R.InvestType),
                             QuotedSql(R.InterCode),
                             QuotedSql(R.Direction),
                             QuotedSql(R.Market),
                             QuotedSql(FeeNumber(R.Balance)),
                             QuotedSql(FeeNumber(R.Amount)),
                             QuotedSql(FeeNumber(R.Price)),
                             QuotedSql(R.StockholderId),
                             QuotedSql(R.SeatId),
                             QuotedSql(QString::number(R.RivalId)),
                             QuotedSql(dealNo.isEmpty() ? QStringLiteral("0") : QString::number(dealNo.toLongLong())),
                             QuotedSql(DigitsOnly(R.RivalSeat)),
                             QuotedSql(DigitsOnly(R.EngagedNo)),
                             QuotedSql(R.ReportSeat),
                             QuotedSql(QString::number(R.SettleSpeed))};
    // The first columns are filled one by one: the confirm number comes from the sequence, and the
    // new record starts with check status '1', which the update above looks for.
    text += QStringLiteral(
                " insert into tcheckoutconfirm  (l_date,                      l_confirm_no,                 "
                "l_daily_instruction_no,       l_index_daily_modify,         c_busin_class,                "
                "c_busin_pro_type,             c_check_status,               l_input_operator,             "
                "l_fund_id,                    l_basecombi_id,               c_invest_type,                "
                "vc_inter_code,                c_entrust_direction,          c_market_no,                  "
                "en_balance,                   en_amount,                    en_price,                     "
                "vc_stockholder_id,            vc_seat_id,                   l_rival_id,                   "
                "vc_deal_no,VC_RIVAL_SEAT,VC_ENGAGED_NO,VC_REPORT_SEAT,L_SETTLE_SPEED)                  values(    "
                "                   ") +
            date + QStringLiteral(",seqOutDealNo.Nextval,") + number + QLatin1Char(',') + modify + QLatin1Char(',') +
            QuotedSql(R.Mode.left(1)) + QStringLiteral(",'1','1',") + QString::number(OperatorNo) + QLatin1Char(',') +
            values.join(QLatin1Char(',')) + QStringLiteral(");");
    // The commit and rollback act on the whole session, so the block cannot be part of a larger
    // transaction. After the rollback, raise passes the error on to WriteReviewRecord.
    return QStringLiteral("begin ") + text + QStringLiteral(" commit; exception when others then rollback; raise; end;");
}

bool WriteReviewRecord(const TReviewRecord& Record)
{
    QString op;
    GetOperatorNo(op);
    try {
        ExecuteSQL(ReviewRecordBlock(Record, op.trimmed().toInt()), 20);
        return true;
    } catch (const std::exception& e) {
        // The error is shown here, so a caller that gets false need not report it again.
        ShowErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

double SumReviewRecords(int Date, int DailyNo, const QString& Kind, int ModifyIndex)
{
    // Only statuses '1' and '2' count, so records that ReviewRecordBlock has moved to '4' no
    // longer add to the sum.
    const QString sql = QStringLiteral(" select sum(a.en_balance) balance, sum(a.en_amount) en_amount from "
                                       "tcheckoutconfirm a  where a.l_date = %1 and a.l_daily_instruction_no = %2 and "
                                       "a.l_index_daily_modify = %3 and a.c_check_status in ('1', '2') ")
                            .arg(Date)
                            .arg(DailyNo)
                            .arg(ModifyIndex);
    TKWQuery query;
    query.SetSyncReq(true);
    query.SetSQLText(sql);
    query.Open();
    if (query.IsEmpty())
        return 0;
    // One statement fetches both sums; Kind "1" picks the amount and any other Kind the balance.
    return query.FieldByName(Kind == QLatin1String("1") ? QStringLiteral("en_amount") : QStringLiteral("balance")).AsFloat();
}

QString ReviewStatusList(bool Passed, bool Refused, bool PassedButFailed)
{
    // '1' is always in the list, so it is never empty and every addition can begin with a comma:
    // Refused alone gives '1' ,'3'.
    QString list = QStringLiteral(" '1' ");
    if (Passed)
        list += QStringLiteral(" ,'2' ");
    if (Refused)
        list += QStringLiteral(" ,'3' ");
    if (PassedButFailed)
        list += QStringLiteral(" ,'5' ");
    return list;
}

bool CheckDealNoUnused(const QString& DealNo)
{
    TKWQuery query;
    query.SetSyncReq(true);
    // The number is bound, not pasted in, so quotes in the typed text cannot change the statement.
    SetBoundSql(query, QStringLiteral("SELECT vc_deal_no FROM trealdeal t where t.vc_deal_no = :deal"),
                {{QStringLiteral("deal"), DealNo.trimmed()}});
    query.Open();
    if (!query.IsEmpty()) {
        ShowMessageBox(QStringLiteral("成交编号已被使用，请尝试其他成交编号。"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// The fee leaves the block through :FeeResult, a name QueryTotalFee uses as well. The turnover is
// worked out here: Amount 100 and Price 9.5 go in as 100, 9.5 and 950.
QString TotalFeeSql(int FundId, const QString& Market, const QString& Seat, const QString& Holder, const QString& StockType,
                    const QString& InterCode, double Amount, double Price, const QString& Kind, const QString& Direction)
{
    // One declare block: the gate's block runner takes no block nested in another.
    return QStringLiteral(" declare      Result NUMBER;   begin      Result := sf_fee_total(") + QString::number(FundId) +
           QStringLiteral(", ") + QuotedSql(Market) + QStringLiteral(", ") + QuotedSql(Seat) + QLatin1Char(',') +
           QuotedSql(Holder) + QLatin1Char(',') + QuotedSql(StockType) + QStringLiteral(", ") + QuotedSql(InterCode) +
           QStringLiteral(", ") + FeeNumber(Amount) + QStringLiteral(", ") + FeeNumber(Price) + QStringLiteral(", ") +
           FeeNumber(Amount * Price) + QStringLiteral(", 'I', ") + QuotedSql(Kind) + QStringLiteral(", ") +
           QuotedSql(Direction) + QStringLiteral(");     :FeeResult := Result;   end;");
}

double QueryTotalFee(int FundId, const QString& Market, const QString& Seat, const QString& Holder, const QString& StockType,
                     const QString& InterCode, double Amount, double Price, const QString& Kind, const QString& Direction)
{
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(TotalFeeSql(FundId, Market, Seat, Holder, StockType, InterCode, Amount, Price, Kind, Direction));
    TKwParam& result = q.ParamByName(QStringLiteral("FeeResult"));
    // Direction and type are declared before the run, because the SQL text alone does not say that
    // the block writes to this variable.
    result.ParamType = ptOutput;
    result.DataType = kwfield::ftFloat;
    q.ExecSQL();
    return q.ParamByName(QStringLiteral("FeeResult")).Value.toDouble();
}

TDealPrefill PrefillDeal(const QString& Mode, const QString& TargetType, double InstrAmount, double InstrBalance,
                         double EntrustedAmount, double EntrustedBalance, double DealtAmount, double DealtBalance,
                         double Price)
{
    // Mode "I" subtracts what has been dealt, any other mode what has been entrusted. A TargetType
    // other than "1" or "2" leaves all texts empty.
    const bool fixedIncome = Mode == QLatin1String("I");
    TDealPrefill p;
    if (TargetType == QLatin1String("1")) {
        // An instruction for 1000 with 400 dealt at price 101.5 leaves 600 in mode "I": the texts
        // become "600", "60.0" and "60,900.00".
        const double amount = InstrAmount - (fixedIncome ? DealtAmount : EntrustedAmount);
        p.Amount = FormatFloatMask(amount, u"#,##0");
        if (fixedIncome)
            p.ParAmount = FormatFloatMask(amount / 10, u"#,##0.0");
        p.Balance = FormatFloatMask(amount * Price, u"###,##0.00");
    } else if (TargetType == QLatin1String("2")) {
        // Here the balance leads and the amount is rounded down: 10000 at price 3 gives 3333 and a
        // ParAmount of 333.3. The added 0.0001 keeps a quotient that rounding left just under a
        // whole number from losing one. ParAmount is filled in every mode.
        const double balance = InstrBalance - (fixedIncome ? DealtBalance : EntrustedBalance);
        p.Balance = FormatFloatMask(balance, u"###,##0.00");
        // Without a price no amount follows from the balance.
        const double amount = Price > 0 ? std::floor(balance / Price + 0.0001) : 0;
        p.Amount = FormatFloatMask(amount, u"###,##0");
        p.ParAmount = FormatFloatMask(amount / 10, u"#,##0.0");
    }
    return p;
}

double ComputeCanBuyAmount(double Balance, double Quote, double EnteredPrice, double TradingUnit, double BondInterest,
                           int StockKindClass)
{
    if (Balance <= 0)
        return 0;
    // One positive price is required even for class 3, which does not use it afterwards. The test
    // of the unit also rules out a division by zero below.
    if ((Quote <= 0 && EnteredPrice <= 0) || TradingUnit <= 0)
        return 0;
    // Class 3 reckons at a fixed 100 and ignores price and interest: 25550 with unit 10 gives
    // floor(25.55) = 25 units, so 250.
    if (StockKindClass == 3)
        return std::floor(Balance / 100 / TradingUnit + 0.000001) * TradingUnit;
    // The entered price goes before the quote, which serves only when the entry is 0. With quote
    // 9.8, interest 0.2, balance 10500 and unit 100, the price is 10 and floor(10.5) * 100 gives
    // 1000.
    const double price = (EnteredPrice != 0 ? EnteredPrice : Quote) + BondInterest;
    // Needed after the first test as well: a negative entry beside a positive quote passes there
    // and is caught here.
    if (price <= 0)
        return 0;
    return std::floor(Balance / price / TradingUnit) * TradingUnit;
}

QString BalanceKindOf(const QString& Code, const QString& Market, bool ForConfirmation)
{
    const QString c = Code.trimmed();
    // A code that is already "0" or "1" wins over both the confirmation rule and the market.
    if (c == QLatin1String("0") || c == QLatin1String("1"))
        return c;
    if (ForConfirmation)
        return QStringLiteral("1");
    // The semicolons make this a test for a whole entry: "3" becomes ";3;" and is found, while
    // "34" becomes ";34;" and is not.
    return QStringLiteral(";1;2;3;4;").contains(QLatin1Char(';') + Market.trimmed() + QLatin1Char(';')) &&
                   !Market.trimmed().isEmpty()
               ? QStringLiteral("1")
               : QStringLiteral("0");
}

QString LockStatement(int Date, int DailyNo, int OperatorNo, const QString& ModeClass, const QString& RightCondition)
{
    const QString d = QString::number(Date), n = QString::number(DailyNo);
    // Counts the rows of the same instruction with status '7'; a single one keeps the update below
    // from touching anything.
    QString waiting = QStringLiteral("select count(*) from tinstruction where l_date = ") + d +
                      QStringLiteral(" and l_daily_instruction_no = ") + n +
                      QStringLiteral(" and c_instruction_status = '7'");
    // ModeClass narrows the count and the update alike, so both look at the same rows.
    if (!ModeClass.isEmpty())
        waiting += QStringLiteral(" and c_busin_class =") + QuotedSql(ModeClass);
    // Status '1' may be locked only by the instruction's own operator, '5' and '6' by anyone the
    // rights condition admits. An update that matches no row raises no error, so running it
    // without failure does not prove the flag was set.
    QString s = QStringLiteral(" update tinstruction a  set c_lock_flag = '1'  where l_date = ") + d +
                QStringLiteral("       and  nvl((") + waiting + QStringLiteral("), 0) = 0        and  (((l_operator_no = ") +
                QString::number(OperatorNo) +
                QStringLiteral(") and (c_instruction_status = '1')) or (c_instruction_status in ('5', '6'))) ");
    if (!ModeClass.isEmpty())
        s += QStringLiteral("       and c_busin_class =    ") + QuotedSql(ModeClass);
    s += QStringLiteral("       and l_daily_instruction_no = ") + n;
    // Inserted as given after "and", so a condition with an "or" at its top level must bring its
    // own brackets, as RightsClause does.
    if (!RightCondition.trimmed().isEmpty())
        s += QStringLiteral("       and ") + RightCondition.trimmed();
    return s + QLatin1Char(';');
}

// Body must end its last statement with a semicolon, as LockStatement does, because the commit
// follows directly. If one statement of Body fails, the rollback undoes them all and the caller
// receives the error.
QString DealBlock(const QString& Body)
{
    return QStringLiteral(" begin ") + Body +
           QStringLiteral(" commit;  exception when others then rollback;  raise;  end; ");
}

}  // namespace orders

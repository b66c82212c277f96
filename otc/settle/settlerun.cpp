/*
 * Decides what may be done with a pending settlement and builds what is sent for it, without
 * touching the database or the server itself. DecideSettleActions turns a record, the day and the
 * rights into the offered commands; SettleRequest and ReviewRequest then fill the server requests
 * from the record and the values in TSendValues, which start as the listed ones. SettleGroupOf and
 * GroupMemberCondition find the records that settle together, and TGroupCondition::Key tells
 * whether two records lead to the same group. BuildCashStatusWhere has to run before
 * CashStatusUpdate, which wraps its condition and shares its binds. BatchSummary words the result
 * of a run.
 */
#include "otc/settle/settlerun.h"

#include "framework/data/common/kwpublic.h"

#include <cmath>

namespace otc {

namespace {

// A settlement current of this operator booked today, still valid, whose other side is 0.
bool OwnCurrentOfToday(const TActionInputs& In, bool Cash, bool* Reinvested = nullptr)
{
    for (const TSettleCurrentRow& c : In.Currents) {
        if (c.Date != In.BusinessDate || c.Operator.trimmed() != In.Operator.trimmed() || c.Status != QLatin1String("1"))
            continue;
        // For the cash side the Amount must be nil, for the other side the Balance: a row with
        // Amount 0 and Balance 1000 answers for cash and not for stock. Values are doubles, so nil
        // means below 0.005 either way; 0.004 counts as nil, 0.01 does not.
        if (Cash ? std::abs(c.Amount) < 0.005 : std::abs(c.Balance) < 0.005)
            return true;
        // Such a row has an Amount that is not nil, so the test above passed it by; it is reported
        // apart and the scan goes on. An earlier return can leave the flag unset, so the caller
        // joins both answers with "or".
        if (Cash && Reinvested && c.Flag == 72402)
            *Reinvested = true;
    }
    return false;
}

}  // namespace

// Starts from nothing offered, grants actions step by step and then takes some back. The order
// matters: the later blocks for waiting cash, linkage, right '6' and barred classes only clear
// what was granted before them, apart from the notice and linkage commands, so a new grant placed
// after them would escape those limits. An empty record gets the bare defaults, without even
// HideFail.
TSettleActions DecideSettleActions(const TActionInputs& In)
{
    TSettleActions a;
    const TSettleRecord& r = In.Row;
    if (r.IsEmpty())
        return a;
    const QString status = r.Get("PSstatus").trimmed();
    const QString cash = r.Get("c_cashsettle_flag").trimmed(), stock = r.Get("c_stocksettle_flag").trimmed();
    const int flag = r.Int("l_busin_flag");
    const QString market = r.Get("c_market_no").trimmed(), cls = r.Get("c_busin_class").trimmed();
    const bool cashRight = In.Rights.contains(QLatin1Char('1')), stockRight = In.Rights.contains(QLatin1Char('2'));
    const int settleDate = r.Int("l_settle_date");

    // Settlement failure.
    if ((!cashRight && !stockRight) || CodeIn(market, {"1", "2", "7"}) ||
        !FlagIn(flag, {40227, 40801, 40802, 41574, 41575})) {
        a.HideFail = true;
    } else {
        // Both sides must be within the set. Cash "1" with stock "0" can still be failed; cash "2"
        // with stock "1" cannot, because one side has already moved.
        const auto both = [&](std::initializer_list<const char*> Set) { return CodeIn(cash, Set) && CodeIn(stock, Set); };
        if (status == QLatin1String("1") && both({"0", "1"}))
            a.SettleFail = true;
        // This has to be decided before the return below, since a record in status "2" gets no
        // further.
        if (status == QLatin1String("2") && both({"0", "2"}))
            a.FailTraceBack = true;
    }
    // A traced-back record offers nothing more.
    if (status != QLatin1String("1"))
        return a;
    // Measured against the due date handed in, not the record's own settle date, which dateAllows
    // uses. The two dates can give different answers for one record.
    const bool early = In.BusinessDate < In.DueDate;
    const bool earlyBlocked = FlagIn(flag, {41201, 41202, 41203, 41204, 40901, 40902});
    // These two flags are never offered a deferral, and they are the only ones that dateAllows
    // holds back until the settle date.
    const bool deferredOnly = FlagIn(flag, {40911, 40912});
    // Deferral.
    if (!(early && (earlyBlocked || cls == QLatin1String("Z"))) && !deferredOnly && cash != QLatin1String("3") &&
        stock != QLatin1String("3"))
        a.Delay = cash == QLatin1String("1") || stock == QLatin1String("1");
    // Deal confirmation.
    if (In.Settings.interbankLink == QLatin1String("1") && market == QLatin1String("5") && earlyBlocked)
        a.Confirm = true;
    // On or after the settle date; before it unless the business waits for its date.
    const bool dateAllows = In.BusinessDate >= settleDate || !deferredOnly;
    if (cashRight) {
        // One day before the settle date, a record with flag 40911 and cash "1" gets AstSettle =
        // false, because dateAllows is false. With flag 40801 on the same day dateAllows is true,
        // as that flag does not wait for its date.
        if (cash == QLatin1String("1") && !(early && (earlyBlocked || cls == QLatin1String("Z"))))
            a.AstSettle = dateAllows;
        bool reinvested = false;
        // For flag 41703 a 72402 current booked today by the same operator also counts as the
        // operator's own cash settlement, although its Amount is not nil. Other flags pass no
        // pointer, so such a row does not help them.
        const bool own = OwnCurrentOfToday(In, true, flag == 41703 ? &reinvested : nullptr) || reinvested;
        if (own && cash == QLatin1String("2"))
            a.CashTraceBack = true;
    }
    if (stockRight) {
        // Unlike the cash side, class "Z" does not hold the stock side back before the due date;
        // only the listed flags do.
        if (stock == QLatin1String("1") && !(early && earlyBlocked))
            a.StkSettle = dateAllows;
        // A trace back needs both a current of one's own from today and a side that is settled
        // ("2"), so another operator's or an earlier day's settlement is not offered.
        if (OwnCurrentOfToday(In, false) && stock == QLatin1String("2"))
            a.StockTraceBack = true;
    }
    // Transfer slips.
    if (cashRight) {
        a.Print = r.Int("needPrint") != 0;
        a.ModifyPaperNo = a.LockTransfer = a.Print;
        // A paper number can be entered only while there is none (0) and the record is not
        // history; an existing one goes through ModifyPaperNo.
        a.EditPaperNo = a.Print && r.Int("l_paper_no") == 0 && !In.History;
    }
    // Cash that waits for its assets.
    if (cashRight) {
        // These flags may settle cash only once their availability change is marked "1". The rule
        // clears AstSettle and never sets it, so it has to stay below the grant above.
        if (FlagIn(flag, {40335, 40321, 40336, 40338, 40333}) &&
            r.Get("c_cash_enable_change_flag").trimmed() != QLatin1String("1"))
            a.AstSettle = false;
        if (flag == 41501 && r.Get("c_asset_settle_flag").trimmed() != QLatin1String("1"))
            a.AstSettle = false;
    }
    // Held until the settle date itself, whatever dateAllows said: for these flags it is true even
    // before that date.
    if (FlagIn(flag, {40232, 40225, 40224, 40223, 72421}) && In.BusinessDate < settleDate)
        a.AstSettle = false;
    a.NotifyTransfer = market == QLatin1String("5") && r.Get("c_settle_type").trimmed() == QLatin1String("2") &&
                       r.Get("cCashStatus").trimmed() == QLatin1String("2") && CodeIn(stock, {"2", "4"});
    if (In.Settings.cashLinkage == QLatin1String("1")) {
        // A record still waiting for its trade linkage may not settle cash, since the expected
        // cash has not been linked yet.
        if (r.Get("c_gx_cash_linked_status").trimmed() == QLatin1String("1"))
            a.AstSettle = false;
        // Without a callback the three linkage commands stay off. With one, each request is asked
        // separately, and the settlement linkage also needs cash that is neither "1" nor "3", as
        // N4Click demands.
        if (In.LinkageAllowed) {
            a.TradeLink = In.LinkageAllowed(QStringLiteral("1"));
            a.CancelTradeLink = In.LinkageAllowed(QStringLiteral("-1"));
            a.SettleLink = In.LinkageAllowed(QStringLiteral("2")) && !CodeIn(cash, {"1", "3"});
        }
    }
    // Deferral has a right of its own, checked on top of the conditions above; the cash or stock
    // right alone does not keep it.
    if (!In.Rights.contains(QLatin1Char('6')))
        a.Delay = false;
    // Interbank business settled in the depository module.
    if (In.Settings.barClasses != QLatin1String("0") && market == QLatin1String("5") && !cls.isEmpty() &&
        In.Settings.barredClasses.contains(cls)) {
        // The stock side of a barred class is always withdrawn here, the cash side only for settle
        // type "3", where the two go together. A record without a class is not barred.
        a.StkSettle = a.StockTraceBack = false;
        if (r.Get("c_settle_type").trimmed() == QLatin1String("3"))
            a.AstSettle = a.CashTraceBack = false;
    }
    return a;
}

// Gives the starting values as the record lists them. The other business flag and its balance are
// not filled here; they belong to a correction.
TSendValues ListedValues(const TSettleRecord& Row)
{
    TSendValues v;
    v.TradeDate = Row.Int("l_trade_date");
    v.Price = Row.Get("en_price").toDouble();
    v.Balance = Row.Get("en_settle_balance").toDouble();
    v.Amount = Row.Get("l_settle_amount").toDouble();
    v.BusinFlag = Row.Int("l_busin_flag");
    return v;
}

// Business flag, trade date, price, balance and amount come from Values, so a correction reaches
// the server, while the identifying fields come from the record. The settle date sent is the
// stamp's date, not the record's own. Content that is not a number is sent as 0.
IN_SETTLEMG SettleRequest(const TSettleRecord& Row, const QString& Content, const TSendValues& Values,
                          const TOperationStamp& Stamp, bool Member)
{
    IN_SETTLEMG r;
    r.l_settle_content = Content.toInt();
    r.l_serial_no = Row.Int("l_serial_no");
    r.l_settle_date = Stamp.Date;
    r.l_time = Stamp.Time;
    r.l_fund_id = Row.Int("l_fund_id");
    r.l_asset_id = Row.Int("l_asset_id");
    r.l_basecombi_id = Row.Int("l_basecombi_id");
    r.vc_original_no = Row.Get("vc_original_no").trimmed();
    r.l_busin_flag = Values.BusinFlag;
    r.en_settle_balance = Values.Balance;
    // A member settled along with another record sends no amount and, further down, no other
    // business; those belong to the record the user settled.
    r.l_settle_amount = Member ? 0 : Values.Amount;
    r.c_entrust_direction = Row.Get("c_entrust_direction");
    r.c_market_no = Row.Get("c_market_no");
    r.c_settle_type = Row.Get("c_settle_type");
    r.c_busin_pro_type = Row.Get("c_busin_pro_type");
    r.vc_currency_no = Row.Get("vc_currency_no");
    r.l_operator_no = Stamp.Operator;
    r.vc_computer_name = Stamp.Computer;
    r.vc_mac = Stamp.Mac;
    r.vc_volserial_no = Stamp.Volume;
    r.l_trade_date = Values.TradeDate;
    r.en_price = Values.Price;
    if (!Member && Values.OtherFlag != 0) {
        r.l_other_busin_flag = Values.OtherFlag;
        r.en_other_busin_balance = Values.OtherBalance;
    }
    return r;
}

// Builds the review counterpart of SettleRequest. The subject balance is always the listed one,
// even when Values carries a correction.
IN_SETTLEMG ReviewRequest(const TSettleRecord& Row, const QString& Content, const TSendValues& Values,
                          const TOperationStamp& Stamp, const QString& SettleFlag, bool Member)
{
    IN_SETTLEMG r;
    const int flag = Row.Int("l_busin_flag");
    const double listed = Row.Get("en_settle_balance").toDouble();
    r.l_serial_no = Row.Int("l_serial_no");
    r.l_date = Stamp.Date;
    r.l_settle_flag = SettleFlag;
    r.c_deal_type = Content;
    r.l_operator_no = Stamp.Operator;
    r.c_check_status = QStringLiteral("1");
    r.l_trade_date = Values.TradeDate;
    r.en_price = Values.Price;
    // A member takes its listed balance for both balances and returns early, so neither an amount
    // nor another business is set for it.
    if (Member) {
        r.en_occur_balance = r.en_subject_balance = listed;
        return r;
    }
    // The occurring balance stays 0 except for content "2" with flag 40119. The flag is the
    // record's own here, whereas the next line tests the one in Values, which a correction may
    // have changed.
    r.en_occur_balance = Content == QLatin1String("2") && flag == 40119 ? listed : 0;
    // Content "1" carries no amount unless the business is 72402. Otherwise the amount is rounded,
    // not cut: 99.6 becomes 100, where a plain cast would give 99.
    r.l_occur_amount = Content == QLatin1String("1") && Values.BusinFlag != 72402 ? 0 : int(std::llround(Values.Amount));
    r.en_subject_balance = listed;
    if (Values.OtherFlag != 0) {
        r.l_other_busin_flag = Values.OtherFlag;
        r.en_other_busin_balance = Values.OtherBalance;
    }
    return r;
}

// Mode -1 is the trace back and 0 the check; every other value settles. SettleWordOf knows only
// the first distinction, so mode 0 is worded as a settlement too.
QString SettleServiceOf(int Mode)
{
    if (Mode == -1)
        return QStringLiteral("svc_SettleMgtRB");
    if (Mode == 0)
        return QStringLiteral("svc_SettleChk");
    return QStringLiteral("svc_SettleMgt");
}

QString SettleWordOf(int Mode)
{
    return Mode == -1 ? QStringLiteral("回溯") : QStringLiteral("交收");
}

// The flags are tested first and decide whatever the content or market; only then can a record
// fall to the general kind. Note that 0 is a real kind and -1 means no correction, so the answer
// must not be used as a truth value.
int CorrectionKind(const TSettleRecord& Row, const QString& Content, const QString& BusinType)
{
    const int flag = Row.Int("l_busin_flag");
    if (flag == 41703)
        return 1;
    if (flag == 41903)
        return 2;
    if (FlagIn(flag, {40232, 41707, 72573, 41708}))
        return 3;
    if (FlagIn(flag, {40222, 40223}))
        return 4;
    if (Content == QLatin1String("1") && Row.Get("c_market_no").trimmed() != QLatin1String("5") &&
        CodeIn(Row.Get("c_settle_process").trimmed(), {"1", "2", "8"}) && BusinType.trimmed() != QLatin1String("d"))
        return 0;
    return -1;
}

// The first two groups follow from the flag alone. A batch needs all three of business type "d", a
// c_groupfa of "1" and content "1", so content "2" of such a record is settled singly.
TSettleGroup SettleGroupOf(const TSettleRecord& Row, const QString& Content, const QString& BusinType)
{
    const int flag = Row.Int("l_busin_flag");
    if (FlagIn(flag, {71902, 71903, 71909}))
        return TSettleGroup::Ta;
    if (FlagIn(flag, {40101, 40102}))
        return TSettleGroup::Transfer;
    if (BusinType.trimmed() == QLatin1String("d") && Row.Get("c_groupfa").trimmed() == QLatin1String("1") &&
        Content == QLatin1String("1"))
        return TSettleGroup::Batch;
    return TSettleGroup::None;
}

// Text and values together identify a group, so records of one group can be handled once. Taken by
// TA type "1", flags 71902 and 71903 of one fund and settle date give the same key; by type "0"
// the flag is bound as well and the keys differ. The separator keeps a value from running into the
// next name.
QString TGroupCondition::Key() const
{
    QString key = Sql;
    for (const auto& [name, value] : Binds)
        key += QLatin1Char('\x1f') + name + QLatin1Char('=') + value.toString();
    return key;
}

TGroupCondition GroupMemberCondition(TSettleGroup Group, const TSettleRecord& Row, const QString& TaType, int Mode,
                                     const QString& OwnLegOnly)
{
    // A trace back looks for members whose cash is settled, every other mode for those still to
    // settle, so members already in the wanted state are left out.
    const QString state = Mode == -1 ? QStringLiteral("'2'") : QStringLiteral("'1'");
    const int flag = Row.Int("l_busin_flag"), fund = Row.Int("l_fund_id");
    const int serial = Row.Int("l_serial_no"), due = Row.Int("l_settle_date");
    switch (Group) {
    case TSettleGroup::Ta:
        // Type "0" takes the record's own flag only, "2" the single record, and any other value
        // the three TA flags of the fund and date together.
        if (TaType == QLatin1String("0"))
            return {QStringLiteral(" where s.l_busin_flag = :flag\r\n   and s.l_fund_id = :fund\r\n   and "
                                   "s.l_settle_date = :due\r\n   and s.c_status = '1'\r\n   and s.c_cashsettle_flag = ") +
                        state,
                    {{QStringLiteral("flag"), flag}, {QStringLiteral("fund"), fund}, {QStringLiteral("due"), due}}};
        if (TaType == QLatin1String("2"))
            return {QStringLiteral(" where s.l_serial_no = :serial\r\n   and s.c_cashsettle_flag = ") + state,
                    {{QStringLiteral("serial"), serial}}};
        return {QStringLiteral(" where s.l_busin_flag in (71902, 71903, 71909) \r\n   and s.l_fund_id = :fund\r\n   and "
                               "s.l_settle_date = :due\r\n   and s.c_status = '1'\r\n   and s.c_cashsettle_flag = ") +
                    state,
                {{QStringLiteral("fund"), fund}, {QStringLiteral("due"), due}}};
    case TSettleGroup::Transfer: {
        TGroupCondition c{QStringLiteral(" where s.l_busin_flag in (40101,40102) and s.vc_original_no=:original and "
                                         "s.c_status = '1'\r\n and s.c_cashsettle_flag = ") +
                              state,
                          {{QStringLiteral("original"), Row.Get("vc_original_no").trimmed()}}};
        // Both legs share the original number; this narrows the group to the leg with the record's
        // own flag. The condition text and its bind have to be added together.
        if (OwnLegOnly == QLatin1String("1")) {
            c.Sql += QStringLiteral(" and s.l_busin_flag =:flag");
            c.Binds.append({QStringLiteral("flag"), flag});
        }
        return c;
    }
    case TSettleGroup::Batch:
        // The batch number is looked up by serial number, so the record need not carry it. If it
        // is null there, the comparison matches no row, not even the record itself.
        return {QStringLiteral("   where s.l_busin_flag = :flag\r\n   and s.l_fund_id = :fund\r\n   and s.l_relate_no = "
                               "(select l_relate_no from tpendsettle where l_serial_no=:serial)\r\n   and s.c_status = "
                               "'1'\r\n   and s.c_cashsettle_flag = ") +
                    state,
                {{QStringLiteral("flag"), flag}, {QStringLiteral("fund"), fund}, {QStringLiteral("serial"), serial}}};
    case TSettleGroup::None:
        break;
    }
    // An empty condition has no "where" and limits nothing, so a caller must test the group before
    // putting it into a statement.
    return {};
}

// The flags are mapped one by one because there is no common offset: 71902 drops by 100, 71903 by
// 99, and 71909 rises by 13. Any other flag is returned as it came.
int ReviewSettleFlagOf(int MemberFlag)
{
    switch (MemberFlag) {
    case 71902:
        return 71802;
    case 71903:
        return 71804;
    case 71909:
        return 71922;
    default:
        return MemberFlag;
    }
}

namespace {

}  // namespace

// Chooses which records share a cash status with this one. The first matching case wins, from the
// slip groupings over TA and batch business down to the single record, so moving a case changes
// the result for records that fit two. Values are appended to Binds under the names used in the
// text, and what the list already holds is kept. Unlike GroupMemberCondition, no case looks at the
// cash settlement state.
QString BuildCashStatusWhere(const TSettleRecord& Row, const QString& Apply, const QString& Bank, const QString& Dvp,
                             const QString& GroupByFund, const QString& TaType, const QString& BusinType, TSqlBinds& Binds)
{
    const int flag = Row.Int("l_busin_flag");
    const QString market = Row.Get("c_market_no").trimmed(), type = Row.Get("c_settle_type").trimmed();
    const auto bind = [&Binds](const char* Name, const QVariant& Value) {
        Binds.append({QString::fromLatin1(Name), Value});
    };
    // Limits by fund, or by asset unit through its active combinations. Only the value the
    // returned text names is bound, so text and binds stay in step.
    const auto owner = [&] {
        if (GroupByFund == QLatin1String("1")) {
            bind("fund", Row.Int("l_fund_id"));
            return QStringLiteral(" and s.l_fund_id = :fund");
        }
        bind("asset", Row.Int("l_asset_id"));
        return QStringLiteral(" and s.l_basecombi_id in (select l_combi_id from tcombi where c_status='1' and "
                              "l_asset_id=:asset) ");
    };
    // Opens the condition with "where", so it has to come before the parts that begin with "and".
    // A null paper number counts as 0: a record without a slip is grouped with the others of its
    // date that have none, within the limits added afterwards.
    const auto slip = [&] {
        bind("settle_date", Row.Int("l_settle_date"));
        bind("paper", Row.Int("l_paper_no"));
        return QStringLiteral(" where s.l_settle_date = :settle_date and s.c_status = '1' and nvl(s.l_paper_no,0) = "
                              ":paper");
    };
    const auto counterpart = [&] {
        bind("cash_direction", Row.Get("c_cash_direction").trimmed());
        bind("entrust_direction", Row.Get("c_entrust_direction").trimmed());
        bind("rival", Row.Int("l_trade_rival_no"));
        return QStringLiteral(" and s.c_cash_direction = :cash_direction and s.c_entrust_direction = "
                              ":entrust_direction and s.l_trade_rival_no = :rival");
    };
    // Falls back to the record itself by serial number; Rest may add further limits and has to
    // begin with "and" or be empty.
    const auto alone = [&](const QString& Rest) {
        bind("serial", Row.Int("l_serial_no"));
        return QStringLiteral(" where s.l_serial_no = :serial") + Rest;
    };
    if (Apply == QLatin1String("1") && (flag == 41501 || flag == 41507)) {
        QString where = slip() + QStringLiteral(" and s.l_busin_flag in (41501,41507) and s.vc_stockholder_id = "
                                                ":holder and s.vc_inter_code = :code");
        bind("holder", Row.Get("vc_stockholder_id").trimmed());
        bind("code", Row.Get("vc_inter_code").trimmed());
        return where + owner();
    }
    if (Bank == QLatin1String("1") && market == QLatin1String("5") && type != QLatin1String("3")) {
        QString where = slip() + QStringLiteral(" and s.c_market_no = '5' and s.c_settle_type in ('1', '2')");
        where += counterpart();
        return where + owner();
    }
    if (Dvp == QLatin1String("1") && market == QLatin1String("5") && type == QLatin1String("3")) {
        QString where = slip() + QStringLiteral(" and s.c_market_no = '5' and s.c_settle_type = '3'");
        where += counterpart();
        return where + owner();
    }
    if (flag == 71903 || flag == 71909) {
        if (TaType == QLatin1String("2"))
            return alone(QStringLiteral(" and s.c_status = '1'"));
        // Of the record's own flag, or the day's TA business together.
        const QString flags = TaType == QLatin1String("0") || TaType.isEmpty() ? QString::number(flag)
                                                                               : QStringLiteral("71902,71903,71909");
        bind("fund", Row.Int("l_fund_id"));
        bind("settle_date", Row.Int("l_settle_date"));
        return QStringLiteral(" where s.l_busin_flag in (") + flags +
               QStringLiteral(") and s.l_fund_id = :fund and s.l_settle_date = :settle_date and s.c_status = '1'");
    }
    if (BusinType.trimmed() == QLatin1String("d") && Row.Get("c_groupfa").trimmed() == QLatin1String("1")) {
        bind("fund", Row.Int("l_fund_id"));
        bind("flag", flag);
        bind("serial", Row.Int("l_serial_no"));
        return QStringLiteral(" where s.l_fund_id = :fund and s.l_busin_flag = :flag and s.c_status = '1' and "
                              "s.l_relate_no = (select l_relate_no from tpendsettle where l_serial_no = :serial)");
    }
    return alone(QString());
}

// Returns one block that updates, commits, and on an error rolls back and raises again, so the
// caller sees the failure. Where has to use the alias s, which both tables get here. Binds goes in
// with the condition's values and comes out matching the returned statement.
QString CashStatusUpdate(const TSettleRecord& Row, const QString& Status, bool History, const QString& Where,
                         TSqlBinds& Binds)
{
    const QString table = History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    const int flag = Row.Int("l_busin_flag");
    // Paired flags are updated as two legs: a record with 41201 also sets its 41204 counterpart of
    // the same original number. For these the condition passed in is ignored.
    QString pair;
    if (flag == 40101 || flag == 40102)
        pair = QStringLiteral("40101,40102");
    else if (flag == 41201 || flag == 41204)
        pair = QStringLiteral("41201,41204");
    else if (flag == 41202 || flag == 41203)
        pair = QStringLiteral("41202,41203");
    QString statement;
    if (!pair.isEmpty()) {
        // The legs by their originating number alone: none of the condition's values.
        Binds.clear();
        statement = QStringLiteral("update ") + table +
                    QStringLiteral(" s set s.c_cash_status=:status  where s.vc_original_no=:original_no and "
                                   "s.c_status='1'  and s.l_busin_flag in (") +
                    pair + QStringLiteral(");");
        Binds.append({QStringLiteral("original_no"), Row.Get("vc_original_no").trimmed()});
    } else {
        statement = QStringLiteral(" update ") + table + QStringLiteral(" s set s.c_cash_status=:status ") + Where +
                    QLatin1Char(';');
    }
    // Added after the branches because the pair branch clears the list; set earlier, the status
    // would be lost there.
    Binds.append({QStringLiteral("status"), Status});
    return QStringLiteral("begin ") + statement +
           QStringLiteral(" commit; exception when others then rollback; raise; end;");
}

QString BatchSummary(const TBatchTally& Tally, bool TraceBack, const QString& AccountCaption)
{
    QString out;
    // Counts of 0 leave no line. With 5 selected, 1 failed and 4 processed, the text has three
    // lines: the total, the failure and the success.
    const auto line = [&out](int N, const QString& Before, const QString& After) {
        if (N > 0)
            out += Before + QString::number(N) + After + QStringLiteral("\r\n");
    };
    out += QStringLiteral("共选中") + QString::number(Tally.Selected) + QStringLiteral("条数据：\r\n");
    // Skipped is indexed by the reason constants, so a new reason needs its own line here or its
    // records go unmentioned in the text.
    const auto& k = Tally.Skipped;
    const QString all = QStringLiteral("共");
    line(k[bsDepository], all,
         TraceBack ? QStringLiteral("条数据必须在中债登结算模块做交收回滚")
                   : QStringLiteral("条数据需要在中债登结算模块交收"));
    line(k[bsFundRight], all, QStringLiteral("条数据无") + AccountCaption + QStringLiteral("权限"));
    line(k[bsUnitRight], all, QStringLiteral("条数据无资产单元权限"));
    line(k[bsCombiRight], all, QStringLiteral("条数据无组合权限"));
    line(k[bsState], all, QStringLiteral("条数据交收状态不正确"));
    line(k[bsNotDue], all, TraceBack ? QStringLiteral("条数据非当天交收") : QStringLiteral("条数据未到交收日"));
    line(k[bsInterbankAsset], all, QStringLiteral("条银行间数据资产未处理"));
    line(k[bsLegalDate], all, QStringLiteral("条银行间数据未到法定交收日期"));
    line(k[bsOrder], all, QStringLiteral("条银行间数据交收顺序不正确"));
    line(k[bsTransferState], all,
         TraceBack ? QStringLiteral("条数资金划拨状态不正确") : QStringLiteral("条资金划拨状态不正确记录"));
    line(k[bsAvailability], all, QStringLiteral("条承销买入数据未做可用处理"));
    line(k[bsOfflineIpo], all, QStringLiteral("条网下申购业务未做资产处理"));
    line(k[bsLinkage], all,
         TraceBack ? QStringLiteral("条交收已联动记录不能资金交收回溯") : QStringLiteral("条交易未联动记录"));
    line(k[bsNotOwn], all, QStringLiteral("条数据非本人交收"));
    line(Tally.Failed, all, QStringLiteral("条数据处理失败"));
    line(Tally.Processed, QString(), QStringLiteral("条数据处理成功"));
    // The lead word is written once, followed by a line for each kind of group that was settled
    // along, so the user learns that records beyond the selected ones were changed.
    if (Tally.Ta || Tally.Batch || Tally.Transfer) {
        out += QStringLiteral("同时");
        if (Tally.Ta)
            out += QStringLiteral("按") + AccountCaption +
                   (TraceBack ? QStringLiteral("属性设置的TA申购赎回款交收金额方式处理了同交收日的TA业务 ")
                              : QStringLiteral("属性设置的TA申购赎回款交收金额方式处理了其他TA业务 ")) +
                   QStringLiteral("\r\n");
        if (Tally.Batch)
            out += QStringLiteral("处理了同批次的非投资类业务 \r\n");
        if (Tally.Transfer)
            out += TraceBack ? QStringLiteral("处理了同原业务序号的资金增加和资金减少资金划拨记录 \r\n")
                             : QStringLiteral("处理了同原业务序号的资金增加和资金减少的资金划拨记录 \r\n");
    }
    return out;
}

}  // namespace otc

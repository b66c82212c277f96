/*
 * Holds the rules of a settlement desk apart from its window: it builds the SQL condition of the
 * list, turns stored codes into shown texts and row colours, and decides whether one side of a
 * record may be settled or traced back. Both decisions take a record, a side ("1" cash, "2"
 * securities) and a context whose callbacks do the database reads, the questions and the messages.
 * They run a fixed chain of tests and stop at the first refusal, so the order of the tests decides
 * which text the user sees. Cash-transfer states are judged by helpers that both decisions share.
 */
#include "otc/settle/outsettlerules.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/business/k5public.h"

#include <QDate>
#include <QRegularExpression>

namespace otc {

namespace {

// Control character 1 closes each part of the condition, so the parts can be told apart without
// relying on commas or spaces, which occur inside them.
const QChar kPart(1);

bool Has(const QString& Rights, char Letter)
{
    return Rights.contains(QLatin1Char(Letter));
}

// Whole numbers of a picked list only.
QString Numbers(const QString& Keys)
{
    // One to twelve digits with an optional minus, tested after trimming: "12, x7,-3" comes out as
    // "12,-3". What passes goes into the SQL unquoted, so loosening this pattern would let other
    // text into the statement.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,12}$"));
    QStringList out;
    for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (digits.match(k.trimmed()).hasMatch())
            out << k.trimmed();
    return out.join(QLatin1Char(','));
}

// Codes of a picked list as quoted texts.
QString Codes(const QString& Keys)
{
    QStringList out;
    // Blank entries are left out and the others are quoted one by one, because the result stands
    // directly inside an "in (...)" list. An empty result means that the caller adds no condition
    // for the column.
    for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty())
            out << QuotedSql(k.trimmed());
    return out.join(QLatin1Char(','));
}

}  // namespace

// The table pairs a parameter number with the member that receives it, so a new setting needs a
// member and one more pair here. The initial values in the structure double as the defaults.
TSettleSettings ReadSettleSettings()
{
    TSettleSettings s;
    const std::pair<int, QString TSettleSettings::*> numbers[] = {
        {30224, &TSettleSettings::settleReview},      {40503, &TSettleSettings::interbankLink},
        {40711, &TSettleSettings::groupByFund},       {60071, &TSettleSettings::repoSlip},
        {60254, &TSettleSettings::cashTransfers},     {60288, &TSettleSettings::nonInvestMatch},
        {60301, &TSettleSettings::cashLinkage},       {60488, &TSettleSettings::ownLegOnly},
        {60610, &TSettleSettings::slipMarksTransfer}, {60620, &TSettleSettings::showSourceNo},
        {60679, &TSettleSettings::barClasses},        {60680, &TSettleSettings::barredClasses},
    };
    for (const auto& [no, member] : numbers) {
        // The member still holds its default here and is handed over with the number. A blank
        // answer is not stored, so a setting keeps its default instead of turning into an empty
        // text that matches neither "0" nor "1".
        const QString v = GetSysParameter(no, s.*member).toString().trimmed();
        if (!v.isEmpty())
            s.*member = v;
    }
    return s;
}

// Names are stored in lower case and looked up the same way in Get, so the letter case of a column
// name does not matter. Values are read as UTF-8.
TSettleRecord::TSettleRecord(std::initializer_list<std::pair<const char*, const char*>> Fields)
{
    for (const auto& [name, value] : Fields)
        fields_.insert(QString::fromLatin1(name).toLower(), QString::fromUtf8(value));
}

// A field the record lacks reads as empty text, the same as a blank one. The rules below therefore
// treat a missing column like an unset code and not as an error.
QString TSettleRecord::Get(const char* Field) const
{
    return fields_.value(QString::fromLatin1(Field).toLower());
}

// Right "1" or "4" opens the cash boxes and "2" or "5" the securities boxes; a ticked box without
// its right adds nothing. With right "1" and the boxes for unsettled and checked cash, the result
// is "(a.c_cashsettle_flag = '1' or a.c_cashsettle_flag = '4')".
QString BuildStatusTerm(const TSettleBoxes& B, const QString& Rights)
{
    const bool cash = Has(Rights, '1') || Has(Rights, '4');
    const bool stock = Has(Rights, '2') || Has(Rights, '5');
    const bool any = B.CshUnSettle || B.CshSettled || B.CshUnCheck || B.CshChecked || B.StkUnsettle || B.StkSettled ||
                     B.StkUnCheck || B.StkChecked;
    QStringList terms;
    if (cash) {
        const std::pair<bool, const char*> boxes[] = {
            {B.CshUnSettle, "1"}, {B.CshSettled, "2"}, {B.CshUnCheck, "3"}, {B.CshChecked, "4"}};
        for (const auto& [on, code] : boxes)
            if (on)
                terms << QStringLiteral("a.c_cashsettle_flag = '%1'").arg(QLatin1String(code));
    }
    if (stock) {
        const std::pair<bool, const char*> boxes[] = {
            {B.StkUnsettle, "1"}, {B.StkSettled, "2"}, {B.StkUnCheck, "3"}, {B.StkChecked, "4"}};
        for (const auto& [on, code] : boxes)
            if (on)
                terms << QStringLiteral("a.c_stocksettle_flag = '%1'").arg(QLatin1String(code));
    }
    // The brackets keep the alternatives together; without them an "and" placed beside the term
    // would bind to the nearest alternative alone.
    if (!terms.isEmpty())
        return QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // Boxes are ticked but neither side is open to the user: a term that matches no row. The empty
    // return below is left for no usable box, which BuildSettleCondition turns into its own false
    // condition.
    if (any && !cash && !stock)
        return QStringLiteral("1=2");
    return {};
}

// Joins the status term and the filled search fields, each closed by kPart. Fields left empty or
// at 0 add nothing, so they do not narrow the list. Without a status term the search is not looked
// at, and a single false part comes back, giving an empty list instead of an unfiltered one.
QString BuildSettleCondition(const TSettleBoxes& Boxes, const QString& Rights, const TSettleSearch& S,
                             const QString& Param60071, const QString& Param40711)
{
    const QString status = BuildStatusTerm(Boxes, Rights);
    if (status.isEmpty())
        return QStringLiteral("(1=0)") + kPart;
    QStringList parts{status};
    // Keys go into the text as they are, so they must have passed through Numbers or Codes first.
    // Funds "3,8" become "a.l_fund_id in (3,8)".
    const auto list = [&parts](const char* Column, const QString& Keys) {
        if (!Keys.isEmpty())
            parts << QString::fromLatin1(Column) + QStringLiteral(" in (") + Keys + QLatin1Char(')');
    };
    list("a.l_fund_id", Numbers(S.Funds));
    list("s.l_asset_id", Numbers(S.Units));
    list("s.c_trust", Codes(S.Trust));
    list("a.c_status", Codes(S.Status));
    list("a.c_market_no", Codes(S.Markets));
    list("a.c_settle_type", Codes(S.SettleTypes));
    list("a.l_busin_flag", Numbers(S.BusinFlags));
    list("c.c_busin_type", Codes(S.BusinTypes));
    if (S.MinTrade > 0)
        parts << QStringLiteral("a.l_trade_date >= %1").arg(S.MinTrade);
    if (S.MaxTrade > 0)
        parts << QStringLiteral("a.l_trade_date <= %1").arg(S.MaxTrade);
    if (!S.InterCode.trimmed().isEmpty())
        parts << QStringLiteral("a.vc_inter_code = ") + QuotedSql(S.InterCode.trimmed());
    if (!S.OriginalNo.isEmpty())
        parts << QStringLiteral("a.vc_original_no = ") + QuotedSql(S.OriginalNo);
    // Setting 40711 decides which account the text is compared with: "1" takes the trust account
    // of alias e, other values the bank account of alias s. The query that receives the condition
    // must supply these aliases.
    if (!S.BankAccount.isEmpty())
        parts << (Param40711 == QLatin1String("1") ? QStringLiteral("e.vc_trust_account = ")
                                                   : QStringLiteral("s.vc_bank_account = ")) +
                     QuotedSql(S.BankAccount);
    if (S.MinSettle > 0)
        parts << QStringLiteral("a.l_settle_date >= %1").arg(S.MinSettle);
    if (S.MaxSettle > 0)
        parts << QStringLiteral("a.l_settle_date <= %1").arg(S.MaxSettle);
    if (Boxes.UnPrint) {
        // The bracket opened here is closed only when the part is stored, so that a further "or"
        // can still join the group. Moving the closing bracket up would let flag 41202 through
        // even with a paper number. A null paper number counts as 0.
        QString t = QStringLiteral("nvl(a.l_paper_no, 0) = 0 and (a.c_cash_direction = '2' or "
                                   "(a.c_market_no = '5' and a.c_settle_type = '3')");
        if (Param60071 == QLatin1String("1"))
            t += QStringLiteral(" or a.l_busin_flag = 41202");
        parts << t + QLatin1Char(')');
    }
    // The last part gets its mark as well, so splitting on the mark leaves an empty piece at the
    // end.
    QString out;
    for (const QString& p : parts)
        out += p + kPart;
    return out;
}

// The single digit serves as index into the table: "3" gives 3 and so "交收未复核". Longer texts and
// characters outside "0" to "4" give an empty text, so the order of the table must follow the
// codes.
QString SettleStateText(const QString& C)
{
    static const char* const t[] = {"无需交收", "未交收", "已交收", "交收未复核", "交收复核通过"};
    const int i = C.size() == 1 ? C[0].unicode() - '0' : -1;
    return i >= 0 && i <= 4 ? QString::fromUtf8(t[i]) : QString();
}

// Index 0 is an empty entry that keeps the positions in step with the codes; code "0" and an
// unknown code both show as blank.
QString SettleTypeText(const QString& C)
{
    static const char* const t[] = {"", "见款付券", "见券付款", "券款对付", "纯券过户"};
    const int i = C.size() == 1 ? C[0].unicode() - '0' : -1;
    return i >= 0 && i <= 4 ? QString::fromUtf8(t[i]) : QString();
}

// An unknown code is shown as it stands instead of as blank, so a value missing from the table
// stays visible in the grid.
QString LinkedStatusText(const QString& C)
{
    static const char* const t[] = {"无需联动",
                                    "交易未联动，交收未联动",
                                    "交易已联动，交收未联动",
                                    "交易已联动，交收已联动",
                                    "交易无需联动，交收未联动",
                                    "交易无需联动，交收已联动"};
    const int i = C.size() == 1 ? C[0].unicode() - '0' : -1;
    return i >= 0 && i <= 5 ? QString::fromUtf8(t[i]) : C;
}

QString PendStatusText(const QString& C)
{
    return C == QLatin1String("1") ? QStringLiteral("有效") : C == QLatin1String("2") ? QStringLiteral("回溯") : QString();
}

// Code "2" marks a current that was traced back and "3" the tracing entry itself. In
// PendStatusText "2" is the traced-back state of a pending record, so the two functions are not
// interchangeable.
QString CurrentStatusText(const QString& C)
{
    return C == QLatin1String("1")   ? QStringLiteral("有效")
           : C == QLatin1String("2") ? QStringLiteral("被回溯")
           : C == QLatin1String("3") ? QStringLiteral("回溯")
                                     : QString();
}

QString TrustText(const QString& C)
{
    return C == QLatin1String("0")   ? QStringLiteral("未托管")
           : C == QLatin1String("1") ? QStringLiteral("已托管")
                                     : QString();
}

QString NeedPrintText(const QString& C)
{
    return C == QLatin1String("0") ? QStringLiteral("不需要") : C == QLatin1String("1") ? QStringLiteral("需要") : C;
}

// "20240105" becomes "2024-01-05", while blank and "0" become empty. Text that is no valid date
// comes back unchanged, so odd data stays readable.
QString SettleDateText(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return {};
    const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : Text;
}

// The first match wins, so the order is the ranking: a traced-back record, then a side that is
// unsettled, awaiting review, settled, reviewed. Cash "2" with securities "3" is therefore magenta
// and not green. Without a match the colour is invalid, which leaves the choice to the caller.
QColor SettleRowColour(const TSettleRecord& R)
{
    const QString cash = R.Get("c_cashsettle_flag"), stock = R.Get("c_stocksettle_flag");
    const auto either = [&](const char* c) { return cash == QLatin1String(c) || stock == QLatin1String(c); };
    if (R.Get("psstatus") == QLatin1String("2"))
        return QColor(128, 128, 0);
    if (either("1"))
        return QColor(Qt::red);
    if (either("3"))
        return QColor(255, 0, 255);
    if (either("2"))
        return QColor(0, 128, 0);
    if (either("4"))
        return QColor(Qt::blue);
    return {};
}

// Two ways lead to true: one of the listed business flags, whatever else the record holds, or a
// record outside market "5" in process 1, 2 or 8 whose actual business type is known and not "d".
// An empty type rules out the second way.
bool TickTakenBack(const TSettleRecord& R, const QString& ActualBusinType)
{
    if (FlagIn(R.Int("l_busin_flag"), {41703, 41903, 40232, 41707, 72573, 41708, 40222, 40223}))
        return true;
    return R.Get("c_market_no") != QLatin1String("5") && !ActualBusinType.isEmpty() &&
           ActualBusinType != QLatin1String("d") && CodeIn(R.Get("c_settle_process"), {"1", "2", "8"});
}

// Compares one whole field between the "|" marks, so id "7" does not match an entry of "17". Kind
// 3 looks at the third field, other kinds at the first.
bool EntriesHoldId(const QStringList& Entries, const QString& Id, int Kind)
{
    const int field = Kind == 3 ? 2 : 0;
    for (const QString& e : Entries)
        if (e.section(QLatin1Char('|'), field, field) == Id)
            return true;
    return false;
}

// The cache is asked for the entries that carry the right, and the id must be among them. If the
// cache cannot be reached or the kind is unknown, the list stays empty and the answer is no.
bool HasDataRight(const QString& Id, int Kind, const QString& Right)
{
    QStringList entries;
    if (Kind == 1) {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (funds.get())
            funds->FillFunds(entries, QString(), Right, QString(), QStringLiteral("|"), QString(), QString());
    } else if (Kind == 2) {
        TMemStoreRef<IAsset> assets("Asset");
        if (assets.get())
            assets->FillAssets(entries, QString(), Right, QString(), QString(), QString());
    } else if (Kind == 3) {
        // The cache lists a combination as "id|name|fund|unit": its id comes first.
        TMemStoreRef<ICombi> combis("Combi");
        if (combis.get())
            combis->FillCombis(entries, QString(), QString(), Right);
        // Passing 3 on would compare the id with the fund, the third field of such an entry.
        return EntriesHoldId(entries, Id, 1);
    }
    return EntriesHoldId(entries, Id, Kind);
}

// True when the record has to be settled in the depository module instead of here. The securities
// side of a barred class in market "5" is always affected, the cash side only with settlement type
// "3", delivery versus payment.
bool NeedsDepositorySettlement(const QString& Content, const TSettleRecord& R, const TSettleContext& Ctx)
{
    if (Ctx.Settings.barClasses == QLatin1String("0") || R.IsEmpty() || R.Get("c_market_no") != QLatin1String("5"))
        return false;
    const QString cls = R.Get("c_busin_class");
    // The empty test matters: contains() answers true for an empty text, so a record without a
    // class would otherwise count as barred.
    if (cls.isEmpty() || !Ctx.Settings.barredClasses.contains(cls))
        return false;
    return Content == QLatin1String("2") || R.Get("c_settle_type") == QLatin1String("3");
}

// Status "3" alone counts as withdrawn; a blank status is active.
bool IsInstructionActive(const TSettleRecord& R)
{
    return R.Get("c_instruction_status") != QLatin1String("3");
}

namespace {

bool IsTransferLeg(const TSettleRecord& R)
{
    return FlagIn(R.Int("l_busin_flag"), {40101, 40102});
}
bool IsGroupedNonInvest(const TSettleRecord& R)
{
    return R.Get("c_busin_type") == QLatin1String("d") && R.Get("c_groupfa") == QLatin1String("1");
}

// The settlement record test of a cash-transfer status; empty when it passes.
QString SettleStateRefusal(const QString& No, const QString& Status)
{
    // Statuses "1", "2" and "4" refuse, each with its own reason. Others pass, among them "0" for
    // no transfer needed and "3".
    if (Status == QLatin1String("1"))
        return QStringLiteral("原序号") + No + QStringLiteral("资金划拨状态未生成，不允许交收！");
    if (Status == QLatin1String("2"))
        return QStringLiteral("原序号") + No + QStringLiteral("资金划拨状态已发送但未执行，不允许交收！");
    if (Status == QLatin1String("4"))
        return QStringLiteral("原序号") + No + QStringLiteral("资金划拨状态已撤销，不允许交收！");
    return {};
}

QString InterbankStateRefusal(const QString& No, const QString& Status)
{
    if (Status == QLatin1String("1"))
        return QStringLiteral("原序号") + No + QStringLiteral("资金划拨状态未生成，不允许交收！");
    // More lenient than SettleStateRefusal, as a transfer that was sent but not yet carried out
    // ("2") is enough. In return, a status not named here is refused, even "0", so the caller must
    // let "0" pass beforehand.
    if (Status == QLatin1String("2") || Status == QLatin1String("3"))
        return {};
    return QStringLiteral("原序号") + No + QStringLiteral("资金划拨状态已撤销，不允许交收！");
}

// The reverse of settling: money may not be on its way any more, so only a cancelled transfer
// ("4") or none needed ("0") passes.
QString TraceBackStateRefusal(const QString& No, const QString& Status)
{
    if (Status == QLatin1String("4") || Status == QLatin1String("0"))
        return {};
    return QStringLiteral("原序号") + No + QStringLiteral("资金划拨状态不是已撤销和无需执行，不允许回溯！");
}

bool Answer(const QString& Refusal, QString& Messages)
{
    if (Refusal.isEmpty())
        return true;
    Messages = Refusal;
    return false;
}

// Applies Test to each record of the batch. With rows in status 3, 1 and 4 under
// SettleStateRefusal, CollectAll gives two refusals on separate lines; without it the run ends at
// the second row with one refusal.
bool CheckBatch(const TSettleContext& Ctx, QString& Messages, bool CollectAll,
                QString (*Test)(const QString&, const QString&))
{
    std::vector<TTransferRow> rows;
    QString error;
    if (!Ctx.SameBatch || !Ctx.SameBatch(rows, error))
        return true;  // no batch record found passes
    QString collected;
    for (const TTransferRow& r : rows) {
        const QString refusal = Test(r.OriginalNo, r.CashStatus);
        if (refusal.isEmpty())
            continue;
        if (!CollectAll) {
            Messages = refusal;
            return false;
        }
        collected += refusal + QStringLiteral("\r\n");
    }
    Messages = collected;
    return collected.isEmpty();
}

}  // namespace

// Picks whose transfer status counts: for a transfer leg its own and perhaps its partner's, for a
// grouped non-investment record the whole batch, otherwise the record's own. Messages is cleared
// first, so it is empty whenever the answer is true.
bool CheckCashTransferState(const QString& Content, const TSettleRecord& R, const TSettleContext& Ctx, QString& Messages,
                            bool CollectAll)
{
    Messages.clear();
    if (Ctx.Settings.cashTransfers != QLatin1String("1"))
        return true;
    const QString no = R.Get("vc_original_no"), status = R.Get("ccashstatus");
    if (IsTransferLeg(R)) {
        // With ownLegOnly at "0" both legs must pass. The record's own leg comes first, so a
        // refusal there saves the read of the partner.
        if (Ctx.Settings.ownLegOnly == QLatin1String("0")) {
            if (!Answer(SettleStateRefusal(no, status), Messages))
                return false;
            TTransferRow pair;
            QString error;
            if (Ctx.TransferPair && Ctx.TransferPair(pair, error))
                return Answer(SettleStateRefusal(pair.OriginalNo, pair.CashStatus), Messages);
            return true;  // a failing search passes
        }
        return Answer(SettleStateRefusal(no, status), Messages);
    }
    // Must stay ahead of the interbank test, which would refuse "0". It also lets a grouped record
    // pass without reading its batch.
    if (status == QLatin1String("0"))
        return true;
    // Delivery comes before payment in type "2", so the securities side does not have to wait for
    // the transfer to be carried out.
    if (R.Get("c_market_no") == QLatin1String("5") && R.Get("c_settle_type") == QLatin1String("2") &&
        Content == QLatin1String("2"))
        return Answer(InterbankStateRefusal(no, status), Messages);
    if (IsGroupedNonInvest(R))
        return CheckBatch(Ctx, Messages, CollectAll, SettleStateRefusal);
    return Answer(SettleStateRefusal(no, status), Messages);
}

// The side is not used: cash and securities are held to the same transfer state. Market "5" is
// exempt.
bool CheckTraceBackTransferState(const QString&, const TSettleRecord& R, const TSettleContext& Ctx, QString& Messages,
                                 bool CollectAll)
{
    Messages.clear();
    if (Ctx.Settings.cashTransfers == QLatin1String("0") || R.Get("c_market_no") == QLatin1String("5"))
        return true;
    const QString no = R.Get("vc_original_no"), status = R.Get("ccashstatus");
    const int flag = R.Int("l_busin_flag");
    // For 40101 the partner's status decides and the record's own is not looked at; the message
    // speaks of the cash-reducing record for that reason. With other values of ownLegOnly a 40101
    // record is judged by its own status at the end, which is why the batch branch leaves it out.
    if (flag == 40101 && Ctx.Settings.ownLegOnly == QLatin1String("0")) {
        TTransferRow pair;
        QString error;
        if (!Ctx.TransferPair || !Ctx.TransferPair(pair, error))
            return true;
        if (TraceBackStateRefusal(pair.OriginalNo, pair.CashStatus).isEmpty())
            return true;
        Messages = QStringLiteral("同原业务序号[") + no +
                   QStringLiteral("]的资金减少记录资金划拨状态不为无需执行或者已撤销！");
        return false;
    }
    if (flag == 40102)
        return Answer(TraceBackStateRefusal(no, status), Messages);
    if (IsGroupedNonInvest(R) && flag != 40101)
        return CheckBatch(Ctx, Messages, CollectAll, TraceBackStateRefusal);
    return Answer(TraceBackStateRefusal(no, status), Messages);
}

namespace {

// Returns false in every case, so a check can tell the reason and refuse in one return statement.
bool Refuse(const TSettleContext& Ctx, const QString& Text)
{
    if (Ctx.Tell)
        Ctx.Tell(Text);
    return false;
}

// Custody that cannot be read refuses the action, since the order of cash and securities depends
// on it. The reason goes to both the debug log and the user.
bool ReadTrust(const TSettleRecord& R, const TSettleContext& Ctx, QString& Trust)
{
    if (Ctx.ReadCustody && Ctx.ReadCustody(R.Int("l_asset_id"), Trust))
        return true;
    const QString text = QStringLiteral("[SettleValidCheck]:取资金单元托管标志失败.");
    if (Ctx.Debug)
        Ctx.Debug(text);
    return Refuse(Ctx, text);
}

}  // namespace

// Runs from the record's own conditions through rights and transfer state to the state of the
// chosen side. The question about early settlement comes before the last tests, so a settlement
// the user confirmed can still be refused. It changes no data; true only permits the caller to go
// on.
bool CheckSettleAllowed(const QString& Content, const TSettleRecord& R, const TSettleContext& Ctx)
{
    if (R.IsEmpty())
        return false;
    const bool cash = Content == QLatin1String("1");
    const int flag = R.Int("l_busin_flag");
    const QString cls = R.Get("c_busin_class");
    if (NeedsDepositorySettlement(Content, R, Ctx))
        return Refuse(Ctx, QStringLiteral("必须在中债登结算模块做交收"));
    if (Ctx.Settings.cashLinkage == QLatin1String("1") && cash && R.Get("c_gx_cash_linked_status") == QLatin1String("1"))
        return Refuse(Ctx, QStringLiteral("交易尚未联动，不允许做资金交收"));
    if (FlagIn(flag, {40335, 40333, 40321, 40336, 40338}) && R.Get("c_cash_enable_change_flag") != QLatin1String("1"))
        return Refuse(Ctx, QStringLiteral("可用尚未处理，不允许交收"));
    if (flag == 41501 && R.Get("c_asset_settle_flag") != QLatin1String("1"))
        return Refuse(Ctx, QStringLiteral("网下申购未做资产处理，不允许交收"));
    // Class "Z" needs the finished asset processing just as the listed flags do, whatever its own
    // flag is.
    if ((FlagIn(flag, {41201, 41202, 41203, 41204, 40901, 40911, 40902, 40912, 40905, 40906, 72571}) ||
         cls == QLatin1String("Z")) &&
        R.Get("c_asset_settle_flag") != QLatin1String("1"))
        return Refuse(Ctx, QStringLiteral("资产尚未处理，不允许交收."));
    // Early means that the settlement date lies after the business date; an equal or past date
    // raises no question.
    const bool early = R.Int("l_settle_date") > Ctx.BusinessDate;
    if (FlagIn(flag, {40232, 40225, 40224, 40223, 72421}) && early)
        return Refuse(Ctx, QStringLiteral("该业务不支持提前交收"));
    if (!Ctx.DataRight || !Ctx.DataRight(R.Get("l_asset_id"), 2, QStringLiteral("2")))
        return Refuse(Ctx, QStringLiteral("您没有所选单元的操作权限!"));
    // Settling takes right "1" or "2" itself. Rights "4" and "5" open rows in BuildStatusTerm but
    // do not permit settling here.
    if ((cash && !Has(Ctx.Rights, '1')) || (Content == QLatin1String("2") && !Has(Ctx.Rights, '2')))
        return Refuse(Ctx, QStringLiteral("您没有该业务的交收权限!"));
    QString messages;
    // The last argument asks for all refusals of a batch, so the user gets them in one message.
    if (!CheckCashTransferState(Content, R, Ctx, messages, true))
        return Refuse(Ctx, messages);
    if (early) {
        QString question = QStringLiteral("确定要提前交收吗？");
        // The question names what else will be settled along with the record. A transfer leg whose
        // partner was found is announced as two records; without a partner, and for grouped
        // records, the related numbers are listed instead.
        if (cash && (IsTransferLeg(R) || IsGroupedNonInvest(R))) {
            TTransferRow pair;
            QString error;
            if (IsTransferLeg(R) && Ctx.Settings.ownLegOnly == QLatin1String("0") && Ctx.TransferPair &&
                Ctx.TransferPair(pair, error))
                question = QStringLiteral("确定要同时提前交收原业务序号为[") + R.Get("vc_original_no") +
                           QStringLiteral("]的资金划转两笔记录吗？");
            else
                question = QStringLiteral("确定要同时提前交收原业务序号为[") +
                           (Ctx.RelateOriginals ? Ctx.RelateOriginals() : QString()) + QStringLiteral("]的记录吗？");
        }
        // Replaces whichever question was built above, so the withdrawn instruction is what the
        // user has to confirm.
        if (!IsInstructionActive(R))
            question = QStringLiteral("指令已撤销，是否继续提前交收？");
        // A refusal by the user needs no message, so this returns plain false. Without a way to
        // ask, early settlement is refused too.
        if (!Ctx.Ask || !Ctx.Ask(question))
            return false;
    }
    if (R.Get("psstatus") != QLatin1String("1"))
        return Refuse(Ctx, QStringLiteral("该记录已被回溯！"));
    const QString side = R.Get(cash ? "c_cashsettle_flag" : "c_stocksettle_flag");
    if (side == QLatin1String("0"))
        return Refuse(Ctx, QStringLiteral("该记录不需交收."));
    // Only "1" goes on: settled ("2"), awaiting review ("3") and reviewed ("4") are all turned
    // away, which stops a second settlement of the same side.
    if (side != QLatin1String("1"))
        return Refuse(Ctx, QStringLiteral("该记录不是未交收状态."));
    QString trust;
    if (!ReadTrust(R, Ctx, trust))
        return false;
    // The order of the sides is enforced in market "5" for units not in custody. Type "2" holds
    // cash back while securities are "1" or "3", and type "1" mirrors this. Securities at "2"
    // therefore free the cash side, while "3" still blocks it.
    if (R.Get("c_market_no") == QLatin1String("5") && trust != QLatin1String("1")) {
        const QString type = R.Get("c_settle_type");
        const QString stock = R.Get("c_stocksettle_flag"), cashState = R.Get("c_cashsettle_flag");
        if (type == QLatin1String("2") && cash && CodeIn(stock, {"1", "3"}))
            return Refuse(Ctx, QStringLiteral("见券付款必须先交收券！"));
        if (type == QLatin1String("1") && Content == QLatin1String("2") && CodeIn(cashState, {"1", "3"}))
            return Refuse(Ctx, QStringLiteral("见款付券必须先交收款！"));
    }
    return true;
}

// Besides rights and state, this needs the stored settlement of the side: it must exist, belong to
// the present operator and bear the fund's current business date. No question is asked on the way.
bool CheckTraceBackAllowed(const QString& Content, const TSettleRecord& R, const TSettleContext& Ctx)
{
    if (R.IsEmpty())
        return false;
    const bool cash = Content == QLatin1String("1");
    if (NeedsDepositorySettlement(Content, R, Ctx))
        return Refuse(Ctx, QStringLiteral("必须在中债登结算模块做交收回溯"));
    if (!Ctx.DataRight || !Ctx.DataRight(R.Get("l_fund_id"), 1, QStringLiteral("2")))
        return Refuse(Ctx, QStringLiteral("您没有该") + (Ctx.AccountCaption ? Ctx.AccountCaption() : QString()) +
                               QStringLiteral("的操作权限!"));
    // The callback needs no second test for presence, as the fund check above has already refused
    // when it is missing.
    if (!Ctx.DataRight(R.Get("l_asset_id"), 2, QStringLiteral("2")))
        return Refuse(Ctx, QStringLiteral("您没有该单元的操作权限!"));
    TSettleCurrent current;
    QString error;
    if (!Ctx.ReadCurrent || !Ctx.ReadCurrent(Content, current, error)) {
        // A failed read is no settlement to trace back.
        if (Ctx.Debug)
            Ctx.Debug(QStringLiteral("OutSettleMg执行sql语句失败!") + error);
        return Refuse(Ctx, QStringLiteral("该记录未交收，不能回溯！"));
    }
    if (!current.Found)
        return Refuse(Ctx, QStringLiteral("该记录未交收，不能回溯！"));
    if (current.Operator.trimmed() != Ctx.Operator.trimmed())
        return Refuse(Ctx, QStringLiteral("该记录不是由您交收，不能回溯！"));
    // Funds can stand at different business dates, so the fund's own date is preferred and the
    // general one is used when no callback is set.
    const int fundDate = Ctx.FundBusinessDate ? Ctx.FundBusinessDate(R.Int("l_fund_id")) : Ctx.BusinessDate;
    if (current.Date != fundDate)
        return Refuse(Ctx, QStringLiteral("该记录交收日期不是当日,不能回溯！"));
    if (R.Get("psstatus") != QLatin1String("1"))
        return Refuse(Ctx, QStringLiteral("该记录已被回溯！"));
    const QString side = R.Get(cash ? "c_cashsettle_flag" : "c_stocksettle_flag");
    if (side == QLatin1String("0"))
        return Refuse(Ctx, QStringLiteral("该记录不需回溯！"));
    // Only "2" can be traced back; a side that is still under review or already reviewed is
    // refused here.
    if (side != QLatin1String("2"))
        return Refuse(Ctx, QStringLiteral("该记录未完成交收！"));
    QString trust;
    if (!ReadTrust(R, Ctx, trust))
        return false;
    // The mirror image of settling: what was settled last goes back first. In type "2" securities
    // stay blocked while cash is "2", and in type "1" cash stays blocked while securities are "2".
    if (R.Get("c_market_no") == QLatin1String("5") && trust != QLatin1String("1")) {
        const QString type = R.Get("c_settle_type");
        if (type == QLatin1String("2") && Content == QLatin1String("2") && R.Get("c_cashsettle_flag") == QLatin1String("2"))
            return Refuse(Ctx, QStringLiteral("见券付款必须款先回溯！"));
        if (type == QLatin1String("1") && cash && R.Get("c_stocksettle_flag") == QLatin1String("2"))
            return Refuse(Ctx, QStringLiteral("见款付券必须券先回溯！"));
    }
    QString messages;
    if (!CheckTraceBackTransferState(Content, R, Ctx, messages, true))
        return Refuse(Ctx, messages);
    return true;
}

bool CheckAfterSettle(const QString&, int, QString& Text)
{
    Text.clear();
    return true;
}

}  // namespace otc

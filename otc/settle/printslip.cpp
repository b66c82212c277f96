/*
 * Prints the transfer slip of one settlement record and, in some repo cases, a second slip for its
 * buy-back leg in the same document. RunSlipPrint puts the refusals and questions first and then
 * calls PrintTransferSlip, which fills one list of template fields step by step: numbers, payer,
 * amount and dates, payee and purpose. That list is addressed by position, so its order must stay
 * that of SlipFieldNames(), and the helpers depend on earlier steps having filled their fields.
 * The filled template is saved and previewed, and after an accepted preview come the transfer
 * status and the new slip numbers. A user who cancels earlier therefore leaves both as they were.
 */
#include "otc/settle/printslip.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/forms/worddocument.h"
#include "otc/settle/dealconfirm.h"
#include "otc/settle/outoleprint.h"
#include "otc/settle/outsettlemg.h"
#include "otc/settle/outselectbank.h"
#include "otc/settle/slippayee.h"

#include <QApplication>
#include <QFileInfo>

namespace otc {

namespace {

QString Num(int N)
{
    return QString::number(N);
}

// The first row of a select, its columns trimmed; empty when none. A failure raises.
QStringList FirstRow(const QString& Sql, const TSqlBinds& Binds = {})
{
    // An empty list stands for no row. Callers read columns with value(i), which gives an empty
    // string past the end, so a missing row and a blank column look the same to them unless they
    // test isEmpty().
    TKWQuery q;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    QStringList row;
    if (q.RecordCount() > 0)
        for (int c = 0; c < q.FieldCount(); ++c)
            row << q.Fields(c).AsString().trimmed();
    return row;
}

QString First(const QString& Sql, const TSqlBinds& Binds = {})
{
    return FirstRow(Sql, Binds).value(0);
}

// Holds the wait cursor for a scope. Override cursors form a stack, so code that lifts it for a
// dialog has to push one again before it leaves the scope; otherwise the destructor would pop one
// too many.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString BankWithPayNo(const QString& A)
{
    // A is a table alias and goes into the text unbound. With a pay number of 123 the column reads
    // "name(支付系统号:123)"; a null or blank number leaves the bare bank name.
    return A + QStringLiteral(".vc_bank_name || case when nvl(length(trim(") + A +
           QStringLiteral(".vc_pay_no)), 0) > 0 then '(支付系统号:' || ") + A +
           QStringLiteral(".vc_pay_no || ')' else '' end");
}

// The record's fund (":fund") or asset unit (":asset") added to Binds.
QString FundOrUnit(const TSettleRecord& Row, const QString& GroupByFund, TSqlBinds& Binds)
{
    // The returned placeholder and the bind appended here belong together: each call adds one
    // entry to Binds, so the text must go into the same statement those binds are used for.
    if (GroupByFund.trimmed() == QLatin1String("1")) {
        Binds.append({QStringLiteral("fund"), Row.Int("l_fund_id")});
        return QStringLiteral(":fund");
    }
    Binds.append({QStringLiteral("asset"), Row.Int("l_asset_id")});
    return QStringLiteral(":asset");
}

// The custodian's head office: of the asset unit, or of the fund with 40711 "1".
QString Headquarters(const TSettleRecord& Row, const QString& GroupByFund, TSqlBinds& Binds)
{
    // The nested select finds the custodian's bank number first and its head office second. It
    // fits in as one column, which lets the payer queries return the head office beside the
    // account.
    const QString custodian = GroupByFund.trimmed() == QLatin1String("1")
                                  ? QStringLiteral("select f.l_local_custodian from tfundinfo f where f.l_fund_id = ")
                                  : QStringLiteral("select a.l_local_custodian from tasset a where a.l_asset_id = ");
    return QStringLiteral("(select h.vc_bank_headquarters from tbankinfo h where h.l_bank_no = (") + custodian +
           FundOrUnit(Row, GroupByFund, Binds) + QStringLiteral("))");
}

// The DVP account of the record's fund, kept under the fund's number as text.
QString DvpPayerSql(const TSettleRecord& Row, const QString& GroupByFund, TSqlBinds& Binds)
{
    Binds.append({QStringLiteral("fund_code"), Num(Row.Int("l_fund_id"))});
    // Column order is shared with CustodySql and the deal-order columns in FillPayer: account
    // name, account number, bank, intrabank number, head office. FillPayer copies them by
    // position, so a change here must be made in all of them.
    return QStringLiteral("select d.vc_account_name, d.vc_account, ") + BankWithPayNo(QStringLiteral("d")) +
           QStringLiteral(", d.vc_intrabank_no, ") + Headquarters(Row, GroupByFund, Binds) +
           QStringLiteral(" from tbankaccount d where d.vc_id = :fund_code and d.vc_sub_type = '2' and "
                          "d.c_busin_class = '2'");
}

QString CustodySql(const TSettleRecord& Row, const QString& GroupByFund, TSqlBinds& Binds)
{
    // With "1" the account stands in the fund's own row, otherwise in the asset unit's. FundOrUnit
    // runs twice for one statement, once within Headquarters, so Binds holds the same name twice
    // with the same value.
    if (GroupByFund.trimmed() == QLatin1String("1"))
        return QStringLiteral("select f.vc_account_name, f.VC_TRUST_ACCOUNT, ") + BankWithPayNo(QStringLiteral("f")) +
               QStringLiteral(", f.vc_intrabank_no, ") + Headquarters(Row, GroupByFund, Binds) +
               QStringLiteral(" from tfundinfo f where f.l_fund_id = ") + FundOrUnit(Row, GroupByFund, Binds);
    return QStringLiteral("select a.vc_account_name, a.VC_BANK_ACCOUNT, ") + BankWithPayNo(QStringLiteral("a")) +
           QStringLiteral(", a.vc_intrabank_no, ") + Headquarters(Row, GroupByFund, Binds) +
           QStringLiteral(" from tasset a where a.l_asset_id = ") + FundOrUnit(Row, GroupByFund, Binds);
}

// The deal-order union of the record's deal: Columns of the first row.
QString DealOrderSql(const TSettleRecord& Row, const QString& Columns, const QString& DealNo, TSqlBinds& Binds)
{
    // A trade date before the business date selects the history tables. On business date 20240315
    // a deal of 20240314 is looked up in thisbankselforder and thisbankaffiliatesorder, one of
    // 20240315 in the tables without "his".
    const bool history = Row.Int("l_trade_date") < GetBusinessDate();
    Binds.append({QStringLiteral("deal"), DealNo});
    Binds.append({QStringLiteral("trade_date"), Row.Int("l_trade_date")});
    const QString where = QStringLiteral(" o where o.vc_deal_no = :deal and o.l_date = :trade_date");
    // Columns is pasted into both halves of the union, so its fields must carry the alias o and
    // exist in both order tables. The binds are named, which lets both halves use :deal and
    // :trade_date though each is appended once here.
    return QStringLiteral("select ") + Columns + QStringLiteral(" from ") +
           (history ? QStringLiteral("thisbankselforder") : QStringLiteral("tbankselforder")) + where +
           QStringLiteral(" union all select ") + Columns + QStringLiteral(" from ") +
           (history ? QStringLiteral("thisbankaffiliatesorder") : QStringLiteral("tbankaffiliatesorder")) + where;
}

QString DealNoOf(const TSettleRecord& Row)
{
    // The serial number is turned into text rather than the original number into a number, so an
    // original number that is not numeric finds nothing instead of raising a conversion error.
    return First(QStringLiteral("select a.vc_deal_no from tbankrealdeal a where to_char(a.l_serial_no)=:original"),
                 {{QStringLiteral("original"), Row.Get("vc_original_no").trimmed()}});
}

// Positions in the field list, which is built in the order of SlipFieldNames(). A name inserted
// there shifts the values after it. The highest index is 46, so the list needs at least 47
// entries. The print date fills further triples by bare number, for example 41 to 43 from fYYTitle
// on.
enum : int {
    fNum = 0,
    fShortName = 1,
    fBankName = 2,
    fPayName = 3,
    fPayID = 4,
    fPayOpen = 5,
    fUpCash = 6,
    fLowCash = 7,
    fRevName = 8,
    fRevID = 9,
    fRevOpen = 10,
    fPurpose = 11,
    fPayTime = 15,
    fFundName = 25,
    fComment = 26,
    fSettleType = 31,
    fInvestType = 32,
    fSettler = 33,
    fRival = 34,
    fAddition = 35,
    fCloseDate = 36,
    fPayIntra = 37,
    fRevIntra = 38,
    fInOut = 39,
    fDealNo = 40,
    fYYTitle = 41,
    fFundCode = 44,
    fPayPayNo = 45,
    fRevPayNo = 46
};

// Paying account into the fields; false when the print stops (message shown).
bool FillPayer(const TSettleRecord& Row, const TSlipDesk& Desk, std::vector<TFormField>& F)
{
    const int flag = Row.Int("l_busin_flag");
    const QString cash = Row.Get("c_cash_direction").trimmed(), cls = Row.Get("c_busin_class").trimmed();
    QString sql;
    TSqlBinds binds;
    bool dvp = false;
    // For a DVP record the cash direction picks the account: "1" pays from the DVP account, "2"
    // from the custody account. Any other direction leaves the payer fields blank and lets the
    // print go on.
    if (IsDvpRecord(Row)) {
        if (cash == QLatin1String("1")) {
            sql = DvpPayerSql(Row, Desk.Settings.groupByFund, binds);
            dvp = true;
        } else if (cash == QLatin1String("2")) {
            sql = CustodySql(Row, Desk.Settings.groupByFund, binds);
        } else {
            return true;
        }
    } else {
        sql = CustodySql(Row, Desk.Settings.groupByFund, binds);
    }
    const QString missing = dvp ? QStringLiteral("找不到对应的DVP账号信息") : QStringLiteral("找不到对应的托管帐户信息");
    QStringList row;
    try {
        // With parameter 40503 at "1", certain interbank deals take the paying account from the
        // deal's own order. Without a deal number, or without an order row, row stays empty and
        // the general account query below is used.
        if (!IsDvpRecord(Row) && Desk.Settings.interbankLink.trimmed() == QLatin1String("1") &&
            Row.Get("c_market_no").trimmed() == QLatin1String("5") && cls != QLatin1String("D") &&
            cls != QLatin1String("G") && FlagIn(flag, {40901, 41201, 41202, 41203, 40911})) {
            const QString deal = DealNoOf(Row);
            if (!deal.isEmpty()) {
                TSqlBinds own;
                // The ' ' column stands where the other payer queries have the intrabank number,
                // so that the head office keeps index 4. It is trimmed to an empty text before it
                // reaches the slip.
                const QString columns = QStringLiteral(
                                            "o.VC_Self_Acc_Name, o.VC_Self_Acc_No, o.VC_Self_Acc_Bank_Name, ' ', ") +
                                        Headquarters(Row, Desk.Settings.groupByFund, own);
                // DealOrderSql adds its binds to own while the arguments are evaluated. FirstRow
                // takes own by reference and reads it afterwards, so it sees the head-office bind
                // and the deal's binds together.
                row = FirstRow(DealOrderSql(Row, columns, deal, own), own);
            }
        }
        if (row.isEmpty())
            row = FirstRow(sql, binds);
    } catch (const std::exception& e) {
        // A query that raises is told and logged, and the print goes on with the payer fields
        // blank. This differs from a query that finds no account, which stops the print below.
        ShowInfoBox(missing + QLatin1Char('.'), QStringLiteral("提示"));
        WriteDebugLog(missing + QStringLiteral("：OutSettleMg执行sql语句失败!") + QString::fromUtf8(e.what()) +
                      QStringLiteral(" The Sql is:") + sql);
        return true;
    }
    if (row.isEmpty()) {
        ShowInfoBox(dvp ? QStringLiteral("找不到对应的DVP账号信息，请在银行账号信息中维护！")
                        : QStringLiteral("找不到对应的托管帐户信息，请维护信息完整！"),
                    QStringLiteral("提示"));
        WriteDebugLog(missing + QStringLiteral(". The Sql is:") + sql);
        return false;
    }
    F[fPayName].Value = row.value(0);
    F[fPayID].Value = row.value(1);
    F[fPayOpen].Value = row.value(2);
    F[fPayIntra].Value = row.value(3).trimmed();
    F[fBankName].Value = row.value(4);
    return true;
}

QString FundName(int Fund, QString* Currency = nullptr)
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds.get() ? funds->GetFund(Fund) : nullptr;
    // A fund missing from the cache gives an empty name and the currency "CNY", as does a fund
    // without a currency. The name is decoded from GBK, the currency from UTF-8.
    if (Currency)
        *Currency = f && f->Currency ? QString::fromUtf8(f->Currency).trimmed() : QStringLiteral("CNY");
    return f ? GbkDecode(QByteArrayView(f->FundName)).trimmed() : QString();
}

QString CurrencyName(const QString& Currency)
{
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    QString name;
    if (currencies.get())
        currencies->GetCurrencyName(Currency, name);
    return name.trimmed();
}

QString DateText(int Yyyymmdd)
{
    // Splits the number by division: 20240315 / 10000 is 2024, 20240315 / 100 % 100 is 3 and
    // 20240315 % 100 is 15, giving "2024年03月15日". Month and day are padded to two digits; the date
    // is not validated, so 0 gives "0年00月00日".
    return QString::number(Yyyymmdd / 10000) + QStringLiteral("年") +
           QStringLiteral("%1").arg(Yyyymmdd / 100 % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("月") +
           QStringLiteral("%1").arg(Yyyymmdd % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("日");
}

void SetAmount(std::vector<TFormField>& F, double Amount, const QString& CurrencyName)
{
    // Both amount fields come from the same number, so the amount in words and the one in figures
    // cannot drift apart. The currency name stands before the words alone.
    F[fUpCash].Value = CurrencyName + AmountInCapitalWords(Amount);
    F[fLowCash].Value = FormatThousands(Amount, false);
}

double AmountOf(const QString& Text)
{
    QString t = Text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

// Writes the fields the template holds; the empty settle type and a deal-less deal number go.
void FillDocument(TWordDocument& Doc, std::vector<TFormField> F, bool HasDeal)
{
    // F is the function's own copy, so clearing Present here does not reach the caller's list. It
    // has to be cleared along with the deletion, or the loop below would write to a field that has
    // just been removed.
    if (F[fSettleType].Present && F[fSettleType].Value.isEmpty()) {
        Doc.DeleteField(F[fSettleType].Name);
        F[fSettleType].Present = false;
    }
    if (F[fDealNo].Present && !HasDeal) {
        Doc.DeleteField(F[fDealNo].Name);
        F[fDealNo].Present = false;
    }
    for (const TFormField& f : F)
        if (f.Present)
            Doc.SetText(f.Name, f.Value);
}

void SwapPayerAndPayee(std::vector<TFormField>& F)
{
    // Exchanges the values alone; names and Present flags stay, because they describe the
    // template's places and not the accounts.
    for (const auto& [a, b] :
         {std::pair{fPayName, fRevName}, {fPayID, fRevID}, {fPayOpen, fRevOpen}, {fPayIntra, fRevIntra}})
        std::swap(F[size_t(a)].Value, F[size_t(b)].Value);
}

// The buy-back leg's slip; false when there is none (Recorded: its number counts as taken).
bool PrepareBuyBackSlip(const TSettleRecord& Row, const TSlipDesk& Desk, const TSlipNumbers& N,
                        const std::vector<TFormField>& Slip, const QString& Currency, std::vector<TFormField>& F,
                        bool& Recorded)
{
    const int flag = Row.Int("l_busin_flag");
    // The other leg shares the original number and differs in the business flag: 41202 looks for
    // 41203, and 41201 for 41204. The columns are read by index below, from 0 for the amount to 5
    // for the cash direction.
    const QStringList leg = FirstRow(
        QStringLiteral("select t.en_settle_balance,t.l_settle_date,c_settle_type,c_market_no,c_entrust_direction,"
                       "c_cash_direction from tpendsettle t where t.l_busin_flag = :flag and t.vc_original_no = "
                       ":original"),
        {{QStringLiteral("flag"), flag == 41202 ? 41203 : 41204},
         {QStringLiteral("original"), Row.Get("vc_original_no").trimmed()}});
    if (leg.isEmpty())
        return false;
    const bool legDvp = leg.value(2) == QLatin1String("3");
    // A 41201 record whose buy-back leg is not settled as DVP gets no second slip. Recorded makes
    // the caller drop the "new" mark of the buy-back number before the numbers are stored.
    if (flag == 41201 && !legDvp) {
        Recorded = true;
        return false;
    }
    // Starts from the finished first slip, so fund, print date, deal number and Present flags
    // carry over. What differs for the buy-back leg is overwritten below: settle type, dates,
    // amount, number, accounts and purpose.
    F = Slip;
    QString type;
    GetSettleType(leg.value(2), type);
    F[fSettleType].Value = type.isEmpty() ? QString() : QStringLiteral("结算方式:") + type;
    F[fPayTime].Value = DateText(leg.value(1).toInt());
    F[fCloseDate].Value = F[fPayTime].Value + QStringLiteral("15时");
    SetAmount(F, AmountOf(leg.value(0)), CurrencyName(Currency));
    F[fNum].Value = Num(N.BuyBackNo);
    const QString fund = FundName(Row.Int("l_fund_id"));
    // With DVP on both legs the money takes the same way back, so the first slip's accounts are
    // exchanged instead of being read again. The leg's cash direction "1" words it as DVP to main
    // account, any other as main to DVP account.
    if (IsDvpRecord(Row) && legDvp) {
        F[fAddition].Value = fund + (leg.value(5) == QLatin1String("1") ? QStringLiteral("-从DVP账户划回至主账户")
                                                                        : QStringLiteral("-从主账户划至DVP账户"));
        F[fPurpose].Value.clear();
        SwapPayerAndPayee(F);
        return true;
    }
    const auto account = [&](int Name, int Id, int Open, int Intra, const QStringList& R) {
        F[size_t(Name)].Value = R.value(0);
        F[size_t(Id)].Value = R.value(1);
        F[size_t(Open)].Value = R.value(2);
        F[size_t(Intra)].Value = R.value(3);
    };
    // Reached for 41202 when not both legs are DVP. The account that received the first leg now
    // pays, and the payee is the counterparty, whose account has to be looked up.
    if (flag == 41202) {
        const TSlipPayeeTexts texts = CacheSlipPayeeTexts();
        F[fPurpose].Value = texts.DirectionName(leg.value(3), leg.value(4)) + texts.StockName(Row.Get("vc_inter_code"));
        F[fAddition].Value.clear();
        account(fPayName, fPayID, fPayOpen, fPayIntra,
                {Slip[fRevName].Value, Slip[fRevID].Value, Slip[fRevOpen].Value, Slip[fRevIntra].Value});
        QStringList payee;
        if (Desk.Settings.interbankLink.trimmed() == QLatin1String("1")) {
            const QString deal = DealNoOf(Row);
            if (!deal.isEmpty()) {
                TSqlBinds own;
                const QString sql = DealOrderSql(Row,
                                                 QStringLiteral("o.VC_CounterPty_Acc_Name, o.VC_CounterPty_Acc_No, "
                                                                "o.VC_CounterPty_Acc_Bank_Name, ' '"),
                                                 deal, own);
                payee = FirstRow(sql, own);
            }
        }
        // Used when interbank linkage is off, the record has no deal number or the deal order gave
        // no row. It takes the trade rival's bank account of class '2' or 'K' and passes over
        // sub-type '2'; a null sub-type counts as '1'. If this finds nothing too, the payee fields
        // become empty.
        if (payee.isEmpty())
            payee = FirstRow(QStringLiteral("select a.vc_account_name, a.vc_account, ") +
                                 BankWithPayNo(QStringLiteral("a")) +
                                 QStringLiteral(", a.vc_intrabank_no from tbankaccount a, tbankrealdeal b where a.vc_id = "
                                                "to_char(b.l_trade_rival_no) and a.c_busin_class in ('2', 'K') and "
                                                "nvl(a.vc_sub_type, '1') <> '2' and to_char(b.l_serial_no) = :original"),
                             {{QStringLiteral("original"), Row.Get("vc_original_no").trimmed()}});
        account(fRevName, fRevID, fRevOpen, fRevIntra, payee);
        return true;
    }
    // What remains is 41201 with a DVP buy-back leg while the record itself is not DVP. The money
    // returns to the account that paid the first leg, and the payer is the fund's DVP account,
    // read anew because the first slip does not have it as payer.
    F[fAddition].Value = fund + QStringLiteral("-从DVP账户划回至主账户");
    F[fPurpose].Value.clear();
    account(fRevName, fRevID, fRevOpen, fRevIntra,
            {Slip[fPayName].Value, Slip[fPayID].Value, Slip[fPayOpen].Value, Slip[fPayIntra].Value});
    TSqlBinds binds;
    const QString dvpSql = DvpPayerSql(Row, Desk.Settings.groupByFund, binds);
    const QStringList dvp = FirstRow(dvpSql, binds);
    account(fPayName, fPayID, fPayOpen, fPayIntra, dvp);
    return true;
}

}  // namespace

// Text is written for the codes 1 to 4 alone: "3" gives "券款对付". A number outside that range or a
// text that is no number leaves it as it was, so callers pass an empty string and take a still
// empty one as no settle type.
void GetSettleType(const QString& Code, QString& Text)
{
    bool number = false;
    const int n = Code.trimmed().toInt(&number);
    if (!number) {
        ShowDebugMessage(QStringLiteral("结算类型:") + Code);
        return;
    }
    static const char* const texts[] = {"见款付券", "见券付款", "券款对付", "纯券过户"};
    if (n >= 1 && n <= 4)
        Text = QString::fromUtf8(texts[n - 1]);
}

// Compares names exactly and takes the first match. An unknown name and a field without a value
// both give an empty string.
QString GetSlipFieldValue(const std::vector<TFormField>& Fields, const QString& Name)
{
    for (const TFormField& f : Fields)
        if (f.Name == Name)
            return f.Value;
    return {};
}

// A fund can have its own template: fund 12 uses templates/outsettle/12/划款单.dotx when that file
// exists, otherwise the common one a directory higher.
QString SlipTemplatePath(int Fund)
{
    const QString own = ProgramFile(QStringLiteral("templates/outsettle/") + Num(Fund) + QStringLiteral("/划款单.dotx"));
    return QFileInfo::exists(own) ? own : ProgramFile(QStringLiteral("templates/outsettle/划款单.dotx"));
}

bool RunSlipPrint(const TSlipDesk& Desk)
{
    const TSettleRecord& r = Desk.Row;
    if (r.IsEmpty())
        return false;
    TSlipPrintState state;
    state.SlipRight = Desk.Rights.contains(QLatin1Char('1'));
    state.NeedPrint = r.Int("needPrint");
    state.CashSettleFlag = r.Get("c_cashsettle_flag");
    state.InstructionCancelled = r.Get("c_instruction_status").trimmed() == QLatin1String("3");
    state.BusinType = r.Get("c_busin_type");
    state.GroupFa = r.Get("c_groupfa");
    // The originating numbers are read just for type "d" with group "1", since this costs a
    // further lookup. Empty parts are skipped, so a list such as "101,102," gives two numbers.
    if (state.BusinType.trimmed() == QLatin1String("d") && state.GroupFa.trimmed() == QLatin1String("1")) {
        QString list;
        GetRelateOriginal(0, r, Desk.History, list);
        state.ValuationOriginals = list.split(u',', Qt::SkipEmptyParts);
    }
    // The prompts are worked through in order. A plain message ends the run, and so does a
    // question answered with no; the slip is printed once the list is used up. An operator without
    // the letter "1" gets the message in a different box.
    for (const TSlipPrompt& p : SlipPrintPrompts(state)) {
        if (!p.Question) {
            if (!state.SlipRight)
                ShowInfoBox(p.Text, QStringLiteral("提示"));
            else
                ShowMessageBox(p.Text, QStringLiteral("提示"));
            return false;
        }
        if (!ShowYesNoBox(1, p.Text, QStringLiteral("提示")))
            return false;
    }
    return PrintTransferSlip(Desk);
}

// Returns false when the slip is refused, cancelled, not saved, not accepted in the preview or
// stopped by an exception, which is caught here and shown. The order of steps matters: the payee
// step needs the merge data, and the buy-back slip copies fields that step has filled.
bool PrintTransferSlip(const TSlipDesk& Desk)
{
    const TSettleRecord& r = Desk.Row;
    const int flag = r.Int("l_busin_flag"), fund = r.Int("l_fund_id");
    const QString pending = Desk.History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    try {
        // Numbers and groups.
        const TSlipMergeKind kind = SlipMergeKindOf(r);
        const QString option = kind == TSlipMergeKind::OfflineIpo  ? Desk.OptionApply
                               : kind == TSlipMergeKind::Interbank ? Desk.OptionBank
                               : kind == TSlipMergeKind::Dvp       ? Desk.OptionDvp
                                                                   : QString();
        // Besides the slip numbers, n carries the merge condition with its binds and the marks
        // saying which numbers are new. The payee step uses the first, the recording at the end
        // the second.
        TSlipNumbers n;
        QString message;
        if (!ReadSlipNumbers(r, Desk.History, option, Desk.Settings.groupByFund, Desk.Settings.repoSlip, n, message)) {
            ShowInfoBox(message, QStringLiteral("提示"));
            return false;
        }
        const TSlipGroups groups = SlipGroupsOf(
            r,
            First(QStringLiteral("select nvl(c_tasettle_type, '0') from tfundinfo where l_fund_id = :fund"),
                  {{QStringLiteral("fund"), fund}}),
            r.Get("c_busin_type"), r.Get("c_groupfa"));

        // The template says which fields the slip holds.
        const QString templ = SlipTemplatePath(fund);
        TWordDocument doc;
        doc.Open(templ);
        std::vector<TFormField> f;
        // One entry per name, in the order the index constants rely on. Present records whether
        // the template has the bookmark; values are set regardless, since the file name and the
        // buy-back slip also read fields the template may lack.
        for (const QString& name : SlipFieldNames())
            f.push_back({name, QString(), doc.HasBookmark(name)});

        if (!FillPayer(r, Desk, f))
            return false;
        QString currency;
        f[fFundName].Value = FundName(fund, &currency);
        {
            // The file name's fund texts: the cache's name and code.
            TMemStoreRef<IFundInfo> funds("FundInfo");
            if (const RFundinfo* fi = funds.get() ? funds->GetFund(fund) : nullptr) {
                f[fShortName].Value = GbkDecode(QByteArrayView(fi->FundName)).trimmed();
                f[fFundCode].Value = GbkDecode(QByteArrayView(fi->FundCode)).trimmed();
            }
        }
        // Amount and date start from the record's own values and go through ReadSlipAmount,
        // together with the merge data, before they are used on the slip.
        double amount = r.Get("en_settle_balance").toDouble();
        int settleDate = r.Int("l_settle_date");
        ReadSlipAmount(r, n, groups, Desk.History, amount, settleDate);
        // One number serves both the slip and its file name, so the choice between the buy-back
        // number and the paper number is made once here.
        const int paperNo = PrintsBuyBackLeg(r) ? n.BuyBackNo : n.PaperNo;
        f[fNum].Value = Num(paperNo);
        // The print date comes from the server, so a wrong clock on the workstation does not reach
        // the slip or the file name.
        const QDate today = GetServerDateTime().date();
        const QString yy = today.toString(QStringLiteral("yyyy")), mm = today.toString(QStringLiteral("MM")),
                      dd = today.toString(QStringLiteral("dd"));
        // Each index starts a run of year, month and day: 12 fills 12, 13 and 14, and 41 fills 41,
        // 42 and 43.
        for (int i : {12, 16, 19, 22, 41}) {
            f[size_t(i)].Value = yy;
            f[size_t(i + 1)].Value = mm;
            f[size_t(i + 2)].Value = dd;
        }
        f[fPayTime].Value = DateText(settleDate);
        f[fCloseDate].Value = f[fPayTime].Value + QStringLiteral("15时");
        // Both fields hold the plain figure for now, for example 1234.50. The amount in words and
        // the separators are put in after the payee step.
        f[fUpCash].Value = f[fLowCash].Value = QString::number(amount, 'f', 2);
        QString type;
        GetSettleType(r.Get("c_settle_type"), type);
        f[fSettleType].Value = type.isEmpty() ? QString() : QStringLiteral("结算方式:") + type;
        const QString invest = First(QStringLiteral("select d.vc_item_name from tdictionary d, ") + pending +
                                         QStringLiteral(" p where d.l_dictionary_no=40351 and nvl(p.c_invest_type,'1')="
                                                        "d.vc_item_code and p.l_serial_no=:serial"),
                                     {{QStringLiteral("serial"), r.Int("l_serial_no")}});
        f[fInvestType].Value = invest.isEmpty() ? QString() : QStringLiteral("投资类型:") + invest;
        // Both tables of currents under the same names.
        const QString currents = QStringLiteral(
            " c where c.c_status = '1' and c.c_deal_type = '2' and to_char(c.l_busin_no) = :original and "
            "c.l_busin_flag = (select k.l_settle_flag from totcdeskconfig k where k.l_busin_flag = :flag "
            "and k.c_market_no = :market and k.c_busin_class = :class)");
        // The currents carry a settle flag of their own, which totcdeskconfig gives for the
        // record's business flag, market and class. Today's and historical currents are joined,
        // and min() reduces several operators to one name, so the slip shows a single settler.
        f[fSettler].Value = First(QStringLiteral("select min(o.vc_operator_name) from toperator o where o.l_operator_no in "
                                                 "(select c.l_operator_no from tcurrents") +
                                      currents + QStringLiteral(" union select c.l_operator_no from thiscurrents") +
                                      currents + QLatin1Char(')'),
                                  {{QStringLiteral("original"), r.Get("vc_original_no").trimmed()},
                                   {QStringLiteral("flag"), flag},
                                   {QStringLiteral("market"), r.Get("c_market_no").trimmed()},
                                   {QStringLiteral("class"), r.Get("c_busin_class").trimmed()}});
        {
            f[fRival].Value = TradeRivalName(r.Int("l_trade_rival_no")).trimmed();
        }
        f[fInOut].Value = QStringLiteral("外部");
        const QString dealNo = r.Get("vc_deal_no").trimmed();
        // The label is put in even when the number is empty; FillDocument then deletes the field,
        // because it is told separately whether there is a deal.
        f[fDealNo].Value = QStringLiteral("成交编号:") + dealNo;

        // Payee and purpose, confirmed by the user.
        std::vector<TFormField> slip;
        QString path;
        bool buyBack = false, buyBackRecorded = false;
        std::vector<TFormField> back;
        {
            TWaitCursor wait;
            TSlipPayeeInput in;
            in.Row = r;
            in.History = Desk.History;
            in.Settings.interbankLink = Desk.Settings.interbankLink;
            in.Settings.groupByFund = Desk.Settings.groupByFund;
            in.PrintPurpose = Desk.PrintPurpose;
            in.MergedCondition = n.MergeWhere;
            in.MergedBinds = n.MergeBinds;
            in.Merged = n.Merged;
            in.AdditionPresent = f[fAddition].Present;
            const TSlipPayee payee = BuildSlipPayee(in, CacheSlipPayeeTexts());
            if (!payee.Supported) {
                // The wait cursor is lifted so that the box shows a normal pointer, then pushed
                // again, because the return runs the destructor of wait, which pops one. The payee
                // dialog below is wrapped in the same way.
                QApplication::restoreOverrideCursor();
                ShowMessageBox(QStringLiteral("该业务暂时不支持划款单打印!"), QStringLiteral("提示"));
                QApplication::setOverrideCursor(Qt::WaitCursor);
                return false;
            }
            f[fPurpose].Value = payee.Purpose;
            f[fAddition].Value = payee.Addition;
            if (payee.CommentSet)
                f[fComment].Value = payee.Comment;
            // An empty query means there is no payee account to choose, and the dialog is left
            // out. Otherwise the desk's own selector is used if one is set, else SelectPayeeBank;
            // a cancel there ends the print with nothing stored.
            if (!payee.Query.IsEmpty()) {
                QApplication::restoreOverrideCursor();
                const bool ok = (Desk.SelectPayee ? Desk.SelectPayee : SelectPayeeBank)(f, 46, payee.Query);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                if (!ok)
                    return false;
            }
            // The amount is read back from the field, so the slip prints the figure that stands
            // there after the payee step, now in words and with separators.
            amount = AmountOf(f[fLowCash].Value);
            SetAmount(f, amount, CurrencyName(currency));

            TPrintPathRepArg args;
            args.FundCode = f[fFundCode].Value;
            args.FundShortName = f[fShortName].Value;
            args.Year = yy;
            args.Month = mm;
            args.Day = dd;
            args.MarketNo = r.Get("c_market_no").trimmed();
            args.BusinFlag = Num(flag);
            args.PaperNo = Num(paperNo);
            args.PurposeSuffix = SlipPurposeSuffix(f[fPurpose].Value);
            QString marketName, flagName;
            {
                TMemStoreRef<IBusinFlag> flags("BusinFlag");
                if (flags.get())
                    flags->GetBusinFlagName(flag, flagName);
                marketName = ::MarketName(args.MarketNo).trimmed();
            }
            path = BuildSlipFilePath(args, Desk.PrintPath.trimmed(), marketName, flagName, ProgramDir(),
                                     GetAccountCaption());
            // A buy-back slip is tried for an unmerged slip with parameter 60071 at "1", and then
            // for 41201 or for a DVP 41202. It has to follow the payee step and SetAmount, since
            // it copies the finished fields.
            if (!n.Merged && Desk.Settings.repoSlip.trimmed() == QLatin1String("1") &&
                (flag == 41201 || (flag == 41202 && IsDvpRecord(r))))
                buyBack = PrepareBuyBackSlip(r, Desk, n, f, currency, back, buyBackRecorded);
        }

        // The document: nothing is written to the database before it is printed.
        FillDocument(doc, f, !dealNo.isEmpty());
        // The second slip is filled in a fresh copy of the same template, as the first document's
        // fields already hold their texts, and is then appended so that both are saved and
        // previewed as one file.
        if (buyBack) {
            TWordDocument second;
            second.Open(templ);
            FillDocument(second, back, !dealNo.isEmpty());
            doc.AppendDocument(second);
        }
        QString error;
        if (PrepareConfirmFile(path, error))
            doc.SaveAs(path);
        if (!QFileInfo::exists(path)) {
            ShowInfoBox(QStringLiteral("无法保存文件：") + path, QStringLiteral("提示"));
            WriteDebugLog(QStringLiteral("无法保存文件：") + path);
            return false;
        }
        // The preview is the last point at which the user can turn back: anything but acceptance
        // returns before the transfer status or the slip numbers are touched.
        if (!(Desk.Preview ? Desk.Preview(path, QStringLiteral("打印预览"))
                           : ShowDocumentPreview(path, QStringLiteral("打印预览"), false)))
            return false;

        const bool status = Desk.Settings.slipMarksTransfer.trimmed() == QLatin1String("1");
        if (status && Desk.UpdateCashStatus) {
            if (!Desk.UpdateCashStatus(QStringLiteral("3"), error)) {
                ShowInfoBox(QStringLiteral("更新资金划拨状态失败") + error, QStringLiteral("提示"));
                return true;
            }
        }
        // Works on a copy, so that the "new" mark of the buy-back number can be cleared when
        // PrepareBuyBackSlip reported it as recorded, while n stays as it was read.
        TSlipNumbers record = n;
        if (buyBackRecorded)
            record.BuyBackNew = false;
        // A reprint with numbers taken earlier has nothing new and stores nothing. The list is
        // read again when numbers were new or the transfer status was set, as otherwise its rows
        // have not changed.
        const bool fresh = record.PaperNew || record.BuyBackNew;
        if (fresh && !RecordSlipNumbers(r, record, groups, Desk.History, message))
            ShowInfoBox(message, QStringLiteral("提示"));
        if ((fresh || status) && Desk.Refresh)
            Desk.Refresh();
        return true;
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return false;
    }
}

}  // namespace otc

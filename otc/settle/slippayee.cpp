/*
 * Turns a settlement record into a payee select, a purpose and remarks for its transfer slip.
 * BuildSlipPayee loads the record into a TPayeeCase and walks a chain of rules on DVP state,
 * business flag, class and market; the first match fills a TSlipPayee, so the order of the rules
 * is part of the result. Rules mostly compose SQL text and leave running it to the caller, but
 * several run a first try through T.FirstValue to decide which select to hand out.
 * SlipPayeeBankName is one such caller, wrapping the select to read a single column.
 */
#include "otc/settle/slippayee.h"

#include "otc/settle/slipnumber.h"

#include "framework/ui/business/banklists.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/ovsdb_reg.h"

#include <QVariant>

#include <initializer_list>

namespace otc {

namespace {

// The five payee columns of an account row whose number is Account.
QString AccountColumns(const QString& A, const QString& Account)
{
    // The aliases are a contract: callers wrap the select and read columns by these names, so each
    // payee select must yield the same five. A blank payment number trims to null in Oracle, whose
    // length is null too, hence the nvl to 0. A bank X with number 102 reads "X(支付系统号:102)" in
    // vc_bank_name and plain "X" in vc_bank_name_nopay. A and Account go into the text as
    // identifiers, so they must be names from the code.
    return A + QStringLiteral(".vc_account_name, ") + A + QLatin1Char('.') + Account + QStringLiteral(" vc_bank_account, ") +
           A + QStringLiteral(".vc_bank_name || case when nvl(length(trim(") + A +
           QStringLiteral(".vc_pay_no)), 0) > 0 then '(支付系统号:' || ") + A +
           QStringLiteral(".vc_pay_no || ')' else '' end vc_bank_name, ") + A +
           QStringLiteral(".vc_bank_name vc_bank_name_nopay, ") + A + QStringLiteral(".vc_intrabank_no vc_IntraBank_no");
}

QString BankAccountColumns(const QString& A)
{
    return AccountColumns(A, QStringLiteral("vc_account"));
}

// A counterparty's accounts: a fund's own DVP account bears the fund's number, which a
// counterparty's may share.
TPayeeQuery RivalAccountQuery(const QString& Class, const QString& Rival)
{
    // The nvl keeps accounts without a subtype: null <> '2' is not true in SQL, so without it
    // those rows would drop out.
    return {QStringLiteral("select ") + BankAccountColumns(QStringLiteral("b")) +
                QStringLiteral(" from tbankaccount b where b.c_busin_class = :busin_class and b.vc_id = :rival"
                               " and nvl(b.vc_sub_type, '1') <> '2'"),
            {{QStringLiteral("busin_class"), Class}, {QStringLiteral("rival"), Rival}}};
}

// Our own account: the fund's trust account under 40711 "1", else the asset unit's.
TPayeeQuery OwnAccountQuery(int Fund, int Asset, const QString& GroupByFund)
{
    // Asset plays no part in this branch, and Fund none in the other. The setting is trimmed
    // first, so a padded "1" still counts.
    if (GroupByFund.trimmed() == QLatin1String("1"))
        return {QStringLiteral("select ") + AccountColumns(QStringLiteral("f"), QStringLiteral("vc_trust_account")) +
                    QStringLiteral(" from tfundinfo f where f.l_fund_id = :fund"),
                {{QStringLiteral("fund"), Fund}}};
    return {QStringLiteral("select ") + AccountColumns(QStringLiteral("a"), QStringLiteral("vc_bank_account")) +
                QStringLiteral(" from tasset a where a.l_asset_id = :asset"),
            {{QStringLiteral("asset"), Asset}}};
}

// The fund's own DVP account sits in tbankaccount as class '2', subtype '2', with the fund number
// as its vc_id. This is the very row RivalAccountQuery and the interbank select shut out.
TPayeeQuery DvpAccountQuery(int Fund)
{
    // The number is bound as text, since vc_id is compared as a string throughout.
    return {QStringLiteral("select ") + BankAccountColumns(QStringLiteral("b")) +
                QStringLiteral(" from tbankaccount b where b.vc_id = :fund_text"
                               " and b.vc_sub_type = '2' and b.c_busin_class = '2'"),
            {{QStringLiteral("fund_text"), QString::number(Fund)}}};
}

// The count of a payee select's rows.
TPayeeQuery CountOf(const TPayeeQuery& Q)
{
    // The inner text is unchanged, so its placeholders and values carry over as they are.
    return {QStringLiteral("select count(*) from (") + Q.Sql + QLatin1Char(')'), Q.Values};
}

// A comma-separated list column holding Value.
QString ListHolds(const QString& Column, const QString& Value)
{
    // Both sides get commas so that a whole entry must match: in the list "12,34" the value 12 is
    // found as ",12,", while 2 is not, although "12" contains it. Value is written into the text,
    // not bound; callers here pass integers or "-1", and other text would need binding.
    return QStringLiteral("instr(',' || ") + Column + QStringLiteral(" || ',', ',") + Value + QStringLiteral(",') > 0");
}

// Returns the table of our own deal orders and hands back the affiliates' one through Affiliates.
// The choice goes by trade date against business date, not by the History flag of the input.
QString DealOrderTables(int TradeDate, int BusinessDate, QString& Affiliates)
{
    const bool history = TradeDate < BusinessDate;
    Affiliates = history ? QStringLiteral("thisbankaffiliatesorder") : QStringLiteral("tbankaffiliatesorder");
    return history ? QStringLiteral("thisbankselforder") : QStringLiteral("tbankselforder");
}

// One settlement record's fields and texts, and each business's payee.
struct TPayeeCase {
    // In, T and r are references, so a TPayeeCase must not outlive the arguments it was built
    // from.
    const TSlipPayeeInput& In;
    const TSlipPayeeTexts& T;
    const TSettleRecord& r;
    // Default initializers run in declaration order: r must stand above these, market above
    // direction, and inter above stockName. Moving a field up past one it reads would use it
    // uninitialised.
    const int flag = r.Int("l_busin_flag"), fund = r.Int("l_fund_id"), asset = r.Int("l_asset_id");
    const QString market = r.Get("c_market_no").trimmed(), cash = r.Get("c_cash_direction").trimmed();
    const QString cls = r.Get("c_busin_class").trimmed(), inter = r.Get("vc_inter_code").trimmed();
    const QString original = r.Get("vc_original_no").trimmed(), rival = r.Get("l_trade_rival_no").trimmed();
    const QString direction = T.DirectionName(market, r.Get("c_entrust_direction"));
    const QString stockName = T.StockName(inter);
    // The pending table that holds the record itself; NewIssue finds the record in it again by
    // serial number, and TransferPartner finds the partner leg there.
    const QString pending = In.History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");

    // The record's original number as the :original of a select.
    QVariantMap Original() const { return {{QStringLiteral("original"), original}}; }

    // The names of the merged group's securities, else the record's own.
    QString groupStocks() const
    {
        // A merged slip without a condition falls back to the record's own security rather than
        // selecting over the whole table.
        if (!In.Merged || In.MergedCondition.trimmed().isEmpty())
            return stockName;
        QStringList names;
        TKWQuery q;
        // MergedCondition follows the table list directly and is continued with "and", so it must
        // bring its own "where" and use the alias s. The (+) outer join keeps records whose
        // security is not in tstockinfo, and the group by lists a name once however many records
        // share it.
        SetBoundSql(q,
                    QStringLiteral("select max(st.vc_stock_name) vc_stock_name from tpendsettle s,tstockinfo st ") +
                        In.MergedCondition + QStringLiteral(" and s.vc_inter_code=st.vc_inter_code(+)") +
                        QStringLiteral(" group by st.vc_stock_name"),
                    In.MergedBinds);
        bank::QueryRowsToList(q, names, u'|');
        return names.join(u',');
    }

    // A DVP record moves the fund's money between its DVP and main accounts.
    void DvpTransfer(TSlipPayee& out) const
    {
        out.Addition = T.FundName(fund);
        // Direction "1" brings money back, so the payee is the main account; "2" sends it out, so
        // the payee is the DVP account. With another direction the query stays empty and the
        // addition is the bare fund name.
        if (cash == QLatin1String("1")) {
            out.Addition += QStringLiteral("-从DVP账户划回至主账户");
            out.Query = OwnAccountQuery(fund, asset, In.Settings.groupByFund);
        } else if (cash == QLatin1String("2")) {
            out.Addition += QStringLiteral("-从主账户划至DVP账户款");
            out.Query = DvpAccountQuery(fund);
        }
    }

    // New issues: the subscription's own account, or the issuer's.
    void NewIssue(TSlipPayee& out) const
    {
        // The record is found by serial number, and totcdeskconfig maps its business flag and
        // market to the account class. The class thus comes from configuration, not from the
        // record's c_busin_class.
        const QString base = QStringLiteral("select ") + BankAccountColumns(QStringLiteral("o")) +
                             QStringLiteral(" from tbankaccount o, totcdeskconfig c, ") + pending +
                             QStringLiteral(" p where p.l_serial_no = :serial") +
                             QStringLiteral(" and c.l_busin_flag = p.l_busin_flag and c.c_market_no = p.c_market_no"
                                            " and o.c_busin_class = c.c_busin_class");
        const QVariantMap serial{{QStringLiteral("serial"), r.Int("l_serial_no")}};
        if (flag == 41501 || flag == 41507) {
            const QString mine = base + QStringLiteral(" and o.vc_id = :rival and ");
            QVariantMap values = serial;
            values.insert(QStringLiteral("rival"), rival);
            // First try: an account of this rival whose default fund list names the fund.
            out.Query = {mine + ListHolds(QStringLiteral("o.vc_default_fundids"), QString::number(fund)), values};
            // No such account, so take the one listed for fund -1. Only the text is replaced,
            // since both forms use the same :serial and :rival.
            if (T.FirstValue(CountOf(out.Query)).toInt() == 0)
                out.Query.Sql = mine + ListHolds(QStringLiteral("o.vc_default_fundids"), QStringLiteral("-1"));
            QString name = stockName, code = T.ReportCode(inter);
            if (In.PrintPurpose.trimmed() == QLatin1String("1")) {
                // With this setting the purpose shows the underlying security when there is one.
                // The addition further down still uses the record's own code.
                const QString under = T.Underlying(inter);
                if (!under.isEmpty()) {
                    name = T.StockName(under);
                    code = T.ReportCode(under);
                }
            }
            out.Purpose = direction + name + QLatin1Char('(') + code + QLatin1Char(')');
            if (In.AdditionPresent) {
                if (market == QLatin1String("1"))
                    out.Addition = QStringLiteral("请注明：") + r.Get("vc_stockholder_id").trimmed() + QLatin1Char(' ') +
                                   T.ReportCode(inter);
                else if (market == QLatin1String("2"))
                    out.Addition = QStringLiteral("请注明：B001999906WXFX") + T.ReportCode(inter);
            }
        } else {
            // The first try looks for an account filed under the security's report code with
            // subtype '2'.
            QVariantMap values = serial;
            values.insert(QStringLiteral("report_code"), T.ReportCode(inter));
            out.Query = {base + QStringLiteral(" and o.vc_id = :report_code and o.vc_sub_type = '2'"), values};
            // Otherwise use the account of the issuing company, subtype '1', with the company
            // number read from the security. The new values hold the serial alone because this
            // text has no :report_code.
            if (T.FirstValue(CountOf(out.Query)).toInt() == 0)
                out.Query = {base + QStringLiteral(" and o.vc_id = (select to_char(st.l_company_id) from ") +
                                 (In.History ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo")) +
                                 QStringLiteral(" st where st.vc_inter_code = p.vc_inter_code) and o.vc_sub_type = '1'"),
                             serial};
            out.Purpose = direction + stockName;
        }
    }

    void TimeDeposit(TSlipPayee& out) const
    {
        // Builds one select over a confirmation table and its matching instruction detail table,
        // joined on date, instruction number and modification index. Columns is a parameter so
        // that the same join serves both the account and the draw date.
        const auto detail = [&](const QString& Confirms, const QString& Details, const QString& Columns) {
            return QStringLiteral("select ") + Columns + QStringLiteral(" from ") + Details + QStringLiteral(" d, ") +
                   Confirms +
                   QStringLiteral(" o where d.l_date = o.l_date and d.l_daily_instruction_no = o.l_daily_instruction_no"
                                  " and d.l_index_daily_modify = o.l_index_daily_modify and to_char(o.l_confirm_no) = "
                                  ":original");
        };
        const QVariantMap values = Original();
        // The detail has no payment number, so both bank name columns hold the same text, and a
        // blank stands in for the interbank number to keep the five columns.
        const QString cols = QStringLiteral("d.vc_account_name, d.vc_bank_account, d.vc_minor_bank vc_bank_name, "
                                            "d.vc_minor_bank vc_bank_name_nopay, ' ' vc_IntraBank_no");
        // Current and history tables are united, so the rule does not depend on In.History.
        // :original occurs in both halves, and Prepare gives each parameter its value by name.
        out.Query = {detail(QStringLiteral("toutconfirm"), QStringLiteral("tinstructiondepositdetail"), cols) +
                         QStringLiteral(" union all ") +
                         detail(QStringLiteral("thisoutconfirm"), QStringLiteral("thisinstructiondepositdetail"), cols),
                     values};
        out.Purpose = stockName;
        if (inter == QLatin1String("860860CW")) {
            out.CommentSet = true;
            // No row gives an empty text, which converts to 0 and is treated like a missing date.
            const int draw = T.FirstValue({detail(QStringLiteral("toutconfirm"), QStringLiteral("tinstructiondepositdetail"),
                                                  QStringLiteral("d.l_draw_date")),
                                           values})
                                 .toInt();
            // The date is a yyyymmdd integer: 20270106 / 10000 is 2027, 20270106 / 100 % 100 is 1
            // and 20270106 % 100 is 6, padded to "支取时间：2027年01月06日".
            out.Comment = draw <= 0
                              ? QStringLiteral("支取时间另行通知")
                              : QStringLiteral("支取时间：") + QString::number(draw / 10000) + QStringLiteral("年") +
                                    QStringLiteral("%1").arg(draw / 100 % 100, 2, 10, QLatin1Char('0')) +
                                    QStringLiteral("月") + QStringLiteral("%1").arg(draw % 100, 2, 10, QLatin1Char('0')) +
                                    QStringLiteral("日");
        }
    }

    // Interbank deals: the counterparty's account, or the one the deal order names.
    void InterbankDeal(TSlipPayee& out) const
    {
        // The deal's rival and deal number, found from the record's original number. It is
        // embedded as a subselect both in the default select and in the deal order ones.
        const QString deal = QStringLiteral("(select b.l_trade_rival_no, b.vc_deal_no from tbankrealdeal b where "
                                            "to_char(b.l_serial_no) = :original)");
        out.Query = {
            QStringLiteral("select ") + BankAccountColumns(QStringLiteral("a")) + QStringLiteral(" from tbankaccount a, ") +
                deal +
                QStringLiteral(" d where a.vc_id = to_char(d.l_trade_rival_no) and a.c_busin_class in ('2','K', 'N')") +
                // A fund's own DVP account bears the fund's number, which a counterparty's may share.
                QStringLiteral(" and nvl(a.vc_sub_type, '1') <> '2'"),
            Original()};
        // With the link on, the account named in the deal order takes precedence over the
        // counterparty's registered one. Flag 40905 is left out and keeps the registered account.
        if (In.Settings.interbankLink.trimmed() == QLatin1String("1") && flag != 40905) {
            QString affiliates;
            const QString self = DealOrderTables(r.Int("l_trade_date"), GetBusinessDate(), affiliates);
            const auto order = [&](const QString& Table) {
                return QStringLiteral("select o.VC_CounterPty_Acc_Name vc_account_name, o.VC_CounterPty_Acc_No "
                                      "vc_bank_account, o.VC_CounterPty_Acc_Bank_Name vc_bank_name, "
                                      "o.VC_CounterPty_Acc_Bank_Name vc_bank_name_nopay, ' ' vc_IntraBank_no from ") +
                       Table + QStringLiteral(" o, ") + deal +
                       QStringLiteral(" d where o.vc_deal_no = d.vc_deal_no and o.l_date = ") +
                       QString::number(r.Int("l_trade_date"));
            };
            // Our own orders and the affiliates' are searched together, for the record's trade
            // date.
            const TPayeeQuery first{order(self) + QStringLiteral(" union all ") + order(affiliates), Original()};
            // The default select is replaced only when the order has a row, so a deal without one
            // still gets the registered account.
            if (T.FirstValue(CountOf(first)).toInt() > 0)
                out.Query = first;
        }
        // All flags but 41202 are done here; that one takes its purpose from the related 41203
        // record.
        if (flag != 41202) {
            out.Purpose = direction + groupStocks();
            return;
        }
        // Three columns travel as one text because FirstValue returns a single value: "3|5|1"
        // means settlement type 3, market 5, direction 1.
        const QString leg = T.FirstValue(
            {QStringLiteral(
                 "SELECT t.c_settle_type || '|' || t.c_market_no || '|' || t.c_entrust_direction FROM tpendsettle "
                 "t WHERE t.l_busin_flag=41203 and t.vc_original_no=:original"),
             Original()});
        // Without a 41203 record the payee select stands and the purpose stays empty.
        if (leg.isEmpty())
            return;
        const QStringList parts = leg.split(u'|');
        // Settlement type "3" makes this a move of the fund's own money to its DVP account, which
        // overrides the counterparty select built above. Other types keep that select and word the
        // purpose with the 41203 record's direction.
        if (parts.value(0).trimmed() != QLatin1String("3")) {
            out.Purpose = T.DirectionName(parts.value(1), parts.value(2)) + stockName;
        } else {
            out.Query = DvpAccountQuery(fund);
            out.Addition = T.FundName(fund) + QStringLiteral("-从主账户划至DVP账户");
        }
    }

    void AlterInvestClient(TSlipPayee& out) const
    {
        // The class 'H' account is filed under the contract number of the operation that the
        // record's original number confirms. Flag 41563 uses a separate account with "ST"
        // appended: contract 123 is looked up as "123ST".
        out.Query = {QStringLiteral("select ") + BankAccountColumns(QStringLiteral("b")) +
                         QStringLiteral(" from tbankaccount b, talterinvestclientoperate t where b.c_busin_class = 'H' and "
                                        "to_char(t.l_confirm_no) = :original and b.vc_id = to_char(t.l_contract_no)") +
                         (flag == 41563 ? QStringLiteral(" || 'ST'") : QString()),
                     Original()};
        out.Purpose = stockName + T.FlagName(flag);
    }

    // Pays the fund or asset unit on the receiving side of an internal transfer. The partner is
    // the 40101 record with the same original and relate numbers, and its combination gives the
    // asset unit.
    void TransferPartner(TSlipPayee& out) const
    {
        // The batch partner: the incoming leg of the same transfer.
        const QString partner = QStringLiteral(" from ") + pending +
                                QStringLiteral(" x, tcombi k where k.l_combi_id = x.l_basecombi_id and x.l_busin_flag = "
                                               "40101 and x.vc_original_no = :original and x.l_relate_no = ") +
                                QString::number(r.Int("l_relate_no"));
        const QString ids = T.FirstValue(
            {QStringLiteral("select x.l_fund_id || '|' || k.l_asset_id") + partner, Original()});
        // Without a partner there is no account to pay, so the Supported flag set by
        // BuildSlipPayee is taken back.
        if (ids.isEmpty()) {
            out.Supported = false;
            return;
        }
        const QStringList p = ids.split(u'|');
        // "12|34" splits into fund 12 and asset unit 34, which are the partner's and not this
        // record's own.
        out.Query = OwnAccountQuery(p.value(0).toInt(), p.value(1).toInt(), In.Settings.groupByFund);
        const int old = r.Int("l_old_busin_flag");
        // The purpose names the business the transfer came from, not the transfer flag itself.
        out.Purpose = T.FlagName(old);
        // For 40126 the memo of the underlying business is added after an underscore, if it has
        // one.
        if (old == 40126) {
            const QString memo = T.FirstValue({QStringLiteral("select vc_memo from tnoninvestbusiness where l_busin_flag = "
                                                              "40126 and to_char(l_busin_no) = :original"),
                                               Original()})
                                     .trimmed();
            if (!memo.isEmpty())
                out.Purpose += QLatin1Char('_') + memo;
        }
    }

    // Fees and the like: the class-M account kept for the business.
    void BusinessAccount(TSlipPayee& out) const
    {
        out.Query.Sql = QStringLiteral("select ") + BankAccountColumns(QStringLiteral("b")) +
                        QStringLiteral(" from tbankaccount b where b.c_busin_class = 'M' and ") +
                        ListHolds(QStringLiteral("b.vc_sub_type"), QString::number(flag));
        // Apart from 40108, the account's fund list must name this fund or -1, the entry that
        // stands for funds in general. Flag 40108 takes an account by its business alone. The text
        // has no placeholders, so Values stays empty.
        if (flag != 40108)
            out.Query.Sql += QStringLiteral(" and (") + ListHolds(QStringLiteral("b.vc_id"), QString::number(fund)) +
                             QStringLiteral(" or ") + ListHolds(QStringLiteral("b.vc_id"), QStringLiteral("-1")) +
                             QLatin1Char(')');
        out.Purpose = T.FlagName(flag);
    }

    void TaNetting(TSlipPayee& out) const
    {
        out.Query.Sql = QStringLiteral("select ") + BankAccountColumns(QStringLiteral("b")) +
                        QStringLiteral(" from tbankaccount b where b.c_busin_class = 'L' and ") +
                        ListHolds(QStringLiteral("b.vc_id"), QString::number(fund));
        // A fund whose settlement type is not "0" gets the netting text in place of the business
        // name.
        out.Purpose = T.TaSettleType(fund) != QLatin1String("0") ? QStringLiteral("TA申购赎回轧差冲现") : T.FlagName(flag);
    }

    void SavingsBond(TSlipPayee& out) const
    {
        const QString confirms = In.History ? QStringLiteral("thisoutconfirm") : QStringLiteral("toutconfirm");
        // The account comes from the confirmation itself; tbankaccount adds just the payment and
        // interbank numbers. The left join keeps the payee row when no registered account matches
        // on bank, number and name, and the nvl then leaves the bank name without a suffix.
        out.Query.Sql =
            QStringLiteral(
                "select c.vc_account_name, c.vc_account_no vc_bank_account, c.vc_minor_bank || case "
                "when nvl(length(trim(b.vc_pay_no)), 0) > 0 then '(支付系统号:' || b.vc_pay_no || ')' else '' end "
                "vc_bank_name, c.vc_minor_bank vc_bank_name_nopay, b.vc_intrabank_no vc_IntraBank_no "
                "from ") +
            confirms +
            QStringLiteral(" c left join tbankaccount b on trim(b.vc_bank_name) = trim(c.vc_minor_bank) and "
                           "trim(b.vc_account) = trim(c.vc_account_no) and trim(b.vc_account_name) = "
                           "trim(c.vc_account_name) where to_char(c.l_confirm_no) = :original and c.l_date = ") +
            QString::number(r.Int("l_trade_date"));
        out.Query.Values = Original();
        out.Purpose = flag == 72421 ? QStringLiteral("买入凭证式国债缴款") : QStringLiteral("买入凭证式国债补缴款");
    }
};

}  // namespace

void TPayeeQuery::Prepare(TKwDataSet& Query, const QString& Head, const QString& Tail, const QVariantMap& Extra) const
{
    // The text goes in first, because the loop below fills the parameters of this statement.
    Query.SetSQLText(Head + Sql + Tail);
    for (TKwParam& p : Query.Params()) {
        // Names are lowered before the lookup, so keys in Values and Extra must be lower case.
        // Extra wins over Values for the same name, and a name in neither gets an invalid
        // QVariant.
        const QString name = p.Name.toLower();
        p.Value = Extra.contains(name) ? Extra.value(name) : Values.value(name);
    }
}

TSlipPayeeTexts CacheSlipPayeeTexts()
{
    TSlipPayeeTexts t;
    // Gives null both when the cache is not available and when it is asked without one; the
    // callers below turn a null into an empty text.
    const auto stock = [](const QString& Inter) -> const RStockinfo* {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        return stocks.get() ? stocks->GetStock(Inter.trimmed()) : nullptr;
    };
    t.DirectionName = [](const QString& Market, const QString& Direction) {
        return ::DirectionName(Market.trimmed(), Direction.trimmed()).trimmed();
    };
    t.StockName = [](const QString& Inter) { return ::StockName(Inter.trimmed()).trimmed(); };
    // stock is captured by copy because the returned functions outlive this one.
    t.ReportCode = [stock](const QString& Inter) {
        const RStockinfo* s = stock(Inter);
        return s ? GbkDecode(QByteArrayView(s->ReportCode)).trimmed() : QString();
    };
    t.Underlying = [stock](const QString& Inter) {
        const RStockinfo* s = stock(Inter);
        return s ? GbkDecode(QByteArrayView(s->ActualCode)).trimmed() : QString();
    };
    t.FlagName = [](int Flag) {
        TMemStoreRef<IBusinFlag> flags("BusinFlag");
        QString name;
        // Without the cache the name stays empty instead of failing.
        if (flags.get())
            flags->GetBusinFlagName(Flag, name);
        return name.trimmed();
    };
    t.FundName = [](int Fund) { return ::FundName(Fund).trimmed(); };
    // Runs a select and gives its first field as text. There is no catch here, so a failing select
    // passes through BuildSlipPayee to its caller.
    const auto first = [](const TPayeeQuery& Select) {
        TKWQuery q;
        q.SetSyncReq(true);
        Select.Prepare(q, QString(), QString());
        q.Open();
        return q.RecordCount() == 0 ? QString() : q.Fields(0).AsString();
    };
    t.BusinType = [first](int Flag) {
        return first({QStringLiteral("select c_busin_type from tbusinflag where l_busin_flag = :flag"),
                      {{QStringLiteral("flag"), Flag}}})
            .trimmed();
    };
    t.TaSettleType = [first](int Fund) {
        // The nvl makes an unset type read as "0", the value TaNetting tests for.
        return first({QStringLiteral("select nvl(c_tasettle_type, '0') from tfundinfo where l_fund_id = :fund"),
                      {{QStringLiteral("fund"), Fund}}})
            .trimmed();
    };
    t.FirstValue = first;
    return t;
}

TSlipPayee BuildSlipPayee(const TSlipPayeeInput& In, const TSlipPayeeTexts& T)
{
    const TPayeeCase c{In, T, In.Row};
    TSlipPayee out;
    // Set ahead of the chain so that a rule can withdraw it, as TransferPartner does, and the last
    // branch can clear it.
    out.Supported = true;
    const int flag = c.flag;
    // DVP comes first because it settles the payee whatever the business flag. The flag rules for
    // new issues and deposits follow, ahead of the class rule, which would otherwise take such
    // records when their class is E or I.
    if (IsDvpRecord(In.Row))
        c.DvpTransfer(out);
    else if (FlagIn(flag, {41501, 41507, 41534, 41545}))
        c.NewIssue(out);
    else if (flag == 40227)
        c.TimeDeposit(out);
    else if ((c.cls == QLatin1String("E") || c.cls == QLatin1String("I")) && c.market != QLatin1String("5")) {
        out.Query = RivalAccountQuery(c.cls, c.rival);
        out.Purpose = c.direction + c.stockName;
    } else if (c.market == QLatin1String("5") && FlagIn(flag, {40901, 41201, 41203, 40905, 41202, 40911}))
        c.InterbankDeal(out);
    else if (FlagIn(flag, {40335, 40321, 40347, 40336, 40338})) {
        out.Query = RivalAccountQuery(c.cls, c.rival);
        out.Purpose = c.groupStocks() + c.direction;
    } else if (flag == 41560 || flag == 41563)
        c.AlterInvestClient(out);
    else if (flag == 40102)
        c.TransferPartner(out);
    else if (T.BusinType(flag) == QLatin1String("d"))
        c.BusinessAccount(out);
    else if (flag == 71903 || flag == 71909)
        c.TaNetting(out);
    else if (flag == 72421 || flag == 72433)
        c.SavingsBond(out);
    else
        out.Supported = false;
    return out;
}

QString SlipPayeeBankName(const TSettleRecord& Row, bool History, const QString& InterbankLink, const QString& GroupByFund)
{
    try {
        // Merged stays false, so a record is judged alone. The purposes are worked out as well and
        // then dropped.
        TSlipPayeeInput in;
        in.Row = Row;
        in.History = History;
        in.Settings.interbankLink = InterbankLink;
        in.Settings.groupByFund = GroupByFund;
        const TSlipPayee p = BuildSlipPayee(in, CacheSlipPayeeTexts());
        // An unsupported business and a rule that set no select both end here, since wrapping an
        // empty text would not make a valid statement.
        if (!p.Supported || p.Query.IsEmpty())
            return {};
        TKWQuery q;
        q.SetSyncReq(true);
        // The whole payee select becomes a subselect, which works because each rule names its bank
        // column vc_bank_name_nopay.
        p.Query.Prepare(q, QStringLiteral("select vc_bank_name_nopay from ("), QStringLiteral(")"));
        q.Open();
        return q.RecordCount() == 0 ? QString() : q.Fields(0).AsString().trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace otc

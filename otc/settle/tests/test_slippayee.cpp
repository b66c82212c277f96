// A slip's payee and purpose against the demo back office: a record per rule, its payee query
// run as the payee dialog runs it, and the records no rule takes.
#include "otc/settle/slippayee.h"

#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

using namespace otc;

namespace {

// Fixture over the seeded demo back office. A test changes rows through bo_, reads one settlement
// record with Record, passes it to BuildSlipPayee and compares what FirstRow fetches. Record takes
// a snapshot of the row as text, so a statement that changes the settlement row has to run before
// it.
class SlipPayee : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tstockinfo,tbusinflag,tentrustdirection"));
        ActAs(QStringLiteral("1"));
        // A bank account of counterparty 1, whose deals' orders name theirs.
        bo_.exec(QStringLiteral(
            "insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, c_busin_class, "
            "vc_sub_type, c_trustee, vc_pay_no, vc_intrabank_no) values (1001, '1', '东江银行股份有限公司', "
            "'东江银行资金清算部', '6222010000001', '2', '1', '1', '313100000001', '31310001')"));
    }
    static QString FirstRow(const TPayeeQuery& Select)
    {
        TKWQuery q;
        // The query is run as an inner table: Prepare gets the text to put before it and the
        // closing bracket to put after it. Each rule's query therefore has to offer these four
        // column names, and the outer list fixes the order of the cells.
        Select.Prepare(q, QStringLiteral("select vc_bank_account, vc_account_name, vc_bank_name, vc_bank_name_nopay from ("),
                       QStringLiteral(")"));
        q.Open();
        if (q.RecordCount() == 0)
            return QStringLiteral("<none>");
        QStringList cells;
        // Trimming keeps padding of fixed-width columns out of the comparison.
        for (int c = 0; c < q.FieldCount(); ++c)
            cells << q.Fields(c).AsString().trimmed();
        return cells.join(u'|');
    }
    // The record as the desk's list gives it.
    static TSettleRecord Record(int Serial)
    {
        TKWQuery q;
        // The join with tcombi supplies l_asset_id, and the business flag is selected a second
        // time as l_old_busin_flag. It is an inner join, so a settlement whose base combi is not
        // in tcombi gives no row.
        q.SetSQLText(QStringLiteral("select s.*, c.l_asset_id, s.l_busin_flag l_old_busin_flag from tpendsettle s, tcombi c "
                                    "where c.l_combi_id = s.l_basecombi_id and s.l_serial_no = ") +
                     QString::number(Serial));
        q.Open();
        TSettleRecord r;
        // Names are lowered because the database may report them in capitals, while the tests set
        // and name the record's fields in lower case, such as l_trade_rival_no.
        for (int c = 0; c < q.FieldCount(); ++c)
            r.Set(q.Fields(c).FieldName().toLower(), q.Fields(c).AsString());
        return r;
    }
};

// The cases share one database and run in the order listed, and a setup statement stays in force
// for those after it. Record 192401 shows this: the case that pays out reads it as seeded, and a
// later case sets its cash direction to 0. Swapping the two would break the first.
TEST_F(SlipPayee, EachRuleNamesItsPayeeAndPurpose)
{
    // Accounts the demo does not seed, for the rules that need them.
    bo_.exec(QStringLiteral(
        "insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, c_busin_class, "
        "vc_sub_type, vc_default_fundids) values "
        "(99201, '0', '承销商甲', '甲银行', 'IPO-ALL', 'W', '1', '-1'), "
        "(99202, '2', 'TA清算户', '乙银行', 'TA-2', 'L', '1', ''), "
        "(99203, '-1', '非投资户', '丙银行', 'M-ALL', 'M', '40101,40108', '')"));
    const struct {
        const char* name;
        int serial;
        const char* setup;  // run before the record is read
        // Goes into Settings.groupByFund. Record 192412 runs with "1" and with "2" to show that
        // this value alone moves the payee from the fund's trust account to the unit's.
        const char* p40711;
        // Goes into Settings.interbankLink; the repo case needs "1" to reach the deal order's
        // account.
        const char* p40503;
        // Null asks only that the purpose is not empty, while "" asks for an empty one, so the two
        // must not be swapped.
        const char* purpose;
        // Null skips the check and "" asks for an empty addition.
        const char* addition;
        // Null is a third choice: the row is then compared by its account number alone.
        const char* payee;  // the query's first row, "" for no query
    } cases[] = {
        {"DVP paying out: the fund's DVP account", 192401, nullptr, "1", "0", "", "恒远稳健增长混合-从主账户划至DVP账户款",
         "2000100010001|恒远稳健增长混合DVP资金户|中央国债登记结算有限责任公司(支付系统号:900100000001)|"
         "中央国债登记结算有限责任公司"},
        {"DVP paid in, 40711 \"1\": the fund's trust account", 192412, nullptr, "1", "0", "",
         "恒远价值精选股票-从DVP账户划回至主账户",
         "955820001|恒远价值精选股票托管户|中国银行上海分行(支付系统号:104290000013)|中国银行上海分行"},
        {"DVP paid in, 40711 \"2\": the unit's account", 192412, nullptr, "2", "0", "",
         "恒远价值精选股票-从DVP账户划回至主账户", nullptr},
        {"DVP without a cash direction: the fund alone", 192401,
         "update tpendsettle set c_cash_direction = '0' where l_serial_no = 192401", "1", "0", "", "恒远稳健增长混合", ""},
        {"interbank repo, 40503 \"1\": the account on the deal order", 192402,
         "update tpendsettle set c_cash_direction = '2' where l_serial_no = 192402", "1", "1", nullptr, "",
         "6222000100020003|东江银行股份有限公司|东江银行总行营业部|东江银行总行营业部"},
        {"offline IPO: accounts for every fund when none names the fund", 192411,
         "update tpendsettle set l_trade_rival_no = 0, vc_stockholder_id = 'A000000001', vc_inter_code = '600000SS' "
         "where l_serial_no = 192411",
         "1", "0", nullptr, "请注明：A000000001 600000", "IPO-ALL|承销商甲|甲银行|甲银行"},
        {"underwriting: the counterparty's account of the class", 192415,
         "update tpendsettle set c_settle_type = '1' where l_serial_no = 192415", "1", "0", nullptr, "",
         "6222010000001|东江银行股份有限公司|东江银行资金清算部(支付系统号:313100000001)|东江银行资金清算部"},
        {"TA dividend: the fund's clearing account, the flag's name", 192406, nullptr, "1", "0", "开放式基金现金分红", "",
         "TA-2|TA清算户|乙银行|乙银行"},
        {"transfer out: the incoming leg's own account", 192407, nullptr, "1", "0", "非投资资金减少", "",
         "955820001|恒远价值精选股票托管户|中国银行上海分行(支付系统号:104290000013)|中国银行上海分行"},
        {"transfer in, non-investment: class M of every fund", 192408, nullptr, "1", "0", "非投资资金增加", "",
         "M-ALL|非投资户|丙银行|丙银行"},
    };
    for (const auto& c : cases) {
        // The change has to be in the table before Record reads the row, or the rule would be
        // chosen from the old values.
        if (c.setup)
            bo_.exec(QString::fromUtf8(c.setup));
        TSlipPayeeInput in;
        in.Row = Record(c.serial);
        in.Settings.groupByFund = QString::fromLatin1(c.p40711);
        in.Settings.interbankLink = QString::fromLatin1(c.p40503);
        const TSlipPayee p = BuildSlipPayee(in, CacheSlipPayeeTexts());
        // Supported and an empty query are separate answers: the DVP record without a cash
        // direction has a rule, and so is supported, but names no payee.
        EXPECT_TRUE(p.Supported) << c.name;
        if (c.purpose) {
            EXPECT_EQ(p.Purpose, QString::fromUtf8(c.purpose)) << c.name;
        } else {
            EXPECT_FALSE(p.Purpose.isEmpty()) << c.name << ": the direction and the security";
        }
        if (c.addition) {
            // In the offline IPO case the holder A000000001 and the code 600000SS give
            // "请注明：A000000001 600000": the two letters of the market are left off the code.
            EXPECT_EQ(p.Addition, QString::fromUtf8(c.addition)) << c.name;
        }
        if (!c.payee) {
            // The bar belongs to the prefix, so the whole account number has to match and not just
            // its beginning. The names and banks behind it are left open.
            EXPECT_TRUE(FirstRow(p.Query).startsWith(QStringLiteral("6222210001|")))
                << c.name << FirstRow(p.Query).toStdString();
        } else if (!*c.payee) {
            // An empty query is tested as such and not run, since FirstRow would put nothing
            // between the brackets of its outer select.
            EXPECT_TRUE(p.Query.IsEmpty()) << c.name;
        } else {
            EXPECT_EQ(FirstRow(p.Query), QString::fromUtf8(c.payee)) << c.name;
        }
    }
}

// Record 192402 pays the account on its deal order in the table above. Here the counterparty's own
// account from SetUp is expected for two separate reasons: first the interbank setting is off
// while the order exists, then the setting is on but the order is gone.
TEST_F(SlipPayee, TheCounterpartysBankAccountWhenTheDealOrderHasNone)
{
    // Same cash direction as in the repo case above, so the setting and the order are what differ
    // between the two tests.
    bo_.exec(QStringLiteral("update tpendsettle set c_cash_direction = '2' where l_serial_no = 192402"));
    // The third cell joins the bank name and the payment number: SetUp stored 东江银行资金清算部 and
    // 313100000001, which come back as one text with the number in brackets. The fourth cell is
    // the name alone. For an account without a payment number both cells are equal.
    const QString bank = QStringLiteral(
        "6222010000001|东江银行股份有限公司|东江银行资金清算部(支付系统号:313100000001)|东江银行资金清算部");
    TSlipPayeeInput in;
    in.Row = Record(192402);
    in.Settings.interbankLink = QStringLiteral("0");
    EXPECT_EQ(FirstRow(BuildSlipPayee(in, CacheSlipPayeeTexts()).Query), bank)
        << "without the interbank interface the deal order is not read";
    // Deleted only after the first expectation, which has to show that the setting alone is enough
    // to pass over an existing order. The record need not be read again, as the order is not part
    // of it.
    bo_.exec(QStringLiteral("delete from tbankselforder where vc_deal_no = 'TARN192452'"));
    in.Settings.interbankLink = QStringLiteral("1");
    EXPECT_EQ(FirstRow(BuildSlipPayee(in, CacheSlipPayeeTexts()).Query), bank);
}

// A refused record is told by Supported being false; its query and texts are not looked at. The
// last case removes 192408, the incoming leg whose account 192407 pays in the test of the rules.
TEST_F(SlipPayee, RecordsWithoutARuleAreRefused)
{
    const struct {
        const char* name;
        int serial;
        const char* setup;
    } cases[] = {
        {"a fixed deposit placed", 192409, nullptr},
        {"an exchange bond outside the rules", 192413,
         "update tpendsettle set c_market_no = '1', c_settle_type = '1' where l_serial_no = 192413"},
        {"a transfer out without its incoming leg", 192407, "delete from tpendsettle where l_serial_no = 192408"},
    };
    for (const auto& c : cases) {
        if (c.setup)
            bo_.exec(QString::fromUtf8(c.setup));
        TSlipPayeeInput in;
        in.Row = Record(c.serial);
        EXPECT_FALSE(BuildSlipPayee(in, CacheSlipPayeeTexts()).Supported) << c.name;
    }
}

TEST_F(SlipPayee, TheDeskShowsThePayeesBankWithoutItsNumber)
{
    // The same record yields "中央国债登记结算有限责任公司(支付系统号:900100000001)" in the third cell of its payee
    // row; the desk's text is the name without the bracket.
    EXPECT_EQ(SlipPayeeBankName(Record(192401), false, QStringLiteral("0"), QStringLiteral("1")),
              QStringLiteral("中央国债登记结算有限责任公司"));
    // Record 192409 is the fixed deposit refused above, and the answer for it is an empty string.
    EXPECT_EQ(SlipPayeeBankName(Record(192409), false, QStringLiteral("0"), QStringLiteral("1")), QString())
        << "no rule, no bank";
}

// The rules whose payee stands on a confirmation, a deposit instruction or an investment
// client, and a merged interbank slip's purpose.
TEST_F(SlipPayee, ConfirmationsDepositsClientsAndMergedSlips)
{
    // The date is selected from the settlement itself, so the row fits whatever date the demo data
    // carry. Instruction 9901 with modify index 1 is the pair that ties this confirmation to the
    // deposit detail inserted next.
    bo_.exec(QStringLiteral(
        "insert into toutconfirm (l_date, l_confirm_no, l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
        "l_basecombi_id, vc_inter_code, c_entrust_direction, vc_account_name, vc_account_no, vc_minor_bank) "
        "select l_date, 192481, 9901, 1, 1, 121, ' ', '1', '存款行', 'DEP-1', '存款行上海分行' from tpendsettle "
        "where l_serial_no = 192410"));
    // Carries the same date, instruction 9901 and index 1 as the confirmation. Its draw date
    // 20270315 is what the slip's comment is checked against at the end of the test.
    bo_.exec(QStringLiteral(
        "insert into tinstructiondepositdetail (l_date, l_daily_instruction_no, l_index_daily_modify, l_draw_date, "
        "vc_bank_account, vc_account_name, vc_minor_bank) select l_date, 9901, 1, 20270315, 'DEP-1', '存款行', "
        "'存款行上海分行' from tpendsettle where l_serial_no = 192410"));
    bo_.exec(QStringLiteral("update tpendsettle set vc_inter_code = '860860CW' where l_serial_no = 192410"));
    // Ties confirmation 192456 to contract 77. The client's account is then expected under the
    // contract number followed by ST, which is why the next insert uses the owner '77ST'.
    bo_.exec(QStringLiteral("insert into talterinvestclientoperate (l_confirm_no, l_contract_no) values (192456, 77)"));
    bo_.exec(QStringLiteral(
        "insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, c_busin_class, "
        "vc_sub_type) values (99211, '77ST', '委托人乙', '丁银行', 'H-77ST', 'H', '1'), "
        "(99212, '1', '交易对手E', '戊银行', 'E-1', 'E', '1')"));
    // Record 192410 serves two cases: first as a deposit with its seeded flag, then with flag
    // 72421 as a certificate bond. The change stays in the table, so the deposit has to come
    // first.
    const struct {
        const char* name;
        int serial;
        const char* setup;
        const char* purpose;  // null: not checked
        const char* payee;
    } cases[] = {
        {"a deposit falling due: the account on its instruction", 192410, nullptr, nullptr,
         "DEP-1|存款行|存款行上海分行|存款行上海分行"},
        {"class E outside the interbank market: the counterparty's", 192413,
         "update tpendsettle set c_busin_class = 'E', c_market_no = '1', c_settle_type = '1' where l_serial_no = 192413",
         nullptr, "E-1|交易对手E|戊银行|戊银行"},
        {"an investment client's supplement: its contract's ST account", 192415,
         "update tpendsettle set l_busin_flag = 41563, c_settle_type = '1' where l_serial_no = 192415", nullptr,
         "H-77ST|委托人乙|丁银行|丁银行"},
        {"a certificate bond bought: the account on the confirmation", 192410,
         "update tpendsettle set l_busin_flag = 72421 where l_serial_no = 192410", "买入凭证式国债缴款",
         "DEP-1|存款行|存款行上海分行|存款行上海分行"},
    };
    for (const auto& c : cases) {
        if (c.setup)
            bo_.exec(QString::fromUtf8(c.setup));
        // The settings stay as constructed here; only the record differs between the cases.
        TSlipPayeeInput in;
        in.Row = Record(c.serial);
        const TSlipPayee p = BuildSlipPayee(in, CacheSlipPayeeTexts());
        EXPECT_TRUE(p.Supported) << c.name;
        if (c.purpose) {
            EXPECT_EQ(p.Purpose, QString::fromUtf8(c.purpose)) << c.name;
        }
        EXPECT_EQ(FirstRow(p.Query), QString::fromUtf8(c.payee)) << c.name;
    }

    // The draw date of a certificate deposit goes into the slip's comment.
    TSlipPayeeInput deposit;
    // Replaces the flag 72421 left by the last case, and has to run before the record is read.
    bo_.exec(QStringLiteral("update tpendsettle set l_busin_flag = 40227 where l_serial_no = 192410"));
    deposit.Row = Record(192410);
    EXPECT_EQ(BuildSlipPayee(deposit, CacheSlipPayeeTexts()).Comment, QStringLiteral("支取时间：2027年03月15日"));
    bo_.exec(QStringLiteral("update tinstructiondepositdetail set l_draw_date = 0 where l_daily_instruction_no = 9901"));
    // A draw date of 0 stands for a date not yet fixed, and the comment then says that it will be
    // notified separately. The record read earlier still serves, because the date is taken from
    // the deposit detail.
    EXPECT_EQ(BuildSlipPayee(deposit, CacheSlipPayeeTexts()).Comment, QStringLiteral("支取时间另行通知"));

    // A merged interbank slip names every bond of the group.
    TSlipPayeeInput merged;
    merged.Row = Record(192402);
    merged.Merged = true;
    // The condition is a ready where clause with a leading blank, and it names the settlement
    // table by the alias s.
    merged.MergedCondition = QStringLiteral(" where s.l_serial_no in (192401, 192402)");
    const TSlipPayee m = BuildSlipPayee(merged, CacheSlipPayeeTexts());
    // Both orders are accepted, as the test does not require the bonds in a fixed sequence. Only
    // the end of the purpose is compared.
    EXPECT_TRUE(m.Purpose.endsWith(QStringLiteral("24国开05,24附息国债01")) ||
                m.Purpose.endsWith(QStringLiteral("24附息国债01,24国开05")))
        << m.Purpose.toStdString();
}

// A counterparty's code is bound: one with quotes finds its account and the statement stays
// the same whatever the code holds.
TEST_F(SlipPayee, ACounterpartyCodeWithQuotesFindsItsAccountThroughTheSameStatement)
{
    // Brings the record under the class E rule, which looks the account up by the counterparty's
    // code.
    bo_.exec(QStringLiteral("update tpendsettle set c_busin_class = 'E', c_market_no = '1', c_settle_type = '1' "
                            "where l_serial_no = 192413"));
    TSlipPayeeInput plain;
    plain.Row = Record(192413);
    // Only the copy in memory gets the new code; the row in tpendsettle keeps its own.
    plain.Row.Set(QStringLiteral("l_trade_rival_no"), QStringLiteral("AW"));
    // The statement built for a code without quotes is the yardstick: if a code were written into
    // the text, the later statements would differ from it.
    const QString statement = BuildSlipPayee(plain, CacheSlipPayeeTexts()).Query.Sql;
    int serial = 99230;
    // The quote stands in the middle, at the start and at the end.
    for (const char* code : {"A'W", "'AW", "AW'"}) {
        const QString rival = QString::fromLatin1(code), n = QString::number(++serial);
        // This insert does write the code into its text, so its quotes are doubled: A'W becomes
        // 'A''W'. The first code gets serial 99231, hence account E-99231 and name 对手99231, so
        // each code has an account that no other can match.
        bo_.exec(QStringLiteral("insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, "
                                "c_busin_class, vc_sub_type) values (%1, '%2', '对手%1', '辛银行', 'E-%1', 'E', '1')")
                     .arg(n, QString(rival).replace(QStringLiteral("'"), QStringLiteral("''"))));
        TSlipPayeeInput in = plain;
        in.Row.Set(QStringLiteral("l_trade_rival_no"), rival);
        const TSlipPayee p = BuildSlipPayee(in, CacheSlipPayeeTexts());
        EXPECT_EQ(FirstRow(p.Query), QStringLiteral("E-%1|对手%1|辛银行|辛银行").arg(n)) << code;
        EXPECT_EQ(p.Query.Sql, statement) << code;
    }
}

// Placings paid to the account kept under the security's code, else to its issuer's.
TEST_F(SlipPayee, APlacingPaysTheCodesAccountElseTheIssuers)
{
    // The key settle_41534_1_W repeats the flag, market and class that the row also holds in
    // columns of their own.
    bo_.exec(QStringLiteral(
        "insert into totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class, "
        "c_cahsettle_flag, c_secrsettle_flag) values ('settle_41534_1_W', '', '配售交收', 41534, '1', 'W', '1', '1')"));
    bo_.exec(QStringLiteral("update tpendsettle set l_busin_flag = 41534, vc_inter_code = '600000SS' where l_serial_no = "
                            "192411"));
    // Changed after SetUp has refreshed the memory store with tstockinfo and without another
    // refresh, so the new issuer has to be found all the same.
    bo_.exec(QStringLiteral("update tstockinfo set l_company_id = 9001 where vc_inter_code = '600000SS'"));
    // The issuer's account is kept under the company number 9001, the other under 600000, the
    // security's code without its SS. Both exist at first, so the first expectation proves which
    // one goes before the other.
    bo_.exec(QStringLiteral(
        "insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, c_busin_class, "
        "vc_sub_type) values (99221, '9001', '发行人', '己银行', 'ISSUER', 'W', '1'), "
        "(99222, '600000', '主承销商', '庚银行', 'CODE', 'W', '2')"));
    TSlipPayeeInput in;
    in.Row = Record(192411);
    EXPECT_EQ(FirstRow(BuildSlipPayee(in, CacheSlipPayeeTexts()).Query), QStringLiteral("CODE|主承销商|庚银行|庚银行"));
    // With the code's account gone, the same record has to fall back to the issuer's.
    bo_.exec(QStringLiteral("delete from tbankaccount where l_serial_no = 99222"));
    EXPECT_EQ(FirstRow(BuildSlipPayee(in, CacheSlipPayeeTexts()).Query), QStringLiteral("ISSUER|发行人|己银行|己银行"));
}

}  // namespace

// The look-ups of a transfer command over the demo back office, one small fixture per
// business class and account scope: the fax document path, the deposit terms, the bond
// trustee, the bank accounts and the custodian, each written at its offset.
#include "orders/posttrade/directcashtransfer.h"

#include "framework/data/query/kwdataset.h"
#include "orders/services/entrust/tests/orderdesk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>

using namespace orders;

namespace {

// Holds one transfer context wired to the demo database. The look-ups send their queries through
// OnOpenQuery, report through OnWriteLog and leave their results in cmd_, where the tests read
// them by offset. Tests prepare rows with Run, which goes to the database directly and not through
// the context.
class CashLookups : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        c_.BusinDate = 20261230;
        // The context gets pointers to the fixture's own data sets. They are declared before c_,
        // so they are destroyed after it.
        c_.DataSets = {&rows_, &scratch_};
        // The same two data sets serve query after query, so a set is closed before its new SQL is
        // put in and opened.
        c_.OnOpenQuery = [](const QString& Sql, TKwDataSet* D) {
            D->Close();
            D->SetSyncReq(true);
            D->SetSQLText(Sql);
            D->Open();
        };
        // The first argument is dropped and the texts are kept in order; several tests can see a
        // step of a look-up only through these lines.
        c_.OnWriteLog = [this](int, const QString& Text) { log_ << Text; };
        // The business date comes from the demo database itself, so rows the tests insert with it
        // fall on the day the office regards as current.
        c_.BusinDate = bo_.office().database().scalar(QStringLiteral("select l_init_date from tsysteminfo")).toInt();
    }
    void Run(const QString& Sql) { bo_.office().database().exec(Sql); }
    TKwDataSet rows_, scratch_;
    TCashTransferContext c_;
    QStringList log_;
    TCmdInfoRecord cmd_;
    QString error_;
};

// Follows one document through three states: path built but file absent, file present, and no
// template for the class. After that come the classes that take the caller's path or none.
TEST_F(CashLookups, FaxDocumentPathByClass)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString templ = folder.filePath(QStringLiteral("申购模板.doc"));
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(templ).open(QIODevice::WriteOnly);
    // The slash and the colon are there on purpose: they cannot stand in a file name, and the
    // expected path below has the issuer's name without them.
    Run(QStringLiteral(
        "update tissuer set vc_issuer_name = '明川/基金:管理', vc_fax = '0755-1228' where l_issuer_id = 9102"));
    // The demo's fax-form rows give way to this test's one.
    Run(QStringLiteral("delete from tinterfacepath where c_interface_type = '8'"));
    Run(QStringLiteral("insert into tinterfacepath (c_interface_type, c_interface_subtype, vc_path) values ('8', '1', '%1')")
            .arg(templ));
    cmd_.SetText(124, QStringLiteral("明川稳健债券"));
    cmd_.SetText(24, QStringLiteral("恒远稳健增长混合"));
    cmd_.SetText(32, QStringLiteral("111"));
    // The name is joined from the issuer, field 124, the business word, field 24, the two numbers
    // 7 and 1 of the call, and field 32. Its parts are separated by backslashes, and it ends in
    // ".docx" although the template is a ".doc".
    const QString relative = QStringLiteral(
                                 "faxclient_%1\\发送申请传真\\明川基金管理_明川稳健债券_申购_恒远稳健增长混合_7_1_111.docx")
                                 .arg(c_.BusinDate);

    // "p": subtype "1"; the document kept only once it exists beside the template.
    cmd_.SetText(128, QStringLiteral("p"));
    ASSERT_TRUE(GetBillPath(c_, QStringLiteral("270001OF"), QStringLiteral("申购"), 7, 1, QStringLiteral("A"), QString(),
                            cmd_, error_))
        << error_.toStdString();
    // A missing document is no failure: the call succeeds, leaves field 360 empty and still fills
    // the fax number. The path it looked for shows up just in the log.
    EXPECT_EQ(cmd_.Text(360), QString());
    EXPECT_EQ(cmd_.Text(308), QStringLiteral("0755-1228"));
    EXPECT_TRUE(log_.contains(QStringLiteral("拼接完成的路径：") + relative)) << log_.join(QLatin1Char('\n')).toStdString();
    // The expected path is kept with backslashes, so they are turned into slashes to create the
    // file on disk next to the template.
    const QString beside = folder.path() + QLatin1Char('/') + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(beside).path()));
    QFile(beside).open(QIODevice::WriteOnly);
    // The same call with the same arguments; only the file is new, so the filled field is due to
    // its existence.
    ASSERT_TRUE(GetBillPath(c_, QStringLiteral("270001OF"), QStringLiteral("申购"), 7, 1, QStringLiteral("A"), QString(),
                            cmd_, error_));
    EXPECT_EQ(cmd_.Text(360), relative);

    // "q" has no template row: emptied, and the empty path logged.
    cmd_.SetText(128, QStringLiteral("q"));
    // Cleared so that the line looked for below must come from the next call. Field 360 is not
    // cleared: it still holds the path found above, so its being empty afterwards shows that the
    // look-up itself emptied it.
    log_.clear();
    ASSERT_TRUE(GetBillPath(c_, QStringLiteral("270001OF"), QStringLiteral("赎回"), 7, 1, QStringLiteral("A"), QString(),
                            cmd_, error_));
    EXPECT_EQ(cmd_.Text(360), QString());
    EXPECT_TRUE(log_.contains(QStringLiteral("模板路径不存在："))) << log_.join(QLatin1Char('\n')).toStdString();

    // The caller's path for "2", "K", "S", "f"; nothing for other classes.
    const std::pair<const char*, const char*> classes[] = {
        {"2", "D:\\fax.doc"}, {"K", "D:\\fax.doc"}, {"f", "D:\\fax.doc"}, {"I", ""}, {"E", ""}};
    for (const auto& [kind, path] : classes) {
        // Emptied for each class. "I" comes after "f", and a path left over from "f" would
        // otherwise look like a result of "I".
        cmd_.SetText(360, QString());
        ASSERT_TRUE(GetBillPath(c_, QStringLiteral("019703SS"), QString(), 7, 1, QString::fromLatin1(kind),
                                QStringLiteral("D:\\fax.doc"), cmd_, error_));
        EXPECT_EQ(cmd_.Text(360), QString::fromLatin1(path)) << kind;
    }
}

// Three rows are tied together: the instruction and its deposit detail by instruction number,
// modify index and date, and the contract by the number 'HT1228'. Each of them feeds different
// fields of the record.
TEST_F(CashLookups, DepositTermsOfAnInstruction)
{
    Run(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                       "l_basecombi_id, vc_inter_code, c_entrust_direction, en_balance, l_date) values (122801, 1, 1, 111, "
                       "'860001YH', 'E', 5000000, %1)")
            .arg(c_.BusinDate));
    // The start date is 0 here, which makes the look-up fall back to the instruction's date in
    // field 372. The term 7, its unit '1' and the rate 1.85 come back in fields 436, 452 and 272.
    Run(QStringLiteral("insert into tinstructiondepositdetail (l_date, l_daily_instruction_no, l_index_daily_modify, "
                       "l_interest_start_date, c_auto_redeposit, l_limit_time, c_limit_unit, en_rate, vc_inter_no) values "
                       "(%1, 122801, 1, 0, '1', 7, '1', 1.85, 'HT1228')")
            .arg(c_.BusinDate));
    Run(QStringLiteral("insert into tdepositcontract (vc_inter_no, c_rate_type) values ('HT1228', '2')"));
    c_.InstrNo = QStringLiteral("122801");
    c_.StockType = QStringLiteral("E");
    ASSERT_TRUE(GetDepositInfo(c_, 122801, 1, error_, cmd_)) << error_.toStdString();
    EXPECT_EQ(cmd_.Text(368), QStringLiteral("通知存款")) << "860: code 4, no name of its own";
    EXPECT_EQ(cmd_.Text(372), QString::number(c_.BusinDate)) << "no interest start: the instruction's date";
    EXPECT_EQ(cmd_.Number(376), 5000000);
    EXPECT_EQ(cmd_.Text(416), QStringLiteral("1"));
    EXPECT_EQ(cmd_.Text(436), QStringLiteral("7"));
    EXPECT_EQ(cmd_.Text(452), QStringLiteral("年"));
    // Comes from the contract row, so it also proves that the contract was found through the
    // number in the deposit detail.
    EXPECT_EQ(cmd_.Text(444), QStringLiteral("2"));
    EXPECT_EQ(cmd_.Number(272), 1.85);

    // An unknown term unit stands for itself.
    Run(QStringLiteral("update tinstructiondepositdetail set c_limit_unit = '9' where l_daily_instruction_no = 122801"));
    ASSERT_TRUE(GetDepositInfo(c_, 122801, 1, error_, cmd_));
    EXPECT_EQ(cmd_.Text(452), QStringLiteral("9"));

    // Type and code decide together. "890001" has its own name under "E" but gets the general one
    // under "2", and "123" gives the general name under "E" but another under "L".
    struct Kind {
        const char *type, *code, *name;
    } kinds[] = {{"E", "890001", "协议存款"}, {"E", "870001", "定期存款"}, {"E", "860001", "通知存款"},
                 {"E", "123", "通知存款"},    {"L", "123", "次级债务"},    {"2", "890001", "通知存款"}};
    for (const Kind& k : kinds)
        EXPECT_EQ(DepositKindName(DepositKindOf(QString::fromLatin1(k.type), QString::fromLatin1(k.code))),
                  QString::fromUtf8(k.name))
            << k.type << "/" << k.code;
}

// The approvals between an instruction's issue and the deal's confirmation, for an instruction
// as issued and for one modified since: a modified instruction counts from its modify date.
TEST_F(CashLookups, ApprovalsFromTheIssueToTheConfirmation)
{
    const int day = c_.BusinDate;
    struct Case {
        int instr, direct, modify;  // the instruction's dates
        int approved;               // the approvals' date
        bool found;
    };
    // A modify date of 0 stands for an instruction never modified. The last case separates the two
    // start dates: approved at day - 2, it lies after the issue at day - 3 but before the
    // modification at day - 1, so counting from the issue would find it.
    const Case cases[] = {
        {122811, day - 2, 0, day - 1, true},
        {122812, day - 3, day - 2, day - 1, true},
        {122813, day - 3, day - 1, day - 2, false},  // approved before the modification
    };
    // Each case has its own instruction number, so the rows of earlier cases, which stay in the
    // tables, do not match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instr);
        Run(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_direct_date, l_modify_date, l_date) values (%1, 1, 1, %2, %3, %4)")
                .arg(c.instr)
                .arg(c.direct)
                .arg(c.modify)
                .arg(day));
        // The deal supplies the end of the period. Its date is the business day in every case, so
        // the approval dates differ from each other only in how they lie to the start. %1 is used
        // for both the serial number and the instruction number.
        Run(QStringLiteral("insert into tbankrealdeal (l_serial_no, l_date, l_daily_instruction_no, "
                           "l_index_daily_modify, vc_inter_code, c_entrust_direction, c_status, c_cancel_flag) values "
                           "(%1, %2, %1, 1, '010107YH', '5', '3', '0')")
                .arg(c.instr)
                .arg(day));
        // Two approvals per instruction: type '1' with risk number 7 is expected in field 384,
        // type '2' with number 0 in field 388. The times 93005 and 93010 read as 09:30:05 and
        // 09:30:10.
        Run(QStringLiteral("insert into tinstructionapprove (l_daily_instruction_no, l_index_daily_modify, "
                           "l_approve_flow_id, c_approve_result, l_approve_operator, l_approve_date, l_approve_time, "
                           "c_approve_type, l_date, l_risk_no, vc_approve_postil) values (%1, 1, 1, '3', 2, %2, 93005, "
                           "'1', %2, 7, '同意'), (%1, 1, 1, '3', 2, %2, 93010, '2', %2, 0, '可以')")
                .arg(c.instr)
                .arg(c.approved));
        // A new record for each case, so an empty field means that nothing was found and not that
        // an older text was kept.
        TCmdInfoRecord cmd;
        ASSERT_TRUE(GetInsApproveInfo(c_, c.instr, 1, error_, cmd, QString::number(c.instr))) << error_.toStdString();
        // Takes the date number apart: dividing by 10000 leaves the year, the next two digits are
        // the month and the last two the day, both padded so that 5 reads 05. The text stops
        // before the seconds, where the two approvals differ.
        const QString at = QStringLiteral("%1-%2-%3 09:30:")
                               .arg(c.approved / 10000)
                               .arg(c.approved / 100 % 100, 2, 10, QLatin1Char('0'))
                               .arg(c.approved % 100, 2, 10, QLatin1Char('0'));
        const QString risk = QStringLiteral("用户[张伟]于[") + at + QStringLiteral("05]审批编号为[7]的风控，备注：[同意]");
        const QString other = QStringLiteral("用户[张伟]于[") + at + QStringLiteral("10]审批，备注：[可以]");
        EXPECT_EQ(cmd.Text(384).toStdString(), (c.found ? risk : QString()).toStdString());
        EXPECT_EQ(cmd.Text(388).toStdString(), (c.found ? other : QString()).toStdString());
    }
}

// The three accounts are told apart by who may use them, and the scope picks which of these lists
// count. The same scope also decides whether the custodian's fax comes from the fund or from the
// asset unit.
TEST_F(CashLookups, AccountsAndCustodianByScope)
{
    // Fund 1's account; one of asset 12 only; one for every unit.
    Run(QStringLiteral("insert into tselfbankaccount (l_serial_no, vc_account_name, vc_bank_name, vc_account, vc_fund_ids, "
                       "vc_asset_ids, vc_used_fund_ids, vc_used_asset_ids, c_status, c_account_type, vc_bank_no) values "
                       "(9001, 'fund', 'b', 'A-FUND', '1', '', '1', '', '1', '1', '1'), "
                       "(9002, 'asset', 'b', 'A-ASSET', '', '12', '', '12', '1', '1', '1'), "
                       "(9003, 'rival', 'b', 'A-RIVAL', '', '', '', '-1', '1', '2', '1')"));
    // The two fax texts differ, so field 344 tells which table was read. The trust flag starts at
    // '0' for the loop and is switched on after it.
    Run(QStringLiteral("update tasset set c_trust = '0', vc_bank_fax = 'asset-fax' where l_asset_id = 12"));
    Run(QStringLiteral("update tfundinfo set vc_bank_fax = 'fund-fax' where l_fund_id = 1"));
    // Fields 16 and 44 carry the fund and the asset unit to look for, matching the ids 1 and 12 in
    // the rows above.
    cmd_.SetText(16, QStringLiteral("1"));
    cmd_.SetText(44, QStringLiteral("12"));
    // Scope "1" finds the fund's account alone. Scope "2" finds the unit's account and the rival
    // one, which is open to unit '-1'. Scope "3" finds the fund's account and the rival one, but
    // not the unit's own.
    struct Case {
        const char* scope;
        bool ownFund, ownAsset, rival;
        const char* fax;
    } cases[] = {
        {"1", true, false, false, "fund-fax"}, {"2", false, true, true, "asset-fax"}, {"3", true, false, true, "fund-fax"}};
    for (const Case& k : cases) {
        c_.AccountScope = QString::fromLatin1(k.scope);
        ASSERT_TRUE(GetBankAccoInfo(c_, 0, 0, error_, cmd_)) << error_.toStdString();
        EXPECT_EQ(cmd_.Text(312).contains(QStringLiteral("A-FUND")), k.ownFund) << k.scope << cmd_.Text(312).toStdString();
        EXPECT_EQ(cmd_.Text(312).contains(QStringLiteral("A-ASSET")), k.ownAsset) << k.scope;
        EXPECT_EQ(cmd_.Text(316).contains(QStringLiteral("A-RIVAL")), k.rival) << k.scope << cmd_.Text(316).toStdString();
        // Set again in each round, so the check below can tell an untouched value from one the
        // look-up wrote.
        cmd_.SetText(324, QStringLiteral("2"));
        ASSERT_TRUE(GetTrusteeInfo(c_, cmd_, error_)) << error_.toStdString();
        EXPECT_EQ(cmd_.Text(344), QString::fromLatin1(k.fax)) << k.scope;
        EXPECT_EQ(cmd_.Text(324), QStringLiteral("2")) << "no trust flag: the settle kind stays";
    }
    // The scope is still "3" from the last round, where the fax came from the fund, yet the flag
    // of unit 12 counts: field 324 changes from "2" to "1".
    Run(QStringLiteral("update tasset set c_trust = '1' where l_asset_id = 12"));
    ASSERT_TRUE(GetTrusteeInfo(c_, cmd_, error_));
    EXPECT_EQ(cmd_.Text(340), QStringLiteral("1"));
    EXPECT_EQ(cmd_.Text(324), QStringLiteral("1"));

    EXPECT_TRUE(ListedIn(QStringLiteral("3,12,5"), QStringLiteral("12")));
    // Entries are compared whole: "112" contains the digits 12 but is a different entry.
    EXPECT_FALSE(ListedIn(QStringLiteral("112"), QStringLiteral("12")));
    // An empty list counts as holding "0".
    EXPECT_TRUE(ListedIn(QString(), QStringLiteral("0")));
    EXPECT_EQ(GeneralNumber(1000), QStringLiteral("1000"));
    EXPECT_EQ(GeneralNumber(1.85), QStringLiteral("1.85"));
    // Thirteen digits must survive; the default six of QString::number would turn this into an
    // exponent form.
    EXPECT_EQ(GeneralNumber(123456789012.5), QStringLiteral("123456789012.5"));
}

// The purpose's DVP flag: market "5" with settle type "3" only; no template leaves it empty.
TEST_F(CashLookups, PurposeDvpFlag)
{
    // With no purpose rows there is no template to find, which is the case the empty field 356
    // below stands for.
    Run(QStringLiteral("delete from tcashpurpose"));
    // The second and third cases each change one of the two conditions, so a test of the market
    // alone or of the settle type alone would fail.
    const std::tuple<const char*, const char*, const char*> cases[] = {{"5", "3", "1"}, {"5", "1", "0"}, {"1", "3", "0"}};
    for (const auto& [market, settle, dvp] : cases) {
        log_.clear();
        cmd_.SetText(116, QString::fromLatin1(market));
        cmd_.SetText(320, QString::fromLatin1(settle));
        // An old text, so that the empty field afterwards proves it was cleared and not merely
        // never filled.
        cmd_.SetText(356, QStringLiteral("old"));
        ASSERT_TRUE(GetPurposeInfo(c_, -1, -1, error_, cmd_));
        EXPECT_EQ(cmd_.Text(356), QString());
        // With no template the flag is visible just in the log. The log is cleared in each round,
        // so exactly one line must come from this call.
        EXPECT_EQ(log_.filter(QStringLiteral("是否DVP[%1]").arg(QLatin1String(dvp))).size(), 1)
            << market << "/" << settle << log_.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace

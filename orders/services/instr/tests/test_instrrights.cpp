// Trader lists and trade rights over the demo desk: traders 2 (funds 1 and 2) and 3 (fund 1),
// operator 2 logged in; and the open-instruction warning over instructions written here.
#include "orders/services/instr/instrrights.h"

#include "framework/data/common/kwerror.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <optional>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

using namespace orders;

// SetUp runs before each case, so each starts from the same rights rows. A case that needs another
// setting writes it with Exec before it calls the function under test.
class InstrRights : public OrderDesk {
protected:
    void SetUp() override
    {
        // The base goes first, since the statements below already run against its back office.
        OrderDesk::SetUp();
        // The traders' rights these cases reason about: 2 trades funds 1 and 2, 3 fund 1 only;
        // on asset units likewise.
        Exec(QStringLiteral("delete from topfundright where l_operator_no in (2, 3)"), QStringLiteral("topfundright"));
        // Layer '1' rows name a fund and leave the asset unit 0; layer '2' rows name the unit as
        // well. Operator 3 lacks fund 2 and units 12 and 21, and the cases below tell the two
        // traders apart by these gaps.
        Exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values "
                            "(2, '1', 1, 0, '12'), (2, '1', 2, 0, '12'), (3, '1', 1, 0, '12'), (2, '2', 1, 11, '12'), "
                            "(2, '2', 1, 12, '12'), (2, '2', 2, 21, '12'), (3, '2', 1, 11, '12')"),
             QStringLiteral("topfundright"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tsysparameter"));
        skin_.emplace();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the skin goes while the desk beneath it still
        // stands.
        skin_.reset();
        OrderDesk::TearDown();
    }
    // Keeps the text before the first '|' of each line. Order and duplicates stay as they are, so
    // the comparisons below also check the order of the traders.
    static QStringList Operators(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            out << l.section(QLatin1Char('|'), 0, 0);
        return out;
    }
    // Adds one for each journal entry whose service begins with EXECSQL. The total includes
    // earlier calls, so it only means something as a difference between two readings.
    int GateCalls()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service.startsWith(QLatin1String("EXECSQL"));
        return n;
    }
    std::optional<ProbeSkin> skin_;
};

TEST_F(InstrRights, TradersHoldingEveryListedAccount)
{
    QStringList list;
    // A trader must hold all the funds of the list: 3 has fund 1 but not fund 2 and drops out. The
    // same list object serves the later calls, so each call has to replace its lines; appending
    // would give 2, 2, 3 next.
    GetTradersForAccounts(list, QStringLiteral("1,2"), QStringLiteral("1"));
    EXPECT_EQ(Operators(list), QStringList{QStringLiteral("2")});
    GetTradersForAccounts(list, QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(Operators(list), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    GetTradersForAccounts(list, QStringLiteral("11"), QStringLiteral("2"));  // asset units
    EXPECT_EQ(Operators(list), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // The units may belong to different funds: 12 lies in fund 1 and 21 in fund 2.
    GetTradersForAccounts(list, QStringLiteral("12,21"), QStringLiteral("2"));
    EXPECT_EQ(Operators(list), QStringList{QStringLiteral("2")});
    // Text that is more than a list of numbers must end in an error, not become part of a
    // condition.
    EXPECT_THROW(GetTradersForAccounts(list, QStringLiteral("1) or (1=1"), QStringLiteral("1")), KwError);

    // 70012: the operator never picks himself
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70012, '1')"),
         QStringLiteral("tsysparameter"));
    // The same question gave 2 and 3 above; with the parameter at '1' the logged-in operator 2 is
    // left out.
    GetTradersForAccounts(list, QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(Operators(list), QStringList{QStringLiteral("3")});
}

TEST_F(InstrRights, TradersHoldingTheOperatorsUnits)
{
    QStringList list;
    // Holding one of the units is not enough: trader 3 has unit 11 but not 12.
    GetTraderAssetRights(QStringLiteral("1"), list);  // operator 2 trades units 11 and 12 of fund 1
    EXPECT_EQ(Operators(list), QStringList{QStringLiteral("2")});
    GetTraderAssetRights(QStringLiteral("3"), list);  // none of fund 3: everybody qualifies
    EXPECT_EQ(Operators(list), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_THROW(GetTraderAssetRights(QStringLiteral("1;"), list), KwError);
}

TEST_F(InstrRights, TradeRightRefusals)
{
    // Type '2' is missing from this list, which is what refuses the second row below.
    Exec(QStringLiteral("update toperator set vc_stock_types = '0,1' where l_operator_no = 2"), QStringLiteral("toperator"));
    // Combination 311 belongs to fund 3, so with only market '2' listed its orders on market '1'
    // are refused.
    Exec(QStringLiteral("update tfundinfo set vc_market_list = '2' where l_fund_id = 3"), QStringLiteral("tfundinfo"));
    struct Case {
        int combi;
        const char *market, *type, *code, *direction, *kind;
        bool allowed;
        // An allowed order still leaves the text for "unknown error" here, so a caller has to go
        // by the returned flag and not by whether the message is empty.
        const char* message;
    } cases[] = {
        {111, "1", "0", "600000SS", "1", "1", true, "未知错误"},
        {111, "1", "2", "019703SS", "3", "1", false, "操作员没有以下证券类别权限: 2-债券"},
        {121, "1", "0", "600000SS", "c", "1", false, "该组合没有以下委托方向权限: c-远期买入"},
        {311, "1", "0", "600000SS", "1", "1", false, "账户(恒远安心债券)没有以下交易市场权限: 1-上海"},
        {311, "1", "0", "600000SS", "U", "1", true, "未知错误"},  // "U" never meets the market check
    };
    for (const Case& c : cases) {
        QString message;
        EXPECT_EQ(CheckTradeRights(c.combi, QString::fromLatin1(c.market), QString::fromLatin1(c.type),
                                   QString::fromLatin1(c.code), QString::fromLatin1(c.direction), message,
                                   QString::fromLatin1(c.kind)),
                  c.allowed)
            << c.combi << " " << c.direction;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.combi << " " << c.direction;
    }
    QString message;
    // Takes neither market nor security type, yet must refuse the same order as the fourth row.
    EXPECT_FALSE(CheckStockTradeRights(311, QStringLiteral("600000SS"), QStringLiteral("1"), message, QStringLiteral("1")));
}

TEST_F(InstrRights, OpenInstructionsOnTheSameSecurity)
{
    // Only the test's own instructions are open: the demo desk's are cancelled.
    Exec(QStringLiteral("update tinstruction set c_instruction_status = '3'"), QString());
    // Instruction 1 has status '1' and counts as open; 2 has status '3' and must be passed over,
    // although it has a security row of its own.
    Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
                        "c_instruction_status, c_busin_class) values (1, 1, 1, 111, '1', '1'), (2, 1, 1, 111, '3', '1')"),
         QString());
    Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "vc_inter_code, c_entrust_direction) values (1, 1, 1, '600000SS', '1'), "
                        "(2, 1, 1, '600036SS', '1')"),
         QString());
    // A piece of a where clause, with its own leading "and". The alias b has to exist in the query
    // that takes it in.
    const QString fund = QStringLiteral(" and b.l_fund_id = 1");
    // nothing open on 600036SS (its instruction is cancelled)
    EXPECT_TRUE(CheckSameReverseInstructions(false, 1, 111, fund, fund, QStringLiteral("600036SS"), QStringLiteral("1"),
                                             QStringLiteral("1")));
    QString asked;
    // The answer must be arranged before the call, because the modal box holds the call until a
    // button is pressed. "No" makes the check return false.
    WhenModal([&](QWidget* box) {
        asked = Child<QLabel>(box, "lblcaption")->text();
        Child<QPushButton>(box, "btnNo")->click();
    });
    // Direction "2" meets the open instruction in direction "1", so the box may list a reverse
    // instruction but none in the same direction.
    EXPECT_FALSE(CheckSameReverseInstructions(false, 1, 111, fund, fund, QStringLiteral("600000SS"), QStringLiteral("2"),
                                              QStringLiteral("1")));
    EXPECT_TRUE(asked.contains(QStringLiteral("存在反向指令："))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("存在同向指令："))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("600000-浦发银行"))) << asked.toStdString();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("账户：恒远稳健增长混合"))) << asked.toStdString();

    // pre-instructions keep their own tables
    EXPECT_TRUE(CheckSameReverseInstructions(true, 1, 111, fund, fund, QStringLiteral("600000SS"), QStringLiteral("1"),
                                             QStringLiteral("1")));
    // The journal already holds the entries of the checks above, hence the reading before the
    // call. The answer must come without another EXECSQL request.
    const int before = GateCalls();
    EXPECT_TRUE(
        HasSameDirectionInstruction(false, 1, 111, QStringLiteral("600000SS"), QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(GateCalls(), before);
}

}  // namespace

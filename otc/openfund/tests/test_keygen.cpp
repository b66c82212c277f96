// A fax form's prefix and test key: the prefix cycle, a prefix drawn once from the counter and
// kept with its instruction, the counter's guard in the back office, the key's arithmetic.

#include "framework/data/query/kwdataset.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "otc/openfund/keygen.h"
#include "testing/modal.h"

#include <gtest/gtest.h>

using namespace otc;
using testing_support::RefuseBoxesDuring;

namespace {

TEST(FaxPrefix, CyclesFromA1ToV8Every176)
{
    struct Case {
        qint64 Count;
        const char* Prefix;
    };
    const Case cases[] = {{0, "A1"}, {1, "B1"}, {21, "V1"}, {22, "A2"}, {175, "V8"}, {176, "A1"}, {353, "B1"}};
    for (const Case& c : cases)
        EXPECT_EQ(TKeyGen::PrefixOfCount(c.Count), QLatin1String(c.Prefix)) << c.Count;
}

TEST(FaxTestKey, BaseAndWeightedAmountDayAndCurrency)
{
    TKeyGen::TKeyTables t;
    t.Base = 73519;
    t.Amount = {7, 3, 9, 1, 5, 8, 2, 6, 4, 7, 3, 9, 1};
    t.Date = {11, 13, 17};
    t.Currency = {19, 23, 29};
    const QDate tuesday(2026, 12, 29);
    struct Case {
        double Amount;
        const char* Currency;
        const char* Key;
    };
    // 12345 units first: 5·7 + 4·3 + 3·9 + 2·1 + 1·5 = 81; Tuesday 2·11 + 29·13 + 12·17 = 603;
    // C N Y: 3·19 + 14·23 + 25·29 = 1,104.
    const Case cases[] = {{12345.67, "CNY", "75307"},
                          {12345.01, "cny", "75307"},
                          {0, "CNY", "75226"},
                          {12345.67, "CN", ""},
                          {12345678901234.0, "CNY", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TKeyGen::TestKeyOf(t, c.Amount, tuesday, QLatin1String(c.Currency)), QLatin1String(c.Key))
            << c.Amount << " " << c.Currency;
    t.Date = {11, 13};
    EXPECT_TRUE(TKeyGen::TestKeyOf(t, 1, tuesday, QStringLiteral("CNY")).isEmpty()) << "incomplete tables";
}

class FaxKeys : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        ActAs(QStringLiteral("2"));
    }
    QString Station(const QString& Sql)
    {
        try {
            TKwDataSet q;
            q.SetSyncReq(true);
            q.SetSQLText(Sql);
            q.ExecSQL();
            return QString();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

// zhangwei's first form of 107101 draws "A1" and keeps it; printing it again reuses it; the
// next instruction draws "B1"; the counter moves by one a draw and no other way.
TEST_F(FaxKeys, APrefixIsDrawnOnceAndKept)
{
    TKeyGen gen;
    QString first, again, next;
    const QStringList boxes = RefuseBoxesDuring([&] {
        first = gen.GetPrefixNum(107101, 1);
        again = gen.GetPrefixNum(107101, 1);
        next = gen.GetPrefixNum(107106, 1);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(first, QStringLiteral("A1"));
    EXPECT_EQ(again, QStringLiteral("A1"));
    EXPECT_EQ(next, QStringLiteral("B1"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_pre_faxkey from tinstructionstock where l_daily_instruction_no = 107101")),
              QStringLiteral("A1"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 60403")), QStringLiteral("2"));
    // A station sets no counter value of its own, nor another parameter.
    EXPECT_TRUE(Station(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60403"))
                    .contains(QStringLiteral("ORA-02290")));
    EXPECT_TRUE(Station(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 60029"))
                    .contains(QStringLiteral("ORA-")));
    // wangfang has no open-fund desk: she raises nothing.
    ActAs(QStringLiteral("4"));
    EXPECT_FALSE(Station(QStringLiteral("update tsysparameter set vc_value = '3' where l_serial_no = 60403")).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 60403")), QStringLiteral("2"));
    // Without a counter no prefix.
    ActAs(QStringLiteral("2"));
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '' where l_serial_no = 60403"));
    QString none = QStringLiteral("kept");
    const QStringList refused = RefuseBoxesDuring([&] { none = gen.GetPrefixNum(107108, 1); });
    EXPECT_TRUE(none.isEmpty());
    ASSERT_EQ(refused.size(), 2) << refused.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(refused[0].startsWith(QStringLiteral("没有维护系统参数60403")));
    EXPECT_TRUE(refused[1].startsWith(QStringLiteral("生成前缀失败")));
}

// A holder of right "1" on 1625 keeps a prefix only with the lines he executes himself.
TEST_F(FaxKeys, AStationKeepsPrefixesOfItsOwnLinesOnly)
{
    const struct {
        const char* op;
        int line;
        bool allowed;
    } cases[] = {
        {"2", 107101, true},   // zhangwei's own
        {"2", 107109, false},  // lina's
        {"5", 107101, false},  // chenjie holds the right, not the line
        {"3", 107109, true},
    };
    for (const auto& c : cases) {
        ActAs(QLatin1String(c.op));
        const QString key = QStringLiteral("Z%1").arg(c.op);
        const QString error = Station(QStringLiteral("update tinstructionstock set vc_pre_faxkey = '%1' where "
                                                     "l_daily_instruction_no = %2")
                                          .arg(key)
                                          .arg(c.line));
        EXPECT_EQ(error.isEmpty(), c.allowed) << c.op << " " << c.line << ": " << error.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select vc_pre_faxkey from tinstructionstock where l_daily_instruction_no = %1")
                             .arg(c.line)) == key,
                  c.allowed)
            << c.op << " " << c.line;
    }
}

TEST_F(FaxKeys, TheDesksTablesMakeTheKey)
{
    TKeyGen gen;
    EXPECT_EQ(gen.GetTestKey(12345.67, QDate(2026, 12, 29), QStringLiteral("CNY")), QStringLiteral("75307"));
    bo_.exec(QStringLiteral("delete from totcdeskconfig where vc_config_key = 'FaxTestKeyBase'"));
    QString key = QStringLiteral("kept");
    const QStringList boxes = RefuseBoxesDuring(
        [&] { key = gen.GetTestKey(1, QDate(2026, 12, 29), QStringLiteral("CNY")); });
    EXPECT_TRUE(key.isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("没有维护传真密押的基数和权重")));
}

}  // namespace

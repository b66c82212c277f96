// A deal's pending settlements sent as the deal pages send them, through the real builder,
// the back office and the stand-in fund-transfer library: the commands in its journal, the
// settlements taken before they go and marked sent after, a refused one given back to send
// again, a failing and an untakeable row each reported while the rest go; nothing goes twice.
#include "instructions/shared/sendcmdimplement.h"

#include "framework/data/common/progdir.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "orders/posttrade/directcashtransfer.h"
#include "testing/testing.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <dlfcn.h>

#include <optional>

namespace {

using namespace instructions;

class DirectCashTransferRun : public EngineDesk {
protected:
    void SetUp() override
    {
        // The library as a program beside it loads it; the journal goes below the test folder.
        const QString library = QFileInfo(ExecutableFilePath()).path() + QStringLiteral("/libcashwire.so");
        ASSERT_TRUE(::dlopen(QFile::encodeName(library).constData(), RTLD_NOW)) << dlerror();
        EngineDesk::SetUp();
        // After the desk's libraries are loaded from the program folder.
        dir_.emplace();
        orders::InstallDirectCashTransfer();
        // The main program's ExecuteSQL: the write-back through the gate as the station.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    }
    void TearDown() override
    {
        orders::SetDirectCashTransferBuilder({});
        testing_support::host::State().sqlRunner = nullptr;
        dir_.reset();
        EngineDesk::TearDown();
    }
    // One more settlement of deal 4102 like the seeded 964202.
    void Settlement(int Serial, const char* Status, const QString& Combi, int Fund, int Flag)
    {
        bo_.office().database().run(
            QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                           "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                           "l_trade_date, c_status, c_busin_class, c_cash_status, vc_inter_code, l_trade_rival_no, "
                           "l_settle_amount, en_price, l_settle_date) select ?, l_date, '4102', ?, ?, ?, 5000, '2', '3', "
                           "'1', l_date, '1', 'I', ?, '019703SS', 2, 50, 100, l_date from tpendsettle where "
                           "l_serial_no = 964202"),
            {Serial, Flag, Fund, Combi, QString::fromLatin1(Status)});
    }
    QString CashStatus(int Serial)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = ?"), {Serial})
            .toString();
    }
    QList<QJsonObject> Journal() const
    {
        QList<QJsonObject> lines;
        QFile f(dir_->file(QStringLiteral("CashWire/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral(".jsonl")));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    lines << QJsonDocument::fromJson(line).object();
        return lines;
    }
    std::optional<testing_support::ScopedProgramDir> dir_;
};

TEST_F(DirectCashTransferRun, EachPendingSettlementBecomesOneCommand)
{
    Settlement(9901, "4", QStringLiteral("121"), 1, 40101);
    Settlement(9902, "2", QStringLiteral("121"), 1, 40101);  // sent before: never again
    Settlement(9903, "1", QStringLiteral("x"), 1, 40101);    // no combination number
    Settlement(9904, "1", QStringLiteral("121"), 1, 40999);  // refused by the library
    Settlement(9905, "1", QStringLiteral("211"), 2, 40101);  // fund 2: zhangwei may not mark it, so it never goes
    dir_->writeFile(QStringLiteral("config/cashwire.ini"), "[Refuse]\r\nBusinFlag=40999\r\nMessage=划款额度不足\r\n");

    QStringList messages;
    TSendCmdImplement sender;
    EXPECT_EQ(sender.Send(QStringLiteral("4102"), QStringLiteral("I"), messages, QString(), 0), 2);
    ASSERT_EQ(messages.size(), 3) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("打包划款基本信息信息失败,"))) << messages.at(0).toStdString();
    EXPECT_EQ(messages.at(1), QStringLiteral("(9904)下达划款指令失败：划款额度不足"));
    EXPECT_EQ(messages.at(2), QStringLiteral("(9905)回填资金划拨状态出错！"));

    const QList<QJsonObject> lines = Journal();
    QStringList sent;
    for (const QJsonObject& l : lines)
        sent << l.value(QStringLiteral("4")).toString();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("9901"), QStringLiteral("964202")}));
    const QJsonObject deal = lines.value(1);
    const auto text = [&](int Offset) { return deal.value(QString::number(Offset)).toString(); };
    EXPECT_EQ(deal.value(QStringLiteral("8")).toInt(), 1) << "money coming in";
    EXPECT_EQ(text(12), QStringLiteral("0"));
    EXPECT_EQ(text(32), QStringLiteral("121"));
    EXPECT_EQ(text(16), QStringLiteral("1"));
    EXPECT_EQ(text(120), QStringLiteral("019703"));
    EXPECT_EQ(text(336), QStringLiteral("4102"));
    EXPECT_EQ(deal.value(QStringLiteral("144")).toDouble(), 1000);
    EXPECT_EQ(deal.value(QStringLiteral("272")).toDouble(), 100.6);
    EXPECT_EQ(text(284), QStringLiteral("B0101"));
    EXPECT_EQ(text(288), QStringLiteral("东江银行股份有限公司"));
    // The fund's own accounts: its custody account beside its clearing and bond accounts.
    EXPECT_TRUE(text(312).contains(QStringLiteral("<count>3</count>")) &&
                text(312).contains(QStringLiteral("|31001228010001|")))
        << text(312).toStdString();
    EXPECT_TRUE(text(316).contains(QStringLiteral("10000000001"))) << text(316).toStdString();
    EXPECT_EQ(text(340), QStringLiteral("1"));
    EXPECT_EQ(text(324), QStringLiteral("1"));
    EXPECT_EQ(text(344), QStringLiteral("021-61228002"));
    EXPECT_TRUE(text(356).contains(QStringLiteral("23国债10")) && text(356).endsWith(QStringLiteral(" 1000")))
        << text(356).toStdString();

    // The library refused 9904: reported, and given back to send again.
    const std::pair<int, const char*> statuses[] = {{964202, "2"}, {9901, "2"}, {9902, "2"},
                                                    {9903, "1"},   {9904, "4"}, {9905, "1"}};
    for (const auto& [serial, status] : statuses)
        EXPECT_EQ(CashStatus(serial), QString::fromLatin1(status)) << serial;

    dir_->writeFile(QStringLiteral("config/cashwire.ini"), "");
    bo_.exec(QStringLiteral("update tpendsettle set l_basecombi_id = 121 where l_serial_no = 9903"));
    // A second run sends only what is still to send: 9903 now whole, 9904 no longer refused,
    // 9905 now that zhangwei may take it, with fund 2's own accounts, not the row's before it.
    bo_.exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 2 and l_fund_id = 2"));
    EXPECT_EQ(sender.Send(QStringLiteral("4102"), QStringLiteral("I"), messages, QString(), 0), 3);
    EXPECT_EQ(messages, QStringList());
    const QList<QJsonObject> later = Journal();
    QStringList again;
    for (const QJsonObject& l : later)
        again << l.value(QStringLiteral("4")).toString();
    EXPECT_EQ(again, (QStringList{QStringLiteral("9901"), QStringLiteral("964202"), QStringLiteral("9903"),
                                  QStringLiteral("9904"), QStringLiteral("9905")}));
    EXPECT_TRUE(later.value(4).value(QStringLiteral("312")).toString().contains(QStringLiteral("31001228020001")));
    for (int serial : {9903, 9904, 9905})
        EXPECT_EQ(CashStatus(serial), QStringLiteral("2")) << serial;
    // A third run finds nothing to send; a settlement being sent is taken by no one else.
    EXPECT_EQ(sender.Send(QStringLiteral("4102"), QStringLiteral("I"), messages, QString(), 0), 0);
    EXPECT_EQ(Journal().size(), 5);
    bo_.exec(QStringLiteral("update tpendsettle set c_cash_status = '3' where l_serial_no = 9901"));
    const auto take = [](const char* Status) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("update tpendsettle set c_cash_status = '%1' where l_serial_no = 9901")
                         .arg(QLatin1String(Status)));
        try {
            q.ExecSQL();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    EXPECT_FALSE(take("3")) << "taken twice";
    EXPECT_FALSE(take("1")) << "back to unsent by hand";
    EXPECT_TRUE(take("2"));
    EXPECT_FALSE(take("4")) << "a sent one offered again";

}

// A deposit instruction's security sent as an instruction run: its trade date the begin date,
// its end date at 412, the flag of its draw type, nothing written back.
TEST_F(DirectCashTransferRun, AnInstructionRunSendsItsSecurity)
{
    Database& db = bo_.office().database();
    const int today = db.scalar(QStringLiteral("select l_init_date from tsysteminfo")).toInt();
    db.run(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                          "l_basecombi_id, c_instruction_status, c_busin_class, l_begin_date, l_end_date, l_date, "
                          "l_direct_instead_operator, l_settle_speed) values (122801, 1, 1, 121, '1', 'B', ?, ?, ?, 2, 0)"),
           {today, today + 7, today});
    db.run(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                          "l_basecombi_id, vc_inter_code, c_entrust_direction, l_amount, en_balance, l_date) values "
                          "(122801, 1, 1, 121, '019703SS', '3', 3000000, 3000000, ?)"),
           {today});
    db.run(QStringLiteral("insert into tinstructiondepositdetail (l_date, l_daily_instruction_no, l_index_daily_modify, "
                          "c_draw_type, l_bank, en_rate) values (?, 122801, 1, '1', 1, 1.5)"),
           {today});
    QStringList messages;
    TSendCmdImplement sender;
    EXPECT_EQ(sender.Send(QString(), QStringLiteral("B"), messages, QString(), 122801), 1)
        << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages, QStringList());
    const QList<QJsonObject> lines = Journal();
    ASSERT_EQ(lines.size(), 1);
    const auto text = [&](int Offset) { return lines.first().value(QString::number(Offset)).toString(); };
    EXPECT_EQ(lines.first().value(QStringLiteral("8")).toInt(), 1);
    EXPECT_EQ(text(12), QStringLiteral("40224"));
    EXPECT_EQ(text(56), QStringLiteral("B880100001"));
    EXPECT_EQ(text(132), QString::number(today));
    EXPECT_EQ(text(412), QString::number(today + 7));
    EXPECT_EQ(text(288), QStringLiteral("东江银行股份有限公司"));
    EXPECT_EQ(text(368), QStringLiteral("通知存款"));
    EXPECT_EQ(lines.first().value(QStringLiteral("144")).toDouble(), 3000000);
    EXPECT_EQ(lines.first().value(QStringLiteral("272")).toDouble(), 1.5);
}

TEST_F(DirectCashTransferRun, EmptyInputAndNothingToSend)
{
    QStringList messages{QStringLiteral("old")};
    TSendCmdImplement sender;
    EXPECT_EQ(sender.Send(QStringLiteral("4101"), QStringLiteral("I"), messages, QString(), 0), 0)
        << "4101 was sent already";
    EXPECT_EQ(messages, QStringList());
    EXPECT_FALSE(SendCashTransferCommand(QString(), QStringLiteral("I"), messages, QString(), 0));
    EXPECT_TRUE(Journal().isEmpty());
}

}  // namespace

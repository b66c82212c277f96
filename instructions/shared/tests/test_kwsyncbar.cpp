// The synchronisation bar against the back office's settlement cash server on loopback,
// through the real client object libzurivor.so.
#include "instructions/shared/kwsyncbar.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/kwpackage.h"
#include "instructions/shared/tests/cashdesk.h"

#include <functional>

namespace {

using namespace instructions;

class SyncBar : public CashDesk {
public:
    // A freeze of 1,000 CNY on unit 11 for settlement 7001 of flag 41201.
    TkwPackage FreezePackage(const QString& serial = QStringLiteral("7001"))
    {
        TkwPackage p;
        p.SetValue(QStringLiteral("l_asset_id"), QStringLiteral("11"));
        p.SetValue(QStringLiteral("c_busin_type"), QStringLiteral("0"));
        p.SetValue(QStringLiteral("vc_teller_code"), QStringLiteral("T01"));
        p.SetValue(QStringLiteral("vc_currency_no"), QStringLiteral("CNY"));
        p.SetValue(QStringLiteral("en_occur_balance"), QStringLiteral("1000.00"));
        p.SetIntValue(QStringLiteral("l_end_date"), Today());
        p.SetValue(QStringLiteral("l_serial_no"), serial);
        p.SetValue(QStringLiteral("l_busin_flag"), QStringLiteral("41201"));
        p.SetValue(QStringLiteral("l_current_no"), serial);
        p.SetIntValue(QStringLiteral("l_trade_date"), Today());
        return p;
    }
    bool Call(int function, const TkwPackage& p, QString& message)
    {
        return CallSyncBarFunction(function, p.GetText(), message);
    }
};

struct BarCase {
    const char* name;
    int function;
    std::function<void(TkwPackage&)> change;                      // of the freeze package
    std::function<void(SyncBar&, SettlementCashServer&)> before;  // set-up on the server
    bool ok;
    const char* message;
    QList<int> served;  // server functions of this call, in order
    std::function<void(const std::vector<SettlementCashServer::Served>&)> check;
};

TEST_F(SyncBar, FunctionsAgainstTheServer)
{
    const auto set = [](const char* item, const char* value) {
        return [=](TkwPackage& p) { p.SetValue(QString::fromLatin1(item), QString::fromLatin1(value)); };
    };
    const auto freezeFirst = [](const char* serial) {
        return [=](SyncBar& t, SettlementCashServer&) {
            QString m;
            ASSERT_TRUE(t.Call(1001, t.FreezePackage(QString::fromLatin1(serial)), m)) << m.toStdString();
        };
    };
    const BarCase cases[] = {
        {"1007 is done without the server", 1007, {}, {}, true, "", {}, {}},
        {"an unknown function is refused", 1010, {}, {}, false, "", {}, {}},
        {"no entry number: refused before connecting",
         1001,
         set("l_current_no", ""),
         {},
         false,
         "资金冻结、解冻:流水序号为空.",
         {},
         {}},
        {"teller and entry number missing",
         1003,
         [](TkwPackage& p) {
             p.SetValue(QStringLiteral("vc_teller_code"), QString());
             p.SetValue(QStringLiteral("l_current_no"), QString());
         },
         {},
         false,
         "柜员编号为空,流水序号为空.",
         {},
         {}},
        {"a unit that is no number is never asked for",
         1001,
         set("l_asset_id", "11 or 1=1"),
         {},
         false,
         "加载数据出错:资产单元编号[11 or 1=1]不是整数",
         {},
         {}},
        {"a cancel whose look-up finds no row", 1005, {}, {}, false, "没有在柜台查询到相关业务数据!", {213}, {}},
        {"a freeze",
         1001,
         {},
         {},
         true,
         "",
         {211},
         [](const auto& served) {
             const auto& r = served.back();
             EXPECT_EQ(r.fields.size(), 14);
             EXPECT_EQ(r.value(QStringLiteral("currency_type")), QStringLiteral("0"));
             EXPECT_EQ(r.value(QStringLiteral("operate_type")), QStringLiteral("0"));
             EXPECT_EQ(r.value(QStringLiteral("op_station")), QStringLiteral("deskhost"));
             EXPECT_EQ(r.value(QStringLiteral("remark_info")), QStringLiteral("7001@41201@7001"));
         }},
        {"a stale reply is skipped",
         1001,
         {},
         [](SyncBar&, SettlementCashServer& ar) {
             ar.script(211, {0, {}, false, true});
         },
         true,
         "",
         {211},
         {}},
        {"USD goes out as 1",
         1003,
         set("vc_currency_no", "USD"),
         {},
         true,
         "",
         {214},
         [](const auto& served) {
             EXPECT_EQ(served.back().fields.size(), 13);
             EXPECT_EQ(served.back().value(QStringLiteral("currency_type")), QStringLiteral("1"));
         }},
        {"EUR goes out unchanged and is refused",
         1003,
         set("vc_currency_no", "EUR"),
         {},
         false,
         "资金增加、减少:从AR接收数据失败[-56]币种[EUR]不存在!",
         {214},
         [](const auto& served) { EXPECT_EQ(served.back().value(QStringLiteral("currency_type")), QStringLiteral("EUR")); }},
        {"the server's refusal",
         1001,
         {},
         [](SyncBar&, SettlementCashServer& ar) {
             ar.script(211, {-120, QStringLiteral("可用资金不足")});
         },
         false,
         "资金冻结、解冻:从AR接收数据失败[-120]可用资金不足!",
         {211},
         {}},
        {"a trading password that does not match",
         1009,
         set("password_type", "2"),
         {},
         false,
         "修改资金账户的资金密码或交易密码:密码更改失败!原密码错误",
         {201},
         {}},
        {"a new password too short",
         1009,
         set("new_password", "12345"),
         {},
         false,
         "修改资金账户的资金密码或交易密码:密码长度不足!",
         {201},
         {}},
        {"a cancel with nothing of its own found",
         1005,
         [](TkwPackage& p) {
             p.SetValue(QStringLiteral("l_serial_no"), QStringLiteral("7998"));
             p.SetValue(QStringLiteral("l_current_no"), QStringLiteral("7998"));
         },
         freezeFirst("7999"),
         true,
         "",
         {211, 213},
         {}},
        {"a cancel",
         1005,
         {},
         freezeFirst("7001"),
         true,
         "",
         {211, 213, 212},
         [](const auto& served) {
             EXPECT_FALSE(served.back().value(QStringLiteral("serial_no")).isEmpty());
             EXPECT_EQ(served.back().value(QStringLiteral("busin_date")), QString::number(Today()));
         }},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        ar_->clearRequests();
        ar_->clearScript();
        if (c.before)
            c.before(*this, *ar_);
        TkwPackage p = FreezePackage();
        p.SetValue(QStringLiteral("new_password"), QStringLiteral("ar11-next"));
        if (c.change)
            c.change(p);
        QString message = QStringLiteral("old");
        EXPECT_EQ(Call(c.function, p, message), c.ok);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(Functions(), c.served);
        for (const auto& r : ar_->requests()) {
            for (const char* secret : {"password", "new_password"}) {
                if (r.fields.contains(QLatin1String(secret))) {
                    EXPECT_EQ(r.value(QLatin1String(secret)), QStringLiteral("******"));
                }
            }
        }
        if (c.check)
            c.check(ar_->requests());
    }
    // The cancel took its own freeze back; the other freezes stand.
    EXPECT_DOUBLE_EQ(Frozen(QStringLiteral("310011000101")), 3000);
}

TEST_F(SyncBar, RequestNumbersSurviveInTradeIni)
{
    const QString ini = Home(QStringLiteral("trade.ini"));
    for (const auto& [stored, first] : {std::pair{41, 42}, std::pair{2147483647, 1}}) {
        SCOPED_TRACE(stored);
        WriteHome(QStringLiteral("trade.ini"), "[Custom]\nKwSyncBar_SendId=" + QByteArray::number(stored) + "\n");
        ar_->clearRequests();
        QString m;
        ASSERT_TRUE(Call(1001, FreezePackage(), m)) << m.toStdString();
        ASSERT_EQ(ar_->requests().size(), 1u);
        EXPECT_EQ(ar_->requests().front().senderId, first);
        FreeSyncBar();
        EXPECT_EQ(IniFile(ini).readInteger(QStringLiteral("Custom"), QStringLiteral("KwSyncBar_SendId"), -1), first);
    }
}

TEST_F(SyncBar, ServerSettingsAndConnection)
{
    // Two of the three parameters: nothing is sent, and the next call reads them again.
    bo_.exec(QStringLiteral("delete from tsysparameter where l_serial_no = 20312"));
    QString m;
    EXPECT_EQ(testing_support::ErrorOf([&] { Call(1001, FreezePackage(), m); }),
              QStringLiteral("[GetFCParameter]系统参数20310,20311,20312不齐全，请检查数据库"));
    SetSysParam(20312, QStringLiteral("10"));
    EXPECT_TRUE(Call(1001, FreezePackage(), m)) << m.toStdString();

    // A server that is gone.
    FreeSyncBar();
    ar_->stop();
    EXPECT_FALSE(Call(1001, FreezePackage(), m));
    EXPECT_EQ(m, QStringLiteral("资金冻结、解冻:连接AR服务器失败！"));
}

TEST_F(SyncBar, PasswordsStayOutOfTheLog)
{
    WriteHome(QStringLiteral("trade.ini"), "[Custom]\nKwSyncBar_LogLevel=1\n");
    TkwPackage p;
    p.SetValue(QStringLiteral("l_asset_id"), QStringLiteral("11"));
    p.SetValue(QStringLiteral("new_password"), QStringLiteral("ar11-next"));
    QString m;
    ASSERT_TRUE(Call(1009, p, m)) << m.toStdString();
    // The new password is the one the server checks now.
    ar_->clearRequests();
    p.SetValue(QStringLiteral("new_password"), QStringLiteral("ar11-third"));
    EXPECT_FALSE(Call(1009, p, m));
    EXPECT_EQ(m, QStringLiteral("修改资金账户的资金密码或交易密码:密码更改失败!原密码错误"));

    QFile log(Home(QStringLiteral("[") + QDate::currentDate().toString(u"yyyy-MM-dd") + QStringLiteral("]AR_Debug.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("修改密码新版")));
    EXPECT_TRUE(text.contains(QStringLiteral("new_password=******")));
    for (const char* secret : {"ar11-demo", "ar11-next", "ar11-third"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
}

}  // namespace

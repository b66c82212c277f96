// The listed-fund ticket on the demo desk of a real back office, as zhangwei: the chain in both
// input orders, the subscription sent with its money, and the remembered locks replayed.
#include "orders/quick/ufundsingleentrustframe.h"

#include "orders/services/entrust/entrustlock.h"
#include "orders/services/send/tests/senddesk.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"

#include <QDir>

using namespace orders;

namespace {

class FundTicketDesk : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
        RefreshMemStore(QStringLiteral("tinvestfundinfo,tmarketdirection,tentrustpricetype,tstockinfo,toperconfigure"));
    }
    // The ticket shown with the operator's input order (0 account first, 1 security first).
    std::unique_ptr<TFundSingleEntrust> Ticket(int order)
    {
        bo_.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                "values (2, 'SingleEntrust_Entrust', 'rgEntInputSequ', '%1')")
                     .arg(order));
        RefreshMemStore(QStringLiteral("toperconfigure"));
        auto t = std::make_unique<TFundSingleEntrust>(nullptr, nullptr, nullptr);
        t->OnMessage = [this](const QString& text) { messages_ << text; };
        t->show();
        QCoreApplication::processEvents();
        return t;
    }
    static bool Forced(TFundSingleEntrust& t, bool& force, bool (TSingleEntrust::*check)())
    {
        force = true;
        const bool ok = (t.*check)();
        force = false;
        return ok;
    }
    QStringList messages_;
};

TEST_F(FundTicketDesk, TheChainTakesAListedFundInBothOrdersAndRefusesOthers)
{
    const struct {
        const char* what;
        int order;
        const char* code;
        bool valid;
        const char* message;  // the last one shown, or ""
    } cases[] = {
        {"501018, account first", 0, "501018", true, ""},
        {"501018, security first", 1, "501018", true, ""},
        {"600000 has no fund row", 0, "600000", false, "证券代码[600000]不支持场内申赎。"},
        {"600000, security first", 1, "600000", false, "证券代码[600000]不支持场内申赎。"},
        {"a code that is none", 0, "999999", false, "请输入正确的证券代码。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        auto t = Ticket(c.order);
        if (c.order == 0) {
            t->bcAccount->SetAsInteger(1);
            t->bcAccountChange();
            t->bcAsset->SetAsInteger(11);
        }
        t->bcStockCode->SetStockCode(QString::fromLatin1(c.code));
        const bool ok = Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate);
        EXPECT_EQ(ok && t->IsSecurityValid(), c.valid);
        EXPECT_EQ(messages_.isEmpty() ? QString() : messages_.last(), QString::fromUtf8(c.message))
            << messages_.join('|').toStdString();
        if (!c.valid)
            continue;
        EXPECT_EQ(t->Input.InterCode, QStringLiteral("501018SS"));
        EXPECT_EQ(t->Input.BuyUnit, fundticket::kBuyUnit) << "the desk's unit, not the row's 100";
        QStringList codes;
        for (int i = 0; i < t->bcEntrustDirection->Items().size(); ++i)
            codes << GetSeparatedField(t->bcEntrustDirection->Items().at(i), 0, QLatin1Char('|'));
        EXPECT_EQ(codes, QStringList({"p", "q"})) << "an exchange-only fund keeps subscription and redemption";
        EXPECT_EQ(t->edtPrice->GetValue().toDouble(), 0.01);
        EXPECT_FALSE(t->edtPrice->isEnabled());
    }
}

TEST_F(FundTicketDesk, ASubscriptionOfAThousandYuanIsSentWithItsMoney)
{
    auto t = Ticket(0);
    t->bcAccount->SetAsInteger(1);
    t->bcAccountChange();
    t->bcAsset->SetAsInteger(11);
    t->bcStockCode->SetStockCode(QStringLiteral("501018"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.StockCodeValid, &TSingleEntrust::bcStockCodeValidate))
        << messages_.join('|').toStdString();
    t->bcEntrustDirection->SetValue(QStringLiteral("p"));
    ASSERT_TRUE(Forced(*t, t->ForceFlags.DirectionValid, &TSingleEntrust::bcEntrustDirectionValidate))
        << messages_.join('|').toStdString();
    EXPECT_EQ(t->edtAvailable->Caption(), QStringLiteral("可申报份额"));
    EXPECT_TRUE(t->edtBalance->isEnabled()) << "a subscription is typed as money";
    t->edtBalance->SetValue(QStringLiteral("999.99"));
    EXPECT_FALSE(t->edtBalanceValidate());
    EXPECT_EQ(messages_.last(), QStringLiteral("申购金额必须大于1000元。"));
    t->edtBalance->SetValue(QStringLiteral("1000"));
    ASSERT_TRUE(t->edtBalanceValidate()) << messages_.join('|').toStdString();
    EXPECT_EQ(t->edtAmount->GetValue().remove(u','), QStringLiteral("100000"));
    t->btnYesClick();
    Statement e = bo_.office().database().prepare(
        QStringLiteral("select c_entrust_direction, l_entrust_amount, en_entrust_price, en_entrust_balance, c_launch_flag "
                       "from tentrusts where vc_inter_code = '501018SS'"));
    ASSERT_TRUE(e.step()) << messages_.join('|').toStdString();
    EXPECT_EQ(e.text(0), QStringLiteral("p"));
    EXPECT_EQ(e.real(1), 100000);
    EXPECT_DOUBLE_EQ(e.real(2), 0.01);
    EXPECT_DOUBLE_EQ(e.real(3), 1000);
    EXPECT_EQ(e.text(4), QStringLiteral("I"));
    ASSERT_EQ(panes_.size(), 1u) << "handed to the entrust panes";
    EXPECT_EQ(t->edtAmount->GetValue().remove(u',').toDouble(), 0)
        << "reset after the send: " << t->edtAmount->GetValue().toStdString();
    EXPECT_EQ(t->edtBalance->GetValue().remove(u',').toDouble(), 0);
}

TEST_F(FundTicketDesk, LocksComeBackAtTheNextShowUntilTheAccountNoLongerValidates)
{
    const QString s = fundticket::kLockSection;
    const struct {
        const char* what;
        const char* account;
        bool account_locked, unit_locked, security_locked;
    } cases[] = {
        {"account 1 and unit 11", "1", true, true, true},
        {"an account that is gone", "99", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(LockConfigFileName());
        WriteLockConfig(s, QStringLiteral("bcAccount"), QString::fromLatin1(c.account));
        WriteLockConfig(s, QStringLiteral("bcAsset"), QStringLiteral("11"));
        WriteLockConfig(s, QStringLiteral("bcStockCode"), QStringLiteral("501018SS"));
        for (const char* b : {"btnLockAccount", "btnLockAsset", "btnLockStockCode"})
            WriteLockConfig(s, QString::fromLatin1(b), QStringLiteral("1"));
        auto t = Ticket(0);
        EXPECT_EQ(t->Locker.LockAccount, c.account_locked);
        // zhangwei's one unit of the account is chosen and hidden: passed over, not locked.
        EXPECT_EQ(t->Locker.LockAsset, c.unit_locked && t->bcAsset->isVisible());
        if (c.account_locked) {
            EXPECT_EQ(t->bcAsset->GetAsInteger(), 11);
        }
        EXPECT_EQ(t->Locker.LockStockCode, c.security_locked) << "nothing after a broken account";
        if (c.account_locked) {
            EXPECT_FALSE(t->bcAccount->isEnabled());
            // Unlocking the account releases the unit with it.
            t->btnLockAccount->click();
            EXPECT_FALSE(t->Locker.LockAccount);
            EXPECT_FALSE(t->Locker.LockAsset);
        }
    }
    QFile::remove(LockConfigFileName());
}

}  // namespace

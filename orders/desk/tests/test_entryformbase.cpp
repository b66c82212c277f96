// The picker chain the single ticket and the conditional-order form share, driven on each form
// in the free trade window as zhangwei: the unit's lock takes the account's with it and the
// account's releases both, each form into its own section of the lock file; the chain's
// refusals speak each form's wording.

#include "orders/desk/entryformbase.h"
#include "orders/desk/uadvententrustset.h"
#include "orders/desk/uadvententrustshow.h"
#include "orders/desk/usingleentrustframe.h"
#include "deskfixture.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/testing.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

struct FormCase {
    const char* name;
    bool advent;
    const char* section;
    const char* noHolder;
};

class EntryForms : public deskfixture::DeskTest, public ::testing::WithParamInterface<FormCase> {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        orders::InstallSingleEntrustFactory();
        orders::InstallAdventFactories();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tstocktype,tentrustdirection,"
                                       "tentrustpricetype,tentruststockholder,ttradeseat,tbrokerchannel,tsysparameter,"
                                       "tmarketinfo,toperconfigure"));
        SetDesk("1456", "45", 1, "0");
        // Account 7 beside 1, as the demo seed gives zhangwei (an earlier case may have taken it).
        Exec(QStringLiteral("insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, "
                            "l_combi_id, vc_rights) values (2, '1', 7, 0, 0, '12'), (2, '2', 7, 71, 0, '12')"),
             QStringLiteral("topfundright"));
        desk_ = Show(2, 0);
        if (GetParam().advent) {
            desk_->pgEntrust->SetActivePage(desk_->tsAdvent);
            QApplication::processEvents();
        }
        form_ = dynamic_cast<orders::TEntryFormBase*>(GetParam().advent ? desk_->AdventEntry() : desk_->SingleTicket());
    }
    void TearDown() override
    {
        desk_.reset();
        DeskTest::TearDown();
    }
    QString Saved(const char* key) const
    {
        QSettings ini(orders::LockConfigFileName(), QSettings::IniFormat);
        return ini.value(QString::fromLatin1(GetParam().section) + QLatin1Char('/') + QString::fromLatin1(key)).toString();
    }
    std::unique_ptr<orders::TfrmTradeMain> desk_;
    orders::TEntryFormBase* form_ = nullptr;
};

TEST_P(EntryForms, TheUnitsLockTakesTheAccountsAndTheAccountsReleasesBoth)
{
    ASSERT_NE(form_, nullptr) << "the desk made no such form";
    ASSERT_TRUE(form_->bcAccount->isVisible()) << "zhangwei holds more than one account";
    form_->bcAccount->SetAsInteger(1);
    form_->bcAccountChange();
    form_->bcAsset->SetAsInteger(11);
    form_->btnLockAsset->click();
    EXPECT_TRUE(form_->Locker.LockAccount);
    EXPECT_TRUE(form_->Locker.LockAsset);
    EXPECT_FALSE(form_->bcAccount->isEnabled() || form_->bcAsset->isEnabled());
    EXPECT_EQ(form_->btnLockAccount->text(), QStringLiteral("解锁"));
    EXPECT_EQ(Saved("btnLockAsset"), QStringLiteral("1"));
    EXPECT_EQ(Saved("btnLockAccount"), QStringLiteral("1"));
    form_->btnLockAccount->click();
    EXPECT_FALSE(form_->Locker.LockAccount || form_->Locker.LockAsset);
    EXPECT_TRUE(form_->bcAccount->isEnabled() && form_->bcAsset->isEnabled());
    EXPECT_EQ(Saved("btnLockAsset"), QStringLiteral("0"));
    // Ctrl+Alt+U unlocks a locked security.
    form_->bcStockCode->SetInterCode(QStringLiteral("600000SS"));
    form_->btnLockStockCode->click();
    EXPECT_TRUE(form_->Locker.LockStockCode);
    form_->UnlockAllInputs();
    EXPECT_FALSE(form_->Locker.LockStockCode);
    EXPECT_TRUE(form_->bcStockCode->isEnabled());
}

TEST_P(EntryForms, AnAccountWithoutADefaultHolderIsNamedInTheFormsWording)
{
    ASSERT_NE(form_, nullptr);
    Exec(QStringLiteral("delete from tentruststockholder where l_fund_id = 1 and c_market_no = '1'"),
         QStringLiteral("tentruststockholder"));
    QStringList messages;
    form_->OnMessage = [&messages](const QString& t) { messages << t; };
    form_->bcAccount->SetAsInteger(1);
    form_->bcAccountChange();
    form_->ForceFlags.AccountValid = true;
    form_->bcAccountValidate();
    form_->ForceFlags.AccountValid = false;
    form_->bcStockCode->SetInterCode(QStringLiteral("600000SS"));
    form_->ForceFlags.StockCodeValid = true;
    const bool valid = form_->bcStockCode->Validate();
    form_->ForceFlags.StockCodeValid = false;
    EXPECT_FALSE(valid);
    EXPECT_TRUE(messages.contains(QString::fromUtf8(GetParam().noHolder))) << messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(, EntryForms,
                         ::testing::Values(FormCase{"SingleTicket", false, "SingleEntrust_FreeEnt",
                                                    "当前账户未设置缺省股东。"},
                                           FormCase{"ConditionalOrder", true, "TAdventEntrust", "当前账户未设置缺省股东！"}),
                         testing_support::ByName());

}  // namespace

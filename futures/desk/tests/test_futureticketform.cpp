// The account and unit chain both tickets of the full desk share, over lina's demo desk of a
// real back office: a unit whose combination is gone is refused in either ticket, with the
// box of the account mode, and its order keeps no combination of the unit picked before.

#include "futures/desk/frmfuturemultientrusts.h"
#include "futures/desk/frmfuturesdealforall.h"

#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/preentrust/frmpreentrust.h"
#include "testing/modal.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testing_support::RefuseBoxesDuring;

// Store tables the tickets are opened on. They include tcombi, which the test changes and loads
// again.
const QString kTables = QStringLiteral(
    "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
    "tcombi,tasset,tfundinfo,tentruststockholder,tbrokerchannel,tchannelroute,tcompanyinfo,tcurrencyinfo,"
    "topmenurights,tentrustdirection,tmarketdirection,tsysparameter,tmarketinfo");

// Holds the ticket under test and the monitor the batch ticket points to. The main panel comes
// from the base desk.
class TicketChain : public FuturePanelDesk {
protected:
    void SetUp() override
    {
        FuturePanelDesk::SetUp();
        // Creates operator 3's layout folder before any form is opened.
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3/layout")));
        RefreshMemStore(kTables);
    }
    void TearDown() override
    {
        // The ticket goes first because it was given plain pointers to the monitor and the panel;
        // both must outlive it.
        form.reset();
        monitor.reset();
        FuturePanelDesk::TearDown();
    }
    // Declared before form, so that it is also destroyed after it by default.
    std::unique_ptr<futures::TfrmPreEntrust> monitor;
    std::unique_ptr<futures::TFutureTicketForm> form;
};

TEST_F(TicketChain, AUnitWithoutItsCombinationIsRefusedAndLeavesNoCombinationInTheOrder)
{
    using Opener = std::function<futures::TFutureTicketForm*()>;
    // The batch opener creates its monitor first; the enhanced ticket needs none.
    const struct {
        const char* ticket;
        Opener open;
    } tickets[] = {
        {"batch",
         [this]() -> futures::TFutureTicketForm* {
             monitor = std::make_unique<futures::TfrmPreEntrust>(nullptr);
             return new futures::TfrmFutureMultiEntrusts(nullptr, monitor.get(), nullptr, nullptr, panel.get());
         }},
        {"enhanced",
         [this]() -> futures::TFutureTicketForm* {
             return new futures::TfrmFuturesDealForAll(nullptr, panel.get(), nullptr, nullptr);
         }},
    };
    const struct {
        int accountMode;
        const char* box;
    } modes[] = {
        {1, "账户信息维护出错，请与管理员联系。[组合]"},
        {2, "当前单元信息维护出错，请与管理员联系。[组合]"},
    };
    // Two modes and two tickets make four rounds, each with a newly opened form.
    for (const auto& m : modes) {
        for (const auto& k : tickets) {
            SCOPED_TRACE(std::string(k.ticket) + " mode " + std::to_string(m.accountMode));
            SetAccountMode(m.accountMode);
            // Undoes the negation the previous round left in the table, so each form opens on
            // units that have their combination.
            Exec(QStringLiteral("update tcombi set l_asset_id = abs(l_asset_id)"), QStringLiteral("tcombi"));
            ASSERT_TRUE(RefuseBoxesDuring([&] {
                            form.reset(k.open());
                            form->show();
                            QApplication::processEvents();
                        }).isEmpty());
            const QString unit = form->BcAsset1->GetValue();
            ASSERT_FALSE(unit.isEmpty());
            // The value has not changed since it was set, so the earlier verdict is reset to have
            // it checked again.
            form->BcAsset1->ResetValidation();
            ASSERT_TRUE(form->BcAsset1->Validate());
            // Without a combination here, the zero expected after the refusal would prove nothing.
            ASSERT_GT(form->Order.CombiId, 0);

            // Negating the id takes the unit's combinations away from it without deleting rows, so
            // a unit 31 finds none under 31.
            Exec(QStringLiteral("update tcombi set l_asset_id = -l_asset_id where l_asset_id = %1").arg(unit),
                 QStringLiteral("tcombi"));
            bool valid = true;
            const QStringList boxes = RefuseBoxesDuring([&] {
                form->BcAsset1->ResetValidation();
                valid = form->BcAsset1->Validate();
            });
            EXPECT_FALSE(valid);
            // The refusal must also clear the order; a combination left over would belong to the
            // earlier pick.
            EXPECT_EQ(form->Order.CombiId, 0);
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes.front().contains(QString::fromUtf8(m.box))) << boxes.front().toStdString();
            // Same order as in TearDown, the ticket before its monitor.
            form.reset();
            monitor.reset();
        }
    }
}

}  // namespace

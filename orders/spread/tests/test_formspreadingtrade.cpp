// The spread trading desk over the back office: its pages, the template ticket wired to the
// basket, and a template built, priced and sent from the ticket's "确定".
#include "orders/spread/formspreadingtrade.h"
#include "orders/spread/fqcombitemplates.h"
#include "orders/spread/futurequerydesk.h"
#include "orders/spread/pairtrade.h"
#include "orders/spread/spreadfuturehqquery.h"
#include "orders/spread/tests/hostedbasket.h"

#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/hostexports.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace orders;
using spread_testing::HostedBasket;

// Each test opens its own windows in its body, so it can set up tables or files first. desk_ is
// held here so that TearDown can destroy it even when an ASSERT ends the test early.
class SpreadDesk : public HostedBasket {
protected:
    // The base comes first because the steps after it need the office it hosts. The old template
    // file is removed before the demo's is installed, so templates written by an earlier run
    // cannot change the names and counts the tests expect.
    void SetUp() override
    {
        HostedBasket::SetUp();
        RefreshMemStore(u"tasset,tcombi,topfundright,tdictionary,tmarketinfo,tfuturesinfo"_qs);
        QFile::remove(SpreadTemplateFile());
        InstallDemoSpreadTemplates();
    }
    void TearDown() override
    {
        // The desk is destroyed while the base fixture is still up; members would otherwise
        // outlive HostedBasket::TearDown and the desk would close over an office already taken
        // down.
        desk_.reset();
        HostedBasket::TearDown();
    }
    std::unique_ptr<TfrmSpreadingTrade> desk_;
};

TEST_F(SpreadDesk, TheTicketBuildsATemplateAndSendsBothLegs)
{
    ASSERT_TRUE(QFileInfo::exists(SpreadTemplateFile())) << "the demo's templates when the file is missing";
    // RefuseBoxesDuring returns the texts of the message boxes raised while the lambda runs, so an
    // empty list means the desk opened without one.
    const QStringList opening = testing_support::RefuseBoxesDuring([&] {
        desk_ = std::make_unique<TfrmSpreadingTrade>();
        desk_->show();
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(opening.isEmpty()) << opening.join(u'|').toStdString();
    QStringList pages;
    for (int i = 0; i < desk_->pgcfuturestock->count(); ++i)
        pages << desk_->pgcfuturestock->tabText(i).trimmed();
    EXPECT_EQ(pages,
              (QStringList{u"期现交易"_qs, u"套利交易"_qs, u"组合交易"_qs, u"委托查询"_qs, u"成交查询"_qs, u"持仓查询"_qs}));
    EXPECT_EQ(desk_->PageControl1->tabText(0).trimmed(), u"股指行情"_qs);
    TfrmFuturequerydesk* t = desk_->TemplateForm;
    ASSERT_TRUE(t);
    // Each entry is the template's number, a bar and its name; the tests pick by position, so
    // index 0 is template 1.
    EXPECT_EQ(t->bscCombiName->Items(), (QStringList{u"1|石化民生"_qs, u"2|民生银行"_qs}));
    EXPECT_TRUE(t->NeedValid);
    EXPECT_FALSE(t->bcFund->GetValue().isEmpty());

    // Leaving the trade page without a template spares the copies check.
    desk_->pgcfuturestock->setCurrentIndex(2);
    EXPECT_FALSE(t->NeedValid);
    EXPECT_TRUE(desk_->CombiEntrust) << "the combination page makes its window once";
    // The argument is not a tab index: 1 brings back the tab at position 0.
    desk_->SwitchToTradePage(1);
    EXPECT_EQ(desk_->pgcfuturestock->currentIndex(), 0);
    // Leaving the page cleared the flag, so it is set again by hand to have the ticket's checks
    // run below.
    t->NeedValid = true;

    // An ASSERT inside this lambda leaves only the lambda; the test itself goes on to the checks
    // after it.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        t->bscCombiName->SetItemIndex(0);
        // The two rows can be there before the load is over, so both conditions are waited for.
        // The picker is enabled later still, which the next two lines rely on.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return desk_->Basket->Qrybase->RecordCount() == 2 && !desk_->Basket->Loading(); }, 20000));
        EXPECT_FALSE(t->bscCombiName->isEnabled()) << "the picker waits for the basket";
        ASSERT_TRUE(QTest::qWaitFor([&] { return t->bscCombiName->isEnabled(); }, 20000));
        // The contract is entered only once the picker is back, and CheckContract then passes it
        // to the basket, as the FutureCode check below shows.
        t->bcStockCode->SetInterCode(u"IF2703ZJ"_qs);
        EXPECT_TRUE(t->CheckContract());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(desk_->Basket->FutureCode, u"IF2703ZJ"_qs);
    EXPECT_EQ(t->bcdtTradeAmount->GetValue(), u"1"_qs);
    // The copies figure arrives some time after the contract is accepted, so it is polled and not
    // read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->bcdtEnableCopy->GetAsInteger() > 0; }, 20000))
        << "the copies the unit allows";

    // With both flags on, the click brings up two boxes: the count of orders before sending and
    // the result after it. The answers are arranged before the click because a modal box would
    // hold it up.
    testing_support::host::State().secConfirm = true;
    testing_support::host::State().resConfirm = true;
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2);
    QTest::mouseClick(t->btnYes, Qt::LeftButton);
    // The wait covers both the sending and the box hooks, so that seen is complete before it is
    // counted.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !desk_->Basket->Sending() && testing_support::PendingModalHooks() == 0; }, 30000));
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 2) << seen.join(u'|').toStdString();
    // The template's two stocks are the buys and the futures line is the sell: 2 + 1 = 3.
    EXPECT_EQ(seen[0], u"共3笔委托，买入2笔，卖出1笔。"_qs);
    EXPECT_TRUE(seen[1].startsWith(u"成功下达委托3笔"_qs)) << seen[1].toStdString();
    // Both legs through: the ticket starts again and the basket is empty.
    EXPECT_TRUE(t->bscCombiName->GetValue().isEmpty());
    EXPECT_EQ(desk_->Basket->Qrybase->RecordCount(), 0);
}

TEST_F(SpreadDesk, AContractTypedIntoTheTicketGoesToTheBasket)
{
    desk_ = std::make_unique<TfrmSpreadingTrade>();
    testing_support::RefuseBoxesDuring([&] {
        desk_->show();
        QCoreApplication::processEvents();
    });
    // The keys below go to edit fields, so the window is made active before they are typed.
    desk_->activateWindow();
    TfrmFuturequerydesk* t = desk_->TemplateForm;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        t->bscCombiName->SetItemIndex(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return t->bscCombiName->isEnabled(); }, 20000));
        // The pickers keep their line edits as named children; both pointers are checked before
        // events are sent to them.
        auto* code = t->bcStockCode->findChild<QLineEdit*>(u"edtStockCode"_qs);
        auto* copies = t->bcdtTradeAmount->findChild<QLineEdit*>(u"edtValue"_qs);
        ASSERT_TRUE(code && copies);
        QTest::mouseClick(code, Qt::LeftButton);
        // The code is typed without its market. Down and Return take the entry from the list,
        // which is why the picker ends at IF2703ZJ.
        QTest::keyClicks(code, u"IF2703"_qs);
        QTest::keyClick(code, Qt::Key_Down);
        QTest::keyClick(code, Qt::Key_Return);
        // Clicking into the copies takes the focus away from the code, as a user going on to the
        // next field does.
        QTest::mouseClick(copies, Qt::LeftButton);
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(t->bcStockCode->GetInterCode(), u"IF2703ZJ"_qs);
    EXPECT_EQ(desk_->Basket->FutureCode, u"IF2703ZJ"_qs);
}

// A pair whose second leg trades where lina's bond fund has no holder is refused by that leg:
// it never goes with the first leg's holder of the other exchange.
TEST_F(SpreadDesk, APairLegWithoutAHolderOfItsOwnIsRefused)
{
    // The holder is taken out of both tables and the memory store is refreshed, so neither the
    // office nor the client's copy still offers it.
    bo_.exec(u"delete from tstockholder where vc_stockholder_id = 'S880100003'"_qs);
    bo_.exec(u"delete from tentruststockholder where vc_stockholder_id = 'S880100003'"_qs);
    RefreshMemStore(u"tstockholder,tentruststockholder"_qs);
    TfrmPairTrade pair(nullptr, nullptr, nullptr);
    testing_support::RefuseBoxesDuring([&] {
        pair.show();
        QCoreApplication::processEvents();
    });
    RMultiHqEntrData legs;
    legs.InterCode1 = u"IF2701ZJ"_qs;
    legs.InterCode2 = u"CU2703SQ"_qs;
    legs.Amount1 = legs.Amount2 = 1;
    legs.Direction = u"V"_qs;
    legs.LastPrice1 = 3912.6;
    legs.LastPrice2 = 78000;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { pair.LoadSpreadPair(legs); });
    EXPECT_EQ(pair.bcStockCode->GetInterCode(), u"IF2701ZJ"_qs);
    // Other boxes may come up as well, so the refusal is looked for anywhere in the list.
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                            [](const QString& b) { return b.startsWith(u"第二腿合约[CU2703]：当前账户未设置缺省股东"_qs); }))
        << boxes.join(u'|').toStdString();
    // The box alone does not show that nothing was sent; the table must hold no CU2703 order under
    // the first leg's holder.
    EXPECT_EQ(bo_.office().database().scalar(u"select count(*) from tentrusts where vc_report_code = 'CU2703' and "
                                             "vc_stockholder_id = 'F880100003'"_qs).toInt(),
              0);
}

TEST_F(SpreadDesk, LockedFieldsComeBackInTheirOrder)
{
    QFile::remove(LockConfigFileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(LockConfigFileName()).absolutePath()));
    // Opens a desk and returns its ticket. The pointer is good only until desk_ is reset or
    // replaced, so the test takes a new one after reopening.
    const auto open = [this] {
        desk_ = std::make_unique<TfrmSpreadingTrade>();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            desk_->show();
            desk_->activateWindow();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        return desk_->TemplateForm;
    };
    TfrmFuturequerydesk* t = open();
    // lina's one futures account and unit are hidden and taken as they are.
    EXPECT_TRUE(t->bcFund->isHidden() && t->bcAsset->isHidden());
    // The direction is set and checked before its lock is pressed, so that what gets locked is a
    // value the ticket accepts.
    t->bcCloseType->SetValue(u"P"_qs);
    ASSERT_TRUE(t->CheckDirection());
    testing_support::RefuseBoxesDuring([&] {
        QTest::mouseClick(t->btnLockCloseType, Qt::LeftButton);
        t->bscCombiName->SetItemIndex(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return t->bscCombiName->isEnabled(); }, 20000));
        QTest::mouseClick(t->btnLockCombiName, Qt::LeftButton);
    });
    // The button names the next action: "解锁" means the field is locked, "锁定" that it is free.
    ASSERT_EQ(t->btnLockCloseType->text(), u"解锁"_qs);
    ASSERT_EQ(t->btnLockCombiName->text(), u"解锁"_qs);
    desk_.reset();

    t = open();
    EXPECT_EQ(t->bcCloseType->GetValue().section(u'|', 0, 0), u"P"_qs);
    EXPECT_EQ(t->btnLockCloseType->text(), u"解锁"_qs);
    EXPECT_TRUE(t->bscCombiName->GetValue().startsWith(u"2"_qs)) << "the template after the direction";
    EXPECT_EQ(t->btnLockCombiName->text(), u"解锁"_qs);
    // The contract was never locked, so its button must not come back with the other two.
    EXPECT_EQ(t->btnLockStockCode->text(), u"锁定"_qs);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return desk_->Basket->Qrybase->RecordCount() == 1 && !desk_->Basket->Loading(); }, 20000))
        << "the restored template loads its basket";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk_->Basket->KwTranWinControl1->isVisible(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(t->bscCombiName->isEnabled()) << "its load ends with the picker still locked";
    // The file is removed again so that a desk opened by a later test does not start with these
    // locks.
    QFile::remove(LockConfigFileName());
}

}  // namespace

// "快速交易" of the futures desk over lina's demo desk: her schemas' tiles with the positions of
// their units, the log's result sets and the entrust store's records reaching the tiles.

#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/quick/frmfuturequickentrust.h"
#include "framework/ui/controls/pngbutton.h"
#include "futures/quick/frmfuturequickentrustexample.h"
#include "orders/entruststore/entruststoreentity.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/quick/quickentrustpublic.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "testing/modal.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class FutureQuickDesk : public FuturePanelDesk {
protected:
    void SetUp() override
    {
        FuturePanelDesk::SetUp();
        RefreshMemStore(QStringLiteral("topmenurights,tcombi,tasset,tfundinfo,tstockholder,tentruststockholder,"
                                       "topfundright"));
        window_ = std::make_unique<futures::TfrmFutureQuickEntrust>();
        window_->resize(1100, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override
    {
        window_.reset();
        orders::FreeRealDealStoreInstance();
        orders::FreeEntrustStoreInstance();
        FuturePanelDesk::TearDown();
    }
    futures::TfrmFutureQuickEntrustExample* Tile(int RapidId) const { return window_->FindFutureTile(RapidId); }
    QStringList LogLines() const
    {
        QStringList lines;
        for (int i = 0; i < window_->lstLog->count(); ++i)
            lines << window_->lstLog->item(i)->text();
        return lines;
    }
    std::unique_ptr<futures::TfrmFutureQuickEntrust> window_;
};

TEST_F(FutureQuickDesk, TilesOfHerVisibleSchemasWithTheirUnitsPositions)
{
    futures::TfrmFutureQuickEntrustExample* f01 = Tile(12581);
    futures::TfrmFutureQuickEntrustExample* f02 = Tile(12582);
    ASSERT_TRUE(f01 && f02);
    EXPECT_FALSE(Tile(12583)) << "hidden";
    EXPECT_EQ(window_->Tiles.size(), 3u);
    EXPECT_TRUE(window_->Tiles.back().Panel->IsAddTile()) << "the add tile last";
    // Her IF2701 long 5 lots of 5,868,900 count for both schemas of her unit.
    for (auto* t : {f01, f02}) {
        EXPECT_EQ(t->FData.LongHold, 5);
        EXPECT_EQ(t->FData.ShortHold, 0);
        EXPECT_DOUBLE_EQ(t->FData.LongCost, 5868900);
        EXPECT_EQ(t->FData.Multiple, 300);
    }
    // F01 buys: its close takes short lots, of which she has none; F02's takes her long ones.
    EXPECT_FALSE(f01->CloseShown());
    EXPECT_TRUE(f02->CloseShown());
    EXPECT_DOUBLE_EQ(f02->LongClosable, 5);
    // F01 opens by its big button, its hot key under the caption, the bar lower and no cost;
    // F02 opens and closes, both buttons with the same key.
    const auto at = [](QWidget* w, QWidget* from) { return w->pos() - from->pos(); };
    EXPECT_TRUE(f01->btnOpenBig->isVisibleTo(f01) && !f01->btnOk->isVisibleTo(f01) && !f01->btnFalt->isVisibleTo(f01));
    EXPECT_EQ(f01->lblHotKeyOpenBig->text(), QStringLiteral("(F8)"));
    EXPECT_EQ(at(f01->lblHotKeyOpenBig, f01->btnOpenBig), QPoint(32, 46));
    EXPECT_EQ(f01->pbDeal->y() - f01->btnOk->y(), 50);
    EXPECT_FALSE(f01->pbCost->isVisibleTo(f01));
    EXPECT_TRUE(f02->btnOk->isVisibleTo(f02) && f02->btnFalt->isVisibleTo(f02) && !f02->btnOpenBig->isVisibleTo(f02));
    EXPECT_TRUE(f02->lblHotKeyOpen->text().isEmpty() && f02->lblHotKeyFalt->text().isEmpty()) << "no hot key";
    EXPECT_EQ(at(f02->lblHotKeyOpen, f02->btnOk), QPoint(52, 13));
    EXPECT_EQ(at(f02->lblHotKeyFalt, f02->btnFalt), QPoint(52, 13));
    EXPECT_EQ(f02->pbDeal->y() - f02->btnOk->y(), 37);
    EXPECT_TRUE(f02->pbCost->isVisibleTo(f02));
    // Their pictures from the skin, by side.
    EXPECT_FALSE(f01->btnOpenBig->ImageNormal().isNull());
    EXPECT_NE(f01->btnOpenBig->ImageNormal(), f02->btnOk->ImageNormal());
    // The price row: a last price of eight characters takes 126 pixels (or its sample's width),
    // the arrow 2 pixels after it, the order price after the change and the "/".
    f01->ShowQuote({4012.2, 4012, 4012.4});
    EXPECT_EQ(f01->lblLastPrice->text(), QStringLiteral("4,012.20"));
    EXPECT_EQ(f01->lblLastPrice->width(),
              std::max(126, f01->lblLastPrice->fontMetrics().horizontalAdvance(QStringLiteral("0000.00"))));
    EXPECT_EQ(f01->imgPriceUpDown->x(), f01->lblLastPrice->x() + f01->lblLastPrice->width() + 2);
    EXPECT_EQ(f01->lblSplit->x(), f01->lblDiffPrice->x() + f01->lblDiffPrice->width() + 1);
    EXPECT_EQ(f01->lblTargetPrice->x(), f01->lblSplit->x() + f01->lblSplit->width() + 2);
    EXPECT_LE(f01->imgCanEntrust->x() + f01->imgCanEntrust->width(), f01->Client()->width() - 2);
    // F01's side swapped in the tile: a sell that closes her long lots.
    EXPECT_TRUE(f01->btnBuy->isVisibleTo(f01) && !f01->btnSale->isVisibleTo(f01));
    QTest::mouseClick(f01->btnBuy, Qt::LeftButton);
    EXPECT_EQ(f01->FData.c_entrust_direction, QStringLiteral("X"));
    EXPECT_TRUE(f01->btnSale->isVisibleTo(f01) && !f01->btnBuy->isVisibleTo(f01));
    EXPECT_TRUE(f01->CloseShown());
    EXPECT_EQ(f01->lblHotKeyOpen->text(), QStringLiteral("(F8)"));
    EXPECT_EQ(f01->lblHotKeyFalt->text(), QStringLiteral("(F8)"));
    EXPECT_TRUE(f01->lblHotKeyFalt->isVisibleTo(f01) && !f01->lblHotKeyOpenBig->isVisibleTo(f01));
    QTest::mouseClick(f01->btnSale, Qt::LeftButton);
    EXPECT_EQ(f01->FData.c_entrust_direction, QStringLiteral("V"));
    EXPECT_FALSE(f01->CloseShown());
    // The remind mark: an opening schema's at or below its price, whichever its side.
    for (auto* t : {f01, f02}) {
        t->ShowQuote({t->FData.en_remind_price - 1, 0, 0});
        EXPECT_TRUE(t->imgCanEntrust->isVisibleTo(t)) << t->FData.vc_rapid_no.toStdString();
        t->ShowQuote({t->FData.en_remind_price + 1, 0, 0});
        EXPECT_FALSE(t->imgCanEntrust->isVisibleTo(t)) << t->FData.vc_rapid_no.toStdString();
    }
}

TEST_F(FutureQuickDesk, AResultSetIsLoggedInItsOrderUnderOneShadeAndTheNextUnderTheOther)
{
    const int before = window_->lstLog->count();
    window_->WriteLogLines(12581, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三失败")});
    ASSERT_EQ(window_->lstLog->count(), before + 3);
    const QColor shade = window_->lstLog->item(0)->background().color();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(window_->lstLog->item(i)->text().endsWith(
            QStringLiteral("[方案F01]") +
            QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三失败")}[i]))
            << window_->lstLog->item(i)->text().toStdString();
        EXPECT_EQ(window_->lstLog->item(i)->background().color(), shade);
    }
    EXPECT_EQ(window_->lstLog->item(2)->foreground().color(), QColor(Qt::red)) << "a failure in red";
    EXPECT_NE(window_->lstLog->item(0)->foreground().color(), QColor(Qt::red));
    window_->WriteLogLines(12581, {QStringLiteral("四")});
    EXPECT_NE(window_->lstLog->item(0)->background().color(), shade) << "the next set";
}

TEST_F(FutureQuickDesk, TheStoresRecordsOfHerSchemasReachTheirTilesAndTheLog)
{
    futures::TfrmFutureQuickEntrustExample* f01 = Tile(12581);
    ASSERT_TRUE(f01);
    const auto record = [](int serial, const char* status, const char* flag, int scheme) {
        auto r = std::make_unique<orders::TEntrustStoreEntity>();
        r->l_entrust_serial_no = serial;
        r->c_entrust_status = QString::fromLatin1(status);
        r->c_launch_flag = QString::fromLatin1(flag);
        r->AutoTradeNo = scheme;
        r->vc_report_code = QStringLiteral("IF2701");
        r->l_entrust_amount = 3;
        r->l_busin_amount = 3;
        r->LastDealAmount = 2;
        r->l_cancel_amount = 1;
        return r;
    };
    const auto withdrawn = record(71, "9", "G", 12581), confirmed = record(72, "4", "G", 12581),
               other = record(73, "4", "F", 12581), dealt = record(74, "6", "G", 12581);
    orders::TProcessedLists lists;
    lists.Status = {withdrawn.get(), confirmed.get(), other.get()};
    lists.Deals = {dealt.get()};
    lists.WithdrawSuc = {withdrawn.get()};
    f01->FData.EntrustTotal = 10;
    const QStringList before = LogLines();
    window_->ReceiveProcessed(lists);
    QStringList added = LogLines().mid(0, LogLines().size() - before.size());
    // Newest on top: the withdrawal, the deal, the one status line ("9" writes none, "F" is not hers).
    ASSERT_EQ(added.size(), 3) << added.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(added[2].contains(QStringLiteral("[委托确认] 序号为[72]的委托已经确认 IF2701"))) << added[2].toStdString();
    EXPECT_TRUE(added[1].contains(QStringLiteral("[成交数据]"))) << added[1].toStdString();
    EXPECT_TRUE(added[0].contains(QStringLiteral("[撤成数据]"))) << added[0].toStdString();
    EXPECT_DOUBLE_EQ(f01->FData.DealTotal, 2) << "this deal's lots, not the entrust's total";
    EXPECT_DOUBLE_EQ(f01->FData.EntrustTotal, 9) << "the withdrawn lot off the total";
}

// A unit whose right went leaves the schema on the click; when the back office refuses the drop
// in its reply's row, the log says so with the reason and the unit stays stored.
TEST_F(FutureQuickDesk, AUnitWhoseRightWentIsDroppedOrItsRefusedDropLogged)
{
    struct Case {
        const char* Name;
        bool Refuse;
        int Stored;
    };
    for (const Case& c : {Case{"dropped", false, 0}, Case{"refused", true, 1}}) {
        SCOPED_TRACE(c.Name);
        bo_.exec(QStringLiteral("insert or ignore into trapidtradeaccount values (12581, 2, 21)"));
        if (c.Refuse)
            bo_.services().add(QString::fromLatin1(orders::kRapidAccountService), [](const ServiceRequest&) {
                return ServiceReply::carray(servicekit::ErrReply(3, QStringLiteral("方案单元正在使用")));
            });
        futures::TfrmFutureQuickEntrustExample* f01 = Tile(12581);
        ASSERT_TRUE(f01);
        f01->FData.pAccountList = {{3, 31}, {2, 21}};
        const int before = LogLines().size();
        const QStringList boxes = testing_support::RefuseBoxesDuring(
            [&] { QTest::mouseClick(f01->btnOpenBig, Qt::LeftButton); });
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("权限变更，您已经没有此单元的操作权限，方案中自动删除此单元。")))
            << boxes[0].toStdString();
        EXPECT_EQ(f01->FData.pAccountList, (std::vector<orders::TSchemaAccount>{{3, 31}})) << "off the tile either way";
        EXPECT_EQ(bo_.office()
                      .database()
                      .scalar(QStringLiteral("select count(*) from trapidtradeaccount where l_rapid_id = 12581 and "
                                             "l_asset_id = 21"))
                      .toInt(),
                  c.Stored);
        const QStringList added = LogLines().mid(0, LogLines().size() - before);
        EXPECT_EQ(added.filter(QStringLiteral("权限变更")).size(), 1) << added.join(u'\n').toStdString();
        EXPECT_EQ(added.filter(QStringLiteral("删除方案单元失败：方案单元正在使用")).size(), c.Refuse ? 1 : 0)
            << added.join(u'\n').toStdString();
    }
}

}  // namespace

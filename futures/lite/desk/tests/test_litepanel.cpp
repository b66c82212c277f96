// The compact trend chart's position and margin panel as the ordinary tickets keep it, the
// vertical ticket's start-up load of a contract locked at the show, and the horizontal
// ticket's limit prices refreshed from the quote library.

#include "framework/data/common/syspublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/lite/desk/tests/liteticketdesk.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "orders/services/entrust/entrustlock.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace futures;
using testing_support::RefuseBoxesDuring;

const QString kCu = QStringLiteral("CU2703SQ");

class LitePanel : public LiteTicket {
protected:
    void SetUp() override
    {
        LiteTicket::SetUp();
        panel->SetLiteMode(true);
        QFile::remove(orders::LockConfigFileName());
    }
    QString Value(int N) const
    {
        const QLabel* l = panel->findChild<QLabel*>(QStringLiteral("lblLbl_Lite_Value%1").arg(N));
        return l ? l->text() : QStringLiteral("<none>");
    }
    QString Caption(int N) const
    {
        const QLabel* l = panel->findChild<QLabel*>(QStringLiteral("lblLbl_Lite_Cap%1").arg(N));
        return l ? l->text() : QStringLiteral("<none>");
    }
    QColor Colour(int N) const
    {
        const QLabel* l = panel->findChild<QLabel*>(QStringLiteral("lblLbl_Lite_Value%1").arg(N));
        return l ? l->palette().color(QPalette::WindowText) : QColor();
    }
};

// The compact usable margin by the length of its whole part.
QString Compact(double Value)
{
    const QString whole = QString::number(std::trunc(Value), 'f', 0);
    if (whole.size() <= 4)
        return whole;
    if (whole.size() <= 8)
        return QString::number(Value / 10000, 'f', 2) + QStringLiteral("万");
    return QString::number(Value / 100000000, 'f', 2) + QStringLiteral("亿");
}

TEST_F(LitePanel, TheContractCheckWritesTheMarginRowsAndTheResetTheirPlaceholders)
{
    ASSERT_TRUE(Open().isEmpty());
    QStringList boxes = Enter(kCu);
    ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    ASSERT_TRUE(ticket->Valid.StockCodeValid);
    const orders::TFutureEntrust& o = ticket->Order;
    // The unit's usable margin, compact, in red under its caption row.
    EXPECT_EQ(Caption(9), QStringLiteral("可用保证金"));
    EXPECT_EQ(Value(10), Compact(o.UsableDeposit)) << o.UsableDeposit;
    EXPECT_EQ(Colour(10), QColor(255, 0, 0));
    EXPECT_EQ(Caption(15), QStringLiteral("多头可平"));
    EXPECT_EQ(Value(15), QString::number(std::trunc(o.LongAmount), 'f', 0));
    EXPECT_EQ(Colour(16), QColor(80, 255, 80));
    EXPECT_EQ(Caption(17), QStringLiteral("保证金比例"));
    EXPECT_EQ(Value(17), QString::number(std::llround(o.DepositRatio * 100)) + QLatin1Char('%'));

    // A locked contract keeps its figures; only "可买数量" goes back to the placeholder.
    boxes = RefuseBoxesDuring([&] { ticket->LockContract->click(); });
    ASSERT_FALSE(ticket->ContractBox->isEnabled());
    const QString usable = Value(10), ratio = Value(17);
    RefuseBoxesDuring([&] { ticket->ResetTicket(); });
    EXPECT_EQ(Value(12), QStringLiteral("——"));
    EXPECT_EQ(Value(10), usable);
    EXPECT_EQ(Value(17), ratio);
    // A free contract puts every row back, the margin ratio with them.
    RefuseBoxesDuring([&] {
        ticket->UnlockAllFields();
        ticket->ResetTicket();
    });
    // The compact layout shows five of the rows.
    for (int n : {10, 12, 15, 16, 17})
        EXPECT_EQ(Value(n), QStringLiteral("——")) << n;
}

TEST_F(LitePanel, TheCompactLayoutRepeatsTheBookAndItsClicksReachTheTicket)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(kCu).isEmpty());
    const auto text = [&](const char* Name) {
        const QLabel* l = panel->findChild<QLabel*>(QString::fromUtf8(Name));
        return l ? l->text() : QStringLiteral("<none>");
    };
    // The chart follows the contract once the check is done; its snapshot comes off this thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("lbl_Lite_SellP1") != QStringLiteral("——"); }, 10000));
    EXPECT_EQ(text("lbl_Lite_ReportTitle"), ticket->Order.StockName + QStringLiteral("(CU2703)"));
    EXPECT_EQ(text("lbl_Lite_SellP1"), panel->Lab_SellP1->text());
    EXPECT_EQ(text("lbl_Lite_最新"), panel->ValueLabel(QStringLiteral("最新"))->text());
    auto* sell = panel->findChild<QLabel*>(QStringLiteral("lbl_Lite_SellP1"));
    auto* volume = panel->findChild<QLabel*>(QStringLiteral("lbl_Lite_BuyC1"));
    ASSERT_TRUE(sell && volume && sell->isVisible());
    // The rows lie one under the other inside the panel.
    const QLabel* last = panel->findChild<QLabel*>(QStringLiteral("lblLbl_Lite_Value16"));
    ASSERT_TRUE(last);
    EXPECT_GT(last->geometry().top(), sell->geometry().bottom());
    // The step is an eighteenth of the room below "卖" and the rows one more: the last may run one
    // step past the panel's foot, whatever height the ticket gives the panel.
    const int step = std::max(15, (panel->pnlLite->height() - sell->geometry().top()) / 18);
    EXPECT_LE(last->geometry().bottom(), panel->pnlLite->height() + step);
    RefuseBoxesDuring([&] {
        QTest::mouseClick(sell, Qt::LeftButton);
        QTest::mouseClick(volume, Qt::LeftButton);
    });
    EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), StrToFloatNoComma(sell->text()));
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInt64(), qint64(StrToFloatNoComma(volume->text())));
}

// ---- the vertical ticket's start-up load ------------------------------------------------------

TEST_F(LitePanel, AContractLockedAtTheShowLoadsTheChartOnceWhileItStaysLocked)
{
    // Without a locked contract there is nothing to load.
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(ticket->tmrStockCode);
    EXPECT_EQ(ticket->tmrStockCode->interval(), 1000);
    EXPECT_FALSE(ticket->tmrStockCode->isActive());
    ticket.reset();

    orders::WriteLockConfig(QStringLiteral("TfrmFutureSingleEntrustLite"), QStringLiteral("btnLockStockCode"),
                            QStringLiteral("1"));
    orders::WriteLockConfig(QStringLiteral("TfrmFutureSingleEntrustLite"), QStringLiteral("bcStockCode"), kCu);
    RefuseBoxesDuring([&] { Open(); });
    ASSERT_FALSE(ticket->ContractBox->isEnabled());
    ASSERT_TRUE(ticket->tmrStockCode->isActive());
    QApplication::processEvents();
    panel->OnPriceLabelClick = nullptr;
    // Freed first: the tick loads nothing and the timer keeps waiting.
    RefuseBoxesDuring([&] { ticket->LockContract->click(); });
    ASSERT_TRUE(ticket->ContractBox->isEnabled());
    ticket->tmrStockCodeTimer();
    EXPECT_TRUE(ticket->tmrStockCode->isActive());
    EXPECT_FALSE(panel->OnPriceLabelClick);
    // Locked again on another contract: still nothing.
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    // The check's own chart load is posted; a wait for a reply under load may run it later.
    QCoreApplication::sendPostedEvents();
    panel->OnPriceLabelClick = nullptr;
    RefuseBoxesDuring([&] { ticket->LockContract->click(); });
    ticket->tmrStockCodeTimer();
    EXPECT_TRUE(ticket->tmrStockCode->isActive());
    EXPECT_FALSE(panel->OnPriceLabelClick);
    // Back on the remembered contract and locked: the timer's own tick loads the chart and stops.
    RefuseBoxesDuring([&] {
        ticket->LockContract->click();
        ticket->ContractBox->SetInterCode(kCu);
        ticket->ContractBox->ResetValidation();
        ticket->ContractBox->Validate();
        ticket->LockContract->click();
    });
    ASSERT_FALSE(ticket->ContractBox->isEnabled());
    panel->OnPriceLabelClick = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticket->tmrStockCode->isActive(); }, 10000));
    EXPECT_TRUE(panel->OnPriceLabelClick) << "the chart's book speaks to the ticket";
    EXPECT_EQ(panel->Code(), QStringLiteral("CU2703"));
}

// ---- the horizontal ticket's limit prices --------------------------------------------------

TEST_F(LitePanel, TheHorizontalTicketRefreshesItsLimitsOneQueryAtATimeAndShowsZerosWithoutAnAnswer)
{
    ASSERT_TRUE(Open<TfrmFutureSingleHorizontal>().isEmpty());
    ASSERT_TRUE(ticket->tmrRefreshHq);
    EXPECT_EQ(ticket->tmrRefreshHq->interval(), 500);
    EXPECT_TRUE(ticket->tmrRefreshHq->isActive());
    // The timer is stepped by hand below.
    ticket->tmrRefreshHq->stop();
    ticket->bcdtUpPrice->SetValue(QStringLiteral("x"));
    ticket->tmrRefreshHqTimer();
    EXPECT_FALSE(ticket->LimitQueryInFlight()) << "no contract, no query";
    EXPECT_EQ(ticket->bcdtUpPrice->GetValue(), QStringLiteral("x"));

    QStringList boxes = Enter(kCu);
    ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    // The contract check shows both in the first field; each tick gives each field its own.
    const QString limits = ticket->bcdtUpPrice->GetValue();
    ASSERT_TRUE(limits.contains(QLatin1Char('/')) && limits != QStringLiteral("0/0")) << limits.toStdString();
    const QString up = limits.section(QLatin1Char('/'), 0, 0), down = limits.section(QLatin1Char('/'), 1, 1);
    ticket->bcdtUpPrice->SetValue(QStringLiteral("x"));
    ticket->tmrRefreshHqTimer();
    EXPECT_TRUE(ticket->LimitQueryInFlight());
    // The answer comes back on this thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticket->LimitQueryInFlight(); }, 10000));
    EXPECT_EQ(ticket->bcdtUpPrice->GetValue(), up);
    EXPECT_EQ(ticket->bcdtDownPrice->GetValue(), down);

    // A silent library: the query runs out of time off this thread and the limits read 0.
    feed->withholdReplies(1);
    ticket->tmrRefreshHqTimer();
    ASSERT_TRUE(ticket->LimitQueryInFlight());
    ticket->tmrRefreshHqTimer();  // a tick while one is out asks nothing more
    EXPECT_EQ(ticket->bcdtUpPrice->GetValue(), up) << "the user-interface thread is not held";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticket->LimitQueryInFlight(); }, 15000));
    EXPECT_EQ(ticket->bcdtUpPrice->GetValue(), QStringLiteral("0"));
    EXPECT_EQ(ticket->bcdtDownPrice->GetValue(), QStringLiteral("0"));
    EXPECT_EQ(ticket->PriceCache[0], 0);

    // An answer for a contract the ticket has left is dropped.
    ticket->bcdtUpPrice->SetValue(QStringLiteral("x"));
    TFutureQuoteRecord other{};
    other[15] = 9;
    ticket->ShowLimitPrices(QStringLiteral("9"), QStringLiteral("M2705"), other);
    EXPECT_EQ(ticket->bcdtUpPrice->GetValue(), QStringLiteral("x"));
}

TEST_F(LitePanel, TheHorizontalTicketsFiguresStandUnderTheirCaptionsLeftToRightAndTheResetEmptiesThem)
{
    ASSERT_TRUE(Open<TfrmFutureSingleHorizontal>().isEmpty());
    ticket->tmrRefreshHq->stop();
    const std::pair<TBcEdit*, const char*> figures[] = {
        {ticket->bcdtCanUseAmount, "可买数量"}, {ticket->bcdtCanUseBalance, "可用金额"},
        {ticket->bcdtLongAmount, "多头可平"},   {ticket->bcdtShortAmount, "空头可平"},
        {ticket->bcdtUpPrice, "涨 停 价"},      {ticket->bcdtDownPrice, "跌 停 价"}};
    int left = -1;
    for (const auto& [edit, caption] : figures) {
        ASSERT_TRUE(edit) << caption;
        EXPECT_EQ(edit->Caption(), QString::fromUtf8(caption));
        EXPECT_TRUE(edit->isVisible()) << caption;
        const int x = edit->mapTo(ticket.get(), QPoint(0, 0)).x();
        EXPECT_GT(x, left) << caption << " stands left of the figure before it";
        left = x;
    }
    QStringList boxes = Enter(kCu);
    ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    ticket->bcdtDownPrice->SetValue(QStringLiteral("1"));
    ticket->ResetTicket();
    // The figures read 0 in their own format, the limits nothing.
    for (const auto& [edit, caption] : figures)
        EXPECT_EQ(edit->GetAsFloat(), 0) << caption << " \"" << edit->GetValue().toStdString() << "\"";
    EXPECT_TRUE(ticket->bcdtUpPrice->GetValue().isEmpty());
    EXPECT_TRUE(ticket->bcdtDownPrice->GetValue().isEmpty());
}

struct AccuracyCase {
    const char *market, *code, *format;
};

TEST_F(LitePanel, TheHorizontalTicketsPriceFormatFollowsTheTick)
{
    const AccuracyCase cases[] = {{"3", "CU2703", "0"}, {"7", "IF2701", "0.0"}, {"3", "NOSUCH", ""}};
    for (const AccuracyCase& c : cases)
        EXPECT_EQ(TfrmFutureLiteTicket::GetAccuracy(QLatin1String(c.market), QLatin1String(c.code)), QLatin1String(c.format))
            << c.code;
}

}  // namespace

// The trading desk over the demo back office: the panes and tickets each opener, right and
// setting gives, the quote panel's width rules, the page keys, the lock commands per ticket
// page, withdrawing all entrusts, and the dock base's layout file.

#include "orders/desk/tests/deskfixture.h"

#include "framework/data/common/exportdef.h"
#include "framework/ui/forms/errordlg.h"
#include "orders/services/entrust/uwithdrawpublic.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"
#include "testing/modal.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

// The main program's quote settings, which the shared test host leaves out: a chart per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

using deskfixture::Calls;
using deskfixture::DeskTest;
using deskfixture::FakeEntrustPane;
using deskfixture::FakeTicket;
using orders::TfrmTradeMain;
using testing_support::WhenModal;

// Names the pages whose tab is showing, in tab order. The query pages stay in the control when
// they are not wanted and merely have their tab hidden, so counting pages would not tell what the
// operator sees.
QStringList VisibleTabs(TPageControl* pages)
{
    QStringList out;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            out << pages->widget(i)->objectName();
    return out;
}
// Names every page in the control, shown or not. It is used for the tickets, where an unwanted
// page is taken out altogether.
QStringList Pages(TPageControl* pages)
{
    QStringList out;
    for (int i = 0; i < pages->count(); ++i)
        out << pages->widget(i)->objectName();
    return out;
}

struct BuildCase {
    const char* name;
    int mode, menuNo;
    const char* rights5509;
    const char* rights5508;
    int instrMode;
    const char* showPositions;
    // The order matters as well as the set. The deal pane comes first because the tickets are
    // given a pointer to it.
    const char* calls;     // factories asked, in order
    const char* mainTabs;  // visible query tabs
    const char* activeMain;
    const char* ticketPages;  // pages left in pgEntrust
    const char* activeTicket;
    bool allowModify;
    // True when pnlNo is expected to be showing; the test compares its hidden state with the
    // opposite of this.
    bool noPanel;
};

// WithParamInterface and not TestWithParam, because DeskTest already is a gtest fixture and a
// second Test base would make the class ambiguous.
class BuildPanes : public DeskTest, public ::testing::WithParamInterface<BuildCase> { };

TEST_P(BuildPanes, RightsAndSettingsDecideWhatTheDeskHolds)
{
    const BuildCase& c = GetParam();
    // Rights and settings have to be in place before Open(), since the desk decides while it is
    // being built which panes and tickets to make.
    SetDesk(c.rights5509, c.rights5508, c.instrMode, c.showPositions);
    auto desk = Open(c.mode, c.menuNo);
    EXPECT_EQ(Calls().join(QLatin1Char(',')), QString::fromLatin1(c.calls));
    EXPECT_EQ(VisibleTabs(desk->pgMain).join(QLatin1Char(',')), QString::fromLatin1(c.mainTabs));
    EXPECT_EQ(desk->pgMain->currentWidget()->objectName(), QString::fromLatin1(c.activeMain));
    EXPECT_EQ(Pages(desk->pgEntrust).join(QLatin1Char(',')), QString::fromLatin1(c.ticketPages));
    // The control has no current widget when it holds no page, so that case is turned into an
    // empty name instead of reading through null.
    EXPECT_EQ(desk->pgEntrust->currentWidget() ? desk->pgEntrust->currentWidget()->objectName() : QString(),
              QString::fromLatin1(c.activeTicket));
    ASSERT_NE(desk->EntrustPane(), nullptr);
    // The casts here and in the loop below hold because the fixture's factories make the panes and
    // tickets as fakes. The assertion above guards against a desk that asked for none.
    EXPECT_EQ(static_cast<FakeEntrustPane*>(desk->EntrustPane())->allowModify, c.allowModify);
    EXPECT_EQ(desk->pnlNo->isHidden(), !c.noPanel);
    EXPECT_EQ(desk->HostKind, 1);
    // Open() builds the desk without showing it, so what is checked here is the work of the
    // construction and not of the first show.
    EXPECT_EQ(desk->ShowCount(), 0);
    EXPECT_NE(desk->TrendForm(), nullptr);
    EXPECT_EQ(desk->TrendForm()->parentWidget(), desk->pnlHq);
    // Either ticket may be missing, depending on the opener and the rights, so a null is passed
    // over.
    for (orders::TDeskTicket* t : {desk->SingleTicket(), desk->BatchTicket()}) {
        if (t) {
            EXPECT_EQ(static_cast<FakeTicket*>(t)->dealPane, desk->DealPane()) << "each ticket knows the deal pane";
        }
    }
}

// Menu 1801 opens the single ticket and 1802 the batch one, while under 5509 the rights choose: 16
// gives the single and the conditional ticket, 45 the batch ticket. The tsAdvent page stays in the
// control even where no conditional entry was made for it. The position page, where present, is
// the active one on a desk without instructions. In company mode 2 the instruction pane is left
// out and pnlNo shows instead.
INSTANTIATE_TEST_SUITE_P(
    , BuildPanes,
    ::testing::Values(BuildCase{"SingleOpenerWithPositions", 2, 1801, "1456", "45", 1, "1",
                                "deal(2),entrust,single(positions)", "tsUnitStock,tsEntrust,tsRealDeal", "tsUnitStock",
                                "tsSingle,tsAdvent", "tsSingle", true, false},
                      BuildCase{"BatchOpenerWithoutPositions", 2, 1802, "456", "45", 1, "0", "deal(2),entrust,batch",
                                "tsEntrust,tsRealDeal", "tsEntrust", "tsBatch,tsAdvent", "tsBatch", false, false},
                      BuildCase{"Menu5509SingleAndConditional", 2, 5509, "16", "", 1, "0",
                                "deal(2),entrust,adventlist,advent,single", "tsEntrust,tsRealDeal,tsAdventShow", "tsEntrust",
                                "tsSingle,tsAdvent", "tsSingle", false, false},
                      BuildCase{"Menu5509BatchOnly", 2, 5509, "45", "", 1, "0", "deal(2),entrust,batch",
                                "tsEntrust,tsRealDeal", "tsEntrust", "tsBatch,tsAdvent", "tsBatch", true, false},
                      BuildCase{"Menu5509NoTicketRight", 2, 5509, "", "", 1, "0", "deal(2),entrust", "tsEntrust,tsRealDeal",
                                "tsEntrust", "tsAdvent", "tsAdvent", false, false},
                      BuildCase{"InstructionTrading", 1, 0, "", "45", 1, "1",
                                "deal(1),instr,entrust(instr),adventlist,advent(instr),single(positions)",
                                "tsInstr,tsUnitStock,tsEntrust,tsRealDeal,tsAdventShow", "tsInstr", "tsSingle,tsAdvent",
                                "tsSingle", true, false},
                      BuildCase{"InstructionTradingInCompanyModeTwo", 1, 0, "", "45", 2, "0", "deal(1),entrust,single",
                                "tsEntrust,tsRealDeal", "tsEntrust", "tsSingle,tsAdvent", "tsSingle", true, true}),
    testing_support::ByName());

TEST_F(DeskTest, NoTicketFactoryLeavesTheLaterPagesEmpty)
{
    // Replaces the fixture's factories by empty ones, so whatever the desk asks for comes back as
    // null. The position view is still there afterwards, as it does not come from these factories.
    orders::TradeDeskFactories() = {};
    SetDesk("1456", "45", 1, "1");
    auto desk = Open(2, 1801);
    EXPECT_EQ(desk->SingleTicket(), nullptr);
    EXPECT_EQ(desk->EntrustPane(), nullptr);
    EXPECT_NE(desk->PositionView(), nullptr);
    EXPECT_EQ(desk->PositionView()->parentWidget(), static_cast<QWidget*>(desk->tsUnitStock.data()));
    desk->show();
    QApplication::processEvents();
    desk->RefreshActivePage(nullptr);  // nothing to refresh but the position view
    // Moves on from the position page to the entrust page, which is visible though nothing fills
    // it. Refreshing and page changes both have to cope with missing panes.
    QTest::keyClick(desk.get(), Qt::Key_F6);
    EXPECT_EQ(desk->pgMain->currentWidget(), static_cast<QWidget*>(desk->tsEntrust.data()));
}

TEST_F(DeskTest, QuotePanelWidthFromTheLayoutFile)
{
    SetDesk("1456", "45", 1, "0");
    // Stored before the desk is opened, so the first layout already has to deal with a text that
    // is no number.
    WriteMainLayoutValue(QStringLiteral("TfrmTradeMain"), QStringLiteral("FHqWidth"), QStringLiteral("abc"));
    auto desk = Open(2, 1801);
    desk->resize(1200, 700);
    desk->show();
    QApplication::processEvents();
    desk->splLeftPaint();  // the first paint of the splitter, if the platform has not painted yet
    // With no usable number the first paint leaves 710 px to the rest of the desk: at a width of
    // 1200 the panel gets 490. The desk's real width is used in case the platform did not grant
    // the size asked for.
    EXPECT_EQ(desk->pnlHq->width(), desk->width() - 710) << "a stored width that is no number";

    // A drag below 50 pixels collapses the panel and keeps the stored text.
    const QList<int> sizes = desk->splLeft->sizes();
    // The two sizes keep their old sum, so only the divider moves. QSplitter does not emit
    // splitterMoved for setSizes, which is why the signal is sent by hand, as a drag would cause
    // it.
    desk->splLeft->setSizes({40, sizes.value(0) + sizes.value(1) - 40});
    emit desk->splLeft->splitterMoved(40, 1);
    EXPECT_TRUE(desk->pnlHq->isHidden());
    EXPECT_TRUE(desk->btnexpand->isVisibleTo(desk.get()));
    QString stored;
    ReadMainLayoutValue(QStringLiteral("TfrmTradeMain"), QStringLiteral("FHqWidth"), QString(), stored);
    // If the collapse stored its width, the next expand would bring the panel back at 40 px or
    // less.
    EXPECT_EQ(stored, QStringLiteral("abc"));

    desk->btnexpandClick();
    EXPECT_FALSE(desk->pnlHq->isHidden());
    // This fallback differs from that of the first paint: a fixed 600 here, the desk's width less
    // 710 there. A change to one does not carry over to the other.
    EXPECT_EQ(desk->pnlHq->width(), 600) << "expanding re-reads the width, 600 when it is no number";
    desk->splLeft->setSizes({420, 700});
    emit desk->splLeft->splitterMoved(420, 1);
    ReadMainLayoutValue(QStringLiteral("TfrmTradeMain"), QStringLiteral("FHqWidth"), QString(), stored);
    // Compared with the panel's actual width and not with 420, because the splitter scales the
    // sizes it is given to the room it has.
    EXPECT_EQ(stored, QString::number(desk->pnlHq->width()));
}

TEST_F(DeskTest, F6WalksTheVisibleQueryPages)
{
    SetDesk("1456", "", 1, "0");
    auto desk = Open(2, 1801);
    desk->show();
    QApplication::processEvents();
    ASSERT_EQ(VisibleTabs(desk->pgMain), (QStringList{QStringLiteral("tsEntrust"), QStringLiteral("tsRealDeal")}));
    QStringList seen;
    // Two pages are visible and the walk starts on tsEntrust, so the second step shows the wrap
    // back to it. The hidden position page is never stopped at.
    for (int i = 0; i < 3; ++i) {
        desk->F6->trigger();
        seen << desk->pgMain->currentWidget()->objectName();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("tsRealDeal"), QStringLiteral("tsEntrust"), QStringLiteral("tsRealDeal")}));
    // The third step ended on the deal page, so that is the pane the refresh has to reach.
    desk->actRefresh->trigger();
    EXPECT_EQ(Calls().last(), QStringLiteral("refresh:deal"));
}

TEST_F(DeskTest, CtrlCommaAndFullStopAreSwappedOnTheConditionalPage)
{
    SetDesk("146", "", 1, "0");
    auto desk = Open(2, 5509);
    desk->show();
    QApplication::processEvents();
    // Empties the log before the key press, so the text returned is what this one key caused. An
    // extra call to another ticket would show up in it as well.
    const auto press = [&](Qt::Key key) {
        Calls().clear();
        QTest::keyClick(desk.get(), key, Qt::ControlModifier);
        return Calls().join(QLatin1Char(','));
    };
    desk->pgEntrust->SetActivePage(desk->tsSingle);
    EXPECT_EQ(press(Qt::Key_Comma), QStringLiteral("lock:single"));
    EXPECT_EQ(press(Qt::Key_Period), QStringLiteral("unlock:single"));
    desk->pgEntrust->SetActivePage(desk->tsAdvent);
    EXPECT_EQ(press(Qt::Key_Comma), QStringLiteral("unlock:advent"));
    EXPECT_EQ(press(Qt::Key_Period), QStringLiteral("lock:advent"));
    // Changing the page has to tell both sides: the ticket left becomes inactive and the one
    // entered active.
    EXPECT_FALSE(static_cast<FakeTicket*>(desk->SingleTicket())->pageActive) << "the page left";
    EXPECT_TRUE(static_cast<FakeTicket*>(desk->AdventEntry())->pageActive);
}

TEST_F(DeskTest, PositionPageTurnedOnLaterHooksTheTickets)
{
    SetDesk("14", "", 1, "0");
    auto desk = Open(2, 5509);
    ASSERT_EQ(desk->PositionView(), nullptr);
    // The desk was built without a position view, so turning the page on has to create it first
    // and then bring the page to the front.
    desk->SetUnitStockPageVisible(true);
    ASSERT_NE(desk->PositionView(), nullptr);
    EXPECT_EQ(desk->pgMain->currentWidget(), static_cast<QWidget*>(desk->tsUnitStock.data()));
    EXPECT_TRUE(VisibleTabs(desk->pgMain).contains(QStringLiteral("tsUnitStock")));
    // The page being hidden is the current one here, so the desk must move to another page and not
    // leave a hidden one active.
    desk->SetUnitStockPageVisible(false);
    EXPECT_FALSE(VisibleTabs(desk->pgMain).contains(QStringLiteral("tsUnitStock")));
    EXPECT_EQ(desk->pgMain->currentWidget(), static_cast<QWidget*>(desk->tsEntrust.data()));
}

class WithdrawAll : public DeskTest {
protected:
    // Counts through the program's own dataset class. The request is synchronous, so the count can
    // be read as soon as Open() returns.
    int OpenEntrusts(int operatorNo)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select count(*) from tentrusts where l_operator_no = %1 and c_launch_flag = '1' "
                                    "and c_entrust_status in ('1','2','3','4','6','a')")
                         .arg(operatorNo));
        q.Open();
        return q.Fields(0).AsInteger();
    }
    // Within this fixture the name hides the factory log of the same name used by the other tests;
    // this one counts journal entries of a back-office service.
    int Calls(const QString& service)
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == service;
        return n;
    }
};

TEST_F(WithdrawAll, TakesBackTheOperatorsOpenEntrustsOnly)
{
    SetDesk("1456", "", 1, "0");
    auto desk = Open(2, 1801);
    // Fixes the starting point: two open entrusts of the operator and one of a colleague. Without
    // the second count, the check that the colleague's entrust survives could pass or fail for the
    // wrong reason.
    ASSERT_EQ(OpenEntrusts(2), 2);
    ASSERT_EQ(OpenEntrusts(3), 1);
    QString question;
    // Two boxes come up during the one call below, first the question and then the results. Their
    // handlers are armed beforehand and in that order.
    WhenModal([&](QWidget* box) {
        question = box->windowTitle();
        testing_support::Child<QPushButton>(box, "btnYes")->click();
    });
    QStringList results;
    WhenModal([&](QWidget* w) {
        // Rows are noted only if the box is the expected result window. Any other box is closed
        // too, so the test goes on and fails at the comparison instead of hanging.
        if (auto* dlg = qobject_cast<TfrmErrorDlg*>(w))
            results << QString::number(dlg->cdsListMsg->rowCount());
        w->close();
    });
    EXPECT_EQ(desk->WithdrawAll(), 0);
    EXPECT_EQ(question, QStringLiteral("撤销所有委托"));
    EXPECT_EQ(OpenEntrusts(2), 0);
    EXPECT_EQ(OpenEntrusts(3), 1) << "lina's entrust stays";
    EXPECT_EQ(orders::WithDrawOutSet().size(), 2u);
    EXPECT_EQ(results, QStringList{QStringLiteral("2")});
    EXPECT_FALSE(desk->WithdrawDone) << "the completion ran once";
}

TEST_F(WithdrawAll, DeclinedSendsNothing)
{
    SetDesk("1456", "", 1, "0");
    auto desk = Open(2, 1801);
    bo_.office().journal().clear();
    WhenModal([](QWidget* box) { testing_support::Child<QPushButton>(box, "btnNo")->click(); });
    // Declining returns 0 just as a successful withdrawal does, so the return value alone proves
    // nothing. The journal shows that no call went out, and the count that both entrusts are still
    // open.
    EXPECT_EQ(desk->WithdrawAll(), 0);
    EXPECT_EQ(Calls(QStringLiteral("svc_wdcombi")), 0);
    EXPECT_EQ(OpenEntrusts(2), 2);
}

TEST_F(WithdrawAll, FailedCallShowsItsTextAndNoEarlierRows)
{
    SetDesk("1456", "", 1, "0");
    auto desk = Open(2, 1801);
    // A row left from before the call. A failed call must empty the set, or these old rows could
    // be taken for its results.
    orders::WithDrawOutSet().push_back(std::make_unique<orders::TOUT_MULTIENTR_CANCEL>());  // an earlier withdrawal
    bo_.office().failService(QStringLiteral("svc_wdcombi"), 7, QStringLiteral("撤单服务暂停"));
    WhenModal([](QWidget* box) { testing_support::Child<QPushButton>(box, "btnYes")->click(); });
    QString shown, caption;
    WhenModal([&](QWidget* box) {
        caption = box->windowTitle();
        // The text may be spread over several labels of the box, so they are joined before the
        // search.
        for (QLabel* l : box->findChildren<QLabel*>())
            shown += l->text();
        box->close();
    });
    EXPECT_NE(desk->WithdrawAll(), 0);
    EXPECT_EQ(caption, QStringLiteral("提示"));
    EXPECT_TRUE(shown.contains(QStringLiteral("撤单服务暂停"))) << shown.toStdString();
    EXPECT_TRUE(orders::WithDrawOutSet().empty());
    EXPECT_EQ(OpenEntrusts(2), 2);
}

TEST_F(DeskTest, LayoutBackupEnablesTheLastLayoutOnTheNextStart)
{
    SetDesk("1", "", 1, "0");
    const QString file = skin_->dir().file(QStringLiteral("config/singlelayout.cfg"));
    {
        auto desk = Open(2, 1801);
        EXPECT_EQ(desk->LayoutFile(), file);
        auto* old = desk->LayoutMenu()->findChild<QAction*>(QStringLiteral("mmReLoadOldSINGLE_LAYOUT"));
        ASSERT_NE(old, nullptr);
        EXPECT_FALSE(old->isEnabled());
        desk->close();
        EXPECT_TRUE(QFileInfo(file).dir().exists()) << "the first close makes the folder";
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".old")));
    }
    QFile layout(file);
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("dock");
    layout.close();
    // A full round of opening and closing with the layout file present. The menu is then checked
    // on a new desk, and the backup has to hold the very bytes written above.
    Open(2, 1801)->close();
    auto desk = Open(2, 1801);
    EXPECT_TRUE(desk->LayoutMenu()->findChild<QAction*>(QStringLiteral("mmReLoadSINGLE_LAYOUT"))->isEnabled());
    EXPECT_TRUE(desk->LayoutMenu()->findChild<QAction*>(QStringLiteral("mmReLoadOldSINGLE_LAYOUT"))->isEnabled());
    QFile copy(file + QStringLiteral(".old"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("dock"));
    QStringList numbered;
    // Looks one further than the two items expected, so a menu that made too many would be
    // noticed.
    for (int i = 1; i <= 3; ++i)
        if (auto* a = desk->LayoutMenu()->findChild<QAction*>(QStringLiteral("mmSINGLE_LAYOUT%1").arg(i)))
            numbered << a->text();
    EXPECT_EQ(numbered, (QStringList{QStringLiteral("交易布局1"), QStringLiteral("交易布局2")}));

    orders::TDeskMessage ask(deskmsg::LayoutMenu);
    // sendEvent delivers at once and leaves the event with the caller, so it can live on the stack
    // and its Result be read on the next line. The menu's address travels in it as a plain value
    // and has to be cast back.
    QCoreApplication::sendEvent(desk.get(), &ask);
    EXPECT_EQ(reinterpret_cast<QMenu*>(ask.Result), desk->LayoutMenu());
}

TEST_F(DeskTest, LayoutCountThatIsNoNumberGivesNoNumberedItems)
{
    SetDesk("1", "", 1, "0");
    auto& strings = orders::TfrmDockMain::LayoutStrings();
    // The strings are shared by all desks in the process, so a copy is kept and put back right
    // after the desk has been built. Otherwise the unusable count would carry over into later
    // tests.
    const auto saved = strings;
    strings[1001] = QStringLiteral("x");
    auto desk = Open(2, 1801);
    strings = saved;
    EXPECT_EQ(desk->LayoutMenu()->findChild<QAction*>(QStringLiteral("mmSINGLE_LAYOUT1")), nullptr);
}

}  // namespace

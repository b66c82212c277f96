// "申购/投票指令" as chenjie works it: opened from the side menu bar, an IPO subscription
// instruction typed on an account, a vote instruction on two motions
// over the holdings of the underlying share with its remark unlocked and typed, then "指令管理" lists both after F5. The
// back office keeps the subscription as one instruction of type "3" and the votes as lines of "O".
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Typed into the remark box and later bound as the parameter of the last back-office query, so
// both sides use the same text.
const QString kVoteRemark = QStringLiteral("AGM 738000");

using journeys::ClickTab;

// The shown row whose first column holds the text, or -1.
int RowOf(QAbstractItemView* grid, const QString& text)
{
    // The null test sits in the loop condition, so a view without a model gives -1 like one
    // without a match. Matching is by part of the text and the first hit wins; rows are counted at
    // the top level only.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().contains(text))
            return r;
    return -1;
}

// Looks a column up by its full header text, so "价格" does not find "价格模式". Callers check for -1
// before they build an index: Qt gives an invalid index for column -1, and its data reads as empty
// text, which could pass for a real but blank cell.
int ColumnTitled(QAbstractItemView* grid, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// A code typed into a security-code control and taken with Return.
void TypeCode(QWidget* control, const QString& code)
{
    // A failed ASSERT returns from this helper only. The caller goes on, and its next wait is what
    // notices that no code was entered.
    auto* edit = Child<QLineEdit>(control, "edtStockCode");
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Marks whatever code the box still holds, so that the first typed character replaces it
    // instead of adding to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Every dialog the issue opens (confirmation, risk notes, results) is read and accepted until
// done() holds; the titles and first lines, in order.
QStringList AcceptDialogsUntil(Desk& desk, const std::function<void()>& act, const std::function<bool()>& done)
{
    // The poll timer also fires inside the event loop of a modal dialog, so a box can be answered
    // while act() is still blocked in the click that raised it. Every handler runs while this
    // frame waits, which keeps the captured references valid.
    QStringList seen;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // The property marks a box as dealt with. Its click is queued, so the box can still be the
        // active one at the next tick and would be recorded and clicked again without the mark. A
        // box that stays open after its click is therefore not tried a second time.
        if (!box || !box->isVisible() || box->property("journeySeen").toBool())
            return;
        box->setProperty("journeySeen", true);
        // One entry per box, "title|first line": the section call keeps the text before the first
        // line break.
        seen << box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        // A reason asked for is given.
        if (auto* reason = Child<QLineEdit>(box, "displayreason"); reason && reason->text().isEmpty())
            reason->insert(QStringLiteral("按计划申购"));
        // The first of these names that exists and is visible decides, so one button is pressed
        // per box.
        for (const char* name : {"btnEnter", "btnYes", "btnOK", "btnOk"})
            if (auto* b = Child<QPushButton>(box, name); b && b->isVisible()) {
                // Queued, so that the click runs after this timeout handler has returned. The
                // click may open the next dialog in a nested event loop, and a Qt timer does not
                // fire again while its own handler is still running: that dialog would wait
                // unanswered. With b as context the call is dropped if the button is destroyed
                // first.
                QTimer::singleShot(0, b, [b] { b->click(); });
                return;
            }
        testing_support::CloseBox(box);
    });
    // Polling has to run before act() starts, because act() may not return until its dialogs are
    // answered.
    poll.start();
    QTimer::singleShot(0, [&] { act(); });
    // The result of the wait is dropped. Callers test their end condition again and print the
    // returned list, so a timeout shows which dialogs came up.
    desk.WaitFor(done, kStepMs, "the issue's dialogs answered");
    poll.stop();
    return seen;
}

// Two operators work in turn: chenjie issues both instructions and dispenses the subscription,
// then zhangwei looks for it on the dealing page. The order of the two scripts matters, since the
// second relies on what the first left in the back office. The closing function reads the stored
// rows directly, independent of what any grid showed.
TEST(SpecialInstrJourney, ChenjieIssuesSubscriptionAndVoteInstructionsAndManagesThem)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("申购/投票指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("申购/投票指令"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMgnt");
        ASSERT_TRUE(pages);
        w->window()->activateWindow();

        // Looked up before any tab is clicked, which proves that the page exists as soon as the
        // window is open.
        QWidget* ipo = w->findChild<QWidget*>(QStringLiteral("frmIpoInstr"));
        ASSERT_TRUE(ipo) << "the first page the rights allow";
        // The management page made first, so that F5 is what brings the new instructions in.
        ClickTab(pages, QStringLiteral("指令管理"));
        QWidget* mgnt = w->findChild<QWidget*>(QStringLiteral("FrmSpecialInstrMgnt"));
        ASSERT_TRUE(mgnt);
        auto* list = Child<QAbstractItemView>(mgnt, "dbgdInstrInfo");
        ASSERT_TRUE(list);
        // The two checks belong together. The new name has to be missing now for its later
        // appearance to mean anything, and the seeded name shows that the list is loaded, as an
        // empty list would pass the first check too.
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("星海申购")));
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("华辰申购"))) << "the seeded IPO instruction";
        // "价格模式" names each instruction's price type, never its code.
        {
            const QAbstractItemModel* m = list->model();
            int mode = -1;
            for (int c = 0; c < m->columnCount() && mode < 0; ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("价格模式"))
                    mode = c;
            // Without the column the loop below would collect only empty texts, and the check that
            // no cell reads "0" would pass for nothing.
            ASSERT_GE(mode, 0);
            QStringList shown;
            for (int r = 0; r < m->rowCount(); ++r)
                shown << m->index(r, mode).data().toString();
            // QStringList::contains compares whole cells, so a "10" would not trip this; only a
            // cell that is exactly "0" does.
            EXPECT_FALSE(shown.contains(QStringLiteral("0"))) << shown.join(u'|').toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("限价"))) << shown.join(u'|').toStdString();
        }
        ClickTab(pages, QStringLiteral("申购指令"));

        // "参数定制" of each page: its "参数设置" with the tick as shipped, left unchanged.
        QString caption;
        // The helper fills caption by reference, so the caption is compared in a statement of its
        // own afterwards. The "-" at the end belongs to the expected entry; the entry of the
        // ticked box on the vote page has none.
        EXPECT_EQ(journeys::ParamDialogTicks(desk, Child<QPushButton>(ipo, "btnParam"), caption),
                  QStringList{QStringLiteral("指令数量截位需要提示-")});
        EXPECT_EQ(caption, QStringLiteral("参数设置"));
        w->window()->activateWindow();
        // Activation is a request to the window system and takes effect later, hence the wait
        // before any typing that depends on the focus.
        ASSERT_TRUE(
            desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the window after 参数设置"));

        // The subscription: 3,000 on fund 1 (the demo company keeps no units apart).
        QStringList boxes = testing_support::RefuseBoxesDuring(
            [&] { TypeCode(Child<QWidget>(ipo, "BcStockCode1"), QStringLiteral("732988")); });
        // The helper returns the texts of the boxes raised meanwhile; an empty list means that the
        // code was taken without complaint.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        auto* units = Child<QTreeView>(ipo, "dbgEntrust");
        ASSERT_TRUE(units);
        ASSERT_TRUE(desk.WaitFor([&] { return RowOf(units, QStringLiteral("恒远稳健增长混合")) >= 0; }, kStepMs,
                                 "chenjie's accounts"));
        EXPECT_TRUE(Child<QLineEdit>(ipo, "edtPrice")->isReadOnly()) << "the issue price stands";
        const int amount = ColumnTitled(units, QStringLiteral("申购数量"));
        ASSERT_GE(amount, 0);
        // Good only until the model changes. The wait after the edit builds its index anew from
        // cell.row() instead of reading through this one.
        const QModelIndex cell = units->model()->index(RowOf(units, QStringLiteral("恒远稳健增长混合")), amount);
        journeys::ClickCell(units, cell);
        // F2 opens the editor on the current cell, so the click must have made exactly this cell
        // current.
        ASSERT_EQ(units->currentIndex(), cell);
        QTest::keyClick(units, Qt::Key_F2);
        // An item view creates its cell editor as a child of the viewport, which is why the search
        // starts there and not at the page.
        auto* editor = units->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "the amount cell takes typing";
        // The typed figure has to replace the cell's present content, not follow it.
        editor->selectAll();
        boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::keyClicks(editor, QStringLiteral("3000"));
            QTest::keyClick(editor, Qt::Key_Return);
            // Qt's item delegate queues the commit after Return. Running the events here puts the
            // commit, and any box it raises, inside the watched stretch.
            QCoreApplication::processEvents();
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        // The cell formats what was typed: 3000 comes back as "3,000". The prefix test leaves room
        // for decimals after it.
        ASSERT_TRUE(
            desk.WaitFor([&] { return units->model()->index(cell.row(), amount).data().toString().startsWith(u"3,000"); },
                         kStepMs, "the account's amount"));
        QStringList said = AcceptDialogsUntil(
            desk, [&] { QTest::mouseClick(Child<QPushButton>(ipo, "btnYes"), Qt::LeftButton); },
            [&] { return units->model()->rowCount() == 0; });
        // Tested again because AcceptDialogsUntil does not report a timeout; the message then
        // lists the dialogs it answered.
        EXPECT_EQ(units->model()->rowCount(), 0) << "an issue resets the page: " << said.join(u'\n').toStdString();

        // The votes: for motion 3, against motion 4, over the holdings of 600000.
        // The issue's dialogs took the focus with them.
        w->window()->activateWindow();
        ASSERT_TRUE(
            desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the window back in front"));
        ClickTab(pages, QStringLiteral("投票指令"));
        QWidget* vote = w->findChild<QWidget*>(QStringLiteral("VotingInstrForm"));
        ASSERT_TRUE(vote);
        const QStringList voteTicks = journeys::ParamDialogTicks(desk, Child<QPushButton>(vote, "sbSetParam"), caption);
        // Fatal, because first() below may not be called on an empty list.
        ASSERT_EQ(voteTicks.size(), 1);
        EXPECT_EQ(voteTicks.first(), QStringLiteral("显示零持仓的账户信息"))
            << "ticked, as the page reads nothing stored: " << voteTicks.first().toStdString();
        EXPECT_EQ(caption, QStringLiteral("参数设置"));
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                 "the window after the vote page's 参数设置"));
        boxes = testing_support::RefuseBoxesDuring(
            [&] { TypeCode(Child<QWidget>(vote, "fmVotingCode"), QStringLiteral("738000")); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        auto* agree = Child<QLineEdit>(vote, "edtAgree");
        auto* against = Child<QLineEdit>(vote, "edtAgainst");
        ASSERT_TRUE(agree && against);
        // Each number is followed by Tab, so whatever the page checks when a box is left happens
        // while boxes are being watched.
        boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(agree, Qt::LeftButton);
            QTest::keyClicks(agree, QStringLiteral("3"));
            QTest::keyClick(agree, Qt::Key_Tab);
            QTest::mouseClick(against, Qt::LeftButton);
            QTest::keyClicks(against, QStringLiteral("4"));
            QTest::keyClick(against, Qt::Key_Tab);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        auto* holders = Child<QTreeView>(vote, "dbgdStockHolder");
        ASSERT_TRUE(holders);
        // Serves the failure message below; six rows at most keep that message readable.
        const auto shown = [&] {
            QStringList rows;
            for (int r = 0; r < holders->model()->rowCount() && r < 6; ++r)
                rows << holders->model()->index(r, 0).data().toString();
            return rows.join(QLatin1Char('|'));
        };
        // The streamed parts are evaluated only when the assertion fails, so they describe the
        // page at the moment the wait gave up: rows, code, both motion boxes, focus and date.
        ASSERT_TRUE(desk.WaitFor([&] { return RowOf(holders, QStringLiteral("恒远稳健增长混合")) >= 0; }, kStepMs,
                                 "the holdings under each motion"))
            << shown().toStdString() << " code "
            << Child<QLineEdit>(Child<QWidget>(vote, "fmVotingCode"), "edtStockCode")->text().toStdString() << " agree "
            << agree->text().toStdString() << " against " << against->text().toStdString() << " focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none") << " date "
            << Child<QWidget>(vote, "dtDate")->property("date").toString().toStdString();
        // A motion's own line and the holdings under it share the first column at the same level:
        // row 0 reads "3", and RowOf found the fund further down.
        EXPECT_EQ(holders->model()->index(0, 0).data().toString(), QStringLiteral("3"));
        EXPECT_TRUE(journeys::GridShows(holders, QStringLiteral("赞成"))) << "motion 3's opinion in words";
        // "指令备注" stays locked until "解锁"; the remark typed then goes with the votes.
        auto* remark = Child<QLineEdit>(vote, "edtSummary");
        auto* unlock = Child<QPushButton>(vote, "sbSummary");
        ASSERT_TRUE(remark && unlock);
        EXPECT_TRUE(remark->isReadOnly());
        QTest::mouseClick(unlock, Qt::LeftButton);
        // Fatal, since a read-only QLineEdit ignores typed keys and the votes would go out without
        // the remark.
        ASSERT_FALSE(remark->isReadOnly());
        QTest::mouseClick(remark, Qt::LeftButton);
        QTest::keyClicks(remark, kVoteRemark);
        EXPECT_EQ(remark->text(), kVoteRemark);
        said = AcceptDialogsUntil(
            desk, [&] { QTest::mouseClick(Child<QPushButton>(vote, "btnOk"), Qt::LeftButton); },
            [&] { return holders->model()->rowCount() == 0; });
        EXPECT_EQ(holders->model()->rowCount(), 0) << said.join(u'\n').toStdString();

        // The management page lists both after F5.
        w->window()->activateWindow();
        ASSERT_TRUE(
            desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the window in front again"));
        ClickTab(pages, QStringLiteral("指令管理"));
        // An item view takes its mouse events on the viewport, so the click that moves the focus
        // to the list is sent there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // F5 refreshes at most once in 1.2 s (the instructions' own notices may just have done
        // so): pressed again until the list shows both.
        const auto listed = [&] {
            return journeys::GridShows(list, QStringLiteral("星海申购")) &&
                   journeys::GridShows(list, QStringLiteral("浦发投票"));
        };
        // The condition has a side effect: each round that finds the list incomplete presses F5.
        // Looking first saves a refresh that is no longer needed, and looking again after the key
        // ends the wait at once if the rows are already in.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                if (listed())
                    return true;
                QTest::keyClick(list, Qt::Key_F5);
                return listed();
            },
            kStepMs, "both instructions in the list"))
            << [&] {
                   // Built only on failure: the row count, then the cells of the first row. With
                   // an empty list the text is just "0".
                   QStringList cells;
                   const QAbstractItemModel* m = list->model();
                   cells << QString::number(m->rowCount());
                   for (int c = 0; m->rowCount() && c < m->columnCount(); ++c)
                       cells << m->index(0, c).data().toString();
                   return cells.join(QLatin1Char('|')).toStdString();
               }();
        desk.Picture("specialinstr", w);
        journeys::ExpectCellsPacked(journeys::Visible<QWidget>(w, "tsDetail"), 4);
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("申购/投票指令")));

        // The subscription dispensed to zhangwei from "指令分发".
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("指令分发"));
        QWidget* d = desk.WaitForWindow(QStringLiteral("指令分发"), 0);
        ASSERT_TRUE(d);
        auto* instr = Child<QTableView>(d, "dbgInstr");
        auto* traders = Child<QTableView>(d, "dbgTrader");
        ASSERT_TRUE(instr && traders);
        // The newest instruction of 3,000 on fund 1 is the subscription (the list shows no codes).
        const auto subscription = [&] {
            // Both the fund and the amount must be whole cells of the same row, so "13,000" does
            // not count. The first such row gives its third cell, the text that identifies the
            // instruction from here on.
            const QAbstractItemModel* m = instr->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                if (cells.contains(QStringLiteral("恒远稳健增长混合")) &&
                    (cells.contains(QStringLiteral("3000")) || cells.contains(QStringLiteral("3,000"))))
                    return cells.value(2);
            }
            // Empty stands for "not there yet", which the wait below repeats on. value(2) gives
            // the same for a row with fewer than three cells.
            return QString();
        };
        ASSERT_TRUE(
            desk.WaitFor([&] { return !subscription().isEmpty(); }, kStepMs, "the subscription waiting to be dispensed"));
        // Kept before dispensing. Afterwards the row is gone, and calling subscription() again
        // would give nothing or some other instruction that fits, so the end condition tests this
        // fixed text.
        const QString number = subscription();
        d->window()->activateWindow();
        ASSERT_TRUE(journeys::ClickRowShowing(instr, number));
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(traders, QStringLiteral("张伟")); }, kStepMs, "zhangwei offered"));
        ASSERT_TRUE(journeys::ClickRowShowing(traders, QStringLiteral("张伟")));
        said = AcceptDialogsUntil(
            desk, [&] { testing_support::ClickQueued(Child<QPushButton>(d, "btnDispense")); },
            [&] { return !journeys::GridShows(instr, number); });
        EXPECT_FALSE(journeys::GridShows(instr, number)) << said.join(u'\n').toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("指令分发")));
    };
    // zhangwei finds the dispensed subscription in "申购/投票交易".
    const journeys::Script dealer = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("申购/投票交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("申购/投票交易"), 0);
        ASSERT_TRUE(w);
        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmIpoVoteInstrQuery"));
        ASSERT_TRUE(pane);
        // Searched inside the pane, so that a grid of the same name elsewhere in the window cannot
        // be picked up.
        auto* instructions = pane->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(instructions);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(instructions, QStringLiteral("[732988]星海申购")); },
                                 kStepMs, "chenjie's subscription among the instructions"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("申购/投票交易")));
    };
    journeys::RunJourneys(
        {{DemoOperator("chenjie"), script}, {DemoOperator("zhangwei"), dealer}}, {},
        [](testing_support::BackOfficeFixture& bo) {
            auto& db = bo.office().database();
            // Count and sum are joined into one text, so a single comparison covers both: a line
            // stored twice would read "2|6000", a wrong amount "1|" and that amount.
            EXPECT_EQ(db.scalar(QStringLiteral(
                                    "select count(*) || '|' || sum(b.l_amount) from tinstruction a, tinstructionstock b "
                                    "where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                    "b.vc_inter_code = '732988SS' and a.c_instruction_type = '3' and "
                                    "a.l_direct_operator = 5 and b.c_entrust_direction = 'C'"))
                          .toString(),
                      QStringLiteral("1|3000"))
                << "one instruction line: without units the account takes the amount itself";
            // A vote line carries the motion in en_price1 and the opinion in l_amount, 1 for and 2
            // against. Only the pairs 3 with 1 and 4 with 2 count, and at least two lines are
            // wanted. Which motions they belong to is settled by the next query.
            EXPECT_GT(
                db.scalar(QStringLiteral("select count(*) from tinstructionstock b, tinstruction a where "
                                         "a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_direct_operator = 5 "
                                         "and b.vc_inter_code = '738000SS' and b.c_entrust_direction = 'O' and "
                                         "((b.en_price1 = 3 and b.l_amount = 1) or (b.en_price1 = 4 and b.l_amount = 2))"))
                    .toInt(),
                1)
                << "votes for motion 3 and against motion 4";
            // Reads as number of motions, lowest, highest: "2|3|4" means that motions 3 and 4 are
            // both there and no other. The remark in the condition leaves out lines stored without
            // it.
            EXPECT_EQ(db.scalar(QStringLiteral("select count(distinct cast(b.en_price1 as integer)) || '|' || "
                                               "min(cast(b.en_price1 as integer)) || '|' || max(cast(b.en_price1 as "
                                               "integer)) from tinstruction a, tinstructionstock b where "
                                               "a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                               "a.l_direct_operator = 5 and b.vc_inter_code = '738000SS' and "
                                               "b.c_entrust_direction = 'O' and a.vc_summary = ?"),
                                {kVoteRemark})
                          .toString(),
                      QStringLiteral("2|3|4"))
                << "both motions' votes under the remark typed";
        });
}

}  // namespace

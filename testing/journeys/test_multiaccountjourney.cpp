// "组合管理" → "多账户交易": the administrator keeps a company trade strategy on "公司级策略"
// (added, saved through the back office, deleted after the question); zhangwei, without the
// company right, has four tabs and F6 skips the hidden one.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// The index in the result is not the tab's index: a hidden page is left out and the later ones
// move up. With the fifth page hidden the list has four captions, although count() still gives
// five.
QStringList TabCaptions(QTabWidget* tabs)
{
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i).trimmed();
    return shown;
}

using journeys::ClickTab;

// The message box's first line into Seen, then its OK or "是".
void AnswerNext(const char* name, QString* seen)
{
    // This arms a handler and returns before any box is up, so it has to be called ahead of the
    // click that raises the box. The string behind seen is written later, from the event loop, and
    // must still be alive then.
    WhenModalNamed(
        QString::fromLatin1(name),
        [seen](QWidget* box) {
            *seen = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            // The lookup by findChild may give null, which is how a box with an OK alone is told
            // apart. A box that has both buttons is answered with btnYes.
            auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes"));
            QTest::mouseClick(yes ? yes : Child<QPushButton>(box, "btnOK"), Qt::LeftButton);
        },
        kStepMs);
}

TEST(PortfolioDeskJourney, TheAdministratorAddsAndDeletesACompanyTradeStrategy)
{
    // The script is a void lambda because a failing ASSERT returns from the function it stands in.
    // It ends the script there and control goes back to RunJourney.
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        // The whole list is compared, so a missing, extra or reordered tab fails too. The fifth
        // caption is what sets this operator apart from the one in the next test.
        EXPECT_EQ(TabCaptions(pages),
                  (QStringList{QStringLiteral("交易主界面"), QStringLiteral("资产分析"), QStringLiteral("委托查询"),
                               QStringLiteral("成交查询"), QStringLiteral("公司级策略")}));
        ClickTab(pages, QStringLiteral("公司级策略"));
        QWidget* trade = w->findChild<QWidget*>(QStringLiteral("frmMESPriceAmount"));
        ASSERT_TRUE(trade);
        auto* list = Child<QTableView>(trade, "dbgridStrList");
        ASSERT_TRUE(list);
        // The wait comes before the check that another strategy is absent: on a grid that has not
        // been filled yet, the absence would hold for every name and prove nothing.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("公司平均分配")); }, kStepMs,
                                 "the company's trade strategy"));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("绝对数量限价"))) << "zhangwei's own stay his";

        w->window()->activateWindow();
        QTest::mouseClick(Child<QPushButton>(trade, "btnAdd"), Qt::LeftButton);
        QWidget* name = trade->findChild<QWidget*>(QStringLiteral("bcStrategyName"));
        ASSERT_TRUE(name);
        // TypeOver gets the line edit inside the field, since bcStrategyName itself is the widget
        // around it.
        journeys::TypeOver(name->findChild<QLineEdit*>(), QStringLiteral("公司行情限价"));
        // Empty means that no box has been answered yet. The wait below uses this as its signal,
        // so the string must start empty.
        QString saved;
        // Armed before btnYes is clicked, because a modal box can run its own event loop inside
        // that click and the click would then not return until somebody answers.
        AnswerNext("frmAppMsgBox", &saved);
        QTest::mouseClick(Child<QPushButton>(trade, "btnYes"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !saved.isEmpty(); }, kStepMs, "the save's message"));
        EXPECT_EQ(saved, QStringLiteral("策略保存成功。"));
        ASSERT_TRUE(journeys::GridShows(list, QStringLiteral("公司行情限价")));

        // The delete acts on the list's chosen row, so the new strategy is clicked first. The
        // question checked below names it, which proves that the right row was taken.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("公司行情限价")));
        QString asked, deleted;
        // Two boxes follow one another here: the question, then the message. Both handlers write
        // to locals of the script by reference, and the script waits for the second before it
        // reads either string.
        WhenModalNamed(
            QStringLiteral("frmAppMsgYesNo"),
            [&](QWidget* box) {
                asked = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                // The message box comes as a result of the "是" clicked next, so its handler is
                // armed from inside the question's handler, while the question is still open.
                AnswerNext("frmAppMsgBox", &deleted);
                QTest::mouseClick(Child<QPushButton>(box, "btnYes"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(trade, "btnDelete"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !deleted.isEmpty(); }, kStepMs, "the delete's message"));
        EXPECT_EQ(asked, QStringLiteral("确认删除策略: [公司行情限价]？"));
        EXPECT_EQ(deleted, QStringLiteral("策略删除成功。"));
        // The message alone does not show that the list was refreshed, so the row itself is looked
        // for again.
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("公司行情限价")));
        desk.Picture("multiaccount", w);
        // The preview's units ("股" beside 委托数量) lie whole inside their group.
        QWidget* preview = Child<QWidget>(trade, "grpPreview");
        ASSERT_TRUE(preview);
        // A unit that is absent or hidden is passed over in this loop. It checks the place of
        // those labels that are shown.
        for (const char* unit : {"bcEntAmountUnit", "bcEntPriceUnit"}) {
            if (auto* label = preview->findChild<QWidget*>(QLatin1String(unit)); label && label->isVisible()) {
                EXPECT_TRUE(preview->rect().contains(label->geometry())) << unit << " cut at the group's edge";
            }
        }
        // The loop above would pass with no label at all, so the amount's unit is required on its
        // own: it must exist and be visible.
        QWidget* amountUnit = preview->findChild<QWidget*>(QStringLiteral("bcEntAmountUnit"));
        ASSERT_TRUE(amountUnit);
        EXPECT_TRUE(amountUnit->isVisible());
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("多账户交易")));
    };
    // The second lambda gets the back office and looks at what the journey left in its database,
    // not at what the screen showed.
    journeys::RunJourney(DemoOperator("admin"), script, [](testing_support::BackOfficeFixture& bo) {
        // Three columns are joined into one scalar, so a single comparison covers them. The row is
        // expected to be there still after the delete, with "0" in c_effect_type: deleting takes
        // the strategy out of effect and keeps its record. A row really removed would give an
        // empty string and fail.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select c_oper_type || '|' || l_coperator_no || '|' || c_effect_type from "
                                             "TSTRATEGYS where vc_strategy_name = '公司行情限价'"))
                      .toString(),
                  QStringLiteral("2|1|0"))
            << "kept as the company's, by the administrator, out of effect";
    });
}

TEST(PortfolioDeskJourney, WithoutTheCompanyRightFourTabsAndF6SkipsTheHiddenOne)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        const QStringList tabs{QStringLiteral("交易主界面"), QStringLiteral("资产分析"), QStringLiteral("委托查询"),
                               QStringLiteral("成交查询")};
        // TabCaptions leaves hidden pages out, so this proves that the company page is not shown,
        // whether or not the tab widget still holds it.
        EXPECT_EQ(TabCaptions(pages), tabs);
        // The walk below is written down from this page on, so the starting point is checked
        // first.
        EXPECT_EQ(pages->tabText(pages->currentIndex()).trimmed(), QStringLiteral("交易主界面"));
        w->window()->activateWindow();
        pages->setFocus(Qt::TabFocusReason);
        QStringList walked;
        // As many presses as there are visible tabs, so the walk has to come round to its start.
        // From index 0 it goes 1, 2, 3 and then 0 again; a stop on the hidden page would put its
        // caption in the fourth place instead of "交易主界面".
        for (int i = 0; i < tabs.size(); ++i) {
            QTest::keyClick(pages, Qt::Key_F6);
            walked << pages->tabText(pages->currentIndex()).trimmed();
        }
        EXPECT_EQ(walked, (QStringList{QStringLiteral("资产分析"), QStringLiteral("委托查询"), QStringLiteral("成交查询"),
                                       QStringLiteral("交易主界面")}));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("多账户交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script);
}

// Every modal that comes up: its name and text kept, then closed (OK or the window's close).
struct Boxes {
    // Keep is the object name of one box to leave alone, for a test that answers it with a handler
    // of its own. The default, an empty string, exempts nothing.
    explicit Boxes(const QString& Keep = QString()) : keep(Keep)
    {
        // The lambda holds this, so the object must stay where it was made. The connection ends
        // with the timer, which is a member, so no tick can reach a Boxes that is gone.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // One box is handled in a tick, the one on top. A box raised over another is therefore
            // closed first, and the one below it has its turn on a later tick.
            if (QWidget* m = QApplication::activeModalWidget(); m && (keep.isEmpty() || m->objectName() != keep)) {
                // An entry reads "name:text", taken before the box is closed. Saw can thus look
                // for the object name of a form as well as for words in its text.
                seen << m->objectName() + QLatin1Char(':') + testing_support::BoxText(m);
                testing_support::CloseBox(m);
            }
        });
        // The event loop of a modal dialog serves timers too. That is why the boxes are closed
        // while the test's own mouseClick is still held up inside the dialog it opened.
        timer.start(50);
    }
    // Searches everything noted since construction, and entries are never removed, so a box stays
    // seen once it has come up. A text of an earlier step can satisfy a later question, so the
    // part asked for must be particular to the step.
    bool Saw(const QString& part) const { return seen.join(QLatin1Char('\n')).contains(part); }
    std::string Text() const { return seen.join(QLatin1Char('\n')).toStdString(); }
    QString keep;
    QStringList seen;
    // Declared last and so destroyed first, before the strings that its lambda reads and fills.
    QTimer timer;
};

// Into the field's edit (the code edit of a security picker) as the operator types, then Tab.
void TypeInto(QWidget* form, const char* name, const QString& text)
{
    // A failing ASSERT here leaves this helper and not the script that called it. The text stays
    // in the edit with the focus still on it; the callers leave the field with MoveTo or with a
    // Tab key of their own.
    QWidget* field = Child<QWidget>(form, name);
    ASSERT_TRUE(field) << name;
    // A picker can hold more than one line edit, so the code edit is asked for by name and the
    // first line edit found is taken for the other fields.
    QLineEdit* edit = field->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    if (!edit)
        edit = field->findChild<QLineEdit*>();
    ASSERT_TRUE(edit) << name;
    edit->setFocus(Qt::TabFocusReason);
    // With the old text selected, the first key typed replaces it; otherwise the new text would be
    // added to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Moves the focus as leaving a field by Tab would, so that the field left behind takes its value.
// Nothing is typed or chosen in the new one.
void MoveTo(QWidget* form, const char* name)
{
    QWidget* to = Child<QWidget>(form, name);
    ASSERT_TRUE(to) << name;
    // The combo box is tried first because an editable combo box holds a line edit of its own, and
    // the focus belongs on the combo. A field with neither takes the focus itself.
    if (auto* combo = to->findChild<QComboBox*>())
        to = combo;
    else if (auto* edit = to->findChild<QLineEdit*>())
        to = edit;
    to->setFocus(Qt::TabFocusReason);
}

// Chooses the first item that contains the text, so the caller may give a part of a caption, such
// as the name without its number. The part must be particular enough, as a second match is never
// looked at.
void Pick(QWidget* form, const char* name, const QString& text)
{
    auto* combo = Child<QWidget>(form, name)->findChild<QComboBox*>();
    ASSERT_TRUE(combo) << name;
    combo->setFocus(Qt::TabFocusReason);
    // Collected for the failure message at the end, which then shows what the list did offer.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).contains(text)) {
            journeys::ChooseItem(combo, i);
            return;
        }
    // Reached when no item matched, since a match returns from the loop. The failure is noted
    // without stopping the script.
    ADD_FAILURE() << name << " has no " << text.toStdString() << ": " << items.join(u',').toStdString();
}

// zhangwei's order head: 600000, a buy, his account strategy over his four units and his
// limit-price trade strategy; the grid lists the units of the accounts that trade Shanghai with
// their cash and, at the typed price, what they can buy; the account without a broker channel
// is named in "账户未设置信息". "参数定制" and "策略维护" open and close.
TEST(PortfolioDeskJourney, ZhangweiEntersABuyOverHisAccountStrategy)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        QWidget* entry = w->findChild<QWidget*>(QStringLiteral("frmMultiEntrust"));
        ASSERT_TRUE(entry) << "the trade page holds the order entry";
        auto* grid = entry->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        ASSERT_TRUE(grid);
        w->window()->activateWindow();
        // Activation is asked of the window system and need not be there when the call returns.
        // Until the window is active, QApplication::focusWidget() may be null and the Tab keys
        // sent to it below would have no target.
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
        // Made before the first key, because leaving the code field can already raise a box. It
        // lives until the script ends and closes what comes up in any step between.
        Boxes boxes;
        TypeInto(entry, "bcStockCode", QStringLiteral("600000"));
        MoveTo(entry, "bcEntrustDirection");
        Pick(entry, "bcEntrustDirection", QStringLiteral("买入"));
        MoveTo(entry, "bcfundstr");
        // The grid may have no model yet, so that is tested first. Five rows are one more than the
        // strategy's four units, so the list has to reach beyond the strategy before it is chosen.
        ASSERT_TRUE(
            desk.WaitFor([&] { return grid->model() && grid->model()->rowCount() >= 5; }, kStepMs, "the accounts of 600000"))
            << boxes.Text();
        EXPECT_TRUE(boxes.Saw(QStringLiteral("账户未设置信息"))) << boxes.Text();
        // The list's window is gone: the desk takes the keys again.
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk again"));
        Pick(entry, "bcfundstr", QStringLiteral("成长蓝筹四单元"));
        // The key goes to whatever has the focus, which Pick has just put on the strategy's combo
        // box. Leaving it makes the entry take the strategy, and the trade strategies are waited
        // for next.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* trades = Child<QWidget>(entry, "bctradestr")->findChild<QComboBox*>();
        ASSERT_TRUE(desk.WaitFor([&] { return trades->count() > 0; }, kStepMs, "his trade strategies")) << boxes.Text();
        Pick(entry, "bctradestr", QStringLiteral("绝对数量限价"));
        MoveTo(entry, "bcTradeInput");
        TypeInto(entry, "bcTradeInput", QStringLiteral("1000"));
        // The price field is waited for because typing into a hidden field would not get its text
        // there. It is shown once the chosen strategy calls for a limit price.
        ASSERT_TRUE(desk.WaitFor([&] { return Child<QWidget>(entry, "bcInputPrice")->isVisible(); }, kStepMs,
                                 "the limit price of the strategy"))
            << boxes.Text();
        TypeInto(entry, "bcInputPrice", QStringLiteral("7.60"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        const QAbstractItemModel* m = grid->model();
        // Columns are found by their exact title, so the test does not depend on their order. A
        // title that is not there gives -1, which the checks below stop before it is used as a
        // column.
        const auto column = [m](const QString& title) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        const int cash = column(QStringLiteral("可用金额")), buy = column(QStringLiteral("可买数量"));
        const int account = column(QStringLiteral("账户"));
        ASSERT_GE(cash, 0);
        ASSERT_GE(buy, 0);
        ASSERT_GE(account, 0);
        // Takes the thousands separators out before converting: "1,000" becomes 1000. An empty
        // cell or one that is not a number gives 0, so "greater than 0" also means that something
        // is shown.
        const auto number = [m](int r, int c) {
            return QString(m->index(r, c).data().toString()).remove(QLatin1Char(',')).toDouble();
        };
        // Account mode 1 of the demo company, whose accounts keep several units: the rows are
        // captioned by their units, their accounts beside them.
        const QStringList units{QStringLiteral("恒远成长先锋混合"), QStringLiteral("恒远蓝筹优势股票")};
        // The amounts to buy depend on the typed price and may come in after the Tab, so they are
        // polled rather than read once.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                int buying = 0;
                // Each row adds 0 or 1. Two captions are enough for four units, because a caption
                // may stand on several rows.
                for (int r = 0; r < m->rowCount(); ++r)
                    buying += units.contains(m->index(r, account).data().toString().trimmed()) && number(r, buy) > 0;
                // Exactly four: a fifth row that could buy would keep this false until the time
                // runs out.
                return buying == 4;
            },
            kStepMs, "his four units can buy at 7.60"))
            << boxes.Text() << [&] {
                   // Runs on failure alone, as the streamed part of an ASSERT is not evaluated
                   // when it holds. It gives the first column, what can be bought and the cash of
                   // each row, then the price as the field really has it.
                   QStringList rows;
                   for (int r = 0; r < m->rowCount(); ++r)
                       rows << m->index(r, 0).data().toString() + QLatin1Char('/') + m->index(r, buy).data().toString() +
                                   QLatin1Char('/') + m->index(r, cash).data().toString();
                   rows << Child<QWidget>(entry, "bcInputPrice")->findChild<QLineEdit*>()->text();
                   return rows.join(QLatin1Char(';')).toStdString();
               }();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (units.contains(m->index(r, account).data().toString().trimmed())) {
                EXPECT_GT(number(r, cash), 0) << r;
            }
        }

        QTest::mouseClick(Child<QPushButton>(entry, "sbSetParam"), Qt::LeftButton);
        // The dialog is closed by the timer of boxes, and this finds its object name in the notes.
        // The same way serves the strategy maintenance below.
        ASSERT_TRUE(desk.WaitFor([&] { return boxes.Saw(QStringLiteral("frmParSetMultiEntrust")); }, kStepMs,
                                 "the parameter dialog"))
            << boxes.Text();
        QTest::mouseClick(Child<QPushButton>(entry, "btnMstr"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return boxes.Saw(QStringLiteral("frmMaintainStrategy")); }, kStepMs,
                                 "the strategy maintenance"))
            << boxes.Text();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("多账户交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script);
}

// zhangwei divides 3,000 of 600000 over three of his four units: one unit clicked off, "计算"
// gives the others 1,000 each at the typed price, "确定" sends them (after the confirmation when
// the station asks one), the entry resets and the three entrusts are on "委托查询" at once.
TEST(PortfolioDeskJourney, ZhangweiDividesABuyOverThreeUnitsAndSendsIt)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        QWidget* entry = w->findChild<QWidget*>(QStringLiteral("frmMultiEntrust"));
        ASSERT_TRUE(entry);
        auto* grid = entry->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        ASSERT_TRUE(grid);
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
        Boxes boxes;
        TypeInto(entry, "bcStockCode", QStringLiteral("600000"));
        MoveTo(entry, "bcEntrustDirection");
        Pick(entry, "bcEntrustDirection", QStringLiteral("买入"));
        MoveTo(entry, "bcfundstr");
        ASSERT_TRUE(
            desk.WaitFor([&] { return grid->model() && grid->model()->rowCount() >= 5; }, kStepMs, "the accounts of 600000"))
            << boxes.Text();
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk again"));
        Pick(entry, "bcfundstr", QStringLiteral("成长蓝筹四单元"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* trades = Child<QWidget>(entry, "bctradestr")->findChild<QComboBox*>();
        ASSERT_TRUE(desk.WaitFor([&] { return trades->count() > 0; }, kStepMs, "his trade strategies")) << boxes.Text();
        Pick(entry, "bctradestr", QStringLiteral("绝对数量限价"));
        MoveTo(entry, "bcTradeInput");
        // 3,000 is divided among the three units that will be left ticked, which gives whole
        // amounts of 1,000; over all four it would have been 750 each.
        TypeInto(entry, "bcTradeInput", QStringLiteral("3000"));
        ASSERT_TRUE(desk.WaitFor([&] { return Child<QWidget>(entry, "bcInputPrice")->isVisible(); }, kStepMs,
                                 "the limit price of the strategy"))
            << boxes.Text();
        TypeInto(entry, "bcInputPrice", QStringLiteral("7.60"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        const QAbstractItemModel* m = grid->model();
        const auto column = [m](const QString& title) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        const int check = column(QStringLiteral("选")), amount = column(QStringLiteral("委托数量")),
                  price = column(QStringLiteral("委托价格")), buy = column(QStringLiteral("可买数量"));
        ASSERT_GE(check, 0);
        ASSERT_GE(amount, 0);
        ASSERT_GE(price, 0);
        const auto number = [m](int r, int c) {
            return QString(m->index(r, c).data().toString()).remove(QLatin1Char(',')).toDouble();
        };
        // Reads the model afresh at each call and gives the row numbers in rising order, so back()
        // is the lowest ticked row in the grid. A copy kept from before a click would be out of
        // date.
        const auto ticked = [m, check] {
            std::vector<int> rows;
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, check).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                    rows.push_back(r);
            return rows;
        };
        // The size is tested first, so back() is never called on an empty vector.
        ASSERT_TRUE(desk.WaitFor([&] { return ticked().size() == 4 && number(ticked().back(), buy) > 0; }, kStepMs,
                                 "the strategy's four units ticked, buying at 7.60"))
            << boxes.Text();
        // The last of the four is clicked off on its box.
        const int off = ticked().back();
        // visualRect gives a usable place for a cell that is in view, so the row is scrolled there
        // before the point to click is worked out.
        grid->scrollTo(m->index(off, check));
        QStyleOptionViewItem cell;
        cell.initFrom(grid);
        cell.rect = grid->visualRect(m->index(off, check));
        // The style lays out a check box when the option says that the cell has one. Without this
        // flag the rectangle asked for below would not be that of the box, and the click would
        // miss it.
        cell.features = QStyleOptionViewItem::HasCheckIndicator;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, grid).center());
        ASSERT_TRUE(desk.WaitFor([&] { return ticked().size() == 3; }, kStepMs, "three units left")) << boxes.Text();

        QTest::mouseClick(Child<QPushButton>(entry, "btnCalc"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                // Any other amount in a ticked row keeps the wait going, so a division that is
                // half written into the grid does not pass.
                for (int r : ticked())
                    if (number(r, amount) != 1000)
                        return false;
                return true;
            },
            kStepMs, "1,000 for each of the three"))
            << boxes.Text();
        // Compared as numbers, so it does not matter whether the cell reads 7.6 or 7.60.
        for (int r : ticked())
            EXPECT_DOUBLE_EQ(number(r, price), 7.6) << r;
        EXPECT_EQ(number(off, amount), 0) << "the unit clicked off takes nothing";
        EXPECT_EQ(Child<QLabel>(entry, "Label1")->text(), QStringLiteral("3,000"));

        // "确定": the confirmation lists the three, then they are sent and shown on "委托查询".
        QTabBar* bar = nullptr;
        int tab = -1;
        // The window can have tab bars inside its pages as well, so all of them are searched and
        // the bar is kept together with the index. An index means nothing without its own bar.
        for (QTabBar* b : w->findChildren<QTabBar*>())
            for (int i = 0; i < b->count(); ++i)
                if (b->tabText(i).trimmed() == QStringLiteral("委托查询")) {
                    bar = b;
                    tab = i;
                }
        ASSERT_GE(tab, 0) << "the window has its entrust page";
        // The view lists the batch as one row of its total, 3,000 of 600000 at 7.6.
        const auto entrustsShown = [&] {
            int n = 0;
            QSet<const QAbstractItemModel*> seen;  // a grid's frozen columns share its model
            for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
                const QAbstractItemModel* e = v->model();
                // Views on pages that are not in front are passed over, so "委托查询" has to be opened
                // before each count.
                if (!e || !v->isVisible() || seen.contains(e))
                    continue;
                seen << e;
                for (int r = 0; r < e->rowCount(); ++r) {
                    bool code = false, total = false;
                    for (int c = 0; c < e->columnCount(); ++c) {
                        const QString t = e->index(r, c).data().toString();
                        code = code || t == QStringLiteral("600000");
                        total = total || t == QStringLiteral("3,000");
                    }
                    n += code && total;
                }
            }
            return n;
        };
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        // Counted before the send, so that rows of the same code and total already there do no
        // harm: the check at the end asks for one more than this.
        const int before = entrustsShown();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        // The order entry must be in front again for its button to be clicked, so its page is
        // looked for by caption in all the tab bars.
        for (QTabBar* b : w->findChildren<QTabBar*>())
            for (int i = 0; i < b->count(); ++i)
                if (b->tabText(i).trimmed() == QStringLiteral("交易主界面"))
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());
        // The confirmation and the results are modal: the click returns once they are answered.
        QTest::mouseClick(Child<QPushButton>(entry, "btnYes"), Qt::LeftButton);
        // Either sign will do: no unit ticked any more, or the first ticked one with no amount.
        // The empty case comes first because front() needs an element.
        ASSERT_TRUE(desk.WaitFor([&] { return ticked().empty() || number(ticked().front(), amount) == 0; }, kStepMs,
                                 "the entry reset after the send"))
            << boxes.Text();
        EXPECT_FALSE(boxes.Saw(QStringLiteral("失败"))) << boxes.Text();
        // With the station's second confirmation on, one list confirms the three.
        if (boxes.Saw(QStringLiteral("委托确认"))) {
            EXPECT_TRUE(boxes.Saw(QStringLiteral("共3笔委托,买入3笔。"))) << boxes.Text();
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        EXPECT_TRUE(desk.WaitFor([&] { return entrustsShown() == before + 1; }, kStepMs, "the batch on 委托查询"))
            << boxes.Text();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("多账户交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script);
}

// zhangwei's buy of 4,000 of 600000 over his four units: "计算" gives 1,000 each, "试算风险"
// passes, "策略保存" opens the account strategy form; "委托预览" lists the four entrusts with what
// each may buy, the first amount typed as 950 is kept as 900, "下达委托" sends them in one call,
// the preview closes, the entry resets and the batch of 3,900 is on "委托查询" at once.
TEST(PortfolioDeskJourney, ZhangweiSendsABuyFromThePreview)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        QWidget* entry = w->findChild<QWidget*>(QStringLiteral("frmMultiEntrust"));
        ASSERT_TRUE(entry);
        auto* grid = entry->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        ASSERT_TRUE(grid);
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
        // The preview is left out of the automatic closing. Otherwise the timer could shut it
        // before the handler armed below has read and changed its rows.
        Boxes boxes(QStringLiteral("frmPreEntrust"));
        TypeInto(entry, "bcStockCode", QStringLiteral("600000"));
        MoveTo(entry, "bcEntrustDirection");
        Pick(entry, "bcEntrustDirection", QStringLiteral("买入"));
        MoveTo(entry, "bcfundstr");
        ASSERT_TRUE(
            desk.WaitFor([&] { return grid->model() && grid->model()->rowCount() >= 5; }, kStepMs, "the accounts of 600000"))
            << boxes.Text();
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk again"));
        Pick(entry, "bcfundstr", QStringLiteral("成长蓝筹四单元"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* trades = Child<QWidget>(entry, "bctradestr")->findChild<QComboBox*>();
        ASSERT_TRUE(desk.WaitFor([&] { return trades->count() > 0; }, kStepMs, "his trade strategies")) << boxes.Text();
        Pick(entry, "bctradestr", QStringLiteral("绝对数量限价"));
        MoveTo(entry, "bcTradeInput");
        TypeInto(entry, "bcTradeInput", QStringLiteral("4000"));
        ASSERT_TRUE(desk.WaitFor([&] { return Child<QWidget>(entry, "bcInputPrice")->isVisible(); }, kStepMs,
                                 "the limit price of the strategy"))
            << boxes.Text();
        TypeInto(entry, "bcInputPrice", QStringLiteral("7.60"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QAbstractItemModel* m = grid->model();
        // Both stay at -1 if no title matches; a column that does not match leaves the value found
        // before it as it is.
        int check = -1, buy = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->headerData(c, Qt::Horizontal).toString();
            check = t == QStringLiteral("选") ? c : check;
            buy = t == QStringLiteral("可买数量") ? c : buy;
        }
        ASSERT_GE(check, 0);
        // Gives the number of ticked rows, as no single row is needed in this test.
        const auto ticked = [m, check] {
            int n = 0;
            for (int r = 0; r < m->rowCount(); ++r)
                n += m->index(r, check).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return n;
        };
        ASSERT_TRUE(desk.WaitFor([&] { return ticked() == 4; }, kStepMs, "the strategy's four units ticked"))
            << boxes.Text();
        QTest::mouseClick(Child<QPushButton>(entry, "btnCalc"), Qt::LeftButton);
        // The total under Label1 is the sign that "计算" is done: 4 units of 1,000 make "4,000".
        ASSERT_TRUE(desk.WaitFor([&] { return Child<QLabel>(entry, "Label1")->text() == QStringLiteral("4,000"); }, kStepMs,
                                 "4,000 divided"))
            << boxes.Text();
        // "试算风险" tries the divided order; "策略保存" opens the account strategy form.
        QTest::mouseClick(Child<QPushButton>(entry, "btnRiskCheck"), Qt::LeftButton);
        // The result of the trial comes in a box, so it is read from the notes of boxes after the
        // box has been closed.
        EXPECT_TRUE(desk.WaitFor([&] { return boxes.Saw(QStringLiteral("试算风险通过,可以下达委托")); }, kStepMs,
                                 "the risk trial passed"))
            << boxes.Text();
        QTest::mouseClick(Child<QPushButton>(entry, "btnsavestrs"), Qt::LeftButton);
        // The colon ties the search to the object name, which stands right before it in an entry.
        EXPECT_TRUE(
            desk.WaitFor([&] { return boxes.Saw(QStringLiteral("frmMESFundInfo:")); }, kStepMs, "the account strategy form"))
            << boxes.Text();

        QTabBar* bar = nullptr;
        int tab = -1;
        for (QTabBar* b : w->findChildren<QTabBar*>())
            for (int i = 0; i < b->count(); ++i)
                if (b->tabText(i).trimmed() == QStringLiteral("委托查询")) {
                    bar = b;
                    tab = i;
                }
        ASSERT_GE(tab, 0);
        // The view lists the batch as one row of its total.
        const auto shown = [&](const QString& total) {
            int n = 0;
            QSet<const QAbstractItemModel*> seen;
            for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
                const QAbstractItemModel* e = v->model();
                if (!e || !v->isVisible() || seen.contains(e))
                    continue;
                seen << e;
                for (int r = 0; r < e->rowCount(); ++r) {
                    bool code = false, sum = false;
                    for (int c = 0; c < e->columnCount(); ++c) {
                        const QString t = e->index(r, c).data().toString();
                        code = code || t == QStringLiteral("600000");
                        sum = sum || t == total;
                    }
                    n += code && sum;
                }
            }
            return n;
        };
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        const int before = shown(QStringLiteral("3,900"));
        for (QTabBar* b : w->findChildren<QTabBar*>())
            for (int i = 0; i < b->count(); ++i)
                if (b->tabText(i).trimmed() == QStringLiteral("交易主界面"))
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());

        // Filled by the handler through references and read after the click below. Kept at false,
        // opened tells that the preview never came up, which empty rows alone would not explain.
        bool opened = false;
        QStringList rows;
        QString enableTitle;
        // Armed ahead of the click on "委托预览", as the preview is modal and all the work in it has
        // to be done from inside this handler.
        testing_support::WhenModalNamed(
            QStringLiteral("frmPreEntrust"),
            [&](QWidget* preview) {
                opened = true;
                auto* view = preview->findChild<QTableView*>(QStringLiteral("dbgrdhEntrust"));
                ASSERT_TRUE(view);
                const QAbstractItemModel* pm = view->model();
                int amount = -1;
                for (int c = 0; c < pm->columnCount(); ++c) {
                    const QString t = pm->headerData(c, Qt::Horizontal).toString();
                    if (t == QStringLiteral("委托数量"))
                        amount = c;
                    // The title is matched by its beginning and its end, because the word between
                    // them goes with the direction of the order. The whole title is checked
                    // afterwards: for a buy it is "可买数量".
                    if (t.startsWith(QStringLiteral("可")) && t.endsWith(QStringLiteral("数量")))
                        enableTitle = t;
                }
                ASSERT_GE(amount, 0);
                // Copied before the edit, so the rows checked later are the amounts as the preview
                // received them, four times "1,000".
                for (int r = 0; r < pm->rowCount(); ++r)
                    rows << pm->index(r, amount).data().toString();
                // The first row's amount typed as the operator does: 950 is cut to 900.
                journeys::ClickCell(view, pm->index(0, amount));
                // F2 opens the editor on the current cell, so the click must have made this one
                // current before the key is sent.
                ASSERT_EQ(view->currentIndex(), pm->index(0, amount));
                QTest::keyClick(view, Qt::Key_F2);
                // An item view makes its editor a child of its viewport, and there it is found
                // without a name.
                auto* line = view->viewport()->findChild<QLineEdit*>();
                ASSERT_TRUE(line);
                line->selectAll();
                QTest::keyClicks(line, QStringLiteral("950"));
                QTest::keyClick(line, Qt::Key_Return);
                // The wait is inside the handler, while the preview is still open: "下达委托" must not
                // be clicked before the corrected 900 stands in the row, or the batch would not
                // add up to 3,900.
                EXPECT_TRUE(desk.WaitFor([&] { return pm->index(0, amount).data().toString() == u"900"; }, kStepMs,
                                         "950 kept as 900"))
                    << boxes.Text();
                QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("btnYes")), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(entry, "btnEntrPreView"), Qt::LeftButton);
        // No wait is needed here: the click on "委托预览" comes back once the modal preview has been
        // closed, so the handler has run by now if the preview came up.
        ASSERT_TRUE(opened) << boxes.Text();
        EXPECT_EQ(rows, QStringList(4, QStringLiteral("1,000"))) << rows.join(u',').toStdString();
        EXPECT_EQ(enableTitle, QStringLiteral("可买数量"));
        EXPECT_FALSE(boxes.Saw(QStringLiteral("失败"))) << boxes.Text();
        // The total going back to "0" shows that the entry was reset, as after a send from the
        // entry itself.
        ASSERT_TRUE(desk.WaitFor([&] { return Child<QLabel>(entry, "Label1")->text() == QStringLiteral("0"); }, kStepMs,
                                 "the entry reset after the send"))
            << boxes.Text();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        EXPECT_TRUE(desk.WaitFor([&] { return shown(QStringLiteral("3,900")) == before + 1; }, kStepMs,
                                 "the batch of 3,900 on 委托查询"))
            << boxes.Text();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("多账户交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script);
}

}  // namespace

// The view frame: the current row kept across reloads by its key, the refresh throttle, the
// counters, the load test with the view's lock, and the root's pane layouts.
#include "orders/services/views/formdataviewleaf.h"
#include "framework/ui/controls/ehlibkw.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/services/views/formdataviewroot.h"
#include "orders/services/views/formdataviewtrunk.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "testing/modal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using namespace orders;

// Fixture with a two-column grid: the key is logical column 0 and the value column 1, which the
// header tests count on. Fill rewrites the rows as a loader would, and CurrentKey reads the
// dataset's current record, not the grid's selection.
class Frame : public SkinnedView {
protected:
    // A view over rows keyed "k1".."kN".
    std::unique_ptr<TfrmDataViewLeaf> View(int rows)
    {
        auto view = std::make_unique<TfrmDataViewLeaf>(nullptr);
        view->cdsMain->AddField(QStringLiteral("vc_layout_identify"), kwfield::ftString, 10);
        view->cdsMain->AddField(QStringLiteral("en_value"), kwfield::ftFloat);
        view->cdsMain->CreateDataSet();
        Fill(*view, rows, {});
        view->ShowDataSet(view->cdsMain);
        view->resize(400, 300);
        view->show();
        // Lets the show and whatever it queued take effect, so tests start from a grid that is
        // laid out.
        QCoreApplication::processEvents();
        return view;
    }
    // Leaving out one key plays a row that vanished between loads; an empty skip matches none, as
    // the keys start at "k1". The values follow the number, so k1 holds 1.5 and k7 holds 10.5.
    static void Fill(TfrmDataViewLeaf& view, int rows, const QString& skip)
    {
        TKwDataSet* ds = view.cdsMain;
        ds->EmptyDataSet();
        for (int i = 1; i <= rows; ++i) {
            const QString key = QStringLiteral("k%1").arg(i);
            if (key == skip)
                continue;
            ds->Append();
            ds->FieldByName(QStringLiteral("vc_layout_identify")).SetValue(key);
            ds->FieldByName(QStringLiteral("en_value")).SetValue(i * 1.5);
            ds->Post();
        }
    }
    static QString CurrentKey(TfrmDataViewLeaf& view)
    {
        return view.cdsMain->FieldByName(QStringLiteral("vc_layout_identify")).AsString();
    }
};

TEST_F(Frame, ReloadsReturnToTheRowOfTheSameKey)
{
    struct Case {
        const char* what;
        int loadsBefore;   // completed loads before the one under test
        const char* gone;  // key missing from the reloaded rows
        const char* expected;
    };
    // When k7 is gone, k8 moves up to record 7, so a view that kept the position instead of the
    // key would show k8 and fail the last case. The first case leaves record 7 for k1 because no
    // load has ended before.
    const Case cases[] = {
        {"the first load goes to the first row", 0, "", "k1"},
        {"a later load keeps the row", 1, "", "k7"},
        {"a row that is gone gives the first row", 1, "k7", "k1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = View(20);
        for (int i = 0; i < c.loadsBefore; ++i) {
            view->BeginLoading();
            view->EndLoading();
        }
        // Must come before BeginLoading and the refill: Fill empties the dataset, and the old key
        // cannot be read from it afterwards.
        view->cdsMain->SetRecNo(7);
        view->BeginLoading();
        EXPECT_TRUE(view->Loading());
        EXPECT_FALSE(view->grdMain->isEnabled());
        Fill(*view, 20, QString::fromLatin1(c.gone));
        view->EndLoading();
        EXPECT_FALSE(view->Loading());
        EXPECT_TRUE(view->grdMain->isEnabled());
        EXPECT_EQ(CurrentKey(*view), QString::fromLatin1(c.expected));
        // The grid has to follow the dataset: record 7 is grid row 6.
        EXPECT_EQ(view->grdMain->currentIndex().row(), view->cdsMain->RecNo() - 1);
    }
}

TEST_F(Frame, TheLoadingPictureOfTheSkinShowsWhileLoading)
{
    // The pictures are copied into the fixture's own skin folder before a view is made, as the
    // movie is expected right after construction. QFile::copy does not overwrite, so a file
    // already there would fail the assertion.
    const QString skin = QCoreApplication::applicationDirPath() + QStringLiteral("/skin/ins/");
    QDir().mkpath(skin_.dir().file(QStringLiteral("skin/ins")));
    for (const char* name : {"loading40.gif", "loading60.gif"})
        ASSERT_TRUE(
            QFile::copy(skin + QLatin1String(name), skin_.dir().file(QStringLiteral("skin/ins/") + QLatin1String(name))));
    // Kind 1 takes the 60 picture; kinds 2 and 7 both take the 40 one.
    const struct {
        int kind, size;
    } cases[] = {{1, 60}, {2, 40}, {7, 40}};
    for (const auto& c : cases) {
        TBaseQueryInitInfo info;
        info.LoadingKind = c.kind;
        TfrmDataViewLeaf view(nullptr, &info);
        EXPECT_EQ(view.LoadingSize(), c.size);
        ASSERT_NE(view.imgLoading->movie(), nullptr);
        EXPECT_TRUE(view.imgLoading->movie()->isValid());
        // Reading the frame count shows that the picture was decoded, not merely found by name.
        EXPECT_EQ(view.imgLoading->movie()->frameCount(), 12);
        view.show();
        EXPECT_FALSE(view.twcLoading->isVisible());
        view.BeginLoading();
        EXPECT_TRUE(view.twcLoading->isVisible());
        view.EndLoading();
        EXPECT_FALSE(view.twcLoading->isVisible());
    }
}

TEST_F(Frame, RefreshIsDueAtMostOncePerInterval)
{
    auto view = View(1);
    // The clock reads this variable by reference, so the test moves time by adding to it and need
    // not wait.
    qint64 now = 50000;
    view->SetClock([&now] { return now; });
    now += 1001;
    // A true answer at 51001 starts a new interval. The refused calls after it do not: the last
    // one, at 52002, is due because 1001 ms have passed since 51001, though just 2 ms since the
    // refusal before it.
    EXPECT_TRUE(view->IsRefreshDue());
    now += 400;
    EXPECT_FALSE(view->IsRefreshDue());
    now += 599;
    EXPECT_FALSE(view->IsRefreshDue()) << "1000 ms exactly is not more than the interval";
    now += 2;
    EXPECT_TRUE(view->IsRefreshDue());
}

TEST_F(Frame, CountersCycleWithoutZero)
{
    EXPECT_EQ(TfrmQueryClientDataBase::NextCount(0), 1);
    EXPECT_EQ(TfrmQueryClientDataBase::NextCount(41), 42);
    EXPECT_EQ(TfrmQueryClientDataBase::NextCount(99999998), 99999999);
    // The count wraps to 1 and not to 0, the value a view shows before its first finished load.
    EXPECT_EQ(TfrmQueryClientDataBase::NextCount(99999999), 1);
}

TEST_F(Frame, ALoadStartsOnlyWhenClearDueAndLocked)
{
    auto view = View(3);
    qint64 now = 0;
    view->SetClock([&now] { return now; });
    EXPECT_GT(view->GetPendingFlag(), 0) << "shown";
    // A true answer is more than a test: it takes the view's lock, so it has to be followed by
    // EndLoading or AbandonLoading before another load can start.
    ASSERT_TRUE(view->CanStartLoading()) << "the first load needs no interval";
    EXPECT_TRUE(view->LockHeld());
    view->BeginLoading();
    // Moves well past the interval, so the refusal that follows can come only from the running
    // load.
    now += 5000;
    EXPECT_FALSE(view->CanStartLoading()) << "a load is running";
    view->EndLoading();
    EXPECT_FALSE(view->LockHeld()) << "EndLoading releases the lock";
    EXPECT_EQ(view->GetCursorMode(), 1);
    EXPECT_TRUE(view->CanStartLoading()) << "5000 ms since the view's clock started";
    // Ends the load that the check above allowed, without a BeginLoading: this still releases the
    // lock and counts as a load.
    view->EndLoading();
    EXPECT_FALSE(view->CanStartLoading()) << "not due again within the interval";
    now += 1001;
    EXPECT_TRUE(view->CanStartLoading());
    view->EndLoading();
    // Three EndLoading calls make 3; the refused attempts in between added nothing.
    EXPECT_EQ(view->GetCursorMode(), 3);
}

// A load the store refused (another view's held it) is no load: the view may try again at
// once, first load or later, and its count and interval are as before the attempt.
TEST_F(Frame, ARefusedLoadLeavesTheNextAttemptFree)
{
    auto view = View(3);
    qint64 now = 0;
    view->SetClock([&now] { return now; });
    ASSERT_TRUE(view->CanStartLoading());
    view->BeginLoading();
    // The way out when the store turns the load down: it frees the lock and the loading state as
    // EndLoading does, but leaves the count at 0, so the next attempt still passes as a first
    // load.
    view->AbandonLoading();
    EXPECT_FALSE(view->LockHeld());
    EXPECT_FALSE(view->Loading());
    EXPECT_EQ(view->GetCursorMode(), 0);
    ASSERT_TRUE(view->CanStartLoading()) << "still the first load";
    view->BeginLoading();
    view->EndLoading();
    // Time moves just this once, from 0 to 1001. The check, the abandoned load and the check after
    // it all happen at 1001, so the second one passes only if abandoning gave the interval back.
    now += 1001;
    ASSERT_TRUE(view->CanStartLoading());
    view->BeginLoading();
    view->AbandonLoading();
    EXPECT_EQ(view->GetCursorMode(), 1);
    EXPECT_TRUE(view->CanStartLoading()) << "the refused attempt took no interval";
    view->EndLoading();
    EXPECT_FALSE(view->CanStartLoading()) << "a load that ran does";
}

TEST_F(Frame, HideColumnsWithNoNamesShowsEveryColumn)
{
    auto view = View(2);
    QHeaderView* header = view->grdMain->horizontalHeader();
    view->HideColumns({QStringLiteral("en_value")}, 0);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_FALSE(header->isSectionHidden(0));
    // With -1 the named column is shown again although the list still holds it; with 0, as above,
    // the named column is hidden and the other left alone.
    view->HideColumns({QStringLiteral("en_value")}, -1);
    EXPECT_FALSE(header->isSectionHidden(0));
    EXPECT_FALSE(header->isSectionHidden(1));
}

// The columns as the operator left them (moved, widened, hidden) outlast a refill of the rows
// and a close and open of the dataset.
TEST_F(Frame, TheColumnsOutlastRefillsAndReopens)
{
    auto view = View(3);
    TKwDataSet* ds = view->cdsMain;
    QHeaderView* header = view->grdMain->horizontalHeader();
    const struct {
        const char* what;
        std::function<void()> reload;
    } reloads[] = {
        {"a refill", [&] { Fill(*view, 8, {}); }},
        {"a refill in one update",
         [&] {
             ds->BeginUpdate();
             Fill(*view, 2, {});
             ds->EndUpdate();
         }},
        {"a close and an open",
         [&] {
             ds->Close();
             // Events run while the dataset is closed, so what the grid does about the closing
             // happens before the reopening and cannot hide in one combined change.
             QCoreApplication::processEvents();
             ds->CreateDataSet();
             Fill(*view, 4, {});
         }},
    };
    for (const auto& r : reloads) {
        // Each round sets up the same state: the value column first and 133 wide, the key column
        // second and hidden. The hiding of the round before is undone here, its move at the end of
        // the loop.
        header->showSection(0);
        header->moveSection(1, 0);
        header->resizeSection(1, 133);
        header->hideSection(0);
        r.reload();
        EXPECT_EQ(header->logicalIndex(0), 1) << r.what;
        EXPECT_EQ(header->sectionSize(1), 133) << r.what;
        EXPECT_TRUE(header->isSectionHidden(0)) << r.what;
        EXPECT_FALSE(header->isSectionHidden(1)) << r.what;
        // Puts the columns back in their logical order; without it the next round's move would
        // start from a swapped header and undo itself.
        header->moveSection(0, 1);
    }
}

// A view's table leads the header in its order with its titles and pictures, the fields it does
// not name hidden (offered by the chooser still); what the operator makes of the columns outlasts
// a close and an open, also after the grid showed another dataset and came back.
TEST_F(Frame, ATableLeadsAndTheOperatorsColumnsOutlastReopens)
{
    auto view = std::make_unique<TfrmDataViewLeaf>(nullptr);
    TKwDataSet* ds = view->cdsMain;
    ds->AddField(QStringLiteral("vc_layout_identify"), kwfield::ftString, 10);
    ds->AddField(QStringLiteral("en_value"), kwfield::ftFloat);
    ds->AddField(QStringLiteral("l_amount"), kwfield::ftFloat);
    ds->CreateDataSet();
    Fill(*view, 2, {});
    TKwDataSet other;
    other.AddField(QStringLiteral("vc_code"), kwfield::ftString, 10);
    other.CreateDataSet();
    // The table names the second field first and leaves out l_amount, so the expected header is
    // logical 1, then 0, with 2 hidden. It is set before the dataset is shown, so the first layout
    // already follows it.
    view->SetColumns(
        {{.field = "en_value", .title = "数值", .format = "#,##0.00"}, {.field = "vc_layout_identify", .title = "键"}});
    view->ShowDataSet(ds);
    view->resize(400, 300);
    view->show();
    QCoreApplication::processEvents();
    QHeaderView* header = view->grdMain->horizontalHeader();
    const auto shown = [&](int Logical) { return view->grdMain->model()->index(0, Logical).data().toString(); };
    EXPECT_EQ(header->logicalIndex(0), 1);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_EQ(view->grdMain->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("数值"));
    // Model columns keep the dataset's order however the header is arranged, so column 1 is
    // en_value; its first row, 1.5, takes the table's format and reads 1.50.
    EXPECT_EQ(shown(1), QStringLiteral("1.50"));
    EXPECT_TRUE(GridColumnSelectVisible(view->grdMain, 2));
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "after another dataset" : "a reopen");
        if (away) {
            // Going to another dataset and back drops the operator's order for the table's. The
            // changes below are then made afresh, to see that they are still kept on a later
            // reopen.
            view->ShowDataSet(&other);
            view->ShowDataSet(ds);
            EXPECT_EQ(header->logicalIndex(0), 1) << "the table's order again";
        }
        // Turns the table's order round, key before value, and shows the column the table hid, so
        // a reopen that applied the table again would fail on both.
        header->moveSection(header->visualIndex(0), 0);
        header->resizeSection(1, 133);
        header->showSection(2);
        ds->Close();
        QCoreApplication::processEvents();
        ds->CreateDataSet();
        Fill(*view, 3, {});
        EXPECT_EQ(header->logicalIndex(0), 0);
        EXPECT_EQ(header->sectionSize(1), 133);
        EXPECT_FALSE(header->isSectionHidden(2));
    }
}

// A grid shown on its model again keeps one keeper: a reset places the columns once, however
// often the view went away and came back.
TEST_F(Frame, AGridShownOnItsModelAgainPlacesItsColumnsOncePerReset)
{
    TKwDataSet ds;
    ds.AddField(QStringLiteral("vc_code"), kwfield::ftString, 10);
    ds.CreateDataSet();
    TKwDataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    int placings = 0;
    // Plays a view shown three times on one model. If each call added a keeper of its own, the
    // single reset below would place the columns three times.
    for (int shown = 0; shown < 3; ++shown)
        KeepHeaderAcrossResets(&grid, &model, [&placings] { ++placings; });
    ds.Close();
    // The field is added while the dataset is closed, so the reopened one has other columns than
    // before.
    ds.AddField(QStringLiteral("en_value"), kwfield::ftFloat);
    ds.CreateDataSet();
    EXPECT_EQ(placings, 1);
}

class TestRoot : public TfrmDataViewRoot {
public:
    // FormCreate is called here and not in a base constructor, because a virtual call made while a
    // base is being built would not reach this class's InitView.
    TestRoot() { FormCreate(); }
    void InitView() override
    {
        trunk_ = new TfrmDataViewTrunk(this);
        leaf_ = new TfrmDataViewLeaf(this);
        trunk_->SetLeafView(leaf_);
    }
};

TEST_F(Frame, SavedExportLayoutChoosesThePanes)
{
    struct Case {
        const char* saved;  // nullptr: nothing saved
        bool trunk, leaf;
    };
    const Case cases[] = {{"1", true, false}, {"2", false, true}, {"3", true, true}, {nullptr, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        // Written before the root is made, so the root finds it when it is shown. The nullptr case
        // writes an empty text, which overwrites the "3" of the case before and counts as nothing
        // saved.
        WriteMainLayoutValue(QStringLiteral("ExportLayoutName"), QStringLiteral("ExportLayout"),
                             c.saved ? QString::fromLatin1(c.saved) : QString());
        TestRoot root;
        root.resize(900, 500);
        root.show();
        QCoreApplication::processEvents();
        // isHidden asks for the pane's own state, whatever its parents show.
        EXPECT_EQ(!root.pnlTrunk->isHidden(), c.trunk);
        EXPECT_EQ(!root.pnlLeaf->isHidden(), c.leaf);
        // The stretch buttons undo what they did.
        if (!c.leaf)
            root.btnStretchLeftClick();
        // With the trunk away the right button brings it back, with the leaf away the left one;
        // when both panes show, neither is pressed.
        if (!c.trunk)
            root.btnStretchRightClick();
        EXPECT_FALSE(root.pnlTrunk->isHidden());
        EXPECT_FALSE(root.pnlLeaf->isHidden());
    }
}

TEST_F(Frame, ViewModesShowOnePaneOrBoth)
{
    TestRoot root;
    root.resize(900, 500);
    root.show();
    const struct {
        int mode;
        bool trunk, leaf;
    } cases[] = {{2, true, false}, {4, true, false}, {3, false, true}, {5, false, true}, {1, true, true}};
    // One root goes through the modes in turn, so a case also checks that the mode before it is
    // undone: from 4 to 3 the panes swap, and 1 brings the trunk back.
    for (const auto& c : cases) {
        root.SetViewMode(c.mode);
        EXPECT_EQ(!root.pnlTrunk->isHidden(), c.trunk) << c.mode;
        EXPECT_EQ(!root.pnlLeaf->isHidden(), c.leaf) << c.mode;
        // a lone pane shows no stretch handles over its list
        EXPECT_EQ(root.btnStretchLeft->isVisible(), c.trunk && c.leaf) << c.mode;
        EXPECT_EQ(root.btnStretchRight->isVisible(), c.trunk && c.leaf) << c.mode;
        // The trunk is told the mode even when it is the hidden pane, as in 3 and 5. The cast
        // holds because TestRoot makes a TfrmDataViewTrunk.
        EXPECT_EQ(static_cast<TfrmDataViewTrunk*>(root.Trunk())->ViewMode(), c.mode);
    }
}

TEST_F(Frame, AViewLogThatCannotBeWrittenIsShownBoxByBoxAndWarnsFromTheThird)
{
    QTemporaryDir dir;
    // A folder where the file should be: every line fails.
    const QString blocked = dir.filePath(QStringLiteral("blocked.log"));
    QDir().mkpath(blocked);
    QStringList seen;
    // The answering has to be set up before the first line is written, since a box that nobody
    // closes would hold up the test.
    testing_support::AnswerBoxes(&seen, 3, nullptr, true);
    QString file;
    {
        TViewLogWriter writer(blocked);
        // Asked of the writer, so the expected message names the file it really uses, and kept
        // outside the block because the writer is gone when the texts are compared.
        file = writer.fileName();
        for (const char* line : {"one", "two", "three"})
            writer.WriteLog(0, QString::fromLatin1(line));
        // A box a line, each after the one before was closed and the file opened again.
        EXPECT_TRUE(QTest::qWaitFor([&seen] { return seen.size() == 3; }, 20000)) << seen.join(u'\n').toStdString();
    }
    const QString failure = QStringLiteral("提示|写日志文件") + file + QStringLiteral("出错:创建日志文件失败:") + file +
                            QStringLiteral("！");
    ASSERT_EQ(seen.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The box breaks its long lines where it draws them.
        const QString shown = QString(seen[i]).remove(u'\n').remove(u'\r');
        EXPECT_TRUE(shown.startsWith(failure)) << seen[i].toStdString();
        // Compares both ways: the extra warning must be in the third box and must be missing from
        // the first two.
        EXPECT_EQ(shown.contains(QStringLiteral("写日志超过3次错误，请排查错误并重启任务！")), i == 2);
    }
}

}  // namespace

// The extended list frame in the window that hosts it, as the interbank windows host it, on a
// real back office: the official list and its pending view, deletions and logouts as direct
// writes or as requests, the check tab's state filter, the mirrored bar, F5 and the viewer.
#include "bank/frame/checkstore.h"
#include "bank/frame/mgntconfig.h"
#include "bank/frame/mgntframeex.h"
#include "bank/frame/mgnttemplateex.h"
#include "bank/frame/toolbar.h"

#include "backoffice/core/database.h"
#include "backoffice/core/schema.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace {

using namespace bank;
using testing_support::BoxText;
using testing_support::WhenModal;

// A list of tbanknote as a descendant builds it.
class TNoteFrame : public TfmBaseMgntTemplateFrameEx {
public:
    TNoteFrame(QWidget* Parent, bool CheckEnabled, bool Table = true, bool CheckFields = true)
        : TfmBaseMgntTemplateFrameEx(Parent)
    {
        setObjectName(QStringLiteral("fmNote"));
        FCheckEnabled = CheckEnabled;
        if (Table) {
            TSQLParam& t = SQLParser.SQLParam;
            t.TableName = QStringLiteral("tbanknote");
            t.KeyFields = {{QStringLiteral("l_note_id"), QStringLiteral("L_NOTE_ID"), false}};
            t.AllFields = {{QStringLiteral("l_note_id"), QStringLiteral("L_NOTE_ID"), false},
                           {QStringLiteral("vc_title"), QStringLiteral("VC_TITLE"), true},
                           {QStringLiteral("c_status"), QStringLiteral("C_STATUS"), true}};
            t.UpdateFields = {t.AllFields[1], t.AllFields[2]};
            t.StateField = QStringLiteral("c_status");
            t.StateValue = QStringLiteral("0");
        }
        SQLParser.SetSQL({QStringLiteral("select l_note_id, vc_title, c_status from tbanknote where l_note_id > 0 "
                                         "order by l_note_id")});
        for (const char* f : {"L_NOTE_ID", "VC_TITLE", "C_STATUS", "VC_INPUT_FLAG", "VC_CHECK_FLAG"})
            queryInfo->AddField(QString::fromLatin1(f), kwfield::ftString);
        queryChkInfo->SetSQLText(
            QStringLiteral("select b.l_input_no, a.l_note_id, a.vc_title, a.c_status, b.c_input_flag, b.c_check_flag, "
                           "b.l_input_operator from tcheckbanknote a, tcheck b where a.l_input_no = b.l_input_no"));
        for (const char* f :
             {"L_INPUT_NO", "L_NOTE_ID", "VC_TITLE", "C_STATUS", "C_INPUT_FLAG", "C_CHECK_FLAG", "L_INPUT_OPERATOR"})
            if (CheckFields)
                queryChkInfo->AddField(QString::fromLatin1(f), kwfield::ftString);
    }
    // Hosted frames get no parameter: the rights of their menu are their own.
    void SetupFrame(const QString&) override
    {
        FRecordCaption = QStringLiteral("公告");
        QString rights;
        GetMenuRights(QStringLiteral("9901"), rights);
        FCanOperate = rights.contains(QLatin1Char('1'));
        FCanCheck = rights.contains(QLatin1Char('2'));
    }
};

// The window: one sheet with the notes, or two, the second with another frame or none.
class TNoteWindow : public TfrmBaseMgntTemplateEx {
public:
    enum class Second { None, Frame, Empty };
    TNoteWindow(bool CheckEnabled, Second Other)
    {
        pnlBar->show();
        notes = new TNoteFrame(tbsBase, CheckEnabled);
        (new QVBoxLayout(tbsBase))->addWidget(notes);
        if (Other != Second::None) {
            TTabSheet* page = pgBase->AddPage(QStringLiteral("其他"), QStringLiteral("tbsOther"));
            if (Other == Second::Frame) {
                other = new TNoteFrame(page, false);
                other->setObjectName(QStringLiteral("fmOther"));
                (new QVBoxLayout(page))->addWidget(other);
            }
        }
        InitTemplateFrames();
    }
    TNoteFrame* notes = nullptr;
    TNoteFrame* other = nullptr;
};

class MgntFrame : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        bo_.exec(QStringLiteral(
            "create table tbanknote (l_note_id integer primary key, vc_title varchar2(64), c_status char(1) default '1');"
            "create table tcheckbanknote (l_input_no integer not null, l_note_id integer, vc_title varchar2(64), "
            "c_status char(1), c_input_flag char(1) default '0', c_check_flag char(1) default '1');"
            "insert into bo_frame_table values ('tbanknote', 'tcheckbanknote', '9901');"
            "insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (2, '9901', '12');"
            "insert into tbanknote values (1, 'one', '1'), (2, 'two', '1'), (3, 'three', '1');"));
        {
            Database& db = bo_.office().database();
            auto lock = db.lock();
            InstallFrameTableRules(db);
        }
        RefreshMemStore(QStringLiteral("topmenurights,tsysparameter"));
        // The main program runs the frame's statements through the gate.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
        skin_.emplace();
    }
    void TearDown() override
    {
        window_.reset();
        skin_.reset();
        OrderDesk::TearDown();
    }
    TNoteWindow* Open(bool checkEnabled, TNoteWindow::Second other = TNoteWindow::Second::None)
    {
        window_ = std::make_unique<TNoteWindow>(checkEnabled, other);
        window_->resize(800, 480);
        window_->show();
        QApplication::processEvents();
        return window_.get();
    }
    QString Scalar(const QString& sql)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // "id:kind:state" of the official grid's rows.
    static QStringList Rows(TKWQuery* ds)
    {
        QStringList rows;
        for (int r = 0; r < ds->RecordCount(); ++r)
            rows << ds->TextAt(r, 0) + QLatin1Char(':') + ds->TextAt(r, 3) + QLatin1Char(':') + ds->TextAt(r, 4);
        return rows;
    }
    static void SelectRows(TfmBaseMgntTemplateFrameEx* f, const QList<int>& rows)
    {
        f->dbgridEhInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
        f->dbgridEhInfo->selectionModel()->clearSelection();
        for (int r : rows)
            f->dbgridEhInfo->selectionModel()->select(f->DataSourceInfo->index(r, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A key as the operator types it into the window's grid.
    static void Key(QWidget* window, QWidget* into, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        into->setFocus();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key, mods);
    }
    // Clicks the window's button and answers the question it asks; the question's text.
    QString ClickAnswering(TToolButton* b, bool yes = true)
    {
        QString seen;
        WhenModal([&](QWidget* box) {
            seen = BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
            if (auto* button = box->findChild<QAbstractButton*>(yes ? QStringLiteral("btnYes") : QStringLiteral("btnNo")))
                button->click();
            else
                testing_support::CloseBox(box);
        });
        b->click();
        return seen;
    }
    std::optional<ProbeSkin> skin_;
    std::unique_ptr<TNoteWindow> window_;
};

TEST_F(MgntFrame, AFrameNeedsItsTableAndFields)
{
    const struct {
        bool table, fields;
        const char* message;
    } cases[] = {{false, true, "先设置Parser的主表相关信息"}, {true, false, "没有找到字段:请先双击TQuery组件,添加字段"}};
    for (const auto& c : cases) {
        TNoteFrame f(nullptr, true, c.table, c.fields);
        try {
            f.InitTemplateFrame(QStringLiteral("9901"));
            ADD_FAILURE() << c.message;
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

// Without four-eyes: one sheet without tab, no check tab, no state columns; a logout and a
// deletion write the table at once after the question.
TEST_F(MgntFrame, WithoutFourEyesTheTableIsWrittenAtOnce)
{
    TNoteWindow* w = Open(false);
    TNoteFrame* f = w->notes;
    EXPECT_FALSE(w->pgBase->tabBar()->isVisible());
    EXPECT_FALSE(f->pgClient->isTabVisible(1));
    EXPECT_TRUE(f->dbgridEhInfo->isColumnHidden(3));
    EXPECT_TRUE(w->pnlMode->isHidden());
    ASSERT_EQ(f->queryInfo->RecordCount(), 3);
    f->queryInfo->SetRecNo(2);
    EXPECT_EQ(ClickAnswering(w->btnLogout), QStringLiteral("确实要注销选中的公告记录吗?"));
    EXPECT_EQ(Scalar("select c_status from tbanknote where l_note_id = 2"), QStringLiteral("0"));
    EXPECT_EQ(f->queryInfo->RecNo(), 2);
    // A row already logged out says so.
    QString seen;
    WhenModal([&](QWidget* box) {
        seen = BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
        testing_support::CloseBox(box);
    });
    w->btnLogout->click();
    EXPECT_EQ(seen, QStringLiteral("选择的公告记录已经注销,不能再注销"));
    f->queryInfo->SetRecNo(3);
    ClickAnswering(w->btnDelete);
    EXPECT_EQ(Scalar("select count(*) from tbanknote"), QStringLiteral("2"));
    EXPECT_EQ(Scalar("select count(*) from tcheckbanknote"), QStringLiteral("0"));
    EXPECT_EQ(f->queryInfo->RecNo(), 2) << "past the end: the last row";
}

// With four-eyes: the pending view lists the notes; a logout becomes a request shown as
// "未复核", deleting that row withdraws it; F5 keeps the row; the viewer shows the statement.
TEST_F(MgntFrame, FourEyesRequestsAndWithdrawals)
{
    TNoteWindow* w = Open(true);
    TNoteFrame* f = w->notes;
    EXPECT_EQ(Rows(f->queryInfo),
              (QStringList{QStringLiteral("1:正常:正常"), QStringLiteral("2:正常:正常"), QStringLiteral("3:正常:正常")}));
    EXPECT_TRUE(w->btnMode->isChecked());
    f->queryInfo->SetRecNo(2);
    EXPECT_EQ(ClickAnswering(w->btnLogout), QStringLiteral("确实要注销选中的公告记录吗?"));
    EXPECT_EQ(Scalar("select c_status from tbanknote where l_note_id = 2"), QStringLiteral("1"));
    EXPECT_EQ(Scalar("select t.c_input_flag || t.c_check_flag from tcheck t join tcheckbanknote c on "
                     "c.l_input_no = t.l_input_no where c.l_note_id = 2"),
              QStringLiteral("41"));
    EXPECT_EQ(Rows(f->queryInfo),
              (QStringList{QStringLiteral("1:正常:正常"), QStringLiteral("2:注销:未复核"), QStringLiteral("3:正常:正常")}));
    EXPECT_EQ(f->queryInfo->TextAt(f->queryInfo->RecNo() - 1, 0), QStringLiteral("2"));

    // The same logout again is refused; a deletion overwrites it after saying so.
    QString seen;
    WhenModal([&](QWidget* box) {
        seen = BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
        testing_support::CloseBox(box);
    });
    w->btnMode->click();  // the official rows alone
    EXPECT_FALSE(f->btnMode->Down());
    f->queryInfo->SetRecNo(2);
    w->btnLogout->click();
    EXPECT_EQ(seen, QStringLiteral("已存在该未复核记录"));
    const QString overwrite = ClickAnswering(w->btnDelete, false);
    EXPECT_EQ(overwrite, QStringLiteral("已存在该注销未复核记录,将被覆盖!")) << overwrite.toStdString();
    w->btnMode->click();
    ASSERT_TRUE(f->btnMode->Down());

    // F5 keeps the row.
    f->queryInfo->SetRecNo(2);
    bo_.exec(QStringLiteral("insert into tbanknote values (0, 'zero', '1')"));
    Key(w, f->dbgridEhInfo, Qt::Key_F5);
    EXPECT_EQ(f->queryInfo->RecordCount(), 3) << "note 0 is not listed (l_note_id > 0)";
    EXPECT_EQ(f->queryInfo->TextAt(f->queryInfo->RecNo() - 1, 0), QStringLiteral("2"));

    // Ctrl+Alt+P: the statement in the viewer.
    QString shown;
    WhenModal([&](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("查看器")) << BoxText(box).toStdString();
        if (auto* text = box->findChild<QPlainTextEdit*>())
            shown = text->toPlainText();
        testing_support::CloseBox(box);
    });
    Key(w, f->dbgridEhInfo, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(shown.contains(QStringLiteral("with vcheck as"))) << shown.toStdString();
    EXPECT_EQ(shown, f->queryInfo->SQL().join(QStringLiteral("\r\n")));

    // The pending row withdrawn: the journal's row too, so it can no longer be decided.
    EXPECT_EQ(ClickAnswering(w->btnDelete), QStringLiteral("确实要删除该 [未复核] 记录吗?"));
    EXPECT_EQ(Scalar("select count(*) from tcheck t join tcheckbanknote c on c.l_input_no = t.l_input_no "
                     "where t.c_check_flag = '1'"),
              QStringLiteral("0"));
    EXPECT_EQ(Rows(f->queryInfo).value(1), QStringLiteral("2:正常:正常"));
    EXPECT_EQ(Scalar("select count(*) from tbanknote"), QStringLiteral("4"));
}

// Three selected rows, one with a pending modification: two requests, one block.
TEST_F(MgntFrame, ManySelectedRowsFileOneBlock)
{
    TNoteWindow* w = Open(true);
    TNoteFrame* f = w->notes;
    bo_.exec(QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                            "(9001, 3, '3', '1'); insert into tcheckbanknote (l_input_no, l_note_id, vc_title) "
                            "values (9001, 2, 'two!');"));
    w->btnMode->click();  // the official rows: the modification is not shown as pending
    SelectRows(f, {0, 1, 2});
    ClickAnswering(w->btnDelete);
    EXPECT_EQ(Scalar("select group_concat(c.l_note_id || ':' || t.c_input_flag) from (select * from tcheckbanknote "
                     "order by l_note_id) c join tcheck t on t.l_input_no = c.l_input_no where t.c_check_flag = '1'"),
              QStringLiteral("1:2,2:3,3:2"));
}

// The check tab: the state filter's texts, and the tab's buttons.
TEST_F(MgntFrame, TheCheckTabsStateFilter)
{
    TNoteWindow* w = Open(true);
    TNoteFrame* f = w->notes;
    f->FSearchEnabled = false;
    f->pgClient->setCurrentIndex(1);
    EXPECT_TRUE(f->OnCheckTab());
    EXPECT_FALSE(w->btnCheck->isHidden());
    EXPECT_TRUE(w->btnAdd->isHidden());
    f->popItemAll->trigger();
    EXPECT_EQ(f->FBaseSqls.CheckStateFilter, QStringLiteral(" and c_check_flag in('1','2','3','4') "));
    for (QAction* a : {f->popItemPend, f->popItemAccept, f->popItemRefuse, f->popItemExpire})
        a->setChecked(false);
    f->popItemPendClick();
    EXPECT_EQ(f->FBaseSqls.CheckStateFilter, QStringLiteral(" and c_check_flag in('') "));
    EXPECT_TRUE(f->queryChkInfo->Active());
}

// The operator's default favourite and saved layout apply when the list opens; the favourite
// menu lists "查询全部", then the default, then the others, the one in force ticked.
TEST_F(MgntFrame, FavouritesAndLayoutsApplyAtTheNextOpen)
{
    InsertFavouriteConfig(QStringLiteral("其他"), QStringLiteral("2"), QStringLiteral("l_note_id|=|3"),
                          QStringLiteral("fmNote"), QStringLiteral("1"));
    InsertFavouriteConfig(QStringLiteral("后两条"), QStringLiteral("1"), QStringLiteral("l_note_id|>|1"),
                          QStringLiteral("fmNote"), QStringLiteral("1"));
    {
        TNoteWindow* w = Open(false);
        TNoteFrame* f = w->notes;
        EXPECT_EQ(f->queryInfo->RecordCount(), 2);
        EXPECT_EQ(f->FInfoCondition, QStringLiteral("l_note_id|>|1"));
        emit f->popmnuShowFav->aboutToShow();
        QStringList items;
        for (QAction* a : f->popmnuShowFav->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + (a->isChecked() ? QStringLiteral("*") : QString()));
        EXPECT_EQ(items, (QStringList{QStringLiteral("查询全部"), QStringLiteral("-"), QStringLiteral("后两条*"),
                                      QStringLiteral("其他")}));
        EXPECT_EQ(f->popmnuShowFav->defaultAction()->text(), QStringLiteral("后两条"));
        f->popmnuShowFav->actions().value(3)->trigger();
        EXPECT_EQ(f->queryInfo->RecordCount(), 1);
        f->popmnuShowFav->actions().value(0)->trigger();
        EXPECT_EQ(f->queryInfo->RecordCount(), 3) << "查询全部";
        // The title moved to the front and saved from the layout menu.
        f->dbgridEhInfo->horizontalHeader()->moveSection(1, 0);
        f->mnuSaveLayout->trigger();
    }
    TNoteWindow* w = Open(false);
    QHeaderView* header = w->notes->dbgridEhInfo->horizontalHeader();
    EXPECT_EQ(w->notes->DataSourceInfo->headerData(header->logicalIndex(0), Qt::Horizontal).toString(),
              QStringLiteral("VC_TITLE"));
    // "默认布局设置", yes: the saved one goes, the designed order comes back.
    WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("btnYes"))->click(); });
    w->notes->mnuClearLayout->trigger();
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(FindSavedLayout(QStringLiteral("fmNote"), QStringLiteral("1")), 0);
}

// Two sheets with a frame each: the bar acts on the frame of the sheet shown, the hidden
// frame's keys are off; a sheet without frame hides the bar; without dialog functions the
// buttons say so.
TEST_F(MgntFrame, TheBarFollowsTheActiveSheet)
{
    TNoteWindow* w = Open(true, TNoteWindow::Second::Frame);
    EXPECT_TRUE(w->pgBase->tabBar()->isVisible());
    EXPECT_TRUE(w->pnlMode->isVisible());
    w->pgBase->setCurrentIndex(1);
    EXPECT_TRUE(w->pnlMode->isHidden()) << "the other frame runs without four-eyes";
    EXPECT_TRUE(w->notes->btnAdd->Caption().contains(QLatin1Char('\t')));
    EXPECT_TRUE(w->other->btnAdd->Caption().contains(QLatin1Char('&')));
    w->other->queryInfo->SetRecNo(1);
    ClickAnswering(w->btnDelete);
    EXPECT_EQ(Scalar("select count(*) from tbanknote"), QStringLiteral("2")) << "the other frame deletes directly";
    QString seen;
    WhenModal([&](QWidget* box) {
        seen = BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
        testing_support::CloseBox(box);
    });
    w->btnAdd->click();
    EXPECT_EQ(seen, QStringLiteral("新增窗体调用函数未初始化"));

    TNoteWindow* empty = Open(true, TNoteWindow::Second::Empty);
    EXPECT_TRUE(empty->pnlBar->isVisible());
    empty->pgBase->setCurrentIndex(1);
    EXPECT_TRUE(empty->pnlBar->isHidden());
}

}  // namespace

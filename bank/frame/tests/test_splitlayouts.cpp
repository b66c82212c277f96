// Saved layouts of a split form on the back office: names the save dialog refuses, replacing a
// stored layout, one default per window and operator, the default or the built-in layout at
// open, the load menus, organising (renames and the default in one block, deletion with the
// template configurations a layout names), and rows of other operators refused whatever the
// statement says.
#include "bank/frame/tests/layoutdesk.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/uinputcaptionnew.h"
#include "bank/frame/uopttemplateconfignew.h"
#include "bank/frame/usplitline.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/data/common/kwerror.h"
#include "testing/modal.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace bank;
using testing_support::WhenModal;

// Saves, reloads and organises a split form's layouts and compares the form's own texts, the rows
// of tformstate and the statements journalled by the back office. SaveAs writes the current layout
// text under a name; mnSplitLoadClick or the load menu brings one back; Organise opens the dialog
// that renames, deletes and picks the default. The dialogs are modal, so whatever works on them
// has to be armed before the menu item or click that opens them.
class SavedLayouts : public LayoutDesk {
protected:
    // The assertion leaves only this helper, not the calling test. Tests use the split to make the
    // layout text differ from the one before.
    void SplitRoot(int size = 200) { ASSERT_TRUE(form_->SplitArea(form_->plRootArea, size, TAlign::alLeft)); }
    // Counts over the whole journal so far, so a test asking whether one step sent something has
    // to compare with a count taken before that step.
    int GateStatements(const QString& part)
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == QLatin1String("EXECSQL") && e.request.contains(part))
                ++n;
        return n;
    }
    // "整理收藏的布局" opened from the layout menu; Use works on the dialog before OK.
    void Organise(const std::function<void(TfrmOptTemplateConfigNew*)>& use, bool ok = true)
    {
        // Armed before the trigger below, which does not return until the dialog closes; for that
        // reason use and ok, captured by reference, are still alive when the callback runs.
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TfrmOptTemplateConfigNew*>(w);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("整理收藏的布局"));
            EXPECT_EQ(dialog->lblTitleDetail->text(), QStringLiteral("整理布局设置收藏夹"));
            use(dialog);
            (ok ? dialog->kwbtbtnEnter : dialog->kwbtbtn1)->click();
        });
        form_->mniSortGrid->trigger();
    }
    void Rename(TfrmOptTemplateConfigNew* d, int row, const QString& name)
    {
        d->grdConfigInfo->setCurrentCell(row, 1);
        d->grdConfigInfo->item(row, 1)->setText(name);
    }
};

// The limit counts two bytes for a Chinese character: eight of them make 16 and pass, one more
// letter makes 17 and is refused. Blanks around a name are cut off before it is stored, and a name
// of blanks alone counts as empty.
TEST_F(SavedLayouts, NamesTheDialogRefuses)
{
    struct Case {
        const char* what;
        QString name;
        Box box;
        QString told;
        bool stored;
    } cases[] = {
        {"16 bytes", QStringLiteral("八个汉字八个汉字"), Box::None, QString(), true},
        {"17 bytes", QStringLiteral("八个汉字八个汉字a"), Box::Refused, QStringLiteral("定制的名称长度不能超过16！"), false},
        {"17 bytes, ascii", QStringLiteral("abcdefghijklmnopq"), Box::Refused, QStringLiteral("定制的名称长度不能超过16！"),
         false},
        {"empty", QString(), Box::Refused, QStringLiteral("请输入待保存的定制的名称！"), false},
        {"blanks", QStringLiteral("   "), Box::Refused, QStringLiteral("请输入待保存的定制的名称！"), false},
        {"trimmed", QStringLiteral("  左右  "), Box::None, QString(), true},
    };
    for (const Case& c : cases) {
        // Each case starts without rows; otherwise a row stored by an earlier case would be
        // counted for a name that is refused.
        bo_.exec(QStringLiteral("delete from tformstate"));
        EXPECT_EQ(SaveAs(c.name, false, c.box), c.told) << c.what;
        EXPECT_EQ(Stored().size(), c.stored ? 1 : 0) << c.what;
        if (c.stored) {
            EXPECT_EQ(Stored().value(0), c.name.trimmed() + QStringLiteral("|0")) << c.what;
        }
    }
}

TEST_F(SavedLayouts, ReplacingANameAfterTheQuestion)
{
    SaveAs(QStringLiteral("交易"), false);
    const QString first = Text();
    SplitRoot();
    const QString second = Text();
    // If both texts were equal, the checks below could not tell a kept row from an overwritten
    // one.
    ASSERT_NE(first, second);
    // "No": nothing is written, the dialog waits for another name.
    EXPECT_EQ(SaveAs(QStringLiteral("交易"), false, Box::No), QStringLiteral("定制【交易】已经存在，覆盖它吗？"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_localpos from tformstate where vc_formname = '交易'")), first);
    EXPECT_EQ(SaveAs(QStringLiteral("交易"), false, Box::Yes), QStringLiteral("定制【交易】已经存在，覆盖它吗？"));
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("交易|0")});
    EXPECT_EQ(Scalar(QStringLiteral("select vc_localpos from tformstate where vc_formname = '交易'")), second);
    EXPECT_EQ(form_->LayoutInUse(), QStringLiteral("交易"));
}

// A ticked save takes the mark from the row that had it: 甲 is the default until 乙 is saved with
// the tick, and 丙, saved without it, leaves the mark on 乙.
TEST_F(SavedLayouts, OneDefaultAfterATickedSave)
{
    SaveAs(QStringLiteral("甲"), true);
    SplitRoot(150);
    form_->LayoutToolbarStyle()->StoreButtonState(QStringLiteral("LBL:0;IMG:0;{}"));
    SaveAs(QStringLiteral("乙"), true);
    SaveAs(QStringLiteral("丙"), false);
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("丙|0"), QStringLiteral("乙|1"), QStringLiteral("甲|0")}));
    EXPECT_EQ(form_->slastLayOut(), Text());
    EXPECT_EQ(Scalar(QStringLiteral("select vc_btn_layout from tformstate where vc_formname = '乙'")),
              QStringLiteral("LBL:0;IMG:0;{}"));
    EXPECT_EQ(Scalar(QStringLiteral("select l_operator_no from tformstate where vc_formname = '乙'")), QStringLiteral("2"));
    // The entries the dialogs get: name, flag, number, flag, in query order.
    EXPECT_EQ(form_->SavedLayoutEntries(),
              (QStringList{QStringLiteral("甲|0|0|0|"), QStringLiteral("乙|1|1|1|"), QStringLiteral("丙|0|2|0|")}));
}

// The caption ends up in vc_sheet_name and the name in vc_formname, both written as SQL literals.
// A single quote has to be doubled there or it would end the literal early; the query doubles it
// likewise and must find exactly one row.
TEST_F(SavedLayouts, QuotesInTheTextsAreStoredAsTyped)
{
    form_->SetCaption(QStringLiteral("O'Neil窗口"));
    SaveAs(QStringLiteral("it's"), false);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tformstate where vc_sheet_name = 'O''Neil窗口' and "
                                    "vc_formname = 'it''s'")),
              QStringLiteral("1"));
}

TEST_F(SavedLayouts, OpeningLoadsTheDefaultOrTheBuiltInLayout)
{
    form_->DefaultButtonState = QStringLiteral("LBL:1;IMG:0;{}");
    // Switched on so that the check after loading has something to show: a load takes the form out
    // of design mode.
    form_->SetisDesignMode(true);
    form_->mnSplitLoadClick();
    EXPECT_EQ(Text(), form_->DefaultLayoutText) << "no default of his: the built-in layout";
    EXPECT_EQ(form_->LayoutToolbarStyle()->buttonState(), QStringLiteral("LBL:1;IMG:0;{}"));
    EXPECT_EQ(form_->slastLayOut(), form_->DefaultLayoutText);
    EXPECT_FALSE(form_->isDesignMode());

    const QString mine = QStringLiteral("A:3;W:300;M:0;R:2;C:0;Q:0;L:1;T:00@F1=TbsfrmBondList;F2=TbsfrmBondDetail;");
    // Two rows are marked default for the same window, one for each operator. The form works as
    // operator 2; taking the row of operator 3 would show NULL; and not the split.
    bo_.exec(QStringLiteral("insert into tformstate (vc_sheet_name, l_operator_no, vc_formname, vc_localpos, "
                            "vc_btn_layout, vc_grid_layout, c_default) values "
                            "('债券指令', 2, '我的', '%1', '', 'grid|3;', '1'),"
                            "('债券指令', 3, '别人', 'NULL;', '', '', '1')")
                 .arg(mine));
    form_->SetisDesignMode(true);
    form_->mnSplitLoadClick();
    EXPECT_EQ(form_->mnSplitLoad->menu() != nullptr, true) << "the saved layouts are listed";
    EXPECT_EQ(Text(), mine);
    EXPECT_EQ(form_->LayoutToolbarStyle()->buttonState(), QStringLiteral("LBL:1;IMG:0;{}")) << "empty: the built-in state";
    EXPECT_EQ(form_->StartLayoutName(), QStringLiteral("我的"));
    EXPECT_EQ(form_->LayoutInUse(), QStringLiteral("我的"));
    EXPECT_EQ(form_->GridLayoutText(), QStringLiteral("grid|3;"));
    EXPECT_FALSE(form_->isDesignMode());
    EXPECT_TRUE(form_->plRootArea->findChild<TSplitLine*>()->IsLock());
}

// The stored text stops inside F1 and has no F2. The load has to tell this in a box and return,
// not let an exception reach the caller.
TEST_F(SavedLayouts, ABrokenStoredTextIsToldAndTheWindowStaysUsable)
{
    bo_.exec(QStringLiteral("insert into tformstate (vc_sheet_name, l_operator_no, vc_formname, vc_localpos, c_default) "
                            "values ('债券指令', 2, '坏', 'A:1;H:100;M:0;R:2;C:0;Q:0;L:0;T:00@F1=Tb', '1')"));
    QString told;
    WhenModal([&](QWidget* box) {
        told = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    form_->mnSplitLoadClick();
    EXPECT_TRUE(told.startsWith(QStringLiteral("数据异常"))) << told.toStdString();
    // Updates have to be enabled after the error path as well, or the window would no longer
    // repaint.
    EXPECT_TRUE(form_->updatesEnabled());
}

TEST_F(SavedLayouts, TheLoadItemListsTheLayoutsAndLoadsNothingItself)
{
    EXPECT_FALSE(form_->mniSortGrid->isEnabled() && form_->mnSplitLoad->menu()) << "nothing saved yet";
    SplitRoot(120);
    const QString saved = Text();
    SaveAs(QStringLiteral("一"), false);
    // Clearing leaves NULL; as the layout, so 二 is saved empty and a later load of 一 can be seen
    // in the text.
    form_->mnSplitClearClick();
    SaveAs(QStringLiteral("二"), false);
    QMenu* sub = form_->mnSplitLoad->menu();
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->actions().size(), 2);
    EXPECT_EQ(sub->actions().at(0)->text(), QStringLiteral("一"));
    ASSERT_TRUE(form_->mniLoad->menu());
    EXPECT_EQ(form_->mniLoad->menu()->actions().size(), 2);
    EXPECT_TRUE(form_->mniSort->isEnabled());

    form_->mnSplitLoad->trigger();
    EXPECT_EQ(Text(), QStringLiteral("NULL;")) << "the parent of a list loads nothing";
    form_->SetisDesignMode(true);
    form_->mniLoad->menu()->actions().at(0)->trigger();
    EXPECT_EQ(Text(), saved);
    EXPECT_EQ(form_->LayoutInUse(), QStringLiteral("一"));
    EXPECT_FALSE(form_->isDesignMode());

    // Restoring: the built-in layout (no layout in use), then the default as last loaded.
    form_->mniLoadDefault->trigger();
    EXPECT_EQ(Text(), form_->DefaultLayoutText);
    EXPECT_TRUE(form_->LayoutInUse().isEmpty());
    form_->mniLoadLast->trigger();
    EXPECT_EQ(Text(), form_->DefaultLayoutText) << "no default loaded yet: the built-in text";
}

TEST_F(SavedLayouts, OrganiseRenamesAndSetsTheDefaultInOneBlock)
{
    for (const char* name : {"一", "二", "三"})
        SaveAs(QString::fromUtf8(name), false);
    Organise([&](TfrmOptTemplateConfigNew* d) {
        ASSERT_EQ(d->grdConfigInfo->rowCount(), 3);
        // Ten characters are 20 bytes; the cut to 16 keeps the first eight.
        Rename(d, 0, QStringLiteral("第一个名字很长超过了"));
        // The double click works on the current row, so row 1 is made current first and 二 becomes
        // the default.
        d->grdConfigInfo->setCurrentCell(1, 2);
        d->pnlDefaultDblClick();
    });
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("三|0"), QStringLiteral("二|1"), QStringLiteral("第一个名字很长超|0")}))
        << "cut to 16 bytes";
    EXPECT_EQ(form_->SavedLayouts().at(0).Name, QStringLiteral("第一个名字很长超"));
    // One request serves the whole dialog, so the new names and the default go through or fail
    // together, which separate statements would not ensure.
    EXPECT_EQ(GateStatements(QStringLiteral("begin update tformstate set vc_formname")), 1);

    // Names passed round: each ends where it was sent.
    Organise([&](TfrmOptTemplateConfigNew* d) {
        // Updating by name one after the other would go wrong here: once 二 is renamed 三, both rows
        // are called 三 and the second update would hit both. The default stays with its row, so
        // the mark set on 二 is found on 三 afterwards.
        Rename(d, 1, QStringLiteral("三"));
        Rename(d, 2, QStringLiteral("二"));
    });
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("三|1"), QStringLiteral("二|0"), QStringLiteral("第一个名字很长超|0")}));
}

TEST_F(SavedLayouts, AFailedOrganiseKeepsTheNames)
{
    SaveAs(QStringLiteral("一"), true);
    QString told;
    Organise([&](TfrmOptTemplateConfigNew* d) {
        Rename(d, 0, QStringLiteral("新"));
        // The service is stopped only once the dialog is open, so the save and the opening still
        // work and the statement sent by OK fails. The watcher for the error box is armed here
        // too, because that box opens while OK is being handled.
        bo_.office().failService(QStringLiteral("EXECSQL"), 5, QStringLiteral("查询服务暂停"));
        WhenModal([&](QWidget* box) {
            told = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
    });
    bo_.office().clearServiceOverrides();
    EXPECT_TRUE(told.startsWith(QStringLiteral("整理收藏夹异常："))) << told.toStdString();
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("一|1")});
    // The form's own list must keep the old name as well, or it would offer a layout that no row
    // has.
    EXPECT_EQ(form_->SavedLayouts().at(0).Name, QStringLiteral("一"));
}

TEST_F(SavedLayouts, DeletingTheLastSendsNoDefaultStatements)
{
    SaveAs(QStringLiteral("一"), true);
    // The third field of an entry can name a template configuration: 7 in the first entry, none in
    // the second, whose x is not a number.
    bo_.exec(QStringLiteral("update tformstate set vc_grid_layout = 'list|1|7;detail|2|x;' where vc_formname = '一'"));
    // Configuration 8 belongs to the same operator but is not named by the layout, so it has to
    // survive the deletion.
    bo_.exec(QStringLiteral("insert into ttemplatequeryconfig (l_config_id, l_operator_no) values (7, 2), (8, 2)"));
    bo_.exec(QStringLiteral("insert into ttemplatefieldinfo (l_config_id, l_index) values (7, 1), (8, 1)"));
    // Taken after the ticked save, which may send such statements itself; a difference at the end
    // can then only come from the deletion.
    const int defaults = GateStatements(QStringLiteral("set c_default"));
    Organise([&](TfrmOptTemplateConfigNew* d) {
        d->grdConfigInfo->setCurrentCell(0, 1);
        QString asked;
        WhenModal(
            [&](QWidget* box) {
                asked = testing_support::BoxText(box);
                box->findChild<QPushButton*>(QStringLiteral("btnYes"))->click();
            },
            d);
        d->kwbtbtnDel->click();
        EXPECT_EQ(asked, QStringLiteral("确认要删除收藏【一】吗？"));
        EXPECT_TRUE(d->Emptied());
        EXPECT_FALSE(d->grdConfigInfo->isEnabled());
        EXPECT_FALSE(d->kwbtbtnDel->isEnabled());
    });
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_config_id) from ttemplatequeryconfig")), QStringLiteral("8"));
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_config_id) from ttemplatefieldinfo")), QStringLiteral("8"));
    EXPECT_EQ(GateStatements(QStringLiteral("set c_default")), defaults);
    EXPECT_FALSE(form_->mnSplitLoad->menu()) << "no list of layouts that are gone";
    EXPECT_FALSE(form_->mniSort->isEnabled());
}

TEST_F(SavedLayouts, RowsOfAnotherOperatorAreRefused)
{
    bo_.exec(QStringLiteral("insert into tformstate (vc_sheet_name, l_operator_no, vc_formname, vc_localpos, c_default) "
                            "values ('债券指令', 3, '别人', 'NULL;', '1'), ('债券指令', 2, '自己的', 'NULL;', '0')"));
    bo_.exec(QStringLiteral("insert into ttemplatequeryconfig (l_config_id, l_operator_no) values (30, 3)"));
    bo_.exec(QStringLiteral("insert into ttemplatefieldinfo (l_config_id, l_index) values (30, 1)"));
    bo_.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(3, 'Instruction_Direct', 'CancelReason_1', '别人的原因')"));
    // Covers updates, deletes, inserts, handing one's own row over to operator 3, and a write
    // wrapped in a begin/end block. The ttemplatefieldinfo statements name no operator at all;
    // whose row it is follows from configuration 30, which belongs to operator 3.
    const char* forged[] = {
        "update tformstate set vc_localpos = 'x' where l_operator_no = 3",
        "update tformstate set l_operator_no = 3 where l_operator_no = 2",
        "delete from tformstate where l_operator_no = 3",
        "insert into tformstate (vc_sheet_name, l_operator_no, vc_formname) values ('债券指令', 3, '伪造')",
        "begin update tformstate set c_default = '0' where l_operator_no = 3;   commit;  exception when others then "
        "   rollback;    raise;  end; ",
        "delete from ttemplatequeryconfig where l_config_id = 30",
        "insert into ttemplatequeryconfig (l_config_id, l_operator_no) values (31, 3)",
        "delete from ttemplatefieldinfo where l_config_id = 30",
        "insert into ttemplatefieldinfo (l_config_id, l_index) values (30, 2)",
        "delete from toperconfigure where l_operator_no = 3",
        "update toperconfigure set vc_value = 'x' where l_operator_no = 3",
        "insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values (3, 'a', 'b', 'c')",
    };
    for (const char* sql : forged) {
        try {
            ExecLayoutSql(QString::fromUtf8(sql));
            ADD_FAILURE() << "passed: " << sql;
        } catch (const KwError& e) {
            // ORA-01031 is Oracle's error for insufficient privileges. Checking the code keeps a
            // statement that fails for another reason, such as bad syntax, from counting as a
            // refusal.
            EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01031"))) << sql << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(Scalar(QStringLiteral("select vc_localpos || c_default from tformstate where l_operator_no = 3")),
              QStringLiteral("NULL;1"));
    // Had the update that hands the row over gone through, operator 2 would have no row left to
    // find.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_formname from tformstate where l_operator_no = 2")),
              QStringLiteral("自己的"));
    // One row shows that neither the delete, which would leave 0, nor the insert, which would make
    // 2, took effect.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ttemplatefieldinfo where l_config_id = 30")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 3 and vc_key = "
                                    "'CancelReason_1'")),
              QStringLiteral("别人的原因"));
    // His own rows go through.
    EXPECT_NO_THROW(ExecLayoutSql(QStringLiteral("insert into tformstate (vc_sheet_name, l_operator_no, vc_formname) "
                                                 "values ('债券指令', 2, '自己')")));
}

}  // namespace

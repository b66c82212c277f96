// The work group window on the demo desk's back office, driven as a user: group deletion with
// its members, the member picker, the group dialog's account rule and the rights of menu 1512
// on both sides.

#include "instructions/dispense/workgroupmgnt.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/tests/pickerfixture.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QDate>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using instructions::TfrmWorkGroupMgnt;
using instructions::TfrmWorkGroupOperatorOpt;
using instructions::TfrmWorkGroupOpt;
using testing_support::AnswerBoxes;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// Tests start as operator 1, prepare rows directly in the back office database where they need
// them, work the window through its widgets and read the outcome back by SQL. Operators and rights
// written this way reach the client's cached tables only after RefreshMemStore.
class WorkGroupWindow : public picker_testing::CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // A fatal assertion ends only the function it stands in, so a failed base setup has to be
        // noticed here before the login.
        if (HasFatalFailure())
            return;
        As(1);
    }
    // Switches the client's login and the back office's bound user together, then reloads the
    // cached tables so that rights are judged for the new operator. Changing one side alone would
    // leave the two disagreeing on who is acting.
    void As(int op)
    {
        LoginAs(QByteArray::number(op).constData());
        ASSERT_GT(bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), op), 0);
        RefreshMemStore(QStringLiteral("topmenurights,toperator,topfundright,tdictionary"));
    }
    QString Db(const QString& sql)
    {
        // The guard lives until the returned text is built, so the read runs under the database
        // lock.
        auto guard = bo_.office().database().lock();
        return bo_.office().database().scalar(sql).toString();
    }
    // Group 9 of type 3 with the given members.
    void MakeGroup(std::initializer_list<int> Members)
    {
        // The tests that use this call it before Open, so the new group is already stored when the
        // window reads its list.
        bo_.exec(QStringLiteral("insert into tworkgroup (l_workgroup_id, vc_workgroup_name, c_workgroup_type, "
                                "l_company_no) values (9, '临时审批组', '3', 1)"));
        for (int op : Members)
            bo_.exec(QStringLiteral("insert into topworkgroup (l_workgroup_id, l_operator_no) values (9, %1)").arg(op));
    }
    std::unique_ptr<TfrmWorkGroupMgnt> Open()
    {
        auto w = std::make_unique<TfrmWorkGroupMgnt>();
        w->show();
        return w;
    }
    // Moves the group cursor, which the member pane follows; false means the group is not listed.
    static bool Select(TfrmWorkGroupMgnt& w, int group)
    {
        return w.fmWorkGroup->queryInfo->Locate(QStringLiteral("l_workgroup_id"), QString::number(group));
    }
};

TEST_F(WorkGroupWindow, TheExportOpensTheWindow)
{
    // RTLD_NOW resolves the library's undefined symbols at load, so a missing one shows up here
    // through dlerror and not at a later call.
    void* lib = dlopen(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/libinstrdesk.so")).toLocal8Bit().constData(),
        RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Opener = void* (*)(const char16_t*, const char16_t*, char16_t*, int);
    auto open = reinterpret_cast<Opener>(dlsym(lib, "SetWorkGroup"));
    ASSERT_NE(open, nullptr);
    // Starts as "x" so that the check below proves the call wrote the terminator.
    char16_t error[256] = {u'x', 0};
    std::unique_ptr<QWidget> w(static_cast<QWidget*>(open(u"1512", u"", error, 256)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(error[0], 0) << "the error text is cleared";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("工作组维护"));
    // The window goes before the library does: its destructor may run code that dlclose unmaps.
    w.reset();
    dlclose(lib);
}

TEST_F(WorkGroupWindow, DeletingAGroupTakesItsMembersUnlessAnActiveStepUsesIt)
{
    MakeGroup({1, 3, 4});
    // The cases run in order on one window and one database, so a deletion lasts and each case
    // needs a group of its own.
    struct Case {
        const char* what;
        int group;
        const char* before;  // run first
        QStringList boxes;
        int groupsLeft, membersLeft;
    } cases[] = {
        {"an active step uses it", 1, "", {QStringLiteral("当前删除的工作组正在流程审批步骤使用，不允许删除。")}, 1, 2},
        {"three members go without questions",
         9,
         "",
         {QStringLiteral("确认删除该工作组？"), QStringLiteral("删除成功。")},
         0,
         0},
        {"only an inactive step names it",
         5,
         "update tinstructionapproveflow set c_status = '2' where l_approve_workgroup = 5",
         {QStringLiteral("确认删除该工作组？"), QStringLiteral("删除成功。")},
         0,
         0},
    };
    auto w = Open();
    for (const Case& c : cases) {
        // The step is switched off with the window already open, so the delete has to go by the
        // stored state at the click, not by one remembered from loading.
        if (*c.before)
            bo_.exec(QString::fromUtf8(c.before));
        ASSERT_TRUE(Select(*w, c.group)) << c.what;
        EXPECT_EQ(w->fmWorkGroupOperator->GroupNo, c.group) << c.what;
        QStringList seen;
        // Armed before the click, because a modal box blocks it until answered: one box for a
        // refusal, two for the question and the success message.
        AnswerBoxes(&seen, int(c.boxes.size()));
        w->fmWorkGroup->btnDelete->click();
        EXPECT_EQ(seen, c.boxes) << c.what;
        EXPECT_EQ(Db(QStringLiteral("select count(*) from tworkgroup where l_workgroup_id = %1").arg(c.group)).toInt(),
                  c.groupsLeft)
            << c.what;
        EXPECT_EQ(Db(QStringLiteral("select count(*) from topworkgroup where l_workgroup_id = %1").arg(c.group)).toInt(),
                  c.membersLeft)
            << c.what;
    }
}

// Only operators not yet members who hold right "4" on an account of the company are offered;
// 1 and 11 are told apart. Unticked dates store 0 and list as "不限制".
TEST_F(WorkGroupWindow, TheMemberDialogOffersEntitledNonMembers)
{
    bo_.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no) "
                            "values (11, '0011', '赵十一', 1)"));
    // The text '14' holds the rights "1" and "4", so the new operator qualifies.
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, vc_rights) values "
                            "(11, '1', 1, '14')"));
    RefreshMemStore(QStringLiteral("toperator,topfundright"));
    // Only operator 1 is a member; a match on text that merely contains "1" would drop 11 as well.
    MakeGroup({1});
    auto w = Open();
    ASSERT_TRUE(Select(*w, 9));

    QStringList offered, refused;
    WhenModal([&](QWidget* d) {
        auto* dialog = qobject_cast<TfrmWorkGroupOperatorOpt*>(d);
        ASSERT_NE(dialog, nullptr);
        for (const QString& item : dialog->BcOperator1->Items())
            offered << item.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(dialog->edtWorkGroupId->GetValueText(), QStringLiteral("9"));
        dialog->BcOperator1->SetValue(QStringLiteral("11"));
        dialog->dtpBeginDate->SetChecked(true);
        dialog->dtpEndDate->SetChecked(true);
        dialog->dtpBeginDate->setDate(QDate(2026, 12, 31));
        dialog->dtpEndDate->setDate(QDate(2026, 12, 1));
        AnswerBoxes(&refused, 1);
        dialog->btnOk->click();
        EXPECT_TRUE(dialog->isVisible());
        // The pickers were left at 31 and 1 December; with both unticked the order rule must not
        // apply, and 0 is stored for each.
        dialog->dtpBeginDate->SetChecked(false);
        dialog->dtpEndDate->SetChecked(false);
        dialog->btnOk->click();
    });
    w->fmWorkGroupOperator->btnAdd->click();
    // Sorted as text, hence "11" before "3"; the test does not rely on the order in which the
    // picker lists its items.
    offered.sort();
    // wangfang (4) and chenjie (5) hold right "4" on the demo accounts as approvers.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("11"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(refused, QStringList{QStringLiteral("生效日期不能大于失效日期。")});
    EXPECT_EQ(Db(QStringLiteral("select l_begin_date || '|' || l_end_date from topworkgroup where l_workgroup_id = 9 "
                                "and l_operator_no = 11")),
              QStringLiteral("0|0"));
    TKWQuery* members = w->fmWorkGroupOperator->queryInfo;
    ASSERT_TRUE(members->Locate(QStringLiteral("l_operator_no"), QStringLiteral("11")));
    const int begin = members->FieldByName(QStringLiteral("l_begin_date")).Index();
    TDataGridModel* model = w->fmWorkGroupOperator->dsInfo;
    // RecNo counts from 1 and model rows from 0, hence the subtraction.
    EXPECT_EQ(model->data(model->index(members->RecNo() - 1, begin), Qt::DisplayRole).toString(), QStringLiteral("不限制"));
}

TEST_F(WorkGroupWindow, AGroupOfAnApprovalTypeNeedsAnAccount)
{
    auto w = Open();
    QStringList seen;
    // Registered first, since the click on btnAdd does not return until the dialog closes.
    WhenModal([&](QWidget* d) {
        auto* dialog = qobject_cast<TfrmWorkGroupOpt*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->bsWG_type->GetValue(), QStringLiteral("3"));
        EXPECT_FALSE(dialog->bsWG_type->isEnabled());
        EXPECT_EQ(dialog->BcWG_no->GetValueText(), QStringLiteral("自动生成"));
        dialog->BcWG_name->SetValueText(QStringLiteral("新审批组"));
        dialog->bcFund_no->SetValue(QString());
        AnswerBoxes(&seen, 1);
        dialog->btnOk->click();
        EXPECT_TRUE(dialog->isVisible()) << "nothing saved, the dialog stays";
        dialog->bcFund_no->SetValue(QStringLiteral("1"));
        dialog->btnOk->click();
    });
    w->fmWorkGroup->btnAdd->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("请选择账户")});
    // The 6 is the number generated on saving, and l_basecombi_id holds -1 although the test sets
    // nothing for it.
    EXPECT_EQ(Db(QStringLiteral("select l_workgroup_id || '|' || c_workgroup_type || '|' || l_fund_id || '|' || "
                                "l_basecombi_id || '|' || l_company_no from tworkgroup where vc_workgroup_name = "
                                "'新审批组'")),
              QStringLiteral("6|3|1|-1|1"));
}

// Without right "1" of menu 1512 the window only lists, and the back office refuses the
// writer on its own.
TEST_F(WorkGroupWindow, WithoutTheRightTheWindowOnlyLists)
{
    As(2);
    auto w = Open();
    ASSERT_TRUE(w->fmWorkGroup->queryInfo->Active());
    EXPECT_EQ(w->fmWorkGroup->queryInfo->RecordCount(), 5);
    for (TfmBaseMgntTemplateFrame* f : {static_cast<TfmBaseMgntTemplateFrame*>(w->fmWorkGroup),
                                        static_cast<TfmBaseMgntTemplateFrame*>(w->fmWorkGroupOperator)})
        for (TKwButton* b : {f->btnAdd, f->btnUpdate, f->btnDelete})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    // A widget in a window that is not shown is never visible, so this check also gives the hidden
    // buttons above their meaning.
    EXPECT_TRUE(w->fmWorkGroup->btnRefresh->isVisible());

    QString message;
    ASSERT_TRUE(Select(*w, 2));
    // With the button hidden the delete is called directly; the refusal and the surviving row show
    // that the rule does not rest on the window's buttons.
    EXPECT_NE(w->fmWorkGroup->DeleteCurrent(message), 0);
    EXPECT_TRUE(message.contains(QStringLiteral("没有维护"))) << message.toStdString();
    EXPECT_EQ(Db(QStringLiteral("select count(*) from tworkgroup where l_workgroup_id = 2")), QStringLiteral("1"));
}

}  // namespace

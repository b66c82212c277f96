// The class list and the class entry dialog as the administrator meets them: adding numbers
// the class after the company's largest, the refusals of a taken name and of flag changes of a
// class with nodes, and the delete of a class with its nodes, securities and rights.
#include "risk/dimensions/frmdimtype.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwedit.h"
#include "risk/dimensions/tests/dimdeskfixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace risk;
using testing_support::WhenModalNamed;

// The tests drive modal dialogs, so each answer is set up before the call that opens the dialog,
// and the outcome is then read from the captured message, the tables and the list's current row.
// EnterClass() does this for the entry dialog that DoDimTypeInput opens; the edit and delete tests
// set up their own callbacks before calling the list's button handlers. A callback has to leave
// its dialog closed, or the call under test never returns.
class DimClasses : public DimDeskTest { };

// Fills the entry dialog when it opens and presses OK; the box it answers with is captured.
void EnterClass(const QString& Name, bool LevelPower, QString& Shown)
{
    // The callback runs after EnterClass has returned, so Name and LevelPower are copied, while
    // Shown is a reference and must outlive the dialog.
    WhenModalNamed(QStringLiteral("frmDimTypeInput"), [=, &Shown](QWidget* w) {
        auto* input = static_cast<TfrmDimTypeInput*>(w);
        input->edtDimTypeName->setText(Name);
        input->chbLevelPower->setChecked(LevelPower);
        // Must come before the click, because the message appears while the click is being
        // handled.
        DimDeskTest::Capture(Shown);
        input->btnAdd->click();
        // A refusal leaves the dialog open; without this reject, DoDimTypeInput would go on
        // waiting.
        if (input->isVisible())
            input->reject();
    });
}

TEST_F(DimClasses, AddingNumbersTheClassAfterTheCompanysLargestAndGivesTheCreatorItsRights)
{
    // After the largest of the company's classes the demo keeps (its users' dimensions too).
    const QString next = QString::number(
        Text(QStringLiteral("select max(l_dimserial_id) from tdimensionclass where l_dimserial_id between 10000 and 19999"))
            .toLongLong() +
        1);
    QString shown;
    EnterClass(QStringLiteral("风格分类"), true, shown);
    EXPECT_TRUE(DoDimTypeInput(1, nullptr));
    EXPECT_EQ(shown, QStringLiteral("添加维度大类成功！"));
    // One string checks six columns: type 3, level power 1 as ticked, mutex 1, fund spec 1,
    // company relation 0, then the name.
    EXPECT_EQ(Text(QStringLiteral("select c_type || c_level_power || c_mutex || c_fund_spec || c_company_relation || "
                                  "vc_dimension_name from tdimensionclass where l_dimserial_id = ") +
                   next),
              QStringLiteral("31110风格分类"));
    // Reads as rights 123, role -1 and trade type A; l_serial_id holds the class number here.
    EXPECT_EQ(Text(QStringLiteral("select vc_right || l_role_id || C_TRADE_TYPE from toptradetype where l_operator_no = 1 "
                                  "and l_serial_id = ") +
                   next),
              QStringLiteral("123-1A"));

    // The name is taken only because the first half of this test has just added it.
    EnterClass(QStringLiteral("风格分类"), false, shown);
    EXPECT_FALSE(DoDimTypeInput(1, nullptr));
    EXPECT_EQ(shown, QStringLiteral("该维度大类名称已经存在。"));
    // Two blanks count as no name at all.
    EnterClass(QStringLiteral("  "), false, shown);
    EXPECT_FALSE(DoDimTypeInput(1, nullptr));
    EXPECT_EQ(shown, QStringLiteral("请输入类别名称！"));
}

TEST_F(DimClasses, AClassWithNodesKeepsItsFlagsButMayBeRenamed)
{
    TfrmDimType list;
    list.show();
    ASSERT_TRUE(list.QryDimtype->Locate(QStringLiteral("l_dimserial_id"), 10001));
    // Locate moves the dataset only; the grid row is selected as well, and RecNo counts from 1
    // where rows count from 0.
    list.DBGridEh1->selectRow(list.QryDimtype->RecNo() - 1);
    ASSERT_TRUE(list.btnEdit->isEnabled());

    QString shown;
    WhenModalNamed(QStringLiteral("frmDimTypeInput"), [&shown](QWidget* w) {
        auto* input = static_cast<TfrmDimTypeInput*>(w);
        // Class 10001 is shown by its last four digits.
        EXPECT_EQ(input->edtDimType->text(), QStringLiteral("0001"));
        input->chbStockPower->setChecked(true);
        DimDeskTest::Capture(shown);
        input->btnAdd->click();
        // The refused change leaves the dialog open, so it is closed here for btnEditClick to
        // return.
        input->reject();
    });
    list.btnEditClick();
    EXPECT_EQ(shown, QStringLiteral("该维度大类已含有维度定义表，不能修改，请删除维度定义表后继续。"));
    EXPECT_EQ(Text(QStringLiteral("select c_stock_power from tdimensionclass where l_dimserial_id = 10001")),
              QStringLiteral("0"));

    // Only the name changes this time. No reject follows, as a successful save closes the dialog
    // itself.
    WhenModalNamed(QStringLiteral("frmDimTypeInput"), [&shown](QWidget* w) {
        auto* input = static_cast<TfrmDimTypeInput*>(w);
        input->edtDimTypeName->setText(QStringLiteral("申万行业分类"));
        DimDeskTest::Capture(shown);
        input->btnAdd->click();
    });
    list.btnEditClick();
    EXPECT_EQ(shown, QStringLiteral("修改维度大类成功！"));
    EXPECT_EQ(Text(QStringLiteral("select vc_dimension_name from tdimensionclass where l_dimserial_id = 10001")),
              QStringLiteral("申万行业分类"));
    // The list is still on the edited class after the save.
    EXPECT_EQ(list.QryDimtype->FieldByName(QStringLiteral("l_dimserial_id")).AsInteger(), 10001);
}

TEST_F(DimClasses, DeletingAClassTakesItsNodesSecuritiesAndRightsInOneGo)
{
    TfrmDimType list;
    list.show();
    ASSERT_TRUE(list.QryDimtype->Locate(QStringLiteral("l_dimserial_id"), 10002));
    list.DBGridEh1->selectRow(list.QryDimtype->RecNo() - 1);
    // Two boxes come up in turn: the question, answered here, and then the result, which the
    // callback below reads and closes.
    AnswerYes();
    QString shown;
    testing_support::WhenModal([&shown](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    list.btnDeleteClick();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("成功删除维度大类！"))) << shown.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tdimensionclass where l_dimserial_id = 10002")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_dimserial_id = 10002")), 0);
    // Counted by the node numbers themselves: with the nodes gone, a join through ttradetypes
    // would miss any securities left behind.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestock where l_serial_id between 1011 and 1014")), 0);
    // In this table l_serial_id is the class, not a node as in ttradestock.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from toptradetype where l_serial_id = 10002")), 0);
    // The other class stays, and the list stands on the last row left.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_dimserial_id = 10001")), 6);
    EXPECT_EQ(list.QryDimtype->FieldByName(QStringLiteral("l_dimserial_id")).AsInteger(), 10001);
}

TEST_F(DimClasses, ViewModeAndAMissingRightLeaveNothingToChange)
{
    {
        TfrmDimType view;
        // Set before show(), so that the window opens in view mode.
        view.DimType = 2;
        view.show();
        EXPECT_EQ(view.QryDimtype->RecordCount(),
                  Text(QStringLiteral("select count(*) from tdimensionclass where l_dimserial_id between 10000 and 19999"))
                      .toInt())
            << "the company's classes";
        for (QPushButton* b : {view.btnAdd, view.btnEdit, view.btnDelete})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // The creator's full right is 123, as the adding test shows. Without the 3, edit and delete
    // are off for this class, while adding stays possible because it does not depend on the
    // selected class's right. The update comes before the list is built so that the list reads the
    // reduced right.
    Exec(QStringLiteral("update toptradetype set vc_right = '12' where l_operator_no = 1 and l_serial_id = 10001"));
    TfrmDimType list;
    list.show();
    ASSERT_TRUE(list.QryDimtype->Locate(QStringLiteral("l_dimserial_id"), 10001));
    list.DBGridEh1->selectRow(list.QryDimtype->RecNo() - 1);
    EXPECT_TRUE(list.btnAdd->isEnabled());
    EXPECT_FALSE(list.btnEdit->isEnabled());
    EXPECT_FALSE(list.btnDelete->isEnabled());
}

}  // namespace

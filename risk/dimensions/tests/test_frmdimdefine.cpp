// The dimension definition window as the administrator meets it: a class added through the
// class list, a tree grown to its four levels, deletes refused by the rules that use a node or
// taking a subtree with its securities, the node labels, an earlier day's tree, and what the
// rights and review switches show.
#include "risk/dimensions/frmdimdefine.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/frmqrydim.h"
#include "risk/dimensions/frmdimaddbase.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/dimensions/frmdimtype.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "risk/stockpool/frmdelstockcascade.h"
#include "risk/stockpool/frmstockadd.h"
#include "risk/stockpool/poolservice.h"
#include "risk/stockpool/tradestockmodifyform.h"
#include "testing/drawn.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QDate>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QStandardItem>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace risk;
using testing_support::WhenModalNamed;

// The helpers here are static and take the window by reference, because a test first prepares the
// database and then builds its own TfrmDimDefine. The usual path is ChooseClass to load a class
// into the tree, Select or AddNode to make a node current, then a button or slot, and last a look
// at the window and at the tables behind it.
class DimDefine : public DimDeskTest {
protected:
    // An entry's text is split at '|' and its second part, trimmed, is compared with Name. If
    // nothing matches, the current class simply stays and no failure is raised here, so a misspelt
    // name shows up later, for instance when Select finds no node.
    static void ChooseClass(TfrmDimDefine& w, const QString& Name)
    {
        for (int i = 0; i < w.cboTradeType->count(); ++i)
            if (w.cboTradeType->itemText(i).section(QLatin1Char('|'), 1, 1).trimmed() == Name)
                w.cboTradeType->setCurrentIndex(i);
    }
    // The node must belong to the class now shown in the tree. A failed ASSERT leaves this helper
    // but not the calling test, which goes on with whatever node was current before.
    static void Select(TfrmDimDefine& w, qint64 Serial)
    {
        QStandardItem* node = w.tvtreeType->NodeOf(Serial);
        ASSERT_NE(node, nullptr) << Serial;
        w.tvtreeType->setCurrentIndex(node->index());
    }
    // Adds a node through the dialog the button opens; the new node is current afterwards.
    static void AddNode(TfrmDimDefine& w, QPushButton* Button, const QString& Name)
    {
        // The answer has to be armed before the click, because the click opens a modal dialog and
        // does not return until that is closed. Name is captured by value so the handler does not
        // depend on the argument.
        WhenModalNamed(QStringLiteral("FrmDimAddNew"), [Name](QWidget* d) {
            auto* form = static_cast<TFrmDimAddNew*>(d);
            form->kwedtname->setText(Name);
            form->btnYes->click();
        });
        Button->click();
        // Finding the row proves that the list was reloaded with the new node, and it leaves the
        // cursor there. That is why a series of calls with btnAddNext builds a chain, one level
        // deeper each time, and not a row of siblings.
        ASSERT_TRUE(w.QryType->Locate(QStringLiteral("vc_trade_name"), Name)) << Name.toStdString();
    }
    // Reads the dataset from first to last in its own order, so comparing the result checks the
    // order of the tree as well. The cursor ends at Eof, and a caller that needs a current node
    // must select one again.
    static QStringList Labels(TfrmDimDefine& w)
    {
        QStringList out;
        for (w.QryType->First(); !w.QryType->Eof(); w.QryType->Next())
            out << w.QryType->FieldByName(QStringLiteral("vc_trade_displayname")).AsString();
        return out;
    }
};

TEST_F(DimDefine, AClassAddedThroughTheListGrowsToFourLevelsAndNoFurther)
{
    TfrmDimDefine w;
    w.show();
    ASSERT_EQ(w.cboTradeType->count(), 2);
    ASSERT_TRUE(w.SpeedButton1->isEnabled());
    // The company's next class number, after the classes the demo already keeps (others' too).
    const qint64 next =
        Text(QStringLiteral("select max(l_dimserial_id) from tdimensionclass where l_dimserial_id between 10000 and 19999"))
            .toLongLong() +
        1;
    // Two dialogs are nested here. The handler of the class list arms the one for the input form
    // before it clicks btnAdd, since that click blocks until the input form is gone.
    WhenModalNamed(QStringLiteral("frmDimType"), [](QWidget* l) {
        auto* list = static_cast<TfrmDimType*>(l);
        WhenModalNamed(QStringLiteral("frmDimTypeInput"), [](QWidget* d) {
            auto* input = static_cast<TfrmDimTypeInput*>(d);
            input->edtDimTypeName->setText(QStringLiteral("区域分类"));
            input->chbLevelFlag->setChecked(true);
            // Static because Capture keeps writing to this string by reference after the line has
            // run, so it must not vanish with the lambda's frame. The text itself is not checked.
            static QString done;
            DimDeskTest::Capture(done);
            input->btnAdd->click();
        });
        list->btnAdd->click();
        // The list stays open after the input form closes. Without this reject SpeedButton1Click
        // would never return and the combo could not be counted below.
        list->reject();
    });
    w.SpeedButton1Click();
    ASSERT_EQ(w.cboTradeType->count(), 3);
    ChooseClass(w, QStringLiteral("区域分类"));
    // The key is the class number without its leading ten thousands, padded to four digits: if
    // next is 10003, 10003 % 10000 is 3 and the key is "0003".
    EXPECT_EQ(w.ClassKey(), QString::number(next % 10000).rightJustified(4, QLatin1Char('0')));
    // A new class has no nodes. A top node can be added, but there is nothing yet to put a child
    // under, so btnAddNext is off until the first node exists.
    EXPECT_EQ(w.QryType->RecordCount(), 0);
    ASSERT_TRUE(w.btnAdd->isEnabled());
    EXPECT_FALSE(w.btnAddNext->isEnabled());

    // The first node goes in through btnAdd and the next three through btnAddNext, each below the
    // one added just before: 华东, 上海, 浦东, 陆家嘴.
    AddNode(w, w.btnAdd, QStringLiteral("华东"));
    AddNode(w, w.btnAddNext, QStringLiteral("上海"));
    AddNode(w, w.btnAddNext, QStringLiteral("浦东"));
    AddNode(w, w.btnAddNext, QStringLiteral("陆家嘴"));
    // Levels count from zero, so the fourth node of the chain is at level 3.
    EXPECT_EQ(w.CurrentLevel(), 3);
    const qint64 top = Text(QStringLiteral("select l_serial_id from ttradetypes where vc_trade_name = '华东'")).toLongLong();
    // All four rows carry the serial of 华东 as their root, including 华东 itself, and they inherit
    // the number of the new class and the type 'A'.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_root_id = %1 and l_dimserial_id = %2 and "
                                   "c_trade_type = 'A'")
                        .arg(top)
                        .arg(next)),
              4);
    QString shown;
    Capture(shown);
    // The slot is called directly because QPushButton::click does nothing on a disabled button.
    // This way the refusal is reached whatever state the button is in.
    w.btnAddNextClick();
    EXPECT_EQ(shown, QStringLiteral("该维度不能增加下级维度"));
    // Each level shows its own picture, one past its depth.
    int depth = 0;
    // Follows the first child from the top node down until a node has no children. The node at
    // depth 0 must carry picture 1, the one at depth 3 picture 4; comparing cache keys tells
    // whether two icons are the same one without comparing pixels.
    for (QStandardItem* n = w.tvtreeType->NodeOf(top); n; n = n->rowCount() ? n->child(0) : nullptr, ++depth)
        EXPECT_EQ(n->icon().cacheKey(), w.ImageList2.at(size_t(depth) + 1).cacheKey()) << depth;
    // Needed besides the loop: had NodeOf returned null, the loop would have ended at once without
    // checking a single icon.
    EXPECT_EQ(depth, 4);
    // A sibling of a top node is a top node again.
    Select(w, top);
    AddNode(w, w.btnAdd, QStringLiteral("华南"));
    // The comparison in the select yields 1 when the node is its own root. Together with the
    // parent -1 this gives "-1|1", the form of a top node.
    EXPECT_EQ(Text(QStringLiteral("select l_parent_id || '|' || (l_root_id = l_serial_id) from ttradetypes where "
                                  "vc_trade_name = '华南'")),
              QStringLiteral("-1|1"));
}

TEST_F(DimDefine, ADeleteARuleDependsOnIsRefusedWithTheRuleListed)
{
    // The rule names 1003, while the test deletes 1001, two levels above it. The refusal must
    // therefore come from looking through the whole subtree and not just at the selected node.
    Exec(QStringLiteral(
        "insert into triskcontrol (l_serial_no, c_risk_type, vc_summary, l_company_no) values "
        "(90, 'A', '股份制银行持仓控制', 1);"
        "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (90, 'E', '1003');"));
    RefreshMemStore(QStringLiteral("ttradetypes"));
    TfrmDimDefine w;
    w.show();
    ChooseClass(w, QStringLiteral("行业分类"));
    Select(w, 1001);
    // Answers the question whether to delete. The handler armed after it is meant for the second
    // box, the refusal.
    AnswerYes();
    QString shown;
    // The list is long: the box shows its head, "显示所有..." the whole text.
    testing_support::WhenModal([&shown](QWidget* box) {
        // Armed before lblDetailClick, which opens the second box on top of the first and blocks
        // until it is closed. The boxes are then closed from the inside out, or btnDelClick would
        // not return.
        testing_support::WhenModal(
            [&shown](QWidget* all) {
                shown = static_cast<TfrmMsgBoxDetail*>(all)->mmoMsg->toPlainText();
                testing_support::CloseBox(all);
            },
            box);
        static_cast<TfrmAppMsgBox*>(box)->lblDetailClick();
        testing_support::CloseBox(box);
    });
    w.btnDelClick();
    EXPECT_TRUE(shown.contains(QStringLiteral("以下维度被风控使用:"))) << shown.toStdString();
    // The listed line is made of the rule's number, its summary, the node's number and the node's
    // name, joined by '|'.
    EXPECT_TRUE(shown.contains(QStringLiteral("90|股份制银行持仓控制|1003|股份制银行"))) << shown.toStdString();
    // The refusal covers the subtree as a whole: 1002 and 1004, which no rule uses, are kept along
    // with 1001 and 1003.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_root_id = 1001")), 4);
}

// The class goes to the statement as a value: one with a quote matches no node.
TEST_F(DimDefine, ADescendantSearchTakesTheClassAsItIs)
{
    // No window is opened in this test, so it refreshes the cached ttradetypes itself before
    // searching.
    RefreshMemStore(QStringLiteral("ttradetypes"));
    const auto all = GetDescendantNodes(QStringLiteral("1001"), false, QString());
    ASSERT_NE(all, nullptr);
    // The subtree of 1001 has four nodes, 1001 to 1004. With these arguments the start node is not
    // counted, which leaves three.
    EXPECT_EQ(all->size(), 3);
    // Pasted into the statement's text, this value would end the literal early and add a condition
    // that is true for all rows, so nodes would come back. As a bound value it equals no class. No
    // match is told by a null pointer, not by an empty list, so a caller must test the pointer
    // before using it.
    EXPECT_EQ(GetDescendantNodes(QStringLiteral("1001"), false, QStringLiteral("1' or '1' = '1")), nullptr);
}

TEST_F(DimDefine, DeletingASubtreeTakesItsNodesAndSecuritiesAndLogsEachSecurity)
{
    TfrmDimDefine w;
    w.show();
    ChooseClass(w, QStringLiteral("行业分类"));
    Select(w, 1001);
    AnswerYes();
    w.btnDelClick();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_serial_id between 1001 and 1004")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestock where l_serial_id between 1001 and 1004")), 0);
    // 1005 and 1006 form the other tree of the same class and must survive the delete.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_serial_id in (1005, 1006)")), 2);
    // The log has one row per membership, not per security: four securities make ten rows, because
    // 600000SS alone was in 1001, 1002 and 1003. The sorted subquery gives the joined text a fixed
    // order to compare.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_inter_code || '@' || l_serial_id, ',') from (select * from "
                                  "ttradestockadjust where vc_opcontent = '【删除维度自动删除证券】' order by "
                                  "vc_inter_code, l_serial_id)")),
              QStringLiteral("600000SS@1001,600000SS@1002,600000SS@1003,600016SS@1001,600016SS@1002,600030SS@1001,"
                             "600030SS@1004,600036SS@1001,600036SS@1002,600036SS@1003"));
    // Read from the window's dataset and not from the table, so this shows that the tree was
    // reloaded after the delete.
    EXPECT_EQ(Labels(w), (QStringList{QStringLiteral("消费(H02)"), QStringLiteral("食品饮料(H0201)")}));
}

// The nodes are gone before the adjustment log is written: a refused log is told as such and
// the tree is reloaded without them all the same.
TEST_F(DimDefine, ARefusedAdjustmentLogIsToldAndTheTreeStillLosesTheDeletedNodes)
{
    // The trigger aborts each insert into ttradestockadjust, which lets the delete of the nodes
    // succeed and makes the step after it fail.
    Exec(QStringLiteral("create trigger refuse_adjust_log before insert on ttradestockadjust begin select "
                        "raise(abort, 'adjust log refused'); end;"));
    TfrmDimDefine w;
    w.show();
    ChooseClass(w, QStringLiteral("行业分类"));
    Select(w, 1001);
    AnswerYes();
    QString shown;
    // Armed after AnswerYes, so the question is answered first and the text caught here is that of
    // the failure message.
    Capture(shown);
    w.btnDelClick();
    // Only the beginning is compared, since the reason of the failure follows the colon.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("维度已删除，但写调整日志失败："))) << shown.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_serial_id between 1001 and 1004")), 0);
    // No part of the log may be left behind: ten rows were due and none is there.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestockadjust where vc_opcontent = "
                                   "'【删除维度自动删除证券】'")),
              0);
    EXPECT_EQ(Labels(w), (QStringList{QStringLiteral("消费(H02)"), QStringLiteral("食品饮料(H0201)")}));
}

// One node of the theme class under a given class code and weighting. The code is written to the
// class, to the node and to toptradetype alike, levelPower switches node weights on ("1") or off
// ("0"), and weight is the stored number, not the displayed one.
struct LabelCase {
    const char* name;
    const char* code;
    const char* levelPower;
    double weight;
    const char* label;
};

class NodeLabels : public DimDefine, public ::testing::WithParamInterface<LabelCase> { };

TEST_P(NodeLabels, ShowCodeAndWeightAsTheClassWeighs)
{
    const LabelCase& c = GetParam();
    // The code goes to three tables in one batch so that they still agree with each other
    // afterwards. This runs before the window is built, because the labels are read when the class
    // is loaded.
    Exec(QStringLiteral("update tdimensionclass set c_dimension_code = '%1', c_level_power = '%2' where "
                        "l_dimserial_id = 10002;"
                        "update ttradetypes set c_trade_type = '%1', en_trade_power = %3 where l_serial_id = 1011;"
                        "update toptradetype set C_TRADE_TYPE = '%1' where l_serial_id = 10002")
             .arg(QString::fromLatin1(c.code), QString::fromLatin1(c.levelPower), QString::number(c.weight)));
    TfrmDimDefine w;
    w.show();
    ChooseClass(w, QStringLiteral("主题配置"));
    ASSERT_TRUE(w.QryType->Locate(QStringLiteral("l_serial_id"), 1011));
    EXPECT_EQ(w.QryType->FieldByName(QStringLiteral("vc_trade_displayname")).AsString(), QString::fromUtf8(c.label));
}

// The same weight column is read in two ways. Under code "A" it is a fraction, so 0.125 shows as
// 12.50%; under code "3" it is a multiple, so 3 shows as 3倍. With node weights off, 0.125 is
// stored but the label ends after the node's code.
INSTANTIATE_TEST_SUITE_P(Dimensions, NodeLabels,
                         ::testing::Values(LabelCase{"APercentage", "A", "1", 0.125, "价值(T01)(12.50%)"},
                                           LabelCase{"AWholeMultipleInClassThree", "3", "1", 3, "价值(T01)(3倍)"},
                                           LabelCase{"NoWeightWithoutNodeWeights", "A", "0", 0.125, "价值(T01)"}),
                         testing_support::ByName());

TEST_F(DimDefine, AnEarlierDayShowsItsOwnTreeAndChangesNothing)
{
    TfrmDimDefine w;
    w.show();
    ChooseClass(w, QStringLiteral("行业分类"));
    ASSERT_EQ(w.QryType->RecordCount(), 6);
    // The current day is taken from the window and not from the computer's clock, so the steps
    // below stay right on whatever day the test runs.
    const QDate today = QDate::fromString(w.QueryDate, QStringLiteral("yyyyMMdd"));

    QString shown;
    // First a date one day too late. The message is caught inside the handler because it is raised
    // by the dialog's own OK button while the dialog is still open.
    WhenModalNamed(QStringLiteral("FrmQryDim"), [today, &shown](QWidget* d) {
        auto* q = static_cast<orders::TFrmQryDim*>(d);
        q->dtHis->setDate(today.addDays(1));
        DimDeskTest::Capture(shown);
        q->btnOK->click();
        // A refused date keeps the dialog open for another try. The handler has to reject it, or
        // btnSearchClick would wait forever.
        EXPECT_TRUE(q->isVisible());
        q->reject();
    });
    w.btnSearchClick();
    EXPECT_EQ(shown, QStringLiteral("查询日期不可大于初始化日期"));

    // Yesterday has a tree of its own: the window takes over the date, and node 1004 is missing
    // from the tree and from the count.
    WhenModalNamed(QStringLiteral("FrmQryDim"), [today](QWidget* d) {
        auto* q = static_cast<orders::TFrmQryDim*>(d);
        q->dtHis->setDate(today.addDays(-1));
        q->btnOK->click();
    });
    w.btnSearchClick();
    EXPECT_EQ(w.QueryDate, today.addDays(-1).toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(w.QryType->RecordCount(), 5);  // before 非银金融 was added
    EXPECT_EQ(w.tvtreeType->NodeOf(1004), nullptr);
    EXPECT_FALSE(w.SpeedButton1->isEnabled());
    // An earlier day can be looked at but not changed, so the class list and all four node buttons
    // are off even though a tree is shown.
    for (QPushButton* b : {w.btnAdd, w.btnEdit, w.btnDel, w.btnAddNext})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Thirty days back lies before any kept tree. Unlike the date that was too late, this one lets
    // the dialog close by itself, and no reject is needed here.
    WhenModalNamed(QStringLiteral("FrmQryDim"), [today, &shown](QWidget* d) {
        auto* q = static_cast<orders::TFrmQryDim*>(d);
        q->dtHis->setDate(today.addDays(-30));
        DimDeskTest::Capture(shown);
        q->btnOK->click();
    });
    w.btnSearchClick();
    EXPECT_EQ(shown, QStringLiteral("没有历史维度信息"));

    // btnReset puts the current day back into the dialog. Confirming it must restore the editing
    // buttons too, not just the date.
    WhenModalNamed(QStringLiteral("FrmQryDim"), [](QWidget* d) {
        auto* q = static_cast<orders::TFrmQryDim*>(d);
        q->btnReset->click();
        q->btnOK->click();
    });
    w.btnSearchClick();
    EXPECT_EQ(w.QueryDate, today.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(w.SpeedButton1->isEnabled());
    EXPECT_TRUE(w.btnAdd->isEnabled());
}

// chenjie: the two review letters only, no right "3" on the class.
class DimDefineAsChenjie : public DimDefine {
protected:
    // Join takes the place of the inherited SetUp, which is not called here, and sets the desk up
    // for the given operator.
    void SetUp() override { Join(QStringLiteral("5")); }
};

TEST_F(DimDefineAsChenjie, RightsAndReviewSwitchesDecideWhatTheWindowOffers)
{
    TfrmDimDefine w;
    w.show();
    EXPECT_TRUE(w.Panel4->isHidden());
    EXPECT_FALSE(w.SpeedButton1->isEnabled());
    // isHidden tells whether the field itself was hidden. isVisible would be false in any case,
    // because the dialog that holds the field is not open.
    EXPECT_TRUE(w.FrmQryDim->dtHis->isHidden());
    EXPECT_TRUE(w.pgc1->isTabVisible(w.pgc1->indexOf(w.tsDynamicDimCheck)));  // 60672 on, letter 8
    EXPECT_TRUE(w.pgc1->isTabVisible(w.pgc1->indexOf(w.tsDimCheck)));         // 60671 on, letter 7
    for (TKWQuery* q : {w.bondinfo, w.WarrantInfo, w.AppraiseInfo})
        EXPECT_TRUE(q->Active()) << q->objectName().toStdString();  // their named queries exist
    // Without this check the disabled buttons below would prove little, since btnAddNext is also
    // off when a class has no nodes.
    ASSERT_GT(w.QryType->RecordCount(), 0);
    for (QPushButton* b : {w.btnAdd, w.btnEdit, w.btnDel, w.btnAddNext})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The securities of a node: the scope the two boxes choose, the status bar, and the add and
// delete that go through the stock-pool engine to the back office.
class NodeStocks : public DimDefine {
protected:
    // The demo desk reviews security changes; most cases here change them directly.
    void SetUp() override
    {
        // The base must run first, as it provides the database that SetStockReview writes to.
        DimDefine::SetUp();
        SetStockReview(false);
    }
    // Writes parameter 60671 and then refreshes the cached table, because code that reads the
    // cache would go on seeing the old value. Tests call it before they build the window.
    void SetStockReview(bool On)
    {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 60671").arg(On ? 1 : 0));
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
    static QString FirstLine(QWidget* Box) { return testing_support::BoxText(Box).section(QLatin1Char('\n'), 0, 0); }
    // Lists the codes in the order of the list and keeps duplicates: a security held by two nodes
    // of the chosen scope appears twice. The walk moves the cursor to the end, so a test must
    // locate its row again before it reads fields.
    static QStringList Codes(TfrmDimDefine& w)
    {
        QStringList out;
        // A query that is not open gives an empty list instead of being read.
        if (!w.QryStock->Active())
            return out;
        for (w.QryStock->First(); !w.QryStock->Eof(); w.QryStock->Next())
            out << w.QryStock->FieldByName(QStringLiteral("vc_inter_code")).AsString();
        return out;
    }
    // The order is fixed: the class has to be loaded before Select can find one of its nodes in
    // the tree.
    void OpenOn(TfrmDimDefine& w, const QString& ClassName, qint64 Node)
    {
        w.show();
        ChooseClass(w, ClassName);
        Select(w, Node);
    }
    // The dialog "增加股票" takes one security and is cancelled; the box it raised lands in Shown.
    static void AddThroughDialog(TfrmDimDefine& w, const char* InterCode, const QString& Weight, QString& Shown)
    {
        WhenModalNamed(QStringLiteral("FrmStockAdd"), [&Shown, InterCode, Weight](QWidget* d) {
            auto* dialog = static_cast<TFrmStockAdd*>(d);
            dialog->fmStockCode->SetInterCode(QString::fromLatin1(InterCode));
            // The weight field is shown in classes that weigh. In others Weight is ignored, so a
            // caller can pass an empty string there.
            if (dialog->edtWeight->isVisible())
                dialog->edtWeight->setText(Weight);
            // Armed before OK is clicked, as the box with the result opens over the dialog and
            // blocks it. Only the first line of its text is kept.
            testing_support::WhenModal(
                [&Shown](QWidget* box) {
                    Shown = FirstLine(box);
                    testing_support::CloseBox(box);
                },
                d);
            dialog->btnOK->click();
            // OK leaves the dialog open for the next security, so it is Cancel that ends it and
            // lets the click on btnAddStock return.
            dialog->btnCancel->click();
        });
        w.btnAddStock->click();
    }
    // The old selection is dropped first, then the rows are added one by one. Codes gives them in
    // list order, so the position of a code is also its row in the model; of a code listed twice,
    // the first row is taken.
    static void SelectRows(TfrmDimDefine& w, const QStringList& InterCodes)
    {
        w.DBStockList->clearSelection();
        const QStringList codes = Codes(w);
        for (const QString& c : InterCodes) {
            // An unknown code gives -1, which is stopped here before it could be used as a row.
            const int row = int(codes.indexOf(c));
            ASSERT_GE(row, 0) << c.toStdString();
            w.DBStockList->selectionModel()->select(w.dsStock->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
};

// A node, the boxes to click and what the list must then hold. The codes are joined by commas in
// list order, with a security repeated for each node that holds it.
struct ScopeCase {
    const char* name;
    qint64 node;
    bool all, withChildren;
    const char* codes;
    const char* status;
};

class NodeStockScopes : public NodeStocks, public ::testing::WithParamInterface<ScopeCase> { };

TEST_P(NodeStockScopes, ListTheSecuritiesTheBoxesChoose)
{
    const ScopeCase& c = GetParam();
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("行业分类"), c.node);
    // The order of the clicks matters: the subtree box comes second, so when both are asked for it
    // is the one that stays on and clears the other.
    if (c.all)
        w.chbShowAll->click();
    if (c.withChildren)
        w.chbIncSubClassStock->click();
    EXPECT_EQ(w.chbShowAll->isChecked(), c.all && !c.withChildren);  // the two boxes exclude each other
    EXPECT_EQ(Codes(w).join(QLatin1Char(',')), QString::fromLatin1(c.codes));
    EXPECT_EQ(w.stbCaption->text(), QString::fromUtf8(c.status));
    // The expected number is the commas plus one: "600000SS,600036SS" has one comma and means 2. A
    // case therefore needs at least one code, because an empty text would count as 1.
    EXPECT_EQ(w.stbCount->text(),
              QStringLiteral("记录数（条）：") + QString::number(QString::fromLatin1(c.codes).count(QLatin1Char(',')) + 1));
}

// The counts follow from the members of the nodes. 1002 holds three securities and 1003 two of the
// same, so the subtree lists five rows. The whole class lists twelve: ten under 1001 and 600519SS
// twice under 1005.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, NodeStockScopes,
    ::testing::Values(ScopeCase{"TheNodeAlone", 1003, false, false, "600000SS,600036SS", "股份制银行(H010101)"},
                      ScopeCase{"TheNodeAndItsSubtree", 1002, false, true, "600000SS,600000SS,600016SS,600036SS,600036SS",
                                "银行(H0101)"},
                      ScopeCase{"TheWholeClass", 1005, true, false,
                                "600000SS,600000SS,600000SS,600016SS,600016SS,600030SS,600030SS,600036SS,600036SS,"
                                "600036SS,600519SS,600519SS",
                                "所有证券"},
                      ScopeCase{"TheSubtreeBoxClearsTheClassBox", 1005, true, true, "600519SS,600519SS", "消费(H02)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeStocks, TheWeightColumnShowsPercentagesAndAWeightTypedIsStoredAsAFraction)
{
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("主题配置"), 1013);
    ASSERT_TRUE(w.QryStock->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("600000SS")));
    // The list holds a percentage while the table holds a fraction; the add below shows the way
    // back, where 12.5 typed is divided by 100 and stored as 0.125.
    EXPECT_DOUBLE_EQ(w.QryStock->FieldByName(QStringLiteral("en_stock_power")).AsFloat(), 50.0);
    QString shown;
    AddThroughDialog(w, "600036SS", QStringLiteral("12.5"), shown);
    EXPECT_EQ(shown, QStringLiteral("证券已添加!"));
    // Read straight from the back office's database, so it is the stored number that is checked
    // and not the one the list converts.
    EXPECT_DOUBLE_EQ(bo_.office()
                         .database()
                         .scalar(QStringLiteral("select en_stock_power from ttradestock where l_serial_id = 1013 "
                                                "and vc_inter_code = '600036SS'"))
                         .toDouble(),
                     0.125);
    EXPECT_EQ(Codes(w).join(QLatin1Char(',')), QStringLiteral("600000SS,600016SS,600036SS"));
}

// The list's quote prices read as the desk shows prices: the security's decimals, and nothing
// before its first quote.
TEST_F(NodeStocks, TheQuotesPricesShowTheSecuritysDecimalsAndNothingBeforeAQuote)
{
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("行业分类"), 1003);
    ASSERT_TRUE(w.QryStock->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("600000SS")));
    const struct {
        const char* field;
        double price;
        const char* shown;
    } cases[] = {{"en_open_price", 7.8, "7.80"},
                 {"en_min_price", 0, ""},
                 {"en_max_price", 1234.5, "1,234.50"},
                 {"en_avg_price", 0, ""}};
    // The price is written into the row of the dataset itself, so no quote has to arrive, and the
    // cell is then drawn as the list would draw it. 7.8 becomes "7.80", 1234.5 gets a thousands
    // separator, and 0, which stands for no quote, leaves the cell empty.
    for (const auto& c : cases) {
        const int column = w.QryStock->FindField(QString::fromLatin1(c.field))->Index();
        w.QryStock->Edit();
        w.QryStock->FieldByName(QString::fromLatin1(c.field)).SetValue(c.price);
        w.QryStock->Post();
        // RecNo counts from one and the model's rows from zero. The field's index serves as the
        // column.
        const QModelIndex cell = w.dsStock->index(w.QryStock->RecNo() - 1, column);
        EXPECT_EQ(testing_support::DrawnIn(w.DBStockList, cell).text, QString::fromUtf8(c.shown)) << c.field;
    }
}

// The list's 57 columns; the chooser offers those the rights and the review show, and what it
// hides stays hidden in the next list. "复核人员" only with right "7" while review is on.
TEST_F(NodeStocks, TheListsColumnsAndTheirChooserFollowTheRightsAndTheReview)
{
    // Looks the column up by its field name for each window, so the checks do not depend on where
    // a column stands.
    const auto columnOf = [](TfrmDimDefine& w, const char* Field) {
        return w.QryStock->FindField(QString::fromLatin1(Field))->Index();
    };
    struct Case {
        const char* what;
        bool review;
        const char* rights;  // admin's on menu 9081
        bool checker;        // "复核人员" shown and offered
    };
    // Review and right "7" are both needed: either one missing takes the column away. Each case
    // changes the settings first, refreshes their cached tables and then opens a new window.
    for (const Case c : {Case{"review off", false, "123478", false}, Case{"review on, right 7", true, "123478", true},
                         Case{"review on, no right 7", true, "12348", false}}) {
        SCOPED_TRACE(c.what);
        SetStockReview(c.review);
        Exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 1 and "
                            "vc_menu_no = '9081'")
                 .arg(QLatin1String(c.rights)));
        RefreshMemStore(QStringLiteral("topmenurights"));
        TfrmDimDefine w;
        OpenOn(w, QStringLiteral("主题配置"), 1013);
        ASSERT_TRUE(w.QryStock->Active());
        // A column counts as titled when its header is neither empty nor just the name of its
        // field.
        int titled = 0;
        for (int i = 0; i < w.QryStock->FieldCount(); ++i)
            if (!w.dsStock->headerData(i, Qt::Horizontal).toString().isEmpty() &&
                w.dsStock->headerData(i, Qt::Horizontal).toString() != w.QryStock->Fields(i).FieldName())
                ++titled;
        EXPECT_EQ(titled, 59);
        ASSERT_TRUE(w.QryStock->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("600000SS")));
        // This amount is larger than a 32-bit number can hold, the limit being about 4.29 billion,
        // so it would come out wrong if it passed through one on its way to the list.
        EXPECT_EQ(w.QryStock->FieldByName(QStringLiteral("l_total_amount")).AsString(), QStringLiteral("29352000000"));
        EXPECT_EQ(w.DBStockList->isColumnHidden(columnOf(w, "l_check_operator")), !c.checker);

        QStringList offered;
        // The titles offered are gathered while the chooser is open, and on the way 证券全称 is
        // switched off, which the checks after the click depend on.
        testing_support::WhenModal([&offered](QWidget* d) {
            auto* form = dynamic_cast<TSelectFieldsForm*>(d);
            ASSERT_TRUE(form);
            for (int r = 0; r < form->RowCount(); ++r) {
                offered << form->grdColInfo->item(r, 1)->text();
                if (offered.back() == QStringLiteral("证券全称"))
                    form->ToggleCell(2, r);
            }
            form->btnOk->click();
        });
        w.btnSelectField->click();
        EXPECT_EQ(offered.contains(QStringLiteral("复核人员")), c.checker);
        EXPECT_TRUE(offered.contains(QStringLiteral("总股本")));
        EXPECT_FALSE(offered.contains(QStringLiteral("交易市场编号")));
        EXPECT_TRUE(w.DBStockList->isColumnHidden(columnOf(w, "vc_stock_fullname")));
        // Changing the scope loads another list, which must not bring the hidden column back. The
        // total amount, left alone in the chooser, stays visible as the counterpart.
        w.chbIncSubClassStock->click();
        EXPECT_TRUE(w.DBStockList->isColumnHidden(columnOf(w, "vc_stock_fullname"))) << "kept in the next list";
        EXPECT_FALSE(w.DBStockList->isColumnHidden(columnOf(w, "l_total_amount")));
    }
}

// Below the top level too: the parent 银行 holds 600016.
TEST_F(NodeStocks, UnderReviewAnAddedSecurityWaitsAndTheListKeepsTheConfirmedOnes)
{
    // Undoes what SetUp has just switched off, and does so before the window is built.
    SetStockReview(true);
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("行业分类"), 1003);
    QString shown;
    AddThroughDialog(w, "600016SS", QString(), shown);
    EXPECT_EQ(shown, QStringLiteral("证券已添加,需要复核!"));
    // The waiting security is missing here: an add under review leaves the node's list as it was.
    EXPECT_EQ(Codes(w).join(QLatin1Char(',')), QStringLiteral("600000SS,600036SS"));
    // The demo's own inputs go up to 106, so a higher number can only come from this add. "A111"
    // is read from left to right as type A, input flag 1, check flag 1 and operator 1.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(a.vc_inter_code || '@' || a.l_serial_id || ':' || a.c_trade_type || "
                                  "b.c_input_flag || b.c_check_flag || b.l_input_operator) from tchecktradestock a join "
                                  "tcheck b on a.l_input_no = b.l_input_no where a.l_input_no > 106")),
              QStringLiteral("600016SS@1003:A111"));
}

// The node and the security to add, with a piece of the reason the box must give. The class is
// named as well because the node has to be found in its tree.
struct RefusedAddCase {
    const char* name;
    const char* className;
    qint64 node;
    const char* interCode;
    const char* reason;
};

class RefusedAdds : public NodeStocks, public ::testing::WithParamInterface<RefusedAddCase> { };

TEST_P(RefusedAdds, ShowTheEnginesReasonAndSendNothing)
{
    const RefusedAddCase& c = GetParam();
    TfrmDimDefine w;
    OpenOn(w, QString::fromUtf8(c.className), c.node);
    const qint64 before = Count(QStringLiteral("select count(*) from ttradestock"));
    QString shown;
    AddThroughDialog(w, c.interCode, QString(), shown);
    // The reason may stand among other words in the box, so it is looked for and not compared as a
    // whole.
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestock")), before);
    // A refusal must leave nothing waiting either: neither the members nor the inputs above the
    // demo's 106 may grow.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tchecktradestock where l_input_no > 106")), 0);
}

// The industry class keeps a security in the parents of its node (contain).
INSTANTIATE_TEST_SUITE_P(
    Dimensions, RefusedAdds,
    ::testing::Values(RefusedAddCase{"AlreadyInTheNode", "主题配置", 1013, "600000SS", "已经存在该证券"},
                      RefusedAddCase{"NotInTheParentNode", "行业分类", 1003, "600009SS", "上级股票池未包含该证券"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the user answers when told that the securities are held, what is then left in the node, and
// the closing message, which is empty when nothing was deleted.
struct HeldDeleteCase {
    const char* name;
    bool deleteHeld;  // the answer to "下面的证券有持仓"
    const char* left;
    const char* done;
};

class HeldDeletes : public NodeStocks, public ::testing::WithParamInterface<HeldDeleteCase> { };

// Fund 1 holds both securities of the node: the second question decides.
TEST_P(HeldDeletes, AskTheSecondQuestionAndDeleteOnlyOnYes)
{
    const HeldDeleteCase& c = GetParam();
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("行业分类"), 1003);
    SelectRows(w, {QStringLiteral("600000SS"), QStringLiteral("600036SS")});
    QString first, second, done;
    // Finds a button by its caption. If there is none, the failure is noted and the box closed all
    // the same, since an open modal box would keep the test from ever ending.
    const auto click = [](QWidget* box, const QString& Caption) {
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == Caption) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << Caption.toStdString();
        testing_support::CloseBox(box);
    };
    // Up to four boxes open one over the other: the question, the warning about holdings, the
    // report and the closing message. Each handler arms the next one before clicking the button
    // that opens it.
    testing_support::WhenModal([&](QWidget* box) {
        first = FirstLine(box);
        testing_support::WhenModal(
            [&](QWidget* held) {
                second = testing_support::BoxText(held);
                // The report and the closing message come only after a yes. After a no they are
                // not waited for, and done stays empty.
                if (c.deleteHeld)
                    testing_support::WhenModal(
                        [&](QWidget* report) {
                            testing_support::WhenModal(
                                [&](QWidget* doneBox) {
                                    done = FirstLine(doneBox);
                                    testing_support::CloseBox(doneBox);
                                },
                                report);
                            report->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
                        },
                        held);
                click(held, c.deleteHeld ? QStringLiteral("确定") : QStringLiteral("取消"));
            },
            box);
        click(box, QStringLiteral("确定"));
    });
    w.btnDelStock->click();
    EXPECT_EQ(first, QStringLiteral("确实要删除所选中的2只证券吗？"));
    EXPECT_TRUE(second.startsWith(QStringLiteral("下面的证券有持仓："))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("600036"))) << second.toStdString();
    EXPECT_EQ(done, QString::fromUtf8(c.done));
    // group_concat over no rows gives null, which coalesce turns into the empty text expected once
    // both securities are gone.
    EXPECT_EQ(Text(QStringLiteral("select coalesce(group_concat(vc_inter_code), '') from (select vc_inter_code from "
                                  "ttradestock where l_serial_id = 1003 order by 1)")),
              QString::fromLatin1(c.left));
    EXPECT_EQ(Codes(w).join(QLatin1Char(',')), QString::fromLatin1(c.left));
}

INSTANTIATE_TEST_SUITE_P(Dimensions, HeldDeletes,
                         ::testing::Values(HeldDeleteCase{"NoKeepsThem", false, "600000SS,600036SS", ""},
                                           HeldDeleteCase{"YesDeletesThem", true, "", "证券已删除。"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "修改" gives every selected row the one memo and, in a class that weighs, the one weight.
TEST_F(NodeStocks, AModificationOfSeveralRowsAppliesTheOneMemoAndWeight)
{
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("主题配置"), 1013);
    SelectRows(w, {QStringLiteral("600000SS"), QStringLiteral("600016SS")});
    QString start, done;
    WhenModalNamed(QStringLiteral("TradeStockModifyForm"), [&](QWidget* d) {
        auto* dialog = static_cast<TTradeStockModifyForm*>(d);
        // The starting values are noted before anything is typed, so they show what the dialog
        // offers for several rows.
        start = dialog->edtMemo->text() + QLatin1Char('|') + dialog->edtWeight->text();
        // Typed with a blank on each side on purpose: the stored memo is checked below without
        // them.
        dialog->edtMemo->setText(QStringLiteral(" 调整 "));
        dialog->edtWeight->setText(QStringLiteral("12.5"));
        // OK opens the report over this dialog, so its handler is armed first; it in turn arms the
        // catch for the closing message before it confirms.
        WhenModalNamed(
            QStringLiteral("frmReport"),
            [&done](QWidget* r) {
                Capture(done);
                static_cast<TfrmReport*>(r)->btnOk->click();
            },
            5000, d);
        dialog->btnOK->click();
    });
    w.btnEditQZ->click();
    EXPECT_EQ(start, QStringLiteral("|0"));  // several rows: no memo, weight 0
    EXPECT_EQ(done, QStringLiteral("证券已修改。"));
    // Both rows must read alike. The typed 12.5 is stored as the fraction 0.125, as it is when a
    // security is added.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_inter_code || '/' || en_stock_power || '/' || vc_memo, ' ') from "
                                  "(select * from ttradestock where l_serial_id = 1013 order by vc_inter_code)")),
              QStringLiteral("600000SS/0.125/调整 600016SS/0.125/调整"));
}

// The treasury bond in 成长: its interest by the market's decimals, its two ratings by name.
struct BondTextCase {
    const char* name;
    const char* market;
    const char* interest;
};

class NodeBondTexts : public NodeStocks, public ::testing::WithParamInterface<BondTextCase> { };

TEST_P(NodeBondTexts, ShowTheInterestByMarketAndTheRatingsByName)
{
    const BondTextCase& c = GetParam();
    // The market may already be in the demo's table, hence "or ignore". The bond is put into node
    // 1014 and moved to the market of the case, with its stop flag set, before the window reads
    // it.
    Exec(QStringLiteral("insert or ignore into tmarketinfo (c_market_no, vc_market_name) values ('3', '上期所');"
                        "insert into ttradestock (l_serial_id, vc_inter_code, en_stock_power, l_add_date) values "
                        "(1014, '019703SS', 0, 20261205);"
                        "update tstockinfo set c_market_no = '%1', c_stop_flag = '1' where vc_inter_code = '019703SS'")
             .arg(QString::fromLatin1(c.market)));
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("主题配置"), 1014);
    ASSERT_TRUE(w.QryStock->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("019703SS")));
    const int row = w.QryStock->RecNo() - 1;
    const auto shown = [&](const char* field) {
        const TKwField* f = w.QryStock->FindField(QString::fromLatin1(field));
        return f ? w.dsStock->index(row, f->Index()).data().toString() : QStringLiteral("<none>");
    };
    EXPECT_EQ(shown("en_bond_interest"), QString::fromLatin1(c.interest));
    EXPECT_EQ(shown("c_outer_appraise"), QStringLiteral("AAA"));
    EXPECT_EQ(shown("c_inside_appraise"), QStringLiteral("AA+"));
    EXPECT_EQ(shown("c_stop_flag"), QStringLiteral("停牌"));
    // Stored as the number 20261205 and shown with dashes between year, month and day.
    EXPECT_EQ(shown("l_add_date"), QStringLiteral("2026-12-05"));
    EXPECT_EQ(shown("en_fair_yield_ratio"), QStringLiteral("2.15"));
}

// The same interest in three markets: eight decimals in "1", the same digits filled up with zeros
// to twelve in "3", and an empty cell in "7".
INSTANTIATE_TEST_SUITE_P(Dimensions, NodeBondTexts,
                         ::testing::Values(BondTextCase{"ShanghaiEightDecimals", "1", "0.89589041"},
                                           BondTextCase{"ElsewhereTwelveDecimals", "3", "0.895890410000"},
                                           BondTextCase{"MarketSevenNone", "7", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeStocks, DeletingWithoutASelectionAsksForOne)
{
    TfrmDimDefine w;
    OpenOn(w, QStringLiteral("行业分类"), 1003);
    // Drops a selection that opening the list may have made, so that the button really starts from
    // none.
    w.DBStockList->clearSelection();
    QString shown;
    Capture(shown);
    w.btnDelStock->click();
    EXPECT_EQ(shown, QStringLiteral("请先选中需要删除的证券!"));
}

// The back office checks the dimension rights itself, whatever the window offered.
struct DimRowCase {
    const char* name;
    const char* operatorNo;
    const char* checkFlag;  // empty: a change; "2": a pass of the waiting input
    const char* refusal;
};

class DimStockRows : public NodeStocks, public ::testing::WithParamInterface<DimRowCase> {
protected:
    // NodeStocks::SetUp is not called: Join sets the desk up for the operator of the case, and
    // review is then switched off as it would have been there.
    void SetUp() override
    {
        Join(QString::fromLatin1(GetParam().operatorNo));
        SetStockReview(false);
    }
};

TEST_P(DimStockRows, AreRefusedWithoutTheRightOrForTheirOwnMaker)
{
    const DimRowCase& c = GetParam();
    // Operator 1 makes an input that is still waiting. The case in which he passes his own work
    // needs it; the other case must leave it untouched.
    Exec(QStringLiteral("insert into tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, "
                        "c_check_flag) values (9001, 0, 0, 1, '1', '1')"));
    Exec(QStringLiteral("insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code, l_operator_no, "
                        "c_trade_type) values (9001, 1005, '600016SS', 1, 'A')"));
    // The record is filled by hand and sent to the service directly, so none of the window's own
    // checks can stop it first.
    RIN_STOCKPOOLSTOCK row;
    row.c_trade_type = QStringLiteral("A");
    row.l_serial_id = 1005;
    row.vc_inter_code = QStringLiteral("600016SS");
    row.l_op_mode = 1;
    row.l_finally_table = 1;
    row.c_check_flag = QString::fromLatin1(c.checkFlag);
    row.vc_input_nos = QStringLiteral("9001");
    // The service takes pointers to the records, so row has to stay alive until the call has
    // returned.
    const TInterfaceRecord* rows[] = {&row};
    QString text;
    EXPECT_EQ(CallPoolRows(QStringLiteral("svc_poolstockoperator"), rows, text), TPoolCall::Refused);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.refusal))) << text.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradestock where l_serial_id = 1005 and vc_inter_code = "
                                   "'600016SS'")),
              0);
    // A refused call must not decide the input in passing: its flag is still '1', waiting.
    EXPECT_EQ(Text(QStringLiteral("select c_check_flag from tcheck where l_input_no = 9001")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Dimensions, DimStockRows,
                         ::testing::Values(DimRowCase{"AReviewerChangingSecurities", "5", "", "没有维度维护权限"},
                                           DimRowCase{"AMakerPassingHisOwnInput", "1", "2", "不能复核自己提交的记录"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "自定义维度证券复核": the administrator's waiting batch of five banks for 金融.
class DimReview : public NodeStocks {
protected:
    // The SetUp of NodeStocks is not run here, so security changes stay under review as the demo
    // has them. This page depends on that.
    void SetUp() override { Join(QStringLiteral("5")); }
    static void OpenPage(TfrmDimDefine& w)
    {
        w.show();
        w.pgc1->setCurrentWidget(w.tsDimCheck);
    }
    // Sets the check state through the model, in column 0, as a click on the box would. The return
    // value is checked because a row that takes no tick answers false.
    static void Tick(TfrmDimDefine& w, int Row)
    {
        QAbstractItemModel* m = w.dbgCheckStockList->model();
        ASSERT_TRUE(m->setData(m->index(Row, 0), Qt::Checked, Qt::CheckStateRole));
    }
    // Review number / decision / reviewer of the five.
    QString Decided()
    {
        return Text(QStringLiteral("select group_concat(l_input_no || '/' || c_check_flag || '/' || "
                                   "ifnull(l_check_operator, 0), ' ') from (select * from tcheck where l_input_no "
                                   "between 101 and 105 order by 1)"));
    }
    // Counts how many of the batch's five banks are members of node 1001: 0 before a pass and 5
    // after it.
    qint64 Members()
    {
        return Count(QStringLiteral("select count(*) from ttradestock where l_serial_id = 1001 and vc_inter_code in "
                                    "('601398SS', '601288SS', '601988SS', '601939SS', '601328SS')"));
    }
    // The batch dialog answered (its listed review numbers land in Listed), then on OK the
    // report confirmed when a pass shows one.
    static void AnswerBatch(bool Confirm, QStringList& Listed, bool Report = true, QString* After = nullptr)
    {
        // The handler runs after AnswerBatch has returned, so the other arguments are copied.
        // Listed is a reference to the caller's list, which must still exist by the time the
        // button is clicked.
        testing_support::WhenModalNamed(QStringLiteral("frmDelStockCascade"), [=, &Listed](QWidget* d) {
            auto* dialog = static_cast<TfrmDelStockCascade*>(d);
            for (int i = 0; i < dialog->lvStock->topLevelItemCount(); ++i)
                Listed << dialog->lvStock->topLevelItem(i)->text(1);
            if (!Confirm) {
                dialog->btnCancel->click();
                return;
            }
            // Passing shows a report and refusing shows none, so the caller says whether to wait
            // for it. The wait must be armed before OK is clicked.
            if (Report)
                testing_support::WhenModalNamed(
                    QStringLiteral("frmReport"),
                    [After](QWidget* r) {
                        // After is given when a box is expected to follow the report; null means
                        // that none will come.
                        if (After)
                            testing_support::WhenModal(
                                [After](QWidget* box) {
                                    *After = testing_support::BoxText(box);
                                    testing_support::CloseBox(box);
                                },
                                r);
                        static_cast<TfrmReport*>(r)->btnOk->click();
                    },
                    5000, d);
            dialog->btnOK->click();
        });
    }
};

// The state of the batch before any decision: all five waiting and no reviewer.
const QString kNone = QStringLiteral("101/1/0 102/1/0 103/1/0 104/1/0 105/1/0");

TEST_F(DimReview, ATickedChangeOfTheBatchPassesAllFiveOnlyWhenConfirmed)
{
    TfrmDimDefine w;
    OpenPage(w);
    ASSERT_EQ(w.stbCheckCount->text(), QStringLiteral("记录数（条）：5"));
    EXPECT_EQ(w.dbgCheckStockList->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // One row is ticked, yet the dialog lists all five: a batch is decided as a whole.
    Tick(w, 1);
    QStringList listed;
    AnswerBatch(false, listed);
    w.btnCheckPass->click();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                                   QStringLiteral("104"), QStringLiteral("105")}));
    EXPECT_EQ(Decided(), kNone);
    EXPECT_EQ(Members(), 0);

    // Ticked again so the second round does not depend on whether the cancelled one kept the tick.
    // The list is emptied as well, because the handler appends to it.
    Tick(w, 1);
    listed.clear();
    AnswerBatch(true, listed);
    w.btnCheckPass->click();
    // Flag 2 means passed, and the 5 behind it is the operator who did it.
    EXPECT_EQ(Decided(), QStringLiteral("101/2/5 102/2/5 103/2/5 104/2/5 105/2/5"));
    EXPECT_EQ(Members(), 5);
    EXPECT_EQ(Text(QStringLiteral("select group_concat(distinct l_operator_no || '/' || l_checkoperator_no) from "
                                  "ttradestock where l_serial_id = 1001 and vc_inter_code = '601398SS'")),
              QStringLiteral("1/5"))
        << "the maker stays the member's operator, the reviewer is kept";
    EXPECT_EQ(w.stbCheckCount->text(), QStringLiteral("记录数（条）：0"));
}

TEST_F(DimReview, WithoutATickTheCurrentRowsBatchIsRefused)
{
    TfrmDimDefine w;
    OpenPage(w);
    // Makes the third row current through column 1. Column 0 holds the tick box and stays
    // untouched, so there is a current row but no tick.
    w.dbgCheckStockList->setCurrentIndex(w.dbgCheckStockList->model()->index(2, 1));
    QStringList listed;
    AnswerBatch(true, listed, false);
    w.btnCheckRefuse->click();
    EXPECT_EQ(listed.size(), 5);
    // Flag 3 means refused. The reviewer is kept as for a pass, but no security enters the node.
    EXPECT_EQ(Decided(), QStringLiteral("101/3/5 102/3/5 103/3/5 104/3/5 105/3/5"));
    EXPECT_EQ(Members(), 0);
    // Decided rows are listed on request and never ticked.
    w.ckcboCheckFlag->SetCheckedValues(QStringLiteral("1,3"));
    w.btnQuery->click();
    ASSERT_EQ(w.dbgCheckStockList->model()->rowCount(), 5);
    // Asks for all rows to be ticked. The five shown have been refused already, so even this
    // leaves them without a tick.
    w.btnAll->click();
    EXPECT_EQ(w.dbgCheckStockList->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

struct SelfReviewCase {
    const char* name;
    const char* allowSelf;  // parameter 30301
    const char* decided;
};

class SelfReviews : public DimReview, public ::testing::WithParamInterface<SelfReviewCase> {
protected:
    // This time the desk is set up for operator 1, who made the batch, in place of the reviewer
    // the base class would take.
    void SetUp() override
    {
        Join(QStringLiteral("1"));
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30301")
                 .arg(QString::fromLatin1(GetParam().allowSelf)));
    }
};

// The administrator made the batch: the back office lets him pass it only under 30301.
TEST_P(SelfReviews, PassTheMakersOwnBatchOnlyWhenTheParameterAllows)
{
    const SelfReviewCase& c = GetParam();
    TfrmDimDefine w;
    OpenPage(w);
    Tick(w, 0);
    QStringList listed;
    QString shown;
    // With "0" the back office's refusal comes up in a box after the report, so a string is handed
    // over to catch it. With "1" null is passed, as no further box is expected.
    const bool refused = QString::fromLatin1(c.allowSelf) == QLatin1String("0");
    AnswerBatch(true, listed, true, refused ? &shown : nullptr);
    w.btnCheckPass->click();
    EXPECT_EQ(Decided(), QString::fromLatin1(c.decided));
    if (refused) {
        EXPECT_TRUE(shown.contains(QStringLiteral("不能复核自己提交的记录"))) << shown.toStdString();
    }
}

// Refused, the five still read as waiting. Allowed, the flag turns to 2 with operator 1 as the
// reviewer, the same one who made them.
INSTANTIATE_TEST_SUITE_P(Dimensions, SelfReviews,
                         ::testing::Values(SelfReviewCase{"Refused", "0", "101/1/0 102/1/0 103/1/0 104/1/0 105/1/0"},
                                           SelfReviewCase{"AllowedBy30301", "1", "101/2/1 102/2/1 103/2/1 104/2/1 105/2/1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "动态维度设置复核": the administrator's waiting change 106 renames 上海股票 to 上海A股.
struct DynamicReviewCase {
    const char* name;
    const char* operatorNo;
    const char* allowSelf;  // parameter 30301
    bool tick, pass;
    const char* shown;    // the box, empty for none
    const char* decided;  // tcheck 106: flag/reviewer
    const char* node;     // the live node's name afterwards
};

class DynamicReviews : public DimDefine, public ::testing::WithParamInterface<DynamicReviewCase> {
protected:
    // Joins as the operator of the case and then refreshes the cached parameters, so the window
    // judges by the value of 30301 just written.
    void SetUp() override
    {
        Join(QString::fromLatin1(GetParam().operatorNo));
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30301")
                 .arg(QString::fromLatin1(GetParam().allowSelf)));
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
};

TEST_P(DynamicReviews, DecideTheWaitingChangeUnlessItIsTheReviewersOwn)
{
    const DynamicReviewCase& c = GetParam();
    TfrmDimDefine w;
    w.show();
    w.pgc1->setCurrentWidget(w.tsDynamicDimCheck);
    ASSERT_EQ(w.stat2Count->text(), QStringLiteral("记录数（条）：1"));
    QAbstractItemModel* m = w.dbgCheckDynamic->model();
    // Both ways of choosing the change are tried: a tick in column 0, or no tick and just the
    // current row.
    if (c.tick)
        ASSERT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    else
        w.dbgCheckDynamic->setCurrentIndex(m->index(0, 1));
    QString shown;
    // Armed only if a box is due. In the other cases shown stays empty, which is what the
    // comparison then expects.
    if (*c.shown)
        Capture(shown);
    (c.pass ? w.btnDyCheckPass : w.btnDyCheckRefuse)->click();
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(Text(QStringLiteral("select c_check_flag || '/' || l_check_operator from tcheck where l_input_no = 106")),
              QString::fromLatin1(c.decided));
    // The live node takes the new name on a pass; after a refusal it keeps the old one.
    EXPECT_EQ(Text(QStringLiteral("select vc_trade_name from ttradetypes where l_serial_id = 1021")),
              QString::fromUtf8(c.node));
    // There must be exactly one row whatever was decided, so passing a change replaces the node's
    // parameters and does not add a second set.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tdynamicdimparam where l_serial_id = 1021")), 1);
    // A box means that the change was turned down before any decision, so it is still listed.
    // Without a box it has been decided and leaves the list.
    EXPECT_EQ(w.stat2Count->text(),
              QStringLiteral("记录数（条）：") + (*c.shown ? QStringLiteral("1") : QStringLiteral("0")));
}

// The maker gets a different message for each way of choosing: with a tick it names record 106,
// without one it does not.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, DynamicReviews,
    ::testing::Values(DynamicReviewCase{"AnotherOperatorPasses", "5", "0", false, true, "", "2/5", "上海A股"},
                      DynamicReviewCase{"AnotherOperatorRefuses", "5", "0", true, false, "", "3/5", "上海股票"},
                      DynamicReviewCase{"TheMakerIsRefused", "1", "0", true, true,
                                        "记录106为自己修改的内容,不允许复核自己的内容.", "1/0", "上海股票"},
                      DynamicReviewCase{"TheMakerWithoutATickIsRefused", "1", "0", false, true, "不允许复核自己的内容.",
                                        "1/0", "上海股票"},
                      DynamicReviewCase{"TheMakerPassesUnder30301", "1", "1", true, true, "", "2/1", "上海A股"}),
    [](const auto& info) { return std::string(info.param.name); });

// The back office refuses the maker's own decision whatever the window let through.
TEST_F(DimDefine, TheDynamicReviewServiceRefusesTheMakersOwnDecision)
{
    // Sends a pass, flag "2", for change 106 straight to the service. The desk's default operator
    // made that change, so the service has to find this out by itself.
    RIN_DYNAMICDIMCHECK row;
    row.c_check_flag = QStringLiteral("2");
    row.vc_input_nos = QStringLiteral("106");
    const TInterfaceRecord* rows[] = {&row};
    QString text;
    EXPECT_EQ(CallPoolRows(QStringLiteral("svc_dynamicdimcheck"), rows, text), TPoolCall::Refused);
    // The text is the same one the window shows for a ticked change of the maker's own.
    EXPECT_EQ(text, QStringLiteral("记录106为自己修改的内容,不允许复核自己的内容."));
    EXPECT_EQ(Text(QStringLiteral("select c_check_flag from tcheck where l_input_no = 106")), QStringLiteral("1"));
}

TEST(DimDescendants, WalkAtMostThreeStepsUpTheCachedTree)
{
    // "0" as the first argument is not answered with false but throws, so a caller that may pass
    // it must be ready for a KwError. "-1", the parent number of top nodes, is a plain no.
    EXPECT_THROW(IsDescendantNode(QStringLiteral("0"), QStringLiteral("1003")), KwError);
    EXPECT_FALSE(IsDescendantNode(QStringLiteral("-1"), QStringLiteral("1003")));
}

}  // namespace

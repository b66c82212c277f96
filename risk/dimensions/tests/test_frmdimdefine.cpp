// The dimension definition window as the administrator meets it: a class added through the
// class list, a tree grown to its four levels, deletes refused by the rules that use a node or
// taking a subtree with its securities, the node labels, an earlier day's tree, and what the
// rights and review switches show.
#include "risk/dimensions/frmdimdefine.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/combi/frmqrydim.h"
#include "risk/dimensions/frmdimaddbase.h"
#include "risk/dimensions/frmdimtype.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QDate>
#include <QPlainTextEdit>
#include <QStandardItem>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace risk;
using testing_support::WhenModalNamed;

class DimDefine : public DimDeskTest {
protected:
    static void ChooseClass(TfrmDimDefine& w, const QString& Name)
    {
        for (int i = 0; i < w.cboTradeType->count(); ++i)
            if (w.cboTradeType->itemText(i).section(QLatin1Char('|'), 1, 1).trimmed() == Name)
                w.cboTradeType->setCurrentIndex(i);
    }
    static void Select(TfrmDimDefine& w, qint64 Serial)
    {
        QStandardItem* node = w.tvtreeType->NodeOf(Serial);
        ASSERT_NE(node, nullptr) << Serial;
        w.tvtreeType->setCurrentIndex(node->index());
    }
    // Adds a node through the dialog the button opens; the new node is current afterwards.
    static void AddNode(TfrmDimDefine& w, QPushButton* Button, const QString& Name)
    {
        WhenModalNamed(QStringLiteral("FrmDimAddNew"), [Name](QWidget* d) {
            auto* form = static_cast<TFrmDimAddNew*>(d);
            form->kwedtname->setText(Name);
            form->btnYes->click();
        });
        Button->click();
        ASSERT_TRUE(w.QryType->Locate(QStringLiteral("vc_trade_name"), Name)) << Name.toStdString();
    }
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
    WhenModalNamed(QStringLiteral("frmDimType"), [](QWidget* l) {
        auto* list = static_cast<TfrmDimType*>(l);
        WhenModalNamed(QStringLiteral("frmDimTypeInput"), [](QWidget* d) {
            auto* input = static_cast<TfrmDimTypeInput*>(d);
            input->edtDimTypeName->setText(QStringLiteral("区域分类"));
            input->chbLevelFlag->setChecked(true);
            static QString done;
            DimDeskTest::Capture(done);
            input->btnAdd->click();
        });
        list->btnAdd->click();
        list->reject();
    });
    w.SpeedButton1Click();
    ASSERT_EQ(w.cboTradeType->count(), 3);
    ChooseClass(w, QStringLiteral("区域分类"));
    EXPECT_EQ(w.ClassKey(), QStringLiteral("0003"));
    EXPECT_EQ(w.QryType->RecordCount(), 0);
    ASSERT_TRUE(w.btnAdd->isEnabled());
    EXPECT_FALSE(w.btnAddNext->isEnabled());

    AddNode(w, w.btnAdd, QStringLiteral("华东"));
    AddNode(w, w.btnAddNext, QStringLiteral("上海"));
    AddNode(w, w.btnAddNext, QStringLiteral("浦东"));
    AddNode(w, w.btnAddNext, QStringLiteral("陆家嘴"));
    EXPECT_EQ(w.CurrentLevel(), 3);
    const qint64 top = Text(QStringLiteral("select l_serial_id from ttradetypes where vc_trade_name = '华东'")).toLongLong();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_root_id = %1 and l_dimserial_id = 10003 and "
                                   "c_trade_type = 'A'")
                        .arg(top)),
              4);
    QString shown;
    Capture(shown);
    w.btnAddNextClick();
    EXPECT_EQ(shown, QStringLiteral("该维度不能增加下级维度"));
    // Each level shows its own picture, one past its depth.
    int depth = 0;
    for (QStandardItem* n = w.tvtreeType->NodeOf(top); n; n = n->rowCount() ? n->child(0) : nullptr, ++depth)
        EXPECT_EQ(n->icon().cacheKey(), w.ImageList2.at(size_t(depth) + 1).cacheKey()) << depth;
    EXPECT_EQ(depth, 4);
    // A sibling of a top node is a top node again.
    Select(w, top);
    AddNode(w, w.btnAdd, QStringLiteral("华南"));
    EXPECT_EQ(Text(QStringLiteral("select l_parent_id || '|' || (l_root_id = l_serial_id) from ttradetypes where "
                                  "vc_trade_name = '华南'")),
              QStringLiteral("-1|1"));
}

TEST_F(DimDefine, ADeleteARuleDependsOnIsRefusedWithTheRuleListed)
{
    Exec(QStringLiteral(
        "insert into triskcontrol (l_serial_no, c_risk_type, vc_summary, l_company_no) values "
        "(90, 'A', '股份制银行持仓控制', 1);"
        "insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (90, 'E', '1003');"));
    RefreshMemStore(QStringLiteral("ttradetypes"));
    TfrmDimDefine w;
    w.show();
    ChooseClass(w, QStringLiteral("行业分类"));
    Select(w, 1001);
    AnswerYes();
    QString shown;
    // The list is long: the box shows its head, "显示所有..." the whole text.
    testing_support::WhenModal([&shown](QWidget* box) {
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
    EXPECT_TRUE(shown.contains(QStringLiteral("90|股份制银行持仓控制|1003|股份制银行"))) << shown.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_root_id = 1001")), 4);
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
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ttradetypes where l_serial_id in (1005, 1006)")), 2);
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_inter_code || '@' || l_serial_id, ',') from (select * from "
                                  "ttradestockadjust where vc_opcontent = '【删除维度自动删除证券】' order by "
                                  "vc_inter_code)")),
              QStringLiteral("600000SS@1003,600030SS@1004,600036SS@1003"));
    EXPECT_EQ(Labels(w), (QStringList{QStringLiteral("消费(H02)"), QStringLiteral("食品饮料(H0201)")}));
}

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
    const QDate today = QDate::fromString(w.QueryDate, QStringLiteral("yyyyMMdd"));

    QString shown;
    WhenModalNamed(QStringLiteral("FrmQryDim"), [today, &shown](QWidget* d) {
        auto* q = static_cast<orders::TFrmQryDim*>(d);
        q->dtHis->setDate(today.addDays(1));
        DimDeskTest::Capture(shown);
        q->btnOK->click();
        EXPECT_TRUE(q->isVisible());
        q->reject();
    });
    w.btnSearchClick();
    EXPECT_EQ(shown, QStringLiteral("查询日期不可大于初始化日期"));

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
    for (QPushButton* b : {w.btnAdd, w.btnEdit, w.btnDel, w.btnAddNext})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    WhenModalNamed(QStringLiteral("FrmQryDim"), [today, &shown](QWidget* d) {
        auto* q = static_cast<orders::TFrmQryDim*>(d);
        q->dtHis->setDate(today.addDays(-30));
        DimDeskTest::Capture(shown);
        q->btnOK->click();
    });
    w.btnSearchClick();
    EXPECT_EQ(shown, QStringLiteral("没有历史维度信息"));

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
    void SetUp() override { Join(QStringLiteral("5")); }
};

TEST_F(DimDefineAsChenjie, RightsAndReviewSwitchesDecideWhatTheWindowOffers)
{
    TfrmDimDefine w;
    w.show();
    EXPECT_TRUE(w.Panel4->isHidden());
    EXPECT_FALSE(w.SpeedButton1->isEnabled());
    EXPECT_TRUE(w.FrmQryDim->dtHis->isHidden());
    EXPECT_TRUE(w.pgc1->isTabVisible(w.pgc1->indexOf(w.tsDynamicDimCheck)));  // 60672 on, letter 8
    EXPECT_FALSE(w.pgc1->isTabVisible(w.pgc1->indexOf(w.tsDimCheck)));        // 60671 off
    for (TKWQuery* q : {w.bondinfo, w.WarrantInfo, w.AppraiseInfo})
        EXPECT_TRUE(q->Active()) << q->objectName().toStdString();  // their named queries exist
    ASSERT_GT(w.QryType->RecordCount(), 0);
    for (QPushButton* b : {w.btnAdd, w.btnEdit, w.btnDel, w.btnAddNext})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST(DimDescendants, WalkAtMostThreeStepsUpTheCachedTree)
{
    EXPECT_THROW(IsDescendantNode(QStringLiteral("0"), QStringLiteral("1003")), KwError);
    EXPECT_FALSE(IsDescendantNode(QStringLiteral("-1"), QStringLiteral("1003")));
}

}  // namespace

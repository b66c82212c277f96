// The stock pool desk as wangfang (operator 4) meets it against the demo desk's back office:
// the pool tree per account node, a pool's members grouped by a dimension, the search, the
// holdings pane, and the button states by right and by day.
#include "risk/stockpool/frmstockpool.h"

#include "risk/dimensions/dimlayerdlg.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/stockpool/frmdelstockcascade.h"
#include "risk/stockpool/frmaddbasestockpool.h"
#include "risk/stockpool/frmappriskstockpoolbox.h"
#include "risk/stockpool/frmmultistock.h"
#include "risk/stockpool/frmstockadd.h"
#include "risk/stockpool/frmstockpoolexp.h"
#include "risk/stockpool/frmstockpoolimp.h"
#include "risk/stockpool/frmimppoolselect.h"
#include "risk/stockpool/frmtradetypes.h"
#include "risk/stockpool/tradestockmodifyform.h"
#include "risk/stockpool/poolservice.h"

#include "backoffice/core/database.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/testclock.h"
#include "testing/drawn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <QDate>
#include <QHeaderView>
#include <QTabWidget>
#include <QLabel>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <QGroupBox>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace {

using namespace risk;

// The tables handed to JoinAs at login by both desk fixtures below. Several tests change a row of
// one of them afterwards and then call RefreshMemStore for that table, so that the desk reads the
// new value and not the one from the login.
const QString kTables = QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,toperator,tcompanyinfo,tmarketinfo,tdictionary,"
                                       "topmenurights,taccountgroup,tgroupfundcombi,topfundright,tsysteminfo,tsysparameter,"
                                       "ttradetypes,toperconfigure");

class StockPoolDesk : public RiskDeskTest {
protected:
    void SetUp() override
    {
        // The demo desk reviews member changes and holds waiting requests; the desk's own
        // cases start without either, the review cases switch it on again.
        Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30402"));
        // The checks go first, because their condition looks the numbers up in tchecktradestock.
        // With the order turned round the subquery would find nothing and the tcheck rows would
        // stay behind.
        Exec(QStringLiteral("delete from tcheck where l_input_no in (select l_input_no from tchecktradestock where "
                            "c_trade_type = '5')"));
        Exec(QStringLiteral("delete from tchecktradestock where c_trade_type = '5'"));
        // The login follows the changes, so whatever it reads of these tables already has the
        // review switched off.
        JoinAs(QStringLiteral("4"), kTables);
        skin_.emplace();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the skin goes before the base fixture it was
        // made on.
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    void Exec(const QString& sql) { bo_.office().database().exec(sql); }
    // Node ids carry their kind: 1 is the company, 2 the layer node, 20000000 plus a layer number
    // a layer, and 30000000 plus a pool serial a pool, so pool 10 is 30000010. A missing node
    // fails the test but returns from this helper alone; the test itself goes on.
    static void Select(TfrmStockPool& w, qint64 id)
    {
        QStandardItem* node = w.tvtreeType->NodeOf(id);
        ASSERT_NE(node, nullptr) << id;
        w.tvtreeType->setCurrentIndex(node->index());
    }
    // Matched by the item's code, not its text. An empty code picks the entry without a dimension,
    // which gives an ungrouped list; a code the box lacks leaves the choice as it was.
    static void ChooseDimension(TfrmStockPool& w, const QString& code)
    {
        for (int i = 0; i < w.cmbDimType->count(); ++i)
            if (w.cmbDimType->itemData(i).toString() == code)
                w.cmbDimType->setCurrentIndex(i);
    }
    // The member grid's tree column, every group open.
    static QStringList Labels(TfrmStockPool& w)
    {
        QStringList out;
        w.kwtrqrystock->FullExpand(true);
        // The walk leaves the member cursor at the end, so a test that needs a certain row has to
        // locate it afterwards.
        for (w.kwtrqrystock->First(); !w.kwtrqrystock->Eof(); w.kwtrqrystock->Next())
            out << w.kwtrqrystock->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).AsString();
        return out;
    }
    std::optional<ProbeSkin> skin_;
};

TEST_F(StockPoolDesk, TheTreeHangsPoolsUnderTheirAccountNodes)
{
    TfrmStockPool w;
    // Gives the parent's id, 0 for a node at the top and -1 for a node the tree does not have, so
    // a missing pool cannot pass for a top one.
    const auto parentOf = [&w](qint64 id) -> qint64 {
        QStandardItem* n = w.tvtreeType->NodeOf(id);
        return n && n->parent() ? TDBTreeView::NodeID(n->parent()) : (n ? 0 : -1);
    };
    EXPECT_EQ(w.tvtreeType->NodeOf(1)->text(), QStringLiteral("全公司"));
    EXPECT_EQ(parentOf(30000010), 1);         // company pool
    EXPECT_EQ(parentOf(30000012), 30000011);  // sub-pool under its parent
    EXPECT_EQ(parentOf(30000040), 10000001);  // fund 1's pool under its fund
    EXPECT_EQ(parentOf(30000050), 20000001);  // the layer's pool under its layer
    EXPECT_EQ(parentOf(20000001), 2);         // layers under the layer node
    // The pool's colour depends on the pool and not on its place in the tree. The member grid
    // paints its rows in the same colour, which a later test checks for pools 30 and 10.
    EXPECT_EQ(w.tvtreeType->NodeOf(30000030)->foreground().color(), QColor(128, 128, 0));
    EXPECT_EQ(w.tvtreeType->NodeOf(30000032)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(w.tvtreeType->NodeOf(30000010)->foreground().color(), QColor(Qt::black));
}

TEST_F(StockPoolDesk, MembersGroupByTheDimensionWithTheRestUnderNonDimension)
{
    TfrmStockPool w;
    ChooseDimension(w, QStringLiteral("1"));
    Select(w, 30000010);
    // 能源 holds none of the pool's members, so it makes no group.
    EXPECT_EQ(Labels(w), (QStringList{QStringLiteral("D01-金融"), QStringLiteral("600000"), QStringLiteral("600036"),
                                      QStringLiteral("D02-消费"), QStringLiteral("600519"), QStringLiteral("非维度"),
                                      QStringLiteral("000001")}));
    // The count is of members, not of grid rows: the seven labels above are three groups and four
    // members.
    EXPECT_EQ(w.stbCount->text(), QStringLiteral("记录数（条）: 4"));
    EXPECT_EQ(w.stbType->text(), QStringLiteral("股票池类型: 投资股票池  股票池数量限制: 无限制"));

    // Changing the dimension regroups the pool already shown, without choosing it again; without
    // groups the members come in the order of their codes.
    ChooseDimension(w, QString());
    EXPECT_EQ(Labels(w), (QStringList{QStringLiteral("000001"), QStringLiteral("600000"), QStringLiteral("600036"),
                                      QStringLiteral("600519")}));

    Select(w, 30000033);
    EXPECT_EQ(w.stbType->text(), QStringLiteral("股票池类型: 投资禁止股票池  股票池数量限制: 20"));
}

TEST_F(StockPoolDesk, SearchFindsAMemberAndSpaceShowsItsHoldings)
{
    TfrmStockPool w;
    w.show();
    ChooseDimension(w, QStringLiteral("1"));
    Select(w, 30000010);
    // An inter code is the report code with its market's suffix, here 600000 and SS. The
    // validation is called directly, as leaving the box would do it, and it empties the box once
    // the member is found.
    w.fmStockCode->SetInterCode(QStringLiteral("600000SS"));
    w.fmStockCodeValidate();
    EXPECT_EQ(w.CurrentInterCode(), QStringLiteral("600000SS"));
    EXPECT_TRUE(w.fmStockCode->GetInterCode().isEmpty());

    QTest::keyClick(w.DBStockList, Qt::Key_Space);
    EXPECT_TRUE(w.DBAmountList->isVisible());
    // The holdings may arrive after the pane is shown, so the test waits up to five seconds for
    // the query to open.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.qryAmountInfo->Active(); }, 5000));
    // Without this check the loop below would pass on an empty result without comparing anything.
    ASSERT_GT(w.qryAmountInfo->RecordCount(), 0);
    for (w.qryAmountInfo->First(); !w.qryAmountInfo->Eof(); w.qryAmountInfo->Next())
        EXPECT_EQ(w.qryAmountInfo->FieldByName(QStringLiteral("vc_inter_code")).AsString(), QStringLiteral("600000SS"));
    // The holdings' columns in their order, names for numbers, amounts with separators.
    const auto holdingTitles = [&w] { return testing_support::ShownTitles(w.DBAmountList); };
    // The demo company is in account mode "1", yet its accounts hold 600000 in several units: the
    // unit column tells the rows apart.
    const QStringList expected{QStringLiteral("账户"),     QStringLiteral("单元"),     QStringLiteral("交易市场"),
                               QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("持仓量")};
    EXPECT_EQ(holdingTitles(), expected);
    // Each account and unit drawn whole, so the rows of one account tell apart.
    for (const QString& title : {QStringLiteral("账户"), QStringLiteral("单元")}) {
        // The column is found by its title, so the check does not depend on where the column
        // stands.
        const int column = testing_support::ColumnTitled(w.DBAmountList, title);
        for (int r = 0; r < w.DBAmountList->model()->rowCount(); ++r) {
            const QModelIndex at = w.DBAmountList->model()->index(r, column);
            EXPECT_EQ(testing_support::DrawnIn(w.DBAmountList, at).text, at.data().toString()) << r;
        }
    }
    const int amount = w.qryAmountInfo->FieldByName(QStringLiteral("amount")).Index();
    const QModelIndex cell = w.DBAmountList->model()->index(0, amount);
    // The expected text is made from the stored amount with the same mask, which writes 1234567 as
    // 1,234,567, so the test does not hang on the demo desk's figures.
    EXPECT_EQ(testing_support::DrawnIn(w.DBAmountList, cell).text,
              FormatFloatMask(w.qryAmountInfo->ValueAt(0, amount).toDouble(), u"#,##0"));
    EXPECT_EQ(w.DBAmountList->model()
                  ->index(0, w.qryAmountInfo->FieldByName(QStringLiteral("vc_market_name")).Index())
                  .data()
                  .toString(),
              QStringLiteral("上海"));
    // Reloaded for the next member, the columns stay as they were.
    w.LoadHoldings();
    EXPECT_EQ(holdingTitles(), expected);
    QTest::keyClick(w.DBStockList, Qt::Key_Space);
    EXPECT_FALSE(w.DBAmountList->isVisible());

    w.fmStockCode->SetInterCode(QStringLiteral("600009SS"));
    QString shown;
    // The box is modal and holds up the validation, so its handler has to be armed before the
    // call. The code box is emptied after a miss just as after a hit.
    testing_support::WhenModal([&shown](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    w.fmStockCodeValidate();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("没有查到该证券!"))) << shown.toStdString();
    EXPECT_TRUE(w.fmStockCode->GetInterCode().isEmpty());
}

// Cells by the desk's display rules, every row in the pool type's colour, the inter code
// column hidden, and the chosen dimension kept for the operator's next desk.
TEST_F(StockPoolDesk, TheMemberGridShowsNamesDatesAndTimesInThePoolTypesColour)
{
    // Dates and times are stored as plain numbers: 20261201 is shown as 2026-12-01, and 93005,
    // which has lost its leading zero, as 09:30:05.
    Exec(QStringLiteral("update ttradestock set l_add_date = 20261201, l_add_time = 93005 where l_serial_id = 30 and "
                        "vc_inter_code = '600104SS'"));
    // Zero in either field means that nothing was recorded, and the cell must come out empty, not
    // as an operator 0 or as midnight.
    Exec(QStringLiteral("update ttradestock set l_operator_no = 0, l_add_time = 0 where l_serial_id = 10"));
    {
        // The block ends the first desk before the second one is opened, so the dimension found
        // there has to come from what was stored for the operator and not from a living window.
        TfrmStockPool w;
        ChooseDimension(w, QStringLiteral("1"));
        Select(w, 30000030);
        TjwTreeModel* model = qobject_cast<TjwTreeModel*>(w.DBStockList->model());
        ASSERT_NE(model, nullptr);
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{QStringLiteral("维度"), QStringLiteral("证券名称"), QStringLiteral("交易市场"),
                                       QStringLiteral("有持仓"), QStringLiteral("证券代码"), QStringLiteral("备注"),
                                       QStringLiteral("操作员"), QStringLiteral("添加日期"), QStringLiteral("添加时间")}));
        EXPECT_TRUE(w.DBStockList->isColumnHidden(4));
        w.kwtrqrystock->FullExpand(true);
        ASSERT_TRUE(w.kwtrqrystock->Locate(QStringLiteral("VC_INTER_CODE"), QStringLiteral("600104SS")));
        const auto cell = [&w](const char* field) {
            return w.kwtrqrystock->FieldByName(QString::fromLatin1(field)).AsString();
        };
        EXPECT_EQ(cell("L_OPERATOR_NO"), QStringLiteral("王芳"));
        EXPECT_EQ(cell("L_ADD_DATE"), QStringLiteral("2026-12-01"));
        EXPECT_EQ(cell("L_ADD_TIME"), QStringLiteral("09:30:05"));
        EXPECT_EQ(cell("C_MARKET_NO"), QStringLiteral("上海"));
        // Row colours are packed with red in the lowest byte and green in the next, so 128 and 128
        // give 32896, the same olive the tree uses for pool 30.
        const uint32_t olive = 128 | 128 << 8;
        std::vector<TjwTreeNode*> nodes{w.kwtrqrystock->GetRootNode()->Children()};
        // Walks the tree level by level: each node's children are added to the end of the list
        // being walked. It counts by index because the insertion may move the vector's storage,
        // which would leave iterators dangling.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            TjwTreeNode* node = nodes[i];
            nodes.insert(nodes.end(), node->Children().begin(), node->Children().end());
            ASSERT_TRUE(node->RowColor) << node->Caption.toStdString();
            EXPECT_EQ(*node->RowColor, olive) << node->Caption.toStdString();
        }
        EXPECT_GE(nodes.size(), 2u) << "a group and its member";

        Select(w, 30000010);
        ASSERT_TRUE(w.kwtrqrystock->Locate(QStringLiteral("VC_INTER_CODE"), QStringLiteral("000001SZ")));
        EXPECT_EQ(cell("L_OPERATOR_NO"), QString()) << "no operator";
        EXPECT_EQ(cell("L_ADD_TIME"), QString()) << "a time never recorded";
        // Black packs to 0. The colour is still set, as reading an unset one would not be allowed
        // here.
        EXPECT_EQ(*w.kwtrqrystock->GetRootNode()->GetItem(0)->RowColor, 0u);
    }
    TfrmStockPool again;
    // The box names the dimension; its code is not shown.
    EXPECT_EQ(again.cmbDimType->currentData().toString(), QStringLiteral("1"));
    EXPECT_EQ(again.cmbDimType->currentText(), QStringLiteral("申万行业"));
}

// The pool bar as wangfang uses it, dialogs answered as they open.
class PoolMaintenance : public StockPoolDesk {
protected:
    QString Text(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // The pool dialog opened by the button, filled by Fill and confirmed; the box it shows
    // over itself (when Boxes expects one) is read and closed, and the dialog is cancelled
    // when it stays open.
    void RunDialog(QPushButton* button, const std::function<void(TfrmAddBaseStockPool*)>& Fill, QStringList* Boxes,
                   bool& StayedOpen)
    {
        // The handler holds its arguments by reference. That works because the click at the end
        // returns after the dialog has closed, so they outlive it. The box handler is armed before
        // OK, since the box opens inside that click.
        testing_support::WhenModalNamed(QStringLiteral("frmAddBaseStockPool"), [&](QWidget* d) {
            auto* dialog = static_cast<TfrmAddBaseStockPool*>(d);
            Fill(dialog);
            if (Boxes)
                testing_support::WhenModal(
                    [Boxes](QWidget* box) {
                        *Boxes << testing_support::BoxText(box);
                        testing_support::CloseBox(box);
                    },
                    d, 2000);
            dialog->btnOK->click();
            // Written only when the dialog really opened. Callers therefore start the flag at the
            // opposite of what they expect, true where the dialog should close and false where it
            // should stay, so a dialog that never came fails the test.
            StayedOpen = dialog->isVisible();
            if (StayedOpen)
                dialog->btnCancel->click();
        });
        button->click();
    }
    // Answers every box of a deletion: "是" to the question, OK to the rest.
    QStringList AnswerBoxes(const std::function<void()>& run, int count)
    {
        QStringList shown;
        // One handler is armed for each expected box before the action runs. The risk box adds its
        // rows after its own text, pool name and rule number, so the list may be longer than the
        // count: two boxes with one rule give three entries.
        for (int i = 0; i < count; ++i)
            testing_support::WhenModal([&shown](QWidget* box) {
                // The window's object name is put behind the text, so callers compare the
                // beginning or a part and not the whole entry.
                shown << testing_support::BoxText(box) + QLatin1Char('|') + box->objectName();
                if (auto* risk = qobject_cast<TfrmAppRiskStockPoolBox*>(box))
                    for (int r = 0; r < risk->lvRisk->topLevelItemCount(); ++r)
                        shown << risk->lvRisk->topLevelItem(r)->text(0) + QLatin1Char('/') +
                                     risk->lvRisk->topLevelItem(r)->text(1);
                testing_support::CloseBox(box);
            });
        run();
        return shown;
    }
};

TEST_F(PoolMaintenance, APoolAddedUnderTheCompanyIsATopPoolInTheReloadedTree)
{
    TfrmStockPool w;
    Select(w, 1);
    ASSERT_TRUE(w.btnPoolAdd->isEnabled());
    bool open = true;
    QString caption;
    RunDialog(
        w.btnPoolAdd,
        [&caption](TfrmAddBaseStockPool* d) {
            caption = d->Caption();
            EXPECT_EQ(d->edtFundName->text(), QStringLiteral("全公司"));
            EXPECT_TRUE(d->rbNorm->isChecked());
            EXPECT_FALSE(d->cbbCompanyRelation->isEnabled()) << "no relation for a company pool";
            // The blanks round the name must not be stored: the query below looks for the bare
            // name.
            d->edtName->setText(QStringLiteral("  新增池 "));
            d->edtNo->setText(QStringLiteral("P900"));
        },
        nullptr, open);
    EXPECT_EQ(caption, QStringLiteral("股票池编辑- 新增"));
    EXPECT_FALSE(open);
    // The serial is drawn from the nodes' sequence, which need not be the largest + 1.
    const int serial = Text(QStringLiteral("select l_serial_id from ttradetypes where vc_trade_name = '新增池'")).toInt();
    // A pool made on the company node has no parent, no fund and no company of its own, each
    // stored as -1; the 1 in the middle is the pool type of the button that was checked at the
    // start.
    EXPECT_EQ(Text(QStringLiteral("select l_parent_id || '/' || l_fund_id || '/' || c_stockpool_type || '/' || "
                                  "vc_trade_name || '/' || l_company_id from ttradetypes where l_serial_id = %1")
                       .arg(serial)),
              QStringLiteral("-1/-1/1/新增池/-1"));
    QStandardItem* node = w.tvtreeType->NodeOf(30000000 + serial);
    ASSERT_NE(node, nullptr) << "the tree was reloaded";
    EXPECT_EQ(TDBTreeView::NodeID(node->parent()), 1);
}

// A new layer under a name the tree has: the name box, then a fresh dialog for another name.
TEST_F(PoolMaintenance, ALayerAddedUnderATakenNameStartsAgainEmpty)
{
    TfrmStockPool w;
    Select(w, 2);
    ASSERT_TRUE(w.btnLayerAdd->isEnabled());
    // Starts as a text the dialog would not show, so the empty name checked at the end proves that
    // a second dialog opened and was read.
    QString box, secondName = QStringLiteral("unset");
    testing_support::WhenModalNamed(QStringLiteral("DimLayerDlg"), [&](QWidget* first) {
        auto* d = static_cast<TDimLayerDlg*>(first);
        d->edtDimLayerName->setText(QStringLiteral("公司股票池"));
        d->chkAccountId->setText(QStringLiteral("1"));
        d->btnOK->click();
        // Armed after OK, which works because the name box comes once the click has returned and
        // the first dialog is done. The second dialog's handler is armed inside in the same way,
        // after the box is closed, so each step waits for the one before it.
        testing_support::WhenModal([&](QWidget* b) {
            box = testing_support::BoxText(b);
            testing_support::CloseBox(b);
            testing_support::WhenModalNamed(QStringLiteral("DimLayerDlg"), [&](QWidget* second) {
                auto* again = static_cast<TDimLayerDlg*>(second);
                secondName = again->edtDimLayerName->text();
                again->edtDimLayerName->setText(QStringLiteral("新增层次"));
                again->chkAccountId->setText(QStringLiteral("1"));
                again->btnOK->click();
            });
        });
    });
    w.btnLayerAdd->click();
    EXPECT_TRUE(box.startsWith(QStringLiteral("存在同名维度或股票池，请重新输入！"))) << box.toStdString();
    EXPECT_EQ(secondName, QString());
    const int layer =
        Text(QStringLiteral("select l_dimlayer_id from tdimensionlayer where vc_dimlayer_name = '新增层次'")).toInt();
    // Stops here when the layer was not stored; the node looked up below would otherwise be
    // 20000000, which says nothing about the new layer.
    ASSERT_GT(layer, 0);
    EXPECT_EQ(Text(QStringLiteral("select count(*) from tdimensionlayer where vc_dimlayer_name = '公司股票池'")),
              QStringLiteral("0"));
    EXPECT_NE(w.tvtreeType->NodeOf(20000000 + layer), nullptr) << "the tree was reloaded";
}

TEST_F(PoolMaintenance, ALayerWhosePoolARuleUsesIsListedAndStays)
{
    // Rule 13 names pool 50, the pool of layer 1, in its parameter. The row goes in before the
    // desk opens, and the single box then lists the pool with this rule number.
    Exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (13, 'E', '50')"));
    TfrmStockPool w;
    Select(w, 20000001);
    ASSERT_TRUE(w.btnLayerDelete->isEnabled());
    const QStringList shown = AnswerBoxes([&w] { w.btnLayerDelete->click(); }, 1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("纬度下有股票池被风控关联，必须先解除关联"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("权益层推荐池/13"));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from tdimensionlayer where l_dimlayer_id = 1")), QStringLiteral("1"));
}

TEST_F(PoolMaintenance, ADeletedLayerTakesItsPoolsAlong)
{
    TfrmStockPool w;
    Select(w, 20000001);
    // The one box is the question, and closing it answers yes, so the deletion runs.
    const QStringList shown = AnswerBoxes([&w] { w.btnLayerDelete->click(); }, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("该操作将级联删除维度层次下的所有股票池，确定要继续吗?")))
        << shown[0].toStdString();
    EXPECT_EQ(Text(QStringLiteral("select count(*) from tdimensionlayer where l_dimlayer_id = 1")), QStringLiteral("0"));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradetypes where l_serial_id = 50")), QStringLiteral("0"));
    // The pool's member is logged as deleted although the user deleted a layer: one row for pool
    // 50 and 600000SS.
    EXPECT_EQ(
        Text(QStringLiteral("select vc_opcontent || '|' || l_serial_id || '|' || vc_inter_code from ttradestockadjust")),
        QStringLiteral("删除|50|600000SS"));
    EXPECT_EQ(w.tvtreeType->NodeOf(20000001), nullptr);
}

struct QuickAddCase {
    const char* name;
    const char* code;  // empty: none chosen
    // The memo and the box text are QStrings and not plain characters, as one case builds its memo
    // by repeating a character.
    QString memo;
    QString box;  // what the dialog's "确定" shows
    int members;  // pool 10's members afterwards
};

class QuickAdds : public PoolMaintenance, public ::testing::WithParamInterface<QuickAddCase> { };

// The dialog stays open after each "确定", whatever came of it.
TEST_P(QuickAdds, AnswerAndKeepTheDialogOpen)
{
    const QuickAddCase& c = GetParam();
    TfrmStockPool w;
    Select(w, 30000010);
    ASSERT_TRUE(w.btnQuickAdd->isEnabled());
    QString shown;
    bool open = false;
    testing_support::WhenModalNamed(QStringLiteral("FrmStockAdd"), [&](QWidget* d) {
        auto* dialog = static_cast<TFrmStockAdd*>(d);
        // An empty code means the user typed none, so the code box is left untouched.
        if (*c.code)
            dialog->fmStockCode->SetInterCode(QString::fromLatin1(c.code));
        dialog->edtMemo->setText(c.memo);
        // The box opens inside the click on OK, whatever the answer is, so this handler comes
        // first. Whether the dialog is still there is read after the box has gone, and Cancel then
        // ends the dialog.
        testing_support::WhenModal(
            [&shown](QWidget* box) {
                shown = testing_support::BoxText(box);
                testing_support::CloseBox(box);
            },
            d);
        dialog->btnOK->click();
        open = dialog->isVisible();
        dialog->btnCancel->click();
    });
    w.btnQuickAdd->click();
    EXPECT_TRUE(open);
    EXPECT_TRUE(shown.startsWith(c.box)) << shown.toStdString();
    // Counted in the database and not in the grid, so the check holds whether or not the desk has
    // reloaded.
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradestock where l_serial_id = 10")).toInt(), c.members);
}

// Pool 10 starts with four members, so five follow from the one accepted case alone. The memo
// limit is 200 bytes at two for each Chinese character: 100 characters still fit, and the 101 used
// here are the first length over.
INSTANTIATE_TEST_SUITE_P(StockPool, QuickAdds,
                         ::testing::Values(QuickAddCase{"ANewSecurityIsAdded", "600009SS", QStringLiteral("观察"),
                                                        QStringLiteral("证券已添加!"), 5},
                                           QuickAddCase{"APresentSecurityShowsTheRecordsError", "600036SS", QString(),
                                                        QStringLiteral("增加操作失败，已经存在该证券"), 4},
                                           QuickAddCase{"AMemoOver200Bytes", "600009SS", QString(101, QChar(0x6C60)),
                                                        QStringLiteral("备注长度不能超过100汉字(200位)"), 4},
                                           QuickAddCase{"NoSecurity", "", QString(), QStringLiteral("请输入证券代码。"), 4}),
                         testing_support::ByName());

TEST(PoolSerialLists, SplitIntoWholeSerialsWithinTheWidth)
{
    // Thirty serials of four digits joined by commas take 30 x 4 + 29 = 149 characters. Twenty of
    // them fill 20 x 4 + 19 = 99 exactly, the width a text may have, and the other ten take 49, so
    // two texts are enough.
    QStringList serials;
    for (int i = 1000; i < 1030; ++i)
        serials << QString::number(i);
    const QStringList texts = SplitSerialList(serials);
    ASSERT_EQ(texts.size(), 2);
    for (const QString& t : texts)
        EXPECT_LE(t.size(), 99);
    // Joining the parts again must give the whole list, so no serial was cut, lost or moved. An
    // empty list gives no text at all, not one empty text.
    EXPECT_EQ(texts.join(QLatin1Char(',')), serials.join(QLatin1Char(',')));
    EXPECT_EQ(SplitSerialList({}), QStringList());
}

struct DialogCase {
    const char* name;
    qint64 node;
    // A pointer to the member, because the table is built before any desk exists; the test applies
    // it to its own window.
    QPushButton* TfrmStockPool::*button;
    std::function<void(TfrmAddBaseStockPool*)> fill;
    QString box;  // part of the refusal
};

class PoolDialogRefusals : public PoolMaintenance, public ::testing::WithParamInterface<DialogCase> { };

TEST_P(PoolDialogRefusals, KeepTheDialogOpenAndChangeNothing)
{
    const DialogCase& c = GetParam();
    // The names and limits of the pools run together into one text, taken before and after, so a
    // change to any of them by a refused dialog would show.
    const QString before = Text(QStringLiteral("select group_concat(vc_trade_name || l_max_amount) from ttradetypes"));
    TfrmStockPool w;
    Select(w, c.node);
    QStringList boxes;
    bool open = false;
    // The dialog's own click leads to the refusal: RunDialog fills it, presses OK, reads the one
    // box and cancels.
    RunDialog(w.*c.button, c.fill, &boxes, open);
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(c.box)) << boxes[0].toStdString();
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_trade_name || l_max_amount) from ttradetypes")), before);
}

// Each case breaks one rule: a limit of 2 where pool 10 has four members, 501 as the first number
// over 500, the name of pool 11, and no name at all. Three start from pool 10's own values, so
// nothing else can be refused.
INSTANTIATE_TEST_SUITE_P(
    StockPool, PoolDialogRefusals,
    ::testing::Values(DialogCase{"ALimitBelowTheMembersShowsTheirCount", 30000010, &TfrmStockPool::btnPoolModify,
                                 [](TfrmAddBaseStockPool* d) {
                                     d->chkLimitStockCount->setChecked(true);
                                     d->edtStockCount->setText(QStringLiteral("2"));
                                 },
                                 QStringLiteral("股票池中现在共有股票 4 只！")},
                      DialogCase{"ALimitOver500", 30000010, &TfrmStockPool::btnPoolModify,
                                 [](TfrmAddBaseStockPool* d) {
                                     d->chkLimitStockCount->setChecked(true);
                                     d->edtStockCount->setText(QStringLiteral("501"));
                                 },
                                 QStringLiteral("请股票池的最大股票数量不能超过500!")},
                      DialogCase{"ANameTheTreeHas", 30000010, &TfrmStockPool::btnPoolModify,
                                 [](TfrmAddBaseStockPool* d) { d->edtName->setText(QStringLiteral("核心池")); },
                                 QStringLiteral("存在同名股票池或维度，请重新输入！")},
                      DialogCase{"AnEmptyName", 1, &TfrmStockPool::btnPoolAdd, [](TfrmAddBaseStockPool*) {},
                                 QStringLiteral("请输入股票池名称!")}),
    testing_support::ByName());

TEST_F(PoolMaintenance, AModifiedPoolKeepsItsNameAndTakesTheLimit)
{
    TfrmStockPool w;
    Select(w, 30000010);
    bool open = true;
    RunDialog(
        w.btnPoolModify,
        [](TfrmAddBaseStockPool* d) {
            // An existing pool keeps its type: the button for it is locked, and the name is filled
            // in from the pool.
            EXPECT_FALSE(d->rbNorm->isEnabled());
            EXPECT_EQ(d->edtName->text(), QStringLiteral("公司股票池"));
            // A limit of 5 lies above the four members and below 500, so neither of the two limit
            // refusals applies.
            d->chkLimitStockCount->setChecked(true);
            d->edtStockCount->setText(QStringLiteral("5"));
            d->edtRemark->setText(QStringLiteral("调整"));
        },
        nullptr, open);
    EXPECT_FALSE(open);
    EXPECT_EQ(Text(QStringLiteral("select vc_trade_name || '/' || l_max_amount || '/' || vc_remarks from ttradetypes "
                                  "where l_serial_id = 10")),
              QStringLiteral("公司股票池/5/调整"));
}

TEST_F(PoolMaintenance, ACompanyPoolWithADependantListsItAndStays)
{
    TfrmStockPool w;
    Select(w, 30000032);
    // One box is expected, and it is the refusal itself: the dependant is found before any
    // question is asked. Pool 42 depends on pool 32, and both 32 and 33 are still there
    // afterwards.
    const QStringList shown = AnswerBoxes([&w] { w.btnPoolDelete->click(); }, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("从属股票池列表:42-恒远禁止池"))) << shown[0].toStdString();
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradetypes where l_serial_id in (32, 33)")), QStringLiteral("2"));
}

TEST_F(PoolMaintenance, APoolWithSubPoolsGoesWithThemAndTheirMembersLogged)
{
    TfrmStockPool w;
    Select(w, 30000030);
    const QStringList shown = AnswerBoxes([&w] { w.btnPoolDelete->click(); }, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("确定要删除 公司限制池 股票池及其下级股票池吗?")))
        << shown[0].toStdString();
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradetypes where l_serial_id in (30, 31)")), QStringLiteral("0"));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradestock where l_serial_id in (30, 31)")), QStringLiteral("0"));
    // Each pool logs its own member, so the same security appears twice, for pools 30 and 31. The
    // inner select orders the rows by pool, which gives the joined text a steady order.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(vc_opcontent || '|' || c_trade_type || '|' || l_fund_id || '|' || "
                                  "l_serial_id || '|' || vc_inter_code, ';') from (select * from ttradestockadjust "
                                  "order by l_serial_id)")),
              QStringLiteral("删除|5|-1|30|600104SS;删除|5|-1|31|600104SS"));
    EXPECT_EQ(w.tvtreeType->NodeOf(30000030), nullptr);
    EXPECT_EQ(w.tvtreeType->NodeOf(30000031), nullptr);
}

TEST_F(PoolMaintenance, APoolARiskRuleUsesIsListedWithTheRuleAndStays)
{
    TfrmStockPool w;
    Select(w, 30000012);
    // Two boxes here: the question, answered yes, and then the refusal with the rule's list. The
    // three entries are the question, the refusal's text and its one row, pool name and rule
    // number. Nothing may be logged, as nothing was deleted.
    const QStringList shown = AnswerBoxes([&w] { w.btnPoolDelete->click(); }, 2);
    ASSERT_EQ(shown.size(), 3) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("该股票池被风控关联，必须先解除关联"))) << shown[1].toStdString();
    EXPECT_EQ(shown[2], QStringLiteral("重点池/12"));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradetypes where l_serial_id = 12")), QStringLiteral("1"));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradestockadjust")), QStringLiteral("0"));
}

struct RightsCase {
    const char* name;
    const char* rights;
    qint64 node;
    bool poolBar, layerBar;
    // The value for poolDelete is also what the test expects of the modify button, so the two must
    // go together in every case.
    bool poolAdd, poolDelete, layerAdd, quickAdd, quickDelete;
};

class DeskRights : public StockPoolDesk, public ::testing::WithParamInterface<RightsCase> { };

TEST_P(DeskRights, DecideTheBarsAndTheButtons)
{
    const RightsCase& c = GetParam();
    // The letters of menu 6001 are changed in the database and the client's copy is reloaded
    // before the desk is built; a desk built earlier could have read the old ones.
    Exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 4 and vc_menu_no = '6001'")
             .arg(QString::fromLatin1(c.rights)));
    RefreshMemStore(QStringLiteral("topmenurights"));
    TfrmStockPool w;
    Select(w, c.node);
    EXPECT_EQ(!w.pnlPoolBar->isHidden(), c.poolBar);
    EXPECT_EQ(!w.pnlLayerBar->isHidden(), c.layerBar);
    EXPECT_EQ(w.btnPoolAdd->isEnabled(), c.poolAdd);
    EXPECT_EQ(w.btnPoolDelete->isEnabled(), c.poolDelete);
    EXPECT_EQ(w.btnPoolModify->isEnabled(), c.poolDelete);
    EXPECT_EQ(w.btnLayerAdd->isEnabled(), c.layerAdd);
    EXPECT_EQ(w.btnQuickAdd->isEnabled(), c.quickAdd);
    EXPECT_EQ(w.btnQuickDelete->isEnabled(), c.quickDelete);
}

// The node decides as much as the letters do. With the same letters a pool can be added on the
// company node but not on pool 10, and a layer on node 2 alone. Quick adding is on in the three
// cases that choose a pool and off on nodes 1 and 2, while quick deletion needs the pool type's
// letter too.
INSTANTIATE_TEST_SUITE_P(
    StockPool, DeskRights,
    ::testing::Values(RightsCase{"AllRightsOnAPool", "12349A5", 30000010, true, true, false, true, false, true, true},
                      RightsCase{"AllRightsOnTheCompany", "12349A5", 1, true, true, true, false, false, false, false},
                      RightsCase{"AllRightsOnTheLayerNode", "12349A5", 2, true, true, false, false, true, false, false},
                      RightsCase{"MaintenanceWithoutAPoolTypeSeesNoMembers", "1", 30000010, true, false, false, false, false,
                                 true, false},
                      RightsCase{"LayersOnly", "A", 2, false, true, false, false, true, false, false},
                      RightsCase{"NoRights", "", 30000010, false, false, false, false, false, true, false}),
    testing_support::ByName());

// The pool, layer and member bars all hold "增加", "修改" and "删除": each box's caption says which
// list its row acts on, and the row is drawn whole inside its box with or without the layer bar.
class CaptionedBars : public StockPoolDesk, public ::testing::WithParamInterface<bool> { };

TEST_P(CaptionedBars, NameWhatTheirButtonsActOn)
{
    const bool layers = GetParam();
    // The layer bar is switched by this parameter, so it is set before the desk is built.
    Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30407").arg(layers ? 1 : 0));
    TfrmStockPool w;
    // A fixed size makes the layout the same on every run, and the wait after it matters because
    // the buttons have no settled place before the window is exposed.
    w.resize(1200, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Row {
        QWidget* bar;
        const char* caption;
        std::vector<QPushButton*> buttons;
    };
    const Row rows[] = {
        {w.pnlPoolBar, "股票池", {w.btnPoolAdd, w.btnPoolModify, w.btnPoolDelete}},
        {w.pnlLayerBar, "维度层次", {w.btnLayerAdd, w.btnLayerModify, w.btnLayerDelete}},
        {w.pnlStockBar, "证券", {w.btnStockAdd, w.btnStockModify, w.btnStockDelete}},
    };
    for (const Row& r : rows) {
        auto* box = qobject_cast<QGroupBox*>(r.bar);
        ASSERT_NE(box, nullptr) << r.caption;
        // The pool and member boxes are expected in both runs, the layer box only with the
        // parameter on.
        EXPECT_EQ(box->isVisible(), layers || r.bar != w.pnlLayerBar) << r.caption;
        if (!box->isVisible())
            continue;
        EXPECT_EQ(box->title(), QString::fromUtf8(r.caption));
        const QRect inside = box->contentsRect();
        for (QPushButton* b : r.buttons) {
            // A button's geometry is measured in its parent, so the containment below means
            // something only when the box itself is that parent.
            EXPECT_EQ(b->parentWidget(), box) << b->text().toStdString();
            EXPECT_TRUE(inside.contains(b->geometry())) << r.caption << " " << b->text().toStdString();
            EXPECT_GE(b->height(), b->sizeHint().height())
                << r.caption << " " << b->text().toStdString() << ": squeezed by the button panel";
        }
    }
}

// Gives the two runs readable names in the test report in place of a bare index.
INSTANTIATE_TEST_SUITE_P(StockPool, CaptionedBars, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "WithLayers" : "WithoutLayers");
});

TEST_F(StockPoolDesk, ARolledOverBusinessDateDisablesEveryMaintenanceButton)
{
    TfrmStockPool w;
    Select(w, 30000010);
    ASSERT_TRUE(w.btnPoolDelete->isEnabled());
    ASSERT_TRUE(w.btnQuickDelete->isEnabled());
    // The business date in the database moves one day past the test's own, written as a number
    // such as 20261231, and the client's copy is reloaded after it.
    Exec(QStringLiteral("update tsysteminfo set l_init_date = %1")
             .arg(testing_support::TestBusinessDate().addDays(1).toString(QStringLiteral("yyyyMMdd"))));
    RefreshMemStore(QStringLiteral("tsysteminfo"));
    // Choosing the current node again would change nothing, so the test goes to the company node
    // and back to make the desk work out its buttons anew.
    Select(w, 1);
    Select(w, 30000010);
    for (QPushButton* b :
         {w.btnPoolAdd, w.btnPoolModify, w.btnPoolDelete, w.btnLayerAdd, w.btnLayerModify, w.btnLayerDelete, w.btnQuickAdd,
          w.btnStockAdd, w.btnQuickDelete, w.btnStockDelete, w.btnStockModify, w.btnStockMove, w.btnImport})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// Review on; zhangwei (operator 1) made a batch of three additions to 核心池 (pool 10) and one
// addition alone; wangfang decides them on the review page.
class ReviewPage : public PoolMaintenance {
protected:
    void SetUp() override
    {
        PoolMaintenance::SetUp();
        // The base SetUp has switched the review off and logged in, so it is switched on after
        // that and the client's parameters are reloaded.
        Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 30402"));
        RefreshMemStore(QStringLiteral("tsysparameter"));
        // Requests 900 to 902 share batch 77, and 903 has no batch. The numbers rise in list
        // order, so row 0 is 900 and row 3 is 903, which the tests below rely on.
        for (const auto& [no, code, batch] : {std::tuple{900, "600009SS", "77"}, std::tuple{901, "600016SS", "77"},
                                              std::tuple{902, "600048SS", "77"}, std::tuple{903, "600028SS", ""}}) {
            // A request is two rows under one number: tcheck holds who asked, the kind and the
            // decision, tchecktradestock the pool, the security and the batch. Both flags at 1
            // make it an addition that still waits.
            Exec(QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                                "(%1, 1, '1', '1')")
                     .arg(no));
            Exec(QStringLiteral("insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code, l_operator_no, "
                                "vc_batch_no) values (%1, 10, '%2', 1, '%3')")
                     .arg(no)
                     .arg(QString::fromLatin1(code), QString::fromLatin1(batch)));
        }
    }
    QString Decided()
    {
        // Each request reads number, decision, checker. 900/1/0 waits and has no checker, 900/2/4
        // was passed and 903/3/4 refused by operator 4. The range leaves out a request 904 that
        // one test adds.
        return Text(QStringLiteral("select group_concat(l_input_no || '/' || c_check_flag || '/' || "
                                   "l_check_operator, ' ') from (select * from tcheck where l_input_no "
                                   "between 900 and 903 order by l_input_no)"));
    }
    int Members(const char* code)
    {
        return Text(QStringLiteral("select count(*) from ttradestock where l_serial_id = 10 and vc_inter_code = '%1'")
                        .arg(QString::fromLatin1(code)))
            .toInt();
    }
    static void OpenPage(TfrmStockPool& w)
    {
        ASSERT_TRUE(w.tsCheck);
        // The page is turned first and the node chosen in the page's own tree, which uses the same
        // ids as the pool tree.
        w.pgcMain->setCurrentWidget(w.tsCheck);
        QStandardItem* node = w.tvCheckTree->NodeOf(30000010);
        ASSERT_NE(node, nullptr);
        w.tvCheckTree->setCurrentIndex(node->index());
    }
    static void Tick(TfrmStockPool& w, int row)
    {
        QAbstractItemModel* m = w.DBCheckList->model();
        // Set through the model, as a click on the check box would do it; a row that takes no tick
        // answers false and fails the test.
        ASSERT_TRUE(m->setData(m->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    }
};

// The review list comes back as the operator left it: its columns' order and widths.
TEST_F(ReviewPage, TheListKeepsItsColumnsFromOneOpeningToTheNext)
{
    QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/4")));
    int moved = -1, width = 0;
    {
        TfrmStockPool w;
        OpenPage(w);
        QHeaderView* h = w.DBCheckList->horizontalHeader();
        ASSERT_GT(h->count(), 4);
        // The number of the column shown at place 4. It stays the column's own number when the
        // header is rearranged, so the second desk can be asked for the same column.
        moved = h->logicalIndex(4);
        h->moveSection(4, 1);
        // Wider than the first desk drew it, so a column that merely came up at its default width
        // would not pass.
        width = h->sectionSize(moved) + 37;
        h->resizeSection(moved, width);
    }
    TfrmStockPool w;
    OpenPage(w);
    QHeaderView* h = w.DBCheckList->horizontalHeader();
    EXPECT_EQ(h->visualIndex(moved), 1);
    EXPECT_EQ(h->sectionSize(moved), width);
}

TEST_F(ReviewPage, ListsTheNodesWaitingRequestsWithTheirBatch)
{
    TfrmStockPool w;
    OpenPage(w);
    EXPECT_EQ(w.stbCheckCount->text(), QStringLiteral("记录数（条）：4"));
    QAbstractItemModel* m = w.DBCheckList->model();
    QStringList rows;
    // Columns 1 to 4 are number, batch, operation and state; column 0 is the tick. The request
    // without a batch shows as two slashes in a row.
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 1).data().toString() + QLatin1Char('/') + m->index(r, 2).data().toString() + QLatin1Char('/') +
                    m->index(r, 3).data().toString() + QLatin1Char('/') + m->index(r, 4).data().toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("900/77/增加/未复核"), QStringLiteral("901/77/增加/未复核"),
                                 QStringLiteral("902/77/增加/未复核"), QStringLiteral("903//增加/未复核")}));
    EXPECT_TRUE(w.btnCheckPass->isVisibleTo(&w));
}

// "导出" writes the request list as it shows, but for the tick column, which comes back.
TEST_F(ReviewPage, TheListIsExportedWithoutItsTickColumn)
{
    TfrmStockPool w;
    OpenPage(w);
    ASSERT_TRUE(w.btnCheckExport && w.btnCheckExport->isVisibleTo(&w));
    QTemporaryDir dir;
    QStringList shown;
    testing_support::WhenModal([&](QWidget* f) {
        auto* files = qobject_cast<QFileDialog*>(f);
        ASSERT_NE(files, nullptr);
        // Armed before the file dialog is accepted, as the closing box follows the writing. The
        // name is given without an extension, and the file is read back below as 复核.xlsx.
        testing_support::WhenModal([&shown](QWidget* box) {
            shown << testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        testing_support::ChooseFile(files, dir.filePath(QStringLiteral("复核")));
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(files)->accept();
    });
    w.btnCheckExport->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("导出完成!"))) << shown[0].toStdString();
    EXPECT_FALSE(w.DBCheckList->isColumnHidden(0)) << "the tick column back";
    const std::vector<TWorkbookSheet> sheets = ReadWorkbook(dir.filePath(QStringLiteral("复核.xlsx")));
    ASSERT_EQ(sheets.size(), 1u);
    // Five rows are the heading and the four requests, so row 4 is request 903.
    ASSERT_EQ(sheets[0].Rows.size(), 5u);
    EXPECT_EQ(sheets[0].Rows[0].value(0), QStringLiteral("复核序号"));
    EXPECT_FALSE(sheets[0].Rows[0].contains(QStringLiteral("选择")));
    EXPECT_EQ(sheets[0].Rows[4].mid(0, 3).join(QLatin1Char('/')), QStringLiteral("903//增加"));
}

TEST_F(ReviewPage, ATickedRequestOfABatchTakesTheWholeBatchOnlyWhenConfirmed)
{
    TfrmStockPool w;
    OpenPage(w);
    // Row 1 is request 901. Its batch brings in 900 and 902, more than was chosen, so the batch
    // dialog has to ask; on Cancel no request changes.
    Tick(w, 1);
    QStringList listed;
    testing_support::WhenModalNamed(QStringLiteral("frmDelStockCascade"), [&listed](QWidget* d) {
        auto* dialog = static_cast<TfrmDelStockCascade*>(d);
        for (int i = 0; i < dialog->lvStock->topLevelItemCount(); ++i)
            listed << dialog->lvStock->topLevelItem(i)->text(1);
        dialog->btnCancel->click();
    });
    w.btnCheckPass->click();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("900"), QStringLiteral("901"), QStringLiteral("902")}));
    EXPECT_EQ(Decided(), QStringLiteral("900/1/0 901/1/0 902/1/0 903/1/0"));

    Tick(w, 1);
    int reported = 0;
    testing_support::WhenModalNamed(QStringLiteral("frmDelStockCascade"), [&reported](QWidget* d) {
        // The report's handler is armed before the batch dialog is confirmed, because the report
        // follows from that confirmation.
        testing_support::WhenModalNamed(QStringLiteral("frmReport"), [&reported](QWidget* r) {
            auto* report = static_cast<TfrmReport*>(r);
            reported = report->DBGridEh1->model()->rowCount();
            report->btnOk->click();
        });
        static_cast<TfrmDelStockCascade*>(d)->btnOK->click();
    });
    w.btnCheckPass->click();
    EXPECT_EQ(reported, 3);
    // All three of the batch are passed by operator 4, and 903, which was not part of it, still
    // waits.
    EXPECT_EQ(Decided(), QStringLiteral("900/2/4 901/2/4 902/2/4 903/1/0"));
    EXPECT_EQ(Members("600016SS"), 1);
    EXPECT_EQ(Text(QStringLiteral("select l_operator_no from ttradestock where l_serial_id = 10 and vc_inter_code = "
                                  "'600009SS'")),
              QStringLiteral("1"))
        << "the maker stays the member's operator";
    EXPECT_EQ(w.stbCheckCount->text(), QStringLiteral("记录数（条）：1"));
}

TEST_F(ReviewPage, WithoutATickTheUndecidedCurrentRowIsDecidedAlone)
{
    TfrmStockPool w;
    OpenPage(w);
    // Row 3 is 903, which has no batch, so its refusal needs no batch dialog. It is decided
    // because nothing is ticked and the current row still waits.
    w.DBCheckList->setCurrentIndex(w.DBCheckList->model()->index(3, 1));
    w.btnCheckRefuse->click();
    EXPECT_EQ(Decided(), QStringLiteral("900/1/0 901/1/0 902/1/0 903/3/4"));
    EXPECT_EQ(Members("600028SS"), 0);

    // Decided rows are shown on request and cannot be chosen.
    w.chkShowRefused->click();
    ASSERT_EQ(w.DBCheckList->model()->rowCount(), 4);
    w.DBCheckList->setCurrentIndex(w.DBCheckList->model()->index(3, 1));
    // The row is decided, so its tick column carries no check box and the current row does not
    // count as a choice either. Pressing pass therefore finds nothing to do and says so.
    EXPECT_FALSE(w.DBCheckList->model()->flags(w.DBCheckList->model()->index(3, 0)) & Qt::ItemIsUserCheckable);
    QString shown;
    testing_support::WhenModal([&shown](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    w.btnCheckPass->click();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("请先选择需要复核的记录."))) << shown.toStdString();
}

TEST_F(ReviewPage, AfterListingAllWaitingADecisionRefreshesThatList)
{
    // Request 904 is for pool 11, so the list of node 10 does not show it; it first appears as the
    // fifth row when all waiting requests are listed.
    Exec(QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                        "(904, 1, '1', '1')"));
    Exec(QStringLiteral("insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code, l_operator_no) values "
                        "(904, 11, '600028SS', 1)"));
    TfrmStockPool w;
    OpenPage(w);
    ASSERT_EQ(w.DBCheckList->model()->rowCount(), 4);
    w.btnCheckAllWaiting->click();
    ASSERT_EQ(w.DBCheckList->model()->rowCount(), 5);
    // Everything ticked and then inverted leaves no tick, so the tick on row 4 afterwards is the
    // only one and 904 alone is refused.
    w.btnCheckSelectAll->click();
    w.btnCheckInvert->click();
    Tick(w, 4);
    w.btnCheckRefuse->click();
    // The desk remembers that it lists all waiting requests and loads that list again after the
    // decision: four rows remain, those of pool 10.
    EXPECT_EQ(w.CheckListMode(), 2);
    EXPECT_EQ(w.DBCheckList->model()->rowCount(), 4);
    EXPECT_EQ(Text(QStringLiteral("select c_check_flag from tcheck where l_input_no = 904")), QStringLiteral("3"));
}

}  // namespace

namespace {

// The member bar on pool 10 (600000, 600036, 600519, 000001) without a grouping dimension:
// its dialogs driven through WhenModal, each report confirmed, the boxes collected.
class MemberBar : public PoolMaintenance {
protected:
    void SetUp() override
    {
        PoolMaintenance::SetUp();
        // Two members get a weight and an amount of their own, and one a memo, so that an edit or
        // a move that drops or mixes up these values shows.
        Exec(QStringLiteral("update ttradestock set en_stock_power = 0.25, l_near_amount = 300, vc_memo = '旧' where "
                            "l_serial_id = 10 and vc_inter_code = '600036SS'"));
        Exec(QStringLiteral("update ttradestock set en_stock_power = 0.5, l_near_amount = 700 where l_serial_id = 10 "
                            "and vc_inter_code = '600519SS'"));
        // Fund 1's prohibited pool, tied to the company's, holds one.
        Exec(QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code) values (42, '600048SS')"));
        // The desk is built after the rows are changed, so it loads them as they are now. It is
        // held as an optional so that a test can build it again after switching the review on.
        desk_.emplace();
        ChooseDimension(*desk_, QString());
        Select(*desk_, 30000010);
    }
    void TearDown() override
    {
        // The desk goes first, as the base TearDown takes away the skin and the back office it
        // works with.
        desk_.reset();
        PoolMaintenance::TearDown();
    }
    // Selects the member rows of these report codes.
    void Choose(const QStringList& codes)
    {
        TfrmStockPool& w = *desk_;
        QAbstractItemModel* m = w.DBStockList->model();
        QModelIndexList rows;
        // Column 0 shows the report code without the market's suffix, so tests pass 600036 and not
        // 600036SS.
        for (int r = 0; r < m->rowCount(); ++r)
            if (codes.contains(m->index(r, 0).data().toString()))
                rows << m->index(r, 0);
        // Fails when a code is not in the grid, so a test does not go on with fewer members than
        // it named.
        ASSERT_EQ(rows.size(), codes.size());
        // The cursor first: moving it moves the tree's cursor, which selects its row alone.
        w.DBStockList->setCurrentIndex(rows.front());
        // Each row is added to the selection, while setting the current index alone would keep a
        // single row.
        for (const QModelIndex& i : rows)
            w.DBStockList->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Every box answered (yes to a question), every report confirmed; what they showed.
    QStringList Answer(QPushButton* button, int boxes, int* reportLines = nullptr)
    {
        QStringList shown;
        // One handler for each window the action brings, armed before the click. Reports are
        // confirmed and noted by their caption, other boxes are closed and noted by their first
        // line, so the list shows the order in which they came.
        for (int i = 0; i < boxes; ++i)
            testing_support::WhenModal([&shown, reportLines](QWidget* box) {
                if (auto* report = qobject_cast<TfrmReport*>(box)) {
                    shown << QStringLiteral("report:") + report->Caption();
                    if (reportLines)
                        *reportLines = report->DBGridEh1->model()->rowCount();
                    report->btnOk->click();
                    return;
                }
                // What follows the first line break of the box is cut off, so tests can compare
                // the sentence exactly.
                shown << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                testing_support::CloseBox(box);
            });
        button->click();
        return shown;
    }
    QString Rows(const char* sql) { return Text(QString::fromUtf8(sql)); }
    std::optional<TfrmStockPool> desk_;
    int reportLines_ = 0;
};

TEST_F(MemberBar, AMemoEditOfThreeKeepsEachOnesWeightAndAmount)
{
    TfrmStockPool& w = *desk_;
    ASSERT_TRUE(w.btnStockModify->isVisibleTo(&w));
    Choose({QStringLiteral("600036"), QStringLiteral("600519"), QStringLiteral("000001")});
    ASSERT_EQ(w.DBStockList->selectionModel()->selectedRows().size(), 3);
    QString startMemo = QStringLiteral("unset");
    testing_support::WhenModalNamed(QStringLiteral("TradeStockModifyForm"), [&](QWidget* d) {
        auto* dialog = static_cast<TTradeStockModifyForm*>(d);
        startMemo = dialog->edtMemo->text();
        // With several members chosen their weights differ, so the dialog hides that field and
        // changes the memo alone.
        EXPECT_FALSE(dialog->edtWeight->isVisibleTo(dialog));
        // Two blanks and 201 letters go in, and 200 letters must be stored. The blanks are
        // therefore taken off before the text is cut to 200; cut first, it would keep 198 letters.
        dialog->edtMemo->setText(QStringLiteral("  ") + QString(201, QLatin1Char('m')));
        testing_support::WhenModal([this](QWidget* r) {
            reportLines_ = static_cast<TfrmReport*>(r)->DBGridEh1->model()->rowCount();
            EXPECT_EQ(static_cast<TfrmReport*>(r)->Caption(),
                      QStringLiteral("股票池修改操作分析报告（预览，点击【确定】按钮确认操作）"));
            testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); });
            static_cast<TfrmReport*>(r)->btnOk->click();
        });
        // The click is queued and not made on the spot, as OK leads on to the report and the box
        // after it; the handlers for both are already armed above.
        testing_support::ClickQueued(dialog->btnOK);
    });
    w.btnStockModify->click();
    EXPECT_EQ(startMemo, QString()) << "several members start from an empty memo";
    EXPECT_EQ(reportLines_, 3);
    const QString memo(200, QLatin1Char('m'));
    // 600000 was not chosen and keeps its empty memo. The three others have the new one, and
    // 600036 and 600519 still have their own 0.25 with 300 and 0.5 with 700.
    EXPECT_EQ(Rows("select group_concat(vc_inter_code || '/' || en_stock_power || '/' || l_near_amount || '/' || "
                   "length(vc_memo), ' ') from (select * from ttradestock where l_serial_id = 10 order by vc_inter_code)"),
              QStringLiteral("000001SZ/0/0/200 600000SS/0/0/0 600036SS/0.25/300/200 600519SS/0.5/700/200"));
    EXPECT_EQ(Text(QStringLiteral("select vc_memo from ttradestock where l_serial_id = 10 and vc_inter_code = "
                                  "'600036SS'")),
              memo);
}

TEST_F(MemberBar, AQuickDeleteAsksByNameAndGoesThroughTheReport)
{
    TfrmStockPool& w = *desk_;
    // With no row selected the desk asks for a choice and goes no further, so one box is all that
    // comes.
    w.DBStockList->selectionModel()->clear();
    QStringList shown;
    testing_support::WhenModal([&shown](QWidget* box) {
        shown << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        testing_support::CloseBox(box);
    });
    w.btnQuickDelete->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("请先选中需要删除的证券!")});

    Choose({QStringLiteral("600036")});
    // Three windows follow each other: the question, the report and the closing message. One
    // member is asked for by name and code, several by their number.
    shown = Answer(w.btnQuickDelete, 3);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("确实要删除股票 招商银行(600036) 吗?"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("report:股票池删除操作分析报告（预览，点击【确定】按钮确认操作）"));
    EXPECT_EQ(shown[2], QStringLiteral("证券已删除!"));
    EXPECT_EQ(Rows("select count(*) from ttradestock where l_serial_id = 10"), QStringLiteral("3"));
    EXPECT_EQ(w.stbCount->text(), QStringLiteral("记录数（条）: 3")) << "the members were reloaded";

    // The grid was loaded again after the first deletion, so the rows are chosen afresh. Two of
    // the three remaining members go and one is left.
    Choose({QStringLiteral("600519"), QStringLiteral("000001")});
    shown = Answer(w.btnQuickDelete, 3);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[0], QStringLiteral("确实要删除所选中的2只股票吗?"));
    EXPECT_EQ(Rows("select count(*) from ttradestock where l_serial_id = 10"), QStringLiteral("1"));
}

struct MoveCase {
    const char* name;
    int source;  // pool node serial
    const char* code;
    // Added to 30000000 to find the node, so a value that undoes this sum can reach a node that is
    // no pool.
    int target;       // pool serial picked in the transfer dialog
    const char* box;  // the refusal
};

class MoveRefusals : public MemberBar, public ::testing::WithParamInterface<MoveCase> { };

// The transfer dialog stays open after a refusal and nothing moves.
TEST_P(MoveRefusals, KeepTheDialogOpenAndTheMembersWhereTheyAre)
{
    const MoveCase& c = GetParam();
    TfrmStockPool& w = *desk_;
    Select(w, 30000000 + c.source);
    Choose({QString::fromLatin1(c.code)});
    QString shown;
    bool open = false;
    testing_support::WhenModalNamed(QStringLiteral("frmTradeTypes"), [&](QWidget* d) {
        auto* dialog = static_cast<TfrmTradeTypes*>(d);
        // The dialog already lists the member chosen on the desk, with its report code in column
        // 1.
        EXPECT_EQ(dialog->GridMoveStock->item(0, 1)->text(), QString::fromLatin1(c.code));
        QStandardItem* node = dialog->tvTarget->NodeOf(30000000 + c.target);
        ASSERT_NE(node, nullptr);
        dialog->tvTarget->setCurrentIndex(node->index());
        // The refusal opens inside the click on OK, so its handler is armed first; the dialog is
        // still there afterwards and is ended by Cancel.
        testing_support::WhenModal(
            [&shown](QWidget* box) {
                shown = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                testing_support::CloseBox(box);
            },
            d);
        dialog->btnOK->click();
        open = dialog->isVisible();
        dialog->btnCancel->click();
    });
    // Every pool's members as one text, compared after the attempt, so a member that left its pool
    // or turned up in another would be seen.
    const QString before = Rows("select group_concat(l_serial_id || vc_inter_code) from ttradestock");
    w.btnStockMove->click();
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, QString::fromUtf8(c.box));
    EXPECT_EQ(Rows("select group_concat(l_serial_id || vc_inter_code) from ttradestock"), before);
}

// The last case reaches the company node: 30000000 + (-30000000 + 1) = 1. A node is chosen there,
// but no pool. The others name the same pool, a pool and its sub-pool 11, and fund pool 42 with
// the company pool 32 it depends on.
INSTANTIATE_TEST_SUITE_P(StockPool, MoveRefusals,
                         ::testing::Values(MoveCase{"IntoTheSamePool", 10, "600036", 10, "目标股票池和源股票池相同"},
                                           MoveCase{"IntoItsOwnSubPool", 10, "600036", 11,
                                                    "不允许在上下级股票池之间进行证券移动"},
                                           MoveCase{"FromAFundPoolToTheCompanyPoolItHangsOn", 42, "600048", 32,
                                                    "不允许在所属账户级和公司级股票池之间进行证券移动"},
                                           MoveCase{"NoPoolPicked", 10, "600036", -30000000 + 1, "请选择目标股票池!"}),
                         testing_support::ByName());

TEST_F(MemberBar, AMoveInReviewTakesOneBatchPerSecurity)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 30402"));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    // SetUp built the desk while the review was off, so it is built again after the parameters are
    // reloaded, and the dimension and the pool are chosen anew.
    desk_.emplace();
    ChooseDimension(*desk_, QString());
    Select(*desk_, 30000010);
    TfrmStockPool& w = *desk_;
    Choose({QStringLiteral("600036"), QStringLiteral("600519"), QStringLiteral("000001")});
    QStringList shown;
    testing_support::WhenModalNamed(QStringLiteral("frmTradeTypes"), [&](QWidget* d) {
        auto* dialog = static_cast<TfrmTradeTypes*>(d);
        dialog->tvTarget->setCurrentIndex(dialog->tvTarget->NodeOf(30000030)->index());
        // The report is confirmed from within its handler, and the message that follows it has its
        // own handler armed just before, so the two texts are collected in order.
        testing_support::WhenModal(
            [&shown](QWidget* r) {
                shown << static_cast<TKwForm*>(r)->Caption();
                testing_support::WhenModal([&shown](QWidget* box) {
                    shown << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                    testing_support::CloseBox(box);
                });
                static_cast<TfrmReport*>(r)->btnOk->click();
            },
            d);
        testing_support::ClickQueued(dialog->btnOK);
    });
    w.btnStockMove->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("股票池转移操作分析报告（预览，点击【确定】按钮确认操作）"),
                                  QStringLiteral("证券已转移,需要复核!")}));
    // One request per security, each under a batch number of its own; nothing moved yet.
    // (the demo desk's dimension requests, trade type "A", aside)
    EXPECT_EQ(Rows("select group_concat(vc_inter_code || '/' || l_origin_serial_id || '>' || l_serial_id, ' ') from "
                   "(select * from tchecktradestock where c_trade_type <> 'A' order by vc_inter_code)"),
              QStringLiteral("000001SZ/10>30 600036SS/10>30 600519SS/10>30"));
    // Three different batches, so that each security's move can be decided apart from the others.
    // Rows whose batch is empty or still the sequence's name as text are not counted.
    EXPECT_EQ(Rows("select count(distinct vc_batch_no) from tchecktradestock where vc_batch_no <> '' and "
                   "upper(vc_batch_no) <> 'SEQCHECKINPUTNO.CURRVAL' and c_trade_type <> 'A'"),
              QStringLiteral("3"));
    // Pool 10 keeps its four members until the requests are decided.
    EXPECT_EQ(Rows("select count(*) from ttradestock where l_serial_id = 10"), QStringLiteral("4"));
}

TEST_F(MemberBar, AMovedMemberLeavesItsPoolForTheTarget)
{
    TfrmStockPool& w = *desk_;
    Choose({QStringLiteral("600519")});
    testing_support::WhenModalNamed(QStringLiteral("frmTradeTypes"), [&](QWidget* d) {
        auto* dialog = static_cast<TfrmTradeTypes*>(d);
        dialog->tvTarget->setCurrentIndex(dialog->tvTarget->NodeOf(30000030)->index());
        testing_support::WhenModal(
            [](QWidget* r) {
                testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); });
                static_cast<TfrmReport*>(r)->btnOk->click();
            },
            d);
        testing_support::ClickQueued(dialog->btnOK);
    });
    w.btnStockMove->click();
    // One row must come back, from pool 30: the member has left pool 10, and its weight of 0.5 and
    // amount of 700 have gone with it.
    EXPECT_EQ(Rows("select group_concat(l_serial_id || '/' || en_stock_power || '/' || l_near_amount, ' ') from "
                   "ttradestock where vc_inter_code = '600519SS' and l_serial_id in (10, 30)"),
              QStringLiteral("30/0.5/700"));
    EXPECT_EQ(w.stbCount->text(), QStringLiteral("记录数（条）: 3"));
}

}  // namespace

namespace {

// The multi-pool dialogs: securities typed into the code box, pools ticked by a click.
class MultiPool : public MemberBar {
protected:
    static void Type(TfrmMultiStockBase* d, const char* code)
    {
        // The memo field is used only by a dialog that has one, as the same helper fills the
        // dialogs for adding and for deleting.
        if (d->edtMemo)
            d->edtMemo->setText(QStringLiteral("批量"));
        d->fmStockCode->SetInterCode(QString::fromLatin1(code));
        d->btnAdd->click();
    }
    static void Tick(TfrmMultiStockBase* d, qint64 node)
    {
        QStandardItem* item = d->tvPool->NodeOf(node);
        ASSERT_NE(item, nullptr) << node;
        // The pool tree ticks on a click, so the signal is sent directly; making the node current
        // would not tick it.
        emit d->tvPool->clicked(item->index());
    }
    // Runs the desk's button with the dialog filled by Fill and confirmed, the report
    // confirmed; the lines the report showed and the boxes after it.
    void Run(QPushButton* button, const QString& dialogName, const std::function<void(TfrmMultiStockBase*)>& Fill)
    {
        // The report and the message come one after the other once OK is pressed, so each handler
        // arms the next before it presses its button.
        testing_support::WhenModalNamed(dialogName, [this, Fill](QWidget* d) {
            auto* dialog = static_cast<TfrmMultiStockBase*>(d);
            Fill(dialog);
            testing_support::WhenModal([this](QWidget* r) {
                auto* report = qobject_cast<TfrmReport*>(r);
                ASSERT_TRUE(report) << r->objectName().toStdString();
                reportLines_ = report->DBGridEh1->model()->rowCount();
                QAbstractItemModel* lines = report->DBGridEh1->model();
                // Columns 2 to 5 make one text per line: security, pool, result and reason. The
                // texts are sorted afterwards, so tests compare what was reported and not in which
                // order.
                for (int i = 0; i < reportLines_; ++i)
                    reportTexts_ << lines->index(i, 2).data().toString() + QLatin1Char('/') +
                                        lines->index(i, 3).data().toString() + QLatin1Char('/') +
                                        lines->index(i, 4).data().toString() + QLatin1Char('/') +
                                        lines->index(i, 5).data().toString();
                reportTexts_.sort();
                testing_support::WhenModal([this](QWidget* box) {
                    boxes_ << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                    testing_support::CloseBox(box);
                });
                report->btnOk->click();
            });
            testing_support::ClickQueued(dialog->btnOK);
        });
        button->click();
    }
    QStringList boxes_;
    QStringList reportTexts_;
};

TEST_F(MultiPool, TwoPoolsAndThreeSecuritiesMakeSixRecords)
{
    TfrmStockPool& w = *desk_;
    ASSERT_TRUE(w.btnStockAdd->isVisibleTo(&w));
    QStringList lines;
    Run(w.btnStockAdd, QStringLiteral("frmMultiStockAdd"), [&lines](TfrmMultiStockBase* d) {
        Type(d, "600009SS");
        Type(d, "600016SS");
        Type(d, "600016SS");  // a second time keeps one line
        Type(d, "600028SS");
        // Four entries make three lines, as the second 600016SS is taken as the one already there.
        EXPECT_EQ(d->DBStockList->rowCount(), 3);
        // "全部选中" ticks the pools only; then all cancelled and two ticked by hand.
        d->pmTree->actions().at(0)->trigger();
        EXPECT_EQ(d->StateOf(d->tvPool->NodeOf(1)), -1) << "the company node has no box";
        EXPECT_EQ(d->StateOf(d->tvPool->NodeOf(30000030)), 1);
        d->pmTree->actions().at(1)->trigger();
        Tick(d, 30000030);
        Tick(d, 30000040);
        // The company node has no box, so this click ticks nothing. Two pools and three securities
        // remain, which makes the six lines of the report.
        Tick(d, 1);
        // Copied while the dialog is open, since it is gone when the checks below run.
        lines = d->StockLines;
    });
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.value(0).endsWith(QStringLiteral("|批量|600009SS|0|0"))) << lines.value(0).toStdString();
    EXPECT_EQ(reportLines_, 6);
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("证券已添加!")});
    EXPECT_EQ(Rows("select group_concat(l_serial_id || vc_inter_code || vc_memo, ' ') from (select * from ttradestock "
                   "where l_serial_id in (30, 40) and vc_inter_code in ('600009SS', '600016SS', '600028SS') order by "
                   "l_serial_id, vc_inter_code)"),
              QStringLiteral("30600009SS批量 30600016SS批量 30600028SS批量 40600009SS批量 40600016SS批量 40600028SS批量"));
}

TEST_F(MultiPool, ADeletionInReviewTakesOneBatchForTheRun)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 30402"));
    RefreshMemStore(QStringLiteral("tsysparameter"));
    // Built again, as the desk from SetUp was opened with the review off.
    desk_.emplace();
    TfrmStockPool& w = *desk_;
    Run(w.btnStockDelete, QStringLiteral("frmMultiStockDel"), [](TfrmMultiStockBase* d) {
        Type(d, "600036SS");
        Type(d, "600519SS");
        // Two securities in two pools make four report lines. 600519 is not in pool 11, so that
        // line is refused with its reason and three requests are left.
        Tick(d, 30000010);
        Tick(d, 30000011);
    });
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("证券已删除，需要复核!")});
    QStringList expected{QStringLiteral("600036/公司股票池/删除/"), QStringLiteral("600519/公司股票池/删除/"),
                         QStringLiteral("600036/核心池/删除/"),
                         QStringLiteral("600519/核心池/无法删除/删除操作失败，该证券不存在")};
    expected.sort();
    EXPECT_EQ(reportTexts_, expected);
    EXPECT_EQ(Rows("select count(*) || '/' || count(distinct vc_batch_no) from tchecktradestock t join tcheck c on "
                   "c.l_input_no = t.l_input_no where c.c_input_flag = '2' and vc_batch_no <> '' and "
                   "upper(vc_batch_no) <> 'SEQCHECKINPUTNO.CURRVAL'"),
              QStringLiteral("3/1"))
        << "600036 in both pools, 600519 in pool 10, one batch";
    EXPECT_EQ(Rows("select count(*) from ttradestock where l_serial_id = 10"), QStringLiteral("4"));
}

struct RefusalCase {
    const char* name;
    bool adding;
    bool withSecurity;
    const char* box;
};

class MultiPoolRefusals : public MemberBar, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(MultiPoolRefusals, KeepTheDialogOpen)
{
    const RefusalCase& c = GetParam();
    std::unique_ptr<TfrmMultiStockBase> d;
    // Both dialogs are built directly over the desk, without its buttons, and driven through their
    // common base.
    if (c.adding)
        d = std::make_unique<TfrmMultiStockAdd>(&*desk_);
    else
        d = std::make_unique<TfrmMultiStockDel>(&*desk_);
    d->show();
    // The securities are checked before the pools, so a case that is to reach the refusal for a
    // missing pool must enter one first.
    if (c.withSecurity) {
        d->fmStockCode->SetInterCode(QStringLiteral("600036SS"));
        d->btnAdd->click();
    }
    QString shown;
    testing_support::WhenModal([&shown](QWidget* box) {
        shown = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        testing_support::CloseBox(box);
    });
    // A direct click is enough here: the refusal opens inside it, and no further window follows.
    d->btnOK->click();
    EXPECT_EQ(shown, QString::fromUtf8(c.box));
    EXPECT_TRUE(d->isVisible());
}

INSTANTIATE_TEST_SUITE_P(StockPool, MultiPoolRefusals,
                         ::testing::Values(RefusalCase{"AddWithoutSecurity", true, false, "请加入待添加的证券代码!"},
                                           RefusalCase{"AddWithoutPool", true, true, "请选择待添加股票的股票池!"},
                                           RefusalCase{"DeleteWithoutSecurity", false, false, "请加入待删除的证券代码!"},
                                           RefusalCase{"DeleteWithoutPool", false, true, "请选择待删除股票的股票池!"}),
                         testing_support::ByName());

}  // namespace

namespace {

// Grouped by the industry dimension the grid's rows are groups and members mixed: the
// member a row shows is the one changed.
TEST_F(MemberBar, UnderADimensionTheChosenRowsMemberIsTheOneEdited)
{
    TfrmStockPool& w = *desk_;
    ChooseDimension(w, QStringLiteral("1"));
    Select(w, 30000010);
    w.show();
    // The members hang below their groups, so the groups are opened before the rows are searched
    // for 600036.
    w.kwtrqrystock->FullExpand(true);
    {
        QAbstractItemModel* m = w.DBStockList->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QStringLiteral("600036")) {
                // Scrolled into view first, because a cell outside the viewport has no place to
                // click on. The real mouse click moves the current row as a user would.
                w.DBStockList->scrollTo(m->index(r, 0));
                QTest::mouseClick(w.DBStockList->viewport(), Qt::LeftButton, {},
                                  w.DBStockList->visualRect(m->index(r, 0)).center());
                ASSERT_EQ(w.DBStockList->currentIndex().row(), r);
            }
    }
    testing_support::WhenModalNamed(QStringLiteral("TradeStockModifyForm"), [](QWidget* d) {
        auto* dialog = static_cast<TTradeStockModifyForm*>(d);
        // This memo was given to 600036 alone in SetUp, so it shows that the dialog took the
        // member of the clicked row and not the one with the same number in an ungrouped list.
        EXPECT_EQ(dialog->edtMemo->text(), QStringLiteral("旧"));
        dialog->edtMemo->setText(QStringLiteral("新"));
        testing_support::WhenModal([](QWidget* r) {
            testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); });
            static_cast<TfrmReport*>(r)->btnOk->click();
        });
        testing_support::ClickQueued(dialog->btnOK);
    });
    w.btnStockModify->click();
    // The new memo must be found on 600036SS and on no other member of the pool.
    EXPECT_EQ(Rows("select group_concat(vc_inter_code, ' ') from ttradestock where l_serial_id = 10 and vc_memo = '新'"),
              QStringLiteral("600036SS"));
}

}  // namespace

namespace {

// The pool bar's export over company pool 10 (600000, 600036, 600519, 000001), its sub-pool
// 11 (600036) and 11's sub-pool 12 (none), read back through the workbook reader.
class PoolExport : public PoolMaintenance {
protected:
    void SetUp() override
    {
        PoolMaintenance::SetUp();
        // Pools 11 and 12 are emptied first, so their contents do not depend on the demo data: 11
        // then holds one member and 12 none.
        Exec(QStringLiteral("delete from ttradestock where l_serial_id in (11, 12)"));
        Exec(QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code) values (11, '600036SS')"));
        // The memo has a comma and quotes in it, which must come back from the file unchanged; the
        // date and time are set to fixed values for the standard layout.
        Exec(QStringLiteral("update ttradestock set vc_memo = '长期, \"核心\"', l_add_date = 20261201, l_add_time = 93005 "
                            "where l_serial_id = 10 and vc_inter_code = '600036SS'"));
        desk_.emplace();
        ChooseDimension(*desk_, QString());
        Select(*desk_, 30000010);
        file_ = dir_.filePath(QStringLiteral("池.xlsx"));
    }
    void TearDown() override
    {
        desk_.reset();
        PoolMaintenance::TearDown();
    }
    // The export of this kind and layout through the dialog's run; the boxes it showed.
    QStringList Export(QRadioButton* TfrmStockPoolExp::*kind, bool importLayout)
    {
        // The export is run straight on a file name, so the save dialog takes no part; one box is
        // expected at the end, whether it reports success or a refusal.
        TfrmStockPoolExp dialog(&*desk_);
        (dialog.*kind)->setChecked(true);
        (importLayout ? dialog.rbImportLayout : dialog.rbStandardLayout)->setChecked(true);
        QStringList shown;
        testing_support::WhenModal([&shown](QWidget* box) {
            shown << testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        dialog.ExportTo(file_);
        return shown;
    }
    std::vector<TWorkbookSheet> Sheets() const { return ReadWorkbook(file_); }
    static QStringList Row(std::initializer_list<const char*> cells)
    {
        QStringList row;
        for (const char* c : cells)
            row << QString::fromUtf8(c);
        return row;
    }

    std::optional<TfrmStockPool> desk_;
    QTemporaryDir dir_;
    QString file_;
};

// The headings of the import layout, where the third column has none. They serve twice: as the
// expected first row of an export and as the heading of the workbooks the import tests write.
const QStringList kImportTitles{QStringLiteral("证券名称"), QStringLiteral("证券代码"), QString(),
                                QStringLiteral("市场名称"), QStringLiteral("备注")};

// Reached from the pool bar: the dialog, the save dialog, the export, its box; the kind and
// layout chosen are the operator's next time.
TEST_F(PoolExport, ThePoolBarWritesTheNodesMembersOnOneSheetInTheImportLayout)
{
    TfrmStockPool& w = *desk_;
    ASSERT_TRUE(w.btnPoolExport->isVisibleTo(&w));
    QStringList shown;
    testing_support::WhenModalNamed(QStringLiteral("frmStockPoolExp"), [&](QWidget* d) {
        auto* dialog = static_cast<TfrmStockPoolExp*>(d);
        // These are the choices of an operator who has stored none: the members on one sheet, in
        // the import layout.
        EXPECT_TRUE(dialog->rbExport->isChecked());
        EXPECT_TRUE(dialog->rbImportLayout->isChecked());
        EXPECT_TRUE(dialog->memoNote->toHtml().contains(QStringLiteral("导入需要模式")));
        dialog->rbExport->setChecked(true);
        testing_support::WhenModal(
            [&](QWidget* f) {
                auto* files = qobject_cast<QFileDialog*>(f);
                ASSERT_NE(files, nullptr);
                EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("Excel 工作簿 (*.xlsx)")});
                // The closing box of the export is armed before the file dialog is accepted, as
                // the writing starts from there.
                testing_support::WhenModal([&shown](QWidget* box) {
                    shown << testing_support::BoxText(box);
                    testing_support::CloseBox(box);
                });
                // Without the extension: the export gives it.
                testing_support::ChooseFile(files, dir_.filePath(QStringLiteral("池")));
                static_cast<QDialog*>(files)->accept();
            },
            d);
        dialog->btnOK->click();
        // The layout is changed after the export has run and the dialog is then cancelled. The
        // file still has the import layout, while the stored setting is the standard one.
        dialog->rbStandardLayout->setChecked(true);
        dialog->btnCancel->click();
    });
    w.btnPoolExport->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("导出完成."))) << shown[0].toStdString();
    const std::vector<TWorkbookSheet> sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    // The market is written as its number, 1 or 2, and a row without a memo ends after four cells.
    // 600036 stands there twice, once for pool 10 with its memo and once for the sub-pool 11
    // without, as both go to the one sheet.
    const std::vector<QStringList> expected{
        kImportTitles,
        Row({"平安银行", "000001", "", "2"}),
        Row({"浦发银行", "600000", "", "1"}),
        Row({"招商银行", "600036", "", "1", "长期, \"核心\""}),
        Row({"贵州茅台", "600519", "", "1"}),
        Row({"招商银行", "600036", "", "1"}),
    };
    EXPECT_EQ(sheets[0].Rows, expected);

    QString kind, layout;
    GetOperatorParam(QStringLiteral("uStockPoolExp"), QStringLiteral("ExpType"), QString(), kind);
    GetOperatorParam(QStringLiteral("uStockPoolExp"), QStringLiteral("ExpPara"), QString(), layout);
    EXPECT_EQ(kind + QLatin1Char('/') + layout, QStringLiteral("1/2")) << "the settings as the dialog closed";
    TfrmStockPoolExp again(&w);
    EXPECT_TRUE(again.rbStandardLayout->isChecked());
}

// A sheet per pool of the node, named after it, the pool without members left out; the
// standard layout writes the grid's columns with names, dates, times and markets spelled out.
TEST_F(PoolExport, APoolPerSheetInTheStandardLayout)
{
    // Three pools belong to the node, but pool 12 is empty, so two sheets come out.
    const QStringList shown = Export(&TfrmStockPoolExp::rbExportByPool, false);
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(shown[0].startsWith(QStringLiteral("导出完成."))) << shown[0].toStdString();
    const std::vector<TWorkbookSheet> sheets = Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("公司股票池"));
    EXPECT_EQ(sheets[1].Name, QStringLiteral("核心池"));
    const QStringList titles{QStringLiteral("证券名称"), QStringLiteral("交易市场"), QStringLiteral("有持仓"),
                             QStringLiteral("证券代码"), QStringLiteral("备注"),     QStringLiteral("操作员"),
                             QStringLiteral("添加日期"), QStringLiteral("添加时间")};
    ASSERT_EQ(sheets[0].Rows.size(), 5u);
    EXPECT_EQ(sheets[0].Rows[0], titles);
    // Compared in two parts that leave out column 2, the one telling whether the security is held.
    EXPECT_EQ(sheets[0].Rows[3].mid(0, 2), (QStringList{QStringLiteral("招商银行"), QStringLiteral("上海")}));
    EXPECT_EQ(sheets[0].Rows[3].mid(3),
              (QStringList{QStringLiteral("600036SS"), QStringLiteral("长期, \"核心\""), QStringLiteral("王芳"),
                           QStringLiteral("2026-12-01"), QStringLiteral("09:30:05")}));
    ASSERT_EQ(sheets[1].Rows.size(), 2u);
    EXPECT_EQ(sheets[1].Rows[1].value(3), QStringLiteral("600036SS"));
}

// Every pool of every visible type, company, fund and layer, a sheet each when it has members.
TEST_F(PoolExport, AllPoolsGoToSheetsOfTheirOwn)
{
    Export(&TfrmStockPoolExp::rbExportAll, true);
    QStringList names;
    for (const TWorkbookSheet& s : Sheets())
        names << s.Name;
    // Company pools come first, then those of the funds, then those with fund -999. The join
    // leaves out pools without members, and distinct brings each pool down to one row however many
    // members it has.
    const QString expected = Text(QStringLiteral(
        "select group_concat(vc_trade_name, '|') from (select distinct a.vc_trade_name, a.l_fund_id, a.l_serial_id from "
        "ttradetypes a join ttradestock m on m.l_serial_id = a.l_serial_id where a.c_trade_type = '5' order by case when "
        "a.l_fund_id = -1 then 0 when a.l_fund_id = -999 then 2 else 1 end, a.l_fund_id, a.l_serial_id)"));
    EXPECT_EQ(names.join(QLatin1Char('|')), expected);
    // Two empty lists would be equal as well, so a least number of sheets is asked for.
    EXPECT_GE(names.size(), 5);
}

struct RefusedPoolNames {
    const char* name;
    QString renamed;  // pool 11's new name
    QString box;
};

class PoolExportRefusals : public PoolExport, public ::testing::WithParamInterface<RefusedPoolNames> { };

// A pool name a sheet cannot take, or taken twice, stops a per-pool export before anything
// is written.
TEST_P(PoolExportRefusals, StopTheExportAndWriteNothing)
{
    Exec(QStringLiteral("update ttradetypes set vc_trade_name = '%1' where l_serial_id = 11").arg(GetParam().renamed));
    // The sheets are to be named after the pools, and every name is checked before the file is
    // begun, so a bad name of pool 11 also keeps pool 10 from being written.
    const QStringList shown = Export(&TfrmStockPoolExp::rbExportByPool, true);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(GetParam().box)) << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(file_));
    // Hidden files count too, so no half-written or temporary file may be left in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A slash is one of the characters a sheet name may not have, 32 letters are the first length over
// the 31 allowed, and the third name is that of pool 10, so two sheets would share it.
INSTANTIATE_TEST_SUITE_P(
    PoolExport, PoolExportRefusals,
    ::testing::Values(RefusedPoolNames{"slash", QStringLiteral("核心/池"),
                                       QStringLiteral("维度名称(核心/池)存在特殊字符(/ \\ * [ 或 ]),无法导出")},
                      RefusedPoolNames{"long", QString(32, QLatin1Char('p')),
                                       QStringLiteral("维度名称(") + QString(32, QLatin1Char('p')) +
                                           QStringLiteral(")超出31个字符,无法导出")},
                      RefusedPoolNames{"taken", QStringLiteral("公司股票池"),
                                       QStringLiteral("存在同名维度(公司股票池),无法导出")}),
    testing_support::ByName{});

// "取消" during an export asks, and a yes stops it between rows, leaving no file.
TEST_F(PoolExport, AStoppedExportLeavesNoFile)
{
    // Pool 12, below the chosen node, is filled with every security on file, so the export has
    // enough rows to be interrupted while it writes.
    Exec(QStringLiteral("insert or ignore into ttradestock (l_serial_id, vc_inter_code) select 12, vc_inter_code from "
                        "tstockinfo"));
    ASSERT_GT(Text(QStringLiteral("select count(*) from ttradestock where l_serial_id = 12")).toInt(), 10);
    TfrmStockPoolExp dialog(&*desk_);
    dialog.rbExport->setChecked(true);
    QStringList shown;
    // The question is answered with yes, and it is the one box that comes: a stopped export does
    // not report that it has finished.
    testing_support::WhenModal([&shown](QWidget* box) {
        shown << testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    // The click lands while the rows are written, when the export serves the user.
    QTimer::singleShot(0, dialog.btnCancel, &QPushButton::click);
    EXPECT_FALSE(dialog.ExportTo(file_));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("确实要中断导出吗?"))) << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(file_));
    // The dialog must be ready for another run after the stop.
    EXPECT_FALSE(dialog.Running());
}

}  // namespace

namespace {

// The import into company pool 10 (000001, 600000, 600036 with a memo, 600519) from workbooks
// the test writes through the workbook layer; the report confirmed, every box collected.
class PoolImport : public PoolExport {
protected:
    // A workbook of sheets (name, rows after the heading).
    QString Workbook(const char* name, const std::vector<std::pair<QString, std::vector<QStringList>>>& sheets)
    {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        TWorkbookWriter book(path);
        for (const auto& [sheetName, rows] : sheets) {
            const int sheet = book.AddSheet(sheetName);
            for (int c = 0; c < kImportTitles.size(); ++c)
                book.WriteText(sheet, 0, c, kImportTitles[c]);
            // The rows start below the heading, hence the 1 added to each. The cells are written
            // as text, because 000001 written as a number would lose its zeros.
            for (size_t r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    book.WriteText(sheet, int(r) + 1, c, rows[r][c], TWorkbookWriter::Text);
        }
        // Written out before the path is given back, so the import finds a finished file.
        book.Save();
        return path;
    }
    // The import dialog over the selected pool in this mode and way; OK; what the Boxes
    // windows it opened showed.
    QStringList Import(QRadioButton* TfrmStockPoolImp::*mode, bool replace, const QString& path, int Boxes,
                       const std::function<void(TfrmStockPoolImp&)>& Tweak = {})
    {
        TTradeStockConfig config;
        // The configuration the desk would give for pool 10, with the check for excluding pools
        // off, here and in the dialog below, so that no member is refused or removed on account of
        // another pool.
        config.TradeTypeFilter = QStringLiteral("5");
        config.CheckMutex = false;
        TfrmStockPoolImp dialog(config, QStringLiteral("10"), &*desk_);
        (dialog.*mode)->setChecked(true);
        (replace ? dialog.rbReplace : dialog.rbAppend)->setChecked(true);
        dialog.chkDeleteMutex->setChecked(false);
        dialog.edtPath->setText(path);
        // Runs after the standard choices are made, so a test can change any of them.
        if (Tweak)
            Tweak(dialog);
        QStringList shown;
        // One handler for each window expected. A report is noted with its number of lines and a
        // pool choice with the names it offers, and both are confirmed as they stand.
        for (int i = 0; i < Boxes; ++i)
            testing_support::WhenModal([&shown](QWidget* box) {
                if (auto* report = qobject_cast<TfrmReport*>(box)) {
                    shown << QStringLiteral("report:") + QString::number(report->DBGridEh1->model()->rowCount());
                    report->btnOk->click();
                    return;
                }
                if (auto* select = qobject_cast<TfrmImpPoolSelect*>(box)) {
                    shown << QStringLiteral("select:") + select->CheckedItems().join(QLatin1Char(','));
                    select->btnOK->click();
                    return;
                }
                shown << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                testing_support::CloseBox(box);
            });
        dialog.btnOKClick();
        return shown;
    }
    QString Members(int pool)
    {
        // Each member reads as code and memo, so 600000SS/ is a member without one; the inner
        // select puts them in the order of their codes.
        return Text(QStringLiteral("select group_concat(vc_inter_code || '/' || vc_memo, ' ') from (select * from "
                                   "ttradestock where l_serial_id = %1 order by vc_inter_code)")
                        .arg(pool));
    }
};

TEST_F(PoolImport, SinglePoolAppendsAndReplaces)
{
    // The blanks round a code are dropped, and the market may be given as its number or its name.
    // The last two rows lack the market or the code and are passed over.
    const QString file = Workbook(
        "一.xlsx",
        {{QStringLiteral("任意"),
          {{QStringLiteral("中国石化"), QStringLiteral(" 600028 "), QString(), QStringLiteral("1"), QStringLiteral("新进")},
           {QStringLiteral("招商银行"), QStringLiteral("600036"), QString(), QStringLiteral("上海"), QStringLiteral("改过")},
           {QStringLiteral("无市场"), QStringLiteral("600016")},
           {QStringLiteral("无代码"), QString(), QString(), QStringLiteral("1")}}}});
    Import(&TfrmStockPoolImp::rbSinglePool, false, file, 1);
    EXPECT_EQ(Members(10), QStringLiteral("000001SZ/ 600000SS/ 600028SS/新进 600036SS/长期, \"核心\" 600519SS/"))
        << "appended; the present one kept as it was, rows without market or code skipped";
    // The pool keeps the file it was filled from, which is the path an import by stored paths
    // reads later.
    EXPECT_EQ(Text(QStringLiteral("select vc_file_path from ttradetypes where l_serial_id = 10")), file);

    Import(&TfrmStockPoolImp::rbSinglePool, true, file, 1);
    EXPECT_EQ(Members(10), QStringLiteral("600028SS/新进 600036SS/改过"))
        << "replaced: the pool holds what the file holds, the present one with the file's memo";
}

// A begin date kept as a date cell of the workbook is its day, not the cell's serial: a day to
// come puts the member among the pool's members not yet in force.
TEST_F(PoolImport, ADateCellIsItsDay)
{
    const QString path = dir_.filePath(QStringLiteral("日期.xlsx"));
    {
        TWorkbookWriter book(path);
        const int sheet = book.AddSheet(QStringLiteral("任意"));
        const QStringList row{QStringLiteral("中国石化"), QStringLiteral("600028"), QString(), QStringLiteral("1"),
                              QStringLiteral("新进")};
        for (int c = 0; c < row.size(); ++c) {
            book.WriteText(sheet, 0, c, kImportTitles.value(c));
            book.WriteText(sheet, 1, c, row[c], TWorkbookWriter::Text);
        }
        TWorkbookWriter::TCellLook day;
        day.NumberFormat = "yyyy-mm-dd";
        // Workbooks count days: 72321 is 1 January 2098, so 72322 is the day after. It lies far
        // ahead, which keeps the member out of force whatever day the test runs on.
        book.WriteNumber(sheet, 1, 5, 72322, day);  // 2098-01-02
        book.Save();
    }
    Import(&TfrmStockPoolImp::rbSinglePool, false, path, 1);
    // Found among the members not yet in force and, below, not among the present ones. A cell
    // taken as the bare number 72322 would not have been read as that day.
    EXPECT_EQ(Text(QStringLiteral("select count(*) from tinvalidtradestock where l_serial_id = 10 and vc_inter_code = "
                                  "'600028SS'")),
              QStringLiteral("1"));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradestock where l_serial_id = 10 and vc_inter_code = "
                                  "'600028SS'")),
              QStringLiteral("0"));
}

// "检查股票池的股票数量限制" holds the pool to its limit: of two new members only one fits.
TEST_F(PoolImport, TheCountCheckHoldsThePoolToItsLimit)
{
    // Pool 10 has four members, so a limit of 5 leaves room for one.
    Exec(QStringLiteral("update ttradetypes set l_max_amount = 5 where l_serial_id = 10"));
    const QString file = Workbook("限.xlsx", {{QStringLiteral("任意"),
                                               {{QString(), QStringLiteral("600028"), QString(), QStringLiteral("1")},
                                                {QString(), QStringLiteral("600009"), QString(), QStringLiteral("1")}}}});
    const QStringList shown = Import(&TfrmStockPoolImp::rbSinglePool, false, file, 1,
                                     [](TfrmStockPoolImp& d) { d.chkCheckCount->setChecked(true); });
    // Both rows reach the report, but the pool takes one of them and ends at five.
    EXPECT_EQ(shown.value(0), QStringLiteral("report:2"));
    EXPECT_EQ(Text(QStringLiteral("select count(*) from ttradestock where l_serial_id = 10")), QStringLiteral("5"));
}

// By stored paths: each chosen pool reads its own file; a missing file and a text file are
// passed over without a word.
TEST_F(PoolImport, StoredPathsReadTheFilesThereAreAndSkipTheRest)
{
    const QString file = Workbook(
        "存.xlsx", {{QStringLiteral("任意"), {{QString(), QStringLiteral("600028"), QString(), QStringLiteral("1")}}}});
    Exec(QStringLiteral("update ttradetypes set vc_file_path = '%1' where l_serial_id = 10").arg(file));
    Exec(QStringLiteral("update ttradetypes set vc_file_path = '%1' where l_serial_id = 11")
             .arg(dir_.filePath(QStringLiteral("不在.xlsx"))));
    Exec(QStringLiteral("update ttradetypes set vc_file_path = '%1' where l_serial_id = 12")
             .arg(dir_.filePath(QStringLiteral("池.txt"))));
    const QStringList shown = Import(&TfrmStockPoolImp::rbByPath, false, QString(), 2);
    // The three pools are all offered, whatever their files are like; it is while reading that the
    // missing file and the text file drop out, so the report has the single line of pool 10.
    EXPECT_EQ(shown.value(0), QStringLiteral("select:公司股票池,核心池,重点池"));
    EXPECT_EQ(shown.value(1), QStringLiteral("report:1"));
    EXPECT_EQ(Members(10), QStringLiteral("000001SZ/ 600000SS/ 600028SS/ 600036SS/长期, \"核心\" 600519SS/"));
}

struct ImportRefusal {
    const char* name;
    const char* file;  // written with a heading only, unless ".txt"
    QString box;
};

class PoolImportRefusals : public PoolImport, public ::testing::WithParamInterface<ImportRefusal> { };

// What cannot be read is told, and nothing changes.
TEST_P(PoolImportRefusals, ChangeNothing)
{
    const QString before = Members(10);
    QString path = dir_.filePath(QString::fromUtf8(GetParam().file));
    // The workbook is a valid one with nothing below its heading, so it leads to an empty report.
    // The other file is written as plain text and is turned down for its type.
    if (path.endsWith(QLatin1String(".xlsx")))
        path = Workbook(GetParam().file, {{QStringLiteral("空"), {}}});
    else {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("万科A,000002,,2,备注\n");
    }
    const QStringList shown = Import(&TfrmStockPoolImp::rbSinglePool, false, path, 1);
    ASSERT_FALSE(shown.isEmpty());
    // The last window is the one that tells the outcome, and the joined list is printed when it is
    // not the expected one.
    EXPECT_TRUE(shown.last().startsWith(GetParam().box)) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Members(10), before);
}

INSTANTIATE_TEST_SUITE_P(PoolImport, PoolImportRefusals,
                         ::testing::Values(ImportRefusal{"headingOnly", "空.xlsx", QStringLiteral("report:0")},
                                           ImportRefusal{"text", "池.txt", QStringLiteral("无法识别的文件类型:.txt")}),
                         testing_support::ByName{});

// One workbook, a sheet per pool by name: a sheet named like no pool is left alone.
TEST_F(PoolImport, OneWorkbookFillsThePoolsItsSheetsAreNamedAfter)
{
    const QString file = Workbook(
        "多.xlsx", {{QStringLiteral("核心池"), {{QString(), QStringLiteral("600000"), QString(), QStringLiteral("1")}}},
                    {QStringLiteral("无此池"), {{QString(), QStringLiteral("600519"), QString(), QStringLiteral("1")}}}});
    const QStringList shown = Import(&TfrmStockPoolImp::rbOneFile, false, file, 2);
    // Both sheet names are offered for choice, also the one that no pool has; the report then has
    // one line, from the sheet 核心池. Appending keeps 600036SS, the member pool 11 had before.
    EXPECT_EQ(shown.value(0), QStringLiteral("select:核心池,无此池"));
    EXPECT_EQ(Members(11), QStringLiteral("600000SS/ 600036SS/")) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.value(1), QStringLiteral("report:1"));
}

// A pool's export in the import layout, read back by the import in replace mode into an
// emptied pool, gives the same codes, markets and memos.
TEST_F(PoolImport, AnImportLayoutExportImportsBackUnchanged)
{
    Export(&TfrmStockPoolExp::rbExportByPool, true);
    const QString before = Members(10);
    // The pool is emptied after its members were noted, so what is found at the end can only come
    // from the file.
    Exec(QStringLiteral("delete from ttradestock where l_serial_id = 10"));
    const std::vector<TWorkbookSheet> sheets = Sheets();
    ASSERT_FALSE(sheets.empty());
    // The first sheet holds pool 10 alone.
    const QString single = Workbook("回.xlsx", {{sheets[0].Name, {sheets[0].Rows.begin() + 1, sheets[0].Rows.end()}}});
    Import(&TfrmStockPoolImp::rbSinglePool, true, single, 1);
    // The file holds codes without a suffix, such as 600036 with market 1, so equal texts show
    // that the import put 600036SS together again and kept the memo.
    EXPECT_EQ(Members(10), before);
}

}  // namespace

namespace {

// chenjie (operator 5) holds the pool types and the review letter of menu 6001 and nothing to
// maintain: the demo desk's waiting requests are his to decide, the member bar stays shut.
class ReviewerDesk : public RiskDeskTest {
protected:
    // Not built on StockPoolDesk, whose SetUp removes the waiting requests and switches the review
    // off; this desk needs both as the demo data has them.
    void SetUp() override
    {
        JoinAs(QStringLiteral("5"), kTables);
        skin_.emplace();
    }
    void TearDown() override
    {
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    std::optional<ProbeSkin> skin_;
};

TEST_F(ReviewerDesk, DecidesTheWaitingRequestsButChangesNoMember)
{
    TfrmStockPool w;
    ASSERT_TRUE(w.tsCheck);
    // Operator 5 has no maintenance right, so adding is shut even though the review page is there
    // for him.
    EXPECT_FALSE(w.btnQuickAdd->isEnabled());
    w.pgcMain->setCurrentWidget(w.tsCheck);
    QStandardItem* node = w.tvCheckTree->NodeOf(30000030);
    ASSERT_NE(node, nullptr);
    w.tvCheckTree->setCurrentIndex(node->index());
    // The five requests are the demo desk's own for pool 30, and the pass button is offered for
    // them.
    EXPECT_EQ(w.stbCheckCount->text(), QStringLiteral("记录数（条）：5"));
    EXPECT_TRUE(w.btnCheckPass->isVisibleTo(&w));
}

}  // namespace

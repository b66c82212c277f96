// The dimension browser against the demo desk: the classes it offers, the security types of
// every market, a dynamic class's members (and one whose every statement takes :A), a security
// held under two nodes found at its first row, and F5 reloading only the securities.
#include "risk/dimensions/frmdimnew.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/tests/dimdeskfixture.h"

#include "framework/data/tree/view/kwgridtreeex.h"
#include "testing/drawn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace risk;

class DimBrowser : public DimDeskTest {
protected:
    static void Choose(TfrmDimNew& w, const QString& Code)
    {
        w.cboTradeType->setCurrentIndex(w.cboTradeType->findData(Code));
    }
    // The tree's captions, every node open; the top nodes alone with TopOnly.
    static QStringList Captions(TfrmDimNew& w, bool TopOnly = false)
    {
        QStringList out;
        w.kwtrqry->FullExpand(true);
        for (w.kwtrqry->First(); !w.kwtrqry->Eof(); w.kwtrqry->Next())
            if (!TopOnly || w.kwtrqry->GetCurrentLevel() <= 1)
                out << w.kwtrqry->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).AsString();
        return out;
    }
};

TEST_F(DimBrowser, OffersTheStoredClassesByNameButNotPoolsOrTheCompanysOwn)
{
    TfrmDimNew w;
    QStringList codes, names;
    for (int i = 0; i < w.cboTradeType->count(); ++i) {
        codes << w.cboTradeType->itemData(i).toString();
        names << w.cboTradeType->itemText(i);
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("9")}));
    // The user reads the names alone; the codes stay out of sight.
    EXPECT_EQ(names.join(QLatin1Char('|')),
              Text(QStringLiteral("select group_concat(vc_dimension_name, '|') from (select vc_dimension_name from "
                                  "tdimensionclass where c_dimension_code not in ('5', 'A') order by c_dimension_code)")));
}

TEST_F(DimBrowser, ClassNineShowsEveryTypeOfEveryMarketAlsoWithoutSecurities)
{
    TfrmDimNew w;
    Choose(w, QStringLiteral("9"));
    const QStringList tops = Captions(w, true);
    EXPECT_EQ(tops.size(), Count(QStringLiteral("select count(*) from tstocktype a, tmarketinfo b where a.c_market_no = "
                                                "b.c_market_no or a.c_market_no is null")));
    EXPECT_TRUE(tops.contains(QStringLiteral("R-上海-收益互换"))) << tops.join(QLatin1Char(',')).toStdString();
    const QStringList all = Captions(w);
    const int shares = int(all.indexOf(QStringLiteral("0-上海-股票")));
    ASSERT_GE(shares, 0);
    EXPECT_EQ(all.value(shares + 1), Text(QStringLiteral("select vc_report_code from tstockinfo where c_stock_type = '0' "
                                                         "and c_market_no = '1' order by vc_inter_code limit 1")));
}

TEST_F(DimBrowser, ADynamicClassListsWhatItsStatementsYield)
{
    TfrmDimNew w;
    Choose(w, QStringLiteral("0"));
    const QStringList all = Captions(w);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), QStringLiteral("S01-上海股票"));
    EXPECT_EQ(all.size() - 2, Count(QStringLiteral("select count(*) from tstockinfo where c_market_no = '1' and "
                                                   "c_stock_type = '0'")));
    EXPECT_EQ(all.last(), QStringLiteral("S02-按代码"));  // takes :A, so no members

    Exec(QStringLiteral("update ttradetypes set vc_dynamic_sql = vc_dynamic_sql || ' and vc_stock_name <> :a' "
                        "where l_serial_id = 1021"));
    QString shown;
    Capture(shown);
    w.cboTradeTypeChange();
    EXPECT_EQ(shown, QStringLiteral("动态维度sql脚本未维护"));
    EXPECT_TRUE(w.cboTradeType->isEnabled());
}

TEST_F(DimBrowser, ASecurityUnderTwoNodesIsFoundAtItsFirstRow)
{
    Exec(QStringLiteral(
        "insert into ttradestock (l_serial_id, vc_inter_code, en_stock_power) values (111, '600000SS', 0.125)"));
    TfrmDimNew w;
    w.show();
    Choose(w, QStringLiteral("1"));
    w.kwtrqry->FullCollapse(true);
    w.fmStockCode->SetInterCode(QStringLiteral("600000SS"));
    w.fmStockCodeValidate();
    EXPECT_EQ(w.kwtrqry->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString(), QStringLiteral("600000SS"));
    TjwTreeNode* node = w.kwtrqry->GetCurrentNode();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->Parent(), nullptr);
    EXPECT_EQ(node->Parent()->Caption, QStringLiteral("D0101-银行"));
    EXPECT_TRUE(w.fmStockCode->GetInterCode().isEmpty());

    // The weight shows as a percentage; F5 brings a security added meanwhile.
    Exec(QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code) values (120, '600104SS')"));
    QTest::keyClick(w.DBStockList, Qt::Key_F5);
    EXPECT_TRUE(Captions(w).contains(QStringLiteral("600104")));
    ASSERT_TRUE(w.kwtrqry->Locate(QStringLiteral("VC_INTER_CODE"), QStringLiteral("600519SS")));
    w.fmStockCode->SetInterCode(QStringLiteral("600009SS"));
    QString shown;
    Capture(shown);
    w.fmStockCodeValidate();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("没有查到该证券!"))) << shown.toStdString();
}

// The columns the grid offers, by title: those shown before the operator chose any, and those
// he can show; the fields the tree only carries are never offered.
TEST_F(DimBrowser, ShowsItsColumnsTitledTheSecurityCodesHiddenUntilChosen)
{
    const auto titles = [](TfrmDimNew& w, bool Shown) {
        QStringList out;
        QHeaderView* h = w.DBStockList->header();
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (h->isSectionHidden(c) != Shown)
                out << w.DBStockList->model()->headerData(c, Qt::Horizontal).toString();
        }
        return out;
    };
    ASSERT_TRUE(QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/1"))));
    const QStringList codes{QStringLiteral("证券内码"), QStringLiteral("RIC"),   QStringLiteral("SEDOL"),
                            QStringLiteral("ISIN"),     QStringLiteral("CUSIP"), QStringLiteral("Bloomberg")};
    {
        TfrmDimNew w;
        w.show();
        EXPECT_EQ(titles(w, true), (QStringList{QStringLiteral("维度"), QStringLiteral("证券名称"),
                                                QStringLiteral("交易市场"), QStringLiteral("权重(%)")}))
            << "before the first class is listed";
        Choose(w, QStringLiteral("1"));
        EXPECT_EQ(titles(w, true), (QStringList{QStringLiteral("维度"), QStringLiteral("证券名称"),
                                                QStringLiteral("交易市场"), QStringLiteral("权重(%)")}));
        const QStringList hidden = titles(w, false);
        EXPECT_EQ(hidden.mid(0, codes.size()), codes);
        // The operator shows ISIN: it stays, the carried fields stay out.
        for (int c = 0; c < w.DBStockList->header()->count(); ++c)
            if (w.DBStockList->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("ISIN"))
                w.DBStockList->setColumnHidden(c, false);
    }
    TfrmDimNew w;
    w.show();
    Choose(w, QStringLiteral("1"));
    EXPECT_EQ(titles(w, true), (QStringList{QStringLiteral("维度"), QStringLiteral("证券名称"), QStringLiteral("交易市场"),
                                            QStringLiteral("权重(%)"), QStringLiteral("ISIN")}));
}

// A node's empty cells show "-" in the middle of their column: the last column, the weight,
// keeps its width in a wide window, so its "-" stays under its title and reads as its own.
TEST_F(DimBrowser, AWiderWindowLeavesTheColumnsTheirWidths)
{
    TfrmDimNew w;
    w.resize(600, 400);
    w.show();
    Choose(w, QStringLiteral("1"));
    QHeaderView* h = w.DBStockList->header();
    const int weight = testing_support::ColumnTitled(h, QStringLiteral("权重(%)"));
    ASSERT_GE(weight, 0);
    ASSERT_EQ(testing_support::ShownTitles(h).last(), QStringLiteral("权重(%)"));
    const auto widths = [h] {
        QList<int> out;
        for (int c = 0; c < h->count(); ++c)
            out << (h->isSectionHidden(c) ? 0 : h->sectionSize(c));
        return out;
    };
    const QList<int> narrow = widths();
    w.resize(1600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(widths(), narrow);
    EXPECT_GT(w.DBStockList->viewport()->width(), h->sectionViewportPosition(weight) + 2 * h->sectionSize(weight))
        << "the weight's column ends well before the grid does";
}

// The tree column fits what it draws: each class's node names whole as they come into view,
// opened to the deepest level, and so every title; a narrow stored width does not cut them either.
TEST_F(DimBrowser, NodeNamesAndTitlesReadWhole)
{
    ASSERT_TRUE(QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/1"))));
    {
        TfrmDimNew w;
        w.show();
        Choose(w, QStringLiteral("1"));
        w.DBStockList->header()->resizeSection(0, 40);
    }
    TfrmDimNew w;
    w.resize(900, 500);
    w.show();
    for (const char* code : {"0", "1", "9"}) {
        Choose(w, QString::fromLatin1(code));
        w.kwtrqry->FullExpand(true);
        QCoreApplication::processEvents();
        QAbstractItemModel* model = w.DBStockList->model();
        ASSERT_GT(model->rowCount(), 0) << code;
        QHeaderView* h = w.DBStockList->header();
        for (const QString& title : testing_support::ShownTitles(h))
            EXPECT_FALSE(testing_support::SectionTextCut(h, testing_support::ColumnTitled(h, title)))
                << code << " " << title.toStdString();
        // Each name whole after the connectors of its depth once the user scrolls it into view:
        // the grid measures the rows it shows, as they come into view.
        const QFontMetrics metrics(w.DBStockList->font());
        for (int row = 0; row < model->rowCount(); ++row) {
            const TjwTreeNode* node = w.kwtrqry->GetRootNode()->GetVisibleNode(row);
            ASSERT_TRUE(node) << code << " row " << row;
            w.DBStockList->scrollTo(model->index(row, 0));
            QCoreApplication::processEvents();
            EXPECT_EQ(testing_support::DrawnIn(w.DBStockList, model->index(row, 0)).text, node->Caption);
            EXPECT_GE(h->sectionSize(0), TKwGridTreeEx::kIndent * node->Level + metrics.horizontalAdvance(node->Caption))
                << code << " " << node->Caption.toStdString();
        }
    }
}

TEST_F(DimBrowser, TheOperatorsColumnLayoutOutlivesReloadsAndTheWindow)
{
    ASSERT_TRUE(QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/1"))));
    {
        TfrmDimNew w;
        w.show();
        Choose(w, QStringLiteral("1"));
        QHeaderView* h = w.DBStockList->header();
        ASSERT_GT(h->count(), 3);
        h->resizeSection(1, 173);
        h->setSectionHidden(2, true);
        Choose(w, QStringLiteral("2"));  // a rebuilt tree keeps it
        EXPECT_EQ(w.DBStockList->header()->sectionSize(1), 173);
        EXPECT_TRUE(w.DBStockList->header()->isSectionHidden(2));
    }
    ASSERT_TRUE(QFile::exists(skin_->dir().file(QStringLiteral("UserData/1/layout/riskdesk.ini"))));
    {
        TfrmDimNew unopened;  // closed before any tree: the saved layout stays
    }
    TfrmDimNew w;
    w.show();
    Choose(w, QStringLiteral("1"));
    EXPECT_EQ(w.DBStockList->header()->sectionSize(1), 173);
    EXPECT_TRUE(w.DBStockList->header()->isSectionHidden(2));
}

}  // namespace

// The attribute pages of the definition window as the administrator meets them: a bond with
// its properties and ratings, a warrant, a security that is neither, and the ratings of
// another operator that can be seen but not changed.
#include "risk/dimensions/frmdimdefine.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcombobox.h"
#include "risk/dimensions/frmstockinfoappraise.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "testing/drawn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace risk;
using testing_support::WhenModalNamed;

class DimAttributes : public DimDeskTest {
protected:
    void SetUp() override
    {
        DimDeskTest::SetUp();
        Exec(QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code, en_stock_power) values "
                            "(1014, '019703SS', 0), (1014, '582001SS', 0)"));
        w_ = std::make_unique<TfrmDimDefine>();
        w_->show();
        for (int i = 0; i < w_->cboTradeType->count(); ++i)
            if (w_->cboTradeType->itemText(i).section(QLatin1Char('|'), 1, 1).trimmed() == QStringLiteral("主题配置"))
                w_->cboTradeType->setCurrentIndex(i);
        QStandardItem* node = w_->tvtreeType->NodeOf(1014);
        ASSERT_NE(node, nullptr);
        w_->tvtreeType->setCurrentIndex(node->index());
    }
    void TearDown() override
    {
        w_.reset();
        DimDeskTest::TearDown();
    }
    void On(const char* InterCode)
    {
        ASSERT_TRUE(w_->QryStock->Locate(QStringLiteral("vc_inter_code"), QString::fromLatin1(InterCode))) << InterCode;
    }
    bool Tab(QWidget* Page) const { return w_->PageControl->isTabVisible(w_->PageControl->indexOf(Page)); }
    std::unique_ptr<TfrmDimDefine> w_;
};

TEST_F(DimAttributes, ThePagesFollowTheSecurity)
{
    const struct {
        const char* inter;
        bool bond, warrant, rated;
    } cases[] = {
        {"019703SS", true, false, true},
        {"582001SS", false, true, false},
        {"000001SZ", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inter);
        On(c.inter);
        EXPECT_EQ(Tab(w_->TB_BondProperty), c.bond);
        EXPECT_EQ(Tab(w_->TB_Warrant), c.warrant);
        EXPECT_EQ(Tab(w_->TB_Appraise), c.rated);
        EXPECT_TRUE(Tab(w_->TB_BaseInfo));
        EXPECT_EQ(w_->btnAppraise->isVisibleTo(w_.get()), c.bond);
        EXPECT_EQ(w_->btnEditAppraise->isEnabled(), c.rated);
    }
    On("019703SS");
    const auto shown = [this](const char* Title) {
        for (int c = 0; c < w_->dsbondbase->columnCount(); ++c)
            if (w_->dsbondbase->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(Title))
                return w_->dsbondbase->data(w_->dsbondbase->index(0, c)).toString();
        return QStringLiteral("no such field");
    };
    // The bond's own query brings the security's market, code, name and type from the master:
    // the interest in the Shanghai form, the type by its cached name.
    EXPECT_EQ(shown("百元债券利息(元)"), QStringLiteral("0.89589041"));
    EXPECT_EQ(shown("交易市场"), QStringLiteral("上海"));
    EXPECT_EQ(shown("证券代码"), QStringLiteral("019703"));
    EXPECT_EQ(shown("证券名称"), QStringLiteral("23国债10"));
    EXPECT_EQ(shown("证券类别"), QStringLiteral("债券"));
}

// The ratings list shows the fields the page titles, drawn as the page reads them; the
// table's own keys (serial, company, security, kind) stay out of view, never under an empty
// title.
TEST_F(DimAttributes, TheRatingsListShowsItsTitledFieldsOnly)
{
    On("019703SS");
    ASSERT_TRUE(w_->AppraiseInfo->Active());
    ASSERT_TRUE(w_->AppraiseInfo->Locate(QStringLiteral("l_serial_no"), 1));
    EXPECT_EQ(testing_support::ShownTitles(w_->dbAppraiseInfo),
              (QStringList{QStringLiteral("评级日期"), QStringLiteral("备注"), QStringLiteral("等级"),
                           QStringLiteral("评级机构"), QStringLiteral("评级操作员"), QStringLiteral("状态")}));
    const int row = w_->AppraiseInfo->RecNo() - 1;
    const auto drawn = [&](const char* title) {
        const int column = testing_support::ColumnTitled(w_->dbAppraiseInfo, QString::fromUtf8(title));
        return testing_support::DrawnIn(w_->dbAppraiseInfo, w_->dbAppraiseInfo->model()->index(row, column)).text;
    };
    const QString date = w_->AppraiseInfo->FieldByName(QStringLiteral("l_date")).AsString();
    EXPECT_EQ(drawn("评级日期"), date.left(4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6));
    EXPECT_EQ(drawn("状态"), QStringLiteral("有效"));
}

TEST_F(DimAttributes, AnotherOperatorsRatingIsSeenButNotChanged)
{
    On("019703SS");
    ASSERT_TRUE(w_->AppraiseInfo->Active());
    ASSERT_EQ(w_->AppraiseInfo->RecordCount(), 2);
    // wangfang's rating.
    ASSERT_TRUE(w_->AppraiseInfo->Locate(QStringLiteral("l_serial_no"), 1));
    for (QPushButton* b : {w_->btnEditAppraise, w_->btnDelAppraise}) {
        QString shown;
        Capture(shown);
        b->click();
        EXPECT_EQ(shown, b == w_->btnEditAppraise ? QStringLiteral("您只能修改当前登录操作员所作的评级")
                                                  : QStringLiteral("您只能删除当前登录操作员所作的评级"));
    }
    // His own, added through the dialog, he deletes after confirming.
    WhenModalNamed(QStringLiteral("frmStockInfoAppraise"), [](QWidget* d) {
        auto* dialog = static_cast<TfrmStockInfoAppraise*>(d);
        dialog->bcSummary->setText(QStringLiteral("内部"));
        dialog->btnOkClick();
    });
    w_->btnAppraise->click();
    On("019703SS");
    ASSERT_EQ(w_->AppraiseInfo->RecordCount(), 3);
    ASSERT_TRUE(w_->AppraiseInfo->Locate(QStringLiteral("vc_summary"), QStringLiteral("内部")));
    AnswerYes();
    w_->btnDelAppraise->click();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tstockappraise where vc_inter_code = '019703SS'")), 2);
    // Only valid ratings: wangfang's is no longer valid.
    Exec(QStringLiteral("update tstockappraise set c_status = '0' where l_serial_no = 1"));
    On("000001SZ");
    On("019703SS");
    w_->chk1->click();
    EXPECT_EQ(w_->AppraiseInfo->RecordCount(), 1);
}

}  // namespace

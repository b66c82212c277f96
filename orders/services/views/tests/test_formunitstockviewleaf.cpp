// The position view: store or history mode by the condition dialog's dates, the page size
// setting, and the history query against the back office.
#include "orders/services/views/formsearchformunitstock.h"
#include "orders/services/views/formunitstockviewleaf.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include "testing/screens.h"

#include <QPushButton>
#include <QTableView>

namespace {

using namespace orders;

class PositionView : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        root_ = std::make_unique<TfrmUnitStockViewRoot>();
        leaf_ = root_->UnitStockLeaf();
        leaf_->Today = [this] { return today_; };
    }
    void TearDown() override
    {
        root_.reset();
        ViewDesk::TearDown();
    }
    // The trade days before today that the demo keeps history for, newest first.
    QList<QDate> HistoryDays()
    {
        TKwDataSet q;
        q.SetSQLText(QStringLiteral("select distinct l_date from thisunitstock order by l_date desc"));
        q.Open();
        QList<QDate> days;
        for (q.First(); !q.Eof(); q.Next())
            days << QDate::fromString(q.Fields(0).AsString(), QStringLiteral("yyyyMMdd"));
        return days;
    }
    QStringList Codes(TKwDataSet* ds)
    {
        QStringList codes;
        for (ds->First(); !ds->Eof(); ds->Next())
            codes << ds->FieldByName(QStringLiteral("vc_inter_code")).AsString();
        return codes;
    }
    QDate today_ = QDate::currentDate();
    std::unique_ptr<TfrmUnitStockViewRoot> root_;
    TfrmUnitStockViewLeaf* leaf_ = nullptr;
};

TEST_F(PositionView, TheDialogsDatesChooseStoreOrHistory)
{
    EXPECT_FALSE(leaf_->HistoryMode()) << "no dialog: the store";
    TfrmSearchFormUnitStock* dlg = leaf_->ConditionDialog();
    const struct {
        int beginOffset, endOffset;
        bool history;
    } cases[] = {{0, 0, false}, {-1, -1, true}, {-3, 0, true}, {0, 1, true}};
    for (const auto& c : cases) {
        dlg->dtpDateBegin->setDate(today_.addDays(c.beginOffset));
        dlg->dtpDateEnd->setDate(today_.addDays(c.endOffset));
        EXPECT_EQ(leaf_->HistoryMode(), c.history) << c.beginOffset << "," << c.endOffset;
        EXPECT_EQ(leaf_->HistorySql().contains(QStringLiteral("thisunitstock")), c.history || c.endOffset != 0);
    }
}

TEST_F(PositionView, PageSizeComesFromTheOperatorsSetting)
{
    const struct {
        const char* value;
        int size;
    } cases[] = {{nullptr, 50}, {"abc", 50}, {"20", 20}, {"", 50}, {"-5", 50}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2 and vc_key = 'cbbUnitStockPageSize'"),
             QStringLiteral("toperconfigure"));
        if (c.value)
            Exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                                "(2, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '%1')")
                     .arg(QString::fromLatin1(c.value)),
                 QStringLiteral("toperconfigure"));
        EXPECT_EQ(leaf_->PageSize(), c.size) << (c.value ? c.value : "none");
    }
}

TEST_F(PositionView, HistoryListsTheDaysPositionsWithFigures)
{
    const QList<QDate> days = HistoryDays();
    ASSERT_EQ(days.size(), 2);
    TfrmSearchFormUnitStock* dlg = leaf_->ConditionDialog();
    dlg->dtpDateBegin->setDate(days.last());
    dlg->dtpDateEnd->setDate(days.first());
    leaf_->RunQuery();
    TKwDataSet* q = leaf_->qryBase;
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(leaf_->GridDataSet(), q);
    const QStringList codes = Codes(q);
    EXPECT_FALSE(codes.contains(QStringLiteral("500951SS"))) << "asset class 6 is not listed";
    EXPECT_TRUE(codes.contains(QStringLiteral("101788SZ")));
    EXPECT_TRUE(codes.contains(QStringLiteral("600030SS"))) << "fund 2 zhangwei may look at";
    EXPECT_FALSE(codes.contains(QStringLiteral("600028SS"))) << "fund 3 is not his";
    // Both days, fund 1's units, ordered by day.
    EXPECT_EQ(codes.count(QStringLiteral("600000SS")), 4) << "units 11 and 12, two days";
    ASSERT_TRUE(q->Locate(QStringLiteral("l_unit_id;l_date"),
                          QVariantList{1, days.first().toString(QStringLiteral("yyyyMMdd"))}));
    EXPECT_EQ(q->FieldByName(QStringLiteral("vc_stock_name")).AsString(), QStringLiteral("浦发银行"));
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("en_cost_price")).AsFloat(), 7.6);  // 15,200,000 / 2,000,000
    const double value = q->FieldByName(QStringLiteral("en_value")).AsFloat();
    EXPECT_GT(value, 0);
    EXPECT_NEAR(q->FieldByName(QStringLiteral("en_float_profit")).AsFloat(), value - 15200000, 1e-4);
    EXPECT_GT(q->FieldByName(QStringLiteral("en_value_per_assetvalue")).AsFloat(), 0);
    EXPECT_EQ(q->FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("1"));
    EXPECT_FALSE(leaf_->FooterText(QStringLiteral("en_value")).isEmpty());
}

TEST_F(PositionView, HistoryConditionTakesThePickersKeys)
{
    TfrmSearchFormUnitStock* dlg = leaf_->ConditionDialog();
    dlg->bcFund->SetValue(QStringLiteral("1"));
    dlg->bcMarket->SetValue(QStringLiteral("1"));
    dlg->dtpDateBegin->setDate(QDate(2026, 12, 1));
    dlg->dtpDateEnd->setDate(QDate(2026, 12, 18));
    const QString cond = leaf_->HistoryCondition();
    EXPECT_TRUE(cond.contains(QStringLiteral("l_fund_id in (1)"))) << cond.toStdString();
    EXPECT_TRUE(cond.contains(QStringLiteral("c_market_no in ('1')"))) << cond.toStdString();
    EXPECT_TRUE(cond.contains(QStringLiteral("between 20261201 and 20261218"))) << cond.toStdString();
}

TEST_F(PositionView, AFailedHistoryQueryIsShown)
{
    TfrmSearchFormUnitStock* dlg = leaf_->ConditionDialog();
    dlg->dtpDateBegin->setDate(today_.addDays(-5));
    Exec(QStringLiteral("alter table thisassetday rename to thisassetday_gone"), QString());
    QString shown;
    testing_support::WhenModal([&shown](QWidget* box) {
        if (auto* l = testing_support::Child<QLabel>(box, "lblcaption"))
            shown = l->text();
        box->close();
    });
    leaf_->RunQuery();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("加载持仓数据出错:"))) << shown.toStdString();
    EXPECT_FALSE(leaf_->Loading());
    Exec(QStringLiteral("alter table thisassetday_gone rename to thisassetday"), QString());
}

TEST_F(PositionView, DoubleClickCallsTheSingleHookThenTheBatchHook)
{
    const QList<QDate> days = HistoryDays();
    ASSERT_FALSE(days.isEmpty());
    leaf_->ConditionDialog()->dtpDateBegin->setDate(days.first());
    leaf_->ConditionDialog()->dtpDateEnd->setDate(days.first());
    leaf_->RunQuery();
    ASSERT_TRUE(leaf_->qryBase->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("101788SZ")));
    QStringList calls;
    QObject single, batch;
    root_->SetSingleEntrustHook(
        [&calls](QObject*, int asset, const QString& code) { calls << QStringLiteral("single %1 %2").arg(asset).arg(code); },
        &single);
    root_->SetBatchEntrustHook(
        [&calls](QObject*, int asset, const QString& code) { calls << QStringLiteral("batch %1 %2").arg(asset).arg(code); },
        &batch);
    leaf_->grdMainDblClick();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("single 12 101788SZ"), QStringLiteral("batch 12 101788SZ")}));
}

class ScreensPositionView : public PositionView {};

TEST_F(ScreensPositionView, HistoryAndConditions)
{
    TARN_SCREENS_ONLY();
    const QList<QDate> days = HistoryDays();
    ASSERT_EQ(days.size(), 2);
    TfrmSearchFormUnitStock* dlg = leaf_->ConditionDialog();
    dlg->dtpDateBegin->setDate(days.last());
    dlg->dtpDateEnd->setDate(days.first());
    dlg->show();
    testing_support::SaveScreen(dlg, QStringLiteral("searchformunitstock.png"));
    dlg->hide();
    root_->resize(1100, 420);
    root_->show();
    QCoreApplication::processEvents();
    leaf_->RunQuery();
    testing_support::SaveScreen(root_.get(), QStringLiteral("unitstockview_history.png"));
}

}  // namespace

// The check against the broker over the demo desk: bookings of cash and position differences
// onto the default or a picked unit with their messages, the difference filter, the unit
// dialog, and the fee block.

#include "liquidate/frmcaptialcheck.h"

#include "framework/ui/controls/groupheader.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "liquidate/tests/liquiddesk.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

using liquidate::TfrmCaptialCheck;

class CapitalCheck : public LiquidDesk {
protected:
    void SetUp() override
    {
        LiquidDesk::SetUp();
        // The day-end stage of the demo: account 6 agrees with its broker, 7 and 8 (whose
        // broker figures the trading-day check reads) are not in the day's liquidation.
        bo_.exec(QStringLiteral("update tclearassetday set en_current_balance = 4000000 where l_fund_id = 6"));
        bo_.exec(QStringLiteral("delete from tclearstock where l_fund_id = 6"));
        for (const char* t : {"tbrokercash", "tbrokerstock"})
            bo_.exec(QStringLiteral("delete from %1 where l_fund_id in (7, 8)").arg(QLatin1String(t)));
    }
    std::unique_ptr<TfrmCaptialCheck> Open()
    {
        auto w = std::make_unique<TfrmCaptialCheck>();
        w->show();
        return w;
    }
    // Selects the grid rows of these accounts (and currency or code, when given).
    static void Select(TfrmCaptialCheck& w, const QStringList& keys)
    {
        QTableView* grid = w.ShownGrid();
        TKWQuery* q = w.ShownQuery();
        grid->clearSelection();
        const int fund = q->FieldByName(QStringLiteral("L_FUND_ID")).Index();
        const int second =
            q->FieldByName(w.CashShown() ? QStringLiteral("VC_CURRENCY_NO") : QStringLiteral("VC_INTER_CODE")).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            if (keys.contains(q->TextAt(r, fund) + QLatin1Char('/') + q->TextAt(r, second)))
                grid->selectionModel()->select(grid->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static QStringList Rows(TfrmCaptialCheck& w)
    {
        TKWQuery* q = w.ShownQuery();
        QStringList out;
        const int fund = q->FieldByName(QStringLiteral("L_FUND_ID")).Index();
        for (int r = 0; r < q->RecordCount(); ++r)
            out << q->TextAt(r, fund);
        return out;
    }
    double Cash(int asset)
    {
        return Scalar(
                   QStringLiteral("select en_current_cash from tassetday where l_asset_id = %1 and vc_currency_no = 'CNY'")
                       .arg(asset))
            .toDouble();
    }
    int Flows() { return Scalar(QStringLiteral("select count(*) from tcurrents")).toInt(); }
};

TEST_F(CapitalCheck, AFeeStillUnbilledWarnsAndTheDifferenceIsBookedUpOrDown)
{
    auto w = Open();
    const double two = Cash(21), three = Cash(31), four = Cash(41);
    Select(*w, {QStringLiteral("2/CNY"), QStringLiteral("3/CNY"), QStringLiteral("4/CNY")});
    const QStringList boxes = BoxesDuring([&] { w->btnAdjustClick(); });
    // From the last selected row to the first: 4's difference is its fee, so only the warning.
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("选中的账户尚有计费未清零"), QStringLiteral("资金调整成功"),
                                  QStringLiteral("选中的账户尚有计费未清零"), QStringLiteral("资金调整成功")}));
    EXPECT_DOUBLE_EQ(Cash(21), two + 5);
    EXPECT_DOUBLE_EQ(Cash(31), three - 1000);
    EXPECT_DOUBLE_EQ(Cash(41), four);

    // Booked, account 3 leaves the difference filter; 2 still differs from its fee.
    w->ckbAdjust->setChecked(true);
    w->ckbAdjustClick();
    EXPECT_EQ(Rows(*w), QStringList{QStringLiteral("2")});
    w->ckbAdjust->setChecked(false);
    w->ckbAdjustClick();
    EXPECT_EQ(Rows(*w).size(), 7);
}

TEST_F(CapitalCheck, TheDifferenceFiltersCompareCashWithFeesAndPositionsWithZero)
{
    auto w = Open();
    w->ckbAdjust->setChecked(true);
    w->ckbAdjustClick();
    EXPECT_EQ(w->qryCash->Filter(), QStringLiteral("CASHDIFF  <> EN_TOTAL_FEE_QT"));
    EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    w->pgCaptial->setCurrentWidget(w->tsStock);
    EXPECT_TRUE(w->btnFeeClear->isHidden());
    QStringList picked;
    for (const QString& item : w->BcFund1->Items())
        picked << item.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(picked, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    w->ckbAdjustClick();
    EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The shown columns in order, "group/title" under a group title.
QStringList Heads(QTableView* grid)
{
    auto* header = qobject_cast<TGroupHeader*>(grid->horizontalHeader());
    QStringList out;
    for (int v = 0; header && v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
        out << (header->GroupTitle(c).isEmpty() ? title : header->GroupTitle(c) + QLatin1Char('/') + title);
    }
    return out;
}

// An account's cash rows, one a currency, are told apart by the currency beside the account.
TEST_F(CapitalCheck, TheFiguresStandUnderTheirGroupTitles)
{
    auto w = Open();
    EXPECT_EQ(Heads(w->dgCash).join(QLatin1Char(' ')),
              QStringLiteral("日期 营业部代码 账户编号 资金账号 币种 当前资金余额/TARN清算 当前资金余额/券商柜台 "
                             "当前资金余额/差异 当前资金余额/费用"));
    EXPECT_EQ(Heads(w->dgStock).join(QLatin1Char(' ')),
              QStringLiteral("当前日期 营业部代码 资金账号 账户编号 证券名称 交易市场 证券代码 当前数量/券商柜台 "
                             "当前数量/TARN清算 当前数量/差异 最新价/今收盘价/券商柜台 最新价/今收盘价/TARN清算 "
                             "最新价/今收盘价/差异"));
}

TEST_F(CapitalCheck, PositionsBookOntoTheBaseCombinationOfTheUnit)
{
    auto w = Open();
    w->pgCaptial->setCurrentWidget(w->tsStock);
    Select(*w, {QStringLiteral("1/600036SS"), QStringLiteral("2/600030SS")});
    const QStringList boxes = BoxesDuring([&] { w->btnAdjustClick(); });
    // 600030 differs only in price: nothing to book.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("证券调整成功")});
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select l_current_amount from tunitstock where l_basecombi_id = 111 and "
                                           "vc_inter_code = '600036SS'"))
                         .toDouble(),
                     500200);
}

TEST_F(CapitalCheck, APickedUnitNeedsOneRowAndCancellingBooksNothing)
{
    auto w = Open();
    Select(*w, {QStringLiteral("2/CNY"), QStringLiteral("3/CNY")});
    EXPECT_EQ(BoxesDuring([&] { w->btnAdjustAssetClick(); }), QStringList{QStringLiteral("请先选择1条需要调整的纪录!")});

    Select(*w, {QStringLiteral("3/CNY")});
    const int flows = Flows();
    testing_support::WhenModal([](QWidget* dialog) {
        auto* d = qobject_cast<liquidate::tFrmSelectAssetQry*>(dialog);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->BcAsset1->GetValue(), QStringLiteral("31"));
        d->btnCancel->click();
    });
    w->PickUnit = liquidate::SelectAdjustUnit;
    w->btnAdjustAssetClick();
    EXPECT_EQ(Flows(), flows);

    // The unit the dialog confirms takes the booking.
    Select(*w, {QStringLiteral("3/CNY")});
    const double three = Cash(31);
    w->PickUnit = [](int fund) {
        EXPECT_EQ(fund, 3);
        return 31;
    };
    EXPECT_EQ(BoxesDuring([&] { w->btnAdjustAssetClick(); }), QStringList{QStringLiteral("资金调整成功")});
    EXPECT_DOUBLE_EQ(Cash(31), three - 1000);
}

TEST_F(CapitalCheck, FeesAreClearedInOneBlockAndAFailureIsReported)
{
    auto w = Open();
    EXPECT_EQ(BoxesDuring([&] { w->btnFeeClearClick(); }), QStringList{QStringLiteral("请先选择需要费用清零的纪录")});
    // The statement goes through the main program's ExecuteSQL, which runs it on the gate.
    testing_support::host::State().sqlRunner = [](const QString& sql) {
        TKWQuery q;
        q.SetSQL({sql});
        q.ExecSQL();
        return 0;
    };
    Select(*w, {QStringLiteral("2/CNY")});
    EXPECT_TRUE(BoxesDuring([&] { w->btnFeeClearClick(); }).isEmpty());
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select en_total_fee_qt from tclearassetday where l_fund_id = 2")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select en_total_fee_qt from tclearfundasset where l_fund_id = 2")).toDouble(),
                     0);
    testing_support::host::State().sqlFailure = QStringLiteral("ORA-01031: insufficient privileges");
    Select(*w, {QStringLiteral("4/CNY")});
    const QStringList boxes = BoxesDuring([&] { w->btnFeeClearClick(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("费用清零失败!"))) << boxes[0].toStdString();
}

}  // namespace

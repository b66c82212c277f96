// Multi-account futures trading: the ticket's rules on their own, then the window over lina's
// demo desk of a real back office: her units of IF2701 with channel, margin and openable lots,
// the contract checks, the account modes, her strategies and the futures trade-strategy form.

#include "futures/quick/frmmultifutureentrustmain.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/quick/frmfuturemespriceamount.h"
#include "futures/quick/frmmultifutureentgrid.h"
#include "futures/quick/frmmultifutureentrust.h"
#include "futures/quick/multifutureinfo.h"
#include "futures/quick/tests/multifutureaccount.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/multiaccount/futurestrategyforms.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "framework/data/common/refnames.h"
#include "testing/modal.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using futures::TMultiEntrustInfo;
// The first line of every box of fn (a box adds its own hints below).
QStringList RefuseBoxesDuring(const std::function<void()>& fn)
{
    QStringList first;
    for (const QString& text : testing_support::RefuseBoxesDuring(fn))
        first << text.section(QLatin1Char('\n'), 0, 0);
    return first;
}

// ---- the ticket's rules --------------------------------------------------------------------
// (its amounts and price limits are one table with the equity desk's: test_multientryamounts.cpp)

TEST(MultiFutureRules, PriceKeysStopAtTheLimits)
{
    TMultiEntrustInfo info;
    info.MarketNo = QStringLiteral("7");
    info.PriceStep = 0.2;
    info.UpLimitPrice = 4300;
    info.DownLimitPrice = 3500;
    info.UpLimitCheck = 0.1;
    info.DownLimitCheck = 0.1;
    // The keys: a step up stops at the limit, down at the other; without an up-limit no stop.
    EXPECT_DOUBLE_EQ(futures::StepPrice(info, 4299.9, true), 4300);
    EXPECT_DOUBLE_EQ(futures::StepPrice(info, 3500.1, false), 3500);
    info.UpLimitPrice = 0;
    EXPECT_DOUBLE_EQ(futures::StepPrice(info, 4299.9, true), 4300.1);
    EXPECT_DOUBLE_EQ(futures::StepAmount(1, 5, false), 0);
}

TEST(MultiFutureRules, AQuoteBlockGivesThePricesInYuanAndTheAmountUnitFromWord17)
{
    std::array<qint32, 24> block{};
    block[0] = 3900000, block[3] = 3912600, block[4] = 120, block[6] = 3912400, block[7] = 3, block[8] = 3912800;
    block[9] = 5, block[17] = 1;
    TMultiEntrustInfo info;
    int unit = 0;
    futures::TakeQuoteBlock(info, block, unit);
    EXPECT_TRUE(info.HasQuote);
    EXPECT_DOUBLE_EQ(info.LastPrice, 3912.6);
    EXPECT_DOUBLE_EQ(info.RefPrice, 3912.6);
    EXPECT_DOUBLE_EQ(info.BidLevels[0].first, 3912.4);
    EXPECT_DOUBLE_EQ(info.AskLevels[0].second, 5);
    EXPECT_EQ(unit, 1);
}

// ---- the window over lina's desk -------------------------------------------------------------

class MultiFuture : public FuturePanelDesk {
protected:
    void SetUp() override
    {
        FuturePanelDesk::SetUp();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        multifuture_testing::AddFuturesAccountWithoutHolder(bo_);
        RefreshMemStore(QStringLiteral("topmenurights,tcombi,tasset,tfundinfo,tsysparameter,toperconfigure,tassetday,"
                                       "tstockholder,tentruststockholder,topfundright"));
    }
    void TearDown() override
    {
        window_.reset();
        orders::FreeRealDealStoreInstance();
        orders::FreeEntrustStoreInstance();
        FuturePanelDesk::TearDown();
    }
    void Open()
    {
        window_.reset();
        window_ = std::make_unique<futures::TfrmMultiFutureEntrustMain>();
        window_->resize(1300, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        ticket_ = window_->Ticket;
        ASSERT_TRUE(ticket_);
        grid_ = ticket_->DetailGrid;
    }
    // The check's boxes: their texts; the account list is closed and named by its title.
    QStringList Enter(const char* inter, const char* dir)
    {
        QStringList seen = RefuseBoxesDuring([&] {
            ticket_->bcStockCode->SetInterCode(QString::fromLatin1(inter));
            contractAccepted_ = ticket_->bcStockCodeValidate();
        });
        if (!contractAccepted_ || !dir)
            return seen;
        seen << RefuseBoxesDuring([&] {
            ticket_->bcEntrustDirection->SetValue(QString::fromLatin1(dir));
            directionAccepted_ = ticket_->bcEntrustDirectionValidate();
        });
        return seen;
    }
    std::map<int, TTreeRowData*> RowsByUnit()
    {
        std::map<int, TTreeRowData*> rows;
        for (TTreeRowData* r : grid_->Rows())
            rows[int(grid_->Value(r, "L_ASSET_ID"))] = r;
        return rows;
    }
    QString Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    std::unique_ptr<futures::TfrmMultiFutureEntrustMain> window_;
    futures::TfrmMultiFutureEntrust* ticket_ = nullptr;
    futures::TfrmMultiFutureEntGrid* grid_ = nullptr;
    bool contractAccepted_ = false, directionAccepted_ = false;
};

TEST_F(MultiFuture, LinasBuyListsHerUnitsWithMarginOpenableLotsAndTheUnitWithoutHolder)
{
    Open();
    const QStringList boxes = Enter("IF2701ZJ", "V");
    ASSERT_TRUE(contractAccepted_);
    ASSERT_TRUE(directionAccepted_) << boxes.join(u'|').toStdString();
    EXPECT_EQ(ticket_->EntrustInfo.MarketNo, QStringLiteral("7"));
    EXPECT_TRUE(ticket_->EntrustInfo.IsBuy);
    EXPECT_EQ(grid_->LastSettingList, QStringList{QStringLiteral("恒远期货策略|股东未设置|9")});

    auto rows = RowsByUnit();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows.count(31) && rows.count(97) && rows.count(98));
    // The demo company shows accounts (mode 1), but her futures account keeps two units: rows by
    // unit name, their accounts beside them, so the two units' rows never read alike.
    ASSERT_EQ(GetCompanyAccountMode(), 1);
    EXPECT_EQ(grid_->Caption(rows[31]), QStringLiteral("安心债券-主单元"));
    EXPECT_EQ(grid_->Caption(rows[97]), QStringLiteral("期货策略-主单元"));
    EXPECT_NE(grid_->Caption(rows[98]), grid_->Caption(rows[97]));
    EXPECT_TRUE(grid_->ColumnShown("L_FUND_ID"));
    EXPECT_GT(grid_->Value(rows[31], "EN_ENABLE_BALANCE"), 0) << "her usable margin";
    EXPECT_DOUBLE_EQ(grid_->Value(rows[31], "en_future_ratio"), 0.12);
    EXPECT_DOUBLE_EQ(grid_->Value(rows[97], "l_cur_long_amount"), 2);
    EXPECT_DOUBLE_EQ(grid_->Value(rows[97], "l_cur_short_amount"), 4);
    EXPECT_DOUBLE_EQ(grid_->Value(rows[31], "en_asset_value"), 80000000);
    // The units without holder show no margin and no ratio of the row before.
    for (int unit : {97, 98}) {
        EXPECT_DOUBLE_EQ(grid_->Value(rows[unit], "EN_ENABLE_BALANCE"), 0) << unit;
        EXPECT_TRUE(grid_->Text(rows[unit], "en_future_ratio").isEmpty()) << unit;
    }
    EXPECT_TRUE(grid_->ColumnShown("EN_ENABLE_BUY"));
    EXPECT_FALSE(grid_->ColumnShown("EN_ENABLE_SALE"));

    // Her account strategy (the first) ticks the three with weights 1, 1, 2.
    EXPECT_EQ(ticket_->bcfundstr->GetValue(), QStringLiteral("1"));
    for (const auto& [unit, weight] : std::map<int, double>{{31, 1}, {97, 1}, {98, 2}}) {
        EXPECT_TRUE(grid_->IsChecked(rows[unit])) << unit;
        EXPECT_DOUBLE_EQ(grid_->Value(rows[unit], "en_self_ratio"), weight) << unit;
    }

    // Leaving the account strategy offers her trade strategies (the company's first); the
    // equal one asks for a limit price, and a price opens lots by the margin.
    EXPECT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(ticket_->bcfundstrValidate()); }).isEmpty());
    ASSERT_EQ(ticket_->bctradestr->Items().size(), 4);
    ticket_->bctradestr->SetValue(QStringLiteral("1"));
    ticket_->bctradestrChange();
    EXPECT_EQ(ticket_->TradeStrategyId, 62);
    EXPECT_TRUE(ticket_->bcInputPrice->isVisibleTo(ticket_));
    EXPECT_EQ(ticket_->pnlTop->height(), 137);
    ticket_->bcInputPrice->ValueEdit()->SetAsFloat(3900);
    EXPECT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(ticket_->bcInputPriceValidate()); }).isEmpty());
    const double margin = grid_->Value(rows[31], "EN_ENABLE_BALANCE");
    EXPECT_DOUBLE_EQ(grid_->Value(rows[31], "EN_ENABLE_BUY"), std::trunc(margin / (0.12 * 3900 * 300)));
    EXPECT_DOUBLE_EQ(grid_->Value(rows[97], "EN_ENABLE_BUY"), 0);
    EXPECT_EQ(grid_->FooterText(0), QStringLiteral("0个分类结点;3条证券"));
    // What the footer line shows: the summed columns' totals, nothing under the others.
    const auto footer = [this](const char* field) { return grid_->dbgEntrust->FooterCellText(grid_->ColumnOf(field)); };
    double openable = 0;
    for (TTreeRowData* r : grid_->Rows())
        openable += grid_->Value(r, "EN_ENABLE_BUY");
    EXPECT_EQ(footer("EN_ENABLE_BUY"), FormatFloatMask(openable, u"#,##0"));
    EXPECT_EQ(footer("en_future_balance"), QString());
    EXPECT_EQ(footer("en_future_deposit"), QString());

    // Another trade strategy by the picker: the split one.
    ticket_->bctradestr->SetValue(QStringLiteral("2"));
    ticket_->bctradestrChange();
    EXPECT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(ticket_->bctradestrValidate()); }).isEmpty());
    EXPECT_TRUE(ticket_->EntrustInfo.SplitStrategy.HasSplit);
    EXPECT_DOUBLE_EQ(ticket_->EntrustInfo.SplitStrategy.en_fairsplit, 10);
}

TEST_F(MultiFuture, ASellShowsClosableLotsOfTheClosedSide)
{
    Open();
    Enter("IF2701ZJ", "W");
    ASSERT_TRUE(directionAccepted_);
    auto rows = RowsByUnit();
    EXPECT_TRUE(grid_->ColumnShown("EN_ENABLE_SALE"));
    EXPECT_FALSE(grid_->ColumnShown("EN_ENABLE_BALANCE"));
    EXPECT_DOUBLE_EQ(grid_->Value(rows[31], "l_current_amount"), 5) << "the long side";
    EXPECT_DOUBLE_EQ(grid_->Value(rows[97], "l_current_amount"), 2);
    EXPECT_DOUBLE_EQ(grid_->Value(rows[97], "EN_ENABLE_SALE"), 0);
    EXPECT_GT(grid_->SumCheckedClosable(), 0);
    grid_->FillAllClosable(ticket_->EntrustInfo);
    EXPECT_DOUBLE_EQ(grid_->Value(rows[31], "EN_AMOUNT"), grid_->Value(rows[31], "EN_ENABLE_SALE"));
    grid_->SetAllChecked(false);
    EXPECT_DOUBLE_EQ(grid_->SumCheckedAmount(ticket_->EntrustInfo), 0);
}

TEST_F(MultiFuture, ContractsOffTheFuturesMarketsAndSuspendedOnesAreRefused)
{
    Open();
    // A stock: the record takes it, then it is refused; no direction for it.
    QStringList boxes = Enter("000001SZ", nullptr);
    EXPECT_FALSE(contractAccepted_);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("仅支持期货交易所业务")});
    EXPECT_EQ(ticket_->EntrustInfo.MarketNo, QStringLiteral("2"));
    EXPECT_TRUE(ticket_->bcEntrustDirection->Items().isEmpty());

    // A locked code whose contract is suspended now: the box, the code unlocked, the ticket reset.
    Enter("IF2701ZJ", nullptr);
    ASSERT_TRUE(contractAccepted_);
    RefuseBoxesDuring([&] { ticket_->btnLockStockCode->click(); });
    ASSERT_EQ(ticket_->btnLockStockCode->text(), QStringLiteral("解锁"));
    EXPECT_EQ(IniFile(skin_->dir().file(QStringLiteral("UserData/3/layout/LockConfig.ini")))
                  .readString(QStringLiteral("FutureMulitSingleEntrust"), QStringLiteral("bcStockCode"), QString()),
              QStringLiteral("IF2701ZJ"));
    Exec(QStringLiteral("update tstockinfo set c_stop_flag = '1' where vc_inter_code = 'IF2701ZJ'"),
         QStringLiteral("tstockinfo"));
    boxes = Enter("IF2701ZJ", nullptr);
    EXPECT_FALSE(contractAccepted_);
    EXPECT_TRUE(boxes.join(u'|').contains(QStringLiteral("该合约已停牌，无法继续！"))) << boxes.join(u'|').toStdString();
    EXPECT_EQ(ticket_->btnLockStockCode->text(), QStringLiteral("锁定"));
    EXPECT_TRUE(ticket_->bcStockCode->GetInterCode().isEmpty()) << "reset";

    // Locking an empty picker says what is missing and still writes the state.
    boxes = RefuseBoxesDuring([&] { ticket_->btnLockEntrustDir->click(); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("请选择委托方向后再锁定!")});
    EXPECT_EQ(IniFile(skin_->dir().file(QStringLiteral("UserData/3/layout/LockConfig.ini")))
                  .readString(QStringLiteral("FutureMulitSingleEntrust"), QStringLiteral("btnLockEntrustDir"), QString()),
              QStringLiteral("1"));
}

// The contract and direction she left locked come back locked in the next window, and the
// direction loads her units as if she had entered them; an unlocked input stays empty.
TEST_F(MultiFuture, LockedInputsComeBackLockedInTheNextWindow)
{
    Open();
    Enter("IF2701ZJ", "V");
    ASSERT_TRUE(contractAccepted_ && directionAccepted_);
    RefuseBoxesDuring([&] {
        ticket_->btnLockStockCode->click();
        ticket_->btnLockEntrustDir->click();
    });
    ASSERT_EQ(ticket_->btnLockEntrustDir->text(), QStringLiteral("解锁"));

    RefuseBoxesDuring([&] { Open(); });
    EXPECT_EQ(ticket_->bcStockCode->GetInterCode(), QStringLiteral("IF2701ZJ"));
    EXPECT_EQ(ticket_->btnLockStockCode->text(), QStringLiteral("解锁"));
    EXPECT_FALSE(ticket_->bcStockCode->isEnabled());
    EXPECT_EQ(ticket_->bcEntrustDirection->GetValue(), QStringLiteral("V"));
    EXPECT_EQ(ticket_->btnLockEntrustDir->text(), QStringLiteral("解锁"));
    EXPECT_FALSE(ticket_->bcEntrustDirection->isEnabled());
    EXPECT_EQ(RowsByUnit().size(), 3u) << "her units for the restored direction";
    EXPECT_EQ(ticket_->btnLockTradeStr->text(), QStringLiteral("锁定"));

    // Unlocked, the next window starts empty.
    RefuseBoxesDuring([&] {
        ticket_->btnLockEntrustDir->click();
        ticket_->btnLockStockCode->click();
    });
    RefuseBoxesDuring([&] { Open(); });
    EXPECT_TRUE(ticket_->bcStockCode->GetInterCode().isEmpty());
    EXPECT_TRUE(ticket_->bcStockCode->isEnabled());
}

// Both units of the account without holder lack it: the account is listed once.
TEST_F(MultiFuture, UnitModeCaptionsByUnitAndListsAnAccountWithoutHolderOnce)
{
    SetAccountMode(2);
    Open();
    Enter("IF2701ZJ", "V");
    ASSERT_TRUE(directionAccepted_);
    EXPECT_EQ(grid_->LastSettingList, QStringList{QStringLiteral("恒远期货策略|股东未设置|9")});
    auto rows = RowsByUnit();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(grid_->Caption(rows[31]), QStringLiteral("安心债券-主单元"));
    EXPECT_EQ(grid_->Caption(rows[98]), QStringLiteral("期货策略-二单元"));
    EXPECT_TRUE(grid_->ColumnShown("L_FUND_ID"));
    SetAccountMode(1);
}

TEST_F(MultiFuture, TheQuotePanelWidthIsKeptForTheNextWindow)
{
    Open();
    EXPECT_EQ(window_->FHqWidth, QStringLiteral("300"));
    window_->splLeft->setSizes({420, 880});
    const int width = window_->pnlHq->width();
    window_.reset();
    Open();
    EXPECT_EQ(window_->FHqWidth, QString::number(width));
}

// A stored rule of a mode the form does not offer shows none, and no weights for it.
TEST_F(MultiFuture, AStoredPriceModeTwoShowsNoPriceModeAndNoWeights)
{
    bo_.exec(QStringLiteral("update TTRADESTRATEGY set vc_price_mode = '2', vc_price_hangqin = '13|60,1|40,' "
                            "where l_strategy_id = 62"));
    futures::TfrmFutureMESPriceAmount form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.qryStrategy->Locate(QStringLiteral("l_strategy_id"), 62));
    form.qryStrategyAfterScroll();
    EXPECT_EQ(form.bcStrategyName->GetValue(), QStringLiteral("期货平均分配"));
    EXPECT_TRUE(form.vc_price_mode->GetValue().isEmpty());
    EXPECT_FALSE(form.pnlHqPrice->isVisible());
    EXPECT_EQ(form.vc_amount_mode->GetValue(), QStringLiteral("1"));
}

// The single-unit amount mode offers no distribution by position and shows the model unit for a
// split by net value, the model value too for the virtual account; both are stored with the rule.
TEST_F(MultiFuture, TheSingleUnitModeShowsAndStoresTheModelUnitAndValue)
{
    futures::TfrmFutureMESPriceAmount form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.bcModelFundId->Items().value(0), QStringLiteral("-1|虚拟账户"));
    EXPECT_TRUE(form.bcModelFundId->Items().contains(QStringLiteral("31|安心债券-主单元")))
        << form.bcModelFundId->Items().join(u',').toStdString();
    ASSERT_TRUE(form.qryStrategy->Locate(QStringLiteral("l_strategy_id"), 64));
    form.qryStrategyAfterScroll();
    EXPECT_EQ(form.vc_amount_mode->GetValue(), QStringLiteral("6"));
    EXPECT_EQ(form.vc_amount_distru->GetValue(), QStringLiteral("3"));
    EXPECT_FALSE(form.vc_amount_distru->Items().contains(QStringLiteral("2|持仓比例")));
    EXPECT_EQ(form.bcModelFundId->GetValue(), QStringLiteral("31"));
    EXPECT_TRUE(form.bcModelFundId->isVisible());
    EXPECT_FALSE(form.bcModelFundValue->isVisible());

    form.btnModifyClick();
    form.bcModelFundId->SetValue(QStringLiteral("-1"));
    form.bcModelFundId->OnChange(form.bcModelFundId);
    EXPECT_TRUE(form.bcModelFundValue->isVisible()) << "the virtual account takes a value";
    form.bcModelFundValue->SetAsFloat(2.5);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    form.btnYesClick();
    EXPECT_EQ(seen, QStringList{QStringLiteral("策略修改成功。")});
    EXPECT_EQ(Scalar(QStringLiteral("select l_modelfund_id || '|' || en_modelfund_value from TTRADESTRATEGY where "
                                    "l_strategy_id = 64")),
              QStringLiteral("-1|2.5"));

    // Another mode brings the distribution by position back and hides the model inputs.
    form.vc_amount_mode->SetValue(QStringLiteral("1"));
    form.vc_amount_mode->OnChange(form.vc_amount_mode);
    EXPECT_TRUE(form.vc_amount_distru->Items().contains(QStringLiteral("2|持仓比例")));
    EXPECT_FALSE(form.bcModelFundId->isVisible());
    EXPECT_FALSE(form.bcModelFundValue->isVisible());
}

TEST_F(MultiFuture, TheTradeStrategyFormWritesAFuturesStrategyAndTakesTheRepliedId)
{
    futures::TfrmFutureMESPriceAmount form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lina's futures trade strategies only, not the equity desk's.
    EXPECT_EQ(form.qryStrategy->RecordCount(), 3);
    EXPECT_EQ(form.vc_amount_mode->Items().size(), 4);

    form.btnAddClick();
    const QString name25 = QString(25, QChar(0x671f));
    const struct {
        QString name;
        const char* fault;
    } names[] = {{name25, ""},
                 {name25 + QChar(0x671f), "策略名称最多50个英文字符或25个中文。"},
                 {QStringLiteral("   "), "请输入策略名称。"}};
    for (const auto& n : names) {
        form.bcStrategyName->SetValue(n.name);
        const QStringList seen = RefuseBoxesDuring([&] { form.CheckBeforeConfirm(); });
        EXPECT_EQ(seen.join(u'|'), QString::fromUtf8(n.fault)) << n.name.size();
    }
    form.bcStrategyName->SetValue(QStringLiteral("期货新策略"));
    const QStringList seen = RefuseBoxesDuring([&] { form.btnYesClick(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("策略保存成功。")});
    const QString stored = Scalar(
        QStringLiteral("select l_strategy_id || '|' || c_effect_type || '|' || c_strategy_type || "
                       "'|' || l_coperator_no from TSTRATEGYS where vc_strategy_name = '期货新策略'"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.section(u'|', 1), QStringLiteral("2|2|3"));
    EXPECT_EQ(form.CurrentStrategyId(), stored.section(u'|', 0, 0).toInt()) << "the list row takes the replied id";
}

}  // namespace

// ---- "计算", the lines and "确定" -----------------------------------------------------------

// Her three units, all with a holder, ticked by her account strategy; the equal trade strategy
// at a limit of 3900 for Lots.
class MultiFutureSend : public MultiFuture {
protected:
    void SetUp() override
    {
        MultiFuture::SetUp();
        multifuture_testing::GiveFuturesAccountAHolder(bo_);
        RefreshMemStore(QStringLiteral("tstockholder,tentruststockholder"));
    }
    void Calculate(double Lots)
    {
        const QStringList boxes = CalculateBy("1", Lots);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    }
    // "计算" with her trade strategy of that number: the boxes it shows.
    QStringList CalculateBy(const char* Strategy, double Lots)
    {
        Open();
        EXPECT_TRUE(Enter("IF2701ZJ", "V").isEmpty());
        EXPECT_TRUE(directionAccepted_);
        EXPECT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(ticket_->bcfundstrValidate()); }).isEmpty());
        ticket_->bctradestr->SetValue(QString::fromLatin1(Strategy));
        ticket_->bctradestrChange();
        ticket_->bcInputPrice->ValueEdit()->SetAsFloat(3900);
        ticket_->bcTradeInput->ValueEdit()->SetAsFloat(Lots);
        return RefuseBoxesDuring([&] {
            EXPECT_TRUE(ticket_->bcInputPriceValidate());
            EXPECT_TRUE(ticket_->bcTradeInputValidate());
            ticket_->btnCalcClick();
        });
    }
    // The units from least to most usable margin.
    std::vector<TTreeRowData*> ByMargin()
    {
        std::vector<TTreeRowData*> rows = grid_->Rows();
        std::stable_sort(rows.begin(), rows.end(), [this](TTreeRowData* a, TTreeRowData* b) {
            return grid_->Value(a, "EN_ENABLE_BALANCE") < grid_->Value(b, "EN_ENABLE_BALANCE");
        });
        return rows;
    }
    int Send(bool Ask, bool Show, QStringList* Seen, int Boxes)
    {
        if (Boxes > 0)
            testing_support::AnswerBoxes(Seen, Boxes, nullptr, true);
        return grid_->SendLines(grid_->EntrustInfo, *ticket_->Order, ticket_->EntrustParam, Ask, Show);
    }
    QString LaunchedAmounts()
    {
        return Scalar(QStringLiteral("select group_concat(l_entrust_amount, ',') from (select l_entrust_amount from "
                                     "tentrusts where c_launch_flag = 'L' and vc_report_code = 'IF2701' order by "
                                     "l_entrust_amount desc, l_asset_id)"));
    }
};

// A single-unit amount split by net value weighs the units against the model unit's own net
// value, read when "计算" is pressed; a model unit without a net value stops the calculation.
TEST_F(MultiFutureSend, ASplitByNetValueReadsTheModelUnitsNetValue)
{
    const struct {
        const char* name;
        int model;
        const char* box;
    } cases[] = {{"her bond fund's unit", 31, ""}, {"a unit without a day row", 999, "无法获取模板账户净值"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("update TTRADESTRATEGY set l_modelfund_id = %1 where l_strategy_id = 64").arg(c.model),
             QStringLiteral("ttradestrategy"));
        const QStringList boxes = CalculateBy("3", 10);
        EXPECT_EQ(boxes.join(u'|'), QString::fromUtf8(c.box));
        if (*c.box)
            continue;
        const double value = Scalar(QStringLiteral(
                                        "select en_asset_value from tassetday where l_asset_id = 31 order by l_date desc"))
                                 .toDouble();
        ASSERT_GT(value, 0);
        EXPECT_DOUBLE_EQ(grid_->EntrustInfo.TradeStrategy.en_modelfund_value, value);
    }
}

TEST_F(MultiFutureSend, TenLotsSplitEquallyAreConfirmedSentWithFlagLAndTheRowsCleared)
{
    Calculate(10);
    const std::vector<TTreeRowData*> rows = ByMargin();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<double> lots;
    for (TTreeRowData* r : rows) {
        lots.push_back(grid_->Value(r, "EN_AMOUNT"));
        EXPECT_DOUBLE_EQ(grid_->Value(r, "en_entrust_price"), 3900);
        EXPECT_EQ(grid_->Text(r, "C_PRICE_TYPE_KEY"), QStringLiteral("2|限价"));
        const double value = grid_->Value(r, "EN_AMOUNT") * 3900 * 300;
        EXPECT_DOUBLE_EQ(grid_->Value(r, "en_future_balance"), value);
        EXPECT_NEAR(grid_->Value(r, "en_future_deposit"), value * grid_->Value(r, "en_future_ratio"), 1e-6);
    }
    EXPECT_EQ(lots, (std::vector<double>{3, 3, 4})) << "the unit with most margin takes the rest";
    EXPECT_EQ(ticket_->Label1->text(), QStringLiteral("10"));

    EXPECT_EQ(grid_->CheckLines(grid_->EntrustInfo), 0);
    QStringList seen;
    EXPECT_EQ(Send(true, true, &seen, 2), 0);
    ASSERT_EQ(seen.size(), 2) << seen.join(u'\n').toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("委托确认"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("共3笔委托,买入3笔。"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].contains(QStringLiteral("成功，共3笔下达成功。"))) << seen[1].toStdString();
    EXPECT_EQ(grid_->LastSendResult, 0);
    EXPECT_EQ(LaunchedAmounts(), QStringLiteral("4,3,3"));
    // The window's entrust page lists them.
    ASSERT_TRUE(ticket_->EntrustView);
    ticket_->EntrustView->RefreshData();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticket_->EntrustView->Rows().RecordCount() >= 3; }, 10000))
        << ticket_->EntrustView->Rows().RecordCount();
    for (TTreeRowData* r : grid_->Rows()) {
        EXPECT_DOUBLE_EQ(grid_->Value(r, "EN_AMOUNT"), 0);
        EXPECT_TRUE(grid_->Text(r, "C_PRICE_TYPE").isEmpty());
    }
    // Nothing is left to send.
    EXPECT_EQ(RefuseBoxesDuring([&] { EXPECT_EQ(Send(true, true, nullptr, 0), -1); }),
              QStringList{QStringLiteral("委托总量为0，无法下达委托！")});
}

// The grid draws through its tree delegate (the selected row's editable cells in their colour)
// and lists the price types of the direction from the cache.
TEST_F(MultiFutureSend, TheSelectedRowsCellsShowTheirColourAndThePriceTypesAreListed)
{
    Calculate(10);
    grid_->FillPriceTypeLists();
    EXPECT_FALSE(grid_->PriceTypeNames.isEmpty());
    QTreeView* view = grid_->dbgEntrust;
    const int amount = grid_->ColumnOf("EN_AMOUNT");
    const QModelIndex cell = view->model()->index(0, amount);
    view->setCurrentIndex(cell);
    view->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(cell);
    const QImage shot = view->viewport()->grab().toImage();
    const QRect r = view->visualRect(cell);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(QColor(shot.pixel(r.left() + 3, r.center().y())), grid_->HighlightColour(amount));
}

TEST_F(MultiFutureSend, ASplitOfTenCutsTwentyFiveLotsAndEveryPieceGetsItsOwnSerial)
{
    Calculate(10);
    TTreeRowData* most = ByMargin().back();
    for (TTreeRowData* r : grid_->Rows())
        if (r != most)
            grid_->ClickCheck(r, false);
    ASSERT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(grid_->EditAmount(most, QStringLiteral("25"))); }).isEmpty());
    TMultiEntrustInfo info = grid_->EntrustInfo;
    info.SplitStrategy.HasSplit = true;
    info.SplitStrategy.c_splittype = QStringLiteral("1");
    info.SplitStrategy.c_fairsplit = QStringLiteral("1");
    info.SplitStrategy.en_fairsplit = 10;
    grid_->RandomSource = [] { return 7; };
    EXPECT_EQ(grid_->SendLines(info, *ticket_->Order, ticket_->EntrustParam, false, false), 0);
    EXPECT_EQ(LaunchedAmounts(), QStringLiteral("10,10,5"));
    ASSERT_EQ(grid_->SentOrders.size(), 3u);
    QSet<int> serials;
    for (const auto& o : grid_->SentOrders) {
        EXPECT_GT(o->l_entrust_serial_no, 0);
        serials << o->l_entrust_serial_no;
        EXPECT_EQ(o->c_launch_flag, QStringLiteral("L"));
        EXPECT_EQ(o->c_close_type, QStringLiteral("0"));
        EXPECT_EQ(o->c_price_type, QStringLiteral("2"));
    }
    EXPECT_EQ(serials.size(), 3) << "the two equal pieces are answered each by its own row";
    EXPECT_EQ(grid_->SuccessLines.size(), 3);

    // A limit below one lot still cuts by one lot; a buy unit of 0 would never end.
    info.SplitStrategy.en_fairsplit = 0.5;
    ASSERT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(grid_->EditAmount(most, QStringLiteral("2"))); }).isEmpty());
    EXPECT_EQ(grid_->SendLines(info, *ticket_->Order, ticket_->EntrustParam, false, false), 0);
    EXPECT_EQ(grid_->SentOrders.size(), 2u);
    ASSERT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(grid_->EditAmount(most, QStringLiteral("2"))); }).isEmpty());
    info.BuyUnit = 0;
    EXPECT_EQ(RefuseBoxesDuring(
                  [&] { EXPECT_EQ(grid_->SendLines(info, *ticket_->Order, ticket_->EntrustParam, false, false), -1); }),
              QStringList{QStringLiteral("该合约的买卖单位[0]设置错误，设置值必须大于0")});
}

TEST_F(MultiFutureSend, APartialFailureClearsTheAcceptedAccountsEvenWithoutTheResults)
{
    Calculate(10);
    // Her bond fund's unit asks for more than its margin holds; the account of two units is
    // accepted.
    TTreeRowData* bond = RowsByUnit()[31];
    ASSERT_TRUE(bond);
    const double margin = grid_->Value(bond, "EN_ENABLE_BALANCE");
    ASSERT_GT(grid_->Value(bond, "en_future_ratio"), 0);
    const int over = int(margin / (3900 * 300 * grid_->Value(bond, "en_future_ratio"))) + 5;
    grid_->EntrustInfo.BalanceCheckSwitch = QStringLiteral("0");
    ASSERT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(grid_->EditAmount(bond, QString::number(over))); }).isEmpty());
    // The lines' own margin check is the money at the price, which the back office's margin
    // check goes beyond.
    EXPECT_EQ(grid_->CheckLines(grid_->EntrustInfo), 0);
    QList<int> others;
    for (TTreeRowData* r : grid_->Rows())
        if (r != bond)
            others << int(grid_->Value(r, "EN_AMOUNT"));
    std::sort(others.rbegin(), others.rend());
    EXPECT_EQ(Send(false, false, nullptr, 0), 0);
    EXPECT_EQ(grid_->LastSendResult, -2);
    EXPECT_EQ(grid_->SuccessCount, 2);
    EXPECT_EQ(grid_->FailureCount, 1);
    ASSERT_EQ(grid_->FailureLines.size(), 1);
    EXPECT_TRUE(grid_->FailureLines[0].contains(QStringLiteral("可用保证金不足"))) << grid_->FailureLines[0].toStdString();
    for (TTreeRowData* r : grid_->Rows())
        EXPECT_DOUBLE_EQ(grid_->Value(r, "EN_AMOUNT"), r == bond ? over : 0) << grid_->Caption(r).toStdString();
    // A second "确定" sends the refused one only, and its refusal is always shown.
    QStringList seen;
    EXPECT_EQ(Send(false, false, &seen, 1), 0);
    EXPECT_EQ(grid_->SentOrders.size(), 1u);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("下达失败"))) << seen[0].toStdString();
    EXPECT_EQ(LaunchedAmounts(), QStringLiteral("%1,%2").arg(others.value(0)).arg(others.value(1)))
        << "the accepted two went once";
}

TEST_F(MultiFutureSend, TheChecksStopOnTheUnitAndWarnOnTheMargin)
{
    Calculate(10);
    grid_->EntrustInfo.BalanceCheckSwitch = QStringLiteral("0");
    TTreeRowData* row = ByMargin().back();
    ASSERT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(grid_->EditAmount(row, QStringLiteral("15"))); }).isEmpty());
    TMultiEntrustInfo info = grid_->EntrustInfo;
    info.BuyUnit = 10;
    // Mode 1 names the account in its refusals.
    const QString label = QStringLiteral("账户[") + FundName(int(grid_->Value(row, "L_FUND_ID")), TNameFallback::Code) +
                          QLatin1Char(']');
    EXPECT_EQ(RefuseBoxesDuring([&] { EXPECT_EQ(grid_->CheckLines(info), -1); }),
              QStringList{label + QStringLiteral("委托数量必须为10的整数倍!")});
    // A line over the account's margin asks; "no" stops.
    info.BuyUnit = 1;
    const double margin = grid_->Value(row, "EN_ENABLE_BALANCE");
    ASSERT_TRUE(RefuseBoxesDuring([&] {
                    EXPECT_TRUE(grid_->EditAmount(row, QString::number(std::ceil(margin / 3900) + 1)));
                }).isEmpty());
    const QStringList asked = RefuseBoxesDuring([&] { EXPECT_EQ(grid_->CheckLines(info), -1); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(label + QStringLiteral("委托金额超过可用金额["))) << asked[0].toStdString();
}

// "全选" reaches the sub-lines of accounts the operator collapsed, and leaves them collapsed.
TEST_F(MultiFutureSend, SelectAllReachesTheSubLinesOfCollapsedAccounts)
{
    Calculate(10);
    TMultiEntrustInfo info = grid_->EntrustInfo;
    info.HasQuote = true;
    info.TradeStrategy.vc_price_mode = QStringLiteral("2");
    info.TradeStrategy.vc_price_hangqin = QStringLiteral("1|60,6|40");
    info.BidLevels[0] = {3479.8, 5};
    info.AskLevels[0] = {3480.2, 5};
    info.PriceStep = 0.2;
    QString error;
    ASSERT_TRUE(grid_->CalcEntrustLines(info, error));
    TTreeRowData* first = ByMargin().front();
    ASSERT_EQ(grid_->SubLines(ByMargin().back()).size(), 2u);
    grid_->ClickCheck(first, false);
    grid_->kwtrqryEntrust->FullCollapse(true);
    const int shown = grid_->kwtrqryEntrust->RecordCount();
    ASSERT_EQ(shown, 3);

    ASSERT_FALSE(ticket_->chkSelAll->isChecked());
    ticket_->chkSelAll->click();
    for (TTreeRowData* r : grid_->Rows()) {
        EXPECT_TRUE(grid_->IsChecked(r));
        for (TTreeRowData* l : grid_->SubLines(r))
            EXPECT_TRUE(grid_->IsChecked(l));
    }
    ticket_->chkSelAll->click();
    for (TTreeRowData* r : grid_->Rows()) {
        EXPECT_FALSE(grid_->IsChecked(r));
        for (TTreeRowData* l : grid_->SubLines(r))
            EXPECT_FALSE(grid_->IsChecked(l));
    }
    EXPECT_EQ(grid_->kwtrqryEntrust->RecordCount(), shown) << "the accounts stay collapsed";
    EXPECT_DOUBLE_EQ(grid_->SumCheckedAmount(grid_->EntrustInfo), 0);
    EXPECT_EQ(RefuseBoxesDuring([&] { EXPECT_EQ(Send(true, true, nullptr, 0), -1); }),
              QStringList{QStringLiteral("委托总量为0，无法下达委托！")});
}

// "计算" walks the whole tree expanded. When it works the openable lots out again at the
// strategy's price, that pass saves the expand state with the tree expanded, so the accounts
// collapsed before are shown open with their sub-lines after it; with the limit price shown
// (the lots kept) they stay collapsed.
TEST_F(MultiFutureSend, ACalculationLeavesTheTreeExpandedUnlessTheOpenableLotsAreKept)
{
    Calculate(10);
    TMultiEntrustInfo info = grid_->EntrustInfo;
    info.HasQuote = true;
    info.TradeStrategy.vc_price_mode = QStringLiteral("2");
    info.TradeStrategy.vc_price_hangqin = QStringLiteral("1|60,6|40");
    info.BidLevels[0] = {3479.8, 5};
    info.AskLevels[0] = {3480.2, 5};
    info.PriceStep = 0.2;
    const auto all = [&] {
        int n = 0;
        for (TTreeRowData* r : grid_->Rows())
            n += 1 + int(grid_->SubLines(r).size());
        return n;
    };
    for (const bool kept : {false, true}) {
        info.LimitPriceShown = kept;
        QString error;
        ASSERT_TRUE(grid_->CalcEntrustLines(info, error));
        grid_->kwtrqryEntrust->FullCollapse(true);
        ASSERT_EQ(grid_->kwtrqryEntrust->RecordCount(), 3);
        ASSERT_TRUE(grid_->CalcEntrustLines(info, error));
        ASSERT_GT(all(), 3);
        EXPECT_EQ(grid_->kwtrqryEntrust->RecordCount(), kept ? 3 : all()) << "limit price shown: " << kept;
    }
}

// A second "计算" writes its lines into the old sub-lines where it can: whatever was there
// (more price kinds, typed and unticked lines, or none), every row then holds what the same
// calculation gives the first time, and the query holds one record per sub-line behind the
// accounts' own.
TEST_F(MultiFutureSend, ARecalculationGivesWhatTheFirstCalculationGives)
{
    Calculate(10);
    const int accounts = grid_->qryEntrust->RecordCount();
    TMultiEntrustInfo info = grid_->EntrustInfo;
    info.HasQuote = true;
    info.PriceStep = 0.2;
    for (size_t k = 0; k < 5; ++k) {
        info.BidLevels[k] = {3479.8 - 0.2 * double(k), 10};
        info.AskLevels[k] = {3480.2 + 0.2 * double(k), 10};
    }
    // No weights: price mode "1", one line per account.
    const auto calc = [&](const char* Weights) {
        TMultiEntrustInfo i = info;
        i.TradeStrategy.vc_price_mode = QString::fromLatin1(*Weights ? "2" : "1");
        i.TradeStrategy.vc_price_hangqin = QString::fromLatin1(Weights);
        QString error;
        EXPECT_TRUE(grid_->CalcEntrustLines(i, error)) << Weights << error.toStdString();
    };
    const auto subLines = [&] {
        std::vector<TTreeRowData*> lines;
        for (TTreeRowData* r : grid_->Rows())
            for (TTreeRowData* l : grid_->SubLines(r))
                lines.push_back(l);
        return lines;
    };
    const char* const fields[] = {"C_CHECK",          "EN_AMOUNT",        "en_old_amount",     "en_entrust_price",
                                  "EN_BALANCE",       "en_old_balance",   "en_future_balance", "en_future_deposit",
                                  "C_PRICE_TYPE",     "C_PRICE_TYPE_KEY", "EN_ENABLE_SALE",    "EN_ENABLE_BUY",
                                  "l_current_amount", "VC_HOLDER_ID",     "L_ASSET_ID"};
    const auto snapshot = [&] {
        QStringList out;
        const auto add = [&](TTreeRowData* r) {
            QString t = grid_->Caption(r);
            for (const char* f : fields)
                t += QLatin1Char('|') + grid_->Text(r, f);
            out << t;
        };
        for (TTreeRowData* r : grid_->Rows()) {
            add(r);
            for (TTreeRowData* l : grid_->SubLines(r))
                add(l);
        }
        return out;
    };
    const auto recordsFollowTheLines = [&](const char* When) {
        const std::vector<TTreeRowData*> lines = subLines();
        EXPECT_EQ(grid_->qryEntrust->RecordCount(), accounts + int(lines.size())) << When;
        std::vector<int> numbers;
        for (TTreeRowData* l : lines)
            numbers.push_back(l->SourceRecNo);
        std::sort(numbers.begin(), numbers.end());
        for (size_t k = 0; k < numbers.size(); ++k)
            EXPECT_EQ(numbers[k], accounts + 1 + int(k)) << When;
    };

    calc("1|60,6|40");
    const QStringList first = snapshot();
    const size_t twoKinds = subLines().size();
    ASSERT_GT(twoKinds, 0u);
    recordsFollowTheLines("two kinds");

    // Typed and unticked lines, then three kinds (more lines), then two kinds again.
    std::vector<TTreeRowData*> lines = subLines();
    ASSERT_TRUE(RefuseBoxesDuring([&] { grid_->EditAmount(lines[0], QStringLiteral("1")); }).isEmpty());
    grid_->ClickCheck(lines[1], false);
    calc("1|40,6|30,13|30");
    ASSERT_GT(subLines().size(), twoKinds);
    recordsFollowTheLines("three kinds");
    lines = subLines();
    ASSERT_TRUE(RefuseBoxesDuring([&] { grid_->EditAmount(lines.back(), QStringLiteral("1")); }).isEmpty());
    calc("1|60,6|40");
    EXPECT_EQ(snapshot(), first) << "after three kinds";
    recordsFollowTheLines("two kinds again");

    // One price: no sub-lines and no records of them; then two kinds on new lines.
    calc("");
    EXPECT_TRUE(subLines().empty());
    EXPECT_EQ(grid_->qryEntrust->RecordCount(), accounts);
    calc("1|60,6|40");
    EXPECT_EQ(snapshot(), first) << "after one price";
    recordsFollowTheLines("made anew");
}

TEST_F(MultiFutureSend, TypedLinesAreCutToTheUnitAndKeptWithinTheAccountsMargin)
{
    Calculate(10);
    // A mix of two prices gives her units sub-lines "价格1" and "价格2".
    TMultiEntrustInfo info = grid_->EntrustInfo;
    info.HasQuote = true;
    info.TradeStrategy.vc_price_mode = QStringLiteral("2");
    info.TradeStrategy.vc_price_hangqin = QStringLiteral("1|60,6|40");
    info.BidLevels[0] = {3479.8, 5};
    info.AskLevels[0] = {3480.2, 5};
    info.PriceStep = 0.2;
    QString error;
    ASSERT_TRUE(grid_->CalcEntrustLines(info, error));
    TTreeRowData* account = ByMargin().back();
    const std::vector<TTreeRowData*> lines = grid_->SubLines(account);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(grid_->Caption(lines[0]), QStringLiteral("价格1"));
    EXPECT_EQ(grid_->Caption(lines[1]), QStringLiteral("价格2"));
    EXPECT_DOUBLE_EQ(grid_->Value(lines[0], "EN_AMOUNT") + grid_->Value(lines[1], "EN_AMOUNT"), 4);
    EXPECT_DOUBLE_EQ(grid_->Value(lines[0], "en_entrust_price"), 3479.8);
    EXPECT_DOUBLE_EQ(grid_->Value(account, "EN_AMOUNT"), 4) << "the account row carries its lines";

    grid_->EntrustInfo.DirectionUnit = 5;
    grid_->EntrustInfo.BalanceCheckSwitch = QStringLiteral("1");
    const struct {
        const char* typed;
        double stored;  // -1: refused
        QString message;
    } cases[] = {
        {"7", 5, QString()},
        {"3", -1, QStringLiteral("委托数量必须大于0")},
        {"abc", -1, QStringLiteral("请输入正确的委托数量！")},
        {"1000000000000", -1, QStringLiteral("委托数量必须小于1,000,000,000,000")},
        {"", -1, QStringLiteral("委托数量必须大于0")},
    };
    for (const auto& c : cases) {
        const double before = grid_->Value(lines[0], "EN_AMOUNT");
        const QStringList boxes = RefuseBoxesDuring(
            [&] { EXPECT_EQ(grid_->EditAmount(lines[0], QString::fromLatin1(c.typed)), c.stored >= 0) << c.typed; });
        EXPECT_DOUBLE_EQ(grid_->Value(lines[0], "EN_AMOUNT"), c.stored >= 0 ? c.stored : before) << c.typed;
        EXPECT_EQ(boxes, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.typed;
    }
    const double left = grid_->Value(account, "EN_ENABLE_BALANCE") - grid_->Value(account, "EN_BALANCE") +
                        grid_->Value(lines[0], "EN_BALANCE");
    const double over = 5 * std::ceil(left / 3479.8 / 5 + 1);
    EXPECT_EQ(RefuseBoxesDuring([&] { EXPECT_FALSE(grid_->EditAmount(lines[0], QString::number(over))); }),
              QStringList{QStringLiteral("委托金额超过可用金额[") + QString::number(left, 'g', 15) + QLatin1Char(']')});

    // Prices: 0 passes, below 0 is refused.
    EXPECT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(grid_->EditPrice(lines[1], QStringLiteral("0"))); }).isEmpty());
    EXPECT_EQ(RefuseBoxesDuring([&] { EXPECT_FALSE(grid_->EditPrice(lines[1], QStringLiteral("-1"))); }),
              QStringList{QStringLiteral("委托价格必须大于0！")});
    EXPECT_EQ(RefuseBoxesDuring([&] { EXPECT_FALSE(grid_->EditPriceType(lines[1], QStringLiteral("不存在"))); }),
              QStringList{QStringLiteral("请输入合法的价格类型")});

    // Unticking the account unticks and clears its lines.
    grid_->ClickCheck(account, false);
    for (TTreeRowData* l : lines) {
        EXPECT_FALSE(grid_->IsChecked(l));
        EXPECT_DOUBLE_EQ(grid_->Value(l, "EN_AMOUNT"), 0);
        EXPECT_DOUBLE_EQ(grid_->Value(l, "EN_BALANCE"), 0);
    }
}

// A locked direction goes with the next contract: checked afresh, the grid takes that
// contract's accounts; a direction that fails there is let go.
TEST_F(MultiFuture, ALockedDirectionIsCheckedAgainForTheNextContract)
{
    Open();
    Enter("IF2701ZJ", "V");
    ASSERT_TRUE(contractAccepted_ && directionAccepted_);
    RefuseBoxesDuring([&] { ticket_->btnLockEntrustDir->click(); });
    ASSERT_EQ(ticket_->btnLockEntrustDir->text(), QStringLiteral("解锁"));
    Enter("IF2703ZJ", nullptr);
    EXPECT_TRUE(contractAccepted_);
    EXPECT_EQ(grid_->EntrustInfo.InterCode, QStringLiteral("IF2703ZJ"));
    EXPECT_EQ(ticket_->bcEntrustDirection->GetValue(), QStringLiteral("V"));
    EXPECT_EQ(ticket_->btnLockEntrustDir->text(), QStringLiteral("解锁"));

    // Her account strategies gone, as she leaves the maintenance window.
    Exec(QStringLiteral("delete from tstrategys where c_strategy_type = '1'"), QStringLiteral("tstrategys"));
    testing_support::WhenModal([](QWidget* w) { testing_support::CloseBox(w); });
    ticket_->btnMstr->click();
    const QStringList boxes = Enter("IF2701ZJ", nullptr);
    EXPECT_TRUE(boxes.contains(QStringLiteral("请维护账户策略"))) << boxes.join(u'|').toStdString();
    EXPECT_EQ(ticket_->btnLockEntrustDir->text(), QStringLiteral("锁定"));
}

// The bulk-trade form over the demo desk of a real back office, as chenjie: the position list
// with its figures, pages and filters, a holding picked into the entry, and the price, amount and
// availability rules on it.

#include "instructions/fixedincome/bulktradeinstrform.h"
#include "instructions/fixedincome/fixedincomewindows.h"
#include "instructions/fixedincome/unitstockforinstr.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/exportdef.h"
#include "testing/drawn.h"
#include <QSplitter>
#include <QToolButton>
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "testing/hostexports.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "testing/testing.h"
#include "backoffice/feed/quotefeed.h"
#include "quotes/hqinterface.h"
#include "quotes/trendform/trendform.h"

#include <QJsonObject>

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

// The main program's quote settings, which the shared test host leaves out: a chart per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

using instructions::TBulkTradeExForm;
using instructions::TBulkTradeInstrForm;
using instructions::TfrmUnitStockForInstr;

class BulkTradeDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("5"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/5/layout")));
        RefreshMemStore(QStringLiteral("topmenurights,topfundright,tcombi,tasset,tfundinfo,thgratio,toperconfigure,"
                                       "tdictionary,tstockinfo,tmarketdirection,tentrustdirection,tstockholder,"
                                       "tbondproperty,tsysparameter"));
    }
    void TearDown() override
    {
        window_.reset();
        ViewDesk::TearDown();
    }
    TBulkTradeInstrForm* OpenForm()
    {
        auto* w = new TBulkTradeExForm;
        window_.reset(w);
        w->show();
        return w->BulkTradeForm();
    }
    std::unique_ptr<TKwForm> window_;
};

// The row of a holding, -1 when the page lacks it.
int RowOf(TKWQuery* q, int asset, const char* interCode)
{
    for (int r = 0; r < q->RecordCount(); ++r)
        if (q->ValueAt(r, q->FieldByName(QStringLiteral("l_asset_id")).Index()).toInt() == asset &&
            q->TextAt(r, q->FieldByName(QStringLiteral("vc_inter_code")).Index()).trimmed() == QLatin1String(interCode))
            return r;
    return -1;
}

QString Cell(TfrmUnitStockForInstr* list, int row, const char* field)
{
    return list->ShownText(list->Model()->index(row, list->qryBase->FieldByName(QLatin1String(field)).Index()));
}

TEST_F(BulkTradeDesk, ThePositionListShowsChenjiesHoldingsWithTheFiguresItWorksOut)
{
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    TfrmUnitStockForInstr* list = f->PositionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget()->objectName(), QStringLiteral("pnlTop"));
    EXPECT_EQ(list->FooterText(QStringLiteral("vc_report_code")), QStringLiteral("持仓汇总:"));
    ASSERT_TRUE(list->qryBase->Active());
    EXPECT_EQ(testing_support::ShownTitles(list->grdMain),
              QString::fromUtf8("证券名称,证券代码,最新价,涨幅(%),成本价,全价成本价,账户名称,单元名称,持仓数量,当前成本,"
                                "全价成本,持仓市值(全价),百元债券利息,交易市场,币种,实现盈亏,累计盈亏,浮动盈亏,浮盈率(%),"
                                "收益率(%),日期")
                  .split(QLatin1Char(',')));
    const int total = list->Pager()->GetRecordCount();
    ASSERT_GT(total, 10);
    EXPECT_EQ(list->RowsOnPage(), total) << "one page of 50";
    EXPECT_EQ(list->txtPageInfoCount->text(), QStringLiteral("%1 (笔)").arg(total));
    EXPECT_TRUE(list->pnlFooter->isVisibleTo(list));

    // A clean-priced platform bond of unit 11 and a share beside it, as the grid draws them.
    const int bond = RowOf(list->qryBase, 11, "122801SS"), share = RowOf(list->qryBase, 11, "600000SS");
    ASSERT_GE(bond, 0);
    ASSERT_GE(share, 0);
    EXPECT_EQ(Cell(list, bond, "vc_stock_name"), QStringLiteral("22平台债01"));
    EXPECT_EQ(Cell(list, bond, "vc_report_code"), QStringLiteral("122801"));
    EXPECT_EQ(Cell(list, bond, "vc_fund_name"), QStringLiteral("恒远稳健增长混合"));
    EXPECT_EQ(Cell(list, bond, "l_current_amount"), QStringLiteral("20,000"));
    EXPECT_EQ(Cell(list, bond, "en_bond_interest"), QStringLiteral("2.18600000"));
    EXPECT_EQ(Cell(list, share, "en_bond_interest"), QStringLiteral("N/A"));
    EXPECT_EQ(Cell(list, share, "vc_market_name"), QStringLiteral("上海"));
    EXPECT_EQ(Cell(list, share, "l_current_amount"), QStringLiteral("2,000,000"));
    // The list's own formats, whatever the security's tick (a cent for both here): three
    // decimals for the last price, four for the cost.
    EXPECT_EQ(Cell(list, share, "en_cost_price"), QStringLiteral("7.6000"));
    EXPECT_EQ(Cell(list, bond, "en_cost_price"), QStringLiteral("101.0000"));
    EXPECT_EQ(Cell(list, share, "en_last_price_show"), QStringLiteral("7.850"));
    EXPECT_EQ(Cell(list, bond, "en_last_price_show"), QStringLiteral("101.250"));
    EXPECT_TRUE(Cell(list, share, "L_DATE").contains(QLatin1Char('-'))) << Cell(list, share, "L_DATE").toStdString();
}

TEST_F(BulkTradeDesk, PagesAskRowWindowsAndFiltersNarrowTheList)
{
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    TfrmUnitStockForInstr* list = f->PositionList();
    const int total = list->Pager()->GetRecordCount();
    list->SetPageSize(10);
    list->RefreshPositions();
    list->Pager()->GotoPage(2);
    EXPECT_TRUE(list->qryBase->QueryCondition().contains(QStringLiteral("BeginRownum=11\x01"
                                                                        "EndRownum=20\x01")))
        << list->qryBase->QueryCondition().toStdString();
    EXPECT_EQ(list->RowsOnPage(), 10);
    EXPECT_EQ(list->txtPageInfoCount->text(), QStringLiteral("11/%1 (笔)").arg(total));
    // The text stands 30 pixels right of the page bar.
    EXPECT_EQ(list->txtPageInfoCount->x(), list->pnlPager->x() + list->Pager()->BarWidth() + 30);

    // Account 2 only: fewer holdings than page 2 starts at, so page 1.
    f->bcFund->SetValue(QStringLiteral("2"));
    f->chkFund->click();
    EXPECT_TRUE(list->qryBase->QueryCondition().contains(QStringLiteral(" l_fund_id = '2'\x01")));
    const int fundTwo = list->Pager()->GetRecordCount();
    EXPECT_LT(fundTwo, total);
    EXPECT_EQ(list->Pager()->Info().CurrentPage, 1);
    for (int r = 0; r < list->qryBase->RecordCount(); ++r)
        EXPECT_EQ(Cell(list, r, "vc_fund_name"), QStringLiteral("恒远价值精选股票"));
    f->chkFund->click();
    EXPECT_EQ(list->Pager()->GetRecordCount(), total);
}

TEST_F(BulkTradeDesk, APickedHoldingFillsTheEntryAndItsRulesApply)
{
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    TfrmUnitStockForInstr* list = f->PositionList();
    const int row = RowOf(list->qryBase, 11, "600000SS");
    ASSERT_GE(row, 0);
    list->grdMain->setCurrentIndex(list->Model()->index(row, 0));
    list->grdMainDblClick();
    EXPECT_EQ(f->bcFund->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(f->bcAsset->GetValue(), QStringLiteral("11"));
    EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
    EXPECT_FALSE(f->fmEntrustDirection->GetValue().isEmpty());
    EXPECT_FALSE(orders::IsBuyingDirection(QStringLiteral("1"), f->fmEntrustDirection->GetValue()));
    EXPECT_EQ(f->ClearSpeed(), 1) << "Shanghai settles T+1";
    // What the back office answers for unit 11: the holding less what open instructions hold,
    // and cash enough to buy.
    EXPECT_EQ(f->CanSellText(), QStringLiteral("1,997,000"));
    EXPECT_GT(StrToFloatNoComma(f->AvailableBalanceText()), 0);
    EXPECT_NE(f->CanBuyText(), QStringLiteral("0"));
    EXPECT_EQ(f->cboTargetType->GetValue(), QStringLiteral("1"));
    // A bond of unit 21 passes its trade deadline; quoted with its interest, its balance is full.
    f->PickPositionRow(21, QStringLiteral("122802SS"));
    EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("122802SS"));
    EXPECT_EQ(f->lblBalance->text(), QStringLiteral("全价金额:"));
    f->PickPositionRow(11, QStringLiteral("600000SS"));

    // A price off the tick is refused; one on it passes.
    f->edtPrice->setText(QStringLiteral("7.605"));
    const QStringList notices = testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(f->edtPriceValidate()); });
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.value(0).startsWith(QStringLiteral("指令价格必须是最小价差[0.010]的整数倍")))
        << notices.value(0).toStdString();
    f->edtPrice->setText(QStringLiteral("7.61"));
    EXPECT_TRUE(f->edtPriceValidate());
    // By balance: 60,000 at 7.61 buys 7,884.
    f->cboTargetType->SetValue(QStringLiteral("2"));
    f->cboTargetTypeChange();
    f->edtBalance->setText(QStringLiteral("60000"));
    EXPECT_TRUE(f->edtAmountValidate(f->edtBalance));
    EXPECT_EQ(f->edtAmount->text(), QStringLiteral("7,884"));
    EXPECT_EQ(f->edtBalance->text(), QStringLiteral("60,000.00"));
}

// The price caption turns the price into a percentage over yesterday's close (BasicPriceType
// "1" or none) or the last price (with no quote to read, yesterday's close again); the real price
// it gives is what the tick and the bounds check. Clicked again, a bond's plain caption says
// whether it trades net or full.
TEST_F(BulkTradeDesk, APercentagePriceIsCheckedByTheRealPriceItGives)
{
    struct Case {
        const char* basic;  // BasicPriceType
        int asset;
        const char* code;
        const char *percentCaption, *plainCaption;
        const char* real;  // +5 % over the base
    };
    const Case cases[] = {
        {"", 11, "600000SS", "昨收盘增幅:", "指令价格:", "8.24"},      // 7.85
        {"2", 11, "600000SS", "最新价增幅:", "指令价格:", "8.24"},     // no quote: 7.85 again
        {"1", 11, "122801SS", "昨收盘增幅:", "净价价格:", "106.155"},  // 101.10, by the bond's tick
        {"1", 21, "122802SS", "昨收盘增幅:", "全价价格:", "104.685"},  // 99.70
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(5, 'BulkTrade_Instr', 'BasicPriceType', '%1')")
                 .arg(QLatin1String(c.basic)),
             QStringLiteral("toperconfigure"));
        TBulkTradeInstrForm* f = OpenForm();
        ASSERT_NE(f, nullptr);
        f->PickPositionRow(c.asset, QLatin1String(c.code));
        ASSERT_EQ(f->BcStockCode->GetInterCode(), QLatin1String(c.code));
        f->btnPrice->click();
        EXPECT_EQ(f->btnPrice->text(), QString::fromUtf8(c.percentCaption)) << c.code << c.basic;
        EXPECT_TRUE(f->PercentPriceMode());
        EXPECT_TRUE(f->edtRealPrice->isVisibleTo(f));
        EXPECT_EQ(f->stxPriceUnit1->text(), QStringLiteral("%"));
        f->edtPrice->setText(QStringLiteral("5"));
        ASSERT_TRUE(f->edtPriceValidate()) << c.code;
        EXPECT_EQ(f->edtRealPrice->text(), QLatin1String(c.real)) << c.code << c.basic;
        EXPECT_DOUBLE_EQ(f->InstructionPrice(), StrToFloatNoComma(f->edtRealPrice->text()))
            << "the real price is the instruction's";
        f->btnPrice->click();
        EXPECT_EQ(f->btnPrice->text(), QString::fromUtf8(c.plainCaption)) << c.code << c.basic;
        EXPECT_FALSE(f->PercentPriceMode());
        EXPECT_FALSE(f->edtRealPrice->isVisibleTo(f));
        EXPECT_TRUE(f->edtPrice->text().isEmpty());
        window_.reset();
    }

    // The real price typed off the tick is refused in percentage mode, and only there.
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    f->PickPositionRow(11, QStringLiteral("600000SS"));
    f->btnPrice->click();
    f->edtPrice->setText(QStringLiteral("5"));
    ASSERT_TRUE(f->edtPriceValidate());
    struct RealCase {
        const char* real;
        bool accepted;
        const char* notice;
    };
    const RealCase reals[] = {
        {"7.605", false, "指令价格必须是最小价差[0.010]的整数倍"}, {"7.61", true, ""}, {"", true, ""},  // a market price
    };
    for (const RealCase& r : reals) {
        f->edtRealPrice->setText(QLatin1String(r.real));
        bool accepted = false;
        const QStringList notices = testing_support::RefuseBoxesDuring([&] { accepted = f->edtRealPriceValidate(); });
        EXPECT_EQ(accepted, r.accepted) << r.real;
        EXPECT_EQ(notices.isEmpty(), !*r.notice) << r.real << " " << notices.join(u'|').toStdString();
        if (*r.notice) {
            EXPECT_TRUE(notices.value(0).startsWith(QString::fromUtf8(r.notice))) << notices.value(0).toStdString();
        }
    }
    f->btnPrice->click();
    f->edtRealPrice->setText(QStringLiteral("7.605"));
    EXPECT_TRUE(f->edtRealPriceValidate()) << "outside percentage mode the real price is not the instruction's";
}

// The side panel: 600 wide without a stored width (or with one that is no number), closed and
// reopened by its buttons, a drag under 5 pixels closing it; its width kept for the next form.
TEST_F(BulkTradeDesk, TheQuotePanelClosesReopensAndKeepsItsWidth)
{
    for (const char* stored : {"", "wide"}) {
        if (*stored)
            WriteMainLayoutValue(TBulkTradeInstrForm::LayoutSection(), QStringLiteral("FHqWidth"), QLatin1String(stored));
        TBulkTradeInstrForm* f = OpenForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->QuoteWidth(), 600) << stored;
        window_.reset();
    }
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    f->btnclose->click();
    EXPECT_TRUE(f->pnlHqModle->isHidden());
    EXPECT_TRUE(f->btnclose->isHidden());
    EXPECT_FALSE(f->btnexpand->isHidden());
    f->btnexpand->click();
    EXPECT_FALSE(f->pnlHqModle->isHidden());
    EXPECT_FALSE(f->btnclose->isHidden());
    EXPECT_EQ(f->QuoteWidth(), std::max(0, f->width() - 600));
    // Dragged nearly shut, it closes.
    f->splLeft->setSizes({3, 9, f->width()});
    f->splLeftMoved();
    EXPECT_TRUE(f->pnlHqModle->isHidden());
    EXPECT_FALSE(f->btnexpand->isHidden());
    f->btnexpand->click();
    f->SetQuoteWidth(420);
    window_.reset();
    QString kept;
    ReadMainLayoutValue(TBulkTradeInstrForm::LayoutSection(), QStringLiteral("FHqWidth"), QString(), kept);
    EXPECT_EQ(kept, QStringLiteral("420"));
}

// Locks: the unit locks its account with it, unlocking the account frees the unit; account and
// security come back locked in the next form; a changed account frees the security.
TEST_F(BulkTradeDesk, LockedAccountAndSecurityComeBackInTheNextForm)
{
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    const QString kLocked = QStringLiteral("解锁"), kFree = QStringLiteral("锁定");
    f->PickPositionRow(11, QStringLiteral("600000SS"));
    ASSERT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
    f->btnLockAsset->click();
    EXPECT_EQ(f->btnLockAsset->text(), kLocked);
    EXPECT_EQ(f->btnLockAccount->text(), kLocked) << "a locked unit locks its account";
    f->btnLockAccount->click();
    EXPECT_EQ(f->btnLockAccount->text(), kFree);
    EXPECT_EQ(f->btnLockAsset->text(), kFree) << "the freed account frees its unit";
    f->btnLockAccount->click();
    f->btnLockStockCode->click();
    EXPECT_EQ(f->btnLockStockCode->text(), kLocked);
    EXPECT_FALSE(f->BcStockCode->isEnabled());
    // An empty security is refused with its notice; the toggle runs anyway.
    window_.reset();

    f = OpenForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->btnLockAccount->text(), kLocked);
    EXPECT_EQ(f->bcFund->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(f->btnLockStockCode->text(), kLocked);
    EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
    EXPECT_EQ(f->btnLockAsset->text(), kFree);
    // The reset keeps what is locked.
    f->ResetInstrInputs();
    EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
    // Another account: the security was the old account's.
    f->bcFundChange();
    EXPECT_EQ(f->btnLockStockCode->text(), kFree);
    EXPECT_TRUE(f->BcStockCode->isEnabled());
}

// "试算风险" with no amount says so; "确定" on a sell by balance shows the confirmation lines,
// issues the class "E" instruction to the back office and clears the entry.
TEST_F(BulkTradeDesk, ConfirmIssuesTheSellAndTheTrialWantsAnAmount)
{
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    f->PickPositionRow(11, QStringLiteral("600000SS"));
    ASSERT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
    f->edtAmount->clear();
    QStringList seen = testing_support::RefuseBoxesDuring([&] { EXPECT_FALSE(f->RunRiskTrial()); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.value(0).startsWith(QStringLiteral("指令数量必须大于0！"))) << seen.value(0).toStdString();

    f->edtPrice->setText(QStringLiteral("7.61"));
    ASSERT_TRUE(f->edtPriceValidate());
    f->cboTargetType->SetValue(QStringLiteral("2"));
    f->cboTargetTypeChange();
    f->edtBalance->setText(QStringLiteral("60000"));
    ASSERT_TRUE(f->edtAmountValidate(f->edtBalance));
    const auto count = [this] {
        auto guard = bo_.office().database().lock();
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tinstruction where c_busin_class = 'E'"))
            .toInt();
    };
    const int before = count();
    QStringList lines;
    testing_support::WhenModalNamed(QStringLiteral("ConfirmForm"), [&](QWidget* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                lines << l->text();
        d->findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
    });
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { f->btnYesClick(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("证券代码:600000"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("指令价格:7.61"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("指令数量:7,884"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("指令金额:60,000.00"))) << lines.join(u'|').toStdString();
    EXPECT_EQ(count(), before + 1);
    {
        auto guard = bo_.office().database().lock();
        EXPECT_EQ(bo_.office()
                      .database()
                      .scalar(QStringLiteral(
                          "select b.vc_inter_code || '|' || b.c_entrust_direction || '|' || b.l_amount || '|' || "
                          "b.en_price1 || '|' || a.l_settle_speed from tinstruction a join tinstructionstock b on "
                          "b.l_daily_instruction_no = a.l_daily_instruction_no where a.c_busin_class = 'E' order by "
                          "a.l_daily_instruction_no desc limit 1"))
                      .toString(),
                  QStringLiteral("600000SS|2|7884|7.61|1"));
    }
    EXPECT_TRUE(f->BcStockCode->GetInterCode().isEmpty()) << "the entry is cleared";
}

// Where invest types are kept (40301), a sale out of type "2" is refused, or asked under 20801
// (No stops it); another type goes on to the confirmation.
TEST_F(BulkTradeDesk, ASaleOutOfInvestTypeTwoIsRefusedOrAsked)
{
    const struct {
        const char *investType, *p20801;
        const char* box;  // the first box, refused
    } cases[] = {
        {"2", "0", "投资类型为交易性，禁止卖出！"},
        {"2", "1", "投资类型交易性，是否继续？"},
        {"1", "0", ""},
    };
    // Unit 11 holds the share as type "2" too, so its sale passes the availability check.
    Exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                        "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                        "c_position_direction, l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, "
                        "en_untransfered_invest) select 990001, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                        "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, '2', "
                        "c_position_direction, 50000, 50000, 50000, 380000, 380000 from tunitstock where l_unit_id = 1"),
         QStringLiteral("tunitstock"));
    for (const auto& c : cases) {
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values "
                            "(40301, '1', ''), (20801, '%1', ''), (60192, '0', '')")
                 .arg(QLatin1String(c.p20801)),
             QStringLiteral("tsysparameter"));
        TBulkTradeInstrForm* f = OpenForm();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->bcInvestType->isVisibleTo(f)) << "invest types kept";
        f->PickPositionRow(11, QStringLiteral("600000SS"));
        ASSERT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
        f->bcInvestType->SetValue(QLatin1String(c.investType));
        f->edtPrice->setText(QStringLiteral("7.61"));
        ASSERT_TRUE(f->edtPriceValidate());
        f->edtAmount->setText(QStringLiteral("1000"));
        ASSERT_TRUE(f->edtAmountValidate(f->edtAmount));
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { f->btnYesClick(); });
        ASSERT_FALSE(boxes.isEmpty()) << c.investType;
        if (*c.box)
            EXPECT_TRUE(boxes.value(0).startsWith(QString::fromUtf8(c.box))) << boxes.join(u'|').toStdString();
        else
            EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("证券代码:600000"))) << boxes.join(u'|').toStdString();
        EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS")) << "nothing issued, the entry kept";
        window_.reset();
    }
}

// The desk's "修改": an unknown instruction refused; an open sale of chenjie (6,000 浦发银行 of
// unit 11, nothing entrusted) loaded with its identity locked and the side panel closed, a lower
// amount sent.
TEST_F(BulkTradeDesk, TheDesksModifyLoadsTheInstructionAndSendsALowerAmount)
{
    // Dated on the business day of the test clock.
    const QString day = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                        "l_begin_date, l_end_date, vc_summary, l_date, l_time, l_operator_no, c_dispense_status, "
                        "c_approve_status, l_direct_date, l_direct_time, c_entrust_execute_status, "
                        "c_deal_execute_status, c_target_type, en_target_value, l_settle_speed, c_entrust_restrict) "
                        "values (935401, 1, 1, 111, '1', '1', 'E', 5, %1, %1, '浦发大宗卖出', %1, 100000, 2, '1', '1', "
                        "%1, 100000, '1', '1', '1', 6000, 1, '1')")
             .arg(day),
         QStringLiteral("tinstruction"));
    Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                        "l_amount, en_price1, en_balance, l_total_entrust_amount, l_total_deal_amount, "
                        "c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type, "
                        "c_amount_balance_flag) values (935401, 1, 1, 111, 11, '600000SS', '1', '2', '1', 6000, 7.60, "
                        "45600, 0, 0, '1', '1', %1, %1, '1', '1')")
             .arg(day),
         QStringLiteral("tinstructionstock"));
    const auto db = [this](const QString& sql) {
        auto guard = bo_.office().database().lock();
        return bo_.office().database().scalar(sql).toString();
    };
    QStringList unknown;
    testing_support::AnswerBoxes(&unknown, 1);
    EXPECT_FALSE(instructions::ModifyBulkTradeInstruction(999999, 1, QStringLiteral("改量")));
    EXPECT_EQ(unknown, QStringList{QStringLiteral("不存在的指令")});
    bool seen = false;
    QString failure;
    testing_support::WhenModalNamed(QStringLiteral("BulkTradeInstr"), [&](QWidget* m) {
        seen = true;
        auto* f = qobject_cast<TBulkTradeInstrForm*>(m);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("大宗交易指令修改"));
        EXPECT_EQ(f->btnNo->text(), QStringLiteral("取消"));
        EXPECT_TRUE(f->pnlHqModle->isHidden());
        EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
        EXPECT_TRUE(f->BcStockCode->ReadOnly());
        EXPECT_TRUE(f->bcFund->ReadOnly());
        EXPECT_EQ(f->edtAmount->text(), QStringLiteral("6,000"));
        f->edtAmount->setText(QStringLiteral("5000"));
        EXPECT_TRUE(f->edtAmountValidate(f->edtAmount));
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { f->btnYesClick(); });
        failure = boxes.join(u'|');
        if (f->isVisible())
            f->reject();
    });
    EXPECT_TRUE(instructions::ModifyBulkTradeInstruction(935401, 1, QStringLiteral("改量"))) << failure.toStdString();
    EXPECT_TRUE(seen);
    EXPECT_EQ(db(QStringLiteral("select l_amount from tinstructionstock where l_daily_instruction_no = 935401 order by "
                                "l_index_daily_modify desc limit 1")),
              QStringLiteral("5000"));
}

// The counterparties offered are the account's, as on the fixed-income form: one standing for
// the account's own combination is left out there and offered to another account.
TEST_F(BulkTradeDesk, CounterpartiesAreTheAccounts)
{
    Exec(QStringLiteral("insert into ttraderival (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status, "
                        "l_combi_id) values (90, 'N0111', '本账户组合', '3', '1', 111)"),
         QStringLiteral("ttraderival"));
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    const auto offered = [f](const char* fund) {
        f->bcFund->SetValue(QString::fromLatin1(fund));
        f->bcFundChange();
        return f->bcTradeRival->Items();
    };
    const QStringList one = offered("1");
    EXPECT_EQ(one.value(0), QString());
    EXPECT_TRUE(one.contains(QStringLiteral("12|海湾证券"))) << one.join(u',').toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("90|本账户组合")));
    EXPECT_FALSE(one.contains(QStringLiteral("3|远帆证券有限责任公司")));
    EXPECT_TRUE(offered("2").contains(QStringLiteral("90|本账户组合")));
}

// An instruction that came from a parent and was held by its share of the holding loads as
// held by amount: the form offers no way back to the share.
TEST_F(BulkTradeDesk, AnInstructionFromAParentLoadsHeldByItsAmount)
{
    const QString day = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_instruction_no, "
                        "l_fund_id, l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, "
                        "l_direct_operator, l_begin_date, l_end_date, vc_summary, l_date, l_time, l_operator_no, "
                        "c_dispense_status, c_approve_status, l_direct_date, l_direct_time, c_entrust_execute_status, "
                        "c_deal_execute_status, c_target_type, en_target_value, l_settle_speed, c_entrust_restrict) "
                        "values (935402, 1, 7, 1, 111, '1', '1', 'E', 5, %1, %1, '浦发大宗卖出', %1, 100000, 2, '1', "
                        "'1', %1, 100000, '1', '1', '3', 0.5, 1, '1')")
             .arg(day),
         QStringLiteral("tinstruction"));
    Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                        "l_amount, en_price1, en_balance, l_total_entrust_amount, l_total_deal_amount, "
                        "c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type, "
                        "c_amount_balance_flag) values (935402, 1, 1, 111, 11, '600000SS', '1', '2', '1', 6000, 7.60, "
                        "45600, 0, 0, '1', '1', %1, %1, '1', '1')")
             .arg(day),
         QStringLiteral("tinstructionstock"));
    bool seen = false;
    testing_support::WhenModalNamed(QStringLiteral("BulkTradeInstr"), [&](QWidget* m) {
        seen = true;
        auto* f = qobject_cast<TBulkTradeInstrForm*>(m);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cboTargetType->GetValue(), QStringLiteral("1"));
        EXPECT_EQ(f->edtAmount->text(), QStringLiteral("6,000"));
        EXPECT_FALSE(f->edtAmount->isReadOnly());
        f->reject();
    });
    EXPECT_FALSE(instructions::ModifyBulkTradeInstruction(935402, 1, QStringLiteral("改量")));
    EXPECT_TRUE(seen);
}

// A bond's instruction loads with its price and balance named as the bond is traded: net for
// the net-priced 122801, full for 122802.
TEST_F(BulkTradeDesk, ALoadedBondNamesItsNetOrFullPrice)
{
    const QString day = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    const struct {
        int no, asset;
        const char *code, *price, *balance;
    } cases[] = {{935403, 11, "122801SS", "净价价格:", "净价金额:"}, {935404, 21, "122802SS", "全价价格:", "全价金额:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const int fund = c.asset / 10, combi = c.asset * 10 + 1;
        Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                            "l_begin_date, l_end_date, l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, "
                            "l_direct_date, l_direct_time, c_entrust_execute_status, c_deal_execute_status, c_target_type, "
                            "en_target_value, l_settle_speed, c_entrust_restrict) values (%1, 1, %2, %3, '1', '1', 'E', 5, "
                            "%4, %4, %4, 100000, 2, '1', '1', %4, 100000, '1', '1', '1', 100, 1, '1')")
                 .arg(c.no)
                 .arg(fund)
                 .arg(combi)
                 .arg(day),
             QStringLiteral("tinstruction"));
        Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                            "l_amount, en_price1, en_balance, l_total_entrust_amount, l_total_deal_amount, "
                            "c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type, "
                            "c_amount_balance_flag) values (%1, 1, %2, %3, %4, '%5', '1', '2', '1', 100, 101.1, 10110, 0, "
                            "0, '1', '1', %6, %6, '1', '1')")
                 .arg(c.no)
                 .arg(fund)
                 .arg(combi)
                 .arg(c.asset)
                 .arg(QLatin1String(c.code))
                 .arg(day),
             QStringLiteral("tinstructionstock"));
        QString price, balance;
        testing_support::WhenModalNamed(QStringLiteral("BulkTradeInstr"), [&](QWidget* m) {
            auto* f = qobject_cast<TBulkTradeInstrForm*>(m);
            ASSERT_NE(f, nullptr);
            price = f->btnPrice->text();
            balance = f->lblBalance->text();
            f->reject();
        });
        EXPECT_FALSE(instructions::ModifyBulkTradeInstruction(c.no, 1, QStringLiteral("改价")));
        EXPECT_EQ(price, QString::fromUtf8(c.price));
        EXPECT_EQ(balance, QString::fromUtf8(c.balance));
    }
}

// A loaded price passes the price's rules as a typed one: one below 0 ends the load unshown.
TEST_F(BulkTradeDesk, ALoadedPriceBelowNoughtEndsTheLoad)
{
    const QString day = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                        "l_begin_date, l_end_date, l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, "
                        "l_direct_date, l_direct_time, c_entrust_execute_status, c_deal_execute_status, c_target_type, "
                        "en_target_value, l_settle_speed, c_entrust_restrict) values (935405, 1, 1, 111, '1', '1', 'E', 5, "
                        "%1, %1, %1, 100000, 2, '1', '1', %1, 100000, '1', '1', '1', 6000, 1, '1')")
             .arg(day),
         QStringLiteral("tinstruction"));
    Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                        "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                        "l_amount, en_price1, en_balance, l_total_entrust_amount, l_total_deal_amount, "
                        "c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type, "
                        "c_amount_balance_flag) values (935405, 1, 1, 111, 11, '600000SS', '1', '2', '1', 6000, -1, "
                        "0, 0, 0, '1', '1', %1, %1, '1', '1')")
             .arg(day),
         QStringLiteral("tinstructionstock"));
    QStringList boxes;
    testing_support::AnswerBoxes(&boxes, 1);
    EXPECT_FALSE(instructions::ModifyBulkTradeInstruction(935405, 1, QStringLiteral("改价")));
    // The edit's own lower bound says it first.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("指令价格需大于等于0.00。")});
}

// The demo's open purchase 920004 (version 2, 1,500 of 5,000 dealt) loads with its counterparty,
// seat and agreement number; an amount below what is dealt is refused, one above it is sent.
TEST_F(BulkTradeDesk, TheSeededPurchaseLoadsItsCounterpartyAndKeepsAboveItsDeals)
{
    bool seen = false;
    QString failure;
    testing_support::WhenModalNamed(QStringLiteral("BulkTradeInstr"), [&](QWidget* m) {
        seen = true;
        auto* f = qobject_cast<TBulkTradeInstrForm*>(m);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600036SS"));
        EXPECT_EQ(f->bcTradeRival->GetValue().section(u'|', 0, 0), QStringLiteral("12"));
        EXPECT_EQ(f->edtRivalSeat->text(), QStringLiteral("20921"));
        EXPECT_EQ(f->edtEnGateNo->text(), QStringLiteral("10086"));
        EXPECT_EQ(f->edtAmount->text(), QStringLiteral("5,000"));
        EXPECT_EQ(f->ClearSpeed(), 1);
        f->edtAmount->setText(QStringLiteral("1000"));
        const QStringList refused = testing_support::RefuseBoxesDuring(
            [&] { EXPECT_FALSE(f->edtAmountValidate(f->edtAmount)); });
        EXPECT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused.value(0).startsWith(QStringLiteral("当日指令修改，指令数量不能小于已")))
            << refused.join(u'|').toStdString();
        f->edtAmount->setText(QStringLiteral("4000"));
        EXPECT_TRUE(f->edtAmountValidate(f->edtAmount));
        failure = testing_support::RefuseBoxesDuring([&] { f->btnYesClick(); }).join(u'|');
        if (f->isVisible())
            f->reject();
    });
    EXPECT_TRUE(instructions::ModifyBulkTradeInstruction(920004, 2, QStringLiteral("减量"))) << failure.toStdString();
    EXPECT_TRUE(seen);
    auto guard = bo_.office().database().lock();
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select l_index_daily_modify || '/' || l_amount || '/' || vc_rival_seat || '/' || "
                                         "vc_engaged_no from tinstructionstock where l_daily_instruction_no = 920004 "
                                         "order by l_index_daily_modify desc limit 1"))
                  .toString(),
              QStringLiteral("3/4000/20921/10086"));
}

// A count the back office refuses (the station names another operator than the session's) still
// ends the load: the next refresh runs.
TEST_F(BulkTradeDesk, ARefusedCountEndsTheLoadSoTheNextRefreshRuns)
{
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    TfrmUnitStockForInstr* list = f->PositionList();
    const int total = list->Pager()->GetRecordCount();
    testing_support::host::State().operatorNo = QStringLiteral("3");
    EXPECT_ANY_THROW(list->RefreshPositions());
    EXPECT_FALSE(list->Busy());
    EXPECT_TRUE(list->grdMain->isEnabled());
    testing_support::host::State().operatorNo = QStringLiteral("5");
    list->qryBase->Close();
    list->RefreshPositions();
    EXPECT_TRUE(list->qryBase->Active());
    EXPECT_EQ(list->Pager()->GetRecordCount(), total);
}

// A kept security that no longer passes ends the restore there: it and everything after it (the
// trader among them) stay free; what came before stays locked.
TEST_F(BulkTradeDesk, AKeptSecurityThatNoLongerPassesEndsTheRestore)
{
    const QString section = TBulkTradeInstrForm::LayoutSection();
    orders::WriteLockConfig(section, QStringLiteral("btnLockAccount"), QStringLiteral("1"));
    orders::WriteLockConfig(section, QStringLiteral("bcFund"), QStringLiteral("1"));
    // Not a security of the exchanges the picker takes.
    orders::WriteLockConfig(section, QStringLiteral("btnLockStockCode"), QStringLiteral("1"));
    orders::WriteLockConfig(section, QStringLiteral("BcStockCode"), QStringLiteral("NOSUCH99"));
    orders::WriteLockConfig(section, QStringLiteral("btnOpNo"), QStringLiteral("1"));
    orders::WriteLockConfig(section, QStringLiteral("BcTradeOp"), QStringLiteral("2"));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->btnLockAccount->text(), QStringLiteral("解锁"));
    EXPECT_EQ(f->btnLockStockCode->text(), QStringLiteral("锁定"));
    EXPECT_EQ(f->btnOpNo->text(), QStringLiteral("锁定"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("证券代码不存在!")});
}

// The feed quoting the desk's Shanghai share at one fixed minute, the mainland link up.
class BulkTradeQuotes : public BulkTradeDesk {
protected:
    void SetUp() override
    {
        BulkTradeDesk::SetUp();
        // The quote library is bound from the program folder.
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                    skin_->dir().file(QStringLiteral("libquoteapi.so")));
        QuoteFeedOptions o;
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        o.minute = 60;
        o.ticksPerSecond = 0;
        o.securities = {{QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"), 7850, 100}};
        feed = std::make_unique<QuoteFeed>(o);
        feed->start();
        ASSERT_GE(HqConnect(0, QStringLiteral("127.0.0.1"), feed->port(), QString(), QString(), nullptr, true, 1), 0);
        feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{"last", 8123}, {"lot", 200}});
    }
    void TearDown() override
    {
        window_.reset();
        HqDisconnect(0);
        feed.reset();
        BulkTradeDesk::TearDown();
    }
    std::unique_ptr<QuoteFeed> feed;
};

// A new security's one request gives the trading unit a clicked volume is counted in; a reply
// not in within 200 ms leaves it pending and the unit 0, and the tick fetch takes it later.
TEST_F(BulkTradeQuotes, TheQuoteRequestGivesTheTradingUnitOrStaysPending)
{
    TBulkTradeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    f->PickPositionRow(11, QStringLiteral("600000SS"));
    ASSERT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("600000SS"));
    EXPECT_EQ(f->TradeUnit(), 200);
    EXPECT_FALSE(f->QuotePending());
    ASSERT_NE(f->TrendForm(), nullptr);
    ASSERT_TRUE(f->TrendForm()->OnVolumeClick);
    QLabel volume(QStringLiteral("12"));
    f->TrendForm()->OnVolumeClick(&volume);
    EXPECT_EQ(f->edtAmount->text().remove(QLatin1Char(',')), QStringLiteral("2400"));
    QLabel none(QStringLiteral("——"));
    f->edtAmount->clear();
    f->TrendForm()->OnVolumeClick(&none);
    EXPECT_TRUE(f->edtAmount->text().isEmpty());

    // The reply comes half a second late: no unit yet, the reply pending.
    feed->withholdReplies(1, 500);
    EXPECT_EQ(f->FetchQuoteTradeUnit(), 0);
    EXPECT_TRUE(f->QuotePending());
    // Each tick fetch waits its 200 ms for it; once in, the step at its last price (8.123).
    double tick = 0;
    for (int i = 0; i < 50 && f->QuotePending(); ++i)
        tick = f->FetchQuoteTick();
    EXPECT_FALSE(f->QuotePending());
    EXPECT_DOUBLE_EQ(tick, 0.01);
    EXPECT_EQ(f->TradeUnit(), 200) << "the reply's unit";
}

// The restore in its order: a kept value that no longer passes leaves its button and every later
// one free; the trader is locked whatever it reads; a kept target type whose lock is off locks
// the current one; without an end-date entry the date is today, locked.
TEST_F(BulkTradeDesk, TheLockRestoreStopsAtTheFirstKeptValueThatNoLongerPasses)
{
    using Entries = std::vector<std::pair<const char*, const char*>>;
    const Entries whole = {{"btnLockAccount", "1"},    {"bcFund", "1"},
                           {"btnLockAsset", "1"},      {"bcAsset", "11"},
                           {"btnLockStockCode", "1"},  {"BcStockCode", "600000SS"},
                           {"btnLockEntrustDir", "1"}, {"fmEntrustDirection", "2"},
                           {"btnOpNo", "1"},           {"BcTradeOp", "2"},
                           {"btnTargetType", "1"},     {"cboTargetType", "2"},
                           {"btnRivalSeat", "1"},      {"edtRivalSeat", "23560"}};
    const auto with = [&](std::initializer_list<std::pair<const char*, const char*>> changes) {
        Entries e = whole;
        for (const auto& [key, value] : changes)
            for (auto& entry : e)
                if (QLatin1String(entry.first) == QLatin1String(key))
                    entry.second = value;
        return e;
    };
    const struct {
        const char* name;
        Entries entries;
        const char* locked;  // the buttons reading "解锁" afterwards, in the restore's order
        const char* target;  // the target type afterwards
    } cases[] = {
        {"all pass", whole,
         "btnLockAccount,btnLockAsset,btnLockStockCode,btnLockEntrustDir,btnOpNo,btnTargetType,btnLockEndDate,"
         "btnRivalSeat",
         "2"},
        {"unit gone", with({{"bcAsset", "99"}}), "btnLockAccount", "1"},
        {"direction gone", with({{"fmEntrustDirection", "Z"}}), "btnLockAccount,btnLockAsset,btnLockStockCode", "1"},
        // Pressed anyway: the lock refuses the empty trader with its notice, and the rest stays free.
        {"trader gone", with({{"BcTradeOp", "9999"}}), "btnLockAccount,btnLockAsset,btnLockStockCode,btnLockEntrustDir",
         "1"},
        {"target type kept unlocked: the current one locked", with({{"btnTargetType", "0"}}),
         "btnLockAccount,btnLockAsset,btnLockStockCode,btnLockEntrustDir,btnOpNo,btnTargetType,btnLockEndDate,"
         "btnRivalSeat",
         "1"},
    };
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values "
                        "(60514, 'E', '')"),
         QStringLiteral("tsysparameter"));
    const QString section = TBulkTradeInstrForm::LayoutSection();
    const QStringList buttons = {QStringLiteral("btnLockAccount"),   QStringLiteral("btnLockAsset"),
                                 QStringLiteral("btnLockStockCode"), QStringLiteral("btnLockEntrustDir"),
                                 QStringLiteral("btnOpNo"),          QStringLiteral("btnTargetType"),
                                 QStringLiteral("btnLockEndDate"),   QStringLiteral("btnRivalSeat")};
    for (const auto& c : cases) {
        QFile::remove(skin_->dir().file(QStringLiteral("UserData/5/layout/LockConfig.ini")));
        for (const auto& [key, value] : c.entries)
            orders::WriteLockConfig(section, QLatin1String(key), QLatin1String(value));
        TBulkTradeInstrForm* f = nullptr;
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { f = OpenForm(); });
        ASSERT_NE(f, nullptr);
        QStringList locked;
        for (const QString& b : buttons)
            if (f->findChild<QPushButton*>(b)->text() == QStringLiteral("解锁"))
                locked << b;
        EXPECT_EQ(locked.join(u',').toStdString(), c.locked) << c.name << " " << boxes.join(u'|').toStdString();
        EXPECT_EQ(f->cboTargetType->GetValue(), QLatin1String(c.target)) << c.name;
        if (locked.contains(QStringLiteral("btnLockEndDate"))) {
            EXPECT_EQ(f->kwEnddate->date(), testing_support::TestBusinessDate()) << c.name << ": no end date kept, today";
        }
        window_.reset();
    }
}

}  // namespace

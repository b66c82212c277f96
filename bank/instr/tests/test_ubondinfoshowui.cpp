// The bond panel's model and panel against the demo back office: a code loads once until the
// panel forgets it, a code without a property row gives the defaults, and the trial rows the
// panel shows for the prices the detail frame announces.

#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/ubondinfoshowui.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"

#include <QLineEdit>

using bank::TBondInfoShowUI;
using bank::TBondPropertyMgnt;

namespace {

using BondProperties = BondWindowDesk;

TEST_F(BondProperties, ACodeIsReadOnceUntilTheCodeIsForgotten)
{
    TBondPropertyMgnt m;
    int changes = 0;
    m.SetOnChange([&](const bank::TBondProperty&, const bank::TInstrInfoList&) { ++changes; });
    m.LoadCode(QStringLiteral("232301IB"));
    ASSERT_TRUE(m.Property->Found);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m.Property->IssuerName, QStringLiteral("东江能源集团"));
    EXPECT_EQ(m.Property->OptionsType, QStringLiteral("2")) << "an investor put";
    EXPECT_EQ(m.Property->OperationDate, m.Property->InvestorOperationDate);
    EXPECT_EQ(m.Property->InsideAppraise, QStringLiteral("2"));
    EXPECT_EQ(m.Property->PayInterestCaption, QStringLiteral("附息券"));
    EXPECT_DOUBLE_EQ(m.Property->YesterdayClosePrice, 100.30);
    // The row goes; the same code is not read again.
    bo_.exec(QStringLiteral("delete from tbondproperty where vc_inter_code = '232301IB'"));
    m.LoadCode(QStringLiteral("232301IB"));
    EXPECT_TRUE(m.Property->Found);
    EXPECT_EQ(changes, 1);
    m.CurrentCode.clear();
    m.LoadCode(QStringLiteral("232301IB"));
    EXPECT_FALSE(m.Property->Found);
    EXPECT_EQ(changes, 2);
}

TEST_F(BondProperties, ACodeWithoutAPropertyRowTakesTheDefaults)
{
    TBondPropertyMgnt m;
    m.LoadCode(QStringLiteral("600000SS"));
    const bank::TBondProperty& p = *m.Property;
    EXPECT_FALSE(p.Found);
    EXPECT_DOUBLE_EQ(p.FacePrice, 100);
    EXPECT_DOUBLE_EQ(p.PublishPrice, 100);
    EXPECT_EQ(p.OptionsType, QStringLiteral("1"));
    EXPECT_EQ(p.YieldRatioType, QStringLiteral("1"));
    EXPECT_EQ(p.NetPriceFlag, QStringLiteral("1"));
    EXPECT_EQ(p.PayInterestType, QStringLiteral("0"));
    EXPECT_EQ(p.EndDate, GetBusinessDate());
    EXPECT_GT(p.YesterdayClosePrice, 0) << "the security's own close";
}

// Two calculations as the detail frame hands them over: the next trade day takes the next-day
// interest, a day beyond it the back office's interest of that day; a calculation without a
// date keeps its yields but gets no analytics; without a fund no basis-point value.
TEST_F(BondProperties, TrialCalculationsByDateAndFund)
{
    TBondPropertyMgnt m;
    m.ValuationDate = GetBusinessDate();
    m.LoadCode(QStringLiteral("250003IB"));
    const int next = AddTradeDays(GetBusinessDate(), 1, QStringLiteral("5"), 1);
    const int later = AddTradeDays(next + 0, 3, QStringLiteral("5"), 1);
    bank::TInstrInfoList list;
    for (int date : {next, later, 0}) {
        bank::TBondInstrInfo* i = list.Add();
        i->SettleDate = date;
        i->SettleSpeed = 0;
        i->NetPrice = 99.5;
        i->FullPrice = 99.9;
    }
    m.SetInstrInfos(&list);
    m.Recalculate();
    ASSERT_EQ(m.InstrInfos.Count(), 3);
    const bank::TBondInstrInfo& a = *m.InstrInfos.Items(0);
    const bank::TBondInstrInfo& b = *m.InstrInfos.Items(1);
    const bank::TBondInstrInfo& none = *m.InstrInfos.Items(2);
    EXPECT_DOUBLE_EQ(a.Interest, m.Property->NextBondInterest);
    EXPECT_NEAR(b.Interest,
                Number(QStringLiteral("select sf_get_bankbond_lastinterest(%1, '250003IB', '5', '2', '1', %2, %3, 0.5, 100, "
                                      "0.026, 100) from dual")
                           .arg(later)
                           .arg(m.Property->CalcBeginDate)
                           .arg(m.Property->EndDate)),
                1e-9);
    EXPECT_GT(b.Interest, a.Interest);
    EXPECT_GT(a.Yield, 0);
    EXPECT_GT(a.MacaulayDuration, 8);
    EXPECT_GT(a.Convexity, 0);
    EXPECT_LT(a.ModifiedDuration, a.MacaulayDuration);
    EXPECT_EQ(a.BasisPointValue, 0) << "no fund";
    EXPECT_GT(none.Yield, 0) << "yields without a date too";
    EXPECT_EQ(none.MacaulayDuration, 0);
    m.FundId = 1;
    m.Recalculate();
    EXPECT_GT(m.InstrInfos.Items(0)->BasisPointValue, 0);
}

TEST(BondInstrInfo, AssignCopiesTheEightFields)
{
    bank::TBondInstrInfo a, b;
    a.NetPrice = 1, a.FullPrice = 2, a.Yield = 3, a.ExerciseYield = 4, a.SettleDate = 5, a.SettleSpeed = 0;
    a.MacaulayDuration = 7, a.Interest = 8, a.Convexity = 9, a.ModifiedDuration = 10, a.BasisPointValue = 11;
    a.AssignTo(b);
    EXPECT_EQ(b.NetPrice + b.FullPrice + b.Yield + b.ExerciseYield + b.SettleDate + b.MacaulayDuration + b.Interest, 30);
    EXPECT_EQ(b.SettleSpeed, 0);
    EXPECT_EQ(b.Convexity + b.ModifiedDuration + b.BasisPointValue, 0);
}

// The panel: the property's sheets, one "试算" row per dated calculation; a mode other than
// "0" empties the block; the mixed rating repeats the outer one; a bond without an option shows
// " - " for the years to exercise.
TEST_F(BondProperties, ThePanelShowsThePropertyAndItsTrialRows)
{
    TBondInfoShowUI panel;
    const int next = AddTradeDays(GetBusinessDate(), 1, QStringLiteral("5"), 1);
    panel.DoFrameCall(QStringLiteral("GetInterCode"), {QStringLiteral("250003IB")});
    EXPECT_EQ(panel.ledtBondName->text(), QStringLiteral("25附息国债03"));
    EXPECT_EQ(panel.ledtPublishComp->text(), QStringLiteral("财政部"));
    EXPECT_EQ(panel.ledtFaceRatio->text(), QStringLiteral("2.60"));
    EXPECT_EQ(panel.ledtInterestType->text(), QStringLiteral("附息券"));
    EXPECT_EQ(panel.ledtBondMixAppraise->text(), panel.ledtBondOutAppraise->text());
    EXPECT_FALSE(panel.ledtBondOutAppraise->text().isEmpty());
    EXPECT_EQ(panel.ledtYesterdayClosePrice->text(), QStringLiteral("99.6000"));
    panel.DoFrameCall(QStringLiteral("GetInstrInfo"), {QStringLiteral("99.5"), QStringLiteral("99.9"), QStringLiteral("2.6"),
                                                       QStringLiteral("1"), QString::number(next), QStringLiteral("0")});
    ASSERT_EQ(panel.qryMarketInfo->RecordCount(), 1);
    EXPECT_EQ(panel.qryMarketInfo->FieldByName(QStringLiteral("vc_data_source")).AsString(), QStringLiteral("试算"));
    EXPECT_DOUBLE_EQ(panel.qryMarketInfo->FieldByName(QStringLiteral("en_ProfitRatio_Operation")).AsFloat(), -10000)
        << "no option";
    EXPECT_EQ(panel.lbledt2->text(), FormatIntDateText(QString::number(next)));
    EXPECT_EQ(panel.lbledt4->text(), QStringLiteral("99.5"));
    EXPECT_FALSE(panel.lbledt11->text().isEmpty());
    EXPECT_TRUE(panel.lbledt13->text().isEmpty() || panel.lbledt13->text() == QStringLiteral("0"));
    EXPECT_EQ(TBondInfoShowUI::ProfitRatioText(-10000), QStringLiteral("  -  "));
    EXPECT_EQ(TBondInfoShowUI::ProfitRatioText(2.6512), QStringLiteral("2.6512"));
    panel.DoFrameCall(QStringLiteral("GetInstrInfo"), {QStringLiteral("99.5"), QStringLiteral("99.9"), QStringLiteral("2.6"),
                                                       QStringLiteral("1"), QString::number(next), QStringLiteral("1")});
    EXPECT_EQ(panel.qryMarketInfo->RecordCount(), 0);
    EXPECT_TRUE(panel.lbledt4->text().isEmpty());
    panel.DoFrameCall(QStringLiteral("GetInterCode"), {QStringLiteral("232301IB")});
    EXPECT_NE(panel.ledtLeftDate2->text(), QStringLiteral(" - "));
    panel.DoFrameCall(QStringLiteral("GetInterCode"), {QStringLiteral("NOSUCHIB")});
    EXPECT_TRUE(panel.ledtBondName->text().isEmpty()) << "a code without a property clears the sheets";
}

}  // namespace

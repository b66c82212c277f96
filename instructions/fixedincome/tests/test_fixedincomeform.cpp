// The fixed-income and bulk-trade windows and the fixed-income form over the demo desk of a real
// back office, as chenjie: the tabs the rights on menus 1541 and 1540 leave, the form's panes for
// the platform bond, the security and direction rules, and the locks a restart restores.

#include "instructions/fixedincome/fixedincomeinstrform.h"
#include "instructions/fixedincome/fixedincomewindows.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrshare.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using instructions::TBulkTradeExForm;
using instructions::TFixedIncomeInstrForm;
using instructions::TfmFixedIncomeInstrdesk;
using testing_support::ByName;
using testing_support::RefuseBoxesDuring;

// The caption names what a click would do next, so a locked field's button reads "unlock" and a
// free one's reads "lock". Comparisons below rely on this inversion.
const QString kLocked = QStringLiteral("解锁");
const QString kFree = QStringLiteral("锁定");

// One window at a time lives in window_, and the pointers to its form that tests hold are valid
// only until it is replaced or reset. Rights, parameters and bond data are changed before a window
// is opened, so that it starts from them.
class FixedIncomeDesk : public ViewDesk {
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
        // The window is destroyed first, while the back office and the directories of the base
        // fixture still exist.
        window_.reset();
        ViewDesk::TearDown();
    }
    void SetRights(const char* menu, const char* rights)
    {
        // Replacing instead of inserting lets one test run through several rights strings for the
        // same operator and menu.
        Exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                            "(5, '%1', '%2')")
                 .arg(QLatin1String(menu), QLatin1String(rights)),
             QStringLiteral("topmenurights"));
    }
    // Writes one setting of operator 5 in the section Fixed_Instr. Tests call it before
    // OpenForm().
    void SetOperatorParam(const char* key, const char* value)
    {
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(5, 'Fixed_Instr', '%1', '%2')")
                 .arg(QLatin1String(key), QLatin1String(value)),
             QStringLiteral("toperconfigure"));
    }
    // The fixed-income window shown as the shell shows it, on its entry tab.
    TFixedIncomeInstrForm* OpenForm()
    {
        auto* w = new TfmFixedIncomeInstrdesk;
        // The new window is already built when the old one is destroyed here. A test that wants
        // the old one gone earlier, as after a restart, resets window_ itself before calling this.
        window_.reset(w);
        w->show();
        // May be null: the entry form exists only if the operator's rights leave the entry tab, so
        // callers assert the pointer before using it.
        return w->FixedIncomeForm();
    }
    // Account 1, unit 11 and the security, each checked as the chain does it.
    static bool Choose(TFixedIncomeInstrForm* f, const char* interCode)
    {
        // The order is fixed: the unit belongs to the account and the security is checked against
        // both, so the first refusal ends the chain with false. The change handler is called
        // explicitly after the account is set.
        f->bcFund->SetValue(QStringLiteral("1"));
        f->bcFundChange();
        if (!f->bcFundValidate())
            return false;
        f->bcAsset->SetValue(QStringLiteral("11"));
        if (!f->bcAssetValidate())
            return false;
        f->BcStockCode->SetInterCode(QString::fromLatin1(interCode));
        return f->BcStockCodeValidate();
    }
    // chenjie's open purchase No of 100 of the platform bond in account 1 today, of the target
    // type and value, Entrusted of it entrusted already.
    void SeedOpenInstruction(int No, const char* TargetType, double TargetValue, int Entrusted = 0)
    {
        // The dates are selected from the account's business date and not from the machine's
        // clock, which keeps the instruction open "today" on the demo data. Without account 1 the
        // select yields no row and nothing would be inserted.
        bo_.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, "
                                "l_direct_operator, l_begin_date, l_end_date, l_date, l_operator_no, c_entrust_restrict, "
                                "c_target_type, en_target_value, l_begin_time, l_end_time) select %1, 1, 1, 111, '1', "
                                "'1', 'I', 5, l_business_date, l_business_date, l_business_date, 5, '1', '%2', %3, "
                                "93000, 150000 from tfundinfo where l_fund_id = 1")
                     .arg(No)
                     .arg(QLatin1String(TargetType))
                     .arg(TargetValue));
        // The security line is the same whatever the target: 100 bonds at 100.5, hence a balance
        // of 10,050. Only the header carries the target type and value, so the two can be made to
        // disagree on purpose, as the test of the parent instruction does.
        bo_.exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, "
                                "c_price_type, l_amount, en_price1, en_balance, l_date, l_end_date, c_invest_type, "
                                "l_today_entrust_amount) select %1, 1, 1, 111, 11, '122801SS', '1', '3', '1', 100, "
                                "100.5, 10050, l_business_date, l_business_date, '1', %2 from tfundinfo where "
                                "l_fund_id = 1")
                     .arg(No)
                     .arg(Entrusted));
    }
    std::unique_ptr<TKwForm> window_;
};

// The rights string is a set of letters: "1" gives the entry tab and "2" the desk, while "a" and
// "b" concern buttons of the form. "ab" alone therefore leaves no tab and brings up the notice.
struct HostCase {
    const char* name;
    const char* rights;
    const char* shown;  // "e" the entry tab's header, "d" the desk's
    bool formMade, deskMade, notice;
};

class FixedIncomeTabs : public FixedIncomeDesk, public ::testing::WithParamInterface<HostCase> { };

TEST_P(FixedIncomeTabs, RightsOnTheMenuRowChooseTheTabs)
{
    const HostCase& c = GetParam();
    SetRights("1541", c.rights);
    // The window is made here and not through OpenForm(), since the test needs the window itself,
    // also in the cases where there is no entry form to return.
    auto* w = new TfmFixedIncomeInstrdesk;
    window_.reset(w);
    w->show();
    QString shown;
    // The page control as a whole may be hidden, in which case its tabs can still count as
    // visible; both are asked so that "neither" really yields no letter.
    if (w->pgcMain->isVisibleTo(w) && w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsFixedIncomeIns)))
        shown += QLatin1Char('e');
    if (w->pgcMain->isVisibleTo(w) && w->pgcMain->isTabVisible(w->pgcMain->indexOf(w->tsInstrdesk)))
        shown += QLatin1Char('d');
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    EXPECT_EQ(w->FixedIncomeForm() != nullptr, c.formMade);
    // With both tabs allowed the desk is not made yet, because only the tab in front is filled at
    // first. It is made at once when it is the only one.
    EXPECT_EQ(w->InstrMgnt() != nullptr, c.deskMade);
    QStringList labels;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("没有权限操作")))
            labels << l->text();
    EXPECT_EQ(labels.size(), c.notice ? 1 : 0);
    if (c.notice) {
        EXPECT_EQ(labels.value(0), QStringLiteral("没有权限操作固定收益平台，请联系系统管理员。"));
    }
    if (c.formMade) {
        // The modify tests wait for their dialog by this same object name, so renaming it would
        // leave their handlers without a match.
        EXPECT_EQ(w->FixedIncomeForm()->objectName(), QStringLiteral("FixedIncomeInstrForm_I"));
    }
    if (c.deskMade) {
        // The desk of class "I": chenjie's 920101 (920102, cancelled, waits for its box), no
        // entrust page.
        EXPECT_EQ(w->InstrMgnt()->FBusinClass, QStringLiteral("I"));
        EXPECT_EQ(w->InstrMgnt()->dbgdInstrInfo->model()->rowCount(), 1);
        EXPECT_EQ(w->InstrMgnt()->pgDetail->indexOf(w->InstrMgnt()->tsEntrust), -1);
    }
}

const HostCase kHosts[] = {
    {"both tabs", "12ab", "ed", true, false, false},
    {"the desk alone", "2", "d", false, true, false},
    {"the entry alone", "1", "e", true, false, false},
    {"neither", "ab", "", false, false, true},
};
// The test names are made from the rows' name field, and gtest insists on unique ones within a
// suite, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(FixedIncome, FixedIncomeTabs, ::testing::ValuesIn(kHosts), ByName());

TEST_F(FixedIncomeDesk, FormButtonsFollowLettersAOrB)
{
    struct {
        const char* rights;
        bool confirm, trial;
    } const cases[] = {{"1ab", true, true}, {"1a", true, false}, {"1b", false, true}};
    // The rights are read anew for each case by a fresh window; the reset at the end of the loop
    // makes f invalid before the next round assigns it.
    for (const auto& c : cases) {
        SetRights("1541", c.rights);
        TFixedIncomeInstrForm* f = OpenForm();
        ASSERT_NE(f, nullptr) << c.rights;
        EXPECT_EQ(f->btnYes->isVisibleTo(f), c.confirm) << c.rights;
        EXPECT_EQ(f->btnRiskCheck->isVisibleTo(f), c.trial) << c.rights;
        // Without the confirm button the trial takes the tab stop.
        if (!c.confirm) {
            EXPECT_EQ(f->btnRiskCheck->focusPolicy(), Qt::StrongFocus);
        }
        window_.reset();
    }
}

TEST_F(FixedIncomeDesk, BulkTradeTabsAndFormFollowRightsAndParameters)
{
    // The form waits for its tab only if both parameters are "1". The last case shows that 60391
    // alone is not enough: with 60392 at "0" the form is there at once.
    struct {
        const char* rights;
        const char* p60391;
        const char* p60392;
        bool entryShown, deskShown, formAtOnce;
    } const cases[] = {{"12ab", "0", "0", true, true, true},
                       {"2", "0", "0", false, true, true},
                       {"12", "1", "1", true, true, false},
                       {"12", "1", "0", true, true, true}};
    for (const auto& c : cases) {
        SetRights("1540", c.rights);
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values "
                            "(60391, '%1', ''), (60392, '%2', '')")
                 .arg(QLatin1String(c.p60391), QLatin1String(c.p60392)),
             QStringLiteral("tsysparameter"));
        auto w = std::make_unique<TBulkTradeExForm>();
        w->show();
        EXPECT_EQ(w->pgMain->isTabVisible(w->pgMain->indexOf(w->tsBulkTrade)), c.entryShown) << c.rights;
        EXPECT_EQ(w->pgMain->isTabVisible(w->pgMain->indexOf(w->tsInstrMgt)), c.deskShown) << c.rights;
        // Asked before a tab is activated, since activating one creates what belongs to it and
        // would hide the difference between at once and on demand.
        EXPECT_EQ(w->BulkTradeForm() != nullptr, c.formAtOnce) << c.rights << c.p60391 << c.p60392;
        // The desk is made at once only when it is the one tab left.
        EXPECT_EQ(w->InstrMgnt() != nullptr, !c.entryShown) << c.rights;
        // The desk comes with its tab, listing class "E" only.
        w->pgMain->SetActivePage(w->tsInstrMgt);
        ASSERT_NE(w->InstrMgnt(), nullptr) << c.rights << c.p60391 << c.p60392;
        EXPECT_EQ(w->InstrMgnt()->FBusinClass, QStringLiteral("E"));
        EXPECT_GT(w->InstrMgnt()->dbgdInstrInfo->model()->rowCount(), 0);
        // And the form with its tab at the latest.
        w->pgMain->SetActivePage(w->tsBulkTrade);
        EXPECT_NE(w->BulkTradeForm(), nullptr);
        EXPECT_FALSE(w->InstrMgnt()->isVisible());
    }
}

TEST_F(FixedIncomeDesk, PlatformBondFillsThePanes)
{
    // The stored codes are set to known values so the labels can be checked as texts: "2" has to
    // read AA+ inside and "1" AAA outside.
    Exec(QStringLiteral("update tbondproperty set c_inside_appraise = '2', c_outer_appraise = '1' where vc_inter_code = "
                        "'122801SS'"),
         QStringLiteral("tbondproperty"));
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Choose(f, "122801SS"));
    EXPECT_EQ(f->fmEntrustDirection->Items().size(), 4);
    EXPECT_EQ(f->fmEntrustDirection->Items().value(2), QStringLiteral("T|提交质押|2"));
    // No direction has been chosen by the test, so this is the form's own start value, the
    // purchase.
    EXPECT_EQ(f->fmEntrustDirection->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(f->lbledtCurrentAmount->text(), QStringLiteral("20,000"));
    EXPECT_EQ(f->lbledtInvestPrice->text(), QStringLiteral("101.0000"));
    // Only its presence is checked here. What the cash is worth in bonds is worked out from this
    // label in the tests of the available amounts.
    EXPECT_FALSE(f->lbledtAvailableBalance->text().isEmpty());
    EXPECT_EQ(f->lbledtPayType->text(), QStringLiteral("附息券"));
    EXPECT_EQ(f->lbledtExistLimit->text(), QStringLiteral("7 年"));
    EXPECT_EQ(f->lbledtLeftTerm->text(), QStringLiteral("800 天"));
    EXPECT_EQ(f->lbledtYearRate->text(), QStringLiteral("3.8000 %"));
    EXPECT_EQ(f->lbledtInterest->text(), QStringLiteral("2.1860 元/百元面值"));
    EXPECT_EQ(f->lbledtInnerAppraise->text(), QStringLiteral("AA+"));
    EXPECT_EQ(f->lbledtOutterAppraise->text(), QStringLiteral("AAA"));
    // The upper copy in the operator's unit, captioned as its twin.
    EXPECT_EQ(f->lbledtCurrentAmountTop->text(), QStringLiteral("20,000 张"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lbledtCurrentAmountTopCaption"))->text(), QStringLiteral("当前数量:"));
    // Nothing is entrusted or dealt for a new instruction.
    EXPECT_FALSE(f->lbledtEntrustedAmount->isVisibleTo(f));
    EXPECT_FALSE(f->lbledtDealedAmountTop->isVisibleTo(f));
    // The issuer's option lies ahead of the business date.
    EXPECT_EQ(f->lbledtOptionsYield->text(), QStringLiteral("0.0000 %"));
    EXPECT_EQ(f->edtBalance->Caption(), QStringLiteral("净价金额"));
    // Mixed type "p": T+1, and the operator may choose T+0.
    EXPECT_EQ(f->ClearSpeed(), 1);
    EXPECT_TRUE(f->rbSpeedOne->isChecked());
    EXPECT_TRUE(f->pnlClearSpeed->isEnabled());
}

// The bond's twenty figures keep their rows' height in the information panel's fixed height, as
// a 768-px desk gives the window: none is drawn over its neighbour.
TEST_F(FixedIncomeDesk, BondFiguresKeepTheirRowsOnASmallDesk)
{
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    // The small size is set before the bond is chosen, so that its figures are laid out under the
    // tight height from the start.
    window_->resize(1240, 640);
    ASSERT_TRUE(Choose(f, "122801SS"));
    // Layout changes are applied through posted events. Without running them the geometry read
    // below could be that of the earlier state.
    QCoreApplication::processEvents();
    QList<QLabel*> captions;
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->objectName().endsWith(QLatin1String("Caption")) && l->isVisibleTo(f) && f->pnlbond->isAncestorOf(l))
            captions << l;
    ASSERT_GE(captions.size(), 19);
    // Sorted from top to bottom, a comparison of each caption with the one above it covers the
    // whole column. y() counts from the parent widget, so this presumes that the captions share
    // one parent.
    std::sort(captions.begin(), captions.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    for (int i = 0; i < captions.size(); ++i) {
        // A squeezed label keeps its text but not its height, so the height is compared with the
        // font as well as with the neighbours.
        EXPECT_GE(captions[i]->height(), captions[i]->fontMetrics().height()) << captions[i]->text().toStdString();
        if (i > 0) {
            EXPECT_GE(captions[i]->y(), captions[i - 1]->y() + captions[i - 1]->height())
                << captions[i - 1]->text().toStdString() << " over " << captions[i]->text().toStdString();
        }
    }
}

// One row is one path through the security and direction checks: prepare the data, choose the
// security, and optionally choose a direction. The first refusal decides both the result and the
// box.
struct SecurityCase {
    const char* name;
    const char* sql;        // run before the security is chosen
    const char* param;      // "RememberDirection" value, or nullptr
    const char* direction;  // chosen before a second validation, or nullptr
    bool valid;
    const char* box;  // the first line of the box shown, "" none
    // The expected clearing speed in days; a negative value means that the row does not check it,
    // as after a refusal.
    int speed;
};

class FixedIncomeSecurity : public FixedIncomeDesk, public ::testing::WithParamInterface<SecurityCase> { };

TEST_P(FixedIncomeSecurity, RulesOfSecurityAndDirection)
{
    const SecurityCase& c = GetParam();
    if (c.sql)
        Exec(QString::fromUtf8(c.sql), QStringLiteral("tstockinfo,thgratio"));
    if (c.param)
        SetOperatorParam("RememberDirection", c.param);
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    const QString code = QStringLiteral("122801SS");
    bool valid = false;
    // Boxes are answered in the negative and their texts collected. The suspended bond thus counts
    // as refused: its question whether to go on gets a "no".
    QStringList boxes = RefuseBoxesDuring([&] {
        valid = Choose(f, "122801SS");
        if (valid && c.direction) {
            f->fmEntrustDirection->SetValue(QString::fromLatin1(c.direction));
            valid = f->fmEntrustDirectionValidate();
            // A second security validation starts on the first direction unless remembered as "1".
            if (valid && c.param)
                valid = f->BcStockCodeValidate();
        }
    });
    EXPECT_EQ(valid, c.valid);
    // value(0) tolerates an empty list, which at(0) does not, so one comparison serves the rows
    // with and without a box.
    EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0).trimmed(), QString::fromUtf8(c.box));
    if (c.speed >= 0) {
        EXPECT_EQ(f->ClearSpeed(), c.speed);
    }
    if (c.param) {
        // The setting is compared as a whole. "11" also begins with a 1 but does not remember, so
        // after the second validation the direction is back at "3", whereas "1" keeps the chosen
        // "4".
        const bool remembered = QLatin1String(c.param) == QLatin1String("1");
        EXPECT_EQ(f->fmEntrustDirection->GetValue(), remembered ? QString::fromLatin1(c.direction) : QStringLiteral("3"));
    }
}

// The pledge rows differ in one fact each: "T" passes while the bond trades on the platform alone,
// is refused once its classes read 'I1', and "U" is refused when the pledge ratio is 0.
const SecurityCase kSecurities[] = {
    {"mixed type ip fixes T+0", "update tstockinfo set vc_mixed_type = 'ip' where vc_inter_code = '122801SS'", nullptr,
     nullptr, true, "", 0},
    {"suspended answered no", "update tstockinfo set c_stop_flag = '1' where vc_inter_code = '122801SS'", nullptr, nullptr,
     false, "该证券已停牌，要继续么？", -1},
    {"pledge on a platform bond", nullptr, nullptr, "T", true, "", 1},
    {"pledge on a bond of the exchange too",
     "update tstockinfo set vc_busin_classes = 'I1' where vc_inter_code = '122801SS'", nullptr, "T", false,
     "当前证券不能做提交质押或转回质押业务！", -1},
    {"pledge without a ratio", "update thgratio set l_ratio = 0 where vc_inter_code = '122801SS'", nullptr, "U", false,
     "该债券代码的质押比例未维护或者维护成0，请先维护质押比例！", -1},
    {"direction remembered with 1", nullptr, "1", "4", true, "", -1},
    {"direction not remembered with 11", nullptr, "11", "4", true, "", -1},
};
INSTANTIATE_TEST_SUITE_P(FixedIncome, FixedIncomeSecurity, ::testing::ValuesIn(kSecurities), ByName());

// A pledge locks the target type at its first item only while a pledge direction is chosen.
TEST_F(FixedIncomeDesk, TargetTypeLockComesBackAfterAPledge)
{
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Choose(f, "122801SS"));
    // What a pledge has no use for is out of sight; a sale brings it back.
    const auto arranged = [f] {
        QStringList shown;
        for (QWidget* w : std::initializer_list<QWidget*>{f->edtFullprice, f->edtBondYield, f->bcTradeRival, f->pnlEngageNo,
                                                          f->lbledtNetPrice, f->lbledtFullBalance})
            if (w->isVisibleTo(f))
                shown << w->objectName();
        return shown.join(u',') + QLatin1Char('/') + f->sbPrice->text() + QLatin1Char('/') + f->edtBalance->Caption();
    };
    f->fmEntrustDirection->SetValue(QStringLiteral("T"));
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    EXPECT_FALSE(f->sbTargetType->isEnabled());
    EXPECT_EQ(f->lbledtRatio->text(), QStringLiteral("85%"));
    EXPECT_FALSE(f->edtPrice->isEnabled());
    // Nothing stands before the first slash, so none of the six fields is visible, and both
    // captions have lost the word for the net price.
    EXPECT_EQ(arranged(), QStringLiteral("/指令价格:/指令金额"));
    // Moving from a pledge to a sale is the step under test: what the pledge disabled and hid has
    // to be undone by the next direction's validation, without the security being chosen again.
    f->fmEntrustDirection->SetValue(QStringLiteral("4"));
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    EXPECT_TRUE(f->sbTargetType->isEnabled());
    EXPECT_TRUE(f->edtPrice->isEnabled());
    EXPECT_EQ(arranged(), QStringLiteral("edtFullprice,edtBondYield,bcTradeRival,pnlEngageNo,lbledtNetPrice,"
                                         "lbledtFullBalance/净价价格:/净价金额"));
}

// With "ShowRatioSatus" "1" the ratio panel shows the holding's share and what a sale takes off.
TEST_F(FixedIncomeDesk, RatioPanelShowsHoldingAndTheSaleOfTheInstruction)
{
    SetOperatorParam("ShowRatioSatus", "1");
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->pnlRatio->isVisibleTo(f));
    ASSERT_TRUE(Choose(f, "122801SS"));
    const auto figure = [](QLabel* l) { return StrToFloatNoComma(l->text()); };
    // A positive share is needed for the comparison further down; with zero on both sides the
    // proportion would hold without meaning anything.
    EXPECT_GT(figure(f->lblRatio[0][0]), 0) << "the combination holds the bond";
    EXPECT_GT(StrToFloatNoComma(f->lbledtCombiAsset->text()), 0);
    f->fmEntrustDirection->SetValue(QStringLiteral("4"));
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    f->edtAmount->setText(QStringLiteral("1000"));
    // The amount was only set as text and not validated, so the panel is refreshed by an explicit
    // call.
    f->RefreshRatioPanel(2);
    const double sale = figure(f->lblRatio[1][0]);
    EXPECT_LT(sale, 0);
    // A sale of a twentieth of the holding takes a twentieth of its share of the combination.
    EXPECT_NEAR(sale, -figure(f->lblRatio[0][0]) / 20, 0.002);
    // In the columns 1 and 2 the last row has to be the sum of the three rows above it. The
    // figures are read back from the labels, so this also holds for what the user sees.
    for (int c = 1; c < 3; ++c)
        EXPECT_NEAR(figure(f->lblRatio[3][c]),
                    figure(f->lblRatio[0][c]) + figure(f->lblRatio[1][c]) + figure(f->lblRatio[2][c]), 1e-9);
}

TEST_F(FixedIncomeDesk, EndDateIsNotBeforeTheAccountsBusinessDate)
{
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    f->bcFund->SetValue(QStringLiteral("1"));
    // The business date comes as a number of the form yyyymmdd. The cases are offsets from it and
    // not from the computer's date, so they stay the same on whichever day the test runs.
    const QDate business = QDate::fromString(QString::number(GetFundBusinessDate(1)), QStringLiteral("yyyyMMdd"));
    ASSERT_TRUE(business.isValid());
    struct {
        int days;
        bool valid;
        const char* box;
    } const cases[] = {{0, true, ""}, {1, true, ""}, {-1, false, "指令的结束日期需要大于等于账户的业务日期"}};
    for (const auto& c : cases) {
        f->kwEnddate->setDate(business.addDays(c.days));
        bool valid = false;
        // The equal date passes and only the day before is refused, which makes the bound
        // inclusive.
        const QStringList boxes = RefuseBoxesDuring([&] { valid = f->kwEnddateValidate(); });
        EXPECT_EQ(valid, c.valid) << c.days;
        EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0).trimmed(), QString::fromUtf8(c.box)) << c.days;
    }
}

TEST_F(FixedIncomeDesk, AmountInputFollowsTheOperatorStyle)
{
    // The style is set before the form is opened; it decides which of the amount edits is on view.
    SetOperatorParam("FixedIncomeInputStyle", "2");
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->edtParAmount->isVisibleTo(f));
    EXPECT_FALSE(f->edtAmount->isVisibleTo(f));
    EXPECT_EQ(f->edtParAmount->Caption(), QStringLiteral("券面总额"));
    ASSERT_TRUE(Choose(f, "122801SS"));
    // 20,000 bonds of 100 yuan face value are 2,000,000 yuan, shown as 200.00 in units of ten
    // thousand. Under the default style the same holding reads "20,000 张".
    EXPECT_EQ(f->lbledtCurrentAmountTop->text(), QStringLiteral("200.00 万元"));
}

// Describes how the stored locks are altered between closing and reopening the form, and whether
// the security is expected to come back.
struct RestoreCase {
    const char* name;
    const char* storedCode;  // written over the locked security; nullptr: kept
    bool endDateEntry;       // the end date's entries kept
    bool securityBack;
};

class FixedIncomeLocks : public FixedIncomeDesk, public ::testing::WithParamInterface<RestoreCase> { };

TEST_P(FixedIncomeLocks, RestartRestoresInTabOrderUpToTheFirstRefusal)
{
    const RestoreCase& c = GetParam();
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Choose(f, "122801SS"));
    // Locking the unit locks the free account with it.
    f->sbLockAsset->click();
    EXPECT_EQ(f->sbLockAccount->text(), kLocked);
    f->sbLockStockCode->click();
    f->edtSummary->setText(QStringLiteral("平台债配置"));
    f->sbSummary->click();
    // The four locks are confirmed before the window closes, so a failure after reopening can be
    // laid to the restoring and not to the locking.
    for (QPushButton* b : {f->sbLockAccount, f->sbLockAsset, f->sbLockStockCode, f->sbSummary})
        ASSERT_EQ(b->text(), kLocked) << b->objectName().toStdString();
    // The window goes before its file is edited, so that nothing in the form can write over the
    // changes made below. It also makes the next OpenForm() a true restart.
    window_.reset();
    {
        // The extra block ends the life of the ini object before the form is opened again; the
        // changes reach the disk through the save() at its end.
        IniFile ini(orders::LockConfigFileName());
        const QString section = TFixedIncomeInstrForm::LayoutSection();
        if (c.storedCode)
            ini.writeString(section, QStringLiteral("BcStockCode"), QString::fromLatin1(c.storedCode));
        if (c.endDateEntry) {
            ini.writeString(section, QStringLiteral("sbLockEndDate"), QStringLiteral("1"));
        } else {
            // Both keys go, the button's state and the date itself, so the form finds no trace of
            // the end date.
            ini.eraseKey(section, QStringLiteral("sbLockEndDate"));
            ini.eraseKey(section, QStringLiteral("kwEnddate"));
        }
        ASSERT_TRUE(ini.save());
    }
    QStringList boxes;
    f = nullptr;
    // Opening happens inside the collector because restoring may already raise a box: the unknown
    // security is refused while the form is being built, and nobody else would close it.
    boxes = RefuseBoxesDuring([&] { f = OpenForm(); });
    ASSERT_NE(f, nullptr);
    // Account and unit come before the security in the restoring order, so they are expected back
    // in every case, also when the security is refused.
    EXPECT_EQ(f->bcFund->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(f->bcAsset->GetValue(), QStringLiteral("11"));
    EXPECT_EQ(f->sbLockAccount->text(), kLocked);
    EXPECT_EQ(f->sbLockAsset->text(), kLocked);
    EXPECT_EQ(f->sbLockStockCode->text(), c.securityBack ? kLocked : kFree);
    // The summary was locked and its entry was left untouched, yet it stays free after a refused
    // security, because restoring stops there and does not skip to the next field.
    EXPECT_EQ(f->sbSummary->text(), c.securityBack ? kLocked : kFree);
    if (c.securityBack) {
        EXPECT_EQ(f->BcStockCode->GetInterCode(), QStringLiteral("122801SS"));
        EXPECT_EQ(f->edtSummary->text(), QStringLiteral("平台债配置"));
    } else {
        EXPECT_TRUE(boxes.join(QLatin1Char('\n')).contains(QStringLiteral("证券代码不存在!")));
    }
    // No end-date entry counts as locked on today; an entry saying "enabled" leaves it free.
    if (c.securityBack && f->kwEnddate->isVisibleTo(f)) {
        EXPECT_EQ(f->sbLockEndDate->text(), c.endDateEntry ? kFree : kLocked);
    }
}

const RestoreCase kRestores[] = {
    {"all kept", nullptr, true, true},
    {"no end-date entry", nullptr, false, true},
    {"a vanished security stops there", "999999SS", true, false},
};
INSTANTIATE_TEST_SUITE_P(FixedIncome, FixedIncomeLocks, ::testing::ValuesIn(kRestores), ByName());

}  // namespace

namespace {

// One typed price and the texts that the net and the full price edit have to show after
// validation.
struct PriceCase {
    const char* name;
    const char* code;
    const char* typed;  // "n" net, "f" full price
    const char* text;
    const char *net, *full;  // texts the edits read afterwards
};

// The two prices differ by the accrued interest: 100.5 + 2.186 = 102.686 for the first bond and
// 98.5 + 1.92 = 100.42 for the second. Each pair is typed once from either side and has to end in
// the same two texts.
const PriceCase kPrices[] = {
    {"NetOfCleanBond", "122801SS", "n", "100.5", "100.500", "102.686"},
    {"FullOfCleanBond", "122801SS", "f", "102.686", "100.500", "102.686"},
    {"NetOfDirtyBond", "122802SS", "n", "98.5", "98.500", "100.420"},
    {"FullOfDirtyBond", "122802SS", "f", "100.42", "98.500", "100.420"},
    {"NetZero", "122801SS", "n", "0", "0.000", "0.000"},
    {"FullNotAboveZero", "122802SS", "f", "", "0.000", "0.000"},
};

class FixedIncomePrices : public FixedIncomeDesk, public ::testing::WithParamInterface<PriceCase> { };

}  // namespace

// A typed price gives the other price and the yield; that yield typed back gives the price again.
TEST_P(FixedIncomePrices, EachPriceGivesTheOtherAndTheYield)
{
    const PriceCase& c = GetParam();
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    // This bond is entered for account 2 and unit 21, which Choose() cannot do because it is tied
    // to account 1 and unit 11, so the same chain is written out here.
    if (QLatin1String(c.code) == QLatin1String("122802SS")) {
        f->bcFund->SetValue(QStringLiteral("2"));
        f->bcFundChange();
        ASSERT_TRUE(f->bcFundValidate());
        f->bcAsset->SetValue(QStringLiteral("21"));
        ASSERT_TRUE(f->bcAssetValidate());
        f->BcStockCode->SetInterCode(QString::fromLatin1(c.code));
        ASSERT_TRUE(f->BcStockCodeValidate());
    } else {
        ASSERT_TRUE(Choose(f, c.code));
    }
    TKwEdit* typed = *c.typed == 'n' ? f->edtPrice : f->edtFullprice;
    typed->setText(QString::fromLatin1(c.text));
    EXPECT_TRUE(typed->Validate());
    // The typed edit is checked as well as the computed one, since validation rewrites it with
    // three decimals: "100.5" becomes "100.500".
    EXPECT_EQ(f->edtPrice->text(), QString::fromLatin1(c.net));
    EXPECT_EQ(f->edtFullprice->text(), QString::fromLatin1(c.full));
    EXPECT_EQ(f->lbledtNetPrice->text(), QString::fromLatin1(c.net) + QStringLiteral(" 元/百元面值"));
    EXPECT_EQ(f->lbledtFullPrice->text(), QString::fromLatin1(c.full) + QStringLiteral(" 元/百元面值"));
    const double yield = f->edtBondYield->GetAsFloat();
    // A price of zero has no yield to compare, so these rows end after the prices and labels.
    if (QString::fromLatin1(c.net).toDouble() <= 0)
        return;
    // A coarse range that catches a yield given as a fraction or left at zero, before the exact
    // comparison.
    EXPECT_GT(yield, 0.5);
    EXPECT_LT(yield, 10);
    // A clean-price bond's yield runs from the net price, the other's from the full price.
    const bool clean = QLatin1String(c.code) == QLatin1String("122801SS");
    EXPECT_NEAR(yield,
                instructions::GetBondYield(QString::fromLatin1(c.code), 0, QStringLiteral("1"),
                                           QString::fromLatin1(clean ? c.net : c.full).toDouble()),
                1e-9);
    // The yield typed back: the back office's full price less the accrued interest is the net
    // price, whichever price the bond trades on.
    const double interest = clean ? 2.186 : 1.92;
    const double p = instructions::GetBondPrice(clean ? 1 : 2, QString::fromLatin1(c.code), 0, QStringLiteral("1"), yield);
    ASSERT_GT(p, interest);
    // The net price is overwritten with an arbitrary value, so the price expected below can only
    // come from the yield.
    f->edtPrice->setText(QStringLiteral("1"));
    // The yield's text has not changed since the price filled it in, so the edit's validation
    // state is reset before it is validated again.
    f->edtBondYield->ResetValidation();
    EXPECT_TRUE(f->edtBondYield->Validate());
    EXPECT_EQ(f->edtPrice->text(), QString::asprintf("%.3f", p - interest));
    EXPECT_EQ(f->edtFullprice->text(), QString::asprintf("%.3f", p));
    EXPECT_EQ(f->lbledtNetPrice->text(), QString::asprintf("%.3f", p - interest) + QStringLiteral(" 元/百元面值"));
}
INSTANTIATE_TEST_SUITE_P(FixedIncome, FixedIncomePrices, ::testing::ValuesIn(kPrices), ByName());

TEST_F(FixedIncomeDesk, NetPriceFillsTheBondAnalytics)
{
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Choose(f, "122801SS"));
    // The value equals the bond's close of the day before, which is why the offset below has to be
    // exactly zero.
    f->edtPrice->setText(QStringLiteral("101.1"));
    ASSERT_TRUE(f->edtPrice->Validate());
    EXPECT_EQ(f->lbledtMaturity->text(), QStringLiteral("2.08 年"));
    EXPECT_EQ(f->lbledtMaturityAdjust->text(), QStringLiteral("2.01 年"));
    EXPECT_EQ(f->lbledtBasePointValue->text(), QStringLiteral("0.0212 元/百元面值"));
    // Yesterday's close is the typed net price.
    EXPECT_EQ(f->lbledtPriceOffsetRatio->text(), QStringLiteral("0.0000 %"));
    EXPECT_FALSE(f->lbledtConvexity->text().isEmpty());
    EXPECT_GT(f->lbledtConvexity->text().toDouble(), 0);
    // The issuer's option lies ahead: the label shows the exercise yield.
    EXPECT_NE(f->lbledtOptionsYield->text(), QStringLiteral("0.0000 %"));
}

// With the option ahead and the yield to maturity in the edit, the convexity runs to maturity
// as it does for the bond without an option; the exercise yield's runs to the option date.
TEST_F(FixedIncomeDesk, TheConvexityRunsAsFarAsTheYieldShown)
{
    // Returns the convexity label for one setting of yield type and issuer's option. Each call
    // changes the bond, then opens a new form so the setting is read afresh.
    const auto convexity = [this](const char* yieldType, const char* option) {
        Exec(QStringLiteral("update tbondproperty set c_yield_ratio_type = '%1', c_publisher_operation_type = '%2' "
                            "where vc_inter_code = '122801SS'")
                 .arg(QLatin1String(yieldType), QLatin1String(option)),
             QStringLiteral("tbondproperty"));
        TFixedIncomeInstrForm* f = OpenForm();
        // gtest's fatal assertions need a function returning void. This lambda returns a string,
        // so it records the failure and then leaves by hand with an empty result.
        EXPECT_NE(f, nullptr);
        if (!f || !Choose(f, "122801SS"))
            return QString();
        // The same 3.5 is typed in the three runs, so a difference in convexity comes from the
        // length of the run and not from the yield.
        f->edtBondYield->setText(QStringLiteral("3.5"));
        f->edtBondYield->ResetValidation();
        EXPECT_TRUE(f->edtBondYield->Validate());
        return f->lbledtConvexity->text();
    };
    // The calls are evaluated from left to right, each overwriting both columns, so none depends
    // on what the one before left in the bond.
    const QString toMaturity = convexity("1", "1"), withoutOption = convexity("1", ""), toExercise = convexity("2", "1");
    // An empty text means that a form could not be opened or the bond not chosen; two empty texts
    // would otherwise pass as equal.
    ASSERT_FALSE(toMaturity.isEmpty());
    EXPECT_EQ(toMaturity, withoutOption);
    // Maturity lies a year beyond the option date: the longer run bends more.
    EXPECT_GT(toMaturity.toDouble(), toExercise.toDouble() + 1)
        << toMaturity.toStdString() << " " << toExercise.toStdString();
}

namespace {

// The edits express one size in different units, and a row names the one typed into by its object
// name. A null text leaves that edit unchecked, as for most refusals, where the other units are
// not followed.
struct AmountCase {
    const char* name;
    const char* target;  // target type
    const char* edit;    // the edit typed into
    const char* text;
    const char* box;                                             // the refusal shown, "" none
    const char *sheets, *tenThousands, *yuan, *hands, *balance;  // texts afterwards, nullptr not checked
};

// In the first row 0.5 ten thousand yuan is 5,000 yuan, which is 50 bonds of 100 or 5 hands of 10,
// worth 50 × 100.5 = 5,025. A hundred yuan is one bond and shows 0 hands, as only whole hands
// count. Two billion bonds still pass; one more is refused.
const AmountCase kAmounts[] = {
    {"HalfTenThousand", "1", "edtParAmount", "0.5", "", "50", "0.50", "5,000", "5", "5,025.00"},
    {"YuanNotHundreds", "1", "edtParAmount2", "150", "券面总额必须是100的整数倍！", nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"YuanBelowHundred", "1", "edtParAmount2", "99", "券面总额必须大于100元！", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"HundredYuan", "1", "edtParAmount2", "100", "", "1", "0.01", "100", "0", "100.50"},
    {"Hands", "1", "edtParAmount3", "12", "", "120", "1.20", "12,000", "12", "12,060.00"},
    {"TwoBillionPasses", "1", "edtAmount", "2000000000", "", "2,000,000,000", "20,000,000.00", nullptr, nullptr, nullptr},
    {"AboveTwoBillion", "1", "edtAmount", "2000000001", "指令数量不能大于20亿！", nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"ZeroAmount", "1", "edtAmount", "0", "指令数量必须大于0！", "0", nullptr, nullptr, nullptr, "0.00"},
    // 1,000,000 / 99.5 = 10,050.25: whole bonds, not cut to the trading unit of 10.
    {"BalanceAtNetPrice", "2", "edtBalance", "1000000", "", "10,050", "100.50", "1,005,000", "1,005", "1,000,000.00"},
};

class FixedIncomeAmounts : public FixedIncomeDesk, public ::testing::WithParamInterface<AmountCase> { };

}  // namespace

TEST_P(FixedIncomeAmounts, EachUnitGivesTheOthers)
{
    const AmountCase& c = GetParam();
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Choose(f, "122801SS"));
    // The price is fixed before the size because the balance depends on it; the balance-target row
    // uses 99.5, the others 100.5.
    f->edtPrice->setText(QLatin1String(c.target) == QLatin1String("2") ? QStringLiteral("99.5") : QStringLiteral("100.5"));
    ASSERT_TRUE(f->edtPrice->Validate());
    f->cboTargetType->SetValue(QString::fromLatin1(c.target));
    // The change handler is called explicitly after the value is set, so that the form has
    // switched to the new target before anything is typed.
    f->cboTargetTypeChange();
    auto* typed = f->findChild<TKwEdit*>(QString::fromLatin1(c.edit));
    ASSERT_NE(typed, nullptr);
    typed->setText(QString::fromLatin1(c.text));
    bool valid = false;
    const QStringList boxes = RefuseBoxesDuring([&] { valid = typed->Validate(); });
    EXPECT_EQ(valid, !*c.box);
    EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0).trimmed(), QString::fromUtf8(c.box));
    const std::pair<TKwEdit*, const char*> shown[] = {{f->edtAmount, c.sheets},
                                                      {f->edtParAmount, c.tenThousands},
                                                      {f->edtParAmount2, c.yuan},
                                                      {f->edtParAmount3, c.hands},
                                                      {f->edtBalance, c.balance}};
    // The typed edit is among those compared, which also checks how its own text is reformatted:
    // "12000" worth of yuan has to read "12,000".
    for (auto [e, text] : shown) {
        if (text) {
            EXPECT_EQ(e->text(), QString::fromUtf8(text)) << e->objectName().toStdString();
        }
    }
    // The net balance is the whole bonds at the net price: below the typed balance for type 2.
    if (QLatin1String(c.name) == QLatin1String("BalanceAtNetPrice")) {
        // 10,050 bonds × 99.5 = 999,975, which is 25 yuan less than the million typed, because the
        // remaining quarter of a bond is not bought.
        EXPECT_EQ(f->lbledtNetBalance->text(), QStringLiteral("999,975.00 元"));
        // The full balance adds the accrued interest to the price: 99.5 + 2.186 = 101.686, times
        // 10,050 bonds gives 1,021,944.30.
        EXPECT_EQ(f->lbledtFullBalance->text(), QStringLiteral("1,021,944.30 元"));
    } else if (valid) {
        EXPECT_EQ(f->lbledtNetBalance->text(), f->edtBalance->text() + QStringLiteral(" 元"));
    }
}
INSTANTIATE_TEST_SUITE_P(FixedIncome, FixedIncomeAmounts, ::testing::ValuesIn(kAmounts), ByName());

// With the option ahead the edit holds the yield its type names and the label the other one.
TEST_F(FixedIncomeDesk, OptionAheadSplitsTheYieldsByYieldType)
{
    const QString code = QStringLiteral("122801SS");
    const double toMaturity = instructions::GetBondYield(code, 0, QStringLiteral("1"), 100.5);
    const double toExercise = instructions::GetBondYield(code, 0, QStringLiteral("2"), 100.5);
    // Makes sure the two yields can be told apart. Were they nearly equal, a form that mixed them
    // up would still pass the comparisons below.
    ASSERT_GT(std::abs(toMaturity - toExercise), 0.001);
    for (const char* type : {"1", "2"}) {
        SCOPED_TRACE(type);
        Exec(QStringLiteral("update tbondproperty set c_yield_ratio_type = '%1' where vc_inter_code = '122801SS'")
                 .arg(QLatin1String(type)),
             QStringLiteral("tbondproperty"));
        TFixedIncomeInstrForm* f = OpenForm();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(Choose(f, "122801SS"));
        f->edtPrice->setText(QStringLiteral("100.5"));
        ASSERT_TRUE(f->edtPrice->Validate());
        const bool exercise = *type == '2';
        EXPECT_NEAR(f->edtBondYield->GetAsFloat(), exercise ? toExercise : toMaturity, 1e-9);
        // The label carries the yield the edit does not: with type "2" the edit shows the exercise
        // yield and the label the one to maturity, and with type "1" the other way round.
        EXPECT_EQ(f->lbledtOptionsYield->text(), QString::asprintf("%.4f %%", exercise ? toMaturity : toExercise));
        EXPECT_EQ(f->edtBondYield->Caption(), exercise ? QStringLiteral("行权收益率") : QStringLiteral("到期收益率"));
    }
}

// A sale shows the available holding; a pledge submission the pledgeable amount and what may
// come back; a purchase what the cash buys at the typed net price with the interest.
TEST_F(FixedIncomeDesk, AcceptedPriceRefreshesTheAvailableAmounts)
{
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Choose(f, "122801SS"));
    // Caption labels are not members used here; they are found by the name of the figure's label
    // with "Caption" added.
    const auto caption = [f](QLabel* l) {
        return f->findChild<QLabel*>(l->objectName() + QStringLiteral("Caption"))->text();
    };
    f->fmEntrustDirection->SetValue(QStringLiteral("4"));
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    f->edtPrice->setText(QStringLiteral("100"));
    // The available amounts are refreshed by an accepted price, so the validation has to come
    // after the direction and before the labels are read.
    ASSERT_TRUE(f->edtPrice->Validate());
    EXPECT_EQ(f->lbledtCurrentAmount->text(), QStringLiteral("20,000"));
    EXPECT_EQ(caption(f->lbledtAvailableAmount), QStringLiteral("可卖数量:"));
    EXPECT_EQ(f->lbledtAvailableAmount->text(), QStringLiteral("20,000"));
    f->fmEntrustDirection->SetValue(QStringLiteral("3"));
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    // The price text is still 100 from the sale, so the edit is reset to have it validated again
    // under the new direction.
    f->edtPrice->ResetValidation();
    ASSERT_TRUE(f->edtPrice->Validate());
    const double cash = StrToFloatNoComma(f->lbledtAvailableBalance->text());
    // A bond costs its net price and the interest, 102.186 here, and purchases go in tens. With
    // 1,000,000 of cash that is 9,786.08 bonds, cut to 978 tens, so 9,780. The small addend keeps
    // a quotient that should be whole from falling just below it in floating point.
    const qint64 canBuy = qint64(cash / (100 + 2.186) / 10 + 0.000001) * 10;
    EXPECT_EQ(f->lbledtCanBuyAmount->text(), FormatFloatMask(double(canBuy), u"#,##0"));
    // Without this, a cash label that could not be read would make both sides zero and let the
    // comparison above pass.
    EXPECT_GT(canBuy, 0);
}

// With no price typed a purchase buys at the quote: the last price, yesterday's close while the
// bond has not traded today.
TEST_F(FixedIncomeDesk, WithoutAPriceTheCashBuysAtTheQuote)
{
    // A last price of 0 means no trade today. The cost per bond is then 98.4 + 2.186 = 100.586 in
    // the first case and 101.25 + 2.186 = 103.436 in the second.
    struct {
        const char* name;
        double last, close, quote;
    } const cases[] = {{"traded today", 98.4, 101.25, 98.4}, {"not traded today", 0, 101.25, 101.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("update tstockinfo set en_last_price = %1, en_yesterday_close_price = %2 where "
                            "vc_inter_code = '122801SS'")
                 .arg(c.last)
                 .arg(c.close),
             QStringLiteral("tstockinfo"));
        TFixedIncomeInstrForm* f = OpenForm();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(Choose(f, "122801SS"));
        f->fmEntrustDirection->SetValue(QStringLiteral("3"));
        ASSERT_TRUE(f->fmEntrustDirectionValidate());
        f->edtPrice->clear();
        f->edtPrice->ResetValidation();
        // An emptied price has to be accepted by the validation; the quote is used for the
        // estimate only.
        ASSERT_TRUE(f->edtPrice->Validate());
        const double cash = StrToFloatNoComma(f->lbledtAvailableBalance->text());
        const qint64 canBuy = qint64(cash / (c.quote + 2.186) / 10 + 0.000001) * 10;
        ASSERT_GT(canBuy, 0);
        EXPECT_EQ(f->lbledtCanBuyAmount->text(), FormatFloatMask(double(canBuy), u"#,##0"));
    }
}

namespace {

// What "确定" leaves: the confirmation window's lines, then the issued instruction as the back
// office keeps it, or nothing when a box refused it or the window was cancelled.
struct ConfirmCase {
    const char* name;
    const char* direction;
    const char* price;
    const char* amount;
    bool confirm;               // the confirmation window's answer
    const char* box;            // the first box shown before it, "" none
    const char* stored;         // the newest class "I" row: price/amount/type/interest, "" none new
    // The default lets the rows that do not alter the bond leave this last member out.
    const char* security = "";  // a change of 122801SS before the form opens
};

// The amounts are chosen against the demo data: 30,000 bonds exceed the holding of 20,000, and
// 90,000,000 bonds at 100.5 need some nine billion yuan, more than the cash there is.
const ConfirmCase kConfirms[] = {
    {"IssuedAtTheNetPrice", "3", "100.5", "1000", true, "", "100.5/1000/1/2.186/YD01"},
    {"CancelledSendsNothing", "3", "100.5", "1000", false, "", ""},
    {"ShortOfCashIsRefusedOrAsked", "3", "100.5", "90000000", true, "可用金额不足", ""},
    {"ShortOfBondsIsRefusedOrAsked", "4", "100.5", "30000", true, "可用数量不足", ""},
    {"FixedPriceNeedsAPrice", "3", "0", "1000", true, "当前指令证券的价格模式为固定价格。", "", "c_default_price = '1'"},
};

class FixedIncomeConfirm : public FixedIncomeDesk, public ::testing::WithParamInterface<ConfirmCase> { };

}  // namespace

TEST_P(FixedIncomeConfirm, ConfirmChecksAsksAndIssues)
{
    const ConfirmCase& c = GetParam();
    SetRights("1541", "12ab");
    if (*c.security)
        Exec(QStringLiteral("update tstockinfo set %1 where vc_inter_code = '122801SS'").arg(QLatin1String(c.security)),
             QStringLiteral("tstockinfo"));
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Choose(f, "122801SS"));
    f->fmEntrustDirection->SetValue(QString::fromLatin1(c.direction));
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    // Price comes before amount, and both are validated as a user leaving the edits would do, so
    // that the OK button meets a complete form.
    f->edtPrice->setText(QString::fromLatin1(c.price));
    ASSERT_TRUE(f->edtPrice->Validate());
    f->edtAmount->setText(QString::fromLatin1(c.amount));
    ASSERT_TRUE(f->edtAmount->Validate());
    f->edtEngageNo->setText(QStringLiteral("YD01"));
    Database& db = bo_.office().database();
    // The highest number serves as a marker: an instruction issued by the click has a higher one.
    // coalesce makes it 0 if there is none of this class yet.
    const auto newest = [&db] {
        return db
            .scalar(QStringLiteral("select coalesce(max(l_daily_instruction_no), 0) from tinstruction where "
                                   "c_busin_class = 'I'"))
            .toInt();
    };
    const int before = newest();
    QStringList lines, boxes;
    if (*c.box) {
        // A refusal is closed; a question is answered "否".
        boxes = RefuseBoxesDuring([f] { f->btnYes->click(); });
    } else {
        // The handler is set up before the click, which does not return while the confirmation
        // window is open. For the same reason it can refer to the locals here.
        testing_support::WhenModalNamed(QStringLiteral("ConfirmForm"), [&lines, &c](QWidget* w) {
            lines = testing_support::BoxText(w).split(QLatin1Char('\n'));
            w->findChild<QPushButton*>(c.confirm ? QStringLiteral("btnConfirm") : QStringLiteral("btnCancel"))->click();
        });
        f->btnYes->click();
    }
    if (*c.box) {
        // Fatal, because front() must not be called on an empty list.
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.front().contains(QString::fromUtf8(c.box))) << boxes.front().toStdString();
        // After a refusal the form keeps its input, so the user can correct it and try again.
        EXPECT_FALSE(f->edtAmount->text().isEmpty());
    } else {
        // Fixed texts are enough, since the rows that get this far are purchases at 100.5; a new
        // row without a box but with another price or direction would have to change them.
        EXPECT_TRUE(lines.contains(QStringLiteral("指令价格:100.500"))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("委托方向:债券买入"))) << lines.join(u'|').toStdString();
    }
    if (!*c.stored) {
        EXPECT_EQ(newest(), before);
        return;
    }
    const int no = newest();
    // Reaching this point means that an instruction is expected. Its number is then used to read
    // the stored line, so a stale one must not slip through.
    ASSERT_GT(no, before);
    EXPECT_EQ(db.scalar(QStringLiteral("select en_price1 || '/' || l_amount || '/' || c_price_type || '/' || en_interest "
                                       "|| '/' || coalesce(vc_engaged_no, '') from tinstructionstock where "
                                       "l_daily_instruction_no = %1")
                            .arg(no))
                  .toString(),
              QString::fromLatin1(c.stored));
    // The next instruction starts from an empty account, unit, price, size and agreement.
    EXPECT_TRUE(f->edtPrice->text().isEmpty());
    EXPECT_TRUE(f->edtAmount->text().isEmpty());
    EXPECT_TRUE(f->edtEngageNo->text().isEmpty());
}

// The counterparties offered are the account's: one standing for the account's own
// combination is left out there and offered to another account.
TEST_F(FixedIncomeDesk, CounterpartiesAreTheAccounts)
{
    // Combination 111 belongs to account 1, so the new counterparty is that account's own and has
    // to be absent from its list.
    Exec(QStringLiteral("insert into ttraderival (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status, "
                        "l_combi_id) values (90, 'N0111', '本账户组合', '3', '1', 111)"),
         QStringLiteral("ttraderival"));
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    // Switches the account and returns the list as it is afterwards. The two calls use the same
    // form, so the second also shows that the list is rebuilt and not merely extended.
    const auto offered = [f](const char* fund) {
        f->bcFund->SetValue(QString::fromLatin1(fund));
        f->bcFundChange();
        return f->bcTradeRival->Items();
    };
    const QStringList one = offered("1");
    EXPECT_EQ(one.value(0), QString());
    EXPECT_TRUE(one.contains(QStringLiteral("4|青松基金管理有限公司"))) << one.join(u',').toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("12|海湾证券"))) << one.join(u',').toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("90|本账户组合")));
    // An entry which the plain list of counterparties does not offer to this account either, next
    // to the two above that are offered.
    EXPECT_FALSE(one.contains(QStringLiteral("3|远帆证券有限责任公司")));
    EXPECT_TRUE(offered("2").contains(QStringLiteral("90|本账户组合")));
}

// "重置" starts the account and unit again from the first of their lists, unless locked.
TEST_F(FixedIncomeDesk, ResetRefillsTheAccountAndUnitUnlessLocked)
{
    // A counterparty standing for account 1's own combination: offered to account 2 only.
    Exec(QStringLiteral("insert into ttraderival (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status, "
                        "l_combi_id) values (90, 'N0111', '本账户组合', '3', '1', 111)"),
         QStringLiteral("ttraderival"));
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    // The account the form starts with. It is remembered instead of written out, because the reset
    // has to lead back to exactly this one.
    const QString first = f->bcFund->GetValue();
    ASSERT_FALSE(first.isEmpty());
    // Puts the form on account 2 and unit 21, away from the start, and is used again after the
    // reset for the locked round.
    const auto choose = [f] {
        f->bcFund->SetValue(QStringLiteral("2"));
        f->bcFundChange();
        f->bcAsset->SetValue(QStringLiteral("21"));
        return f->bcAssetValidate();
    };
    ASSERT_TRUE(choose());
    // If the form already started on account 2, the reset would change nothing and prove nothing.
    ASSERT_NE(first, QStringLiteral("2"));
    ASSERT_TRUE(f->bcTradeRival->Items().contains(QStringLiteral("90|本账户组合")));
    f->edtEngageNo->setText(QStringLiteral("YD02"));
    // In the entry form this button resets; in the modify dialog the same button reads "取消" and
    // closes.
    f->btnno->click();
    EXPECT_EQ(f->bcFund->GetValue(), first);
    EXPECT_EQ(f->bcTradeRival->Items().contains(QStringLiteral("90|本账户组合")), first == QStringLiteral("2"));
    // Items have the form code|name, so the part before the first bar of the first item is the
    // unit the reset should choose.
    EXPECT_EQ(f->bcAsset->GetValue(), f->bcAsset->Items().value(0).section(QLatin1Char('|'), 0, 0));
    EXPECT_FALSE(f->bcAsset->GetValue().isEmpty());
    EXPECT_TRUE(f->edtEngageNo->text().isEmpty());
    ASSERT_TRUE(choose());
    // Only the account is locked here. The reset still has to leave the unit alone, or the pair at
    // the end would not read 2/21.
    f->sbLockAccount->click();
    ASSERT_EQ(f->sbLockAccount->text(), kLocked);
    f->btnno->click();
    EXPECT_EQ(f->bcFund->GetValue() + QLatin1Char('/') + f->bcAsset->GetValue(), QStringLiteral("2/21"));
}
INSTANTIATE_TEST_SUITE_P(FixedIncome, FixedIncomeConfirm, ::testing::ValuesIn(kConfirms), ByName());

// "修改" from the desk: a missing instruction is refused, a loaded one shows what names it read
// only and sends the new size as its next version; "取消" sends nothing.
TEST_F(FixedIncomeDesk, TheDesksModifyLoadsSendsOrCancels)
{
    SetRights("1541", "12ab");
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    // The function runs the dialog itself and returns true only if a modification was sent. For an
    // unknown number it shows a box and returns without opening the form.
    EXPECT_FALSE(instructions::ModifyFixedIncomeInstruction(999999, 1, nullptr, QStringLiteral("I"), QString()));
    EXPECT_EQ(seen, QStringList{QStringLiteral("不存在的指令")});

    Database& db = bo_.office().database();
    // 40 of the 100 bonds are entrusted already, which sets the lowest size the form may accept.
    SeedOpenInstruction(929901, "1", 100, 40);
    // Gives the highest version of the instruction and the size of its newest line as one text,
    // "1/100" as seeded. A modification adds a version and leaves the old one in place.
    const auto version = [&db] {
        return db
            .scalar(QStringLiteral("select max(l_index_daily_modify) || '/' || (select l_amount from "
                                   "tinstructionstock where l_daily_instruction_no = 929901 order by "
                                   "l_index_daily_modify desc limit 1) from tinstruction where "
                                   "l_daily_instruction_no = 929901"))
            .toString();
    };
    // The cancelled round comes first, so the second still starts from version 1 and its "2/60"
    // counts one modification only.
    for (const bool send : {false, true}) {
        QString title, amount, cancel, done;
        bool locked = false;
        // The handler runs while ModifyFixedIncomeInstruction() waits in the dialog. What it needs
        // to compare is copied into locals, because the form is no longer at hand once the call
        // returns.
        testing_support::WhenModalNamed(QStringLiteral("FixedIncomeInstrForm_I"), [&](QWidget* w) {
            auto* f = static_cast<TFixedIncomeInstrForm*>(w);
            title = f->windowTitle();
            // An amount target shows what is dealt (none) in the place of what is entrusted.
            for (QLabel* l :
                 {f->lbledtEntrustedAmount, f->lbledtDealedAmount, f->lbledtDealedAmountTop, f->lbledtDealedBalance})
                if (l->isVisibleTo(f))
                    done += l->objectName() + QLatin1Char('=') + l->text() + QLatin1Char(';');
            amount = f->edtAmount->text();
            cancel = f->btnno->text();
            // The security and the direction cannot be edited, and the lock button beside the
            // security is hidden, as there is nothing left to lock.
            locked = f->BcStockCode->ReadOnly() && f->fmEntrustDirection->ReadOnly() && f->sbLockStockCode->isHidden();
            if (!send) {
                // Closing the dialog is what lets the call below return; a path through this
                // handler that pressed no button would leave it waiting.
                f->btnno->click();
                return;
            }
            // Below what is entrusted already the form refuses before anything is sent.
            QStringList refused;
            testing_support::AnswerBoxes(&refused, 1, w);
            // 30 is below the 40 entrusted and is refused; 60 lies above them and is accepted,
            // although it is less than the original 100.
            f->edtAmount->setText(QStringLiteral("30"));
            f->edtAmount->ResetValidation();
            EXPECT_FALSE(f->edtAmount->Validate());
            EXPECT_EQ(refused, QStringList{QStringLiteral("当日指令修改，指令数量不能小于已委托数量")});
            f->edtAmount->setText(QStringLiteral("60"));
            f->edtAmount->ResetValidation();
            ASSERT_TRUE(f->edtAmount->Validate());
            f->btnYes->click();
        });
        EXPECT_EQ(
            instructions::ModifyFixedIncomeInstruction(929901, 1, nullptr, QStringLiteral("I"), QStringLiteral("减量")),
            send);
        EXPECT_EQ(title, QStringLiteral("固定收益平台指令修改"));
        EXPECT_EQ(amount, QStringLiteral("100"));
        EXPECT_EQ(cancel, QStringLiteral("取消"));
        EXPECT_EQ(done, QStringLiteral("lbledtDealedAmount=0;lbledtDealedAmountTop=0 张;"));
        EXPECT_TRUE(locked);
        EXPECT_EQ(version(), send ? QStringLiteral("2/60") : QStringLiteral("1/100"));
    }
}

// Without "确定" on 1541 the button is hidden; the instruction sent anyway is refused by the back
// office and the form says so, keeping what was typed.
TEST_F(FixedIncomeDesk, TheBackOfficeRefusesAnIssueWithoutTheRight)
{
    // The letter "a" is left out, which hides the OK button, while "b" and both tabs stay.
    SetRights("1541", "12b");
    TFixedIncomeInstrForm* f = OpenForm();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->btnYes->isHidden());
    ASSERT_TRUE(Choose(f, "122801SS"));
    f->fmEntrustDirection->SetValue(QStringLiteral("3"));
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    f->edtPrice->setText(QStringLiteral("100.5"));
    ASSERT_TRUE(f->edtPrice->Validate());
    f->edtAmount->setText(QStringLiteral("1000"));
    ASSERT_TRUE(f->edtAmount->Validate());
    QStringList seen;
    // The second handler is set up inside the first, before the confirming click, because the
    // refusal appears only after that click has sent the instruction.
    testing_support::WhenModalNamed(QStringLiteral("ConfirmForm"), [&seen](QWidget* w) {
        testing_support::AnswerBoxes(&seen, 1, nullptr, true);
        w->findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
    });
    const QVariant before = bo_.office().database().scalar(QStringLiteral("select count(*) from tinstruction"));
    // The slot is called directly to get past the hidden button, so that the back office's own
    // check of the right is reached.
    f->btnYesClick();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.front().contains(QStringLiteral("指令下达失败"))) << seen.front().toStdString();
    EXPECT_TRUE(seen.front().contains(QStringLiteral("没有固定收益指令下达的权限"))) << seen.front().toStdString();
    EXPECT_EQ(bo_.office().database().scalar(QStringLiteral("select count(*) from tinstruction")), before);
    // The amount is still there in its formatted shape, so the user loses nothing by the refusal.
    EXPECT_EQ(f->edtAmount->text(), QStringLiteral("1,000"));
}

// "净价价格:" switches to a percentage of yesterday's close (101.1) or, under BasicPriceType
// "2", of the last price; the percentage gives the net price and a typed price its percentage.
TEST_F(FixedIncomeDesk, ThePriceTypedAsAPercentageOfTheReference)
{
    struct Case {
        const char* name;
        const char* basic;    // BasicPriceType
        const char* price;    // typed before switching, "" none
        const char* percent;  // typed after, "" none
        const char *caption, *shownPercent, *shownPrice;
    };
    // 101.1 × 1.01 = 102.111 for the first row, and (100.5 − 101.1) / 101.1 = −0.59 % for the
    // second. The third types nothing: the percentage starts at 0.00 and leaves the price empty.
    const Case cases[] = {
        {"PercentGivesThePrice", "1", "", "1", "昨收盘增幅:", "1.00", "102.111"},
        {"PriceGivesThePercent", "1", "100.5", "", "昨收盘增幅:", "-0.59", "100.500"},
        {"LastPriceReference", "2", "", "", "最新价增幅:", "0.00", ""},
    };
    for (const Case& c : cases) {
        // Set before the form is opened, in each round, since the reference price depends on it.
        SetOperatorParam("BasicPriceType", c.basic);
        TFixedIncomeInstrForm* f = OpenForm();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(Choose(f, "122801SS"));
        if (*c.price) {
            f->edtPrice->setText(QString::fromLatin1(c.price));
            ASSERT_TRUE(f->edtPrice->Validate());
        }
        // One click switches to the percentage and the next one back; the state is asked through
        // PercentPrice() as well as read from the caption.
        f->sbPrice->click();
        EXPECT_TRUE(f->PercentPrice()) << c.name;
        EXPECT_EQ(f->sbPrice->text(), QString::fromUtf8(c.caption)) << c.name;
        // The button is widened for the longer caption and goes back to 85 with the shorter one.
        EXPECT_EQ(f->sbPrice->width(), 98) << c.name;
        EXPECT_TRUE(f->edtRealPrice->isVisibleTo(f)) << c.name;
        if (*c.percent) {
            f->edtRealPrice->setText(QString::fromLatin1(c.percent));
            f->edtRealPrice->ResetValidation();
            ASSERT_TRUE(f->edtRealPrice->Validate());
        }
        EXPECT_EQ(f->edtRealPrice->text(), QString::fromLatin1(c.shownPercent)) << c.name;
        EXPECT_EQ(f->edtPrice->text(), QString::fromLatin1(c.shownPrice)) << c.name;
        if (QLatin1String(c.shownPrice) == QLatin1String("102.111")) {
            // 102.111 + 2.186 of interest = 104.297, so the percentage runs through the same chain
            // as a typed net price.
            EXPECT_EQ(f->edtFullprice->text(), QStringLiteral("104.297")) << "the full price follows";
        }
        // Switched back: the percentage goes.
        f->sbPrice->click();
        EXPECT_FALSE(f->PercentPrice());
        EXPECT_EQ(f->sbPrice->text(), QStringLiteral("净价价格:"));
        EXPECT_EQ(f->sbPrice->width(), 85);
        EXPECT_FALSE(f->edtRealPrice->isVisibleTo(f));
        EXPECT_TRUE(f->edtRealPrice->text().isEmpty());
        // The window is dropped so the next row starts with an empty price and the normal caption.
        window_.reset();
    }
}

// A loaded instruction of target type 6 is a ratio of the unit's asset: whole trading units of
// bonds at the net price within it, and no ratio above 100%.
TEST_F(FixedIncomeDesk, ARatioTargetIsAPartOfTheUnitsAsset)
{
    SetRights("1541", "12ab");
    // The target is stored as a fraction: 0.01 has to appear as "1.0000" percent in the edit.
    SeedOpenInstruction(929902, "6", 0.01);
    QString ratio;
    double amount = 0, asset = 0, net = 0;
    QStringList refused;
    testing_support::WhenModalNamed(QStringLiteral("FixedIncomeInstrForm_I"), [&](QWidget* w) {
        auto* f = static_cast<TFixedIncomeInstrForm*>(w);
        EXPECT_EQ(f->cboTargetType->GetValue(), QStringLiteral("6"));
        EXPECT_TRUE(f->edtRatio->isVisibleTo(f));
        auto* label = f->findChild<QLabel*>(QStringLiteral("edtRatioLabel"));
        EXPECT_TRUE(label && label->isVisibleTo(f) && label->text() == QStringLiteral("单元净值比例:"));
        ratio = f->edtRatio->text();
        // The figures are copied before the ratio is overtyped below, so they are those of the
        // loaded instruction.
        amount = f->edtAmount->GetAsFloat();
        net = f->edtPrice->GetAsFloat();
        asset = f->GetCombiAssetUnitValue();
        testing_support::AnswerBoxes(&refused, 1, w);
        // The smallest step above the limit that the edit's four decimals can show, so the bound
        // is tested right at its edge.
        f->edtRatio->setText(QStringLiteral("100.0001"));
        f->edtRatio->ResetValidation();
        EXPECT_FALSE(f->edtRatio->Validate());
        f->btnno->click();
    });
    EXPECT_FALSE(instructions::ModifyFixedIncomeInstruction(929902, 1, nullptr, QStringLiteral("I"), QString()));
    EXPECT_EQ(ratio, QStringLiteral("1.0000"));
    // The locals start at zero, so this also fails if the dialog never came up and the handler did
    // not run.
    ASSERT_GT(asset, 0);
    ASSERT_GT(net, 0);
    EXPECT_GT(amount, 0);
    EXPECT_EQ(qint64(amount) % 10, 0) << amount;
    // Together with the next line this pins the amount down: it fits into one percent of the
    // asset, and another 10 bonds would not. The small addend allows for rounding in the
    // multiplication.
    EXPECT_LE(amount * net, asset * 0.01 + 1e-6);
    EXPECT_GT((amount + 10) * net, asset * 0.01);
    EXPECT_EQ(refused, QStringList{QStringLiteral("比例不能大于100%")});
}

// An instruction that came from a parent with a balance target loads held by its balance.
TEST_F(FixedIncomeDesk, AnInstructionFromAParentLoadsHeldByItsBalance)
{
    SetRights("1541", "12ab");
    SeedOpenInstruction(929904, "2", 9000);
    // A filled parent number is what turns the seeded row into one derived from another
    // instruction.
    bo_.exec(QStringLiteral("update tinstruction set l_instruction_no = 7 where l_daily_instruction_no = 929904"));
    QString type, balance;
    testing_support::WhenModalNamed(QStringLiteral("FixedIncomeInstrForm_I"), [&](QWidget* w) {
        auto* f = static_cast<TFixedIncomeInstrForm*>(w);
        type = f->cboTargetType->GetValue();
        balance = f->edtBalance->text();
        f->btnno->click();
    });
    EXPECT_FALSE(instructions::ModifyFixedIncomeInstruction(929904, 1, nullptr, QStringLiteral("I"), QString()));
    EXPECT_EQ(type, QStringLiteral("2"));
    // This is the balance of the security line, 100 × 100.5, and not the 9,000 seeded as the
    // target value. The two were made different so that it shows which one is loaded.
    EXPECT_EQ(balance, QStringLiteral("10,050.00"));
}

// A modify the back office refuses (the instruction was cancelled meanwhile) says why and
// leaves the form open on what was typed.
TEST_F(FixedIncomeDesk, ARefusedModifyKeepsTheFormOpen)
{
    SetRights("1541", "12ab");
    SeedOpenInstruction(929903, "1", 100);
    QStringList seen;
    bool stayed = false;
    QString kept;
    testing_support::WhenModalNamed(QStringLiteral("FixedIncomeInstrForm_I"), [&](QWidget* w) {
        auto* f = static_cast<TFixedIncomeInstrForm*>(w);
        // The status changes while the dialog is already open, so loading succeeds and the refusal
        // can only come when the modification is sent.
        bo_.exec(QStringLiteral("update tinstruction set c_instruction_status = '3' where l_daily_instruction_no = 929903"));
        f->edtAmount->setText(QStringLiteral("60"));
        f->edtAmount->ResetValidation();
        ASSERT_TRUE(f->edtAmount->Validate());
        testing_support::AnswerBoxes(&seen, 1, w, true);
        f->btnYes->click();
        // Read after the click has returned, when the refusal has been shown and answered; a form
        // that closed itself on failure would give false here.
        stayed = f->isVisible();
        kept = f->edtAmount->text();
        // The form stays open by design of the case, so the handler has to cancel it or the call
        // below would not return.
        f->btnno->click();
    });
    EXPECT_FALSE(instructions::ModifyFixedIncomeInstruction(929903, 1, nullptr, QStringLiteral("I"), QString()));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.front().contains(QStringLiteral("指令修改失败"))) << seen.front().toStdString();
    EXPECT_TRUE(seen.front().contains(QStringLiteral("已不能修改"))) << seen.front().toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, QStringLiteral("60"));
    // Still version 1, so the refused modification left no second one behind.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select max(l_index_daily_modify) from tinstruction where l_daily_instruction_no "
                                         "= 929903"))
                  .toInt(),
              1);
}

// The multi-account instruction form over the demo desk of a real back office, as chenjie
// (operator 5) in account mode 3: the fund list with its figures from the back office, the
// weights and allocation through the form, its parameters, and the locks kept over a restart.

#include "instructions/forms/multifunds.h"
#include "instructions/forms/paramsettingmultifunds.h"
#include "instructions/forms/tests/multifunddesk.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using instructions::TfrmMultiFunds;
using instructions::TfrmParamMultiFundInstr;
using instructions::TMultiFundAlloc;
using testing_support::WhenModal;
using testing_support::WhenModalNamed;

const QString kLocked = QStringLiteral("解锁");
const QString kFree = QStringLiteral("锁定");

// chenjie's 600000 buy: six accounts over their units with holdings from the back office,
// one availability call for all of them, and open instructions in the holding with them.
TEST_F(MultiFundDesk, ABuyListsTheAccountsAndUnitsWithTheirFigures)
{
    TfrmMultiFunds* f = OpenShown();
    f->BcStockCode1->SetInterCode(QStringLiteral("600000SS"));
    ASSERT_TRUE(f->BcStockCode1Validate());
    f->fmEntrustDirection->SetValue(QStringLiteral("1"));
    bo_.office().journal().clear();
    ASSERT_TRUE(f->fmEntrustDirectionValidate());
    EXPECT_EQ(Requests(QStringLiteral("svc_qry_amount")).size(), 1);

    int accounts = 0;
    for (TTreeRowData* r : f->Alloc().Rows())
        accounts += r->IsGroup ? 1 : 0;
    EXPECT_EQ(accounts, 6);
    const auto units = UnitsByCombi(f);
    EXPECT_EQ(units.size(), 21u);  // twenty units, one of them with two combinations
    TMultiFundAlloc& a = f->Alloc();
    ASSERT_TRUE(units.count(111));
    EXPECT_EQ(a.Value(units.at(111), "L_AMOUNT"), 2000000);
    EXPECT_GT(a.Value(units.at(111), "L_CANBUY_AMOUNT"), 0);
    EXPECT_EQ(std::fmod(a.Value(units.at(111), "L_CANBUY_AMOUNT"), 100), 0);
    EXPECT_GT(a.Value(units.at(111), "EN_ENABLE_BALANCE"), 0);
    // An open buy of 5,000 raises the holding with instructions, a paused sell of 3,000 with
    // 1,000 dealt lowers it by 2,000, a cancelled buy counts for nothing.
    EXPECT_EQ(a.Value(units.at(411), "EN_REAL_CURRENT_AMOUNT"), 15000);
    EXPECT_EQ(a.Value(units.at(421), "EN_REAL_CURRENT_AMOUNT"), 78000);
    EXPECT_EQ(a.Value(units.at(511), "EN_REAL_CURRENT_AMOUNT"), 200000);
    // The account row of fund 4 sums its six units' net values and shares the fund's.
    TTreeRowData* fund4 = nullptr;
    for (TTreeRowData* r : a.Rows())
        if (r->IsGroup && int(a.Value(r, "L_FUND_ID")) == 4)
            fund4 = r;
    ASSERT_NE(fund4, nullptr);
    EXPECT_NEAR(a.Value(fund4, "EN_ASSET_ASSET"), a.Value(fund4, "EN_FUND_ASSET"), 0.01);
}

// A sell drops the units that hold nothing to sell ("DeleteNotEnough" unset: on).
TEST_F(MultiFundDesk, ASellListsOnlyUnitsWithSomethingToSell)
{
    TfrmMultiFunds* f = OpenShown();
    Enter(f, "600000SS", "2");
    const auto units = UnitsByCombi(f);
    EXPECT_FALSE(units.count(112));  // holds no 600000
    EXPECT_FALSE(units.count(451));
    ASSERT_TRUE(units.count(421));
    // 80,000 held, 3,000 still to entrust on the paused sell.
    EXPECT_EQ(f->Alloc().Value(units.at(421), "L_ENABLE_AMOUNT"), 77000);
}

// The whole entry as the operator makes it: a total in whole lots by unit net value.
TEST_F(MultiFundDesk, CalculateSpreadsATotalInWholeLots)
{
    TfrmMultiFunds* f = OpenShown();
    Enter(f, "600000SS", "1");
    f->cboTargetType->SetValue(QStringLiteral("1"));
    f->cboTargetTypeChange();
    ASSERT_TRUE(f->cboTargetTypeValidate());
    f->edtPrice->setText(QStringLiteral("7.85"));
    ASSERT_TRUE(f->edtPriceValidate());
    f->edtTargetValue->setText(QStringLiteral("100000"));
    ASSERT_TRUE(f->edtTargetValueValidate());
    ASSERT_EQ(f->WeightModeKey(), QStringLiteral("1"));
    ASSERT_TRUE(f->Calculate());
    double total = 0;
    int ticked = 0;
    for (TTreeRowData* r : f->Alloc().Rows()) {
        if (r->IsGroup || !f->Alloc().IsSelected(r))
            continue;
        ++ticked;
        const double q = f->Alloc().Value(r, "INSTR_AMOUNT");
        total += q;
        EXPECT_GT(q, 0);
        EXPECT_NEAR(f->Alloc().Value(r, "INSTR_BALANCE"), q * 7.85, 0.005);
    }
    EXPECT_GT(ticked, 10);
    EXPECT_EQ(total, 100000);
}

TEST_F(MultiFundDesk, AMissingTargetIsAskedForAndNothingIsSpread)
{
    TfrmMultiFunds* f = OpenShown();
    Enter(f, "600000SS", "1");
    f->cboTargetType->SetValue(QStringLiteral("1"));
    f->cboTargetTypeChange();
    f->edtTargetValue->setText(QStringLiteral("0"));
    QString shown;
    WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_FALSE(f->Calculate());
    EXPECT_TRUE(shown.contains(QStringLiteral("请先输入指令数量"))) << shown.toStdString();
}

// Nothing saved: one multi-account instruction and the risk dialog on "取消", though the
// dialog shows the split first; its saved values reach the form after either button.
TEST_F(MultiFundDesk, ParametersDefaultAndFollowTheDialog)
{
    TfrmMultiFunds* f = OpenShown();
    EXPECT_TRUE(f->InstructionMode);
    EXPECT_EQ(f->RiskButtonFocus, 1);
    EXPECT_FALSE(f->LimitToAvailable);
    WhenModalNamed(QStringLiteral("frmParamMultiFundInstr"), [](QWidget* w) {
        auto* d = static_cast<TfrmParamMultiFundInstr*>(w);
        EXPECT_EQ(d->rgInstrMode->ItemIndex(), 0);
        d->rgInstrMode->SetItemIndex(0);
        d->rgRiskBtnSetFocus->SetItemIndex(0);
        d->chkLimitBuyAmount->setChecked(true);
        d->BtnYes->click();
    });
    f->sbSetParam->click();
    EXPECT_FALSE(f->InstructionMode);
    EXPECT_EQ(f->RiskButtonFocus, 0);
    EXPECT_TRUE(f->LimitToAvailable);
}

// A locked target value locks the type; freeing the type frees the value.
// The quote panel opens as wide as the operator left it, and dragged narrower than 5 pixels
// it closes, the button that opens it again in its place.
TEST_F(MultiFundDesk, TheQuotePanelKeepsItsWidthAndClosesWhenDraggedShut)
{
    WriteMainLayoutValue(QStringLiteral("TfrmMultiFunds"), QStringLiteral("FHqWidth"), QStringLiteral("300"));
    form_ = std::make_unique<instructions::TfrmMultiFunds>();
    form_->resize(1400, 700);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->pnlHqInfo->width(), 300);
    QWidget* handle = form_->splLeft->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(298, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(298, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form_->pnlHqInfo->isHidden());
    EXPECT_FALSE(form_->btnexpand->isHidden());
}

TEST_F(MultiFundDesk, TheTargetValueLockHoldsTheTypeWithIt)
{
    TfrmMultiFunds* f = OpenShown();
    Enter(f, "600000SS", "1");
    f->cboTargetType->SetValue(QStringLiteral("1"));
    f->cboTargetTypeChange();
    f->edtTargetValue->setText(QStringLiteral("1000"));
    f->btnRatioMode->click();
    EXPECT_EQ(f->btnRatioMode->text(), kLocked);
    EXPECT_EQ(f->btnTargetType->text(), kLocked);
    f->btnTargetType->click();
    EXPECT_EQ(f->btnTargetType->text(), kFree);
    EXPECT_EQ(f->btnRatioMode->text(), kFree);
}

struct RestoreCase {
    const char* name;
    const char* storedDirection;  // written over the locked one before the restart; nullptr: kept
    bool directionBack;
};

class MultiFundRestore : public MultiFundDesk, public ::testing::WithParamInterface<RestoreCase> { };

// Locks come back at the next start in entry order, up to the first that no longer holds.
TEST_P(MultiFundRestore, ARestartRestoresTheLocksInOrder)
{
    const RestoreCase& c = GetParam();
    TfrmMultiFunds* f = OpenShown();
    Enter(f, "600000SS", "1");
    f->btnLockStockCode->click();
    f->btnLockEntrustDir->click();
    f->cboTargetType->SetValue(QStringLiteral("1"));
    f->cboTargetTypeChange();
    f->edtTargetValue->setText(QStringLiteral("2000"));
    f->btnRatioMode->click();
    ASSERT_EQ(f->btnLockStockCode->text(), kLocked);
    ASSERT_EQ(f->btnLockEntrustDir->text(), kLocked);
    ASSERT_EQ(f->btnTargetType->text(), kLocked);
    form_.reset();
    if (c.storedDirection) {
        IniFile ini(orders::LockConfigFileName());
        ini.writeString(QStringLiteral("TfrmMultiFunds"), QStringLiteral("fmEntrustDirection"),
                        QString::fromLatin1(c.storedDirection));
        ASSERT_TRUE(ini.save());
    }
    f = OpenShown();
    EXPECT_EQ(f->BcStockCode1->GetInterCode(), QStringLiteral("600000SS"));
    EXPECT_EQ(f->btnLockStockCode->text(), kLocked);
    const QString back = c.directionBack ? kLocked : kFree;
    EXPECT_EQ(f->btnLockEntrustDir->text(), back);
    EXPECT_EQ(f->btnTargetType->text(), back);
    EXPECT_EQ(f->btnRatioMode->text(), back);
    if (c.directionBack) {
        EXPECT_EQ(f->fmEntrustDirection->GetValue(), QStringLiteral("1"));
        EXPECT_EQ(f->TargetTypeKey(), QStringLiteral("1"));
        EXPECT_EQ(StrToFloatNoComma(f->edtTargetValue->text()), 2000);
        EXPECT_FALSE(f->Alloc().Rows().empty());
        // "重置" keeps what is locked and clears the price.
        f->edtPrice->setText(QStringLiteral("7.85"));
        f->btnCancel->click();
        EXPECT_EQ(f->BcStockCode1->GetInterCode(), QStringLiteral("600000SS"));
        EXPECT_TRUE(f->edtPrice->text().isEmpty());
        EXPECT_EQ(StrToFloatNoComma(f->edtTargetValue->text()), 2000);
    }
}

const RestoreCase kRestores[] = {
    {"security direction and target", nullptr, true},
    {"a direction the security lacks stops there", "Z", false},
};
INSTANTIATE_TEST_SUITE_P(MultiFunds, MultiFundRestore, ::testing::ValuesIn(kRestores), testing_support::ByName());

struct SecurityCase {
    const char* name;
    bool suspended;
    bool answerYes;
    bool accepted;
};

// The corporate-action question goes by the inter code the actions are kept under: with 60101
// on it is asked for a share whose action is missing, not for 600036 whose action is kept,
// and never with the parameter off.
TEST_F(MultiFundDesk, TheCorporateActionQuestionFollowsTheKeptActions)
{
    const struct {
        const char *name, *on, *interCode;
        bool asked;
    } cases[] = {{"kept", "1", "600036SS", false}, {"not kept", "1", "600000SS", true}, {"off", "0", "600000SS", false}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 60101").arg(QLatin1String(c.on)),
             QStringLiteral("tsysparameter"));
        TfrmMultiFunds* f = OpenShown();
        ASSERT_NE(f, nullptr) << c.name;
        f->BcStockCode1->SetInterCode(QString::fromLatin1(c.interCode));
        bool taken = false;
        const QStringList asked = testing_support::RefuseBoxesDuring([&] { taken = f->BcStockCode1Validate(); });
        EXPECT_EQ(asked.join(u'|').contains(QStringLiteral("需要维护公司行为信息，是否继续？")), c.asked)
            << c.name << ": " << asked.join(u'|').toStdString();
        EXPECT_EQ(taken, !c.asked) << c.name;
    }
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60101"),
         QStringLiteral("tsysparameter"));
}

// A security of type "a" whose issue volume is not kept is taken only after its question.
TEST_F(MultiFundDesk, AnIssueWithoutItsVolumeIsAskedFor)
{
    Exec(QStringLiteral("insert or ignore into tstocktype (c_stock_type, vc_stock_type_name) values ('a', '新股')"),
         QStringLiteral("tstocktype"));
    Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                        "l_amount_per_hand, en_last_price, c_status, l_issue_amount) values "
                        "('780001SS', '780001', '新股申购', '1', 'a', 1000, 10, '1', 0)"),
         QStringLiteral("tstockinfo"));
    const struct {
        const char* volume;
        bool asked;
    } cases[] = {{"0", true}, {"50000000", false}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("update tstockinfo set l_issue_amount = %1 where vc_inter_code = '780001SS'")
                 .arg(QLatin1String(c.volume)),
             QStringLiteral("tstockinfo"));
        TfrmMultiFunds* f = OpenShown();
        f->BcStockCode1->SetInterCode(QStringLiteral("780001SS"));
        bool taken = false;
        const QStringList asked = testing_support::RefuseBoxesDuring([&] { taken = f->BcStockCode1Validate(); });
        EXPECT_EQ(asked.join(u'|').contains(QStringLiteral("发行量没有维护或者为0，是否下达？")), c.asked)
            << c.volume << ": " << asked.join(u'|').toStdString();
        if (c.asked) {
            EXPECT_FALSE(taken);
        }
    }
}

class MultiFundSecurity : public MultiFundDesk, public ::testing::WithParamInterface<SecurityCase> { };

// A suspended security is taken only after "yes"; a trading one without a question.
TEST_P(MultiFundSecurity, ASuspendedSecurityIsTakenOnlyAfterYes)
{
    const SecurityCase& c = GetParam();
    Exec(
        QStringLiteral("update tstockinfo set c_stop_flag = '%1' where vc_inter_code = '600000SS'").arg(c.suspended ? 1 : 0),
        QStringLiteral("tstockinfo"));
    TfrmMultiFunds* f = OpenShown();
    f->BcStockCode1->SetInterCode(QStringLiteral("600000SS"));
    QString asked;
    if (c.suspended) {
        WhenModal([&](QWidget* box) {
            asked = testing_support::BoxText(box);
            if (c.answerYes)
                testing_support::CloseBox(box);
            else
                qobject_cast<QDialog*>(box)->reject();
        });
    }
    EXPECT_EQ(f->BcStockCode1Validate(), c.accepted);
    if (c.suspended) {
        EXPECT_TRUE(asked.contains(QStringLiteral("该证券已停牌，要继续么？"))) << asked.toStdString();
    }
    Exec(QStringLiteral("update tstockinfo set c_stop_flag = '0' where vc_inter_code = '600000SS'"),
         QStringLiteral("tstockinfo"));
}

const SecurityCase kSecurities[] = {
    {"trading", false, false, true},
    {"suspended yes", true, true, true},
    {"suspended no", true, false, false},
};
INSTANTIATE_TEST_SUITE_P(MultiFunds, MultiFundSecurity, ::testing::ValuesIn(kSecurities), testing_support::ByName());

// A price off the security's step is refused with the step in the text.
TEST_F(MultiFundDesk, APriceOffTheStepIsRefused)
{
    TfrmMultiFunds* f = OpenShown();
    Enter(f, "600000SS", "1");
    ASSERT_EQ(f->PriceTick, 0.01);
    f->edtPrice->setText(QStringLiteral("7.85"));
    EXPECT_TRUE(f->edtPriceValidate());
    f->edtPrice->setText(QStringLiteral("7.855"));
    QString shown;
    WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_FALSE(f->edtPriceValidate());
    EXPECT_TRUE(shown.contains(QStringLiteral("指令价格必须为最小价差[0.01]的整数倍！"))) << shown.toStdString();
}

}  // namespace

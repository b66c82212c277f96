// The exchange instruction window over the demo desk of a real back office: which tabs the
// operator's rights on menu 5501 and the account mode leave, the notice of instruction mode 2,
// and the management desk taking an issued instruction without a query.

#include "instructions/fixedincome/unitstockforinstr.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "instructions/forms/exchangeinstr.h"
#include "instructions/forms/paramsettingsingleinstr.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "quotes/trendform/trendform.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/formjudgerisk.h"
#include "orders/services/store/unitstockdatastore.h"
#include "orders/services/views/formunitstockviewleaf.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using instructions::TfrmErrorMsg;
using instructions::TfrmExchangeInstr;
using instructions::TfrmSingleInstr;
using testing_support::ByName;

class ExchangeDesk : public ViewDesk {
protected:
    void SetDesk(const char* rights, int accountMode, int instructionMode = 1)
    {
        Exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                            "(2, '5501', '%1')")
                 .arg(QLatin1String(rights)),
             QStringLiteral("topmenurights"));
        Exec(QStringLiteral("update tcompanyinfo set c_account_mode = '%1', c_instruction_mode = '%2' "
                            "where l_company_no = 1")
                 .arg(accountMode)
                 .arg(instructionMode),
             QStringLiteral("tcompanyinfo"));
    }
    std::unique_ptr<TKwForm> Open() { return std::unique_ptr<TKwForm>(instructions::CreateExchangeInstructionForm()); }
    void TearDown() override
    {
        // The single form's position list fills the process's store from this test's back
        // office; the next test starts with a store of its own (every window is gone by now).
        orders::FreeUnitStockStore();
        ViewDesk::TearDown();
    }
};

struct TabCase {
    const char* name;
    const char* rights;
    int accountMode;
    const char* shown;  // digits of the visible headers: "1".."4" the entry tabs, "m" the desk
    int active;
    bool deskMade;
};

class ExchangeTabs : public ExchangeDesk, public ::testing::WithParamInterface<TabCase> { };

TEST_P(ExchangeTabs, FollowRightsAndAccountMode)
{
    const TabCase& c = GetParam();
    SetDesk(c.rights, c.accountMode);
    auto form = Open();
    auto* w = dynamic_cast<TfrmExchangeInstr*>(form.get());
    ASSERT_NE(w, nullptr);
    QString shown;
    const std::pair<char, TTabSheet*> sheets[] = {
        {'1', w->tsSingle}, {'2', w->tsFunds}, {'3', w->tsFundInstr}, {'4', w->tsMultiAC}, {'m', w->tsMgnt}};
    for (const auto& [key, sheet] : sheets)
        if (w->IsTabShown(sheet))
            shown += QLatin1Char(key);
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    EXPECT_EQ(w->ActivePageIndex(), c.active);
    EXPECT_EQ(w->InstrMgnt() != nullptr, c.deskMade);
    // Each entry form is made at the first activation of its tab only.
    EXPECT_EQ(w->SingleInstr() != nullptr, c.active == 0);
    EXPECT_EQ(w->MultiAssetsCombi() != nullptr, c.active == 3);
    if (c.deskMade) {
        EXPECT_EQ(w->InstrMgnt()->parentWidget(), w->tsMgnt);
    }
}

const TabCase kTabs[] = {
    {"no rights the desk alone", "", 3, "", 4, true},
    {"no rights in account mode 1", "", 1, "", 4, true},
    {"digits in any order", "21", 3, "12m", 0, false},
    {"digits in any order in mode 1", "21", 1, "12m", 0, false},
    {"product tab in account mode 3", "3", 3, "3m", 2, false},
    {"no product tab in account mode 1", "3", 1, "m", 4, true},
    {"all rights in account mode 2", "1234", 2, "124m", 0, false},
    {"the combination tab alone", "4", 3, "4m", 3, false},
};
INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeTabs, ::testing::ValuesIn(kTabs), ByName());

// A risk step of the combination form that ends behind another tab, or while the window is
// inactive, only says so; it goes on when its tab is in front of an active window again.
TEST_F(ExchangeDesk, ACombinationRiskStepWaitsForItsTab)
{
    SetDesk("14", 3);
    auto form = Open();
    auto* w = dynamic_cast<TfrmExchangeInstr*>(form.get());
    ASSERT_NE(w, nullptr);
    w->pgcMgnt->SetActivePage(w->tsMultiAC);
    orders::TfrmMultiAssetsCombi* combi = w->MultiAssetsCombi();
    ASSERT_NE(combi, nullptr);
    EXPECT_EQ(combi->parentWidget(), w->tsMultiAC);
    std::vector<int> carried;
    combi->OnRiskStep = [&](int step) { carried.push_back(step); };
    EXPECT_TRUE(combi->ContinueAfterRisk());
    combi->RiskCalculationEnded(4);
    EXPECT_EQ(carried, std::vector<int>{4});

    w->pgcMgnt->SetActivePage(w->tsSingle);
    QStringList boxes;
    testing_support::WhenModal([&](QWidget* box) {
        boxes << testing_support::BoxText(box);
        box->close();
    });
    combi->RiskCalculationEnded(5);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("风控计算结束！"))) << boxes[0].toStdString();
    EXPECT_TRUE(combi->RiskResultPending());
    w->pgcMgnt->SetActivePage(w->tsMultiAC);
    EXPECT_EQ(carried, (std::vector<int>{4, 5}));
    EXPECT_FALSE(combi->RiskResultPending());

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &deactivate);
    EXPECT_FALSE(combi->ContinueAfterRisk());
    testing_support::WhenModal([&](QWidget* box) { box->close(); });
    combi->RiskCalculationEnded(6);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_EQ(carried, (std::vector<int>{4, 5, 6}));
    // Nothing pending: coming back does nothing.
    w->pgcMgnt->SetActivePage(w->tsMgnt);
    w->pgcMgnt->SetActivePage(w->tsMultiAC);
    EXPECT_EQ(carried.size(), 3u);
}

TEST_F(ExchangeDesk, TradeModeOpensTheNoticeInstead)
{
    SetDesk("1234", 3, 2);
    auto form = Open();
    auto* notice = dynamic_cast<TfrmErrorMsg*>(form.get());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Caption(), QStringLiteral("提示信息界面"));
    EXPECT_EQ(notice->lblMsg->text(), QStringLiteral("交易模式无指令操作界面,可使用组合分析!"));
}

// An issued instruction reaches the desk at once, read back from the back office; a modify's
// version takes the place of the one it replaces.
TEST_F(ExchangeDesk, IssuedInstructionShowsOnTheDesk)
{
    SetDesk("", 3);
    auto form = Open();
    auto* w = dynamic_cast<TfrmExchangeInstr*>(form.get());
    ASSERT_NE(w, nullptr);
    form->show();
    TKWQuery* list = w->InstrMgnt()->kwqryInstrInfo;
    ASSERT_TRUE(list->Active());
    const int before = list->RecordCount();

    const int today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    const auto version = [&](int Index, int Amount) {
        Exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_type, c_instruction_status, l_date, l_end_date, "
                            "l_direct_operator) values (7001, %1, 1, 111, '1', '1', %2, 20991231, 2)")
                 .arg(Index)
                 .arg(today),
             QString());
        Exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, vc_inter_code, c_entrust_direction, l_amount, en_price1, l_date, l_end_date) "
                            "values (7001, %1, 1, 111, '600000SS', '1', %2, 10, %3, 20991231)")
                 .arg(Index)
                 .arg(Amount)
                 .arg(today),
             QString());
    };
    version(1, 1000);
    orders::IN_DAILYDIRECT head;
    head.l_daily_instruction_no = 7001;
    head.l_index_daily_modify = 1;
    std::vector<orders::IN_DAILYSTOCK> rows(1);
    w->ForwardIssuedInstruction(head, rows, QStringLiteral("1"), 0);
    ASSERT_EQ(list->RecordCount(), before + 1);
    ASSERT_TRUE(list->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), 7001));
    EXPECT_EQ(list->FieldByName(QStringLiteral("VC_REPORT_CODE")).AsString(), QStringLiteral("600000"));

    Exec(QStringLiteral("update tinstruction set c_instruction_status = '2' where l_daily_instruction_no = 7001"),
         QString());
    version(2, 2000);
    head.l_index_daily_modify = 2;
    w->ForwardIssuedInstruction(head, rows, QStringLiteral("3"), 0);
    EXPECT_EQ(list->RecordCount(), before + 1);
    ASSERT_TRUE(list->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"), QVariantList{7001, 2}));
    EXPECT_EQ(list->FieldByName(QStringLiteral("L_AMOUNT")).AsInteger(), 2000);
}

}  // namespace

namespace {

using testing_support::WhenModal;

int InstructionsOf(const char* interCode)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(
        QStringLiteral("select count(*) n from tinstructionstock where vc_inter_code = '%1'").arg(QLatin1String(interCode)));
    q.Open();
    return q.Fields(0).AsInteger();
}

// The window's single-account form with account 1 chosen and checked; null when either fails.
TfrmSingleInstr* SingleOnFirstFund(TfrmExchangeInstr* w)
{
    TfrmSingleInstr* s = w ? w->SingleInstr() : nullptr;
    if (!s)
        return nullptr;
    s->fmFund->SetValue(QStringLiteral("1"));
    return s->fmFundValidate() ? s : nullptr;
}

// A buy by amount (direction "1" unless named): direction, target type, price and amount, each checked as the operator
// leaves it.
::testing::AssertionResult EnterBuy(TfrmSingleInstr* s, const QString& price, const QString& amount,
                                    const QString& direction = QStringLiteral("1"))
{
    s->fmEntrustDirection->SetValue(direction);
    if (!s->fmEntrustDirectionValidate())
        return ::testing::AssertionFailure() << "direction refused";
    s->cboTargetType->SetValue(QStringLiteral("1"));
    s->cboTargetTypeChange();
    s->edtPrice->setText(price);
    if (!s->edtPriceValidate())
        return ::testing::AssertionFailure() << "price refused";
    s->edtAmount->setText(amount);
    if (!s->edtAmountValidate())
        return ::testing::AssertionFailure() << "amount refused";
    return ::testing::AssertionSuccess();
}

// The ratio row of the single form names the ratio the chosen target type asks for.
TEST_F(ExchangeDesk, TheRatioRowTakesItsTargetTypesName)
{
    SetDesk("1", 3);
    auto form = Open();
    auto* w = dynamic_cast<TfrmExchangeInstr*>(form.get());
    TfrmSingleInstr* s = SingleOnFirstFund(w);
    ASSERT_NE(s, nullptr);
    s->bcasset->SetValue(QStringLiteral("11"));
    ASSERT_TRUE(s->bcassetValidate());
    s->BcStockCode->SetInterCode(QStringLiteral("600036SS"));
    ASSERT_TRUE(s->BcStockCodeValidate());
    s->fmEntrustDirection->SetValue(QStringLiteral("1"));
    ASSERT_TRUE(s->fmEntrustDirectionValidate());
    const struct {
        const char *type, *label;
    } cases[] = {{"3", "持仓比例:"}, {"6", "单元净值比例:"}, {"3", "持仓比例:"}};
    for (const auto& c : cases) {
        s->cboTargetType->SetValue(QString::fromLatin1(c.type));
        ASSERT_EQ(s->cboTargetType->GetValue(), QString::fromLatin1(c.type));
        s->cboTargetTypeChange();
        EXPECT_EQ(s->lblRatio->text(), QString::fromUtf8(c.label)) << c.type;
        EXPECT_EQ(s->edtRatio->Caption() + QLatin1Char(':'), QString::fromUtf8(c.label)) << c.type;
    }
}

// As the desk runs it: fund, unit and security chosen, the strip filled from the unit's cash,
// a buy issued and on the management desk at once; a sell beyond the holding is refused.
TEST_F(ExchangeDesk, SingleAccountBuyIssuesAndShowsOnTheDesk)
{
    SetDesk("1", 3);
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"),
         QStringLiteral("tsysparameter"));
    auto form = Open();
    auto* w = dynamic_cast<TfrmExchangeInstr*>(form.get());
    TfrmSingleInstr* s = SingleOnFirstFund(w);
    ASSERT_NE(s, nullptr);
    s->bcasset->SetValue(QStringLiteral("11"));
    ASSERT_TRUE(s->bcassetValidate());
    s->BcStockCode->SetInterCode(QStringLiteral("600036SS"));
    ASSERT_TRUE(s->BcStockCodeValidate());
    // Kept over the issue: the sell below needs no new security.
    s->btnLockStockCode->click();
    ASSERT_EQ(s->btnLockStockCode->text(), QStringLiteral("解锁"));
    EXPECT_EQ(s->StripText(5), QStringLiteral("可用金额"));
    EXPECT_GT(StrToFloatNoComma(s->StripText(6)), 0) << s->StripText(6).toStdString();
    ASSERT_TRUE(EnterBuy(s, QStringLiteral("33.60"), QStringLiteral("1000")));
    EXPECT_EQ(s->edtBalance->text(), QStringLiteral("33,600.00"));

    w->pgcMgnt->setCurrentWidget(w->tsMgnt);
    ASSERT_NE(w->InstrMgnt(), nullptr);
    w->InstrMgnt()->btnQuery->click();
    const int listed = w->InstrMgnt()->kwqryInstrInfo->RecordCount();
    const int before = InstructionsOf("600036SS");
    s->BtnYes->click();
    EXPECT_TRUE(s->BtnYes->isEnabled());
    EXPECT_EQ(InstructionsOf("600036SS"), before + 1);
    EXPECT_EQ(w->InstrMgnt()->kwqryInstrInfo->RecordCount(), listed + 1);
    // The entry is cleared for the next instruction; the locked security stays.
    EXPECT_EQ(s->BcStockCode->GetInterCode(), QStringLiteral("600036SS"));
    EXPECT_TRUE(s->edtAmount->text().isEmpty());

    // The combination holds 500,000: a sell of more is refused by the form's own check.
    ASSERT_EQ(orders::GetCompanyFlag(), QStringLiteral("1"));
    {
        s->fmEntrustDirection->SetValue(QStringLiteral("2"));
        ASSERT_TRUE(s->fmEntrustDirectionValidate());
        s->edtPrice->setText(QStringLiteral("33.60"));
        s->edtAmount->setText(QStringLiteral("2000000"));
        QString shown;
        WhenModal([&](QWidget* box) {
            shown = testing_support::BoxText(box);
            qobject_cast<QDialog*>(box)->reject();
        });
        s->BtnYes->click();
        EXPECT_TRUE(shown.contains(QStringLiteral("数量大于可卖数量[500,000]"))) << shown.toStdString();
        EXPECT_EQ(InstructionsOf("600036SS"), before + 1);
    }
}

// A bond bought below par carries its yield at that price, as a fraction.
TEST_F(ExchangeDesk, ABondInstructionCarriesItsYield)
{
    SetDesk("1", 3);
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"),
         QStringLiteral("tsysparameter"));
    auto form = Open();
    TfrmSingleInstr* s = SingleOnFirstFund(dynamic_cast<TfrmExchangeInstr*>(form.get()));
    ASSERT_NE(s, nullptr);
    s->BcStockCode->SetInterCode(QStringLiteral("019703SS"));
    ASSERT_TRUE(s->BcStockCodeValidate());
    ASSERT_TRUE(EnterBuy(s, QStringLiteral("99.50"), QStringLiteral("100"), QStringLiteral("3")));
    const double yield = orders::CalcBondYield(QStringLiteral("019703SS"), orders::GetServerDateNum(), 99.50);
    ASSERT_GT(yield, 0);
    s->BtnYes->click();
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select en_profit_ratio from tinstructionstock where vc_inter_code = '019703SS' "
                                "order by l_daily_instruction_no desc"));
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_NEAR(q.Fields(0).AsFloat(), yield / 100, 1e-6);
}

// A trial of a banned security: the judge-risk dialog shows the stop and "继续" stays off;
// nothing is issued.
TEST_F(ExchangeDesk, ATrialOfTheBannedSecurityMeetsTheBan)
{
    SetDesk("1", 3);
    auto form = Open();
    auto* w = dynamic_cast<TfrmExchangeInstr*>(form.get());
    TfrmSingleInstr* s = SingleOnFirstFund(w);
    ASSERT_NE(s, nullptr);
    s->BcStockCode->SetInterCode(QStringLiteral("000002SZ"));
    ASSERT_TRUE(s->BcStockCodeValidate());
    ASSERT_TRUE(EnterBuy(s, QStringLiteral("7.20"), QStringLiteral("1000")));
    const int before = InstructionsOf("000002SZ");
    bool judged = false, mayGoOn = true;
    QStringList others;
    testing_support::WhenModal([&](QWidget* box) {
        if (auto* judge = qobject_cast<orders::TfrmJudgeRisk*>(box)) {
            judged = true;
            mayGoOn = judge->btnOK->isEnabled();
            judge->btnCancel->click();
            return;
        }
        others << testing_support::BoxText(box);
        box->close();
    });
    s->btnRiskCheck->click();
    EXPECT_TRUE(judged) << others.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(mayGoOn);
    EXPECT_EQ(InstructionsOf("000002SZ"), before);
}

}  // namespace

namespace {

using instructions::TfrmSingleInstr;

class SingleInstrDesk : public ExchangeDesk {
protected:
    void SetUp() override
    {
        ExchangeDesk::SetUp();
        SetDesk("1", 3);
        // Two accounts to trade, so the account picker shows.
        Exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 2 and l_fund_id = 2"),
             QStringLiteral("topfundright"));
    }
    void TearDown() override
    {
        window_.reset();
        Exec(QStringLiteral("update topfundright set vc_rights = '1' where l_operator_no = 2 and l_fund_id = 2"),
             QStringLiteral("topfundright"));
        ExchangeDesk::TearDown();
    }
    // The exchange window on its single-account tab, shown as the shell shows it.
    TfrmSingleInstr* OpenShown()
    {
        window_ = Open();
        auto* w = dynamic_cast<TfrmExchangeInstr*>(window_.get());
        if (!w)
            return nullptr;
        window_->show();
        return w->SingleInstr();
    }
    void Close() { window_.reset(); }
    // Fund 1, unit 11, the security and a direction, each checked as the chain does it.
    static void Enter(TfrmSingleInstr* s, const char* interCode, const char* direction)
    {
        s->fmFund->SetValue(QStringLiteral("1"));
        ASSERT_TRUE(s->fmFundValidate());
        s->bcasset->SetValue(QStringLiteral("11"));
        ASSERT_TRUE(s->bcassetValidate());
        s->BcStockCode->SetInterCode(QString::fromLatin1(interCode));
        ASSERT_TRUE(s->BcStockCodeValidate());
        s->fmEntrustDirection->SetValue(QString::fromLatin1(direction));
        ASSERT_TRUE(s->fmEntrustDirectionValidate());
    }
    std::unique_ptr<TKwForm> window_;
};

const QString kLocked = QStringLiteral("解锁");
const QString kFree = QStringLiteral("锁定");

struct RestoreCase {
    const char* name;
    const char* storedCode;  // written over the locked security before the restart; nullptr: kept
    bool securityBack;       // security, direction and trader restored and locked again
};

class LockRestore : public SingleInstrDesk, public ::testing::WithParamInterface<RestoreCase> { };

// Locks written at each press come back at the next start, in the chain's order, up to the
// first stored value that no longer validates.
TEST_P(LockRestore, ARestartRestoresTheLockedFields)
{
    const RestoreCase& c = GetParam();
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->fmFund->isVisibleTo(s));
    Enter(s, "600036SS", "2");
    s->btnLockAsset->click();  // locks the free account with it
    s->btnLockStockCode->click();
    s->btnLockEntrustDir->click();
    ASSERT_FALSE(s->BcTradeOp1->Items().isEmpty());
    s->BcTradeOp1->SetItemIndex(0);
    const QString trader = s->BcTradeOp1->GetValue();
    s->btnOpNo->click();
    for (QPushButton* b : {s->btnLockAccount, s->btnLockAsset, s->btnLockStockCode, s->btnLockEntrustDir, s->btnOpNo})
        ASSERT_EQ(b->text(), kLocked) << b->objectName().toStdString();
    EXPECT_FALSE(s->BcStockCode->isEnabled());
    Close();
    if (c.storedCode) {
        IniFile ini(orders::LockConfigFileName());
        ini.writeString(TfrmSingleInstr::LockSection(), QStringLiteral("BcStockCode"), QString::fromLatin1(c.storedCode));
        ASSERT_TRUE(ini.save());
    }

    s = OpenShown();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fmFund->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(s->bcasset->GetValue(), QStringLiteral("11"));
    EXPECT_EQ(s->btnLockAccount->text(), kLocked);
    EXPECT_EQ(s->btnLockAsset->text(), kLocked);
    const QString back = c.securityBack ? kLocked : kFree;
    EXPECT_EQ(s->btnLockStockCode->text(), back);
    EXPECT_EQ(s->btnLockEntrustDir->text(), back);
    EXPECT_EQ(s->btnOpNo->text(), back);
    if (c.securityBack) {
        EXPECT_EQ(s->BcStockCode->GetInterCode(), QStringLiteral("600036SS"));
        EXPECT_EQ(s->fmEntrustDirection->GetValue(), QStringLiteral("2"));
        EXPECT_EQ(s->BcTradeOp1->GetValue(), trader);
        EXPECT_NE(s->StripText(6), QStringLiteral("——"));
        // A reset keeps what is locked.
        s->edtAmount->setText(QStringLiteral("100"));
        s->btnNo->click();
        EXPECT_EQ(s->BcStockCode->GetInterCode(), QStringLiteral("600036SS"));
        EXPECT_EQ(s->fmEntrustDirection->GetValue(), QStringLiteral("2"));
        EXPECT_TRUE(s->edtAmount->text().isEmpty());
    } else {
        EXPECT_TRUE(s->BcStockCode->GetInterCode().isEmpty());
    }
}

const RestoreCase kRestores[] = {
    {"all four and the trader", nullptr, true},
    {"a vanished security stops there", "999999SS", false},
};
INSTANTIATE_TEST_SUITE_P(SingleInstr, LockRestore, ::testing::ValuesIn(kRestores), ByName());

// An empty field is not locked; unlocking the account frees the unit with it.
TEST_F(SingleInstrDesk, LockButtonsRefuseEmptyFieldsAndFollowTheChain)
{
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    QString shown;
    WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    s->btnLockStockCode->click();
    EXPECT_TRUE(shown.contains(QStringLiteral("请输入正确的证券代码后再锁定!"))) << shown.toStdString();
    EXPECT_EQ(s->btnLockStockCode->text(), kFree);

    Enter(s, "600036SS", "1");
    s->btnLockAsset->click();
    EXPECT_EQ(s->btnLockAccount->text(), kLocked);
    s->btnLockAccount->click();
    EXPECT_EQ(s->btnLockAccount->text(), kFree);
    EXPECT_EQ(s->btnLockAsset->text(), kFree);
    // The remark starts locked; released it takes text and the tab order.
    EXPECT_EQ(s->sbSummary->text(), kLocked);
    EXPECT_TRUE(s->edtSummary->isReadOnly());
    s->sbSummary->click();
    EXPECT_EQ(s->sbSummary->text(), kFree);
    EXPECT_FALSE(s->edtSummary->isReadOnly());
}

// A position row brings its account, unit and security, and the first direction that sells.
TEST_F(SingleInstrDesk, APositionRowChoosesTheFirstSellingDirection)
{
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->PositionRowChosen(11, QStringLiteral("600036SS")));
    EXPECT_EQ(s->fmFund->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(s->bcasset->GetValue(), QStringLiteral("11"));
    EXPECT_EQ(s->BcStockCode->GetInterCode(), QStringLiteral("600036SS"));
    ASSERT_FALSE(s->fmEntrustDirection->GetValue().isEmpty());
    EXPECT_FALSE(orders::IsBuyingDirection(QStringLiteral("1"), s->fmEntrustDirection->GetValue()))
        << s->fmEntrustDirection->GetValue().toStdString();
}

// The list under the form: the operator's positions paged by his "Instruction_Direct" setting,
// the footer caption, and a chosen row that fills the entry as the form's own handler does.
TEST_F(SingleInstrDesk, ThePositionListPagesAndAChosenRowFillsTheEntry)
{
    for (const char* key : {"cbbUnitStockPageSize", "chkShowZeroAmountStock"})
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                            "values (2, 'Instruction_Direct', '%1', '%2')")
                 .arg(QLatin1String(key), QLatin1String(key[0] == 'c' && key[1] == 'b' ? "2" : "1")),
             QStringLiteral("toperconfigure"));
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    instructions::TfrmUnitStockForInstr* list = s->PositionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), s->pnlUnitStock);
    EXPECT_EQ(list->PageSize(), 2);
    EXPECT_TRUE(list->ShowZeroAmount());
    EXPECT_EQ(list->FooterText(QStringLiteral("vc_report_code")), QStringLiteral("持仓汇总:"));
    // The form's show loads the first page of two.
    ASSERT_TRUE(list->qryBase->Active());
    EXPECT_EQ(list->qryBase->RecordCount(), 2);
    EXPECT_GT(list->Pager()->GetRecordCount(), 2);
    EXPECT_TRUE(list->qryBase->QueryCondition().endsWith(QStringLiteral("ZeroAmount=1")));

    list->qryBase->EmptyDataSet();
    s->F5Execute();
    EXPECT_EQ(list->qryBase->RecordCount(), 2) << "F5 reloads it";

    list->grdMain->setCurrentIndex(list->Model()->index(0, 0));
    const QString asset = list->qryBase->FieldByName(QStringLiteral("l_asset_id")).AsString();
    const QString code = list->qryBase->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    list->grdMainDblClick();
    EXPECT_EQ(s->bcasset->GetValue(), asset);
    EXPECT_EQ(s->BcStockCode->GetInterCode(), code);
    EXPECT_FALSE(orders::IsBuyingDirection(QStringLiteral("1"), s->fmEntrustDirection->GetValue()));
}

// A security brings the units of its type and currency and the day's deals as points on the
// chart: a bond counts pieces, a share shares.
TEST_F(SingleInstrDesk, ASecurityShowsItsUnitsAndTodaysDeals)
{
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    s->fmFund->SetValue(QStringLiteral("1"));
    ASSERT_TRUE(s->fmFundValidate());
    struct {
        const char* interCode;
        const char* amountUnit;
    } const cases[] = {{"019703SS", "张"}, {"600000SS", "股"}};
    for (const auto& c : cases) {
        s->BcStockCode->SetInterCode(QString::fromLatin1(c.interCode));
        ASSERT_TRUE(s->BcStockCodeValidate()) << c.interCode;
        EXPECT_EQ(s->stxAmountUnit->text(), QString::fromUtf8(c.amountUnit)) << c.interCode;
        EXPECT_EQ(s->stxBalanceUnit->text(), QStringLiteral("元"));
        EXPECT_EQ(s->stxPriceUnit1->text(), QStringLiteral("元"));
    }
    ASSERT_NE(s->TrendForm(), nullptr);
    // The demo desk's first deal of the day, a buy of 10,000 at 10.25 at 09:35:12, drawn among
    // the buys.
    const std::vector<TChartPoint>& buys = s->TrendForm()->PriceChart(false)->Series()[0].Points;
    EXPECT_TRUE(std::any_of(buys.begin(), buys.end(), [](const TChartPoint& p) {
        return p.Label == QStringLiteral("09:35") && qFuzzyCompare(p.Y, 10.25);
    })) << buys.size();
}

struct PromptCase {
    const char* name;
    const char* setup;  // SQL run before the window opens
    const char* undo;   // and after it: the back office serves the next tests too
    const char* tables;
    const char* interCode;
    const char* prompt;  // the yes/no question the security raises
};

class SecurityPrompts : public SingleInstrDesk, public ::testing::WithParamInterface<PromptCase> { };

// No to the question refuses the security and leaves the entry empty.
TEST_P(SecurityPrompts, NoRefusesTheSecurity)
{
    const PromptCase& c = GetParam();
    Exec(QString::fromUtf8(c.setup), QString::fromLatin1(c.tables));
    const auto undo = qScopeGuard([&] { Exec(QString::fromUtf8(c.undo), QString::fromLatin1(c.tables)); });
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    s->fmFund->SetValue(QStringLiteral("1"));
    ASSERT_TRUE(s->fmFundValidate());
    s->BcStockCode->SetInterCode(QString::fromLatin1(c.interCode));
    QString asked;
    WhenModal([&](QWidget* box) {
        asked = testing_support::BoxText(box);
        qobject_cast<QDialog*>(box)->reject();
    });
    EXPECT_FALSE(s->BcStockCodeValidate());
    EXPECT_TRUE(asked.contains(QString::fromUtf8(c.prompt))) << asked.toStdString();
}

const PromptCase kPrompts[] = {
    {"suspended", "update tstockinfo set c_stop_flag = '1' where vc_inter_code = '600036SS'",
     "update tstockinfo set c_stop_flag = '0' where vc_inter_code = '600036SS'", "tstockinfo", "600036SS",
     "该证券已停牌，要继续么？"},
    {"no corporate action of a share", "update tsysparameter set vc_value = '1' where l_serial_no = 60101",
     "update tsysparameter set vc_value = '0' where l_serial_no = 60101", "tsysparameter", "600000SS",
     "需要维护公司行为信息，是否继续？"},
};
INSTANTIATE_TEST_SUITE_P(SingleInstr, SecurityPrompts, ::testing::ValuesIn(kPrompts), ByName());

// The single form asks the corporate-action question by the inter code the actions are kept
// under: not for 600036 whose action is kept, for a share without one, never with 60101 off.
TEST_F(SingleInstrDesk, TheCorporateActionQuestionFollowsTheKeptActions)
{
    const struct {
        const char *name, *on, *interCode;
        bool asked;
    } cases[] = {{"kept", "1", "600036SS", false}, {"not kept", "1", "600000SS", true}, {"off", "0", "600000SS", false}};
    const auto set60101 = [this](const char* value) {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 60101").arg(QLatin1String(value)),
             QStringLiteral("tsysparameter"));
    };
    const auto undo = qScopeGuard([&] { set60101("0"); });
    for (const auto& c : cases) {
        set60101(c.on);
        TfrmSingleInstr* s = OpenShown();
        ASSERT_NE(s, nullptr) << c.name;
        s->fmFund->SetValue(QStringLiteral("1"));
        ASSERT_TRUE(s->fmFundValidate());
        s->BcStockCode->SetInterCode(QString::fromLatin1(c.interCode));
        bool taken = false;
        const QStringList asked = testing_support::RefuseBoxesDuring([&] { taken = s->BcStockCodeValidate(); });
        EXPECT_EQ(asked.join(u'|').contains(QStringLiteral("需要维护公司行为信息，是否继续？")), c.asked)
            << c.name << ": " << asked.join(u'|').toStdString();
        EXPECT_EQ(taken, !c.asked) << c.name;
        Close();
    }
}

// Parameter 70012 "1": the issuer cannot be his own trader.
TEST_F(SingleInstrDesk, TheIssuerIsNoTraderUnder70012)
{
    const auto listsMe = [](TfrmSingleInstr* s) {
        for (const QString& item : s->BcTradeOp1->Items())
            if (item.section(QLatin1Char('|'), 0, 0) == QLatin1String("2"))
                return true;
        return false;
    };
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    Enter(s, "600036SS", "1");
    ASSERT_TRUE(listsMe(s));
    Close();
    const auto set70012 = [this](const char* value) {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 70012").arg(QLatin1String(value)),
             QStringLiteral("tsysparameter"));
    };
    set70012("1");
    const auto undo = qScopeGuard([&] { set70012("0"); });
    s = OpenShown();
    ASSERT_NE(s, nullptr);
    Enter(s, "600036SS", "1");
    EXPECT_FALSE(listsMe(s));
}

// The end date may not lie before the account's business date.
TEST_F(SingleInstrDesk, AnEndDateBeforeTheBusinessDateIsRefused)
{
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    Enter(s, "600036SS", "1");
    EXPECT_TRUE(s->kwEndDateValidate());
    s->kwEndDate->setDate(s->kwEndDate->date().addDays(-1));
    QString shown;
    WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_FALSE(s->kwEndDateValidate());
    EXPECT_TRUE(shown.contains(QStringLiteral("指令的结束日期需要大于等于账户的业务日期"))) << shown.toStdString();
}

// The quote panel's mode comes from the operator's main layout file and goes back there with
// the panel's width when the form goes.
TEST_F(SingleInstrDesk, TheQuotePanelKeepsItsModeAndWidth)
{
    WriteMainLayoutValue(TfrmSingleInstr::LockSection(), QStringLiteral("FHqMode"), QStringLiteral("2"));
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->TrendForm(), nullptr);
    EXPECT_EQ(s->TrendForm()->ShowMode(), 2);
    EXPECT_EQ(s->TrendForm()->parentWidget(), s->pnlHqModle);
    s->TrendForm()->SetShowMode(3);
    const int width = s->pnlHqModle->width();
    Close();
    QString mode, kept;
    ReadMainLayoutValue(TfrmSingleInstr::LockSection(), QStringLiteral("FHqMode"), QString(), mode);
    ReadMainLayoutValue(TfrmSingleInstr::LockSection(), QStringLiteral("FHqWidth"), QString(), kept);
    EXPECT_EQ(mode, QStringLiteral("3"));
    EXPECT_EQ(kept.toInt(), width);
}

// The splitter's buttons close and bring back the quote panel; dragged to nothing it closes too.
TEST_F(SingleInstrDesk, TheSplitterButtonsCloseAndExpandTheQuotePanel)
{
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    s->resize(1400, 800);
    ASSERT_TRUE(s->btnclose->isVisibleTo(s));
    s->btnclose->click();
    EXPECT_TRUE(s->pnlHqModle->isHidden());
    EXPECT_TRUE(s->btnexpand->isVisibleTo(s));
    EXPECT_FALSE(s->btnclose->isVisibleTo(s));
    s->btnexpand->click();
    EXPECT_FALSE(s->pnlHqModle->isHidden());
    EXPECT_NEAR(s->splLeft->sizes().value(0), s->width() - 600, 20);
    s->SetQuoteWidth(0);  // dragged shut: the panel is collapsible below its least width
    s->splLeftMoved();
    EXPECT_TRUE(s->pnlHqModle->isHidden());
}

// "1/2" takes half of the sellable amount of a sell, in whole trade units.
TEST_F(SingleInstrDesk, QuickAmountsSplitTheSellableAmount)
{
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    Enter(s, "600036SS", "2");
    ASSERT_EQ(s->StripText(10), QStringLiteral("500,000"));
    // Only "全部" shows until the pointer rests on it.
    EXPECT_FALSE(s->btnAmount2->isVisibleTo(s));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(s->pnlButAmount, &enter);
    ASSERT_TRUE(s->btnAmount2->isVisibleTo(s));
    s->btnAmount2->click();
    EXPECT_EQ(s->edtAmount->text(), QStringLiteral("250000"));
    EXPECT_EQ(s->pnlButAmount->layout()->itemAt(0)->widget(), s->btnAmount2) << "the pressed one goes first";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s->pnlButAmount, &leave);
    EXPECT_TRUE(s->btnAmount2->isVisibleTo(s));
    EXPECT_FALSE(s->btnAllAmount->isVisibleTo(s));
    s->btnAllAmount->click();
    EXPECT_EQ(s->edtAmount->text(), QStringLiteral("500000"));
}

// "参数定制" keeps the operator's choices under "Instruction_Direct"; the group of settings
// other forms share stays out of sight.
TEST_F(SingleInstrDesk, TheParameterDialogKeepsTheRiskFocus)
{
    TfrmSingleInstr* s = OpenShown();
    ASSERT_NE(s, nullptr);
    bool seen = false;
    WhenModal([&](QWidget* box) {
        auto* dlg = qobject_cast<instructions::TfrmParamSettingSingleInstr*>(box);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        EXPECT_EQ(dlg->Caption(), QStringLiteral("参数设置"));
        EXPECT_FALSE(dlg->gbxSingle->isVisibleTo(dlg));
        dlg->rgRiskBtnSetFocus->SetItemIndex(0);
        dlg->BtnYes->click();
    });
    s->sbSetParam->click();
    EXPECT_TRUE(seen);
    QString kept;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    config->ReadValue(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"), QString(), kept);
    EXPECT_EQ(kept, QStringLiteral("0"));
}

}  // namespace

// The pledged-repo window as chenjie enters a repo against the demo back office: the window in
// its two ways of opening, the terms (days, dates, rate, amount and the maturity repayment) and
// their refusals, the pledged bonds the amount follows, and the pledged-bond dialog's checks.

#include "bank/frame/dealgrid.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/repobondmodifydlg.h"
#include "bank/instr/repoterms.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/uapprovedetailui.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/testclock.h"
#include "framework/ui/controls/datagrid.h"
#include "testing/drawn.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <memory>

using bank::TfrmMortagageRepoTrade;
using bank::TfrmRepoBondModifyDlg;
using bank::TMortagageRepoInfo;
using testing_support::RefuseBoxesDuring;

namespace {

// The first line of each box, the box's own words without the framework's extras.
QString FirstLines(const QStringList& Boxes)
{
    QStringList lines;
    for (const QString& b : Boxes)
        lines << b.section(QLatin1Char('\n'), 0, 0);
    return lines.join(QLatin1Char('|'));
}

class RepoWindow : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        if (HasFatalFailure())
            return;
        RefreshMemStore(QStringLiteral("thgratio,tentrustdirection,tentruststockholder,totcdeskconfig"));
        Open();
    }
    void Open()
    {
        window_.reset();
        window_ = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QString(), QString());
        r = window_->RepoInfo;
    }
    // Fund 1's rate unit (利率债组合, combination 121), as the user chooses it.
    void ChooseAccount()
    {
        const QStringList boxes = RefuseBoxesDuring([&] {
            r->bcFund->SetValue(QStringLiteral("1"));
            r->bcFund->Validate();
            r->bcAsset->SetValue(QStringLiteral("12"));
            r->bcAsset->Validate();
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
    // The boxes an edit's validation shows, and its verdict.
    static QStringList Type(TBcEdit* e, const QString& text, bool* accepted = nullptr)
    {
        bool ok = false;
        const QStringList boxes = RefuseBoxesDuring([&] {
            // Typed over what the edit holds.
            e->ValueEdit()->selectAll();
            QTest::keyClicks(e->ValueEdit(), text);
            e->ResetValidation();
            ok = e->Validate();
        });
        if (accepted)
            *accepted = ok;
        return boxes;
    }
    QString Bond(const char* fund, const char* combi, const char* type, const char* code, double trade)
    {
        return QStringList{QString::fromLatin1(fund),      QString::fromLatin1(combi), QString::fromLatin1(type),
                           QString::fromLatin1(code),      QStringLiteral("100"),      QString::number(trade),
                           QString::number(trade, 'f', 4), QStringLiteral("1")}
            .join(QLatin1Char('|'));
    }
    std::unique_ptr<TfrmMortagageRepoTrade> window_;
    TMortagageRepoInfo* r = nullptr;
};

TEST_F(RepoWindow, EmbeddedItIsANewInstructionWithItsListsAndReset)
{
    EXPECT_EQ(window_->FormState, QStringLiteral("1"));
    EXPECT_FALSE(window_->pnlConfirm->isVisibleTo(window_.get()));
    EXPECT_TRUE(window_->pnlLeft->isVisibleTo(window_.get()));
    EXPECT_EQ(window_->pnlEnable->height(), 90);
    EXPECT_EQ(window_->EnableInfo->parentWidget(), window_->pnlEnable);
    EXPECT_EQ(window_->pnlFee->height(), 105);
    EXPECT_EQ(r->LockSection, QStringLiteral("MortagageRepoInfo"));
    window_->show();
    EXPECT_EQ(window_->ButtonBar->btnClose->text(), QStringLiteral("重置"));
    // The direction captions of market "5" from the cache.
    EXPECT_FALSE(r->rbBuy->text().isEmpty());
    EXPECT_TRUE(r->btnAdd->isEnabled());
    // The approval frame is made and never placed.
    EXPECT_FALSE(window_->ApproveDetail->isVisible());
}

// Every caption of the terms whole, left of its box; the caption-less ones show no stray colon.
TEST_F(RepoWindow, TheTermsCaptionsReadWhole)
{
    window_->resize(1240, 620);
    window_->show();
    for (TBaseControl* c :
         {static_cast<TBaseControl*>(r->bcFirstSettleType), static_cast<TBaseControl*>(r->bcSecondSettleType)}) {
        EXPECT_GE(c->Label()->x(), 0) << c->Caption().toStdString();
        EXPECT_LE(c->Label()->geometry().right(), c->LabelWidth()) << c->Caption().toStdString();
    }
    for (TBcEdit* e : {r->edtHgRatio, r->edtTradeBalance, r->edtSecondFullBalance}) {
        EXPECT_GE(e->Label()->x(), 0) << e->Caption().toStdString();
        EXPECT_LT(e->Label()->geometry().right(), e->ValueEdit()->x()) << e->Caption().toStdString();
    }
    for (TBcEdit* e : {r->edtRealRatio, r->edtSecondBigFullBalance})
        EXPECT_EQ(e->Label()->text(), QString()) << e->objectName().toStdString();
    // A unit stands whole beside its edit, over no other control.
    for (TBcEdit* e : {r->edtHGDays, r->edtRealHgDays, r->edtHgRatio, r->edtRealRatio, r->edtTradeBalance}) {
        const QWidget* unit = e->UnitLabel();
        ASSERT_TRUE(unit && unit->isVisible()) << e->objectName().toStdString();
        const QRect at(unit->parentWidget()->mapTo(window_.get(), unit->geometry().topLeft()), unit->size());
        EXPECT_GE(unit->width(), unit->sizeHint().width()) << e->objectName().toStdString();
        for (QWidget* other : r->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(other) || qobject_cast<QLabel*>(other) ||
                                 qobject_cast<QLineEdit*>(other);
            if (other == unit || !control || !other->isVisible() || other->isAncestorOf(unit) || unit->isAncestorOf(other))
                continue;
            EXPECT_FALSE(QRect(other->mapTo(window_.get(), QPoint()), other->size()).intersects(at))
                << e->objectName().toStdString() << " under " << other->objectName().toStdString();
        }
    }
}

TEST_F(RepoWindow, TheDealDialogOfTheDealingDeskClosesWithItsResult)
{
    SetSysParam(60514, QStringLiteral("1,2"));
    int seen = 0;
    QString close;
    bool endDisabled = false;
    QSize size;
    QDate end;
    testing_support::WhenModalNamed(QStringLiteral("frmMortagageRepoTrade"), [&](QWidget* w) {
        auto* f = static_cast<TfrmMortagageRepoTrade*>(w);
        ++seen;
        close = f->ButtonBar->btnClose->text();
        endDisabled = !f->RepoInfo->kwEndDate->isEnabled() && f->RepoInfo->kwEndDate->isVisibleTo(f);
        size = f->size();
        end = f->RepoInfo->kwEndDate->date();
        EXPECT_TRUE(f->pnlConfirm->isVisibleTo(f));
        EXPECT_FALSE(f->pnlLeft->isVisibleTo(f));
        EXPECT_EQ(f->EnableInfo->parentWidget(), f->pnlEnableConfirm);
        f->done(mrCancel);
    });
    EXPECT_FALSE(bank::ShowMortagageRepoTrade(QStringLiteral("3"), QStringLiteral("1|1"), QStringLiteral("20270115")));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(close, QStringLiteral("关闭"));
    EXPECT_TRUE(endDisabled);
    EXPECT_EQ(size, QSize(620, 720));
    EXPECT_EQ(end, QDate(2027, 1, 15));
}

// Days give the repo code and both dates; the refusals of the days and of the amount.
TEST_F(RepoWindow, DaysAndAmountAreCheckedAsTyped)
{
    ChooseAccount();
    struct Case {
        const char* days;
        bool accepted;
        const char* box;
        const char* code;
    } cases[] = {
        {"0", false, "回购天数需要大于0。", ""},
        {"366", false, "回购天数不能大于365。", ""},
        {"365", false, "该回购天数对应的回购证券代码不存在。", ""},
        {"7", true, "", "R007IB"},
        {"28", true, "", "R028IB"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const QStringList boxes = Type(r->edtHGDays, QString::fromLatin1(c.days), &ok);
        EXPECT_EQ(ok, c.accepted) << c.days;
        EXPECT_EQ(FirstLines(boxes), QString::fromUtf8(c.box)) << c.days;
        if (c.accepted) {
            EXPECT_EQ(r->RedeemCode->GetInterCode(), QString::fromLatin1(c.code)) << c.days;
        }
    }
    struct Amount {
        const char* text;
        bool accepted;
        const char* box;
    } amounts[] = {
        {"0", false, "回购金额必须大于0。"},
        {"9.99", false, "债券交易券面总额最小为10万元。"},
        {"10", true, ""},
    };
    for (const Amount& a : amounts) {
        bool ok = false;
        const QStringList boxes = Type(r->edtTradeBalance, QString::fromLatin1(a.text), &ok);
        EXPECT_EQ(ok, a.accepted) << a.text;
        EXPECT_EQ(FirstLines(boxes), QString::fromUtf8(a.box)) << a.text;
    }
}

// Days without a repo code: with 10105 "1" the window asks and has the back office add it,
// which checks 10105 itself; the days stay refused until they are validated again.
TEST_F(RepoWindow, AMissingRepoCodeIsAddedOnlyWhereTheBackOfficeAllowsIt)
{
    ChooseAccount();
    const auto typeDays = [&](const QString& text, QStringList& seen, int boxes) {
        testing_support::AnswerBoxes(&seen, boxes);
        r->edtHGDays->ValueEdit()->selectAll();
        QTest::keyClicks(r->edtHGDays->ValueEdit(), text);
        r->edtHGDays->ResetValidation();
        return r->edtHGDays->Validate();
    };
    // The station says "1", the back office (changed since the station read it) "0".
    SetSysParam(10105, QStringLiteral("1"));
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 10105"), QString());
    QStringList seen;
    EXPECT_FALSE(typeDays(QStringLiteral("300"), seen, 3));
    ASSERT_EQ(seen.size(), 3) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.at(0), QStringLiteral("该回购代码不存在,是否添加此代码信息?"));
    // The back office's refusal comes back as a failed call, with its reason.
    EXPECT_TRUE(seen.at(1).contains(QStringLiteral("系统参数不允许新增回购"))) << seen.at(1).toStdString();
    EXPECT_EQ(seen.at(2), QStringLiteral("新增回购代码失败。"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from thgratio where l_ratio = 300")), QStringLiteral("0"));

    SetSysParam(10105, QStringLiteral("1"));
    seen.clear();
    EXPECT_FALSE(typeDays(QStringLiteral("300"), seen, 2)) << "refused until validated again";
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.at(1), QStringLiteral("新增回购代码成功。"));
    EXPECT_TRUE(Type(r->edtHGDays, QStringLiteral("300")).isEmpty());
    EXPECT_EQ(r->RedeemCode->GetInterCode(), QStringLiteral("R300IB"));
}

// A Friday trade at T+1 settles on Monday, and the second leg a week later on a trade day.
TEST_F(RepoWindow, SettlementDatesStepOverTheWeekend)
{
    ChooseAccount();
    QDate friday = testing_support::TestBusinessDate().addDays(7);
    while (friday.dayOfWeek() != Qt::Friday)
        friday = friday.addDays(1);
    r->DoFrameCall(QStringLiteral("F_BasicInfo_GetTradeDate"), {friday.toString(QStringLiteral("yyyyMMdd")).toInt()});
    QTest::mouseClick(r->rbT1, Qt::LeftButton, {}, QPoint(5, r->rbT1->height() / 2));
    ASSERT_TRUE(r->rbT1->isChecked());
    EXPECT_TRUE(Type(r->edtHGDays, QStringLiteral("7")).isEmpty());
    EXPECT_EQ(r->dtFirstSettleDate->date(), friday.addDays(3));
    EXPECT_EQ(r->dtSecondSettleDate->date(), friday.addDays(10));
    EXPECT_EQ(r->edtRealHgDays->GetAsInteger(), 7);
    EXPECT_EQ(r->RealRepoDays, 7);
    // T+0 keeps the trade day itself.
    QTest::mouseClick(r->rbT0, Qt::LeftButton, {}, QPoint(5, r->rbT0->height() / 2));
    EXPECT_EQ(r->dtFirstSettleDate->date(), friday);
    EXPECT_EQ(r->dtSecondSettleDate->date(), friday.addDays(7));
}

// Amount and rate give the repayment over the real days, unrounded, and its words.
TEST_F(RepoWindow, TheRepaymentFollowsAmountRateAndRealDays)
{
    EXPECT_NEAR(bank::RepoMaturityBalance(100, 2.5, 7), 1000479.4520547945, 1e-7);
    ChooseAccount();
    EXPECT_TRUE(Type(r->edtHGDays, QStringLiteral("7")).isEmpty());
    r->edtRealHgDays->SetValue(QStringLiteral("7"));
    EXPECT_TRUE(Type(r->edtHgRatio, QStringLiteral("2.5")).isEmpty());
    EXPECT_TRUE(Type(r->edtTradeBalance, QStringLiteral("100")).isEmpty());
    EXPECT_NEAR(r->ComputedSecondBalance, 1000479.4520547945, 1e-6);
    EXPECT_NEAR(r->edtSecondFullBalance->GetAsFloat(), 1000479.45, 0.01);
    EXPECT_TRUE(r->edtSecondBigFullBalance->GetValue().startsWith(QStringLiteral("壹佰万零肆佰柒拾玖")))
        << r->edtSecondBigFullBalance->GetValue().toStdString();
    // The real rate after the fund's fees stands beside the rate.
    EXPECT_FALSE(r->edtRealRatio->GetValue().isEmpty());
    bank::RMortagageRepoInfo repo;
    r->GetRepoInfo(repo);
    EXPECT_DOUBLE_EQ(repo.RepoBalance, 1000000);
    EXPECT_EQ(repo.InterCode, QStringLiteral("R007IB"));
    EXPECT_EQ(repo.EntrustDirection, QStringLiteral("5"));
}

TEST(RepoRateLimit, TheInstructionsRateUnderParameter10501)
{
    struct Case {
        const char* param;
        const char* direction;
        double rate;
        const char* text;
        bool ask;
    } cases[] = {
        {"3", "6", 2.9, "回购利率不能低于指令限制(3%)", false},
        {"3", "5", 3.1, "回购利率不能高于指令限制(3%)", false},
        {"3", "5", 2.9, "", false},
        {"2", "5", 3.1, "回购利率不能高于指令限制(3%)，是否继续？", true},
        {"2", "6", 2.9, "回购利率不能低于指令限制(3%)，是否继续？", true},
        {"1", "5", 9.0, "", false},
        {"1", "6", 0.1, "", false},
    };
    for (const Case& c : cases) {
        bool ask = false;
        EXPECT_EQ(bank::RepoRateLimitText(QString::fromLatin1(c.direction), c.rate, 3.0, QString::fromLatin1(c.param), ask),
                  QString::fromUtf8(c.text))
            << c.param << " " << c.direction;
        if (*c.text) {
            EXPECT_EQ(ask, c.ask) << c.param;
        }
    }
    bool ask = false;
    EXPECT_TRUE(bank::RepoRateLimitText(QStringLiteral("5"), 9, 0, QStringLiteral("3"), ask).isEmpty()) << "no limit set";
}

// Rows of pledged bonds: refusals, and the amount they sum to.
TEST_F(RepoWindow, PledgedBondsAreRefusedOrSumToTheAmount)
{
    ChooseAccount();
    EXPECT_TRUE(Type(r->edtHGDays, QStringLiteral("7")).isEmpty());
    struct Case {
        const char* name;
        const char* type;
        const char* code;
        double trade;
        bool added;
        const char* box;
        double amount;
    } cases[] = {
        {"first", "1", "240001IB", 100.5, true, "", 100.5},
        {"duplicate", "1", "240001IB", 10, false, "当前选择的抵押券已经存在！", 100.5},
        {"other investment type", "2", "240001IB", 200.25, true, "", 300.75},
        {"other custodian", "1", "240205IB", 30, false, "质押券必须属于同一托管机构", 300.75},
        {"same custodian", "1", "259901IB", 50, true, "", 350.75},
    };
    for (const Case& c : cases) {
        bool added = false;
        const QStringList boxes = RefuseBoxesDuring(
            [&] { added = r->AddMortagageBond(Bond("1", "121", c.type, c.code, c.trade)); });
        EXPECT_EQ(added, c.added) << c.name;
        if (*c.box)
            EXPECT_TRUE(boxes.join(QLatin1Char('|')).contains(QString::fromUtf8(c.box)))
                << c.name << ": " << boxes.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(boxes.isEmpty()) << c.name << ": " << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_NEAR(r->edtTradeBalance->GetAsFloat(), c.amount, 1e-9) << c.name;
    }
    ASSERT_EQ(r->MortagageRows.size(), 3);
    const bank::TPledgedRow row = bank::TPledgedRow::FromText(r->MortagageRows.at(0));
    EXPECT_EQ(row.ReportCode, QStringLiteral("240001"));
    EXPECT_EQ(row.Trustee, QStringLiteral("1"));
    EXPECT_EQ(row.Trade, QStringLiteral("100.5000"));
    EXPECT_EQ(r->MortagageRows.at(0).split(QLatin1Char('|')).size(), 14);

    // Loaded rows take their custodian from the reference data, not from the text.
    QStringList loaded = r->MortagageRows;
    QStringList items = loaded[0].split(QLatin1Char('|'));
    items[12] = QStringLiteral("9");
    loaded[0] = items.join(QLatin1Char('|'));
    r->LoadMortagageList(loaded);
    r->RebuildMortagageList();
    EXPECT_EQ(bank::TPledgedRow::FromText(r->MortagageRows.at(0)).Trustee, QStringLiteral("1"));
    // Filled again, the list shows its titled columns and none of the ids behind them.
    EXPECT_EQ(
        testing_support::ShownTitles(r->dbgdMortagageRepo).join(QLatin1Char(',')),
        QStringLiteral("账户名称,单元名称,债券代码,债券名称,数量(万元),比例(%),成交金额(万元),内部评级,外部评级,托管机构"))
        << "the investment type only where parameter 40301 shows it";

    // Removing one brings the amount down.
    testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); });
    r->dbgdMortagageRepo->setCurrentIndex(r->MortagageModel->index(2, 0));
    r->btnRemove->click();
    EXPECT_EQ(r->MortagageRows.size(), 2);
    EXPECT_NEAR(r->edtTradeBalance->GetAsFloat(), 300.75, 1e-9);
}

TEST(PledgedSum, AnOwnInquirysAmountStaysUnder10119)
{
    struct Case {
        bool own;
        const char* param;
        bool sets;
    } cases[] = {{false, "4", true}, {true, "4", false}, {true, "3,4", true}, {true, "", true}, {true, "1,4", false}};
    for (const Case& c : cases)
        EXPECT_EQ(bank::PledgedSumSetsAmount(c.own, QString::fromLatin1(c.param)), c.sets) << c.own << " " << c.param;
}

// The checks before the window saves: days, amount, pledged bonds, settlement types.
// The pledged sum against the repo amount at save: a reverse repo pledging less is refused only
// under 60534 "0"; any other difference asks, and an inquiry's instruction under 10119 asks again.
TEST(PledgedSum, AgainstTheRepoAmountAtSave)
{
    struct Case {
        double sum;
        const char* direction;
        const char* p60534;
        bool fromInquiry;
        const char* p10119;
        const char* refusal;
        int questions;
    } cases[] = {
        {720000, "6", "0", false, "", "融券回购抵押债券指令总额(72.00万元)不能小于输入的回购金额(100.00万元)！", 0},
        {720000, "6", "1", false, "", "", 1},
        {720000, "5", "0", false, "", "", 1},
        {1200000, "6", "0", false, "", "", 1},
        {999999.996, "6", "0", false, "", "", 0},
        {720000, "5", "1", true, "4", "", 2},
        {720000, "5", "1", true, "3,4", "", 1},
        {720000, "5", "1", false, "4", "", 1},
    };
    for (const Case& c : cases) {
        const bank::TPledgedSumVerdict v = bank::CheckPledgedSum(c.sum, 1000000, QString::fromLatin1(c.direction),
                                                                 QStringLiteral("融券回购"), QString::fromLatin1(c.p60534),
                                                                 c.fromInquiry, QString::fromLatin1(c.p10119));
        EXPECT_EQ(v.Refusal, QString::fromUtf8(c.refusal)) << c.sum << " " << c.direction << " " << c.p60534;
        EXPECT_EQ(v.Questions.size(), c.questions) << c.sum << " " << c.direction << " " << c.p10119;
        if (c.questions > 0 && c.sum == 720000) {
            EXPECT_EQ(v.Questions.front(),
                      QStringLiteral("抵押债券折价金额(72.00万元)不等于输入的回购金额(100.00万元),是否继续？"));
        }
    }
}

TEST_F(RepoWindow, TheTermsCheckNamesWhatIsMissing)
{
    SetSysParam(10503, QStringLiteral("1,2,3,4,5,7,9"));
    ChooseAccount();
    EXPECT_TRUE(Type(r->edtHGDays, QStringLiteral("7")).isEmpty());
    EXPECT_TRUE(Type(r->edtHgRatio, QStringLiteral("2.5")).isEmpty());
    RefuseBoxesDuring([&] { r->AddMortagageBond(Bond("1", "121", "1", "240001IB", 100)); });
    r->ClearMortagageList();
    EXPECT_TRUE(Type(r->edtTradeBalance, QStringLiteral("100")).isEmpty());
    QStringList boxes = RefuseBoxesDuring([&] { EXPECT_FALSE(r->CheckRepoTerms(false)); });
    EXPECT_EQ(FirstLines(boxes), QStringLiteral("警告：当前系统不允许交易员修改质押券，下达指令时必须输入质押券。"));
    RefuseBoxesDuring([&] { r->AddMortagageBond(Bond("1", "121", "1", "240001IB", 100)); });
    boxes = RefuseBoxesDuring([&] { EXPECT_FALSE(r->CheckRepoTerms(false)); });
    EXPECT_TRUE(boxes.join(QLatin1Char('|')).startsWith(QStringLiteral("警告：请检查是否有设置首次/到期结算方式。")))
        << boxes.join(QLatin1Char('|')).toStdString();
    r->bcFirstSettleType->SetValue(QStringLiteral("1"));
    r->bcSecondSettleType->SetValue(QStringLiteral("1"));
    boxes = RefuseBoxesDuring([&] { EXPECT_TRUE(r->CheckRepoTerms(false)); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
}

// After the T+0 cut-off (60180) the funds of 60179 may not send, raise or move to T+0 a repo
// that pays cash out; the repo window's texts end with "！".
TEST_F(RepoWindow, TheTPlusZeroCutOffOfARepoPayingCashOut)
{
    // A station where the reverse repo counts on the buying side: its cash goes out.
    Exec(QStringLiteral("update tentrustdirection set c_buy_flag = '1', c_sell_flag = '0' where c_entrust_direction = '6'"),
         QStringLiteral("tentrustdirection"));
    struct Case {
        const char* cutoff;
        const char* funds;
        const char* direction;
        int daily;
        const char* origSpeed;
        double amount;
        const char* speed;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"0", "1", "6", 0, "", 100, "0", ""},
        {"000001", "1,3", "6", 0, "", 100, "0", "]后禁止下达银行间T+0业务、资金付出方向的指令！"},
        {"000001", "11", "6", 0, "", 100, "0", ""},
        {"000001", "1", "6", 0, "", 100, "1", ""},
        {"000001", "1", "5", 0, "", 100, "0", ""},
        {"000001", "1", "6", 7, "0", 50, "0", ""},
        {"000001", "1", "6", 7, "0", 150, "0", "指令金额不允许大于原指令金额！"},
        {"000001", "1", "6", 7, "1", 50, "0", "]后不允许将银行间资金付出方向指令的清算速度修改为T+0！"},
    };
    for (const Case& c : cases) {
        SetSysParam(60180, QString::fromLatin1(c.cutoff));
        SetSysParam(60179, QString::fromLatin1(c.funds));
        bool passed = false;
        const QStringList boxes = RefuseBoxesDuring([&] {
            passed = window_->CheckT0CutOff(QStringLiteral("1"), QStringLiteral("5"), QString::fromLatin1(c.direction),
                                            QString::fromLatin1(c.speed), QString::fromLatin1(c.origSpeed), c.amount, 100,
                                            c.daily);
        });
        const QString refusal = QString::fromUtf8(c.refusal);
        EXPECT_EQ(passed, refusal.isEmpty()) << c.cutoff << " " << c.funds << " " << c.direction << " " << c.daily;
        if (refusal.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains(refusal)) << boxes.front().toStdString();
        EXPECT_TRUE(boxes.front().contains(QStringLiteral("在时点[00:00:01"))) << boxes.front().toStdString();
    }
}

// The dealing desk's repo deal key, the deal side of the window states and the pledged rows a
// deal's bonds become.
TEST_F(RepoWindow, ARepoDealsKeySideAndPledgedLines)
{
    const bank::TRepoDealKey k = bank::TRepoDealKey::FromText(QStringLiteral("20,270,104|1,234|D-7||950301|2|1|121"));
    EXPECT_EQ(k.TradeDate, 20270104);
    EXPECT_EQ(k.StockSerialNo, 1234);
    EXPECT_EQ(k.DealNo, QStringLiteral("D-7"));
    EXPECT_TRUE(k.CheckSerialNo.isEmpty());
    EXPECT_EQ(k.DailyNo, QStringLiteral("950301"));
    EXPECT_EQ(k.ModifyIndex, QStringLiteral("2"));
    EXPECT_TRUE(k.FromHistory);
    EXPECT_EQ(k.CombiId, QStringLiteral("121"));
    const bank::TRepoDealKey shortKey = bank::TRepoDealKey::FromText(QStringLiteral("x|"));
    EXPECT_EQ(shortKey.TradeDate, 0);
    EXPECT_FALSE(shortKey.FromHistory);
    EXPECT_TRUE(shortKey.CombiId.isEmpty());

    for (const auto& [state, side] : std::vector<std::pair<const char*, const char*>>{
             {"3", "1"}, {"4", "1"}, {"12", "2"}, {"1", ""}, {"2", ""}, {"0", ""}})
        EXPECT_EQ(bank::RepoDealSideCode(QString::fromLatin1(state)), QString::fromLatin1(side)) << state;

    bank::RTargetBond b;
    b.FundId = 1;
    b.CombiId = 121;
    b.InvestType = QStringLiteral("1");
    b.InterCode = QStringLiteral("240001IB");
    b.Ratio = 0.95;
    b.Amount = 12345;  // 123.45 万元 of face
    QStringList lines{QStringLiteral("kept")};
    bank::FillPledgedLines({b}, lines);
    ASSERT_EQ(lines.size(), 2);
    const QStringList f = lines.at(1).split(QLatin1Char('|'));
    ASSERT_EQ(f.size(), 14) << lines.at(1).toStdString();
    EXPECT_EQ(f.mid(5).join(QLatin1Char('|')), QStringLiteral("95.00|123|117.2775|1|121|240001IB|1|1|0"));
    EXPECT_EQ(f.at(3), QStringLiteral("240001"));
    for (int i : {0, 1, 2, 4})
        EXPECT_FALSE(f.at(i).isEmpty()) << i;
}

class RepoBondDialog : public RepoWindow { };

// The face is a whole number of the bond's trading units in every mode; an excess over what is
// available is refused at the field in mode 1 and at OK only under position control in 4/5.
TEST_F(RepoBondDialog, FaceRulesByMode)
{
    // A station where the pledge counts on the bond's selling side, and a bond that trades in
    // lots of 1,000 pieces (10 万元).
    Exec(QStringLiteral("update tentrustdirection set c_buy_flag = '0', c_sell_flag = '1' where c_entrust_direction = '5'"),
         QStringLiteral("tentrustdirection"));
    Exec(QStringLiteral("update tstockinfo set l_buy_unit = 1000, l_sell_unit = 1000 where vc_inter_code = '259901IB'"),
         QStringLiteral("tstockinfo"));
    struct Case {
        int mode;
        const char* face;
        double available;
        bool controlled;
        bool fieldAccepts;
        bool added;
        const char* box;
    } cases[] = {
        {1, "5", 100, false, false, false, "券面总额应当是最小买卖单位的整数倍。"},
        {5, "5", 100, false, false, false, "券面总额应当是最小买卖单位的整数倍。"},
        {4, "15", 100, false, false, false, "券面总额应当是最小买卖单位的整数倍。"},
        {1, "120", 100, false, false, false, "券面总额不能大于质押券可用。"},
        {5, "120", 100, false, true, true, ""},
        {5, "120", 100, true, true, false, "抵押债券可用数量不足。"},
        {4, "120", 100, true, true, false, "抵押债券可用数量不足。"},
        {5, "90", 100, true, true, true, ""},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("delete from totcdeskconfig where vc_config_key = '5|2|41202'"), QString());
        Exec(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '%1' where l_fund_id = 1")
                 .arg(c.controlled ? QStringLiteral("2") : QString()),
             QStringLiteral("tfundinfo"));
        if (c.controlled)
            Exec(QStringLiteral("insert into totcdeskconfig (vc_config_key, vc_config_value) values ('5|2|41202', '1|0')"),
                 QStringLiteral("totcdeskconfig"));
        else
            RefreshMemStore(QStringLiteral("totcdeskconfig"));
        TfrmRepoBondModifyDlg dlg;
        dlg.Mode = c.mode;
        dlg.EntrustDir = QStringLiteral("5");
        dlg.SettleSpeed = QStringLiteral("1");
        dlg.FundId = QStringLiteral("1");
        dlg.CombiId = QStringLiteral("121");
        dlg.HgDays = 7;
        QStringList sent;
        dlg.OnConfirmBond = [&sent](const QString& Text) {
            sent << Text;
            return true;
        };
        RefuseBoxesDuring([&] { dlg.FormShow(); });
        dlg.bcStockCode->SetInterCode(QStringLiteral("259901IB"));
        dlg.UsableT0 = dlg.UsableT1 = c.available * 100;
        dlg.CheckAmount = c.available;
        dlg.edtMortagageRatio->SetValue(QStringLiteral("100"));
        bool field = false;
        QStringList boxes = RefuseBoxesDuring([&] {
            dlg.edtFaceBalance->SetValue(QString::fromLatin1(c.face));
            dlg.edtFaceBalance->ResetValidation();
            field = dlg.edtFaceBalance->Validate();
        });
        EXPECT_EQ(field, c.fieldAccepts) << c.mode << " " << c.face;
        if (field)
            boxes = RefuseBoxesDuring([&] { dlg.btnOkClick(); });
        EXPECT_EQ(!sent.isEmpty(), c.added) << c.mode << " " << c.face;
        EXPECT_EQ(FirstLines(boxes), QString::fromUtf8(c.box)) << c.mode << " " << c.face;
        if (c.added && c.mode != 1) {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.at(0), QStringLiteral("1|121|1|259901IB|100.00|%1|%2.0000|1")
                                      .arg(QString::fromLatin1(c.face), QString::fromLatin1(c.face)));
            EXPECT_TRUE(dlg.AmountChecked);
        }
    }
}

TEST_F(RepoBondDialog, AReverseRepoShowsNoListAndInvestmentTypeOne)
{
    SetSysParam(40301, QStringLiteral("1"));
    TfrmRepoBondModifyDlg dlg;
    dlg.Mode = 5;
    dlg.EntrustDir = QStringLiteral("6");
    dlg.ShowInvestType = true;
    dlg.FundId = QStringLiteral("1");
    dlg.CombiId = QStringLiteral("121");
    RefuseBoxesDuring([&] { dlg.FormShow(); });
    EXPECT_FALSE(dlg.pnlBondInfo->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.width(), 580);
    EXPECT_EQ(dlg.bcInvestType->GetValue(), QStringLiteral("1"));
    EXPECT_TRUE(dlg.bcInvestType->ReadOnly());
    EXPECT_TRUE(dlg.bcFund->ReadOnly());
}

// A reverse repo entered against an instruction proposes the bond's pledge ratio: its price at
// the yield raised by the largest increase of its dimensions for the repo's days and the years
// the bond has left; the every-bond rows (-9999) count beside the bond's own dimension.
TEST_F(RepoBondDialog, AReverseRepoProposesThePledgeRatioOfItsDimensions)
{
    Exec(QStringLiteral("update tstockinfo set en_yesterday_close_price = 101.2 where vc_inter_code in ('240001IB', "
                        "'240205IB')"),
         QStringLiteral("tstockinfo"));
    // A dynamic dimension holding 24附息国债01 only, raised by 1% for repos of up to 7 days.
    Exec(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, c_trade_type, "
                        "vc_dynamic_sql) values (129401, -1, 129401, '国债', '0', 'select vc_inter_code from tstockinfo "
                        "where vc_inter_code = ''240001IB''')"),
         QString());
    Exec(QStringLiteral("insert into TBONDTYPEDIMENSION (l_serial_no, l_trade_serial_no) values (77, 129401)"), QString());
    Exec(QStringLiteral("insert into tbondincreaserate (l_rate_id, l_serial_no, l_hg_begin_days, l_hg_end_days, "
                        "l_bond_begin_remaining, l_bond_end_remaining, l_increase_rate) values (77, 77, 1, 8, 0, 50, 100)"),
         QString());
    const auto priced = [this](const char* Code, double Increase) {
        return Number(QStringLiteral("select round(sf_get_bond_price(l_date, 1, vc_inter_code, sf_get_bond_yield(l_date, "
                                     "vc_inter_code, en_yesterday_close_price) + %1), 2) from tstockinfo where "
                                     "vc_inter_code = '%2'")
                          .arg(Increase)
                          .arg(QString::fromLatin1(Code)));
    };
    struct Case {
        const char* repo;
        const char* direction;
        const char* code;
        double increase;  // -1: nothing proposed
    } cases[] = {
        {"R007IB", "6", "240001IB", 0.01},   // the dimension's 100 over the every-bond 20
        {"R028IB", "6", "240001IB", 0.005},  // 28 days: the every-bond 50 alone
        {"R007IB", "6", "240205IB", 0.001},  // outside the dimension, under 3 years left: 10
        {"R007IB", "5", "240001IB", -1},     // a financing repo pledges at its own ratio
    };
    for (const Case& c : cases) {
        TfrmRepoBondModifyDlg dlg;
        dlg.Mode = 1;
        dlg.EntrustDir = QString::fromLatin1(c.direction);
        dlg.RepoCode = QString::fromLatin1(c.repo);
        dlg.SettleSpeed = QStringLiteral("1");
        dlg.FundId = QStringLiteral("1");
        dlg.CombiId = QStringLiteral("121");
        dlg.HgDays = 7;
        QStringList sent;
        dlg.OnConfirmBond = [&sent](const QString& Text) {
            sent << Text;
            return true;
        };
        RefuseBoxesDuring([&] { dlg.FormShow(); });
        dlg.edtMortagageRatio->SetValue(QStringLiteral("95"));
        dlg.bcStockCode->SetInterCode(QString::fromLatin1(c.code));
        RefuseBoxesDuring([&] {
            dlg.bcStockCode->ResetValidation();
            dlg.bcStockCode->Validate();
        });
        if (c.increase < 0) {
            EXPECT_DOUBLE_EQ(dlg.edtMortagageRatio->GetAsFloat(), 95) << c.repo << c.direction << c.code;
            continue;
        }
        const double expected = priced(c.code, c.increase);
        ASSERT_GT(expected, 80) << c.repo << c.code;
        EXPECT_DOUBLE_EQ(dlg.edtMortagageRatio->GetAsFloat(), expected) << c.repo << c.code;
        // Taken: the mode's two texts are the custodian and the inside rating from the cache.
        dlg.edtFaceBalance->SetValue(QStringLiteral("100"));
        // A ratio above 100 asks; yes.
        QStringList seen;
        if (expected > 100)
            testing_support::AnswerBoxes(&seen, 1);
        dlg.btnOkClick();
        ASSERT_EQ(sent.size(), 1) << c.repo << c.code;
        EXPECT_EQ(seen.size(), expected > 100 ? 1 : 0);
        EXPECT_EQ(sent.at(0).section(QLatin1Char('|'), 7),
                  QString::fromLatin1(qstrcmp(c.code, "240001IB") == 0 ? "1|AAA" : "2|"))
            << sent.at(0).toStdString();
    }
}

// The holdings list shows its titled columns, the investment type where the caller shows it,
// and no instruction amounts for a financing repo, as the list is read again.
TEST_F(RepoBondDialog, TheHoldingsListShowsTheColumnsOfItsCaller)
{
    struct Case {
        bool investType;
        const char* titles;
    };
    const Case cases[] = {
        {false,
         "账户名称,债券代码,债券名称,持仓数量(万元),T+0可用(万元),T+1可用(万元),单元名称,债券到期日,剩余天数(天),内部评级,外部评级,托管机构"},
        {true,
         "账户名称,债券代码,债券名称,持仓数量(万元),T+0可用(万元),T+1可用(万元),投资类型,单元名称,债券到期日,剩余天数(天),内部评级,外部评级,托管机构"},
    };
    for (const Case& c : cases) {
        TfrmRepoBondModifyDlg dlg;
        dlg.Mode = 5;
        dlg.EntrustDir = QStringLiteral("5");
        dlg.SettleSpeed = QStringLiteral("1");
        dlg.FundId = QStringLiteral("1");
        dlg.CombiId = QStringLiteral("121");
        dlg.HgDays = 7;
        dlg.ShowInvestType = c.investType;
        RefuseBoxesDuring([&] { dlg.FormShow(); });
        for (int read = 0; read < 2; ++read) {
            SCOPED_TRACE(std::string(c.investType ? "with" : "without") + " the investment type, read " +
                         std::to_string(read + 1));
            ASSERT_TRUE(dlg.kwqryBondHold->Active());
            EXPECT_EQ(testing_support::ShownTitles(dlg.dbgdBondInfo).join(QLatin1Char(',')), QString::fromUtf8(c.titles));
            dlg.kwqryBondHold->Close();
            dlg.kwqryBondHold->Open();
        }
    }
}

// The financing repo lists the account's interbank holdings with what is still available.
TEST_F(RepoBondDialog, TheHoldingsOfTheUnitAreListedAndTakenByDoubleClick)
{
    TfrmRepoBondModifyDlg dlg;
    dlg.Mode = 5;
    dlg.EntrustDir = QStringLiteral("5");
    dlg.SettleSpeed = QStringLiteral("1");
    dlg.FundId = QStringLiteral("1");
    dlg.CombiId = QStringLiteral("121");
    dlg.HgDays = 7;
    RefuseBoxesDuring([&] { dlg.FormShow(); });
    ASSERT_TRUE(dlg.kwqryBondHold->Active());
    QStringList codes;
    TKwDataSet& q = *dlg.kwqryBondHold;
    for (int row = 0; row < q.RecordCount(); ++row)
        codes << q.TextAt(row, q.FieldByName(QStringLiteral("vc_inter_code")).Index());
    EXPECT_TRUE(codes.contains(QStringLiteral("240001IB"))) << codes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("259901IB"))) << codes.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(dlg.btnOk->text(), QStringLiteral("新增"));
    const int row = int(codes.indexOf(QStringLiteral("259901IB")));
    dlg.dbgdBondInfo->setCurrentIndex(dlg.BondModel->index(row, 0));
    RefuseBoxesDuring([&] { dlg.dbgdBondInfoDblClick(); });
    EXPECT_EQ(dlg.bcStockCode->GetInterCode(), QStringLiteral("259901IB"));
    EXPECT_DOUBLE_EQ(dlg.edtMortagageRatio->GetAsFloat(), 100);
    EXPECT_EQ(dlg.PickedCode, QStringLiteral("259901"));
}

TEST(ApproveDetail, CellsAndColoursOfTheFlow)
{
    EXPECT_EQ(bank::ApproveDateText(0), QString());
    EXPECT_EQ(bank::ApproveDateText(20270115), QStringLiteral("2027-01-15"));
    EXPECT_EQ(bank::ApproveTimeText(0), QString());
    EXPECT_EQ(bank::ApproveTimeText(93005), QStringLiteral("09:30:05"));
    EXPECT_EQ(bank::ApproveResultColour(QStringLiteral("3")), QColor(Qt::darkGreen));
    EXPECT_EQ(bank::ApproveResultColour(QStringLiteral("4")), QColor(Qt::red));
    EXPECT_EQ(bank::ApproveResultColour(QStringLiteral("1")), QPalette().color(QPalette::WindowText));
}

}  // namespace

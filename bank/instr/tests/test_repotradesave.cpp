// "确定" of the pledged-repo window against the demo back office: a financing repo of fund 1's
// fixed-income unit issued with its two pledged bonds after the operator's confirmation, and
// the save's refusals and questions (pledged sum, dealt amount, the T+0 cut-off, pledged bonds
// short of their holding), and the issued instruction opened again on its key.

#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"

#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QRadioButton>

#include <memory>

using bank::TfrmMortagageRepoTrade;
using bank::TMortagageRepoInfo;
using testing_support::RefuseBoxesDuring;

namespace {

// These tests work the repo window as an operator does: terms are filled in, bonds pledged, the
// save clicked, and the result read back from the instruction tables. The helpers follow that
// order, with Fill before Pledge and Pledge before Save, and Issued then counts what was added
// above a remembered instruction number. That number must be taken before a save and renewed once
// an instruction has gone out. Tests that loop over cases build a new window per case and fetch
// the frame pointer again. The last two tests save nothing and look at the counterparty check and
// lookup alone.
class RepoSave : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        if (HasFatalFailure())
            return;
        RefreshMemStore(QStringLiteral("thgratio,tentrustdirection,tentruststockholder,totcdeskconfig"));
        // Save with a confirmation waits for the box FrmEntrustConfirm, so the setting is made
        // before any window is built.
        SetOwnSetting(QStringLiteral("SecondConfirm"), QStringLiteral("1"));
        // Without "5" in 10503 the counterparty is mandatory. Fill sets one, so the saves in these
        // tests are not refused for it.
        SetSysParam(10503, QString());
        window_ = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QString(), QString());
        r = window_->RepoInfo;
        Baseline();
    }
    // Instructions issued from here on count.
    void Baseline()
    {
        // On an empty table max gives null; coalesce makes it 0, and the comparison in Issued
        // still works. If the highest number is 40, instructions from 41 on count.
        before_ = Scalar(QStringLiteral("select coalesce(max(l_daily_instruction_no), 0) from tinstruction")).toInt();
    }
    static void Type(TBcEdit* e, const QString& text)
    {
        // The selection makes the typed text replace what is there; without it the keys would be
        // added to the old value.
        e->ValueEdit()->selectAll();
        QTest::keyClicks(e->ValueEdit(), text);
        // Typing alone does not move the focus away, so validation is requested here.
        e->ResetValidation();
        e->Validate();
    }
    // Fund 1's fixed-income unit, its trader and 东江银行; 7 days T+1 at 2.5 in the direction.
    void Fill(const char* direction)
    {
        // The fund is set and validated before its unit, and the counterparty before the terms. A
        // box at any of these steps fails the test, since later results would rest on a
        // half-filled entry.
        const QStringList boxes = RefuseBoxesDuring([&] {
            r->bcFund->SetValue(QStringLiteral("1"));
            r->bcFund->Validate();
            r->bcAsset->SetValue(QStringLiteral("12"));
            r->bcAsset->Validate();
            r->bcOperator->SetValue(QStringLiteral("2"));
            r->bcTradeRival->SetValue(QStringLiteral("1"));
            r->bcTradeRival->Validate();
            (QLatin1String(direction) == QLatin1String("5") ? r->rbBuy : r->rbSale)->click();
            r->rbT1->click();
            Type(r->edtHGDays, QStringLiteral("7"));
            Type(r->edtHgRatio, QStringLiteral("2.5"));
            // Set after the counterparty, whose template can bring settlement types of its own.
            r->bcFirstSettleType->SetValue(QStringLiteral("1"));
            r->bcSecondSettleType->SetValue(QStringLiteral("1"));
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
    // One pledged bond of combination 121: ratio in per cent, face in 万元, checked or not.
    void Pledge(const char* code, double ratio, double face, const char* check = "1")
    {
        // AddMortagageBond takes one text of eight parts separated by bars. The seventh is the
        // discounted value, face times ratio over 100: a face of 80 at 90 per cent gives
        // "72.0000". The order of the parts is fixed, so a new one cannot simply be put in
        // between.
        const QString text = QStringList{QStringLiteral("1"),
                                         QStringLiteral("121"),
                                         QStringLiteral("1"),
                                         QString::fromLatin1(code),
                                         QString::number(ratio),
                                         QString::number(face),
                                         QString::number(face * ratio / 100, 'f', 4),
                                         QString::fromLatin1(check)}
                                 .join(QLatin1Char('|'));
        const QStringList boxes = RefuseBoxesDuring([&] { EXPECT_TRUE(r->AddMortagageBond(text)); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
    // "确定"; when it is to reach the confirmation, that is accepted (its text kept). Every other
    // box is read and closed.
    QStringList Save(bool confirmed, QString* confirmation = nullptr)
    {
        // The handler is set before the click, because a modal box holds up the click until it is
        // closed and nothing after it would run in time.
        if (confirmed)
            testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [confirmation](QWidget* box) {
                // The text is read before the box is closed, while its contents are sure to exist.
                if (confirmation)
                    *confirmation = testing_support::BoxText(box);
                testing_support::CloseBox(box);
            });
        return RefuseBoxesDuring([&] { window_->ButtonBar->btnSave->click(); });
    }
    int Issued()
    {
        // Both tables are joined on number and modification index, so a version meets its own
        // stock row. The 7 days typed by Fill lead to a code beginning with R007, and the last
        // condition leaves out whatever was there before the baseline.
        return Scalar(
                   QStringLiteral("select count(*) from tinstruction a, tinstructionstock b where "
                                  "a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                  "a.l_index_daily_modify = b.l_index_daily_modify and a.l_fund_id = 1 and "
                                  "a.c_busin_class = '2' and b.vc_inter_code like 'R007%' and a.l_daily_instruction_no > ") +
                   QString::number(before_))
            .toInt();
    }
    static QString First(const QStringList& Boxes)
    {
        // Boxes "A\nB" and "C" become "A|C"; with no box the result is empty, which the cases use
        // for "nothing asked".
        QStringList lines;
        for (const QString& b : Boxes)
            lines << b.section(QLatin1Char('\n'), 0, 0);
        return lines.join(QLatin1Char('|'));
    }
    std::unique_ptr<TfrmMortagageRepoTrade> window_;
    TMortagageRepoInfo* r = nullptr;
    // Highest instruction number at the last Baseline; Issued and the judged query compare against
    // it.
    int before_ = 0;
};

// The confirmation names the terms; the instruction stands with both pledges and the entry is
// new again.
TEST_F(RepoSave, AFinancingRepoIsIssuedWithItsPledgedBonds)
{
    Fill("5");
    Pledge("240001IB", 100, 100);
    Pledge("259901IB", 100, 50);
    // The amount was not typed: it follows the pledges, 100 + 50 = 150 in 万元.
    EXPECT_NEAR(r->edtTradeBalance->GetAsFloat(), 150, 1e-9);
    QString confirmation;
    const QStringList boxes = Save(true, &confirmation);
    // The confirmation went to its own handler, so an empty list means that no other question came
    // up.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(confirmation.contains(QStringLiteral("回购天数：7"))) << confirmation.toStdString();
    EXPECT_TRUE(confirmation.contains(QStringLiteral("回购利率：2.5000%"))) << confirmation.toStdString();
    EXPECT_TRUE(confirmation.contains(QStringLiteral("回购金额：150.00 万元"))) << confirmation.toStdString();
    EXPECT_TRUE(confirmation.contains(QStringLiteral("清算速度：T+1"))) << confirmation.toStdString();
    // Fatal, because the queries below read the instruction with the highest number and would pick
    // an older one, or none, if nothing had been issued.
    ASSERT_EQ(Issued(), 1);
    const QString daily = Scalar(QStringLiteral("select max(a.l_daily_instruction_no) from tinstruction a where "
                                                "a.l_fund_id = 1 and a.c_busin_class = '2'"));
    // Amounts are in bonds of 100 yuan face: 100万 is 1,000,000 yuan or 10,000 bonds, and 50万 is
    // 5,000. The inner select sorts by code so that the joined text has a fixed order.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(vc_inter_code || ':' || l_mortagage_amount || ':' || "
                                    "c_mortagage_side, ',') from (select * from tinstructionhgmortagage where "
                                    "l_daily_instruction_no = %1 order by vc_inter_code)")
                         .arg(daily)),
              QStringLiteral("240001IB:10000:1,259901IB:5000:1"));
    // The table holds yuan where the edit holds 万元: 150 becomes 1,500,000.
    EXPECT_EQ(
        Scalar(QStringLiteral("select b.en_balance from tinstructionstock b where b.l_daily_instruction_no = %1").arg(daily))
            .toDouble(),
        1500000);
    EXPECT_TRUE(window_->ButtonBar->btnSave->isEnabled());
    EXPECT_TRUE(r->MortagageRows.isEmpty()) << "the entry is reset";

    // Opened on its key to be viewed, the window shows the instruction it names.
    const QString key = Scalar(QStringLiteral("select '0|' || l_daily_instruction_no || '|' || l_index_daily_modify || "
                                              "'||0|1|' || l_batch_serial_no || '|' || l_date from tinstruction where "
                                              "l_daily_instruction_no = %1")
                                   .arg(daily));
    // A second window beside the first. It was not filled by the test, so its values must come
    // from the stored instruction; the original balance is in yuan and the rate in per cent.
    auto view = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QStringLiteral("9"), key);
    EXPECT_EQ(view->FormState, QStringLiteral("0"));
    EXPECT_EQ(view->ShownDailyNo, daily.toInt());
    EXPECT_NEAR(view->OrigBalance, 1500000, 1e-6);
    EXPECT_EQ(view->OrigSettleSpeed, QStringLiteral("1"));
    EXPECT_EQ(view->RepoInfo->bcFund->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(view->RepoInfo->edtHGDays->GetAsInteger(), 7);
    EXPECT_NEAR(view->RepoInfo->edtHgRatio->GetAsFloat(), 2.5, 1e-9);
    EXPECT_EQ(view->RepoInfo->MortagageRows.size(), 2);
}

// The save's refusals and questions; nothing is issued by any of them.
TEST_F(RepoSave, RefusalsAndQuestionsBeforeTheIssue)
{
    struct Case {
        const char* name;
        const char* direction;
        const char* p60534;
        // "2" asks for an amount not below what is dealt, "3" for one above it. The entry stands
        // at 72万, so 150万 dealt breaks the first rule and exactly 72万 the second.
        const char* dealtStatus;
        double dealt;
        const char* cutoff;  // 60180, fund 1 listed in 60179
        const char* speed;   // "0" T+0
        const char* first;   // first line of the first box
    } cases[] = {
        {"a reverse repo pledging less under 60534 \"0\"", "6", "0", "", 0, "0", "1",
         "抵押债券指令总额(72.00万元)不能小于输入的回购金额(100.00万元)！"},
        {"a reverse repo pledging less under 60534 \"1\"", "6", "1", "", 0, "0", "1",
         "抵押债券折价金额(72.00万元)不等于输入的回购金额(100.00万元),是否继续？"},
        {"below what is dealt today", "5", "1", "2", 1500000, "0", "1", "回购金额必须大于等于已成交金额:150万元!"},
        {"not above what is dealt today", "5", "1", "3", 720000, "0", "1", "回购金额必须大于已成交金额:72万元!"},
        {"T+0 cash out after the cut-off", "6", "1", "", 0, "000001", "0", "]后禁止下达银行间T+0业务、资金付出方向的指令！"},
    };
    // A station where the reverse repo's cash goes out.
    Exec(QStringLiteral("update tentrustdirection set c_buy_flag = '1', c_sell_flag = '0' where c_entrust_direction = '6'"),
         QStringLiteral("tentrustdirection"));
    SetSysParam(60179, QStringLiteral("1"));
    for (const Case& c : cases) {
        // Parameters are set before the window is built, so it makes no difference whether it
        // reads them on opening or on saving.
        SetSysParam(60534, QString::fromLatin1(c.p60534));
        SetSysParam(60180, QString::fromLatin1(c.cutoff));
        window_ = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QString(), QString());
        r = window_->RepoInfo;
        Fill(c.direction);
        // Fill has chosen T+1, so T+0 must be clicked after it.
        if (*c.speed == '0')
            r->rbT0->click();
        // 80万 face at 90%: 72万 pledged against the typed 100万.
        Pledge("240001IB", 90, 80, "0");
        // Typed after the pledge, since the amount follows the pledged sum until then. For
        // financing the 72万 from the pledge is left as it is.
        if (QLatin1String(c.direction) == QLatin1String("6"))
            Type(r->edtTradeBalance, QStringLiteral("100"));
        // Put straight into the window's management object, so no deal has to be booked for the
        // case.
        window_->Mgnt->DealExecuteStatus = QString::fromLatin1(c.dealtStatus);
        window_->Mgnt->TodayDealBalance = c.dealt;
        // No confirmation is accepted here, and a box that asks whether to go on is refused, so
        // the questions end without an instruction just as the refusals do.
        const QStringList boxes = Save(false);
        // Compared by containment: the cut-off message has the time in front of the part given
        // here, and further boxes may stand in the same text.
        EXPECT_TRUE(First(boxes).contains(QString::fromUtf8(c.first)))
            << c.name << ": " << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Issued(), 0) << c.name;
    }
}

// Pledged bonds short of the unit's holding: one check alone refuses; of two, a short one that
// only warns lets the repo go out unjudged, a forbidden one lists the shortfall.
TEST_F(RepoSave, PledgedBondsShortOfTheirHolding)
{
    struct Case {
        const char* name;
        const char* forbid;  // fund 1's position forbid points
        bool twoBonds;
        const char* first;
        // Instructions expected since the last baseline; it also decides whether Save accepts the
        // confirmation.
        int issued;
        const char* judged;
    } cases[] = {
        {"one bond, short", "2", false, "质押券可用数量不足，不允许当前操作！", 0, ""},
        {"a short bond that warns beside a sufficient one", "", true, "", 1, "00"},
        {"a short bond that is forbidden beside a sufficient one", "2", true, "质押券可用数量不足！", 0, ""},
    };
    for (const Case& c : cases) {
        // The forbid points are written before the window is built, so that its fund is loaded
        // with those of the case.
        Exec(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '%1' where l_fund_id = 1")
                 .arg(QString::fromLatin1(c.forbid)),
             QStringLiteral("tfundinfo"));
        window_ = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QString(), QString());
        r = window_->RepoInfo;
        Fill("5");
        // Far beyond the unit's 1,500万 of 259901.
        Pledge("259901IB", 100, 900000);
        // The second bond asks for 10万 and is the sufficient one. It changes how the short bond
        // beside it is treated: a fund without forbid points then gets its repo issued.
        if (c.twoBonds)
            Pledge("240001IB", 100, 10);
        const QStringList boxes = Save(c.issued > 0);
        // An empty expectation is strict: the unforbidden shortage may show no box at all, and its
        // trace is in the two judged flags.
        if (*c.first) {
            EXPECT_TRUE(boxes.join(QLatin1Char('|')).contains(QString::fromUtf8(c.first)))
                << c.name << ": " << boxes.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << c.name << ": " << boxes.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(Issued(), c.issued) << c.name;
        if (c.issued > 0) {
            // Both flags are joined into one text, "00" for a repo sent out unjudged. The query
            // uses the old baseline and so has to run before it is renewed.
            EXPECT_EQ(Scalar(QStringLiteral("select max(c_judge_availablebalance || c_judge_availableamount) from "
                                            "tinstruction where l_daily_instruction_no > %1")
                                 .arg(before_)),
                      QString::fromLatin1(c.judged))
                << c.name;
        }
        // The second case issues an instruction. Without a new baseline the third would count it
        // and find 1 where 0 is expected.
        Baseline();
    }
}

// The counterparty before the save: required under 10122 "3" or without "5" in 10503, asked to
// be cleared under 10122 "1".
TEST_F(RepoSave, TheCounterpartyCheck)
{
    struct Case {
        const char* p10122;
        const char* p10503;
        const char* rival;
        bool passes;
        // With 10122 at "2" an empty counterparty passes while 10503 contains "5" and is refused
        // when it does not; setting one makes the same parameters pass.
        const char* box;  // first line, empty: none
    } cases[] = {
        {"2", "1,2,3,4,5", "", true, ""},
        {"3", "1,2,3,4,5", "", false, "交易对手不能为空。"},
        {"2", "1,2,3,4", "", false, "当前系统不允许交易员修改交易对手，下达指令时必须设置交易对手。"},
        {"1", "1,2,3,4,5", "1", false, "当前系统设定下达指令时不允许设置交易对手。"},
        {"2", "1,2,3,4", "1", true, ""},
    };
    for (const Case& c : cases) {
        SetSysParam(10122, QString::fromLatin1(c.p10122));
        SetSysParam(10503, QString::fromLatin1(c.p10503));
        window_ = std::make_unique<TfrmMortagageRepoTrade>(nullptr, QString(), QString());
        r = window_->RepoInfo;
        Fill("5");
        // Fill has chosen counterparty 1; the value of the case replaces it, empty where a missing
        // one is to be judged.
        r->bcTradeRival->SetValue(QString::fromLatin1(c.rival));
        bool passed = false;
        // The check is called on its own, so the other rules of the save cannot add a box or stop
        // before it.
        const QStringList boxes = RefuseBoxesDuring([&] { passed = r->CheckTradeRival(); });
        EXPECT_EQ(passed, c.passes) << c.p10122 << " " << c.p10503 << " " << c.rival;
        EXPECT_EQ(First(boxes).trimmed(), QString::fromUtf8(c.box)) << c.p10122 << " " << c.p10503 << " " << c.rival;
    }
}

// The counterparty's trader and bank account: taken when it has exactly one of each, looked up
// only when another counterparty is chosen.
TEST_F(RepoSave, TheCounterpartysTraderAndAccount)
{
    // Chooses a counterparty and returns caption, trader id and account number in one text, such
    // as "陈立/T0101/0", where "0" stands for none.
    const auto choose = [&](const char* Rival) {
        RefuseBoxesDuring([&] {
            r->bcTradeRival->SetValue(QString::fromLatin1(Rival));
            r->bcTradeRival->Validate();
        });
        return r->btnRivalOperator->text() + QLatin1Char('/') + r->RivalTraderId + QLatin1Char('/') + r->RivalAccountNo;
    };
    Fill("5");
    EXPECT_EQ(choose(""), QStringLiteral("交易员/0/0"));
    EXPECT_EQ(choose("1"), QStringLiteral("陈立/T0101/0")) << "one trader, no account";
    Exec(QStringLiteral("insert into tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, "
                        "c_busin_class, vc_sub_type, c_trustee) values (101, '1', '东江银行', '东江银行清算中心', "
                        "'6222010000001', '2', '1', '1')"),
         QString());
    EXPECT_EQ(choose("1"), QStringLiteral("陈立/T0101/0")) << "the same counterparty is not looked up again";
    // Choosing nothing in between makes the next "1" a change again, and the lookup then finds the
    // account added above.
    choose("");
    EXPECT_EQ(choose("1"), QStringLiteral("陈立/T0101/101"));
    Exec(QStringLiteral("insert into trivaltrader (vc_trader_id, l_rival_id, vc_trader_name) values ('T0102', 1, '周平')"),
         QString());
    choose("");
    // Trader and account are judged apart: a second trader takes the trader away, while the single
    // account 101 stays. The caption also differs from the "交易员" shown with no counterparty.
    EXPECT_EQ(choose("1"), QStringLiteral("空交易员/0/101")) << "two traders: none taken";
}

}  // namespace

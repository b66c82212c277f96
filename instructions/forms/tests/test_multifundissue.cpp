// "确定" and "试算风险" of the multi-account instruction form over the demo desk, as chenjie:
// one multi-account instruction or one per unit on the back office, the checks before either,
// the availability list that stops an issue, and the risk trial against the demo rules.

#include "instructions/forms/tests/multifunddesk.h"

#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/errordlg.h"
#include "orders/services/risk/formjudgerisk.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QCheckBox>
#include <QStandardItemModel>
#include <QDateTime>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using instructions::TfrmMultiFunds;
using instructions::TMultiFundAlloc;
using testing_support::WhenModal;

// The list dialog's rows, their cells joined by "|", the rows by ";".
QString ListRows(QWidget* w)
{
    auto* d = qobject_cast<TfrmErrorDlg*>(w);
    if (!d)
        return QString();
    QStringList rows;
    for (int r = 0; r < d->cdsListMsg->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < d->cdsListMsg->columnCount(); ++c)
            cells << d->cdsListMsg->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

class MultiFundIssue : public MultiFundDesk {
public:
    static void At(int hour, int minute)
    {
        testing_support::host::State().systemDateTime = QDateTime(testing_support::TestBusinessDate(), QTime(hour, minute));
    }
    void Run(const QString& sql, const QString& tables) { Exec(sql, tables); }

protected:
    void SetUp() override
    {
        MultiFundDesk::SetUp();
        At(10, 0);
    }
    // 600000 in the direction at 7.85, every row unticked but the units given their typed
    // quantity.
    TfrmMultiFunds* Ready(const char* direction, const std::map<int, const char*>& quantities)
    {
        TfrmMultiFunds* f = OpenShown();
        Enter(f, "600000SS", direction);
        f->edtPrice->setText(QStringLiteral("7.85"));
        EXPECT_TRUE(f->edtPriceValidate());
        TMultiFundAlloc& a = f->Alloc();
        for (TTreeRowData* r : a.Rows())
            if (r->IsGroup)
                a.SetSelected(r, false);
        const auto units = UnitsByCombi(f);
        for (const auto& [combi, quantity] : quantities) {
            EXPECT_TRUE(units.count(combi)) << combi;
            if (!units.count(combi))
                continue;
            // As they stand: past the lot or the sellable amount too.
            a.SetSelected(units.at(combi), true);
            const double q = QString::fromLatin1(quantity).toDouble();
            a.SetValue(units.at(combi), "INSTR_AMOUNT", q);
            a.SetValue(units.at(combi), "INSTR_BALANCE", q * 7.85);
        }
        return f;
    }
    QString Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // "type|fund|group|operator" of each instruction of the batch, and its rows as "fund:combi:amount".
    QString Batch(int batch)
    {
        return Scalar(QStringLiteral("select group_concat(c_instruction_type || '|' || l_fund_id || '|' || l_group_id, ';') "
                                     "from (select * from tinstruction where l_batch_serial_no = %1 order by "
                                     "l_daily_instruction_no)")
                          .arg(batch));
    }
    QString Rows(int batch)
    {
        return Scalar(QStringLiteral("select group_concat(s.l_fund_id || ':' || s.l_basecombi_id || ':' || "
                                     "cast(s.l_amount as integer), ';') from (select s.* from tinstructionstock s join "
                                     "tinstruction i on i.l_daily_instruction_no = s.l_daily_instruction_no where "
                                     "i.l_batch_serial_no = %1 order by s.l_basecombi_id) s")
                          .arg(batch));
    }
    int Issued = 0;
    void Count(TfrmMultiFunds* f)
    {
        f->OnInstructionIssued = [this](const orders::IN_DAILYDIRECT&, const std::vector<orders::IN_DAILYSTOCK>&,
                                        const QString&, int) { ++Issued; };
    }
};

// One multi-account instruction (type "3", no head account, group -100) with a row per unit;
// the entry is cleared and the tree closed after it.
TEST_F(MultiFundIssue, ADirectIssueSendsOneInstructionWithARowPerTickedUnit)
{
    TfrmMultiFunds* f = Ready("1", {{411, "1000"}, {421, "2000"}, {511, "3000"}});
    Count(f);
    f->InstructionMode = true;
    f->btnOk->click();
    ASSERT_GT(f->BatchNo, 0);
    EXPECT_EQ(Batch(f->BatchNo), QStringLiteral("3|0|-100"));
    EXPECT_EQ(Rows(f->BatchNo), QStringLiteral("4:411:1000;4:421:2000;5:511:3000"));
    EXPECT_EQ(Issued, 1);
    EXPECT_TRUE(f->Alloc().Rows().empty());
    EXPECT_TRUE(f->edtPrice->text().isEmpty());
    EXPECT_TRUE(f->btnOk->isEnabled());
}

// "0:拆分成账户个股指令": one instruction per unit, each with its own temporary number, all in
// one batch; one the back office refuses (cash short) raises no event, the others do.
TEST_F(MultiFundIssue, ASplitIssueSendsOneInstructionPerUnitInOneBatch)
{
    struct Case {
        const char* name;
        const char* first;  // quantity of unit 411
        const char* batch;
        int events;
    };
    const Case cases[] = {
        {"all accepted", "1000", "1|4|0;1|4|0;1|5|0", 3},
        {"one refused of three", "700000", "1|4|0;1|5|0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMultiFunds* f = Ready("1", {{411, c.first}, {421, "2000"}, {511, "3000"}});
        Issued = 0;
        Count(f);
        f->InstructionMode = false;
        const QString before = Scalar(QStringLiteral("select count(distinct l_temp_no) from tinstruction"));
        QString failures, shownText;
        if (c.events < 3)
            WhenModal([&failures, &shownText](QWidget* w) {
                failures = ListRows(w);
                shownText = testing_support::BoxText(w);
                testing_support::CloseBox(w);
            });
        f->btnOk->click();
        EXPECT_EQ(Batch(f->BatchNo), QString::fromLatin1(c.batch));
        EXPECT_EQ(Scalar(QStringLiteral("select count(distinct l_temp_no) from tinstruction")).toInt() - before.toInt(),
                  c.events);
        EXPECT_EQ(Issued, c.events);
        EXPECT_TRUE(f->edtPrice->text().isEmpty());
        EXPECT_TRUE(f->btnOk->isEnabled());
        if (c.events < 3) {
            EXPECT_TRUE(failures.contains(QStringLiteral("可用资金不足")))
                << failures.toStdString() << "|" << shownText.toStdString();
        }
        form_.reset();
    }
}

struct CheckCase {
    const char* name;
    const char* direction;
    std::map<int, const char*> quantities;
    std::function<void(MultiFundIssue&, TfrmMultiFunds*)> before;
    const char* shown;     // the message's part, or the list's rows joined by ";"
    bool nextDay = false;  // the day is fixed whatever the answer
};

class MultiFundChecks : public MultiFundIssue, public ::testing::WithParamInterface<CheckCase> { };

// Every failing check stops the issue with its message and nothing reaches the back office.
TEST_P(MultiFundChecks, AFailingCheckSendsNothing)
{
    const CheckCase& c = GetParam();
    TfrmMultiFunds* f = Ready(c.direction, c.quantities);
    f->InstructionMode = true;  // the availability list stands before a multi-account instruction
    if (c.before)
        c.before(*this, f);
    bo_.office().journal().clear();
    // With nothing ticked "确定" would allocate first: the checks alone.
    if (c.quantities.empty()) {
        QString box;
        WhenModal([&box](QWidget* w) {
            box = testing_support::BoxText(w);
            testing_support::CloseBox(w);
        });
        EXPECT_FALSE(f->CheckBeforeIssue());
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.shown))) << box.toStdString();
        return;
    }
    QString shown;
    WhenModal([&shown](QWidget* w) {
        shown = qobject_cast<TfrmErrorDlg*>(w) ? ListRows(w) : testing_support::BoxText(w);
        testing_support::CloseBox(w);
    });
    f->btnOk->click();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << shown.toStdString();
    EXPECT_TRUE(Requests(QStringLiteral("svc_dailydirect")).isEmpty());
    EXPECT_EQ(f->chkIsNextDay->isChecked(), c.nextDay);
}

const CheckCase kChecks[] = {
    {"nothing ticked", "1", {}, nullptr, "请选择账户"},
    {"a quantity off the lot", "1", {{411, "1050"}}, nullptr, "量化对冲-一号单元指令数量"},
    {"an end date before the account's",
     "1",
     {{411, "1000"}},
     [](MultiFundIssue&, TfrmMultiFunds* f) { f->kwEndDate->setDate(testing_support::TestBusinessDate().addDays(-1)); },
     "指令的结束日期需要大于等于账户的业务日期"},
    {"a trader without rights, the day still fixed",
     "1",
     {{411, "1000"}},
     [](MultiFundIssue& t, TfrmMultiFunds* f) {
         t.Run(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 70014"),
               QStringLiteral("tsysparameter"));
         f->lblOpNo->show();
         f->BcTradeOp1->show();
         f->BcTradeOp1->SetValue(QStringLiteral("3"));
         MultiFundIssue::At(16, 0);
     },
     "交易员3缺少相应的账户权限，请维护好账户权限再下达指令",
     true},
    // Fund 5 blocks its sells: the free fund 4 before it is listed, the free fund 6 after it not.
    {"shortfalls of a free then a blocking account",
     "2",
     {{421, "80000"}, {511, "300000"}, {611, "100000"}},
     [](MultiFundIssue& t, TfrmMultiFunds*) {
         t.Run(QStringLiteral("update tfundinfo set vc_stock_forbid_point = '2' where l_fund_id = 5"),
               QStringLiteral("tfundinfo"));
     },
     "4|恒远量化对冲混合|42|量化对冲-二号单元|证券[600000]浦发银行指令数量(80,000)大于可卖数量(77,000);"
     "5|恒远红利优选股票|51|红利优选-一号单元|证券[600000]浦发银行指令数量(300,000)大于可卖数量(200,000)"},
};
INSTANTIATE_TEST_SUITE_P(MultiFunds, MultiFundChecks, ::testing::ValuesIn(kChecks), testing_support::ByName());

// A shortfall list names the blocking account's lines alone once one blocks, and shows as a
// blocking list.
TEST_F(MultiFundIssue, AShortfallListIsTitledByWhatIsShort)
{
    TfrmMultiFunds* f = Ready("2", {{421, "80000"}});
    QString title;
    WhenModal([&title](QWidget* w) {
        if (auto* d = qobject_cast<TfrmErrorDlg*>(w))
            title = d->lblSecTitle->text() + QLatin1Char('|') + d->windowTitle();
        testing_support::CloseBox(w);
    });
    QString balance, amount;
    EXPECT_FALSE(f->CheckAvailability(balance, amount));
    EXPECT_TRUE(title.contains(QStringLiteral("以下单元数量不足!"))) << title.toStdString();
    EXPECT_TRUE(title.contains(QStringLiteral("信息提示"))) << title.toStdString();
}

struct TrialCase {
    const char* name;
    bool confirmHits;  // "确定" in the hit window, else it is closed
    bool removeHit;    // "是" to the removal question
    bool unitStays;
    bool passes;
};

class MultiFundTrial : public MultiFundIssue, public ::testing::WithParamInterface<TrialCase> { };

// 3,000,000 more of 600000 in fund 1 passes the demo holding limit (5,000,000 forbids), 2,600,000
// in fund 3 only warns; the unhit unit's buy stays as it was.
TEST_P(MultiFundTrial, AForbiddenUnitIsUntickedOnlyWhenTheOperatorAgrees)
{
    const TrialCase& c = GetParam();
    TfrmMultiFunds* f = Ready("1", {{111, "3000000"}, {311, "2600000"}, {411, "1000"}});
    // Split: the hit window lets the operator go on past a forbidding hit of one unit.
    f->InstructionMode = false;
    bo_.office().journal().clear();
    QStringList seen;
    WhenModal([&](QWidget* w) {
        auto* judge = qobject_cast<orders::TfrmJudgeRisk*>(w);
        ASSERT_TRUE(judge) << w->metaObject()->className();
        if (!c.confirmHits) {
            judge->btnCancel->click();
            return;
        }
        // The forbidden one left out, the warned one (fund 3 over 2,500,000) on.
        for (int i = 0; i < judge->InstKeys().size(); ++i)
            judge->SetNodeState(i, judge->InstKeys()[i].startsWith(QLatin1String("111|")) ? 1 : 2);
        WhenModal(
            [&](QWidget* box) {
                seen << testing_support::BoxText(box);
                WhenModal([&](QWidget* last) {
                    seen << testing_support::BoxText(last);
                    testing_support::CloseBox(last);
                });
                const char* answer = c.removeHit ? "btnYes" : "btnNo";
                if (auto* b = box->findChild<QPushButton*>(QString::fromLatin1(answer)))
                    b->click();
                else
                    ADD_FAILURE() << "no " << answer << " on " << testing_support::BoxText(box).toStdString();
            },
            judge);
        judge->btnOK->click();
    });
    f->btnRiskCheck->click();
    const auto units = UnitsByCombi(f);
    EXPECT_EQ(f->Alloc().IsSelected(units.at(111)), c.unitStays);
    EXPECT_TRUE(f->Alloc().IsSelected(units.at(311)));
    EXPECT_TRUE(f->Alloc().IsSelected(units.at(411)));
    EXPECT_EQ(f->Alloc().Value(units.at(411), "INSTR_AMOUNT"), 1000);
    const QString all = seen.join(QLatin1Char('\n'));
    EXPECT_EQ(all.contains(QStringLiteral("试算风险通过，可以下达指令")), c.passes) << all.toStdString();
    if (c.confirmHits) {
        EXPECT_TRUE(all.contains(QStringLiteral("是否自动剔除触犯禁止类风控的记录?"))) << all.toStdString();
    }
    // A trial sends nothing and draws no batch number.
    EXPECT_TRUE(Requests(QStringLiteral("svc_dailydirect")).isEmpty());
    EXPECT_EQ(Requests(QStringLiteral("svc_totalrisk")).size(), 1);
    EXPECT_EQ(f->BatchNo, 0);
}

const TrialCase kTrials[] = {
    {"yes unticks the unit", true, true, false, true},
    {"no keeps it", true, false, true, true},
    {"the hit window closed", false, false, true, false},
};
INSTANTIATE_TEST_SUITE_P(MultiFunds, MultiFundTrial, ::testing::ValuesIn(kTrials), testing_support::ByName());

}  // namespace

// The modify dialogs over chenjie's instructions of the demo desk on a real back office: the
// single-security dialog's load and amount rule, its send with the desk's refresh and the
// trader's notice; the multi-security window's cells and its send; the single instruction
// dialog after an issue; the reason dialog's remembered texts.

#include "multifunddesk.h"

#include "instructions/shared/editreason.h"
#include "instructions/engine/forminstrmgnt.h"
#include "instructions/forms/exchangeinstr.h"
#include "framework/ui/controls/containers.h"
#include "instructions/forms/multiinstrmodify.h"
#include "instructions/forms/singleinstrmodel.h"
#include "orders/services/instr/instrsupport.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "testing/modal.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/hostexports.h"
#include "testing/testclock.h"
#include "testing/drawn.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

#include <map>

namespace {

using instructions::TFormSingleInstrModelModify;
using instructions::TfrmEditReason;
using instructions::TfrmMultiInstrModify;
using instructions::TfrmSingleInstrModel;
using testing_support::BoxText;
using testing_support::WhenModal;

// Holds what the last OnInstrModified event carried. The handlers set in LoadSingle and LoadMulti
// overwrite head, stocks and kind on each event and add one to calls, so a test checks calls
// before it relies on the other fields.
struct TModified {
    int calls = 0;
    orders::IN_DAILYDIRECT head;
    std::vector<orders::IN_DAILYSTOCK> stocks;
    QString kind;
};

// Keeps a box that no test expects from hanging the run. A modal box blocks its caller in a nested
// event loop, but the timer still fires there, so the box is reported as a failure with its text
// and then closed, and the blocked call returns.
struct TBoxLogger {
    TBoxLogger()
    {
        QObject::connect(&t, &QTimer::timeout, [] {
            // a box a hook waits for is the hook's to answer, however slowly it comes
            if (testing_support::PendingModalHooks() > 0)
                return;
            if (QWidget* m = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "BOX: " << testing_support::BoxText(m).toStdString();
                testing_support::CloseBox(m);
            }
        });
        // The timer repeats, so several unexpected boxes in one test are closed one after the
        // other, each within about a second and a half of showing.
        t.start(1500);
    }
    QTimer t;
};

// Common ground of the tests here. A test changes the demo data through Exec, builds a dialog with
// LoadSingle or LoadMulti, acts on it, and then checks the event in modified_, the stored rows
// through Scalar, or the pushed message in heard_.
class InstrModifyDesk : public MultiFundDesk {
protected:
    // Built with the fixture rather than on demand, so a box is watched for from the start of a
    // test, whichever dialog shows it.
    TBoxLogger boxLogger_;
    // Prepares the modify dialog but does not load it: the caller runs LoadInstruction itself,
    // because its result is what some tests check. The event handler captures the fixture, so the
    // dialog must not outlive the test.
    std::unique_ptr<TFormSingleInstrModelModify> LoadSingle(int no, const QString& word = QStringLiteral("指令"))
    {
        auto d = std::make_unique<TFormSingleInstrModelModify>();
        d->SetInstructionNo(QString::number(no));
        // The version the modify starts from. A successful send stores the next one, so tests that
        // start at 1 look for l_index_daily_modify 2 afterwards.
        d->SetModifyIndex(QStringLiteral("1"));
        d->SetModifyReason(QStringLiteral("调价"));
        d->SetWord(word);
        d->OnInstrModified = [this](const orders::IN_DAILYDIRECT& h, const std::vector<orders::IN_DAILYSTOCK>& s,
                                    const QString& k, int) {
            ++modified_.calls;
            modified_.head = h;
            modified_.stocks = s;
            modified_.kind = k;
        };
        return d;
    }
    // Prepares the multi-security window for version 1 of 970001 and, unlike LoadSingle, also
    // reads its rows, so the caller can use kwqryInstrStocks at once. Changes to the stored rows
    // must therefore be made before this call, or be followed by another QueryInstrStocks.
    std::unique_ptr<TfrmMultiInstrModify> LoadMulti(const char* dealStatus = "1")
    {
        auto w = std::make_unique<TfrmMultiInstrModify>();
        w->SetInstructionNo(QStringLiteral("970001"));
        w->SetModifyIndex(QStringLiteral("1"));
        w->SetModifyReason(QStringLiteral("加仓"));
        w->InstrTrader = QStringLiteral("0");
        w->InstrDealStatus = QString::fromLatin1(dealStatus);
        // A fixed day far ahead, so that what these tests send does not hang on a date the control
        // would choose.
        w->kwEndDate->setDate(QDate(2099, 12, 31));
        w->OnInstrModified = [this](const orders::IN_DAILYDIRECT& h, const std::vector<orders::IN_DAILYSTOCK>& s,
                                    const QString& k, int) {
            ++modified_.calls;
            modified_.head = h;
            modified_.stocks = s;
            modified_.kind = k;
        };
        // Runs last, once the number, version and statuses are in place.
        w->QueryInstrStocks();
        return w;
    }
    // Reads the back office's own database, past the dialogs and the service, so an assertion sees
    // what was really stored. Several columns are joined with || in the SQL, since one value comes
    // back.
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    // zhangwei's session hears "1019" as his desk does; the station publishes through it.
    void HearTrader()
    {
        sub_ = std::make_unique<TSubscribe>();
        // Each message becomes one entry "key|text", for example "l_operator_no=2|910001指令已修改".
        // Without an unpacker the text part stays empty, so the entry still shows that something
        // came.
        sub_->OnReceive = [this](const QString&, const QString& key, TBizUnpacker* d) {
            heard_ << key + QLatin1Char('|') + (d ? d->FindField(u"TarnclientShow_Msg_Content")->AsString() : QString());
        };
        QString err;
        ASSERT_TRUE(sub_->Subscribe(QStringLiteral("1019"), QStringLiteral("l_operator_no=2"), err)) << err.toStdString();
        bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser),
                                  testing_support::host::State().operatorNo.toLongLong());
        // Feeds what the station publishes straight into this subscription within the process. The
        // lambda sits in the host's shared state and captures the fixture, so TearDown has to take
        // it out again.
        testing_support::host::State().pushRelay = [this](unsigned char kind, const QString& type, const QString& filter,
                                                          const QByteArray& body) {
            QString e;
            return sub_->PushMsg(kind, type, filter, body, e);
        };
    }
    // Runs the event loop until at least n messages have come or five seconds have passed. A
    // timeout returns false and fails nothing itself, so the caller must assert the result.
    bool WaitHeard(int n)
    {
        QElapsedTimer t;
        t.start();
        while (heard_.size() < n && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return heard_.size() >= n;
    }
    // The order matters: the relay calls through sub_, so it is cleared before sub_ goes, and both
    // are gone before the base class takes down the desk beneath them.
    void TearDown() override
    {
        testing_support::host::State().pushRelay = nullptr;
        sub_.reset();
        MultiFundDesk::TearDown();
    }
    // Null until HearTrader is called. The reset in TearDown does nothing for the tests that never
    // listen.
    std::unique_ptr<TSubscribe> sub_;
    QStringList heard_;
    // The row of the security's line in the combination.
    static int RowOf(TfrmMultiInstrModify* w, int combi)
    {
        // Record numbers start at 1, and the search moves the dataset's cursor: it stays on the
        // row found, or on the last row when the result is -1. Callers that go on to work on the
        // dataset directly set the record number again.
        TKWQuery* q = w->kwqryInstrStocks;
        for (int r = 1; r <= q->RecordCount(); ++r) {
            q->SetRecNo(r);
            if (q->FieldByName(QStringLiteral("L_BASECOMBI_ID")).AsInteger() == combi)
                return r;
        }
        return -1;
    }
    static QVariant Cell(TfrmMultiInstrModify* w, int row, const char* field)
    {
        // Takes a record number as RowOf returns it, and leaves the cursor on that row.
        w->kwqryInstrStocks->SetRecNo(row);
        return w->kwqryInstrStocks->FieldByName(QString::fromLatin1(field)).Value();
    }
    TModified modified_;
};

// Each refusal shows its box; Expect empty: no box at all.
void ExpectBox(const std::function<bool()>& act, const QString& expect, bool result)
{
    // Stays empty if the box never comes, so the check at the end fails instead of passing
    // unnoticed. The expected text need only be part of the box's text.
    QString shown;
    if (!expect.isEmpty()) {
        // The hook is armed before act runs, because act does not return while its box is open;
        // the hook reads the text and closes the box from inside. With an empty expectation no
        // hook is armed, and a box that shows all the same is failed and closed by TBoxLogger.
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box);
            testing_support::CloseBox(box);
        });
    }
    EXPECT_EQ(act(), result);
    if (!expect.isEmpty()) {
        EXPECT_TRUE(shown.contains(expect)) << shown.toStdString() << " / " << expect.toStdString();
    }
}

// ---------------------------------------------------------------- single-security modify

struct SingleLoadCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores, as gtest demands.
    const char* name;
    // SQL statements separated by semicolons; a semicolon inside a literal would split the
    // statement. An empty string leaves the demo data as it is.
    const char* setup;  // on the demo desk before the load
    bool loads;
    const char* word;
    // May be null, as in the case whose load is refused and leaves nothing to look at.
    std::function<void(TFormSingleInstrModelModify*)> check;
};

class SingleLoad : public InstrModifyDesk, public ::testing::WithParamInterface<SingleLoadCase> { };

TEST_P(SingleLoad, LoadsTheStoredInstruction)
{
    const SingleLoadCase& c = GetParam();
    for (const QString& statement : QString::fromUtf8(c.setup).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Exec(statement, QStringLiteral("tsysparameter"));
    // The setup text also picks the instruction: a case that mentions 910004 loads that one, and
    // the others load 910001. A new case on the bond must therefore name the number in its SQL.
    const bool bond = QString::fromUtf8(c.setup).contains(QStringLiteral("910004"));
    auto d = LoadSingle(bond ? 910004 : 910001, QString::fromUtf8(c.word));
    // Asserted rather than expected, so the field checks do not run on a dialog whose load went
    // otherwise than planned.
    ASSERT_EQ(d->LoadInstruction(), c.loads);
    if (c.check)
        c.check(d.get());
}

// The two dealt cases belong together: execution status '3' alone leaves the price open to
// editing, and it becomes read-only when parameter 10121 is '2' as well. A change to the lock rule
// has to keep both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLoad,
    ::testing::Values(
        SingleLoadCase{"Plain", "", true, "指令",
                       [](TFormSingleInstrModelModify* d) {
                           EXPECT_EQ(d->windowTitle(), QStringLiteral("个股当日指令修改"));
                           EXPECT_EQ(d->edtAmount->text(), QStringLiteral("10,000"));
                           // 10,000 at the stored price of 33.60 makes 336,000.00.
                           EXPECT_EQ(d->edtBalance->text(), QStringLiteral("336000.00"));
                           EXPECT_EQ(d->edtParAmount->text(), QStringLiteral("100.00")) << "in hundreds";
                           // The dialog is not shown in this test, so isVisible would be false for
                           // each field. isHidden tells which ones were hidden on purpose.
                           EXPECT_TRUE(d->edtParAmount->isHidden() && d->edtRealPrice->isHidden() &&
                                       d->chkIsNextDay->isHidden());
                           EXPECT_FALSE(d->chkIsNextDay->isChecked());
                           EXPECT_FALSE(d->edtPrice->isReadOnly());
                           // Fixed: the instruction's own account, security and direction.
                           EXPECT_TRUE(d->BcStockCode->ReadOnly());
                           EXPECT_EQ(d->BcCombi1->GetValue(), QStringLiteral("111"));
                           EXPECT_FALSE(d->edtSummary->isReadOnly());
                       }},
        SingleLoadCase{"FromAPreset", "update tinstruction set l_instruction_no = 7 where l_daily_instruction_no = 910001",
                       false, "指令", nullptr},
        SingleLoadCase{"DealtWithPriceLock",
                       "update tinstruction set c_deal_execute_status = '3' where l_daily_instruction_no = 910001;"
                       "insert or replace into tsysparameter (l_serial_no, vc_value) values (10121, '2')",
                       true, "指令", [](TFormSingleInstrModelModify* d) { EXPECT_TRUE(d->edtPrice->isReadOnly()); }},
        SingleLoadCase{"DealtWithoutTheSwitch",
                       "update tinstruction set c_deal_execute_status = '3' where l_daily_instruction_no = 910001", true,
                       "指令", [](TFormSingleInstrModelModify* d) { EXPECT_FALSE(d->edtPrice->isReadOnly()); }},
        SingleLoadCase{"BondByBalance",
                       "update tinstruction set c_target_type = '2', en_target_value = 1 where l_daily_instruction_no = "
                       "910004;update tinstructionstock set c_entrust_direction = '1' where l_daily_instruction_no = 910004",
                       true, "指令",
                       [](TFormSingleInstrModelModify* d) { EXPECT_EQ(d->cboTargetType->GetValue(), QStringLiteral("2")); }},
        SingleLoadCase{"SchemeWording", "", true, "方案",
                       [](TFormSingleInstrModelModify* d) {
                           // The word given to SetWord takes the place of 指令 in the window title
                           // and the field captions, so the same dialog serves both wordings.
                           EXPECT_EQ(d->windowTitle(), QStringLiteral("个股当日方案修改"));
                           EXPECT_EQ(d->edtPrice->Caption(), QStringLiteral("方案价格"));
                           EXPECT_EQ(d->edtAmount->Caption(), QStringLiteral("方案数量"));
                           EXPECT_EQ(d->edtParBalance->Caption(), QStringLiteral("方案金额"));
                           EXPECT_TRUE(d->BcTradeOp1->isHidden());
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// 1,000 already entrusted: 900 is refused with the entrusted figure, 1,000 goes on to the
// ordinary amount rules.
TEST_F(InstrModifyDesk, TheAmountMayNotFallBelowWhatIsEntrusted)
{
    // Written before the load, because the dialog takes the entrusted amount from the stored row
    // when it loads; the next lines check that 1000 has arrived in EntrustedAmount.
    Exec(QStringLiteral("update tinstructionstock set l_today_entrust_amount = 1000 where l_daily_instruction_no = 910001"),
         QStringLiteral("tinstructionstock"));
    auto d = LoadSingle(910001);
    ASSERT_TRUE(d->LoadInstruction());
    EXPECT_EQ(d->EntrustedAmount, 1000);
    // The bound itself is allowed: 900 is below 1000 and refused, 1000 passes. "1,200" passes as
    // well, so the thousands separator the dialog writes is also read back.
    const struct {
        const char* typed;
        const char* box;
        bool passes;
    } cases[] = {{"900", "指令数量不能小于已委托的数量[1000]！", false}, {"1000", "", true}, {"1,200", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        d->edtAmount->setText(QString::fromLatin1(c.typed));
        // The rule is called directly, since setText on a line edit does not count as finished
        // editing and would not set it off.
        ExpectBox([&] { return d->edtAmountValidate(); }, QString::fromUtf8(c.box), c.passes);
    }
}

// The hidden mirror in hundreds: its own refusals, else the amount it stands for, checked by
// the amount rule (the entrusted floor included).
TEST_F(InstrModifyDesk, TheParAmountStandsForTheAmountInHundreds)
{
    Exec(QStringLiteral("update tinstructionstock set l_today_entrust_amount = 1000 where l_daily_instruction_no = 910001"),
         QStringLiteral("tinstructionstock"));
    auto d = LoadSingle(910001);
    ASSERT_TRUE(d->LoadInstruction());
    // The rows run in order on one dialog. "0" and "20000001" (2,000,000,100 once multiplied by
    // 100) are refused before the amount is touched, so it still reads 10,000. "9" is first
    // written over as 900 and then refused by the amount rule, so 900 stays in the field. "120"
    // becomes 12,000 and passes.
    const struct {
        const char* typed;
        const char* box;
        bool passes;
        const char* amount;
    } cases[] = {{"0", "指令数量必须大于0！", false, "10,000"},
                 {"20000001", "指令数量不能大于20亿！", false, "10,000"},
                 {"9", "指令数量不能小于已委托的数量[1000]！", false, "900"},
                 {"120", "", true, "12,000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        d->edtParAmount->setText(QString::fromLatin1(c.typed));
        ExpectBox([&] { return d->edtParAmountValidate(); }, QString::fromUtf8(c.box), c.passes);
        EXPECT_EQ(d->edtAmount->text(), QString::fromLatin1(c.amount));
    }
    EXPECT_EQ(d->edtParAmount->text(), QStringLiteral("120.00")) << "the amount rule writes it back";
    // 12,000 at 33.60, so the balance has followed an amount entered through the mirror.
    EXPECT_EQ(d->edtBalance->text(), QStringLiteral("403200.00"));
}

// Without the end-date row a modify after the market's day ends on the next trade day, flagged
// and with the hidden box ticked; during the day it ends today.
TEST_F(InstrModifyDesk, AfterTheDayAModifyWithoutEndDateRunsIntoTheNextTradeDay)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"),
         QStringLiteral("tsysparameter"));
    // With 60513 at '0' the end-date row is taken away, which the visibility check in the loop
    // confirms. The dialog then has to find the end date by itself.
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60513, '0')"),
         QStringLiteral("tsysparameter"));
    const int today = orders::GetServerDateNum();
    // The rows build on each other: the 10:00 modify turns version 1 into version 2, and the 16:00
    // modify starts from version 2 and makes version 3. The index is the version expected after
    // the send, so they cannot be reordered.
    const struct {
        int hour;
        bool nextDay;
        int index;
    } cases[] = {{10, false, 2}, {16, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        // Set before the dialog is built, so that load and send both see the hour of the case.
        testing_support::host::State().systemDateTime = QDateTime(testing_support::TestBusinessDate(), QTime(c.hour, 0));
        auto d = LoadSingle(910001);
        // Replaces the version 1 that LoadSingle sets, since the second round has to start from
        // what the first one stored.
        d->SetModifyIndex(QString::number(c.index - 1));
        ASSERT_TRUE(d->LoadInstruction());
        // Needed for the check that follows: in a dialog not yet shown, isVisible is false for the
        // end date whatever the parameter says.
        d->show();
        EXPECT_FALSE(d->kwEndDate->isVisible());
        WhenModal([](QWidget* box) { testing_support::CloseBox(box); });  // "修改指令成功"
        d->BtnYes->click();
        ASSERT_EQ(d->result(), int(mrOk));
        EXPECT_EQ(d->chkIsNextDay->isChecked(), c.nextDay);
        // At 10:00 the expected end is today with flag 0; at 16:00 it is one trade day on with
        // flag 1. The trade calendar gives the day, so weekends and holidays are stepped over.
        const int end = c.nextDay ? orders::OffsetTradeDate(today, 1, QStringLiteral("1"), 1) : today;
        EXPECT_EQ(Scalar(QStringLiteral("select l_end_date || '|' || c_nextday_trade from tinstruction where "
                                        "l_daily_instruction_no = 910001 and l_index_daily_modify = %1")
                             .arg(c.index))
                      .toString(),
                  QStringLiteral("%1|%2").arg(end).arg(c.nextDay ? 1 : 0));
    }
}

// OK sends the new price and amount as the instruction's next version through the service,
// raises the event once with kind "3" and the new index, and the latest trader gets "1019".
TEST_F(InstrModifyDesk, ASingleModifyGoesThroughAndTellsTheTrader)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"),
         QStringLiteral("tsysparameter"));
    // The subscription has to stand before the modify is sent, because the notice is pushed as
    // part of the send.
    HearTrader();
    auto d = LoadSingle(910001);
    ASSERT_TRUE(d->LoadInstruction());
    d->edtPrice->setText(QStringLiteral("33.50"));
    // Price and amount are each followed by their rule, as when a user leaves the field, so that
    // dependent fields are up to date before OK.
    ASSERT_TRUE(d->edtPriceValidate());
    d->edtAmount->setText(QStringLiteral("12000"));
    ASSERT_TRUE(d->edtAmountValidate());
    // Armed before the click, which returns only when the success box has been answered.
    WhenModal([](QWidget* box) { testing_support::CloseBox(box); });  // "修改指令成功"
    d->BtnYes->click();
    EXPECT_EQ(d->result(), int(mrOk));
    ASSERT_EQ(modified_.calls, 1);
    EXPECT_EQ(modified_.kind, QStringLiteral("3"));
    EXPECT_EQ(modified_.head.l_daily_instruction_no, 910001);
    EXPECT_EQ(modified_.head.l_index_daily_modify, 2);
    // The reason given to SetModifyReason travels in vc_external_no of the record sent; the stored
    // instruction holds it in vc_modify_reason, which is queried below.
    EXPECT_EQ(modified_.head.vc_external_no, QStringLiteral("调价"));
    // The price is stored as a number, so 33.50 reads back as 33.5.
    EXPECT_EQ(Scalar(QStringLiteral("select l_amount || '@' || en_price1 from tinstructionstock where "
                                    "l_daily_instruction_no = 910001 and l_index_daily_modify = 2"))
                  .toString(),
              QStringLiteral("12000@33.5"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_modify_reason from tinstruction where l_daily_instruction_no = 910001 "
                                    "and l_index_daily_modify = 2"))
                  .toString(),
              QStringLiteral("调价"));
    // The notice arrives through the event loop, after the click has returned. The whole list is
    // then compared, so a second message already received would fail the test too.
    ASSERT_TRUE(WaitHeard(1));
    EXPECT_EQ(heard_, QStringList{QStringLiteral("l_operator_no=2|910001指令已修改")});
}

// The exchange window's desk, as the menu reaches it: "修改" of a multi-security version asks the
// reason and opens the window this library installs, loaded with that version.
TEST_F(InstrModifyDesk, TheExchangeDeskOpensTheMultiModifyWindow)
{
    instructions::TfrmExchangeInstr w;
    w.pgcMgnt->setCurrentWidget(w.tsMgnt);
    w.show();
    instructions::mgnt::TfrmInstrMgnt* desk = w.InstrMgnt();
    ASSERT_NE(desk, nullptr);
    // Puts the list's cursor on the multi-security instruction, the record that the modify button
    // works on.
    ASSERT_TRUE(desk->kwqryInstrInfo->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO"), 970001));
    QString caption, instruction;
    int rows = 0;
    // Two modal windows follow each other within one click. The hook for the modify window is
    // armed inside the hook for the reason, while the reason is still open, because closing the
    // reason lets the click run on to the next window at once.
    WhenModal([&](QWidget* reason) {
        EXPECT_EQ(reason->windowTitle(), QStringLiteral("修改原因"));
        WhenModal(
            [&](QWidget* window) {
                // If some other window came, the three variables would keep their empty values and
                // the checks after the click would fail. The window is closed in either case, or
                // the click would never return.
                if (auto* m = qobject_cast<TfrmMultiInstrModify*>(window)) {
                    caption = m->windowTitle();
                    instruction = m->InstructionNo();
                    rows = m->kwqryInstrStocks->RecordCount();
                }
                window->close();
            },
            reason);
        testing_support::CloseBox(reason);
    });
    // Returns only after both windows are closed, so the captured values are complete from here
    // on.
    desk->btnModify->click();
    EXPECT_EQ(caption, QStringLiteral("指令修改"));
    EXPECT_EQ(instruction, QStringLiteral("970001"));
    EXPECT_EQ(rows, 2);
}

// ---------------------------------------------------------------- multi-security modify

TEST_F(InstrModifyDesk, TheMultiWindowCellsFollowTheirRules)
{
    // Prepares the FixedPriceMode row of the table: with this mode a price of 0 is refused, while
    // an ordinary price such as 7.90 is still accepted.
    Exec(QStringLiteral("update tstockinfo set c_price_mode = '1' where vc_inter_code = '600000SS'"),
         QStringLiteral("tstockinfo"));
    auto w = LoadMulti();
    ASSERT_EQ(w->kwqryInstrStocks->RecordCount(), 2);
    const QStringList titles = testing_support::ShownTitles(w->dbgdStocks);
    EXPECT_TRUE(titles.contains(QStringLiteral("指令数量"))) << titles.join(QLatin1Char(',')).toStdString();
    // Combination 111 has nothing entrusted, and 121 has 300 entrusted out of an amount of 2000.
    // The rules differ on just that, so most cases name the row they need.
    const int free = RowOf(w.get(), 111), entrusted = RowOf(w.get(), 121);
    ASSERT_GT(free, 0);
    ASSERT_GT(entrusted, 0);
    // The cases share one window and run in order, so each starts from what the earlier ones left.
    // 250 is cut to 200, and that 200 is what the later refusals must leave alone. Unticking the
    // free row does not stop its price from being changed afterwards. An empty box text with
    // accepted false means the entry is dropped silently.
    const struct {
        const char* name;
        int row;
        char cell;  // a amount, p price, c tick
        const char* text;
        const char* box;
        bool accepted;
        const char* field;
        const char* after;
    } cases[] = {
        {"CutToTheUnit", free, 'a', "250", "", true, "L_AMOUNT", "200"},
        {"BelowEntrusted", entrusted, 'a', "200", "数量需要大于已委托数量", false, "L_AMOUNT", "2000"},
        {"EqualToEntrusted", entrusted, 'a', "300", "", true, "L_AMOUNT", "300"},
        {"NegativeIgnored", free, 'a', "-5", "", false, "L_AMOUNT", "200"},
        {"NotANumber", free, 'a', "x", "请输入正确的指令数量！", false, "L_AMOUNT", "200"},
        {"UntickEntrusted", entrusted, 'c', "0", "当前指令已有委托数据，不能撤销！", false, "C_CHECK", "1"},
        {"UntickFree", free, 'c', "0", "", true, "C_CHECK", "0"},
        {"FixedPriceMode", free, 'p', "0", "证券的价格模式为固定价格", false, "EN_PRICE1", "7.85"},
        {"NegativePrice", free, 'p', "-5", "", false, "EN_PRICE1", "7.85"},
        {"OffTheTick", free, 'p', "7.851", "指令价格必须为最小价差的整数倍！", false, "EN_PRICE1", "7.85"},
        {"NewPrice", free, 'p', "7.90", "", true, "EN_PRICE1", "7.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromLatin1(c.text);
        ExpectBox(
            [&] {
                return c.cell == 'a'   ? w->SetAmountText(c.row, text)
                       : c.cell == 'p' ? w->SetPriceText(c.row, text)
                                       : w->SetCheckText(c.row, text);
            },
            QString::fromUtf8(c.box), c.accepted);
        // Checked after refusals too, where the cell must still hold its former value. Prices
        // compare as plain numbers, so 7.90 reads 7.9.
        EXPECT_EQ(Cell(w.get(), c.row, c.field).toString(), QString::fromLatin1(c.after));
    }
    // The grid's editor goes through the same rules.
    {
        // The setters above were called directly. This block types into the grid instead, to show
        // that the view's editor reaches the same fields.
        w->show();
        int amount = -1;
        // The column is found by its title, so the test does not depend on the order of the
        // columns.
        for (int c = 0; c < w->dsInstrStocks->columnCount(); ++c)
            if (w->dsInstrStocks->headerData(c, Qt::Horizontal).toString() == QStringLiteral("指令数量"))
                amount = c;
        // Record numbers start at 1 and model rows at 0, hence the minus one.
        const QModelIndex cell = w->dsInstrStocks->index(free - 1, amount);
        w->dbgdStocks->setCurrentIndex(cell);
        w->dbgdStocks->edit(cell);
        auto* editor = w->dbgdStocks->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("300"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits the editor queued
        EXPECT_EQ(Cell(w.get(), free, "L_AMOUNT").toString(), QStringLiteral("300"));
        // Puts back the amount of 200 that the balance check below counts on: 200 × 7.90 = 1580.
        ASSERT_TRUE(w->SetAmountText(free, QStringLiteral("200")));
    }
    // The balance follows amount and price.
    EXPECT_DOUBLE_EQ(Cell(w.get(), free, "EN_BALANCE").toDouble(), 200 * 7.90);
}

// A price of 0 makes a market price, its balance at the row's initial price; every row priced
// 0 at load is valued at what its balance says.
TEST_F(InstrModifyDesk, APriceOfZeroKeepsTheRowsValue)
{
    // Sets the price of both rows to 0 before the load while their balances stay, so the window
    // can learn a row's price only from its balance.
    Exec(QStringLiteral("update tinstructionstock set en_price1 = 0 where l_daily_instruction_no = 970001"),
         QStringLiteral("tinstructionstock"));
    auto w = LoadMulti();
    const int first = RowOf(w.get(), 111), second = RowOf(w.get(), 121);
    // The row is cut from 2000 to 1000 and must be worth 7850. With the stored price of 0 the
    // balance would fall to nothing.
    ASSERT_TRUE(w->SetAmountText(second, QStringLiteral("1000")));
    EXPECT_DOUBLE_EQ(Cell(w.get(), second, "EN_BALANCE").toDouble(), 1000 * 7.85);
    // Accepted here, unlike in the cell table, because this test does not set the security's fixed
    // price mode.
    ASSERT_TRUE(w->SetPriceText(first, QStringLiteral("0")));
    EXPECT_EQ(Cell(w.get(), first, "C_PRICE_TYPE").toString(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(Cell(w.get(), first, "EN_BALANCE").toDouble(), 1000 * 7.85);
}

// Each of the four entrust directions is written to the stored row and read again into the same
// window. The price must then be refused even though 7.90 is an otherwise valid price for this
// row.
TEST_F(InstrModifyDesk, PledgeConversionAndPutRowsKeepTheirPrice)
{
    auto w = LoadMulti();
    for (const char* dir : {"U", "T", "A", "B"}) {
        SCOPED_TRACE(dir);
        Exec(QStringLiteral("update tinstructionstock set c_entrust_direction = '%1' where l_daily_instruction_no = 970001 "
                            "and l_basecombi_id = 111")
                 .arg(QLatin1String(dir)),
             QStringLiteral("tinstructionstock"));
        // Without reading the rows again the window would still hold the direction of the round
        // before.
        w->QueryInstrStocks();
        ExpectBox([&] { return w->SetPriceText(RowOf(w.get(), 111), QStringLiteral("7.90")); },
                  QStringLiteral("不能修改指令价格"), false);
    }
}

// A dealt row refuses amount and price.
TEST_F(InstrModifyDesk, ADealtRowRefusesChanges)
{
    // Only the row of combination 111 is marked as dealt. Both setters are tried with values that
    // would otherwise pass, so the refusal can come only from the status.
    Exec(QStringLiteral("update tinstructionstock set c_deal_execute_status = '3' where l_daily_instruction_no = 970001 "
                        "and l_basecombi_id = 111"),
         QStringLiteral("tinstructionstock"));
    auto w = LoadMulti();
    const int row = RowOf(w.get(), 111);
    ExpectBox([&] { return w->SetAmountText(row, QStringLiteral("500")); },
              QStringLiteral("当前指令已成交完成，不能进行指令修改操作！"), false);
    ExpectBox([&] { return w->SetPriceText(row, QStringLiteral("7.90")); },
              QStringLiteral("当前指令已成交完成，不能进行指令修改操作！"), false);
}

// Without a row with amount nothing is sent; a trial checks and never closes; a real send of
// one row puts its account in the record and closes with the event of kind "5".
TEST_F(InstrModifyDesk, TheMultiModifySendsTheRowsWithAmount)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"),
         QStringLiteral("tsysparameter"));
    auto w = LoadMulti();
    const int free = RowOf(w.get(), 111), entrusted = RowOf(w.get(), 121);
    // Allowed because nothing is entrusted against this row; the row of 121 could not be unticked.
    ASSERT_TRUE(w->SetCheckText(free, QStringLiteral("0")));
    // Only the entrusted row is left ticked: the instruction changes one row.
    ASSERT_TRUE(w->SetAmountText(entrusted, QStringLiteral("300")));
    // With no box expected, a warning from the trial would be caught by TBoxLogger and fail the
    // test.
    ExpectBox([&] { return w->RunRiskTrial(); }, QString(), true);
    EXPECT_EQ(modified_.calls, 0);
    // Still 0, so the trial has neither accepted nor closed the window. With no event raised and
    // one stored version below, it has left no trace, and the real send can follow in the same
    // window.
    EXPECT_EQ(w->result(), 0);
    const int before =
        Scalar(QStringLiteral("select count(*) from tinstruction where l_daily_instruction_no = 970001")).toInt();
    EXPECT_EQ(before, 1);
    WhenModal([](QWidget* box) { testing_support::CloseBox(box); });  // "修改指令成功"
    w->btnOkClick();
    EXPECT_EQ(w->result(), int(mrOk));
    ASSERT_EQ(modified_.calls, 1);
    EXPECT_EQ(modified_.kind, QStringLiteral("5"));
    EXPECT_EQ(modified_.head.l_index_daily_modify, 2);
    // The unticked row is left out of what is sent, although it still has an amount.
    ASSERT_EQ(modified_.stocks.size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select l_fund_id || ':' || l_basecombi_id || ':' || l_group_id || ':' || "
                                    "c_instruction_type from tinstruction where l_daily_instruction_no = 970001 and "
                                    "l_index_daily_modify = 2"))
                  .toString(),
              QStringLiteral("1:121:-100:3"));
}

TEST_F(InstrModifyDesk, NoRowWithAmountSendsNothing)
{
    auto w = LoadMulti();
    // Zeroes the amounts in the dataset itself. SetAmountText would refuse 0 for the row of 121,
    // which has 300 entrusted.
    for (int r = 1; r <= w->kwqryInstrStocks->RecordCount(); ++r) {
        w->kwqryInstrStocks->SetRecNo(r);
        w->kwqryInstrStocks->Edit();
        w->kwqryInstrStocks->FieldByName(QStringLiteral("L_AMOUNT")).SetValue(0);
        w->kwqryInstrStocks->Post();
    }
    // Only the check before sending is run, so the refusal shown here comes from the window and
    // not from the service.
    ExpectBox([&] { return w->CheckModifyRows(); }, QStringLiteral("请选择有指令数量的账户"), false);
}

// The service itself refuses a line below what is entrusted against it.
TEST_F(InstrModifyDesk, TheServiceRefusesAnAmountBelowTheEntrusted)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"),
         QStringLiteral("tsysparameter"));
    auto w = LoadMulti();
    const int entrusted = RowOf(w.get(), 121);
    // Past the window's own rule, as another client could send it.
    w->kwqryInstrStocks->SetRecNo(entrusted);
    w->kwqryInstrStocks->Edit();
    // 200 is below the 300 entrusted. SetAmountText would stop it, so the value goes straight into
    // the dataset and the service has to be the one that says no.
    w->kwqryInstrStocks->FieldByName(QStringLiteral("L_AMOUNT")).SetValue(200);
    w->kwqryInstrStocks->Post();
    ExpectBox([&] { return w->SendModify(false); }, QStringLiteral("不能小于已委托的数量[300]"), false);
    // Still the original version alone: the refused modify has stored nothing.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinstruction where l_daily_instruction_no = 970001")).toInt(), 1);
}

// ---------------------------------------------------------------- single instruction dialog

// After an issue the dialog stays, the event came once, and the entry is cleared for the
// next one: the remark too, though it was locked.
TEST_F(InstrModifyDesk, TheDialogStaysOpenForTheNextInstruction)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"),
         QStringLiteral("tsysparameter"));
    TfrmSingleInstrModel d;
    int issued = 0;
    QString kind;
    // The handler only counts and keeps the kind. A count of exactly 1 after the click shows that
    // clearing the entry for the next instruction raises no second event.
    d.OnInstructionIssued = [&](const orders::IN_DAILYDIRECT&, const std::vector<orders::IN_DAILYSTOCK>&, const QString& k,
                                int) {
        ++issued;
        kind = k;
    };
    EXPECT_EQ(d.LockSectionName(), QStringLiteral("TfrmSingleInstrModel"));
    EXPECT_TRUE(d.btnRiskCheck->isHidden());
    // Account, unit, security, price and amount are filled from the top down, each followed by its
    // rule, in the order a user would go. The rules of later fields may rely on what the earlier
    // ones have set.
    d.fmFund->SetValue(QStringLiteral("1"));
    ASSERT_TRUE(d.fmFundValidate());
    d.bcasset->SetValue(QStringLiteral("11"));
    ASSERT_TRUE(d.bcassetValidate());
    d.BcStockCode->SetInterCode(QStringLiteral("600036SS"));
    ASSERT_TRUE(d.BcStockCodeValidate());
    d.edtPrice->setText(QStringLiteral("33.60"));
    ASSERT_TRUE(d.edtPriceValidate());
    d.edtAmount->setText(QStringLiteral("1000"));
    ASSERT_TRUE(d.edtAmountValidate());
    // 1000 × 33.60.
    EXPECT_EQ(d.edtBalance->text(), QStringLiteral("33600.00"));
    // Set from code, which the lock does not prevent. The text has to be there so that its
    // clearing after the issue can be seen.
    d.edtSummary->setText(QStringLiteral("留待下一笔"));
    ASSERT_EQ(d.sbSummary->text(), QStringLiteral("解锁"));  // the remark starts locked
    // No hook is armed, so a successful issue must show no box; TBoxLogger would fail one.
    d.BtnYes->click();
    EXPECT_EQ(issued, 1);
    EXPECT_EQ(kind, QStringLiteral("1"));
    // 0 means the dialog was not closed. Security, amount and remark are emptied, while account
    // and unit stay, ready for another instruction on the same unit.
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.BcStockCode->GetInterCode().isEmpty());
    EXPECT_TRUE(d.edtAmount->text().isEmpty());
    EXPECT_TRUE(d.edtSummary->text().isEmpty());
    EXPECT_EQ(d.fmFund->GetValue(), QStringLiteral("1"));
    EXPECT_EQ(d.bcasset->GetValue(), QStringLiteral("11"));
}

// Closed by its owner going down while the price has the focus: the edit leaving as it goes
// must not run the half-destroyed dialog's price rule.
TEST_F(InstrModifyDesk, TheDialogGoesDownWithAFocusedField)
{
    // Held by pointer so that the test can destroy it at a chosen moment, while the field still
    // has the focus.
    auto d = std::make_unique<TfrmSingleInstrModel>();
    d->show();
    d->activateWindow();
    d->edtPrice->setFocus();
    // A price the rule refuses. If the rule ran during destruction it would put up a box, which
    // makes the mistake visible.
    d->edtPrice->setText(QStringLiteral("-1"));
    QCoreApplication::processEvents();
    // Without the focus the destruction below would not send the edit any focus loss, and the test
    // would prove nothing, so this is asserted.
    ASSERT_TRUE(d->edtPrice->hasFocus());
    d.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no refusal shown";
}

// ---------------------------------------------------------------- dialog rows

// Where the shown dialog put its widgets, in its own coordinates; a hidden one has no place.
struct TPlaces {
    int height = 0;
    // Visible widgets only, so being absent from this map is what counts as hidden.
    std::map<QString, QRect> at;
    std::map<QString, QRect> text;  // where a label's text stands
    // An absent widget gives a null rectangle, whose top is 0 like that of a real widget at the
    // upper edge. Use Shown to ask whether a widget is there.
    QRect operator[](const char* Name) const
    {
        const auto it = at.find(QString::fromLatin1(Name));
        return it == at.end() ? QRect() : it->second;
    }
    bool Shown(const char* Name) const { return at.count(QString::fromLatin1(Name)) > 0; }
};

// Pending events are handled first so that the layout has settled before anything is measured. The
// dialog must already be shown, or no widget counts as visible.
TPlaces PlacesOf(QWidget* Dialog)
{
    QCoreApplication::processEvents();
    TPlaces p;
    p.height = Dialog->height();
    for (QWidget* w : Dialog->findChildren<QWidget*>())
        if (w->isVisible() && !w->objectName().isEmpty()) {
            // Mapped into the dialog's coordinates, since the widgets sit in different panels and
            // their own positions could not be compared.
            p.at[w->objectName()] = QRect(w->mapTo(Dialog, QPoint(0, 0)), w->size());
            // For a label the place of its text is worked out as well, from its alignment and
            // font. Labels of different widths can thus be compared by where their words end.
            if (auto* l = qobject_cast<QLabel*>(w))
                p.text[w->objectName()] = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                                              l->fontMetrics().size(0, l->text()), l->contentsRect())
                                              .translated(l->mapTo(Dialog, QPoint(0, 0)));
        }
    return p;
}

// The ratio shares the amount's row: by ratio, the dialog grows no taller and shows the ratio beside
// the amount, whole.
TEST_F(InstrModifyDesk, TheRatioSharesTheAmountsRow)
{
    TfrmSingleInstrModel d;
    d.show();
    d.cboTargetType->SetValue(QStringLiteral("1"));
    // Called by hand after the value is set, so the rows are rearranged for the new target type
    // whether or not SetValue raises a change.
    d.cboTargetTypeChange();
    QApplication::processEvents();
    ASSERT_FALSE(d.edtRatio->isVisible()) << "by amount";
    // The height by amount is the measure for both switches: it must be the same by ratio and
    // again after going back.
    const int height = d.height();
    d.cboTargetType->SetValue(QStringLiteral("3"));
    d.cboTargetTypeChange();
    QApplication::processEvents();
    ASSERT_TRUE(d.edtRatio->isVisible());
    const auto on = [&d](QWidget* w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
    EXPECT_EQ(on(d.edtRatio).top(), on(d.edtAmount).top());
    EXPECT_GT(on(d.edtRatio).left(), on(d.stxAmountUnit).right()) << "beside the amount, not over it";
    // Checked on the unit label at the right end of the ratio, so that nothing of the group is cut
    // off.
    EXPECT_TRUE(d.rect().contains(on(d.stxRatioUnit))) << "the dialog widened for it";
    EXPECT_EQ(d.height(), height);
    d.cboTargetType->SetValue(QStringLiteral("1"));
    d.cboTargetTypeChange();
    QApplication::processEvents();
    EXPECT_FALSE(d.edtRatio->isVisible());
    EXPECT_EQ(d.height(), height);
}

struct DialogRowsCase {
    const char* name;
    const char* setup;  // on the demo desk, between the dialog as it was and as it is
    bool modify;        // the modify dialog of 910001, else the single instruction dialog
    const char* word;
    // Positive when the dialog has lost height. The value is for the whole dialog; a single panel
    // may shrink by a different amount, as in the scheme case.
    int shorter;  // the dialog's height, as it was less as it is
    std::function<void(const TPlaces& was, const TPlaces& is)> check;
};

class DialogRows : public InstrModifyDesk, public ::testing::WithParamInterface<DialogRowsCase> {
protected:
    // Builds a new dialog on each call, so that it takes up the parameters as they stand at that
    // moment. Word affects only the modify dialog; the single instruction dialog is built without
    // it.
    TPlaces Shown(const QString& Word)
    {
        std::unique_ptr<TfrmSingleInstrModel> d;
        if (GetParam().modify) {
            auto m = LoadSingle(910001, Word);
            EXPECT_TRUE(m->LoadInstruction());
            d = std::move(m);
        } else {
            d = std::make_unique<TfrmSingleInstrModel>();
        }
        d->show();
        TPlaces p = PlacesOf(d.get());
        // Equal minimum and maximum sizes mean the user cannot resize it, so the heights compared
        // later are the dialog's own choice.
        EXPECT_EQ(d->minimumSize(), d->maximumSize()) << "a fixed dialog";
        d->hide();
        return p;
    }
};

// The same dialog before and after one change: rows close up by their pitch, the rows below
// follow, and the dialog is as much shorter as its rows say.
TEST_P(DialogRows, CloseUpAndTheDialogFollows)
{
    const DialogRowsCase& c = GetParam();
    // Trader and end date shown to begin with.
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70014, '0'), (60513, '1')"),
         QStringLiteral("tsysparameter"));
    // Taken before the setup of the case runs and with the ordinary wording, so that both the data
    // and the word may be what changes. The scheme case has no setup and differs by its word
    // alone.
    const TPlaces was = Shown(QStringLiteral("指令"));
    for (const QString& statement : QString::fromUtf8(c.setup).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Exec(statement, QStringLiteral("tsysparameter,topfundright,tcompanyinfo"));
    const TPlaces is = Shown(QString::fromUtf8(c.word));
    ASSERT_TRUE(was.Shown("edtSummary") && is.Shown("edtSummary"));
    EXPECT_EQ(was.height - is.height, c.shorter);
    // Called without a test for null, so each case here must bring a check, unlike in SingleLoad.
    c.check(was, is);
}

const char kNoTrader[] = "update tsysparameter set vc_value = '1' where l_serial_no = 70014";
const char kNoEndDate[] = "update tsysparameter set vc_value = '0' where l_serial_no = 60513";
// The two single settings joined by a semicolon, which the test splits into two statements.
const char kBothHidden[] = "update tsysparameter set vc_value = '1' where l_serial_no = 70014;"
                           "update tsysparameter set vc_value = '0' where l_serial_no = 60513";

// A hidden widget yields 0 here. The cases therefore use ExpectHidden for what is gone and compare
// tops for what is left.
int Top(const TPlaces& p, const char* Name)
{
    return p[Name].top();
}

void ExpectHidden(const TPlaces& p, std::initializer_list<const char*> Names)
{
    for (const char* n : Names)
        EXPECT_FALSE(p.Shown(n)) << n;
}

// The numbers follow from the rows. Hiding trader or end date takes 27, yet hiding both also takes
// 27 and not 54, since the remark moves up one row only. Account and unit rows are 25 each, so
// losing both takes 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogRows,
    ::testing::Values(
        DialogRowsCase{"TraderHidden", kNoTrader, false, "指令", 27,
                       [](const TPlaces& was, const TPlaces& is) {
                           ExpectHidden(is, {"lblOpNo", "BcTradeOp1", "btnOpNo"});
                           EXPECT_EQ(Top(is, "kwEndDate"), Top(was, "BcTradeOp1")) << "the end date in the trader's place";
                           EXPECT_EQ(Top(is, "lbl1"), Top(was, "lblOpNo"));
                           EXPECT_EQ(Top(is, "edtSummary"), Top(was, "kwEndDate")) << "the remark on the end date's row";
                           EXPECT_EQ(Top(is, "pnlBtns"), Top(was, "pnlBtns") - 27);
                       }},
        DialogRowsCase{"EndDateHidden", kNoEndDate, false, "指令", 27,
                       [](const TPlaces& was, const TPlaces& is) {
                           ExpectHidden(is, {"lbl1", "kwEndDate", "btnLockEndDate"});
                           EXPECT_EQ(Top(is, "BcTradeOp1"), Top(was, "BcTradeOp1"));
                           EXPECT_EQ(Top(is, "edtSummary"), Top(was, "kwEndDate"));
                           EXPECT_EQ(Top(is, "lblSummary"), Top(was, "lbl1"));
                           EXPECT_EQ(Top(is, "pnlBtns"), Top(was, "pnlBtns") - 27);
                       }},
        DialogRowsCase{"BothHidden", kBothHidden, false, "指令", 27,
                       [](const TPlaces& was, const TPlaces& is) {
                           ExpectHidden(is, {"lblOpNo", "BcTradeOp1", "btnOpNo", "lbl1", "kwEndDate", "btnLockEndDate"});
                           EXPECT_EQ(Top(is, "edtSummary"), Top(was, "edtSummary") - 27) << "one row up only";
                           EXPECT_EQ(Top(is, "pnlBtns"), Top(was, "pnlBtns") - 27);
                       }},
        DialogRowsCase{
            "SchemeWording", "", true, "方案", 28,
            [](const TPlaces& was, const TPlaces& is) {
                ExpectHidden(is, {"lblOpNo", "BcTradeOp1", "btnOpNo"});
                // The panel loses 30 while the dialog as a whole loses 28; both numbers are fixed
                // by this case, so a change to one needs a look at the other.
                EXPECT_EQ(was["pnlother"].height() - is["pnlother"].height(), 30);
                EXPECT_EQ(Top(is, "edtSummary"), Top(was, "BcTradeOp1")) << "the remark in the trader's place";
                EXPECT_EQ(is["edtSummary"].left(), was["BcTradeOp1"].left());
                EXPECT_EQ(is["edtSummary"].width(), was["BcTradeOp1"].width() - 1);
                // Compares where the words end and not the label widgets, whose widths may differ.
                EXPECT_EQ(is.text.at(QStringLiteral("lblSummary")).right(), was.text.at(QStringLiteral("lblOpNo")).right())
                    << "labels right-aligned";
                EXPECT_EQ(Top(is, "BtnYes"), Top(is, "edtSummary")) << "OK level with the remark";
                EXPECT_EQ(Top(is, "btnNo"), Top(is, "edtSummary"));
                EXPECT_GT(is["btnNo"].left(), is["edtSummary"].right());
                EXPECT_EQ(Top(is, "kwEndDate"), Top(was, "kwEndDate")) << "the end date keeps its row";
            }},
        DialogRowsCase{"AccountModeOne", "update tcompanyinfo set c_account_mode = '1' where l_company_no = 1", true, "指令",
                       25,
                       [](const TPlaces& was, const TPlaces& is) {
                           ExpectHidden(is, {"bcasset", "btnLockAsset"});
                           EXPECT_EQ(was["pnlBaseInput"].height() - is["pnlBaseInput"].height(), 25);
                           EXPECT_EQ(Top(is, "BcStockCode"), Top(was, "bcasset")) << "the security on the unit's row";
                           EXPECT_EQ(Top(is, "fmEntrustDirection") - Top(is, "BcStockCode"), 50);
                           EXPECT_EQ(Top(is, "edtSummary"), Top(was, "edtSummary") - 25);
                       }},
        DialogRowsCase{"OneAccountOneUnit", "delete from topfundright where l_operator_no = 5 and l_fund_id <> 2", false,
                       "指令", 50,
                       [](const TPlaces& was, const TPlaces& is) {
                           // Only account 2 remains for the operator, and it has one unit. There
                           // is nothing to choose in either row, so both go and the security moves
                           // up by 2 × 25.
                           ExpectHidden(is, {"fmFund", "btnLockAccount", "bcasset", "btnLockAsset"});
                           EXPECT_EQ(Top(is, "BcStockCode"), Top(was, "BcStockCode") - 50);
                           EXPECT_EQ(Top(is, "fmEntrustDirection"), Top(was, "fmEntrustDirection") - 50);
                       }},
        DialogRowsCase{"OneAccountTwoUnits", "delete from topfundright where l_operator_no = 5 and l_fund_id <> 1", false,
                       "指令", 25,
                       [](const TPlaces& was, const TPlaces& is) {
                           // Only account 1 remains, but it has two units, so the unit row stays
                           // and takes the place of the account row.
                           ExpectHidden(is, {"fmFund", "btnLockAccount"});
                           EXPECT_EQ(Top(is, "bcasset"), Top(was, "fmFund"));
                           EXPECT_EQ(Top(is, "BcStockCode"), Top(was, "BcStockCode") - 25);
                           EXPECT_EQ(Top(is, "fmEntrustDirection"), Top(was, "fmEntrustDirection") - 25);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- reason dialog

TEST_F(InstrModifyDesk, TheReasonDialogRemembersTextsPerPurpose)
{
    const auto stored = [](const QString& key) {
        QString v;
        ReadMainLayoutValue(QStringLiteral("TReason"), key, QStringLiteral("<none>"), v);
        return v;
    };
    {
        TfrmEditReason d;
        // Called by hand because the dialog is not shown here; it fills the list from what is
        // stored.
        d.FormShow();
        EXPECT_EQ(d.cboReason->count(), 1);  // nothing stored: one empty entry
        // The second "a" and the empty text must not be added, so four presses leave two entries,
        // stored as "a^b".
        for (const char* t : {"a", "b", "a", ""}) {
            d.displayreason->setText(QString::fromLatin1(t));
            d.SpeedButton1Click();
        }
        EXPECT_EQ(stored(QStringLiteral("修改原因:")), QStringLiteral("a^b"));
        // The second button removes the text in the edit from the remembered ones, so "a^b"
        // becomes "b".
        d.displayreason->setText(QStringLiteral("a"));
        d.SpeedButton2Click();
        EXPECT_EQ(stored(QStringLiteral("修改原因:")), QStringLiteral("b"));
        d.displayreason->setText(QStringLiteral("c"));
        d.SpeedButton2Click();  // not remembered: nothing
        EXPECT_EQ(stored(QStringLiteral("修改原因:")), QStringLiteral("b"));
        d.reject();  // the store keeps what was added
    }
    EXPECT_EQ(stored(QStringLiteral("修改原因:")), QStringLiteral("b"));
    {
        TfrmEditReason d;
        // The label doubles as the storage key. The dialog above was given none and stored under
        // its default 修改原因:, so this one starts with an empty list although "b" is remembered
        // there.
        d.SetLabel(QStringLiteral("撤销原因:"));
        d.FormShow();
        EXPECT_EQ(d.cboReason->count(), 1);
        // Contains the separator of the stored list on purpose. It is saved as it stands, and it
        // is only on the next load that it falls apart into "x" and "y".
        d.displayreason->setText(QStringLiteral("x^y"));
        d.SpeedButton1Click();
        d.displayreason->setText(QStringLiteral("b"));
        d.SpeedButton2Click();  // another purpose's text
        EXPECT_EQ(stored(QStringLiteral("撤销原因:")), QStringLiteral("x^y"));
        EXPECT_EQ(stored(QStringLiteral("修改原因:")), QStringLiteral("b"));
    }
    TfrmEditReason again;
    again.SetLabel(QStringLiteral("撤销原因:"));
    again.FormShow();
    EXPECT_EQ(again.cboReason->count(), 2);  // "^" in a text comes back as two
    again.displayreason->setText(QStringLiteral("x"));
    again.SpeedButton2Click();
    EXPECT_EQ(stored(QStringLiteral("撤销原因:")), QStringLiteral("y"));
    again.displayreason->setText(QStringLiteral("y"));
    again.SpeedButton2Click();
    EXPECT_EQ(stored(QStringLiteral("撤销原因:")), QString());
}

// The reason handed back is the edit's: a remembered reason the list shows at its top while the
// edit is still empty is no reason.
TEST_F(InstrModifyDesk, AnEmptyReasonIsRefusedUnlessOptional)
{
    const struct {
        const char* name;
        bool optional;
        const char* remembered;
    } cases[] = {
        {"nothing typed", false, ""},
        {"optional", true, ""},
        {"only a remembered reason in the list", false, "季末调仓"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString label = QStringLiteral("空原因:");
        // Stores the reason through a dialog of its own, which is gone before the tested one loads
        // its list.
        if (*c.remembered) {
            TfrmEditReason keep;
            keep.SetLabel(label);
            keep.FormShow();
            keep.displayreason->setText(QString::fromUtf8(c.remembered));
            keep.SpeedButton1Click();
        }
        TfrmEditReason d;
        d.SetLabel(label);
        d.SetReasonOptional(c.optional);
        d.FormShow();
        // Makes sure the trap is set: the list does show the remembered reason, while the edit
        // that counts is still empty.
        EXPECT_EQ(d.cboReason->currentText(), QString::fromUtf8(c.remembered));
        if (!c.optional) {
            WhenModal([](QWidget* box) {
                EXPECT_TRUE(BoxText(box).contains(QStringLiteral("修改必须输入原因!")));
                testing_support::CloseBox(box);
            });
        }
        d.accept();
        // 0 is the result a dialog starts with, so a refused accept has left it unfinished. With
        // the reason optional, the same empty edit is accepted without a box.
        EXPECT_EQ(d.result(), c.optional ? int(QDialog::Accepted) : 0);
        if (*c.remembered) {
            // Removes the remembered reason again, so that it does not stay in the stored list
            // under this label.
            d.displayreason->setText(QString::fromUtf8(c.remembered));
            d.SpeedButton2Click();
        }
    }
}

}  // namespace

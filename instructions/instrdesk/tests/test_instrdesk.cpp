// The instruction plug-in's exports as an outside caller binds them, against the demo desk's
// back office: which service and form an issue takes, versions of a modify, presets, cancels,
// the outcome box and the automatic approval; then the batch route's entries one by one.
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrissue.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "instructions/instrdesk/instrdesk.h"
#include "orders/services/risk/formjudgerisk.h"

#include "backoffice/core/backoffice.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/tuxedo.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <dlfcn.h>

#include <map>
#include <memory>

using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;
using namespace instructions;

namespace {

using DirectFn = decltype(&::InstrDirect);
using ModifyFn = decltype(&::InstrModify);
using CancelFn = decltype(&::InstrCancel);
using TmpStockFn = decltype(&::InsertTmpDailyStock);
using TmpSqlFn = decltype(&::GetTmpStockSQL);

// Lines() cycles through these with i % 4, so from the fifth line on the codes repeat. The pricing
// test relies on the first two being in this order.
const char* const kCodes[] = {"600000SS", "600009SS", "600016SS", "600028SS"};

// Fixture that loads the built plug-in and calls its exports through function pointers, as a host
// program would. Tests drive the calls with Head(), Lines() and Direct(), then check the back
// office's tables and its journal of service calls.
class InstrDeskTest : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        // The path starts from the test program's own directory, so the working directory does not
        // matter. RTLD_NOW makes an unresolved function fail here and not in the middle of a test;
        // RTLD_LOCAL keeps the plug-in's symbols out of the lookup for libraries loaded later.
        lib_ = dlopen(
            (QCoreApplication::applicationDirPath() + QStringLiteral("/libinstrdesk.so")).toLocal8Bit().constData(),
            RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
        direct_ = Bind<DirectFn>("InstrDirect");
        modify_ = Bind<ModifyFn>("InstrModify");
        cancel_ = Bind<CancelFn>("InstrCancel");
        tmpStock_ = Bind<TmpStockFn>("InsertTmpDailyStock");
        tmpSql_ = Bind<TmpSqlFn>("GetTmpStockSQL");
        // The business date comes from the back office and not from the clock, as an integer in
        // yyyyMMdd form. Head() uses it for both ends of the instruction.
        today_ = Scalar(QStringLiteral("select l_business_date from tfundinfo where l_fund_id = 1")).toInt();
        // Done last, so that the first BatchCalls() in a test does not report traffic from the
        // set-up.
        bo_.office().journal().clear();
    }
    template <typename F>
    F Bind(const char* name)
    {
        // dlsym returns an untyped address, so nothing checks F against the real function. Taking
        // the pointer types by decltype from the header keeps them in step with the declarations.
        auto f = reinterpret_cast<F>(dlsym(lib_, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    IN_DIRECT Head(const char* businClass = "1")
    {
        // The result is a plain one-day instruction for fund 1, from 9:30:00 to 15:00:00 (93000 to
        // 150000). Instruction number and version are not set, so it goes out as a new issue
        // unless the test fills them in.
        IN_DIRECT h;
        h.l_fund_id = 1;
        h.l_basecombi_id = 111;
        h.c_instruction_type = QStringLiteral("1");
        h.c_busin_class = QString::fromLatin1(businClass);
        h.l_begin_date = today_;
        h.l_end_date = today_;
        h.l_begin_time = 93000;
        h.l_end_time = 150000;
        h.c_judge_availablebalance = QStringLiteral("1");
        h.c_judge_availableamount = QStringLiteral("1");
        return h;
    }
    // Makes n lines of 100 each in the same fund and combination, at one price. A price of 0 marks
    // lines that still have to be priced.
    std::vector<std::unique_ptr<IN_DAILYSTOCK>> Lines(int n, double price = 8)
    {
        std::vector<std::unique_ptr<IN_DAILYSTOCK>> out;
        for (int i = 0; i < n; ++i) {
            auto s = std::make_unique<IN_DAILYSTOCK>();
            s->vc_inter_code = QString::fromLatin1(kCodes[i % 4]);
            s->c_entrust_direction = QStringLiteral("1");
            s->c_market_no = QStringLiteral("1");
            s->l_amount = 100;
            s->en_price1 = price;
            s->c_invest_type = QStringLiteral("1");
            s->l_fund_id = 1;
            s->l_basecombi_id = 111;
            out.push_back(std::move(s));
        }
        return out;
    }
    // The pointers are borrowed: lines must outlive every use of the result.
    static std::vector<IN_DAILYSTOCK*> Raw(const std::vector<std::unique_ptr<IN_DAILYSTOCK>>& lines)
    {
        std::vector<IN_DAILYSTOCK*> out;
        for (const auto& l : lines)
            out.push_back(l.get());
        return out;
    }
    int Direct(IN_DIRECT& head, const std::vector<std::unique_ptr<IN_DAILYSTOCK>>& lines, OUT_INSTRUCTION& out,
               bool preset = false, bool showSuccess = false)
    {
        const std::vector<IN_DAILYSTOCK*> raw = Raw(lines);
        // The list is passed as its highest index, so one line gives 0 and an empty list -1, the
        // same value that stands for no bonds here. Warnings may be shown, and there is no owner
        // window.
        return direct_(&head, raw.data(), int(raw.size()) - 1, nullptr, -1, out, showSuccess, nullptr, preset, 1, 0, true,
                       nullptr, nullptr, false, nullptr, QStringLiteral("1"));
    }
    // The batch services called since the last look, as "service:buffer type".
    QStringList BatchCalls()
    {
        // Looking also empties the whole journal, entries of other services included. A test that
        // needs those must read the journal itself, and one that wants to ignore earlier calls can
        // simply drop the result.
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service.startsWith(QLatin1String("bch_")))
                out << e.service + QLatin1Char(':') + QString::fromLatin1(e.bufferType);
        bo_.office().journal().clear();
        return out;
    }
    QString Versions(int no)
    {
        // Each version is written as its number followed by its status: version 1 in status 2 and
        // version 2 in status 1 give "12,21". The inner query sorts first so that the pieces are
        // joined in version order.
        return Scalar(QStringLiteral("select group_concat(l_index_daily_modify || c_instruction_status, ',') from "
                                     "(select * from tinstruction where l_daily_instruction_no = %1 "
                                     "order by l_index_daily_modify)")
                          .arg(no));
    }
    // The new-instruction pushes (1004) to the issuer, per instruction number.
    void HearAdded()
    {
        added_ = std::make_unique<TSubscribe>();
        added_->OnReceive = [this](const QString&, const QString&, TBizUnpacker* d) {
            // One push can carry several rows, and each row adds one to its instruction's count.
            // An instruction with two lines can therefore be counted twice from a single push.
            for (d->First(); !d->IsEOF(); d->Next())
                ++heard_[d->FindField("l_daily_instruction_no")->AsInteger()];
        };
        QString err;
        // The filter names operator 2, the same operator the cancel test expects to find in its
        // requests. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(added_->Subscribe(QStringLiteral("1004"), QStringLiteral("l_operator_no=2"), err)) << err.toStdString();
    }
    // Pushes come in the order they were sent: once no's is heard, every earlier one is too.
    bool WaitAdded(int no)
    {
        QElapsedTimer t;
        t.start();
        // Pushes are delivered while events are processed, so the loop has to pump them and cannot
        // just sleep. It gives up after ten seconds, and the caller sees false.
        while (heard_[no] == 0 && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return heard_[no] > 0;
    }
    std::unique_ptr<TSubscribe> added_;
    // Rows heard so far per instruction number. Reading a number that was never heard yields 0,
    // which the tests use as proof of silence.
    std::map<int, int> heard_;
    void* lib_ = nullptr;
    DirectFn direct_ = nullptr;
    ModifyFn modify_ = nullptr;
    CancelFn cancel_ = nullptr;
    TmpStockFn tmpStock_ = nullptr;
    TmpSqlFn tmpSql_ = nullptr;
    int today_ = 0;
};

TEST_F(InstrDeskTest, OneLineGoesBinaryManyLinesAsTagTextAndClassFAlwaysSingle)
{
    // Each row pairs a line count and class with the expected service and buffer type: CARRAY
    // shows the single route, STRING the batch route. The last row has two lines and still goes
    // single because of its class.
    struct Case {
        const char* what;
        int lines;
        const char* businClass;
        const char* call;
    } cases[] = {
        {"one line", 1, "1", "bch_dailydirect:CARRAY"},
        {"two lines", 2, "1", "bch_dailydirect:STRING"},
        {"two lines of class f", 2, "f", "bch_dailydirect:CARRAY"},
    };
    for (const Case& c : cases) {
        IN_DIRECT head = Head(c.businClass);
        const auto lines = Lines(c.lines);
        OUT_INSTRUCTION out;
        EXPECT_EQ(Direct(head, lines, out), 0) << c.what << ": " << out.ErrMsg.toStdString();
        // Comparing the whole list also proves that exactly one batch service was called.
        EXPECT_EQ(BatchCalls(), QStringList{QString::fromLatin1(c.call)}) << c.what;
        ASSERT_GT(out.l_daily_instruction_no, 0) << c.what;
        EXPECT_EQ(out.l_index_daily_modify, 1) << c.what;
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinstructionstock where l_daily_instruction_no = %1")
                             .arg(out.l_daily_instruction_no)),
                  QString::number(c.lines))
            << c.what;
        // The single issue leaves the risk flag empty for the caller's next issue.
        if (QByteArray(c.call).endsWith("CARRAY")) {
            EXPECT_EQ(head.c_judge_risk, QString()) << c.what;
        }
    }
}

TEST_F(InstrDeskTest, ModifyKeepsTheOldVersionAndAPresetGetsItsOwnNumber)
{
    IN_DIRECT head = Head();
    auto lines = Lines(1);
    OUT_INSTRUCTION out;
    ASSERT_EQ(Direct(head, lines, out), 0) << out.ErrMsg.toStdString();
    // The result is dropped on purpose: this empties the journal so that the next check sees the
    // modify alone.
    BatchCalls();
    const int no = out.l_daily_instruction_no;

    // The same line is reused with a new amount, and the head now names the instruction and the
    // version the change is based on.
    lines.front()->l_amount = 300;
    head.l_daily_instruction_no = no;
    head.l_index_daily_modify = 1;
    OUT_INSTRUCTION changed;
    const std::vector<IN_DAILYSTOCK*> raw = Raw(lines);
    EXPECT_EQ(modify_(&head, raw.data(), 0, nullptr, -1, changed, false, nullptr, 1, 0, true, nullptr), 0)
        << changed.ErrMsg.toStdString();
    EXPECT_EQ(BatchCalls(), QStringList{QStringLiteral("bch_dailymodify:CARRAY")});
    EXPECT_EQ(changed.l_daily_instruction_no, no);
    EXPECT_EQ(changed.l_index_daily_modify, 2);
    // The old version is kept with status 2 and the new one takes over with status 1.
    EXPECT_EQ(Versions(no), QStringLiteral("12,21"));
    // Stock lines are stored per version too: version 1 keeps its amount of 100 while version 2
    // holds 300.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_index_daily_modify || ':' || l_amount) from "
                                    "tinstructionstock where l_daily_instruction_no = %1")
                         .arg(no)),
              QStringLiteral("1:100,2:300"));

    // A stale version is refused by the back office and says so with its code.
    OUT_INSTRUCTION stale;
    // The instruction stands at version 2 by now, so a change based on version 1 comes too late.
    head.l_index_daily_modify = 1;
    EXPECT_EQ(modify_(&head, raw.data(), 0, nullptr, -1, stale, false, nullptr, 1, 0, true, nullptr), -1);
    EXPECT_EQ(stale.ErrCode, -1);
    EXPECT_TRUE(stale.ErrMsg.startsWith(QStringLiteral("(23)"))) << stale.ErrMsg.toStdString();
    BatchCalls();

    // A preset is answered in l_instruction_no, not in l_daily_instruction_no, and its lines are
    // stored in a table of their own. The limit of 50 must arrive there with the line.
    IN_DIRECT preset = Head();
    const auto presetLines = Lines(1);
    presetLines.front()->l_daily_maxamount = 50;
    OUT_INSTRUCTION issued;
    EXPECT_EQ(Direct(preset, presetLines, issued, true), 0) << issued.ErrMsg.toStdString();
    EXPECT_EQ(BatchCalls(), QStringList{QStringLiteral("bch_predirect:CARRAY")});
    ASSERT_GT(issued.l_instruction_no, 0);
    EXPECT_EQ(Scalar(QStringLiteral("select l_daily_maxamount from tpreinstructionstock where l_instruction_no = %1")
                         .arg(issued.l_instruction_no))
                  .toDouble(),
              50);
}

TEST_F(InstrDeskTest, CancelAnswersByteByOutcome)
{
    IN_DIRECT head = Head();
    const auto lines = Lines(1);
    // Two instructions are needed: a is cancelled plainly and then once more, b has the open
    // entrust inserted below.
    OUT_INSTRUCTION a, b;
    ASSERT_EQ(Direct(head, lines, a), 0) << a.ErrMsg.toStdString();
    IN_DIRECT second = Head();
    ASSERT_EQ(Direct(second, lines, b), 0) << b.ErrMsg.toStdString();
    // An entrust still open at the exchange: the cancel goes through with a warning.
    Exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                        "vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, c_entrust_status, "
                        "l_daily_instruction_no) values (990001, %1, 1, 11, 111, '600000SS', '1', '600000', '1', '2', %2)")
             .arg(today_)
             .arg(b.l_daily_instruction_no),
         QString());
    // The order of the rows matters: "again" is refused only because "plain" has already cancelled
    // the same instruction. The unknown number has no stored row, so its status reads as empty.
    struct Case {
        const char* what;
        int no;
        unsigned char result;
        const char* status;
    } cases[] = {
        {"plain", a.l_daily_instruction_no, 0, "3"},
        {"with an open entrust", b.l_daily_instruction_no, 1, "3"},
        {"again", a.l_daily_instruction_no, 255, "3"},
        {"unknown", 999999, 255, ""},
    };
    for (const Case& c : cases) {
        IN_DAILYCANCEL request;
        request.l_daily_instruction_no = c.no;
        request.l_index_daily_modify = 1;
        request.vc_cancel_reason = QStringLiteral("测试撤销");
        OUT_DAILYCANCEL reply;
        EXPECT_EQ(cancel_(&request, &reply), c.result) << c.what << ": " << reply.ErrMsg.toStdString();
        // The export fills in the operator before it calls the service, so this holds for the
        // refused requests as well.
        EXPECT_EQ(request.l_cancel_operator, 2) << c.what;
        EXPECT_EQ(
            Scalar(
                QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = %1").arg(c.no)),
            QString::fromLatin1(c.status))
            << c.what;
    }
    // Every cancel went as tag text.
    QStringList cancels;
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.service == QLatin1String("svc_dailycancel"))
            cancels << QString::fromLatin1(e.bufferType);
    // Four cases make four requests: the two refusals also came from the back office and not from
    // a check on this side.
    EXPECT_EQ(cancels, QStringList(4, QStringLiteral("STRING")));
}

TEST_F(InstrDeskTest, OutcomeBoxNamesTheInstruction)
{
    IN_DIRECT head = Head();
    const auto lines = Lines(1);
    OUT_INSTRUCTION out;
    QString text, title;
    // The handler must be in place before the issue, because the box is modal and Direct() does
    // not return until something closes it.
    WhenModal([&](QWidget* box) {
        text = BoxText(box);
        title = box->windowTitle();
        CloseBox(box);
    });
    EXPECT_EQ(Direct(head, lines, out, false, true), 0) << out.ErrMsg.toStdString();
    // One line takes the single route, whose box has its own title and wording. The box
    // InstrDirect shows after a batch is titled 提示 and would read 下达当日指令成功.
    EXPECT_EQ(title, QStringLiteral("信息提示"));
    EXPECT_TRUE(text.contains(QStringLiteral("下达成功"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("指令序号：") + QString::number(out.l_daily_instruction_no)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("浦发银行"))) << text.toStdString();
}

TEST_F(InstrDeskTest, SingleIssueEdges)
{
    // The stored column joins two flags: "10" means the balance flag is 1 and the risk flag 0.
    // Head() asks for the balance check with "1"; the instruction that begins a day later is
    // stored with 0, the one beginning today keeps 1.
    struct Case {
        const char* what;
        int beginOffset;  // days after the business date
        const char* param60102;
        const char* draft;
        bool withNumber;
        int fund;
        const char* call;
        int result;
        const char* stored;  // c_judge_availablebalance, c_judge_risk of the stored row
    } cases[] = {
        {"begins later, risk kept", 1, "1", "0", false, 1, "bch_dailydirect:CARRAY", 0, "00"},
        {"a draft with a number is issued anew", 0, "1", "2", true, 1, "bch_dailydirect:CARRAY", 0, "10"},
        {"a refused reply carries no numbers", 0, "1", "0", false, 77, "bch_dailydirect:CARRAY", -1, ""},
    };
    SetSysParam(60712, QStringLiteral("1"));
    SetSysParam(60193, QStringLiteral("0"));
    for (const Case& c : cases) {
        SetSysParam(60102, QString::fromLatin1(c.param60102));
        IN_DIRECT head = Head();
        // The offset goes through QDate because the date is only a packed number: one day after
        // 0131 has to become 0201, where plain addition would give 0132.
        head.l_begin_date = QDate::fromString(QString::number(today_), QStringLiteral("yyyyMMdd"))
                                .addDays(c.beginOffset)
                                .toString(QStringLiteral("yyyyMMdd"))
                                .toInt();
        head.l_end_date = head.l_begin_date;
        head.c_draft_flag = QString::fromLatin1(c.draft);
        // With draft flag "2" this number must not turn the issue into a modification: the
        // expected service is still bch_dailydirect, not bch_dailymodify.
        if (c.withNumber)
            head.l_daily_instruction_no = 4242;
        head.l_fund_id = c.fund;
        const auto lines = Lines(1);
        OUT_INSTRUCTION out;
        EXPECT_EQ(Direct(head, lines, out), c.result) << c.what << ": " << out.ErrMsg.toStdString();
        // The refused case lists a call too, so its refusal was given by the back office after the
        // request had been sent.
        EXPECT_EQ(BatchCalls(), QStringList{QString::fromLatin1(c.call)}) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(out.ErrCode, -1) << c.what;
            EXPECT_TRUE(out.ErrMsg.startsWith(QLatin1Char('('))) << c.what << ": " << out.ErrMsg.toStdString();
            // A refused issue has no instruction number to look up, so the check of the stored row
            // is skipped.
            continue;
        }
        EXPECT_EQ(Scalar(QStringLiteral("select c_judge_availablebalance || c_judge_risk from tinstruction where "
                                        "l_daily_instruction_no = %1")
                             .arg(out.l_daily_instruction_no)),
                  QString::fromLatin1(c.stored))
            << c.what;
    }
}

TEST_F(InstrDeskTest, AutomaticApprovalNeverPassesTheIssuersOwnAndRefusesWithoutNotice)
{
    // Both rows expect the same status and no notice. They differ only in whether the issuer
    // belongs to the approving group, so membership must not change the outcome.
    struct Case {
        const char* what;
        const char* approver;
        const char* status;  // c_approve_status || c_flow_approve_status
        bool notice;
    } cases[] = {
        // Four eyes: the back office refuses the issuer's own approval, so it waits for another.
        {"issuer in the approving group", "4", "11", false},
        {"issuer outside it", "2", "11", false},
    };
    for (const Case& c : cases) {
        ActAs(QString::fromLatin1(c.approver));
        // Pushes pile up in the shared host state; without clearing, the second case would also
        // search those of the first.
        testing_support::host::State().pushes.clear();
        IN_DIRECT head = Head("3");
        const auto lines = Lines(1);
        OUT_INSTRUCTION out;
        EXPECT_EQ(Direct(head, lines, out), 0) << c.what << ": " << out.ErrMsg.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select c_approve_status || c_flow_approve_status from tinstruction where "
                                        "l_daily_instruction_no = %1")
                             .arg(out.l_daily_instruction_no)),
                  QString::fromLatin1(c.status))
            << c.what;
        bool noticed = false;
        // The bar is part of the prefix, so a longer number that merely begins with 1019 does not
        // match.
        for (const QString& p : testing_support::host::State().pushes)
            noticed = noticed || p.startsWith(QLatin1String("1019|"));
        EXPECT_EQ(noticed, c.notice) << c.what << ": " << testing_support::host::State().pushes.join(u';').toStdString();
    }
}

TEST_F(InstrDeskTest, TemporaryLinesAndPricingQuery)
{
    const auto lines = Lines(3);
    // A line without a price still has to be written: three inserts are expected below, not two.
    lines[1]->en_price1 = 0;
    const std::vector<IN_DAILYSTOCK*> raw = Raw(lines);
    tmpStock_(7, QStringLiteral("1"), raw.data(), 2);
    // The host keeps the last statement it was given, so finding all three inserts in it shows
    // that the lines travel as one block.
    const QString block = testing_support::host::State().lastSql;
    EXPECT_EQ(block.count(QStringLiteral("insert into TTEMPINSTRUCTIONSTOCK")), 3);
    EXPECT_TRUE(block.startsWith(QStringLiteral(" begin "))) << block.toStdString();
    EXPECT_TRUE(block.endsWith(QStringLiteral("   raise;\r\nend;"))) << block.toStdString();

    // A failed block is raised to the caller: the risk procedures would read nothing.
    testing_support::host::State().sqlFailure = QStringLiteral("ORA-00001: unique constraint");
    // The exception has to cross from the loaded library into the test program, where it is caught
    // by its standard base class.
    EXPECT_THROW(tmpStock_(7, QStringLiteral("1"), raw.data(), 2), std::exception);
    // Cleared again before the pricing queries below, which go through the database as well.
    testing_support::host::State().sqlFailure.clear();

    // Only lines with price 0 enter the query. Three priced lines give no list, one zero-priced
    // line among two priced ones gives one, and 1001 zero-priced lines are spread over three
    // lists. Those 1001 lines hold just four different codes, so the split follows the number of
    // lines.
    struct Case {
        int zeroPriced, priced;
        int lists;
    } cases[] = {{0, 3, 0}, {1, 2, 1}, {1001, 0, 3}};
    for (const Case& c : cases) {
        auto set = Lines(c.zeroPriced, 0);
        auto more = Lines(c.priced);
        for (auto& m : more)
            set.push_back(std::move(m));
        const std::vector<IN_DAILYSTOCK*> all = Raw(set);
        // Starts with leftover text to show that the call replaces it, even when there is nothing
        // to price and the result must be empty.
        QString sql = QStringLiteral("stale");
        tmpSql_(sql, all.data(), int(all.size()) - 1);
        EXPECT_EQ(sql.count(QStringLiteral("vc_inter_code in (")), c.lists) << c.zeroPriced;
        if (c.lists == 0) {
            EXPECT_EQ(sql, QString());
            continue;
        }
        // The query runs on the back office and prices each zero-priced code.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        EXPECT_GT(q.RecordCount(), 0);
    }
}

// Calls ValidateAndBatchDirect directly and not through the plug-in, because the exported issue
// only ever builds a batch of one entry. Several entries are needed to see partial results.
class BatchTest : public InstrDeskTest {
protected:
    // Owns all the objects of one batch entry on the heap, so their addresses stay the same when
    // the vector of entries grows or moves them.
    struct Entry {
        std::unique_ptr<IN_DIRECT> head;
        std::vector<std::unique_ptr<IN_DAILYSTOCK>> lines;
        std::unique_ptr<OUT_INSTRUCTION> out;
    };
    Entry Make(int tempNo, int lines, const char* source = "1")
    {
        Entry e;
        e.head = std::make_unique<IN_DIRECT>(Head());
        // The temp number is the entry's identity within a batch; the tests use it to tell entries
        // apart and to find their stored rows.
        e.head->l_temp_no = tempNo;
        e.head->c_source = QString::fromLatin1(source);
        e.lines = Lines(lines);
        e.out = std::make_unique<OUT_INSTRUCTION>();
        return e;
    }
    int Run(std::vector<Entry>& entries)
    {
        // The batch only borrows from entries and is gone when Run returns. The outcome is read
        // afterwards from each entry's own out object.
        TBatchInstrDirect batch;
        for (Entry& e : entries) {
            TInstrDirect d;
            d.Head = e.head.get();
            d.Stocks = Raw(e.lines);
            d.Result = e.out.get();
            batch.push_back(d);
        }
        // Returns 0 when every entry went through, 1 when only some did and -1 when none was
        // issued, as the tables of the tests below expect.
        return ValidateAndBatchDirect(batch, 1, false, QStringLiteral("0"), false, QStringLiteral("1"));
    }
};

TEST_F(BatchTest, CapacityRefusalsAndAllOrNothing)
{
    const QString capacity = QStringLiteral("组合证券超过容量限制1000个");
    // The first row has 500 and 501 lines: each entry is below the limit, but together they make
    // 1001, so lines are counted over the whole batch. The last two rows differ only in the
    // source, which decides whether one refused entry stops the others.
    struct Case {
        const char* what;
        std::vector<int> lines;  // per entry
        int refusedTempNo;       // its investment type emptied; 0 none
        const char* source;
        int result;
        std::vector<bool> issued;
        bool capacityRefusal;
    } cases[] = {
        {"1001 lines in all", {500, 501}, 0, "1", -1, {false, false}, true},
        {"temp 1 issued, 12 refused", {2, 2}, 12, "1", 1, {true, false}, false},
        {"source 2: one refusal stops all", {2, 2}, 12, "2", -1, {false, false}, false},
    };
    for (const Case& c : cases) {
        std::vector<Entry> entries;
        // The numbers are deliberately not the positions in the batch, so the refused entry has to
        // be found by its temp number.
        const int temps[] = {1, 12};
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            entries.push_back(Make(temps[i], c.lines[i], c.source));
        if (c.refusedTempNo)
            for (Entry& e : entries)
                if (e.head->l_temp_no == c.refusedTempNo)
                    e.lines.front()->c_invest_type.clear();
        // An empty investment type on the first line is enough to have the entry refused. Run has
        // to come after the line is spoiled.
        EXPECT_EQ(Run(entries), c.result) << c.what;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // An entry counts as issued when it received a positive instruction number.
            EXPECT_EQ(entries[i].out->l_daily_instruction_no > 0, c.issued[i])
                << c.what << " entry " << i << ": " << entries[i].out->ErrMsg.toStdString();
            if (c.capacityRefusal) {
                EXPECT_EQ(entries[i].out->ErrMsg, capacity) << c.what;
            }
            // Only the entry that was spoiled must carry this message. With source 2 the other
            // entry is not issued either, but its text is left open here.
            if (!c.issued[i] && c.refusedTempNo == entries[i].head->l_temp_no) {
                EXPECT_EQ(entries[i].out->ErrMsg, QStringLiteral("投资类型不能为空")) << c.what;
            }
        }
    }

    // 1000 lines pass the capacity check (the back office then judges each line itself).
    std::vector<Entry> full;
    full.push_back(Make(1, 1000));
    // The return value is ignored because the issue may fail for other reasons; what counts is
    // that exactly 1000 lines do not bring the capacity message.
    Run(full);
    EXPECT_NE(full.front().out->ErrMsg, capacity);
}

TEST_F(BatchTest, ZeroPricedLinesTakeTheMarketPriceUnlessTheTypeIsThree)
{
    const double last[] = {
        Scalar(QStringLiteral("select en_last_price from tstockinfo where vc_inter_code = '600000SS'")).toDouble(),
        Scalar(QStringLiteral("select en_last_price from tstockinfo where vc_inter_code = '600009SS'")).toDouble()};
    // The test tells the two types apart by which of these prices the second line gets, so equal
    // prices would let it pass without proving anything.
    ASSERT_NE(last[0], last[1]);
    // Type "1" gives each line its own security's last price. With type "3" the second line gets
    // the price of the first line's security.
    struct Case {
        const char* type;
        double second;  // the fact price of the second line
    } cases[] = {{"1", last[1]}, {"3", last[0]}};
    for (const Case& c : cases) {
        std::vector<Entry> entries;
        entries.push_back(Make(1, 2));
        entries.front().head->c_instruction_type = QString::fromLatin1(c.type);
        // Both lines need a price of 0, or the market price would not be filled in.
        for (auto& l : entries.front().lines)
            l->en_price1 = 0;
        Run(entries);
        // The price is written into the caller's own line record, so it can be read there after
        // the call, whatever Run returned.
        EXPECT_DOUBLE_EQ(entries.front().lines[1]->en_fact_price, c.second) << c.type;
        EXPECT_DOUBLE_EQ(entries.front().lines[0]->en_fact_price, last[0]) << c.type;
    }
}

TEST_F(InstrDeskTest, RiskRulesForbidOrHoldUntilTheIssuerConfirms)
{
    SetSysParam(60193, QStringLiteral("1"));
    // The forbidding rule ends the issue after one call. The warning rule takes two: the first
    // leaves the instruction held, the second confirms it, and the caller still gets 0 and a
    // normal status of 1.
    struct Case {
        const char* what;
        const char* code;
        double amount;
        int result;
        QStringList calls;
        const char* status;
    } cases[] = {
        {"a forbidding rule refuses", "000002SZ", 100, -1, {QStringLiteral("bch_dailydirect:CARRAY")}, ""},
        {"a warning holds, the issue confirms",
         "600000SS",
         1000000,
         0,
         {QStringLiteral("bch_dailydirect:CARRAY"), QStringLiteral("bch_dailydirect:STRING")},
         "1"},
    };
    for (const Case& c : cases) {
        // Taken before the issue, since the log must grow in both cases, also when the issue is
        // refused.
        const QString logged = Scalar(QStringLiteral("select count(*) from tratiolog"));
        IN_DIRECT head = Head();
        // With this flag off, an amount of 1000000 at a price of 8, or 8000000 in all, is not put
        // to the balance check, and the outcome is left to the risk rules.
        head.c_judge_availablebalance = QStringLiteral("0");
        auto lines = Lines(1);
        lines.front()->vc_inter_code = QString::fromLatin1(c.code);
        // The market has to fit the code: codes ending in SZ belong to market "2", the others used
        // here to market "1".
        lines.front()->c_market_no = QString::fromLatin1(c.code).endsWith(QLatin1String("SZ")) ? QStringLiteral("2")
                                                                                               : QStringLiteral("1");
        lines.front()->l_amount = c.amount;
        OUT_INSTRUCTION out;
        EXPECT_EQ(Direct(head, lines, out), c.result) << c.what << ": " << out.ErrMsg.toStdString();
        EXPECT_EQ(BatchCalls(), c.calls) << c.what;
        EXPECT_GT(Scalar(QStringLiteral("select count(*) from tratiolog")).toInt(), logged.toInt()) << c.what;
        if (c.result != 0) {
            EXPECT_TRUE(out.ErrMsg.startsWith(QStringLiteral("(2150)"))) << c.what << ": " << out.ErrMsg.toStdString();
            continue;
        }
        EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = %1")
                             .arg(out.l_daily_instruction_no)),
                  QString::fromLatin1(c.status))
            << c.what;
    }
}

TEST_F(InstrDeskTest, HeldInstructionsAreConfirmedOrWithdrawn)
{
    // Subscribes before anything is issued, as a push sent earlier would be missed and the counts
    // below would prove nothing.
    HearAdded();
    // A confirmed instruction is heard of with two rows, one for each of its two lines; a
    // withdrawn one is not heard of at all.
    struct Case {
        const char* service;
        const char* status;
        int added;  // the held instruction's 1004 rows
    } cases[] = {{"svc_insenable", "1", 2}, {"svc_insdisable", "3", 0}};
    for (const Case& c : cases) {
        // A batch of one held by the warning rule, sent as the batch route sends it.
        IN_DIRECT head = Head();
        head.l_temp_no = 5;
        head.l_direct_operator = 2;  // as the desk names its issuer
        head.c_judge_risk = QStringLiteral("1");
        head.c_judge_availablebalance = QStringLiteral("0");
        auto lines = Lines(2);
        lines.front()->l_amount = 1000000;
        // The package is put together by hand because ValidateAndBatchDirect would ask the issuer
        // in a dialog and answer the hold itself. The count in the header has to match the one
        // instruction added below.
        TInBatchInstrDirect batch;
        batch.Header.l_instr_count = 1;
        batch.Header.c_batch_type = QStringLiteral("1");
        auto in = std::make_unique<TInInstrDirect>();
        in->Head = &head;
        for (const auto& l : lines)
            in->Stocks.push_back(l.get());
        batch.Instructions.push_back(std::move(in));
        QString text;
        ASSERT_EQ(CallService(QStringLiteral("bch_dailydirect"), batch.GetPackageText(), text), 0) << text.toStdString();
        TBatchOutputDirect reply;
        ParseBatchDirectTagText(text, reply);
        // The call itself succeeded with 0; that the instruction is held shows only in the reply's
        // warning count and in its row.
        ASSERT_EQ(reply.Totals.l_warn_count, 1) << text.toStdString();
        EXPECT_EQ(reply.Totals.c_risk_interaction, QStringLiteral("1"));
        // A copy, so the number stays at hand for the checks after the reply has been passed on.
        const OUT_DAILYRECODE row = reply.Rows.front();
        EXPECT_EQ(row.l_service_code, 2145);
        EXPECT_EQ(row.l_temp_no, 5);
        EXPECT_TRUE(text.contains(QStringLiteral("<inst1><RiskCount>"))) << text.toStdString();
        // Status 7 is the held state, with approval still at 0. The answer below moves it to 1
        // when enabled or to 3 when disabled.
        EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status || c_approve_status from tinstruction where "
                                        "l_daily_instruction_no = %1")
                             .arg(row.l_daily_instruction_no)),
                  QStringLiteral("70"));

        TShowInsRisk risk;
        risk.LoadRiskMessage(batch, reply, text, QStringLiteral("0"));
        // The held instruction shows one risk row for each of its two lines. Answering with the
        // first row is enough, as the answer is given for the instruction as a whole.
        ASSERT_EQ(risk.Rows.size(), 2u);
        TInBatchInstrInteraction answer;
        answer.AddInstruction(batch, risk.Rows.front(), QStringLiteral("1"), false);
        QString answered;
        ASSERT_EQ(CallService(QString::fromLatin1(c.service), answer.GetPackageText(), answered), 0)
            << answered.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = %1")
                             .arg(row.l_daily_instruction_no)),
                  QString::fromLatin1(c.status))
            << c.service;
        // Answered once: a second answer finds nothing held.
        QString again;
        // The second call still returns 0 because the service did run; the refusal appears only in
        // the failed count of its reply.
        EXPECT_EQ(CallService(QString::fromLatin1(c.service), answer.GetPackageText(), again), 0);
        TBatchOutputDirect second;
        ParseBatchDirectTagText(again, second);
        EXPECT_EQ(second.Totals.l_failed_count, 1) << c.service;

        // Its trader hears of it once it is confirmed, never while it is held.
        IN_DIRECT marker = Head();
        OUT_INSTRUCTION issued;
        ASSERT_EQ(Direct(marker, Lines(1), issued), 0) << issued.ErrMsg.toStdString();
        ASSERT_TRUE(WaitAdded(issued.l_daily_instruction_no));
        EXPECT_EQ(heard_[row.l_daily_instruction_no], c.added) << c.service;
    }
}

TEST_F(InstrDeskTest, AHeldSingleIssueIsHeardOfOnceConfirmed)
{
    HearAdded();
    SetSysParam(60193, QStringLiteral("1"));
    IN_DIRECT head = Head();
    head.c_judge_availablebalance = QStringLiteral("0");
    auto lines = Lines(1);
    lines.front()->l_amount = 1000000;
    OUT_INSTRUCTION out;
    // The amount is over the warning rule, so the issue is first held and then confirmed within
    // this one call, which returns 0.
    ASSERT_EQ(Direct(head, lines, out), 0) << out.ErrMsg.toStdString();
    ASSERT_TRUE(WaitAdded(out.l_daily_instruction_no));
    // A push sent while the instruction was held would have arrived before the one for the
    // confirmation, making the count 2 for this single line.
    EXPECT_EQ(heard_[out.l_daily_instruction_no], 1) << "after the confirmation only";
}

TEST_F(InstrDeskTest, ASecurityInTwoCombinationsIsTwoLines)
{
    // Runs the same check for daily instructions and presets, since the two keep their lines in
    // different tables and under different numbers.
    for (const bool preset : {false, true}) {
        IN_DIRECT head = Head();
        auto lines = Lines(2);
        // Both lines now share a code and differ only in combination, 111 and 112. If lines were
        // told apart by code alone, one of them would be lost or merged.
        lines[1]->vc_inter_code = lines[0]->vc_inter_code;
        lines[1]->l_basecombi_id = 112;
        OUT_INSTRUCTION out;
        ASSERT_EQ(Direct(head, lines, out, preset), 0) << preset << ": " << out.ErrMsg.toStdString();
        EXPECT_EQ(Scalar(preset
                             ? QStringLiteral("select group_concat(l_basecombi_id) from (select * from "
                                              "tpreinstructionstock where l_instruction_no = %1 order by l_basecombi_id)")
                                   .arg(out.l_instruction_no)
                             : QStringLiteral("select group_concat(l_basecombi_id) from (select * from "
                                              "tinstructionstock where l_daily_instruction_no = %1 order by l_basecombi_id)")
                                   .arg(out.l_daily_instruction_no)),
                  QStringLiteral("111,112"))
            << preset;
    }
}

// The issuer decides on the held entry in the judge-risk dialog: every line ticked goes on,
// a line left unticked or the dialog cancelled withdraws it.
TEST_F(BatchTest, TheIssuerDecidesOnAHeldEntryBesideAPlainOne)
{
    SetSysParam(60193, QStringLiteral("1"));
    enum class Answer { TickAll, TickNone, Cancel };
    // Only the first answer gives 0. The other two withdraw the held entry while the plain one
    // stays issued, so the batch returns 1, and the warning code and text tell an unticked line
    // from a cancelled dialog.
    struct Case {
        const char* what;
        Answer answer;
        const char* service;
        int result;
        int warnCode;
        const char* errMsg;
        const char* stored;  // the held instruction's status afterwards
    } cases[] = {
        {"every line ticked", Answer::TickAll, "svc_insenable:STRING", 0, 0, "", "1"},
        {"left unticked", Answer::TickNone, "svc_insdisable:STRING", 1, 1, "用户未选中", "3"},
        {"cancelled", Answer::Cancel, "svc_insdisable:STRING", 1, -2, "用户取消", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared by hand for each case because this test reads the journal itself: BatchCalls()
        // would leave out the svc_ins answers.
        bo_.office().journal().clear();
        std::vector<Entry> entries;
        entries.push_back(Make(1, 2));
        entries.push_back(Make(2, 2));
        // Only the second entry goes over the warning amount, so the first must pass without any
        // question.
        entries[1].lines.front()->l_amount = 1000000;
        for (Entry& e : entries)
            e.head->c_judge_availablebalance = QStringLiteral("0");
        int nodes = 0;
        // Registered before Run, which blocks in the modal dialog until this handler has clicked
        // one of its buttons.
        WhenModal([&](QWidget* w) {
            auto* form = qobject_cast<orders::TfrmJudgeRisk*>(w);
            ASSERT_NE(form, nullptr);
            nodes = int(form->InstKeys().size());
            if (c.answer == Answer::Cancel) {
                form->btnCancel->click();
                return;
            }
            // State 2 is ticked and 1 is unticked. Both answers are then confirmed with OK, so
            // leaving every line unticked differs from cancelling although both withdraw the
            // instruction.
            for (int i = 0; i < nodes; ++i)
                form->SetNodeState(i, c.answer == Answer::TickAll ? 2 : 1);
            form->btnOK->click();
        });
        EXPECT_EQ(Run(entries), c.result) << entries[1].out->ErrMsg.toStdString();
        // The held entry's two lines give two nodes; the plain entry adds none.
        EXPECT_EQ(nodes, 2) << "one node per combination and security of the held entry";
        QStringList services;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service.startsWith(QLatin1String("bch_")) || e.service.startsWith(QLatin1String("svc_ins")))
                services << e.service + QLatin1Char(':') + QString::fromLatin1(e.bufferType);
        // The list is compared in order: one batch call for both entries together, then a single
        // answer for the held one.
        EXPECT_EQ(services, (QStringList{QStringLiteral("bch_dailydirect:STRING"), QString::fromUtf8(c.service)}));
        // Whatever the issuer decides about the held entry, the plain one keeps its number and its
        // status of 1.
        ASSERT_GT(entries[0].out->l_daily_instruction_no, 0);
        EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status from tinstruction where l_daily_instruction_no = %1")
                             .arg(entries[0].out->l_daily_instruction_no)),
                  QStringLiteral("1"));
        const OUT_INSTRUCTION& held = *entries[1].out;
        EXPECT_EQ(held.l_warn_code, c.warnCode);
        EXPECT_EQ(held.ErrMsg, QString::fromUtf8(c.errMsg));
        EXPECT_EQ(held.l_daily_instruction_no > 0, c.result == 0) << "only a confirmed entry keeps its number";
        // A withdrawn entry has no number left in its result, so the stored row is found by temp
        // number. Every case leaves a row with temp number 2, and the highest instruction number
        // picks the latest.
        EXPECT_EQ(Scalar(QStringLiteral("select c_instruction_status from tinstruction where l_temp_no = 2 order by "
                                        "l_daily_instruction_no desc limit 1")),
                  QString::fromLatin1(c.stored));
    }
}

}  // namespace

// The services the back office answers, one family at a time, from the client's request record
// through the handler to the reply read into the client's reply record, as real bytes through
// both sides: every reply row carries each field of its record, and the values read back are the
// desk's. A fresh back office registers no service without its case here.
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/instr/tests/instrdesk.h"

#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/futuresqueryinterface.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"
#include "framework/data/middleware/layouts/dispenseinterface.h"
#include "framework/data/middleware/layouts/entrustdaqinterface.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/data/middleware/layouts/quickentrustinterface.h"
#include "framework/data/middleware/layouts/quoteinterface.h"
#include "framework/data/middleware/layouts/realdealdaqinterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/returninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/settleinterface.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/middleware/layouts/unitstockinterface.h"
#include "instructions/shared/instrpackages.h"
#include "orders/services/enable/ordercall.h"
#include "platform/encrypt/cipherkey.h"
#include "platform/encrypt/textcipher.h"
#include "testing/backoffice_fixture.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QDateTime>
#include <QJsonObject>

#include <functional>
#include <set>

using namespace orders;

namespace {

namespace ins = instructions;

// Fixture for the request side of the table: it sends packed and tag-text requests, builds the
// records several cases share, and makes the earlier orders, logins or instructions that a request
// refers to. Two pieces of state matter to a case: the acting operator, which some helpers change
// and leave changed, and the quote feed, which exists only after WithFeed. The helpers are public,
// and the base's are re-declared public, because the table's lambdas are not members.
class ServiceLayouts : public InstrDesk {
public:
    using InstrDesk::ActAs;
    using InstrDesk::Direct;
    using InstrDesk::ModifyOf;
    using InstrDesk::SetParameter;
    using InstrDesk::Stock;
    using InstrDesk::Today;
    using SendDesk::Entrust;
    using SendDesk::Ptrs;

    // The reply of the packed request, or the failure text as a test failure.
    bool Call(const QString& service, const TBiz2Packer& request, TBiz2Unpacker& reply)
    {
        // A failed call is reported here with the service's name and its failure text, and the
        // result tells the caller whether reply may be read. Since the function returns a value it
        // can't use ASSERT, so callers either test the result or wrap the call in ASSERT_TRUE.
        QString fail;
        const int rc = CallRowsService(service, request, reply, fail);
        EXPECT_EQ(rc, 0) << service.toStdString() << ": " << fail.toStdString();
        return rc == 0;
    }
    bool Call(const QString& service, const TInterfaceRecord& record, TBiz2Unpacker& reply)
    {
        // A single record is packed into a request of its own and sent through the overload above,
        // so both forms report a failure in the same way.
        TBiz2Packer request;
        PackObject(&record, &request);
        return Call(service, request, reply);
    }
    // A tag-text call as the batch routes make it.
    static bool CallText(const QString& service, const QString& request, QString& reply)
    {
        // In a tag-text call one string serves both outcomes: reply holds the answer on success
        // and is printed as the failure text otherwise. Callers must therefore not parse it when
        // this returns false.
        const int rc = CallService(service, request, reply);
        EXPECT_EQ(rc, 0) << service.toStdString() << ": " << reply.toStdString();
        return rc == 0;
    }
    // A text enciphered as the client's key setting does it.
    static QString Enciphered(const char* text)
    {
        // Two steps that are checked separately: the key bytes are built from the loaded cipher
        // settings, then the text is enciphered with them. The login and both fields of the
        // password change go through here. A failed step marks the test as failed, but the
        // function still returns whatever cipher holds.
        QByteArray key;
        EXPECT_EQ(BuildCipherKeyBytes(3, "2", LoadCipherSettings().Material, key), kKeyOk);
        std::string cipher;
        EXPECT_EQ(TextCipherEncrypt(key.toStdString(), text, cipher), kCipherOk);
        return QString::fromStdString(cipher);
    }
    // zhangwei's login request.
    static shell::TIN_LOGIN LoginRequest()
    {
        // The request is separate from Login so that the login case can pack it and let the test
        // body send it, while the cases that need a session send it themselves beforehand.
        shell::TIN_LOGIN in;
        in.vc_user = QStringLiteral("00010002");
        in.vc_pass = Enciphered("zhangwei-demo");
        return in;
    }
    // zhangwei's login on this connection.
    shell::TOUT_LOGIN Login()
    {
        const shell::TIN_LOGIN in = LoginRequest();
        TBiz2Unpacker reply;
        shell::TOUT_LOGIN out;
        // If the call fails, the reply is not read and a default record is returned. The failure
        // is already recorded by Call, so a later error about the session is only its consequence.
        if (Call(QStringLiteral("svc_rc_login"), in, reply))
            ReadRowToObject(&reply, &out);
        return out;
    }
    // n limit buys of 600000 in the blue-chip combination, placed as the equity desks place them.
    static TDynArrayTIN_SINGLE_ENTRUST Placed(int n)
    {
        TDynArrayTIN_SINGLE_ENTRUST v;
        for (int i = 0; i < n; ++i)
            v.push_back(Entrust(111, "600000", "1", "1", 100, 7.5));
        // SendEntrusts fills in the serial numbers through the pointers, so the returned records
        // are what a withdraw, cancel or replace needs to name its entrust. The orders go out
        // under whichever operator is acting; the test body has chosen one before any request is
        // built.
        EXPECT_EQ(SendEntrusts(Ptrs(v), false, false, {}, {}, false, false, false), 0);
        return v;
    }
    // An instruction issued by the manager, its number and version index.
    std::pair<int, int> Issued(const char* businClass = "1")
    {
        // The operator stays at 5 after the return. A case that must send as someone else has to
        // call ActAs after this, as the flow approval does, and a case that sends as the manager
        // needs no switch of its own.
        ActAs(QStringLiteral("5"));
        std::vector<IN_DAILYSTOCK> rows{Stock("600036SS", "1", 1000, 33.6)};
        TBiz2Packer p;
        // The business class is the one part a caller can vary. The default "1" serves the modify
        // and cancel cases, and the approval case passes "3" to get an instruction that waits in a
        // flow.
        PackDailyDirect(Direct(2, businClass), rows, p, {});
        TBiz2Unpacker reply;
        OUT_DAILYDIRECT out;
        if (Call(QStringLiteral("svc_dailydirect"), p, reply))
            ReadRowToObject(&reply, &out);
        EXPECT_EQ(out.ErrCode, 0) << out.ErrMsg.toStdString();
        // Both values come from the reply, because a later modify or cancel must name the
        // instruction together with its version. After a failed call they are the defaults of the
        // record.
        return {out.l_daily_instruction_no, out.l_index_daily_modify};
    }

    // ----- the batch instruction route -----
    // zhangwei's instruction on the blue-chip combination for today's trading hours.
    static ins::IN_DIRECT BatchHead()
    {
        ins::IN_DIRECT h;
        // The reply row returns this number, which is how the batch case ties its result to the
        // instruction it sent.
        h.l_temp_no = 1;
        h.l_fund_id = 1;
        h.l_basecombi_id = 111;
        h.c_instruction_type = QStringLiteral("1");
        h.c_busin_class = QStringLiteral("1");
        h.l_begin_date = Today();
        h.l_end_date = Today();
        // Times are whole numbers in hours, minutes and seconds without a leading zero: 93000 is
        // 09:30:00 and 150000 is 15:00:00.
        h.l_begin_time = 93000;
        h.l_end_time = 150000;
        h.l_direct_operator = 2;
        // The risk check is off here so that ordinary batch cases go straight through. Interaction
        // sets it to "1", because it needs the warning.
        h.c_judge_risk = QStringLiteral("0");
        h.c_judge_availablebalance = QStringLiteral("0");
        h.c_judge_availableamount = QStringLiteral("1");
        return h;
    }
    static ins::IN_DAILYSTOCK BatchLine(const char* inter, double amount)
    {
        ins::IN_DAILYSTOCK s;
        s.vc_inter_code = QString::fromLatin1(inter);
        // The market is fixed, so the code handed in has to be one of that market; the cases pass
        // codes ending in SS. Fund and combination repeat those of BatchHead and have to be
        // changed together with them.
        s.c_market_no = QStringLiteral("1");
        s.c_entrust_direction = QStringLiteral("1");
        s.l_amount = amount;
        s.en_price1 = 8;
        s.c_invest_type = QStringLiteral("1");
        s.l_fund_id = 1;
        s.l_basecombi_id = 111;
        return s;
    }
    // The batch route's request of one instruction with one line.
    static QString BatchText(ins::IN_DIRECT head, ins::IN_DAILYSTOCK line)
    {
        // Both parameters are copies, so setting the line count does not touch the caller's head.
        head.l_stock_count = 1;
        ins::TInBatchInstrDirect batch;
        batch.Header.l_instr_count = 1;
        batch.Header.c_batch_type = QStringLiteral("1");
        auto in = std::make_unique<ins::TInInstrDirect>();
        // The batch owns the TInInstrDirect through the unique_ptr, but that object only borrows
        // the head and the line by address. The text must be built before this function returns,
        // while the two parameters still exist.
        in->Head = &head;
        in->Stocks.push_back(&line);
        batch.Instructions.push_back(std::move(in));
        return batch.GetPackageText();
    }
    // One instruction through a batch service, its reply read as the batch route reads it.
    static ins::TBatchOutputDirect Batched(const char* service, const ins::IN_DIRECT& head, const ins::IN_DAILYSTOCK& line)
    {
        // The text is parsed only when the call succeeded; otherwise out keeps its defaults. The
        // totals' error code is checked here, so cases that use this as a preparation step need
        // not do it again.
        QString text;
        ins::TBatchOutputDirect out;
        if (CallText(QString::fromLatin1(service), BatchText(head, line), text))
            ins::ParseBatchDirectTagText(text, out);
        EXPECT_EQ(out.Totals.ErrCode, 0) << text.toStdString();
        return out;
    }
    // The issuer's answer to the instruction a risk warning held, as the batch route sends it.
    static void Interaction(QString& request)
    {
        // The result goes through a reference because ASSERT needs a function returning void. Such
        // a stop leaves only this function, and the test body finds it with HasFatalFailure before
        // it sends anything.
        ins::IN_DIRECT head = BatchHead();
        head.c_judge_risk = QStringLiteral("1");
        // The amount is chosen to cross the warning: 2,000,000 held and 1,000,000 bought make
        // 3,000,000, above the limit of 2,500,000. A smaller buy could pass without a warning and
        // leave nothing to answer.
        const ins::IN_DAILYSTOCK line = BatchLine("600000SS", 1000000);
        const ins::TBatchOutputDirect held = Batched("bch_dailydirect", head, line);
        ASSERT_EQ(held.Totals.l_warn_count, 1) << "the warning of 2,500,000 holds it";
        ASSERT_EQ(held.Totals.c_risk_interaction, QStringLiteral("1"));
        ins::TInBatchInstrDirect batch;
        batch.Header.l_instr_count = 1;
        batch.Header.c_batch_type = QStringLiteral("1");
        IN_RISK risk;
        // The answer refers to the held instruction by the number and version the reply gave it.
        // The confirm and the withdraw case send the same text; the service it goes to decides the
        // outcome.
        risk.l_daily_instruction_no = held.Rows.front().l_daily_instruction_no;
        risk.l_index_daily_modify = held.Rows.front().l_index_daily_modify;
        ins::TInBatchInstrInteraction answer;
        answer.AddInstruction(batch, risk, QStringLiteral("1"), false);
        request = answer.GetPackageText();
    }

    // The back office's quote feed on, as the program starts it with its feed: 浦发银行 and
    // IF2606 quoted.
    void WithFeed()
    {
        // A second call does nothing, so a helper or a case can ask for the feed without knowing
        // whether it already runs.
        if (feed_)
            return;
        QuoteFeedOptions o;
        o.port = 0;
        // With a fixed clock and no ticks per second the prices set below stay as they are, which
        // lets the quote cases compare exact values.
        o.clock = FeedClockMode::Fixed;
        o.minute = 60;
        o.ticksPerSecond = 0;
        o.securities = {{"1", "600000", QStringLiteral("浦发银行"), 7850, 100}};
        feed_ = std::make_unique<QuoteFeed>(o);
        feed_->start();
        // The quote services join the back office's registry here and work on this feed, so a case
        // must call WithFeed before its request is sent. TearDown has to remove the same services;
        // one added here needs a line there.
        InstallQuoteDetailServices(bo_.office(), *feed_);
        // Prices are given to the feed in thousandths: 7900 is answered as 7.9 by the quote
        // detail, and the future's 3850200 as 3850.2.
        feed_->setQuote(QStringLiteral("1"), QStringLiteral("600000"),
                        QJsonObject{{"last", 7900}, {"bid1", 7890}, {"ask1", 7910}});
        feed_->setQuote(QStringLiteral("7"), QStringLiteral("IF2606"),
                        QJsonObject{{"last", 3850200}, {"bid1", 3850000}, {"ask1", 3850400}});
    }

protected:
    void TearDown() override
    {
        // The services go first, because they were installed with a reference to the feed and must
        // not be reachable once it is destroyed. Only then is the feed stopped and released, and
        // the base's own clean-up comes last. A case that never asked for the feed skips all this.
        if (feed_) {
            bo_.services().remove(QStringLiteral("svc_gethq_detail"));
            bo_.services().remove(QStringLiteral("svc_getQHhq_detail"));
            bo_.services().remove(QStringLiteral("svc_getQHhq_simple"));
            feed_->stop();
            feed_.reset();
        }
        InstrDesk::TearDown();
    }

private:
    // Null until WithFeed; its presence is also the sign that the quote services are registered
    // and have to be removed.
    std::unique_ptr<QuoteFeed> feed_;
};

// The request's bytes; the reply's dataset (null: the first) that the reply record lays out.
// A tag-text service fills text instead of request and is checked by textCheck: the totals
// carry each field of reply, every result row each field of ins::OUT_DAILYRECODE.
struct ServiceCase {
    // A row takes one of two forms. A packed case sets request and check and may name a dataset. A
    // tag-text case sets text, which is what the test body branches on, together with either
    // textCheck or tagCheck. The trailing members default to empty, so packed cases leave them
    // out.
    const char* name;
    const char* service;
    std::function<void(ServiceLayouts&, TBiz2Packer&)> request;
    // Null skips the layout check, for packed replies where a case looks only at the code and for
    // text services with tags of their own. A case with textCheck must set it, because
    // CheckTagText calls it without a test.
    const TKwRecordInfo& (*reply)();
    // The name must be the one the service gives the dataset, such as "risk" or "RiskMsg". Rows
    // are counted and read after the selection, so a dataset with no rows fails the case.
    const char* dataset;
    std::function<void(TBiz2Unpacker&)> check;
    std::function<void(ServiceLayouts&, QString&)> text = {};
    std::function<void(const ins::TBatchOutputDirect&)> textCheck = {};
    // A tag-text service that answers tags of its own rather than a batch's totals and rows.
    std::function<void(const TkwPackage&)> tagCheck = {};
};

template <typename T>
std::function<void(ServiceLayouts&, TBiz2Packer&)> Packed(std::function<void(T&)> fill)
{
    // The record type has to be named by the caller, since it can't be deduced from a lambda with
    // an auto parameter. A new record is filled each time the request is built. The fixture is
    // ignored, so cases made this way run under the operator the test body chose.
    return [fill](ServiceLayouts&, TBiz2Packer& p) {
        T record;
        fill(record);
        PackObject(&record, &p);
    };
}

// Several records of one kind in one request, as PackRecords writes them.
template <typename T>
void PackRows(const std::vector<T>& rows, TBiz2Packer& p)
{
    // PackRecords takes base pointers, so the addresses of the rows are collected first. They stay
    // valid because rows is not changed before the packing ends. Cases with a single row use this
    // too when the service expects the PackRecords form.
    std::vector<const TInterfaceRecord*> records;
    for (const T& r : rows)
        records.push_back(&r);
    PackRecords(records, p);
}

template <typename T>
T Row(TBiz2Unpacker& reply)
{
    // Reads the row under the cursor and does not move it, so a case steps with Next, Last or
    // First between two reads. If the read fails, the test is marked as failed and the row is
    // still returned for the comparisons that follow.
    T row;
    EXPECT_TRUE(ReadRowToObject(&reply, &row));
    return row;
}

// The answer of a service that answers a code and its text: done.
void Done(TBiz2Unpacker& reply)
{
    // Used directly as the check of the cases whose reply is nothing but TOUT_ERRMSG; the text is
    // printed only when the code is not 0.
    const auto row = Row<TOUT_ERRMSG>(reply);
    EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
}

// A base-data writer's request as the maintenance windows pack it: every value a text of its
// width, SQL literals for texts.
struct TextField {
    // One field of such a request: its name, the width to declare for it, and the text to put
    // there. The width must be at least as large as the value, quotes included.
    const char* name;
    int width;
    QString value;
};
void PackTexts(std::initializer_list<TextField> fields, TBiz2Packer& p)
{
    p.BeginPack();
    // The fields are declared in a first pass and filled by name in a second, so the whole layout
    // stands before any value is set. The order of the list is the order of the fields in the
    // packet.
    for (const TextField& f : fields)
        p.AddStrField(f.name, f.width);
    for (const TextField& f : fields)
        p.FindField(f.name)->SetValue(f.value);
    p.EndPack();
}
// The securities window's rename of 浦发银行.
void PackStockRename(TBiz2Packer& p)
{
    // The table name and the operation are sent as bare text, while the column values go through
    // QuotedSql because they stand for SQL literals. Two cases share this request: the plain
    // update, and the review that first needs a change to be waiting.
    PackTexts({{"tablename", 50, QStringLiteral("TSTOCKINFO")},
               {"opttype", 50, QStringLiteral("3")},
               {"VC_INTER_CODE", 50, QuotedSql(QStringLiteral("600000SS"))},
               {"VC_STOCK_NAME", 50, QuotedSql(QStringLiteral("浦发"))}},
              p);
}

// A case of a tag-text batch service.
ServiceCase Tagged(const char* name, const char* service, std::function<void(ServiceLayouts&, QString&)> text,
                   std::function<void(const ins::TBatchOutputDirect&)> check)
{
    // The packed members stay empty and the layout is always the totals record, which CheckTagText
    // compares with the tags of the reply. The two functions are moved into the case, so their
    // parameters are empty afterwards.
    return {
        name, service, {}, &ins::OUT_BATCH_DAILYDIRECT::StaticRecordInfo, nullptr, {}, std::move(text), std::move(check)};
}

// A liquidation step for one account as the flow window asks it, as admin.
ServiceCase LiquidationStep(const char* name, const char* service, int fund)
{
    // Seven steps answer the same record and differ only in service and account. Both lambdas
    // capture fund by value, because they are stored in the table and run long after this call has
    // returned.
    return {name,
            service,
            [fund](ServiceLayouts& t, TBiz2Packer& p) {
                t.ActAs(QStringLiteral("1"));
                IN_CLEARSTEP r;
                r.l_fund_id = fund;
                PackObject(&r, &p);
            },
            &OUT_CLEARSTEP::StaticRecordInfo,
            nullptr,
            [fund](TBiz2Unpacker& reply) {
                // The row must name the account that was asked for as well as report no error, so
                // an answer for another account fails even if its code is 0.
                const auto row = Row<OUT_CLEARSTEP>(reply);
                EXPECT_EQ(row.l_fund_id, fund);
                EXPECT_EQ(row.l_error_no, 0) << row.vc_error_msg.toStdString();
            }};
}

// Same purpose as the push table's printer: GoogleTest shows the case's name in its output in
// place of the struct's bytes. It must stay in the namespace of ServiceCase to be found.
void PrintTo(const ServiceCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cash side of the DVP bond buy as the settlement desk fills it, as admin, its settler.
IN_SETTLEMG DvpBuyCash(ServiceLayouts& t)
{
    // Changes the acting operator as a side effect, so a case that builds its record here needs no
    // ActAs. The record is returned by value, and the review and failure cases overwrite some of
    // its fields before packing it.
    t.ActAs(QStringLiteral("1"));
    IN_SETTLEMG r;
    r.l_serial_no = 192401;
    r.l_settle_content = 1;
    r.l_busin_flag = 40901;
    r.en_settle_balance = 1012500;
    r.l_operator_no = 1;
    return r;
}

void SettleAnswered(TBiz2Unpacker& reply)
{
    // The settlement cases name no reply record, so the code and its text are fetched by field
    // name here.
    EXPECT_EQ(reply.FindField("ErrCode")->AsInt64(), 0) << reply.FindField("ErrMsg")->AsString().toStdString();
}

// One row for each way a service is used; a service may have several rows, for example one for
// each dataset it answers. The members are given by position: name, service, request, reply
// record, dataset, check, and for text services text, textCheck and tagCheck. Requests that need
// earlier data create it inside their own lambda, so that no row depends on another having run
// before it.
const ServiceCase kCases[] = {
    // ---- the shell ----
    {"GetOperatorNo", "svc_rc_getopno",
     Packed<shell::TIN_GETOPNO>([](auto& r) { r.vc_operator_no = QStringLiteral("00010002"); }),
     &shell::TOUT_GETOPNO::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<shell::TOUT_GETOPNO>(reply).l_operator_no, 2); }},
    {"GetServices", "svc_rc_getservices", Packed<shell::TIN_GETSERVICES>([](auto& r) { r.l_company_no = 1; }),
     &shell::TOUT_GETSERVICES::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<shell::TOUT_GETSERVICES>(reply);
         // The name is trimmed first, so a field filled with blanks does not count as an answer.
         EXPECT_FALSE(row.vc_servicename.trimmed().isEmpty());
         EXPECT_EQ(row.vc_serviceip, QStringLiteral("127.0.0.1"));
     }},
    {"Login", "svc_rc_login",
     [](ServiceLayouts&, TBiz2Packer& p) {
         // The request is only packed here. The login itself is the call the test body makes,
         // unlike in the next cases, where a login has to come first.
         const shell::TIN_LOGIN in = ServiceLayouts::LoginRequest();
         PackObject(&in, &p);
     },
     &shell::TOUT_LOGIN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<shell::TOUT_LOGIN>(reply);
         EXPECT_EQ(row.l_operator_no, 2);
         EXPECT_EQ(row.l_company_no, 1);
         EXPECT_GT(row.l_login_id, 0);
         EXPECT_FALSE(row.vc_session_id.trimmed().isEmpty());
         EXPECT_FALSE(row.vc_operator_name.trimmed().isEmpty());
     }},
    {"Refresh", "svc_rc_refresh",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // A refresh must name a live session, so the case logs in and copies both the session id
         // and the login id from that answer.
         const shell::TOUT_LOGIN login = t.Login();
         shell::TIN_REFRESH in;
         in.vc_session_id = login.vc_session_id;
         in.l_login_id = login.l_login_id;
         PackObject(&in, &p);
     },
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    // the password window's change: both passwords enciphered, the new one's length
    {"EditPassword", "svc_rc_editpwd",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         shell::TIN_EDITPWD in;
         in.vc_session_id = t.Login().vc_session_id;
         in.vc_old_pass = ServiceLayouts::Enciphered("zhangwei-demo");
         in.vc_new_pass = ServiceLayouts::Enciphered("Zhangwei-2027a");
         // The length is that of the new password before it is enciphered, 14 characters. It has
         // to be changed together with the text two lines above, because the enciphered form no
         // longer shows it.
         in.i_pass_length = 14;
         in.c_execute_type = QLatin1Char('1');
         PackObject(&in, &p);
     },
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    {"Logout", "svc_rc_logout",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         shell::TIN_LOGOUT in;
         // The session comes from a login made just before, so the case ends a session of its own.
         in.vc_session_id = t.Login().vc_session_id;
         PackObject(&in, &p);
     },
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    // ---- availability ----
    {"QueryBalance", "svc_qry_balance", Packed<QIN_BALANCE>([](auto& r) {
         r.l_fund_id = 1;
         r.l_asset_id = 11;
         r.c_market_no = QStringLiteral("1");
     }),
     &QOUT_BALANCE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<QOUT_BALANCE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_asset_id, 11);
         EXPECT_GT(row.en_t0_balance, 0);
         // The same reply is read a second time into the wider record. The table can name only one
         // layout for a case, so the loop below does for QOUT_BALANCE_NEW what the test body does
         // for QOUT_BALANCE.
         QOUT_BALANCE_NEW wide;
         EXPECT_TRUE(ReadRowToObject(&reply, &wide));
         for (int i = 0; i < QOUT_BALANCE_NEW::StaticRecordInfo().PropCount(); ++i)
             EXPECT_TRUE(reply.HasField(QLatin1StringView(QOUT_BALANCE_NEW::StaticRecordInfo().Prop(i).Name)))
                 << QOUT_BALANCE_NEW::StaticRecordInfo().Prop(i).Name;
     }},
    {"QueryAmount", "svc_qry_amount", Packed<QIN_AMOUNT>([](auto& r) {
         r.c_entrust_direction = QStringLiteral("2");
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600036SS");
     }),
     &QOUT_AMOUNT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<QOUT_AMOUNT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_basecombi_id, 111);
         EXPECT_EQ(row.vc_inter_code, QStringLiteral("600036SS"));
         EXPECT_GT(row.l_hold_amount, 0);
     }},
    // the newer request names the invest type, and its row answers it
    {"QueryAmountNew", "svc_qry_amount", Packed<QIN_AMOUNT_NEW>([](auto& r) {
         r.c_entrust_direction = QStringLiteral("2");
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600036SS");
         r.c_invest_type = QStringLiteral("1");
         // This request goes to the same service as the case before it. Two of its fields are new,
         // and the invest type is expected back in the row.
         r.vc_query_type = QStringLiteral("INSTRENABLE");
     }),
     &QOUT_AMOUNT_NEW::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<QOUT_AMOUNT_NEW>(reply);
         EXPECT_EQ(row.l_basecombi_id, 111);
         EXPECT_EQ(row.c_invest_type, QStringLiteral("1"));
         EXPECT_GT(row.l_hold_amount, 0);
         // No exact holdings are compared, only a relation that must hold between the two: the T+0
         // amount can't exceed the T+n amount.
         EXPECT_LE(row.l_t0_amount, row.l_tn_amount);
     }},
    {"FuturesAmount", "svc_if_amount", Packed<FUTIN_AMOUNT>([](auto& r) {
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600036SS");
     }),
     &FUTOUT_AMOUNT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<FUTOUT_AMOUNT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_basecombi_id, 111);
     }},
    {"FuturesBalance", "svc_if_balance", Packed<FUTIN_BALANCE>([](auto& r) { r.l_asset_id = 11; }),
     &FUTOUT_BALANCE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<FUTOUT_BALANCE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.en_balance, 0);
     }},
    {"FutureExceptions", "svc_fuquery_exception", Packed<IN_FUEXCEPTION>([](auto& r) { r.vc_market_nos = u"7"_qs; }),
     &OUT_FUEXCEPTION_COUNTS::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         // The default dataset holds the counts and must be exactly one row; the exceptions
         // themselves are not read in this case.
         EXPECT_EQ(reply.GetRowCount(), 1) << "the counts row leads";
         EXPECT_TRUE(reply.FindField("row_todayopen"));
     }},
    {"FutureExceptionsOfPastDays", "svc_hisfuquery_exception", Packed<IN_FUEXCEPTION>([](auto& r) {
         // The range is two days in 2020, for which no exceptions are expected, so the four counts
         // are added and compared with 0 in one step.
         r.l_begin_date = 20200101;
         r.l_end_date = 20200102;
         r.l_query_type = 2;
     }),
     &OUT_FUEXCEPTION_COUNTS::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_FUEXCEPTION_COUNTS>(reply);
         EXPECT_EQ(row.row_selfrealdeal + row.row_frequentwithdraw + row.row_bigwithdraw + row.row_todayopen, 0);
     }},
    // wangfang, the close-out operator of her company's default strategy, gets the unit right on loan unit 704
    {"CloseOutRights", "svc_setrights",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // The acting operator and the operator in the record are the same, number 4: she asks for
         // the right for herself.
         t.ActAs(QStringLiteral("4"));
         TSET_OPFUNDRIGHT r;
         r.l_operator_no = 4;
         r.c_layer = QStringLiteral("2");
         r.l_company_no = 1;
         r.l_fund_id = 7;
         r.l_asset_id = 704;
         PackObject(&r, &p);
     },
     &TOUT_CALLUPDATE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_CALLUPDATE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
     }},
    // ---- instructions ----
    {"DailyDirect", "svc_dailydirect",
     [](ServiceLayouts&, TBiz2Packer& p) {
         // The service name starts with "svc_daily", so the test body has already made the manager
         // the acting operator and no ActAs is needed here.
         std::vector<IN_DAILYSTOCK> rows{ServiceLayouts::Stock("600036SS", "1", 1000, 33.6)};
         PackDailyDirect(ServiceLayouts::Direct(), rows, p, {});
     },
     &OUT_DAILYDIRECT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_DAILYDIRECT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_daily_instruction_no, 0);
         EXPECT_EQ(row.l_index_daily_modify, 1);
     }},
    {"DailyModify", "svc_dailymodify",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // Something has to be modified, so an instruction is issued first and named by the number
         // and version of its answer. The new line raises the amount from 1,000 to 2,000, and the
         // version is expected to go from 1 to 2.
         const auto [no, index] = t.Issued();
         std::vector<IN_DAILYSTOCK> rows{ServiceLayouts::Stock("600036SS", "1", 2000, 33.6)};
         PackDailyModify(ServiceLayouts::ModifyOf(no, index), rows, p, {});
     },
     &OUT_DAILYMODIFY::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_DAILYMODIFY>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_daily_instruction_no, 0);
         EXPECT_EQ(row.l_index_daily_modify, 2) << "the modify is the instruction's next version";
     }},
    {"DailyCancel", "svc_dailycancel",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         const auto [no, index] = t.Issued();
         IN_DAILYCANCEL cancel;
         cancel.l_daily_instruction_no = no;
         // The cancel names the version as issued; an instruction that had been modified would
         // need its newer index.
         cancel.l_index_daily_modify = index;
         cancel.l_cancel_operator = 5;
         PackDailyCancel(cancel, p);
     },
     &OUT_DAILYCANCEL::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_DAILYCANCEL>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
     }},
    // the first step of a class-3 instruction's flow chenjie issued, passed by wangfang of its group
    {"FlowApprove", "svc_flow_approve",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         const auto [no, index] = t.Issued("3");
         // This must come after Issued, which leaves the manager acting. The approval is to be
         // sent by operator 4, the same number the record carries as the approver.
         t.ActAs(QStringLiteral("4"));
         ins::IN_FLOW_APPROVE r;
         // The clock is read once, so that date and time belong to the same moment even if
         // midnight passes between the next lines.
         const QDateTime now = QDateTime::currentDateTime();
         r.L_DAILY_INSTRUCTION_NO = no;
         r.L_INDEX_DAILY_MODIFY = index;
         r.L_DATE = now.date().toString(QStringLiteral("yyyyMMdd")).toInt();
         // The text becomes a whole number and loses a leading zero: 09:05:07 gives "090507" and
         // then 90507.
         r.L_TIME = now.time().toString(QStringLiteral("hhmmss")).toInt();
         r.L_APPROVE_OPERATOR = 4;
         r.l_company_no = 1;
         r.C_APPROVE_STATUS = QStringLiteral("3");
         PackObject(&r, &p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    // chenjie hands the waiting buy of 招商银行 to zhangwei
    {"Dispense", "svc_insdispense",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         ins::RDispenseInfo r;
         r.c_dispense_type = QStringLiteral("1");
         r.c_dispense_status = QStringLiteral("2");
         r.l_daily_instruction_no = QStringLiteral("950001");
         r.l_index_daily_modify = QStringLiteral("1");
         r.l_operator_no = QStringLiteral("2");
         r.l_dispense_operator = QStringLiteral("5");
         r.c_dispense_mode = QStringLiteral("1");
         r.c_value = QStringLiteral("0");
         p.BeginPack();
         // The same field list drives both the declaration and the values, which keeps the two in
         // step. The record's members are texts, even those that hold numbers.
         AddOrderedFields(p, ins::kInsDispenseFields);
         PutOrderedValues(p, r, ins::kInsDispenseFields);
         p.EndPack();
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    Tagged("BatchDirect", "bch_dailydirect",
           [](ServiceLayouts&, QString& text) {
               text = ServiceLayouts::BatchText(ServiceLayouts::BatchHead(), ServiceLayouts::BatchLine("600016SS", 100));
           },
           [](const ins::TBatchOutputDirect& out) {
               // One instruction was sent, so exactly one success is expected, and its row must be
               // the first. The version is 1 for a new instruction, and the temporary number is
               // the one BatchHead set.
               EXPECT_EQ(out.Totals.l_succes_count, 1);
               EXPECT_GT(out.Rows.front().l_daily_instruction_no, 0);
               EXPECT_EQ(out.Rows.front().l_index_daily_modify, 1);
               EXPECT_EQ(out.Rows.front().l_combi_id, 111);
               EXPECT_EQ(out.Rows.front().l_temp_no, 1);
           }),
    Tagged("BatchModify", "bch_dailymodify",
           [](ServiceLayouts&, QString& text) {
               // A first batch issues the instruction, and its reply supplies the number and
               // version for the second. Only that second text is handed back; the test body sends
               // it to the modify service.
               const ins::TBatchOutputDirect issued = ServiceLayouts::Batched(
                   "bch_dailydirect", ServiceLayouts::BatchHead(), ServiceLayouts::BatchLine("600016SS", 100));
               ins::IN_DIRECT head = ServiceLayouts::BatchHead();
               // The head is built anew and turned into a modify by these two fields together with
               // the modifying operator. The line then carries the new amount, 200 in place of
               // 100, and the reply should show version 2.
               head.l_daily_instruction_no = issued.Rows.front().l_daily_instruction_no;
               head.l_index_daily_modify = issued.Rows.front().l_index_daily_modify;
               head.l_modify_operator = 2;
               head.vc_modify_reason = QStringLiteral("加仓");
               text = ServiceLayouts::BatchText(head, ServiceLayouts::BatchLine("600016SS", 200));
           },
           [](const ins::TBatchOutputDirect& out) {
               EXPECT_EQ(out.Totals.l_succes_count, 1);
               EXPECT_EQ(out.Rows.front().l_index_daily_modify, 2);
           }),
    Tagged("PresetDirect", "bch_predirect",
           [](ServiceLayouts&, QString& text) {
               text = ServiceLayouts::BatchText(ServiceLayouts::BatchHead(), ServiceLayouts::BatchLine("600016SS", 100));
           },
           [](const ins::TBatchOutputDirect& out) {
               EXPECT_EQ(out.Totals.l_succes_count, 1);
               // A preset instruction is answered in l_instruction_no and its own version field,
               // not in the daily number and index the direct batch uses.
               EXPECT_GT(out.Rows.front().l_instruction_no, 0);
               EXPECT_EQ(out.Rows.front().l_index_modify_instruction, 1);
           }),
    Tagged("PresetModify", "bch_premodify",
           [](ServiceLayouts&, QString& text) {
               // The same two steps as for the daily modify, but through the preset services and
               // with the preset's number and version copied into the head.
               const ins::TBatchOutputDirect preset = ServiceLayouts::Batched(
                   "bch_predirect", ServiceLayouts::BatchHead(), ServiceLayouts::BatchLine("600016SS", 100));
               ins::IN_DIRECT head = ServiceLayouts::BatchHead();
               head.l_instruction_no = preset.Rows.front().l_instruction_no;
               head.l_index_modify_instruction = preset.Rows.front().l_index_modify_instruction;
               head.l_modify_operator = 2;
               text = ServiceLayouts::BatchText(head, ServiceLayouts::BatchLine("600016SS", 200));
           },
           [](const ins::TBatchOutputDirect& out) {
               EXPECT_EQ(out.Totals.l_succes_count, 1);
               EXPECT_EQ(out.Rows.front().l_index_modify_instruction, 2);
           }),
    Tagged("ConfirmHeld", "svc_insenable", [](ServiceLayouts&, QString& text) { ServiceLayouts::Interaction(text); },
           [](const ins::TBatchOutputDirect& out) {
               EXPECT_EQ(out.Totals.l_succes_count, 1);
               EXPECT_GT(out.Rows.front().l_daily_instruction_no, 0);
           }),
    Tagged("WithdrawHeld", "svc_insdisable", [](ServiceLayouts&, QString& text) { ServiceLayouts::Interaction(text); },
           [](const ins::TBatchOutputDirect& out) {
               // Here a failure is the right result. The withdrawn instruction is counted under
               // failed, and the message in its row tells a withdrawal by the user from any other
               // failure.
               EXPECT_EQ(out.Totals.l_failed_count, 1);
               EXPECT_EQ(out.Rows.front().vc_service_msg, QStringLiteral("用户撤回"));
           }),
    // the manager's batch cancel of his own instruction, packed as the interbank desk sends it
    {"BatchInstrCancel", "bch_dlycncl",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // The test body starts this case as operator 2, because the service name has another
         // prefix. Issued switches to the manager, and that switch is still in force when the body
         // sends the cancel.
         const auto [no, index] = t.Issued();
         ins::IN_DAILYCANCEL cancel;
         cancel.l_daily_instruction_no = no;
         cancel.l_index_daily_modify = index;
         cancel.l_cancel_operator = 5;
         cancel.vc_cancel_reason = QStringLiteral("批量撤销");
         ins::TInBatchInstrCancel batch;
         batch.Add(cancel);
         batch.Pack(p);
     },
     &ins::OUT_BATCH_PACKED::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<ins::OUT_BATCH_PACKED>(reply);
         EXPECT_EQ(row.errcode, 0) << row.errmsg.toStdString();
         EXPECT_EQ(row.l_succes_count, 1);
         EXPECT_EQ(row.l_failed_count, 0);
         EXPECT_TRUE(row.Fails.isEmpty());
         TBiz2Unpacker done;
         // The successes come as a complete packet inside a field of the reply row. It is opened
         // from the row's bytes, so row has to stay alive as long as done is read. The failures
         // would arrive in the same way and must be empty.
         done.Open(row.Succeses.constData(), row.Succeses.size());
         const auto cancelled = Row<ins::OUT_DAILYRECODE>(done);
         EXPECT_GT(cancelled.l_daily_instruction_no, 0);
         EXPECT_EQ(cancelled.l_service_code, 0) << cancelled.vc_service_msg.toStdString();
     }},
    // chenjie's deal on his partly dealt interbank bond buy, then the line's deals reversed
    {"BankRealDeal", "svc_realdeal",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         bank::TIN_REALDEAL d;
         d.l_operator_no = 5;
         // The line is given by instruction, version and stock number together. The next case uses
         // the same three to take back the deals of that line.
         d.l_daily_instruction_no = 950101;
         d.l_index_daily_modify = 1;
         d.l_stock_serial_no = 1;
         d.c_entrust_direction = QStringLiteral("3");
         d.vc_deal_no = QStringLiteral("TARN-SL1");
         d.en_balance = 100000;
         d.en_first_net_price = 101.25;
         d.en_first_clear_balance = 103370;
         // The reply record is null for this service, so the check looks only at the error code by
         // its field name.
         PackObject(&d, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    {"BankReverse", "svc_bankreverse",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         bank::TIN_BANKREVERSE r;
         r.l_operator_no = 5;
         r.l_daily_instruction_no = 950101;
         r.l_index_daily_modify = 1;
         r.l_stock_serial_no = 1;
         r.c_entrust_direction = QStringLiteral("3");
         // No deal number is given, which is the difference from the later reversal of a single
         // deal: this request covers the line.
         r.l_basecombi_id = 311;
         PackObject(&r, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    // zhangwei's fixed-income deal of today rolled back by its deal number
    {"DealWithdraw", "svc_WthdrwDeal",
     [](ServiceLayouts&, TBiz2Packer& p) {
         bank::TIN_BANK2REVERSE r;
         r.c_market_no = QStringLiteral("1");
         // The deal is found by market, deal number and business class; the record names no
         // instruction.
         r.vc_deal_no = QStringLiteral("GS0002");
         r.c_busin_class = QStringLiteral("I");
         r.l_operator_no = 2;
         PackObject(&r, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    // the interbank repo code of seven days, found by its days
    {"RepoCodeByDays", "svc_addhgcode", {}, nullptr, nullptr, {},
     [](ServiceLayouts&, QString& text) { text = QStringLiteral("<Days>7</Days><AddFlag>0</AddFlag>"); }, {},
     [](const TkwPackage& reply) {
         // The two answers are joined with a blank, so a single comparison covers both and a
         // failure prints them side by side.
         QString exists, code;
         reply.GetValue(QStringLiteral("IsExist"), exists);
         reply.GetValue(QStringLiteral("vc_inter_code"), code);
         EXPECT_EQ(exists + u' ' + code, QStringLiteral("1 R007IB"));
     }},
    // zhangwei's dialogue offer of 1,000 pieces on his bond buy 956001
    {"DialogueOffer", "svc_entr_bk", {}, nullptr, nullptr, {},
     [](ServiceLayouts&, QString& text) {
         // Fields that end in _0 describe the first line of the offer, and l_count tells how many
         // lines there are; a second line would need its own set with _1 and a count of 2. The
         // amounts fit together: 100,000 at 101.2 per 100 gives the first clearing balance of
         // 101,200.
         TkwPackage request;
         for (const auto& [name, value] :
              std::initializer_list<std::pair<const char*, const char*>>{{"c_busin_class", "2"},
                                                                        {"vc_inter_code", "240001IB"},
                                                                        {"c_entrust_direction", "3"},
                                                                        {"l_settle_speed", "0"},
                                                                        {"en_first_net_price", "101.2000"},
                                                                        {"c_first_settle_type", "3"},
                                                                        {"l_trade_rival_no", "1"},
                                                                        {"instno_0", "956001"},
                                                                        {"instmd_0", "1"},
                                                                        {"inststk_0", "1"},
                                                                        {"fund_0", "1"},
                                                                        {"combi_0", "121"},
                                                                        {"inv_0", "1"},
                                                                        {"bal_0", "100000.00"},
                                                                        {"fclbal_0", "101200.00"},
                                                                        {"sclbal_0", "0"},
                                                                        {"bondcnt_0", "0"},
                                                                        {"l_count", "1"}})
             request.SetValue(QString::fromLatin1(name), QString::fromLatin1(value));
         text = request.GetText();
     },
     {},
     [](const TkwPackage& reply) {
         QString code, batch;
         reply.GetValue(QStringLiteral("ErrCode"), code);
         reply.GetValue(QStringLiteral("l_batch_serial_no"), batch);
         EXPECT_EQ(code, QStringLiteral("0"));
         // Only the presence of a batch number is checked, as its value is given out by the back
         // office.
         EXPECT_FALSE(batch.isEmpty());
     }},
    // the bank accounts of open-fund deal 1071102's pending settlement, for its transfer command
    {"PrintData", "svc_printData", {}, nullptr, nullptr, {},
     [](ServiceLayouts&, QString& text) {
         TkwPackage request;
         request.SetValue(QStringLiteral("l_serial_no"), QStringLiteral("122801"));
         text = request.GetText();
     },
     {},
     [](const TkwPackage& reply) {
         QString print, self, rival;
         // The reply is nested: the value of the PrintData tag is tag text itself and has to be
         // parsed again before the two accounts can be read. The inner text is printed if either
         // of them is empty.
         reply.GetValue(QStringLiteral("PrintData"), print);
         const TkwPackage data = TkwPackage::CreateFromText(print);
         data.GetValue(QStringLiteral("SelfAccoInfo"), self);
         data.GetValue(QStringLiteral("RivalAccoInfo"), rival);
         EXPECT_FALSE(self.isEmpty()) << print.toStdString();
         EXPECT_FALSE(rival.isEmpty()) << print.toStdString();
     }},
    // one of them by its deal number
    {"BankDealReverse", "svc_bankdealrev",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         bank::TIN_BANKDEALREV r;
         r.l_daily_instruction_no = 950101;
         // The date is the test's business date written as one number, year first; a date such as
         // 5 March 2030 would be 20300305. The reversal needs it along with the deal number to
         // find the deal.
         r.l_date = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
         r.c_source = QStringLiteral("2");
         r.vc_deal_no = QStringLiteral("TARN0001");
         r.c_entrust_direction = QStringLiteral("3");
         PackObject(&r, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    // zhangwei's open-fund lines: 107101 executed, 107103's execution taken back, the deal of
    // that execution confirmed, 107110's confirmation taken back
    {"OutBusiConf", "svc_OutBusiConf",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("2"));
         otc::OUTEXECUTEPARAM r;
         // The line is named by instruction and version, and the batch number is sent as the text
         // "0".
         r.l_daily_instruction_no = 107101;
         r.l_index_daily_modify = 1;
         r.l_fund_id = 1;
         r.l_basecombi_id = 111;
         r.l_operator_no = 2;
         r.l_batch_serial_no = QStringLiteral("0");
         PackObject(&r, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    {"OutConfRollback", "svc_OBC_RB",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("2"));
         otc::EXECUTEROLLBACKPARAM r;
         r.l_date = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
         // This execution is also the one the deal case below confirms. Taking it back here and
         // confirming it there both need it in its seeded state, so neither case may see the
         // other's change.
         r.l_confirm_no = 1071001;
         r.l_daily_instruction_no = 107103;
         r.l_index_daily_modify = 1;
         PackObject(&r, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    {"OutBusiDeal", "svc_OutBusiDeal",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // chenjie passes zhangwei's waiting review of it: reviews are asked for (60037 "A").
         t.ActAs(QStringLiteral("5"));
         otc::OUTDEALPARAM r;
         r.l_execconfirm_no = 1071001;
         // The record keeps operator 2, whose deal it is, although operator 5 is acting; the two
         // are different on purpose here.
         r.l_operator_no = 2;
         r.en_balance = 50000;
         r.en_amount = 21316.5;
         PackObject(&r, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    {"OutDealRollback", "Svc_OBDeal_RB",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("2"));
         otc::DEALROLLBACKPARAM r;
         r.l_date = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
         // This names another confirmation than the two cases above, one that already has a deal
         // to take back.
         r.l_execconfirm_no = 1071002;
         r.l_operator_no = 2;
         PackObject(&r, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(reply.FindField("ErrCode")->GetValue().toInt(), 0); }},
    // ---- entrusts ----
    {"SingleEntrust", "svc_single_entr",
     [](ServiceLayouts&, TBiz2Packer& p) {
         // The record comes back as an owning pointer, and PackObject is given its plain address.
         // It lives to the end of the lambda, past the packing.
         const auto e = ServiceLayouts::Entrust(111, "600000", "1", "1", 100, 7.5);
         PackObject(e.get(), &p);
     },
     &TOUT_SINGLE_ENTRUST::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         ASSERT_EQ(reply.GetRowCount(), 2) << "the header row and the entrust's";
         // In the header row the amount field does not hold an amount but the number of rows that
         // follow, here 1.
         EXPECT_EQ(Row<TOUT_SINGLE_ENTRUST>(reply).l_entrust_amount, 1) << "the header counts the rows after it";
         // The cursor still stands on the header after the read above, so it has to move on before
         // the entrust's own row can be compared. That row shows 100 at 7.5, a balance of 750.
         reply.Next();
         const auto row = Row<TOUT_SINGLE_ENTRUST>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.vc_report_code, QStringLiteral("600000"));
         EXPECT_EQ(row.l_basecombi_id, 111);
         EXPECT_GT(row.l_entrust_serial_no, 0);
         EXPECT_EQ(row.l_entrust_amount, 100);
         EXPECT_DOUBLE_EQ(row.en_balance, 750);
     }},
    // from 30 entrusts on, one combination call
    {"CombiEntrust", "svc_entrustcombi",
     [](ServiceLayouts&, TBiz2Packer& p) {
         TDynArrayTIN_SINGLE_ENTRUST v;
         // The loop takes the count from kCombiEntrustCount, so the case stays at the limit where
         // the desks change to the combination call even if the constant changes.
         for (int i = 0; i < kCombiEntrustCount; ++i)
             v.push_back(ServiceLayouts::Entrust(111, "600000", "1", "1", 100, 7.5));
         // v owns the records and ptrs only points to them, so v must live until PackRecords has
         // finished. The vector is rebuilt with base-class pointers because that is the type
         // PackRecords takes.
         const auto ptrs = ServiceLayouts::Ptrs(v);
         PackRecords(std::vector<const TInterfaceRecord*>(ptrs.begin(), ptrs.end()), p);
     },
     &TOUT_SINGLE_ENTRUST::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         // The reply is one row longer than the request because of the header, whose amount field
         // again counts the entrusts. The last row is then read as a sample of the entrusts
         // themselves.
         ASSERT_EQ(reply.GetRowCount(), kCombiEntrustCount + 1);
         EXPECT_EQ(Row<TOUT_SINGLE_ENTRUST>(reply).l_entrust_amount, kCombiEntrustCount);
         reply.Last();
         const auto row = Row<TOUT_SINGLE_ENTRUST>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_batch_serial_no, 0);
     }},
    {"IpoVoteEntrust", "svc_ipovote_entr",
     [](ServiceLayouts&, TBiz2Packer& p) {
         const auto e = ServiceLayouts::Entrust(111, "600000", "1", "1", 1000, 7.5);
         PackRecords(std::vector<const TInterfaceRecord*>{e.get()}, p);
     },
     &TOUT_SINGLE_ENTRUST::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         ASSERT_EQ(reply.GetRowCount(), 2);
         // Steps over the header row, as in the single entrust; the amount compared after it is
         // the full 1,000 that was asked for.
         reply.Next();
         const auto row = Row<TOUT_SINGLE_ENTRUST>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_entrust_amount, 1000);
     }},
    // the urgent withdraw: the default dataset, then the entrusts; zhangwei's unreported one
    // chenjie keeps a new parameter set of the combination window
    {"CombiParamSet", "svc_combinsprm",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         TCOMBIINSTRPARAMSETS set;
         set.c_oper_type = QStringLiteral("1");
         set.vc_param_name = QStringLiteral("服务用例");
         // The funds are given as one text with commas between the numbers, not as a row for each
         // fund.
         set.vc_funds_id = QStringLiteral("4,6");
         set.c_param_type = QStringLiteral("1");
         PackObject(&set, &p);
     },
     &TOUT_COMBINSPRM::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_COMBINSPRM>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         // The new set's number is answered in the field that other replies use for an instruction
         // number.
         EXPECT_GT(row.l_daily_instruction_no, 0) << "the new set's number";
     }},
    {"UrgentWithdraw", "svc_urgent_del",
     [](ServiceLayouts&, TBiz2Packer& p) {
         TUrgentWithdrawInDefault head;
         head.l_operator_no = 2;
         // The serial numbers are handed over as a list beside the head. Entrust 5004 comes with
         // the demo data, so nothing has to be placed first. The reply has one row for it and,
         // unlike an entrust reply, no header.
         PackUrgentWithdraw(head, {5004}, p);
     },
     &TOUT_WITHDRAW::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         ASSERT_EQ(reply.GetRowCount(), 1);
         const auto row = Row<TOUT_WITHDRAW>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_entrust_serial_no, 5004);
     }},
    {"Withdraw", "svc_withdraw",
     [](ServiceLayouts&, TBiz2Packer& p) {
         // An entrust is placed first so that there is an open one to withdraw; its serial number
         // was written into the record when it was sent.
         const auto v = ServiceLayouts::Placed(1);
         TIN_WITHDRAW w;
         w.l_entrust_serial_no = v[0]->l_entrust_serial_no;
         w.c_market_no = QStringLiteral("1");
         w.l_operator_no = 2;
         PackObject(&w, &p);
     },
     &TOUT_WITHDRAW::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_WITHDRAW>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_entrust_serial_no, 0);
     }},
    // from 30 cancels on, one combination call
    {"CombiWithdraw", "svc_withdcombi",
     [](ServiceLayouts&, TBiz2Packer& p) {
         std::vector<TIN_WITHDRAW> rows;
         // The entrusts are sent before the loop body first runs, and the returned list lives as
         // long as the loop does. Each cancel takes serial number and market from its entrust.
         for (const auto& e : ServiceLayouts::Placed(kCombiEntrustCount)) {
             TIN_WITHDRAW w;
             w.l_entrust_serial_no = e->l_entrust_serial_no;
             w.c_market_no = e->c_market_no;
             w.vc_cancel_algo_ordid = QStringLiteral("0");
             w.l_operator_no = 2;
             rows.push_back(w);
         }
         PackRows(rows, p);
     },
     &TOUT_WITHDRAW::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         // A withdraw reply has one row for each cancel and no header, so the count is equal here
         // and not one more. Every row is checked, since a single refused cancel would not show in
         // the first.
         ASSERT_EQ(reply.GetRowCount(), kCombiEntrustCount);
         for (reply.First(); !reply.IsEOF(); reply.Next()) {
             const auto row = Row<TOUT_WITHDRAW>(reply);
             EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         }
     }},
    // zhangwei's open futures entrust of his spread window
    {"FuturesWithdraw", "svc_ftr_wd", Packed<TFutureWithdrawInput>([](auto& r) {
         // This entrust belongs to the demo data, so its number is fixed here and compared in the
         // check.
         r.l_entrust_serial_no = 5258;
         r.l_operator_no = 2;
     }),
     &TOUT_WITHDRAW::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_WITHDRAW>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_entrust_serial_no, 5258);
     }},
    {"BatchCancel", "svc_wdcombi",
     [](ServiceLayouts&, TBiz2Packer& p) {
         const auto v = ServiceLayouts::Placed(1);
         TIN_MULTIENTR_CANCEL cancel;
         // Only the serial number and the operator are set; which kind of cancel follows from them
         // is left to the record's defaults.
         cancel.l_serial_no = v[0]->l_entrust_serial_no;
         cancel.l_operator_no = 2;
         PackObject(&cancel, &p);
     },
     &TOUT_MULTIENTR_CANCEL::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_MULTIENTR_CANCEL>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_entrust_serial_no, 0);
         EXPECT_EQ(row.vc_inter_code, QStringLiteral("600000SS"));
         // Nothing of the entrust was filled, so the cancelled amount is the whole 100 that Placed
         // asked for.
         EXPECT_EQ(row.l_cancel_amount, 100);
     }},
    // lina's open futures entrust 12521 by its serial, through the futures desks' batch cancel
    {"FuturesBatchCancel", "svc_ftr_wdcombi",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // The entrust is operator 3's, so she must be acting, and the record repeats her number.
         t.ActAs(QStringLiteral("3"));
         TIN_MULTIENTR_CANCEL cancel;
         cancel.l_serial_no = 12521;
         cancel.l_operator_no = 3;
         PackObject(&cancel, &p);
     },
     &TOUT_MULTIENTR_CANCEL::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_MULTIENTR_CANCEL>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.l_entrust_serial_no, 12521);
         EXPECT_EQ(row.vc_inter_code, QStringLiteral("IF2701ZJ"));
     }},
    // chenjie weighs his own template: a new security, then the two it has; and imports the
    // company's template over with right "4"
    {"ModelStockInsert", "svc_combimodelstockinsert",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         TIN_COMBIMODELPARAM line;
         line.l_param_id = 2;
         line.vc_inter_code = QStringLiteral("600036SS");
         // A ratio is a fraction of 1: 0.2 stands for a fifth of the template.
         line.en_ratio = 0.2;
         PackObject(&line, &p);
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) {
         EXPECT_EQ(reply.FindField("ErrCode")->AsInteger(), 0) << reply.FindField("ErrMsg")->AsString().toStdString();
     }},
    {"ModelStockUpdate", "svc_combimodelstockupdate",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         p.BeginPack();
         // The row packer gets an empty record to declare the fields from, and each Put adds one
         // row. It has to be created after BeginPack and filled before EndPack. The two rows share
         // the weight equally, 0.5 and 0.5.
         TObjectRowPacker rows(&p, TIN_COMBIMODELPARAM(), 12);
         for (const char* code : {"600000SS", "600519SS"}) {
             TIN_COMBIMODELPARAM line;
             line.l_param_id = 2;
             line.vc_inter_code = QLatin1String(code);
             line.en_ratio = 0.5;
             rows.Put(line);
         }
         p.EndPack();
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) {
         EXPECT_EQ(reply.FindField("ErrCode")->AsInteger(), 0) << reply.FindField("ErrMsg")->AsString().toStdString();
     }},
    {"ClassPoolImport", "svc_classpoolimp",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         p.BeginPack();
         // The dataset must be opened before the row packer is created, so that the fields are
         // declared in it and not in the default one.
         p.AddDataset(QStringLiteral("TCLASSPOOL"));
         TObjectRowPacker rows(&p, TCLASSPOOLIMP(), 12);
         for (const char* code : {"600036SS", "000001SZ"}) {
             TCLASSPOOLIMP line;
             line.l_param_id = 3;
             line.vc_inter_code = QLatin1String(code);
             line.en_ratio = 0.5;
             line.c_action = QStringLiteral("2");
             rows.Put(line);
         }
         p.EndPack();
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) {
         EXPECT_EQ(reply.FindField("ErrCode")->AsInteger(), 0) << reply.FindField("ErrMsg")->AsString().toStdString();
     }},
    // zhangwei's own account strategy over his two units of fund 1
    {"Strategys", "svc_strategys",
     [](ServiceLayouts&, TBiz2Packer& p) {
         TSTRATEGYS head;
         head.c_action = QStringLiteral("1");
         head.c_strategy_type = QStringLiteral("1");
         head.vc_strategy_name = QStringLiteral("两单元");
         head.c_oper_type = QStringLiteral("1");
         head.c_effect_type = QStringLiteral("1");
         head.l_company_no = 1;
         p.BeginPack();
         // The packet holds two datasets, the strategy's head and then its accounts. Fields and
         // values go to the dataset added last, so each AddDataset has to come directly before
         // what belongs to it.
         p.AddDataset(QStringLiteral("TSTRATEGYS"));
         PackObjectFields(&head, &p, 12);
         PackObjectValues(&head, &p);
         p.AddDataset(QStringLiteral("TFUNDSTRATEGY"));
         TObjectRowPacker rows(&p, TFUNDSTRATEGY(), 12);
         for (int unit : {11, 12}) {
             TFUNDSTRATEGY a;
             a.l_fund_id = 1;
             a.l_asset_id = unit;
             a.en_normal_weight = 1;
             // The two units get a weight of 50 each, which together make 100.
             a.en_real_weight = 50;
             rows.Put(a);
         }
         p.EndPack();
     },
     &TOUT_STRATEGYS::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_STRATEGYS>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_daily_instruction_no, 0) << "the new strategy's id";
     }},
    // zhangwei's quick-trade schema with two accounts; then his seeded A02 and one of its units go
    {"RapidSchema", "svc_rapidtrade_schema",
     [](ServiceLayouts&, TBiz2Packer& p) {
         // The action goes out with its defaults, which here means a new schema; the two cases
         // below set it to "3" to remove something. It goes into the default dataset, so it is
         // packed before any AddDataset.
         TFutureQuickEntrustAction action;
         p.BeginPack();
         PackObjectFields(&action, &p, 12);
         PackObjectValues(&action, &p);
         p.AddDataset(QLatin1StringView(kRapidConfDataset));
         TFutureQuickConfIn conf;
         conf.l_operator_no = 2;
         conf.vc_rapid_no = QStringLiteral("L01");
         conf.vc_inter_code = QStringLiteral("600000SS");
         conf.c_entrust_direction = QStringLiteral("1");
         conf.c_price_mode = QStringLiteral("1");
         conf.en_price = 7.8;
         conf.en_amount = 100;
         conf.c_visible = QStringLiteral("1");
         conf.c_rapid_type = QStringLiteral("1");
         // With only one row to write, the packer is a temporary that declares the fields and puts
         // the row in one statement.
         TObjectRowPacker(&p, TFutureQuickConfIn(), 12).Put(conf);
         p.AddDataset(QLatin1StringView(kRapidAccountDataset));
         TObjectRowPacker accounts(&p, TFutureQuickAccountIn(), 12);
         for (int unit : {11, 12}) {
             TFutureQuickAccountIn a;
             a.l_fund_id = 1;
             a.l_asset_id = unit;
             accounts.Put(a);
         }
         p.EndPack();
     },
     &TFutureQuickConf::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         ASSERT_EQ(reply.GetRowCount(), 1);
         const auto row = Row<TFutureQuickConf>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         // The new schema's id must lie above 103, so it can't be the 101 or 102 that the next two
         // cases refer to.
         EXPECT_GT(row.l_rapid_id, 103);
         EXPECT_EQ(row.vc_rapid_no, QStringLiteral("L01"));
     }},
    {"RapidConf", "svc_rapidtrade_conf",
     [](ServiceLayouts&, TBiz2Packer& p) {
         TFutureQuickEntrustAction action;
         action.c_action = QStringLiteral("3");
         p.BeginPack();
         PackObjectFields(&action, &p, 12);
         PackObjectValues(&action, &p);
         p.AddDataset(QLatin1StringView(kRapidConfDataset));
         TFutureQuickConfIn conf;
         // The id alone names the schema to remove. The reply must give its short code, which
         // shows that the right one was taken.
         conf.l_rapid_id = 102;
         TObjectRowPacker(&p, TFutureQuickConfIn(), 12).Put(conf);
         p.EndPack();
     },
     &TFutureQuickConf::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         ASSERT_EQ(reply.GetRowCount(), 1);
         const auto row = Row<TFutureQuickConf>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.vc_rapid_no, QStringLiteral("A02"));
     }},
    {"RapidAccount", "svc_rapidtrade_account",
     [](ServiceLayouts&, TBiz2Packer& p) {
         TFutureQuickEntrustAction action;
         action.c_action = QStringLiteral("3");
         p.BeginPack();
         PackObjectFields(&action, &p, 12);
         PackObjectValues(&action, &p);
         p.AddDataset(QLatin1StringView(kRapidAccountDataset));
         TFutureQuickAccountIn a;
         a.l_rapid_id = 101;
         // The schema and the unit together name the one account that is to go; the schema itself
         // is not listed in a dataset here.
         a.l_asset_id = 12;
         TObjectRowPacker(&p, TFutureQuickAccountIn(), 12).Put(a);
         p.EndPack();
     },
     nullptr, nullptr,
     [](TBiz2Unpacker& reply) {
         ASSERT_EQ(reply.GetRowCount(), 1);
         EXPECT_EQ(reply.FindField("ErrCode")->AsInteger(), 0) << reply.FindField("ErrMsg")->AsString().toStdString();
     }},
    // the modify window's replace: a new price for the whole amount
    {"Replace", "svc_replace_entr",
     [](ServiceLayouts&, TBiz2Packer& p) {
         const auto v = ServiceLayouts::Placed(1);
         TIN_ENTRREPLACE r;
         r.l_entrust_serial_no = v[0]->l_entrust_serial_no;
         // The replace needs the report serial as well as the entrust's serial, and both are taken
         // from the record that was sent.
         r.l_report_serial_no = v[0]->l_report_serial_no;
         r.c_market_no = QStringLiteral("1");
         r.l_operator_no = 2;
         r.vc_report_code = QStringLiteral("600000");
         r.c_launch_flag = QStringLiteral("G");
         r.c_entrust_direction = QStringLiteral("1");
         r.l_entrust_amount = 100;
         r.en_entrust_price = 7.4;
         r.c_price_type = QStringLiteral("0");
         r.judgerisk = r.judgeinstrustion = r.judgestockholder = r.judgeamountprice = 1;
         r.judgecashavailable = r.judgesecravailable = 1;
         r.iOverInstProcess = 1;
         r.vc_confirm_no = QStringLiteral("0");
         // The balance has to follow the new price: 100 at 7.4 is 740, where the placed entrust
         // stood at 750.
         r.en_balance = 740;
         r.vc_remark = QStringLiteral("修改委托");
         r.l_fund_id = 1;
         r.l_asset_id = 11;
         PackRows(std::vector<TIN_ENTRREPLACE>{r}, p);
     },
     &TOUT_ENTRREPLACE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_ENTRREPLACE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         // Serial numbers grow, so a replacement that is an entrust of its own must have a higher
         // number than the one it replaces.
         EXPECT_GT(row.l_entrust_modify_no, row.l_entrust_serial_no) << "the replacement is a new entrust";
         EXPECT_GT(row.l_batch_serial_no, 0);
     }},
    // ---- the risk trial: 2,000,000 held + 1,000,000 bought fires the warning of 2,500,000 ----
    {"RiskTrial", "svc_risk", Packed<IN_RISK>([](auto& r) {
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600000SS");
         r.c_entrust_direction = QStringLiteral("1");
         r.l_amount = 1000000;
         r.l_operator_no = 2;
     }),
     &OUT_RISKLINE::StaticRecordInfo, "risk",
     [](TBiz2Unpacker& reply) {
         const auto line = Row<OUT_RISKLINE>(reply);
         EXPECT_EQ(line.vc_inter_code, QStringLiteral("600000SS"));
         EXPECT_EQ(line.l_combi_id, 111);
         EXPECT_GT(line.l_serial_no, 0);
         EXPECT_GT(line.l_log_serial_no, 0);
         // The measured value is 3,000,000 and the limit 2,500,000. Only the relation is compared,
         // which is what makes the row a breach.
         EXPECT_GT(line.en_fact_value, line.en_set_value);
     }},
    // the instruction desks' batch of trials, one record a line
    {"RiskBatch", "svc_totalrisk",
     [](ServiceLayouts&, TBiz2Packer& p) {
         std::vector<IN_RISK> rows(2);
         for (IN_RISK& r : rows) {
             r.l_basecombi_id = 111;
             r.vc_inter_code = QStringLiteral("600000SS");
             r.c_entrust_direction = QStringLiteral("1");
             r.l_amount = 1000000;
             r.l_operator_no = 2;
             r.l_company_no = 1;
         }
         // Both rows are first filled alike and the second is then changed to a different security
         // and a small amount. That gives one trial that crosses the limit and one that does not
         // in the same request.
         rows[1].vc_inter_code = QStringLiteral("600016SS");
         rows[1].l_amount = 100;
         PackRows(rows, p);
     },
     &OUT_RISKLINE::StaticRecordInfo, "risk",
     [](TBiz2Unpacker& reply) {
         const auto line = Row<OUT_RISKLINE>(reply);
         EXPECT_EQ(line.vc_inter_code, QStringLiteral("600000SS")) << "only the large buy fires the rule";
         EXPECT_GT(line.en_fact_value, line.en_set_value);
     }},
    // wangfang measures fund 1's positions against every risk type he holds
    {"StaticRisk", "svc_staticrisk",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("4"));
         // as the static risk window packs it, in its field order
         const QString funds = QStringLiteral("1"), units = QStringLiteral("11");
         p.BeginPack();
         p.AddStrField("vc_session_id", 20);
         p.AddIntField("l_company_no");
         p.AddIntField("l_check_no");
         p.AddIntField("l_liquiddate_fund_id");
         // These two fields are declared exactly as wide as their texts, so the texts have to be
         // known before the layout is built.
         p.AddStrField("vc_fund_ids", int(funds.size()));
         p.AddStrField("vc_asset_ids", int(units.size()));
         p.AddStrField("vc_risk_type", 16);
         // The session is taken from the test host's state and must be read at the time of the
         // request, since the host sets it while the test runs.
         p.FindField("vc_session_id")->SetValue(testing_support::host::State().sessionId);
         p.FindField("l_company_no")->SetValue(qint64(1));
         p.FindField("l_check_no")->SetValue(qint64(1));
         p.FindField("l_liquiddate_fund_id")->SetValue(qint64(-2));
         p.FindField("vc_fund_ids")->SetValue(funds);
         p.FindField("vc_asset_ids")->SetValue(units);
         // The fourteen letters each name a risk type and fit the 16 characters declared above.
         p.FindField("vc_risk_type")->SetValue(QStringLiteral("ABCDEFGHIJKLMN"));
         p.EndPack();
     },
     &risk::ROUT_STATICRISK::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<risk::ROUT_STATICRISK>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         // A count of 0 is accepted, because the case is about the form of the answer and not
         // about a certain number of breaches.
         EXPECT_GE(row.l_count, 0);
     }},
    // ---- day-end liquidation, as admin ----
    LiquidationStep("DataDeal", "svc_getData", 2),
    LiquidationStep("DataDealSecond", "svc_getData2", 2),
    LiquidationStep("Clearing", "svc_clearing", 3),
    LiquidationStep("Settlement", "svc_settle", 4),
    LiquidationStep("DayInitialisation", "svc_clearinit", 6),
    // ---- the trading day's initialisation, as admin: account 6 finished its liquidation ----
    LiquidationStep("TradeInitialisation", "svc_tradeinit", 6),
    {"AssetCheck", "svc_checkasset",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         IN_CLEARSTEP r;
         r.l_fund_id = 6;
         PackObject(&r, &p);
     },
     &OUT_CLEARSTEP::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_CLEARSTEP>(reply);
         EXPECT_EQ(row.l_fund_id, 6);
         // The call itself succeeds while the row reports an error of its own, so the test body's
         // return-code check passes and the refusal shows up only here. The message must not be
         // empty either.
         EXPECT_EQ(row.l_error_no, -2) << "the demo clearing holds more than account 6";
         EXPECT_FALSE(row.vc_error_msg.isEmpty());
     }},
    {"DealConfirmationReview", "svc_checkconfirm",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // lina refuses zhangwei's waiting fixed-income confirmation
         t.ActAs(QStringLiteral("3"));
         bank::TIN_CHECKCONFIRM r;
         // The confirmation is part of the demo data and waits for a reviewer; operator 3 acts
         // because the review is done by someone other than its author.
         r.l_confirm_no = 964301;
         r.c_check_status = QStringLiteral("3");
         r.l_operator_no = 3;
         PackObject(&r, &p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    {"SystemInitialisation", "svc_systeminit",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         // The service takes no fields, but the packet still has to be opened and closed to be a
         // valid request.
         p.BeginPack();
         p.EndPack();
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    {"MarketInitialisation", "svc_marketinit",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         IN_MARKETINIT market;
         market.c_market_no = QStringLiteral("2");
         PackObject(&market, &p);
     },
     &OUT_MARKETINIT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<OUT_MARKETINIT>(reply);
         // The market comes back in the row, so the case also shows that the market asked for was
         // the one initialised.
         EXPECT_EQ(row.c_market_no, QStringLiteral("2"));
         EXPECT_EQ(row.l_error_no, 0) << row.vc_error_msg.toStdString();
     }},
    {"CorporateAction", "svc_corpaction",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         TSET_CORPACTIONINFO r;
         r.opttype = 1;
         r.vc_inter_code = QStringLiteral("600036SS");
         r.c_market_no = QStringLiteral("1");
         r.vc_business_type = QStringLiteral("431");
         // The dividend price is a plain decimal amount, not thousandths as the quote feed takes
         // its prices.
         r.en_dividend_price = 0.52;
         r.l_corpaction_group_no = 9001;
         PackObject(&r, &p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    {"CashChange", "svc_change_astEx",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         IN_ASSETCHANGE r;
         r.l_fund_id = 3;
         r.l_asset_id = 31;
         // The amount is signed: this case sends a negative change of cash, while the position
         // change below sends a positive 200.
         r.en_occur_balance = -1000;
         r.vc_busin_opflag = QStringLiteral("102");
         r.vc_currency_no = QStringLiteral("CNY");
         PackObject(&r, &p);
     },
     &OUT_LIQUIDCHANGE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<OUT_LIQUIDCHANGE>(reply).ErrCode, 0); }},
    {"PositionChange", "svc_changestockEx",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         IN_CHANGESTOCK r;
         r.l_fund_id = 1;
         // A position belongs to a combination, so this record names combination 111, where the
         // cash change names a unit.
         r.l_basecombi_id = 111;
         r.vc_inter_code = QStringLiteral("600036SS");
         r.en_occur_amount = 200;
         r.vc_busin_opflag = QStringLiteral("201");
         r.c_invest_type = QStringLiteral("1");
         PackObject(&r, &p);
     },
     &OUT_LIQUIDCHANGE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<OUT_LIQUIDCHANGE>(reply).ErrCode, 0); }},
    // ---- the desks' stores and the futures desk ----
    // zhangwei's deal store loads the demo day's deals from the start
    {"RealDealLoad", "svc_daq_realdeal", Packed<orders::TDaqRealDealInput>([](auto& r) { r.l_operator_no = 2; }),
     &orders::TREALDEAL_ROW::StaticRecordInfo, "realdeal",
     [](TBiz2Unpacker& reply) {
         // The deals are in a dataset of their own, which the test body has selected by name. Only
         // the first row is sampled, and it must have a serial number and an amount.
         const auto row = Row<orders::TREALDEAL_ROW>(reply);
         EXPECT_GT(row.l_realdeal_serial_no, 0);
         EXPECT_GT(row.l_deal_amount, 0);
     }},
    // lina's sell to open 12521 at a new price, the whole amount
    {"FuturesReplace", "svc_ftr_entr_replace",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("3"));
         orders::TFutureEntrustReplaceIn r;
         r.l_entrust_serial_no = 12521;
         r.l_operator_no = 3;
         r.c_market_no = QStringLiteral("7");
         r.vc_report_code = QStringLiteral("IF2701");
         // The amount is the whole of the open entrust, so only the price changes with this
         // replace.
         r.l_entrust_amount = 2;
         r.en_entrust_price = 3950.2;
         r.c_price_type = QStringLiteral("2");
         PackRows(std::vector<orders::TFutureEntrustReplaceIn>{r}, p);
     },
     &orders::TFutureEntrustReplaceOut::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<orders::TFutureEntrustReplaceOut>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         // The reply carries two numbers: the entrust that was replaced, which must be the one
         // asked for, and the serial of its replacement.
         EXPECT_EQ(row.l_entrust_serial_no, 12521);
         EXPECT_GT(row.l_entrust_modify_no, 0) << "the replacement's serial";
     }},
    // lina opens one long IF2701 on her bond fund's unit
    {"FuturesEntrust", "svc_future_entr",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("3"));
         // The order comes from a shared test helper. The warning case below uses the same order
         // with 11 lots, and the batch and the stop cases start from it too, so a change there
         // reaches all of them.
         PackRows(std::vector<orders::TFUTURE_ENTRUST>{testing_support::LinaFuturesOrder("V", 1)}, p);
     },
     &orders::TFUTURE_ENTRUST_OUT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<orders::TFUTURE_ENTRUST_OUT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_entrust_serial_no, 0);
         EXPECT_GT(row.l_batch_serial_no, 0);
     }},
    // lina's 11 lots cross warning rule 1200: the accepted order's rule in "RiskMsg"
    {"FuturesEntrustWarning", "svc_future_entr",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("3"));
         PackRows(std::vector<orders::TFUTURE_ENTRUST>{testing_support::LinaFuturesOrder("V", 11)}, p);
     },
     &orders::TFUTURE_RISKMSG::StaticRecordInfo, "RiskMsg",
     [](TBiz2Unpacker& reply) {
         // The default dataset would hold the order's own answer; this case reads the warning rows
         // beside it. Rule 1200 is given back in the serial number field.
         const auto row = Row<orders::TFUTURE_RISKMSG>(reply);
         EXPECT_EQ(row.vc_inter_code, QStringLiteral("IF2701ZJ"));
         EXPECT_EQ(row.l_serial_no, 1200);
         EXPECT_EQ(row.c_risk_type, QStringLiteral("1"));
         EXPECT_FALSE(row.vc_summary.isEmpty());
     }},
    // lina's batch: six buys to open from 3900 by 0.2, one lot up by one, one a second
    {"FuturesBatch", "svc_fut_preentr",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("3"));
         // The account, seat, contract and direction are copied from the shared order, so the
         // batch stays in step with it. What follows sets only what a batch has in addition.
         const orders::TFUTURE_ENTRUST o = testing_support::LinaFuturesOrder("V", 1);
         orders::TFUTURE_MULTI_ENTRUST r;
         r.l_fund_id = o.l_fund_id;
         r.l_asset_id = o.l_asset_id;
         r.l_basecombi_id = o.l_basecombi_id;
         r.c_invest_type = o.c_invest_type;
         r.c_market_no = o.c_market_no;
         r.vc_stockholder_id = o.vc_stockholder_id;
         r.vc_report_seat = o.vc_report_seat;
         r.vc_report_code = o.vc_report_code;
         r.vc_inter_code = o.vc_inter_code;
         r.c_entrust_direction = o.c_entrust_direction;
         r.c_price_type = QStringLiteral("2");
         r.c_launch_flag = QStringLiteral("K");
         r.l_operator_no = 3;
         r.judgerisk = 1;
         // The prices give the number of orders: from 3900 to 3901 in steps of 0.2 makes 1 / 0.2 +
         // 1 = 6. The amounts run from 1 to 6 in steps of 1, also six, and both must agree with
         // the total of 6 set below. A change to one of these ranges means a change to all three.
         r.en_begin_price = r.en_now_price = r.en_entrust_price = 3900;
         r.en_end_price = 3901;
         r.en_step_price = 0.2;
         r.l_begin_amount = r.l_step_amount = 1;
         r.en_now_amount = r.l_entrust_amount = 1;
         r.l_end_amount = 6;
         r.l_total_times = r.l_trigger_num = 6;
         r.l_span_time = 1;
         r.en_trigger_value = 1;
         r.c_action = r.c_trigger_type = r.c_trigger_mode = r.c_price_mode = r.c_status = QStringLiteral("1");
         r.c_entrust_type = QStringLiteral("2");
         r.vc_entrust_serials = QStringLiteral("0");
         r.c_close_type = o.c_close_type;
         PackRows(std::vector<orders::TFUTURE_MULTI_ENTRUST>{r}, p);
     },
     &orders::TFUTURE_PREENTRUST_OUT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<orders::TFUTURE_PREENTRUST_OUT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_serial_no, 0);
         EXPECT_GT(row.l_batch_serial_no, 0);
     }},
    // lina's opening IF2701 buy, then a stop 10 below its entry and a take-profit 20 above it
    {"FuturesPlus", "svc_fut_pluscof",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("3"));
         TBiz2Packer open;
         PackRows(std::vector<orders::TFUTURE_ENTRUST>{testing_support::LinaFuturesOrder("V", 1)}, open);
         TBiz2Unpacker opened;
         // The opening order has to be accepted first, because the stop and the take-profit refer
         // to its serial number. A failed ASSERT only leaves this lambda; the test body then sees
         // it and sends nothing.
         ASSERT_TRUE(t.Call(QStringLiteral("svc_future_entr"), open, opened));
         const auto entrust = Row<orders::TFUTURE_ENTRUST_OUT>(opened);
         ASSERT_EQ(entrust.ErrCode, 0) << entrust.ErrMsg.toStdString();
         orders::TFUTURE_PREDEEP_ENTRUST e;
         e.c_action = QStringLiteral("1");
         e.l_fund_id = testing_support::LinaFuturesOrder("V", 1).l_fund_id;
         e.l_entrust_serial_no = entrust.l_entrust_serial_no;
         e.c_float_price_type = QStringLiteral("2");
         e.c_stop_profit = QStringLiteral("1");
         // Both distances are given as positive offsets from the entry price; the profit and the
         // stop have separate fields, and the second set of trigger fields goes with the stop.
         e.en_profit_offset_price = 20;
         e.c_trigger_type = QStringLiteral("2");
         e.l_trigger_num = 1;
         e.c_profit_price_mode = QStringLiteral("2");
         e.c_stop_order = QStringLiteral("1");
         e.en_order_offset_price = 10;
         e.c_trigger_type2 = QStringLiteral("2");
         e.l_trigger_num2 = 1;
         e.c_order_price_mode = QStringLiteral("2");
         PackRows(std::vector<orders::TFUTURE_PREDEEP_ENTRUST>{e}, p);
     },
     &orders::TFUTURE_PREENTRUST_OUT::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<orders::TFUTURE_PREENTRUST_OUT>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_serial_no, 0);
     }},
    // ---- stock pools and dimensions ----
    // wangfang adds a sub-pool under the company's recommended pool
    {"StockPool", "svc_stockpooloperator",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("4"));
         risk::RIN_STOCKPOOL r;
         // Parent and root are the same pool, so the new one hangs directly below the root, which
         // is why its level is 2.
         r.l_parent_id = 10;
         r.l_root_id = 10;
         r.l_fund_id = -1;
         r.vc_trade_name = QStringLiteral("消费推荐池");
         r.l_operator_no = 4;
         r.c_stockpool_type = QStringLiteral("1");
         r.l_company_id = -1;
         r.c_company_ralation = QStringLiteral("1");
         r.l_company_no = 1;
         r.l_action = 1;
         r.l_level = 2;
         PackRows(std::vector<risk::RIN_STOCKPOOL>{r}, p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    // under review wangfang's new member waits for a second operator
    {"PoolStock", "svc_poolstockoperator",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("4"));
         risk::RIN_STOCKPOOLSTOCK r;
         r.l_finally_table = 3;
         r.l_op_mode = 1;
         // The member is added to pool 10, the same pool that the case above uses as parent.
         r.l_serial_id = 10;
         r.vc_inter_code = QStringLiteral("600016SS");
         r.l_operator_no = 4;
         r.l_add_date = r.l_date = ServiceLayouts::Today();
         r.l_fund_id = -1;
         r.c_trade_type = QStringLiteral("5");
         PackRows(std::vector<risk::RIN_STOCKPOOLSTOCK>{r}, p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    // the administrator adds a layer of fund 1's accounts
    {"DimensionLayer", "svc_dimlayeroperator",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         risk::RIN_DIMLAYER r;
         r.l_date = ServiceLayouts::Today();
         r.vc_dimlayer_name = QStringLiteral("固收层");
         r.c_account_select_type = QStringLiteral("1");
         r.c_account_type = QStringLiteral("1");
         r.l_company_no = 1;
         // The accounts are a text list, so a layer of several accounts would need no further
         // rows.
         r.vc_account_ids = QStringLiteral("1");
         r.l_action = 1;
         PackRows(std::vector<risk::RIN_DIMLAYER>{r}, p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    // chenjie passes the administrator's waiting change of 上海股票
    {"DynamicDimensionCheck", "svc_dynamicdimcheck",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("5"));
         risk::RIN_DYNAMICDIMCHECK r;
         r.c_check_flag = QStringLiteral("2");
         // The waiting changes are given as text, whereas the rule review below takes a single
         // number.
         r.vc_input_nos = QStringLiteral("106");
         PackRows(std::vector<risk::RIN_DYNAMICDIMCHECK>{r}, p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    // wangfang passes the administrator's waiting change of rule 11
    {"RiskControlCheck", "svc_riskcontrolcheck",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("4"));
         risk::RIN_RISKCONTROLCHECK r;
         r.c_check_flag = QStringLiteral("2");
         // The review is addressed by the number of the waiting change, not by the number of the
         // rule.
         r.l_input_no = 1;
         PackRows(std::vector<risk::RIN_RISKCONTROLCHECK>{r}, p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    // ---- base data ----
    // the maintenance windows' writer: the table, the operation and each value as SQL text
    {"BaseDataUpdate", "svc_bdupdate",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         // With this parameter at "1" a change is put under review instead of taking effect, and
         // the reply then has a number for the waiting change. The check depends on it, so it must
         // be set before the request is sent.
         t.SetParameter(30119, "1");
         PackStockRename(p);
     },
     &TOUT_CALLUPDATE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_CALLUPDATE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_GT(row.l_input_no, 0) << "under review the change waits";
     }},
    // chenjie passes a waiting change of the securities table
    {"CheckData", "svc_checkdata",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // The review is switched on before the change is made; otherwise the change would not
         // wait and there would be nothing to pass.
         t.SetParameter(30119, "1");
         t.ActAs(QStringLiteral("1"));
         TBiz2Packer change;
         PackStockRename(change);
         TBiz2Unpacker made;
         ASSERT_TRUE(t.Call(QStringLiteral("svc_bdupdate"), change, made));
         TIN_CHECKDATA in;
         in.c_check_flag = QStringLiteral("2");
         in.tablename = QStringLiteral("TSTOCKINFO");
         // The number links the two steps: the update answers it and the review asks for it. The
         // ASSERT after it stops the case if it is 0, which means that no change was left waiting.
         in.l_input_no = int(Row<TOUT_CALLUPDATE>(made).l_input_no);
         ASSERT_GT(in.l_input_no, 0);
         // The change was made as operator 1 and must be passed by another, so the operator is
         // switched before the test body sends the review.
         t.ActAs(QStringLiteral("5"));
         PackObject(&in, &p);
     },
     &TOUT_CALLUPDATE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_CALLUPDATE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
     }},
    // the administrator's internal rating of 600036, every value as SQL text
    // the loan monitor marks borrower 2 of his company handled, as 借贷管理 packs it
    {"LoanDealFlag", "svr_updatedealflag",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("4"));
         TSET_DEALFLAG row;
         row.L_BORROWER_ID = 2;
         row.L_OPERATOR_NO = 4;
         row.C_DEAL_FLAG = QStringLiteral("1");
         row.L_COMPANY_NO = 1;
         row.opttype = 1;
         p.BeginPack();
         // PackObjectRows writes fields and rows from a span; the single record is presented as a
         // span of length 1 and must outlive the call.
         PackObjectRows(&p, std::span<const TSET_DEALFLAG>(&row, 1), 12);
         p.EndPack();
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    {"Rating", "svc_dboperate",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.ActAs(QStringLiteral("1"));
         // The numbers go as plain text and the texts as SQL literals. The two long columns get
         // more than the usual 50: 2 * 255 + 2 is 512 and 2 * 128 + 2 is 258, which leaves room
         // for the literal around the text.
         PackTexts({{"tablename", 50, QStringLiteral("TSTOCKAPPRAISE")},
             {"opttype", 50, QStringLiteral("1")},
             {"L_SERIAL_NO", 50, QStringLiteral("0")},
             {"L_COMPANY_NO", 50, QStringLiteral("1")},
             {"L_DATE", 50, QString::number(ServiceLayouts::Today())},
             {"VC_INTER_CODE", 50, QuotedSql(QStringLiteral("600036SS"))},
             {"VC_SUMMARY", 2 * 255 + 2, QuotedSql(QStringLiteral("资产质量稳定"))},
             {"C_INSIDE_APPRAISE", 50, QuotedSql(QStringLiteral("1"))},
             {"VC_INAPPRAISE_ORGAN", 2 * 128 + 2, QuotedSql(QStringLiteral("研究部"))},
             {"L_OPERATOR_NO", 50, QStringLiteral("1")}},
                   p);
     },
     &TOUT_ERRMSG::StaticRecordInfo, nullptr, Done},
    {"RefFundAsset", "svc_ref_fundasset", Packed<TIN_REF_FUNDASSET>([](auto& r) { r.vc_fund_ids = QStringLiteral("1,3"); }),
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    {"RefAssetDay", "svc_ref_assetday", Packed<TIN_REF_ASSETDAY>([](auto& r) { r.vc_asset_ids = QStringLiteral("11"); }),
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    {"RefAssetDayOut", "svc_ref_assetday_out", Packed<TIN_REF_ASSETDAY_OUT>([](auto& r) { r.l_asset_id = 11; }),
     &TRefAssetDayOut::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TRefAssetDayOut>(reply);
         EXPECT_EQ(row.l_asset_id, 11);
         EXPECT_EQ(row.l_error_no, 0);
         EXPECT_GT(row.en_current_cash, 0);
         // The total may hold more than cash and stock, so it is compared as at least their sum
         // and not as equal to it.
         EXPECT_GE(row.en_asset_total_value, row.en_current_cash + row.en_stock_asset);
     }},
    {"RefMemStore", "svc_ref_memstore",
     Packed<TIN_REF_MEMSTORE>([](auto& r) { r.vc_table_name = QStringLiteral("tstockinfo"); }),
     &TOUT_RETURN::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_EQ(Row<TOUT_RETURN>(reply).l_return_code, 0); }},
    // ---- quotes ----
    {"QuoteDetail", "svc_gethq_detail",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // The service is registered by WithFeed, so the feed must run before the test body sends
         // this request. The other two quote cases begin in the same way.
         t.WithFeed();
         TGetHqInput r;
         r.c_market_no = QStringLiteral("1");
         r.vc_report_code = QStringLiteral("600000");
         PackRows(std::vector<TGetHqInput>{r}, p);
     },
     &TOUT_HQDETAIL::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_HQDETAIL>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         EXPECT_EQ(row.vc_report_code, QStringLiteral("600000"));
         // The feed was given 7900, 7890 and 7910 in thousandths. The last price also differs from
         // the 7850 the security was listed with, which shows that the quote set later is the one
         // answered.
         EXPECT_DOUBLE_EQ(row.en_last_price, 7.9);
         EXPECT_DOUBLE_EQ(row.en_buyprice1, 7.89);
         EXPECT_DOUBLE_EQ(row.en_saleprice1, 7.91);
         EXPECT_DOUBLE_EQ(row.l_per_hand, 100);
     }},
    // The futures ticket's quick look-up: two text fields asked, prices answered as texts (the
    // ticket's side of it is futures::QueryFutureQuote).
    {"FuturesQuoteSimple", "svc_getQHhq_simple",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.WithFeed();
         p.BeginPack();
         // The request has no record; the two fields are declared and filled by hand with the
         // names the service reads.
         p.AddStrField("c_market_no", 256);
         p.AddStrField("vc_report_code", 256);
         p.FindField("c_market_no")->SetValue(QStringLiteral("7"));
         p.FindField("vc_report_code")->SetValue(QStringLiteral("IF2606"));
         p.EndPack();
     },
     &TOUT_QHHQSIMPLE::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_QHHQSIMPLE>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         // This reply gives prices as text with a thousands separator and three decimals, so
         // 3850200 in the feed becomes "3,850.200". The comparison is of strings, and another
         // format would fail even with the right value.
         EXPECT_EQ(row.en_last_price, QStringLiteral("3,850.200"));
         EXPECT_EQ(row.en_buy_price1, QStringLiteral("3,850.000"));
         EXPECT_EQ(row.en_sell_price1, QStringLiteral("3,850.400"));
     }},
    {"FuturesQuoteDetail", "svc_getQHhq_detail",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         t.WithFeed();
         TGetHqInput r;
         r.c_market_no = QStringLiteral("7");
         r.vc_report_code = QStringLiteral("IF2606");
         PackRows(std::vector<TGetHqInput>{r}, p);
     },
     &TOUT_QHHQDETAIL::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TOUT_QHHQDETAIL>(reply);
         EXPECT_EQ(row.ErrCode, 0) << row.ErrMsg.toStdString();
         // The same quote as in the look-up above, here as numbers: 3850200 thousandths are
         // 3850.2.
         EXPECT_DOUBLE_EQ(row.m_lNewPrice, 3850.2);
         EXPECT_DOUBLE_EQ(row.m_lBuyPrice1, 3850);
         EXPECT_DOUBLE_EQ(row.m_lSellPrice1, 3850.4);
     }},
    // ---- the entrust and position stores ----
    {"EntrustCounts", "svc_daq_entrust", Packed<TDaqEntrustInput>([](auto& r) { r.l_operator_no = 2; }),
     &TDaqEntrustCounts::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_GT(Row<TDaqEntrustCounts>(reply).row_insert, 0); }},
    {"EntrustRows", "svc_daq_entrust", Packed<TDaqEntrustInput>([](auto& r) { r.l_operator_no = 2; }),
     &TENTRUST_INSERT_ROW::StaticRecordInfo, "entrust_insert",
     [](TBiz2Unpacker& reply) {
         // The request is the same as in the counts case; only the dataset differs. The counts
         // come in the default dataset and the inserted rows in this one.
         const auto row = Row<TENTRUST_INSERT_ROW>(reply);
         EXPECT_GT(row.l_entrust_serial_no, 0);
         EXPECT_FALSE(row.vc_inter_code.isEmpty());
     }},
    {"PositionCounts", "svc_daq_unitstock", Packed<TDaqUnitStockInput>([](auto& r) { r.l_operator_no = 2; }),
     &TDaqUnitStockCounts::StaticRecordInfo, nullptr,
     [](TBiz2Unpacker& reply) { EXPECT_GT(Row<TDaqUnitStockCounts>(reply).row_insert, 0); }},
    {"PositionRows", "svc_daq_unitstock", Packed<TDaqUnitStockInput>([](auto& r) { r.l_operator_no = 2; }),
     &TUNITSTOCK_ROW::StaticRecordInfo, "unitstock_insert",
     [](TBiz2Unpacker& reply) {
         const auto row = Row<TUNITSTOCK_ROW>(reply);
         // A position must name both its own number and the unit it belongs to; the values depend
         // on the demo data and are not compared.
         EXPECT_GT(row.l_unit_id, 0);
         EXPECT_GT(row.l_asset_id, 0);
         EXPECT_FALSE(row.vc_inter_code.isEmpty());
     }},
    // prices come for the rows a station holds already (up to its highest unit-stock number)
    {"PositionPrices", "svc_daq_unitstock", Packed<TDaqUnitStockInput>([](auto& r) {
         r.l_operator_no = 2;
         // The number is set far above those of the demo rows, so that they count as already held
         // and come back as price updates.
         r.l_unit_id = 1000000;
     }),
     &TUNITSTOCK_OTHER::StaticRecordInfo, "unitstock_other",
     [](TBiz2Unpacker& reply) { EXPECT_GT(Row<TUNITSTOCK_OTHER>(reply).en_last_price, 0); }},
    // The settlement desk's operations, as its settler sends them.
    {"SettleCash", "svc_SettleMgt",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         IN_SETTLEMG r = DvpBuyCash(t);
         // The record is sent as DvpBuyCash made it; the later settlement cases start from the
         // same record and change it or send it twice.
         PackObject(&r, &p);
     },
     nullptr, nullptr, SettleAnswered},
    {"SettleTraceBack", "svc_SettleMgtRB",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         IN_SETTLEMG r = DvpBuyCash(t);
         TBiz2Unpacker settled;
         // The cash must be settled before it can be traced back, so that step is sent here. The
         // same unchanged record is then packed for the trace-back, which names the settlement by
         // the same fields.
         ASSERT_TRUE(t.Call(QStringLiteral("svc_SettleMgt"), r, settled));
         PackObject(&r, &p);
     },
     nullptr, nullptr, SettleAnswered},
    {"SettleForReview", "svc_SettleChk",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         IN_SETTLEMG r = DvpBuyCash(t);
         // These fields replace the cash side's: the content changes from 1 to 2, and an amount of
         // 10,000 is added. The serial number stays that of the same deal.
         r.l_settle_content = 2;
         r.c_deal_type = QStringLiteral("2");
         r.c_check_status = QStringLiteral("1");
         r.l_settle_flag = QStringLiteral("40901");
         r.l_occur_amount = 10000;
         PackObject(&r, &p);
     },
     nullptr, nullptr, SettleAnswered},
    // Marked straight through with the review off, sent with the deposit's own figures.
    {"SettleFailure", "svc_StlFail",
     [](ServiceLayouts& t, TBiz2Packer& p) {
         // The review has to be off before the test body sends the request, since the case expects
         // the failure to be marked without a second operator.
         t.SetParameter(30224, "0");
         IN_SETTLEMG r = DvpBuyCash(t);
         // The record is redirected from the bond buy to the deposit: serial number, business flag
         // and balance belong together and must be changed as a set.
         r.l_serial_no = 192410;
         r.l_busin_flag = 40227;
         r.en_settle_balance = 5026250;
         r.c_rollback_flag = QStringLiteral("1");
         PackObject(&r, &p);
     },
     nullptr, nullptr, SettleAnswered},
};

// Joins the fixture with GoogleTest's parameter interface, so the lambdas in the table work on the
// running test itself. The check of tag-text replies lives here because it needs the whole case.
class ServiceRoundTrip : public ServiceLayouts, public ::testing::WithParamInterface<ServiceCase> {
protected:
    // A tag-text reply: each field of the totals a tag, each result row every field of its record.
    static void CheckTagText(const ServiceCase& c, const QString& reply)
    {
        const TkwPackage package = TkwPackage::CreateFromText(reply);
        // The text is parsed twice: as a plain package, to ask for each tag by its name, and below
        // as a batch output, to get typed totals and rows.
        const TKwRecordInfo& layout = c.reply();
        for (int i = 0; i < layout.PropCount(); ++i) {
            QString value;
            EXPECT_TRUE(package.GetValue(QString::fromLatin1(layout.Prop(i).Name), value))
                << c.service << " answers no " << layout.Prop(i).Name;
        }
        ins::TBatchOutputDirect out;
        ins::ParseBatchDirectTagText(reply, out);
        const int rows = out.Totals.l_succes_count + out.Totals.l_warn_count + out.Totals.l_failed_count;
        // Without a single row the loops below would have nothing to compare and the case would
        // pass unseen, so an empty result stops it here.
        ASSERT_GT(rows, 0) << reply.toStdString();
        for (const char* kind : {"succes", "warn", "failed"})
            for (int n = 0;; ++n) {
                QString row;
                // The rows are tags numbered from 0 for each kind, such as succes0 and succes1.
                // The first number that is missing ends the search, so this relies on numbering
                // without gaps.
                if (!package.GetValue(QLatin1String(kind) + QString::number(n), row))
                    break;
                // A row is its values joined by bars: "a|b|c" splits into 3. More values than the
                // record has fields are accepted, fewer are not.
                EXPECT_GE(row.split(QLatin1Char('|')).size(), ins::OUT_DAILYRECODE::StaticRecordInfo().PropCount())
                    << c.service << " " << kind << n << ": " << row.toStdString();
            }
        c.textCheck(out);
    }
};

TEST_P(ServiceRoundTrip, RecordToHandlerToRecord)
{
    // The operator is chosen first, then the request is built, which may change the operator
    // again, and then it is sent under the one acting at that moment. Text services take the first
    // branch and leave the test there; packed ones go on below.
    const ServiceCase& c = GetParam();
    // The manager's desk issues and cancels the instructions; zhangwei's does the rest, unless
    // the case acts as another.
    ActAs(QString::fromLatin1(c.service).startsWith(u"svc_daily") ? QStringLiteral("5") : QStringLiteral("2"));
    if (c.text) {
        QString request, reply;
        c.text(*this, request);
        // An ASSERT inside the case's lambda, or in a helper it calls, only returns from that
        // function. This check stops the test before a request that was only partly built is sent.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CallText(QString::fromLatin1(c.service), request, reply));
        if (c.tagCheck)
            c.tagCheck(TkwPackage::CreateFromText(reply));
        else
            CheckTagText(c, reply);
        return;
    }
    TBiz2Packer request;
    c.request(*this, request);
    // The same stop for packed requests; cases that send a preparing call of their own depend on
    // it.
    if (HasFatalFailure())
        return;
    TBiz2Unpacker reply;
    ASSERT_TRUE(Call(QString::fromLatin1(c.service), request, reply));
    if (c.dataset) {
        // Selecting comes before the row count and the field check, because both refer to the
        // current dataset. Without a name the reply stays on the dataset it opens with.
        ASSERT_TRUE(reply.SelectDataset(c.dataset)) << c.dataset;
    }
    ASSERT_GT(reply.GetRowCount(), 0);
    // The checks read the row under the cursor, so it is set to the first row before they run.
    reply.First();
    // The fields are compared by name and one way only: the reply may have more than the record. A
    // missing one is reported here by name; without this the record's member could keep its
    // default unnoticed.
    if (c.reply) {
        const TKwRecordInfo& layout = c.reply();
        for (int i = 0; i < layout.PropCount(); ++i)
            EXPECT_TRUE(reply.HasField(QLatin1StringView(layout.Prop(i).Name)))
                << c.service << " answers no " << layout.Prop(i).Name;
    }
    c.check(reply);
}

// The names must be unique within the table and made of letters, digits or underscores, as
// GoogleTest builds the test names from them. A new row needs nothing else to be run.
INSTANTIATE_TEST_SUITE_P(Services, ServiceRoundTrip, ::testing::ValuesIn(kCases), testing_support::ByName());

// A service a fresh back office answers (its feed on) has its case above, so a new one cannot
// go untried.
TEST_F(ServiceLayouts, EveryServiceHasItsCase)
{
    // The quote services are registered only with the feed, so it is started before the names are
    // listed.
    WithFeed();
    // A set, because several rows may name the same service. Only the name counts here; whether a
    // case checks enough of the reply is not judged.
    std::set<QString> covered;
    for (const ServiceCase& c : kCases)
        covered.insert(QString::fromLatin1(c.service));
    // The search takes names that begin with "svc_" or "bch_", in exactly that spelling. A service
    // with another prefix, such as svr_updatedealflag, may have a row but is not demanded by this
    // test.
    QStringList missing;
    for (const QString& name : bo_.services().names())
        if ((name.startsWith(u"svc_") || name.startsWith(u"bch_")) && !covered.count(name))
            missing << name;
    // Sorted so that the message lists the names in the same order whatever order the registry
    // gives them in.
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

}  // namespace

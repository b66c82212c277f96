// The settlement cash server and its client object libzurivor.so speaking the one wire: the
// functions on the demo desk's books, what tests script, and bad input from a raw socket.
#include "backoffice/ar/settlementcashserver.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"
#include "platform/zurivor/arwire.h"
#include "platform/zurivor/settlementcashlink.h"
#include "testing/backoffice_fixture.h"
#include "testing/testclock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

// Releases a link through its own Free() instead of delete, because the object was created inside
// the shared library.
struct LinkDeleter {
    void operator()(ISettlementCashLink* l) const
    {
        if (l)
            l->Free();
    }
};
using LinkPtr = std::unique_ptr<ISettlementCashLink, LinkDeleter>;

// Starts a server on the fixture's database and loads the client library, so the tests run the
// real client against the real server over TCP.
class SettlementServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 takes a free port, so parallel runs do not collide; Connect() asks port() for the
        // real one. At most 4 links are served at once.
        ar_ = std::make_unique<SettlementCashServer>(SettlementCashServerOptions{QStringLiteral("127.0.0.1"), 0, 4},
                                                     bo_.office().database());
        ar_->start();
        QString error;
        void* lib = OpenSharedLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/libzurivor.so"), &error);
        ASSERT_TRUE(lib) << error.toStdString();
        create_ = FindExportAs<PFN_CreateSettlementCashLink>(lib, "CreateSettlementCashLink");
        ASSERT_TRUE(create_);
    }
    LinkPtr Connect()
    {
        // The factory is asked for by class name; the first test shows that another name gives
        // null.
        LinkPtr link(create_("ZuRivoR.Comm"));
        EXPECT_EQ(link->create(), 0);
        link->SetSendTimeOut(5);
        link->SetReceiveTimeOut(5);
        EXPECT_EQ(link->connectx(ar_->port(), QStringLiteral("127.0.0.1"), 5, 0, 0, 0), 0);
        return link;
    }
    // A request of function with the unit 11 account's fields and these, sent as request id.
    void Send(ISettlementCashLink& link, int function, int id, const QStringList& fields, const QStringList& values,
              const QString& password = QStringLiteral("ar11-demo"))
    {
        link.freepack();
        link.SetSenderId(id);
        link.SetHead(QStringLiteral("3101"), function);
        QStringList f{QStringLiteral("branch_no"), QStringLiteral("fund_account"), QStringLiteral("password")};
        QStringList v{QStringLiteral("3101"), QStringLiteral("310011000101"), password};
        f << fields;
        v << values;
        // One row of as many columns as there are names: with the four of FreezeFields, 3 + 4 = 7.
        // Names go in first, then the values in the same order, as they are matched by position.
        link.SetRange(int(f.size()), 1);
        for (const QString& s : f)
            link.AddField(s);
        for (const QString& s : v)
            link.AddValue(s);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own checks.
        ASSERT_EQ(link.Send(), 0);
        ASSERT_EQ(link.ErrorNo(), 0) << link.ErrorMsg().toStdString();
        link.freepack();
    }
    static QStringList FreezeFields()
    {
        return {QStringLiteral("currency_type"), QStringLiteral("operate_type"), QStringLiteral("occur_balance"),
                QStringLiteral("remark_info")};
    }
    // Declared before ar_, so it is destroyed after it: the server joins its threads while the
    // database they use still exists.
    testing_support::BackOfficeFixture bo_;
    std::unique_ptr<SettlementCashServer> ar_;
    PFN_CreateSettlementCashLink create_ = nullptr;
};

// Runs the cases in order on one link, and later ones build on earlier ones: the unfreeze of 3000
// is refused because the first case left just 2500 frozen.
TEST_F(SettlementServer, FunctionsAndRefusals)
{
    EXPECT_EQ(create_("Other.Comm"), nullptr);
    LinkPtr link = Connect();
    const struct {
        const char* name;
        int function;
        QStringList values;  // of FreezeFields
        const char* password;
        int errorNo;
    } cases[] = {
        {"a freeze", 211, {"0", "0", "2500.00", "1@41201@1"}, "ar11-demo", 0},
        {"a wrong password", 211, {"0", "0", "1", "2@41201@2"}, "ar11-wrong", -52},
        {"more than is free", 211, {"0", "0", "99999999", "3@41201@3"}, "ar11-demo", -120},
        {"an unfreeze beyond the frozen", 211, {"0", "1", "3000", "4@41210@4"}, "ar11-demo", -121},
        {"no amount", 211, {"0", "0", "", "5@41201@5"}, "ar11-demo", -55},
        {"a cash change in HKD", 214, {"2", "0", "10", "6@41000@6"}, "ar11-demo", 0},
        {"an unknown function", 299, {"0", "0", "1", ""}, "ar11-demo", -1},
    };
    // Raised before each request, so the first is 101. A reply with another number would show that
    // answers and requests had got out of step.
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Send(*link, c.function, ++id, FreezeFields(), c.values, QString::fromLatin1(c.password));
        ASSERT_EQ(link->Receive(), 0);
        EXPECT_EQ(link->SenderId(), id);
        EXPECT_EQ(link->ErrorNo(), c.errorNo) << link->ErrorMsg().toStdString();
        // A row comes back exactly when the call succeeded; a refusal has none and is at its end
        // from the start.
        EXPECT_EQ(link->Eof() != 0, c.errorNo != 0);
    }
    // The freeze stands and is found by its date, with its remark.
    const QString today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    // Asks for freezes from today to today, which works because both ends of the range are
    // included.
    Send(*link, 213, ++id, {QStringLiteral("operate_type"), QStringLiteral("begin_date"), QStringLiteral("end_date")},
         {QStringLiteral("0"), today, today});
    ASSERT_EQ(link->Receive(), 0);
    ASSERT_EQ(link->Eof(), 0);
    EXPECT_EQ(link->FieldByName(QStringLiteral("remark_info")), QStringLiteral("1@41201@1"));
    EXPECT_EQ(link->FieldByName(QStringLiteral("occur_balance")), QStringLiteral("2500.00"));
    // There is no second row: the refused freezes left nothing in the flow, and the cash change is
    // of another kind.
    link->MoveBy(1);
    EXPECT_NE(link->Eof(), 0);
    // Passwords never reach what the server keeps of a request.
    for (const auto& r : ar_->requests())
        EXPECT_EQ(r.value(QStringLiteral("password")), QStringLiteral("******"));
}

// The two behaviours that a client cannot provoke by its own requests: an answer to an older call
// and no answer at all.
TEST_F(SettlementServer, ScriptedStaleAndSilentReplies)
{
    LinkPtr link = Connect();
    // The values are error number, text, silent and staleFirst, so this asks for a stale reply
    // followed by the real one.
    ar_->script(211, {0, QString(), false, true});
    Send(*link, 211, 7, FreezeFields(), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QString()});
    ASSERT_EQ(link->Receive(), 0);
    // The stale reply carries 7 - 1 = 6. A client has to compare the number and receive again to
    // reach its own answer.
    EXPECT_EQ(link->SenderId(), 6);
    ASSERT_EQ(link->Receive(), 0);
    EXPECT_EQ(link->SenderId(), 7);
    EXPECT_EQ(link->Eof(), 0);

    // Function 0 fits the next call whatever it is, and this one gets no reply.
    ar_->script(0, {0, QString(), true, false});
    // Shortened from 5, as the Receive below is meant to run out and the test waits for the whole
    // of it.
    link->SetReceiveTimeOut(1);
    Send(*link, 211, 8, FreezeFields(), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QString()});
    EXPECT_NE(link->Receive(), 0);
}

// Sends bytes that are no valid request over plain sockets, then checks that a proper client is
// still served.
TEST_F(SettlementServer, BadInputClosesOnlyItsOwnLink)
{
    const auto raw = [this](const QByteArray& bytes) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(ar_->port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), bytes.size());
        QByteArray body;
        // The server sends nothing back and closes the link, which ReadFrame reports as -1; 0
        // would mean that it was still open after the wait.
        const int rc = arwire::ReadFrame(fd, body, 5000);
        ::close(fd);
        return rc;
    };
    // The sizes are given because the literals hold zero bytes, at which a plain C string would
    // end. Here 4 bytes of length, big-endian 5, and 5 of body make 9.
    EXPECT_EQ(raw(QByteArray("\x00\x00\x00\x05{not}", 9)), -1);            // no JSON
    // Only the length is sent, 0x7fffffff or 2147483647. The link is closed on that number alone,
    // with no body to wait for.
    EXPECT_EQ(raw(QByteArray("\x7f\xff\xff\xff", 4)), -1);                 // larger than a frame may be
    EXPECT_EQ(raw(QByteArray("\x00\x00\x00\x0d{\"sender\":1}", 17)), -1);  // no function
    // The server goes on serving.
    LinkPtr link = Connect();
    // Three raw links and this one make four, the limit set in SetUp, so it is accepted even if
    // none of the others had ended yet.
    Send(*link, 211, 1, FreezeFields(), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QString()});
    ASSERT_EQ(link->Receive(), 0);
    EXPECT_EQ(link->ErrorNo(), 0);

    // An address that is not loopback must be refused. start() throws before a thread or socket is
    // kept, so the destructor's stop() finds nothing to do.
    SettlementCashServer open({QStringLiteral("0.0.0.0"), 0, 4}, bo_.office().database());
    EXPECT_THROW(open.start(), KwError);
}

}  // namespace

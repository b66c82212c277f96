// A station's publishes are relayed only for what its login may send, through the workstation
// library as the desks publish.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "platform/atmi/atmi.h"
#include "testing/backoffice_fixture.h"
#include "testing/pushcallback.h"

#include <gtest/gtest.h>

using testing_support::Atmi;
using testing_support::BackOfficeFixture;

namespace {

class PublishCheck : public testing_support::JoinedBackOfficeTest { };

TEST_F(PublishCheck, AStationSendsOnlyForItsOwnLoginAndCompany)
{
    // The connection number comes from the journal's tpinit entry, as the station joined before
    // the test body runs. Zero means that no such entry was found.
    quint64 connection = 0;
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.service == u"tpinit")
            connection = e.connectionId;
    ASSERT_NE(connection, 0u);
    // zhangwei (operator 2 of company 1) is logged in on this station as login 900.
    Database& db = bo_.office().database();
    // This row ties the station's connection to operator 2 and login 900, which is what the
    // filters below are judged against.
    db.exec(QStringLiteral("insert into tuserstate (l_operator_no, l_login_id, c_state, l_connection_id) "
                           "values (2, '900', '1', %1)")
                .arg(connection));
    // Operator 9 belongs to company 2, so a notice to it crosses companies, while one to operator
    // 3 must not.
    db.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no) "
                           "values (9, 'other', '别家', 2)"));
    const auto& a = Atmi();
    auto* publisher = new testing_support::CountedPushCallback;  // registered only to publish
    const long h = a.regpushclient(publisher);
    // The client is reference-counted. The test gives up its own reference once the client is
    // registered and does not touch the pointer again.
    publisher->Release();
    ASSERT_NE(h, 0);
    // Type and filter decide together. Filter "1" passes for 1001 but not for 1017, and 1003 is
    // refused even for the station's own operator. The upper-case L_COMPANY_NO shows that the
    // column name is matched without regard to case.
    struct Case {
        const char* name;
        const char* type;
        const char* filter;
        bool relayed;
    } cases[] = {
        {"its own login closed", "1028", "l_login_id=900", true},
        {"another login closed", "1028", "l_login_id=901", false},
        {"a notice to a colleague", "1019", "l_operator_no=3", true},
        {"a notice to another company's operator", "1019", "l_operator_no=9", false},
        {"its own company's change", "1031", "L_COMPANY_NO=1", true},
        {"another company's change", "1031", "l_company_no=2", false},
        {"reference data changed", "1001", "1", true},
        {"a shutdown notice to every desk", "1017", "1", false},
        {"a deal", "1003", "l_operator_no=2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so an earlier refusal is not taken for this one's.
        bo_.office().journal().clear();
        char err[kPushErrorBufferSize] = {};
        const int rc = a.pushmsg(h, 50, c.type, c.filter, "x", 1, err);
        bool journaled = false;
        // A refusal is journaled with type and filter joined by a space, such as "1028
        // l_login_id=901".
        for (const JournalEntry& e : bo_.office().journal().entries())
            journaled |= e.service == u"pushmsg" && e.outcome.startsWith(u"TPEPERM") &&
                         e.request == QString::fromLatin1(c.type) + u' ' + QString::fromLatin1(c.filter);
        if (c.relayed) {
            EXPECT_EQ(rc, 0) << err;
            EXPECT_FALSE(journaled);
        } else {
            EXPECT_EQ(rc, -1);
            // The caller sees a plain -1; the reason, TPEPERM, has to be asked for separately.
            EXPECT_EQ(a.gettperrno(), TPEPERM) << err;
            EXPECT_TRUE(journaled);
        }
    }
    EXPECT_EQ(a.unregpushclient(h), 0);
}

}  // namespace

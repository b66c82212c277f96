// "交收失败" and "交收失败回溯" on the desk against the demo back office: when they are offered and
// refused, the failure of the deposit falling due tomorrow and its taking back through
// "svc_StlFail", and the record a review submission carries.
#include "otc/settle/settlefail.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/middleware/layouts/settleinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "orders/services/views/tests/viewdesk.h"
#include "otc/settle/outsettlemg.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>

// The workstation the failure record names; the shared host leaves these two out.
TARN_EXPORT void GetComputerName(char16_t* value, int size)
{
    ToExportText(QStringLiteral("DESK-07"), value, size);
}
// Both functions stand outside the unnamed namespace, because the code under test can link to them
// only if they have external linkage.
TARN_EXPORT void GetVolInfo(char16_t* value, int size)
{
    ToExportText(QStringLiteral("C:5A3E-19F0"), value, size);
}

using namespace otc;

namespace {

// Adds the operator, the cached tables and a reader for the flags of one record. The desk itself
// is opened by the test that needs it, after that test has changed its parameter.
class SettleFailDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("1"));
        RefreshMemStore(QStringLiteral("topmenurights,topfundright,tsysparameter,tbusinflag,tcombi"));
    }
    // Joins status, cash flag and securities flag into one string: "110" is a valid record with
    // nothing settled, "220" the same record after its failure. The record has to exist.
    QString State(int Serial)
    {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select c_status || c_cashsettle_flag || c_stocksettle_flag from tpendsettle where "
                                    "l_serial_no = %1")
                         .arg(Serial));
        q.Open();
        return q.Fields(0).AsString();
    }
};

// The rules are called directly on records made up in memory, without a desk or a server call.
TEST_F(SettleFailDesk, TheChecksTellTheFirstRefusal)
{
    // This record passes the check for a failure, as the last case shows. The cases before it each
    // alter one thing, the rights, the kind or one field, so the message can be traced to that
    // change.
    const TSettleRecord deposit{{"l_fund_id", "1"}, {"l_basecombi_id", "121"},  {"l_busin_flag", "40227"},
                                {"psstatus", "1"},  {"c_cashsettle_flag", "1"}, {"c_stocksettle_flag", "0"}};
    struct Case {
        const char* what;
        const char* kind;
        const char* rights;
        std::pair<const char*, const char*> change;
        const char* told;
    };
    const Case cases[] = {
        {"a viewer", "1", "45", {"", ""}, "您没有该业务的交收权限。"},
        {"a bond buy", "1", "1", {"l_busin_flag", "41000"}, "该业务不允许交收失败或交收回溯。"},
        {"settled cash", "1", "1", {"c_cashsettle_flag", "2"}, "状态或交收标志不正确，不允许交收失败。"},
        {"a valid record taken back", "-1", "2", {"", ""}, "状态或交收标志不正确，不允许交收失败回溯。"},
        {"a failure", "1", "2", {"", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSettleRecord r = deposit;
        // An empty field name means the case leaves the record as it is.
        if (*c.change.first)
            r.Set(QString::fromLatin1(c.change.first), QString::fromLatin1(c.change.second));
        QString told;
        // The check must return true exactly when it says nothing, so the expected result is
        // derived from the expected message.
        EXPECT_EQ(CheckSettleFailAllowed(QString::fromLatin1(c.kind), r, QString::fromLatin1(c.rights),
                                         [&told](const QString& T) { told = T; }),
                  !*c.told);
        EXPECT_EQ(told, QString::fromUtf8(c.told));
    }
    // Under review: what the submission carries.
    IN_SETTLEMG in;
    TSettleRecord r = deposit;
    r.Set(QStringLiteral("l_serial_no"), QStringLiteral("192410"));
    r.Set(QStringLiteral("en_settle_balance"), QStringLiteral("5026250"));
    r.Set(QStringLiteral("l_settle_amount"), QStringLiteral("3.6"));
    // The date comes back in l_date and the last argument in l_settle_flag. The quantity 3.6
    // becomes 3: the fraction is cut off, not rounded.
    FillSettleFail(in, QStringLiteral("1"), 0, r, QStringLiteral("1"), 20270106, 133000, 12, QStringLiteral("40228"));
    EXPECT_EQ(in.c_deal_type, QStringLiteral("3"));
    EXPECT_EQ(in.l_settle_flag, QStringLiteral("40228"));
    EXPECT_EQ(in.c_check_status, QStringLiteral("1"));
    EXPECT_EQ(in.l_date, 20270106);
    EXPECT_EQ(in.l_occur_amount, 3);
    EXPECT_EQ(in.en_subject_balance, 5026250);
    EXPECT_TRUE(in.c_rollback_flag.isEmpty()) << "the failure itself is the review's";
}

// The deposit falling due tomorrow fails and its failure is taken back from the desk; the list
// is not re-queried by either.
TEST_F(SettleFailDesk, TheDeskFailsADepositAndTakesItBack)
{
    // Failed at once: the demo reviews failures.
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30224"));
    // The update reaches only the database. The parameter is read from the cache, so it is loaded
    // again before the desk opens.
    RefreshMemStore(QStringLiteral("tsysparameter"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    // Failing the deposit sets its cash flag to 2. The list has to include settled records, or the
    // deposit could not be located after the refresh.
    for (TKwCheckBox* b : {desk.chkCshSettled, desk.chkStkSettled})
        b->click();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192409));
    // The desk is not shown in this test, so isVisible would be false for every button.
    // isVisibleTo tells whether the button would appear together with the desk.
    EXPECT_FALSE(desk.btnSettleFail->isVisibleTo(&desk)) << "a deposit placed cannot fail";
    EXPECT_FALSE(desk.btnfail->isVisibleTo(&desk)) << "nor has its arrow";
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192410));
    ASSERT_TRUE(desk.btnSettleFail->isVisibleTo(&desk));
    ASSERT_TRUE(desk.btnfail->isVisibleTo(&desk));
    ASSERT_TRUE(desk.btnSettleFail->isEnabled());
    EXPECT_FALSE(desk.N3->isEnabled());
    QStringList seen;
    // The answer is prepared before the click, because the question is modal and the click returns
    // only when it is closed.
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnSettleFail->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收失败吗？")});
    EXPECT_EQ(State(192410), QStringLiteral("220"));
    // The database has changed but the list still holds the old flags. Reading it again makes the
    // two actions swap: failing is disabled and taking back is enabled.
    desk.RefreshSettleList(false);
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192410));
    EXPECT_FALSE(desk.btnSettleFail->isEnabled());
    ASSERT_TRUE(desk.N3->isEnabled());
    // The arrow beside "交收失败" drops the trace-back alone.
    ASSERT_TRUE(desk.btnfail->isEnabled());
    desk.btnfail->click();
    ASSERT_TRUE(desk.pmOutSettle->isVisible());
    QStringList shown;
    // Actions that are not offered stay in the menu as hidden entries, so only the visible ones
    // are gathered.
    for (QAction* a : desk.pmOutSettle->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, QStringList{QStringLiteral("交收失败回溯")});
    // The menu is closed so that it is not still open when the question box appears.
    desk.pmOutSettle->close();
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    desk.N3->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收失败回溯吗？")});
    // All three flags are back at their values from before the failure.
    EXPECT_EQ(State(192410), QStringLiteral("110"));
}

}  // namespace

// The cash linkage of "交收管理": which request each linkage state lets through and with which
// server operations, what a request carries, and the desk against the demo back office and its
// settlement cash server with parameter 60301 on: the repo's first leg trade linked, then its
// settlement linked (the freeze cancelled, then the cash booked).
#include "otc/settle/outsettlemg.h"
#include "otc/settle/settlelink.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "instructions/shared/tests/cashdesk.h"
#include "testing/modal.h"

#include <QAction>
#include <QPushButton>

using namespace otc;

namespace {

// Builds a record that satisfies the date and business rules: outgoing cash of 2,000,000, traded
// the day before the business date and changing availability on that date. Changes overwrite
// single fields. The linkage status is not among the defaults, so each rule case names its own.
TSettleRecord Linkable(std::initializer_list<std::pair<const char*, const char*>> Changes)
{
    TSettleRecord r{{"PSstatus", "1"},
                    {"l_serial_no", "192402"},
                    {"l_busin_flag", "41201"},
                    {"l_fund_id", "1"},
                    {"l_basecombi_id", "111"},
                    {"l_asset_id", "11"},
                    {"l_trade_date", "20270105"},
                    {"c_cash_direction", "2"},
                    {"c_entrust_direction", "5"},
                    {"c_cashsettle_flag", "2"},
                    {"l_cash_enable_change_date", "20270106"},
                    {"c_enable_change_point", "1"},
                    {"en_settle_balance", "2000000"},
                    {"vc_currency_no", "CNY"}};
    // Applied after the defaults, so a field named in both takes the value from Changes.
    for (const auto& [k, v] : Changes)
        r.Set(QString::fromLatin1(k), QString::fromLatin1(v));
    return r;
}

// A context on a calendar of weekdays, the codes sent and the status written kept.
struct FakeLink {
    QList<int> codes;
    QStringList requests;
    // Stays "-" until a status is accepted, so a test can tell "nothing written" from any real
    // status.
    QString written = QStringLiteral("-");
    int failCode = 0;
    bool statusRefused = false;
    bool rights = true;
    // The callbacks hold a pointer to this object, so it has to outlive the context it returns.
    TLinkContext Context()
    {
        TLinkContext c;
        c.BusinessDate = 20270106;
        c.Operator = QStringLiteral("1");
        c.Teller = QStringLiteral("T01");
        c.AccountCaption = QStringLiteral("基金");
        // Steps day by day in the direction of Count and counts only Monday to Friday; holidays
        // are not known. One day after Friday 20270108 passes over the weekend and gives 20270111.
        // A count of 0 returns the date unchanged.
        c.AddTradeDays = [](int Date, int Count, const QString&) {
            QDate d = QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd"));
            const int step = Count < 0 ? -1 : 1;
            for (int n = std::abs(Count); n > 0;) {
                d = d.addDays(step);
                if (d.dayOfWeek() <= 5)
                    --n;
            }
            return d.toString(QStringLiteral("yyyyMMdd")).toInt();
        };
        c.DataRight = [this](const QString&, int, const QString&) { return rights; };
        // The operation is noted before it is decided whether it fails, so the list of codes
        // includes the one that was refused.
        c.Send = [this](int Code, const QString& Request, QString& Text) {
            codes << Code;
            requests << Request;
            if (Code == failCode) {
                Text = QStringLiteral("从AR接收数据失败");
                return false;
            }
            return true;
        };
        // A refusal returns -1 with its text and leaves "written" alone, as when the record's
        // status no longer is the expected one.
        c.SetStatus = [this](int, const QString&, const QString& To, QString& Text) {
            if (statusRefused) {
                Text = QStringLiteral("更新序号为192402的待交割记录资金联动状态失败");
                return -1;
            }
            written = To;
            return 0;
        };
        return c;
    }
};

// The answer is 0 when the linkage was done, 1 when there was nothing to do and -1 when it was
// refused. In the last two cases no operation is sent and no status written.
struct LinkCase {
    const char* what;
    TSettleRecord row;
    const char* request;
    int answer;
    QList<int> codes;
    const char* written;  // "-": none
    const char* text;
};

TEST(CashLinkageRules, StatusAndRequestGiveTheAnswerTheOperationsAndTheNewStatus)
{
    // Trade linkage moves status 1 to 2, settlement linkage 2 to 3, or 4 to 5 where no trade
    // linkage is involved; cancelling goes the same way back. Outgoing cash is frozen with 1001,
    // released with 1005 and booked with 1004. Incoming cash is unfrozen with 1002, that is
    // cancelled with 1006 and booked with 1003. Cancelling an outgoing settlement books with 1003,
    // the opposite direction.
    const LinkCase cases[] = {
        {"trade linkage of a waiting record", Linkable({{"c_gx_cash_linked_status", "1"}}), "1", 0, {1001}, "2", ""},
        {"incoming cash unfreezes",
         Linkable({{"c_gx_cash_linked_status", "1"}, {"c_cash_direction", "1"}}),
         "1",
         0,
         {1002},
         "2",
         ""},
        {"traded today and no buy-back",
         Linkable({{"c_gx_cash_linked_status", "1"}, {"l_trade_date", "20270106"}}),
         "1",
         -1,
         {},
         "-",
         "交易日当天不能联动非购回记录"},
        {"traded today, a buy-back",
         Linkable({{"c_gx_cash_linked_status", "1"}, {"l_trade_date", "20270106"}, {"c_entrust_direction", "7"}}),
         "1",
         0,
         {1001},
         "2",
         ""},
        {"cash that stays out of tomorrow's availability",
         Linkable({{"c_gx_cash_linked_status", "1"}, {"l_cash_enable_change_date", "20270108"}}),
         "1",
         -1,
         {},
         "-",
         "此记录不影响T+1可用，不能做资金联动"},
        {"linked already", Linkable({{"c_gx_cash_linked_status", "2"}}), "1", 1, {}, "-", "交易已联动,无需再联动"},
        {"no linkage", Linkable({{"c_gx_cash_linked_status", "0"}}), "1", 1, {}, "-", "资金无需联动"},
        {"settlement after the trade linkage", Linkable({{"c_gx_cash_linked_status", "2"}}), "2", 0, {1005, 1004}, "3", ""},
        {"settlement without a trade linkage", Linkable({{"c_gx_cash_linked_status", "4"}}), "2", 0, {1004}, "5", ""},
        {"incoming settlement",
         Linkable({{"c_gx_cash_linked_status", "2"}, {"c_cash_direction", "1"}}),
         "2",
         0,
         {1006, 1003},
         "3",
         ""},
        {"settlement before the trade linkage",
         Linkable({{"c_gx_cash_linked_status", "1"}}),
         "2",
         -1,
         {},
         "-",
         "交易未联动，不能进行交收联动"},
        {"settlement of an unknown state books and keeps it",
         Linkable({{"c_gx_cash_linked_status", "9"}}),
         "2",
         0,
         {1004},
         "-",
         ""},
        {"cancel the trade linkage of settled cash",
         Linkable({{"c_gx_cash_linked_status", "2"}}),
         "-1",
         -1,
         {},
         "-",
         "资金已经交收，不能做交易联动取消"},
        {"cancel on the change day, not a buy-back",
         Linkable({{"c_gx_cash_linked_status", "2"}, {"c_cashsettle_flag", "1"}}),
         "-1",
         -1,
         {},
         "-",
         "交易当日不能取消非融券购回记录资金联动"},
        {"cancel on the change day, a buy-back",
         Linkable({{"c_gx_cash_linked_status", "2"}, {"c_cashsettle_flag", "1"}, {"c_entrust_direction", "8"}}),
         "-1",
         0,
         {1005},
         "1",
         ""},
        {"cancel a linkage of an earlier day",
         Linkable({{"c_gx_cash_linked_status", "2"}, {"c_cashsettle_flag", "1"}, {"l_cash_enable_change_date", "20270105"}}),
         "-1",
         -1,
         {},
         "-",
         "只能取消当天资金交易联动的记录"},
        {"cancel the settlement linkage renews the freeze",
         Linkable({{"c_gx_cash_linked_status", "3"}}),
         "-2",
         0,
         {1001, 1003},
         "2",
         ""},
        {"cancel a settlement linked alone", Linkable({{"c_gx_cash_linked_status", "5"}}), "-2", 0, {1003}, "4", ""},
        {"nothing to cancel", Linkable({{"c_gx_cash_linked_status", "2"}}), "-2", 1, {}, "-", "未做过交收联动，不需要取消"},
        {"traced back",
         Linkable({{"PSstatus", "2"}, {"c_gx_cash_linked_status", "1"}}),
         "1",
         -1,
         {},
         "-",
         "该记录已经被回溯，不能做资金联动"},
        {"business without linkage",
         Linkable({{"l_busin_flag", "41000"}, {"c_gx_cash_linked_status", "1"}}),
         "1",
         1,
         {},
         "-",
         "该业务不支持资金联动"},
        {"an unknown request", Linkable({{"c_gx_cash_linked_status", "1"}}), "7", -1, {}, "-", "未识别联动请求：7"},
    };
    // On the date rules: the business date is 20270106, so the next trading day is 20270107. Cash
    // that changes availability on 20270108 is too late to matter for it and is refused. A trade
    // dated 20270106 itself is linked only for a buy-back.
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each case, so the codes and the written status begin empty and do not
        // depend on the order of the table.
        FakeLink link;
        QString text;
        EXPECT_EQ(RunCashLinkage(QString::fromLatin1(c.request), c.row, link.Context(), text, 1234567.89), c.answer);
        // The order counts as well as the content: a settlement first cancels the freeze or
        // unfreeze and then books the cash.
        EXPECT_EQ(link.codes, c.codes);
        // Status 9 shows why this is checked apart from the codes: the cash is booked with 1004,
        // yet no new status is written.
        EXPECT_EQ(link.written, QString::fromLatin1(c.written));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(CashLinkageRules, RightsServerFailuresAndAStatusSomeoneElseChanged)
{
    // The two starting points: a record waiting for its trade linkage, and one already trade
    // linked whose settlement can follow.
    const TSettleRecord waiting = Linkable({{"c_gx_cash_linked_status", "1"}});
    const TSettleRecord traded = Linkable({{"c_gx_cash_linked_status", "2"}});
    QString text;
    {
        FakeLink link;
        // The right is checked before anything is sent, so the server sees no operation from
        // someone without it.
        link.rights = false;
        EXPECT_EQ(RunCashLinkage(QStringLiteral("1"), waiting, link.Context(), text, 0), -1);
        EXPECT_EQ(text, QStringLiteral("您没有该基金的操作权限!"));
        EXPECT_TRUE(link.codes.isEmpty());
    }
    {
        // The booking fails after the freeze was cancelled: nothing is undone, the status stays.
        FakeLink link;
        // Settlement sends 1005 and then 1004. Failing the second shows what a half-finished
        // linkage leaves: the freeze is gone, the status is not moved on, and the server's own
        // text reaches the caller.
        link.failCode = 1004;
        EXPECT_EQ(RunCashLinkage(QStringLiteral("2"), traded, link.Context(), text, 100), -1);
        EXPECT_EQ(link.codes, (QList<int>{1005, 1004}));
        EXPECT_EQ(link.written, QStringLiteral("-"));
        EXPECT_EQ(text, QStringLiteral("从AR接收数据失败"));
    }
    {
        FakeLink link;
        // The status is written after the server operation, so this refusal comes when the freeze
        // has already been sent. The linkage still answers -1 with the text of the status update.
        link.statusRefused = true;
        EXPECT_EQ(RunCashLinkage(QStringLiteral("1"), waiting, link.Context(), text, 0), -1);
        EXPECT_EQ(text, QStringLiteral("更新序号为192402的待交割记录资金联动状态失败"));
    }
}

TEST(CashLinkageRules, WhatARequestCarries)
{
    FakeLink link;
    // Kept in a variable because the calendar of the same context is needed again to work out the
    // expected end date.
    const TLinkContext ctx = link.Context();
    const TSettleRecord r = Linkable({});
    // The whole text is compared, which fixes the order of the fields too. A freeze runs until
    // 3650 trading days after the business date, and an account the record does not have is sent
    // as an empty element.
    const QString freeze = BuildLinkageRequest(1001, r, 1234567.891, ctx);
    EXPECT_EQ(freeze, QStringLiteral("<l_operator_no>1</l_operator_no><vc_capital_account></vc_capital_account>"
                                     "<c_busin_type>0</c_busin_type><vc_currency_no>CNY</vc_currency_no>"
                                     "<en_occur_balance>1234567.891</en_occur_balance><l_end_date>%1</l_end_date>"
                                     "<l_serial_no>192402</l_serial_no><l_busin_flag>41201</l_busin_flag>"
                                     "<l_asset_id>11</l_asset_id><vc_teller_code>T01</vc_teller_code>"
                                     "<l_current_no>192402</l_current_no>")
                          .arg(ctx.AddTradeDays(20270106, 3650, QStringLiteral("1"))));
    // A cancellation identifies the earlier operation by its trade date and carries no amount,
    // currency or end date, so the 5 passed in does not appear.
    const QString cancel = BuildLinkageRequest(1006, r, 5, ctx);
    EXPECT_TRUE(cancel.contains(QStringLiteral("<c_busin_type>1</c_busin_type><l_trade_date>20270105</l_trade_date>")));
    EXPECT_FALSE(cancel.contains(QStringLiteral("en_occur_balance")));
    EXPECT_FALSE(cancel.contains(QStringLiteral("vc_currency_no")));
    EXPECT_FALSE(cancel.contains(QStringLiteral("l_end_date")));
    // Up to 15 significant digits, no separators; a trade date after the business date gives way.
    EXPECT_TRUE(BuildLinkageRequest(1004, r, 123456789012.345678, ctx)
                    .contains(QStringLiteral("<en_occur_balance>123456789012.346</en_occur_balance>")));
    // The trade date 20270108 lies after the business date 20270106, so the business date is sent.
    // The record above, traded on 20270105, keeps its own date.
    EXPECT_TRUE(BuildLinkageRequest(1005, Linkable({{"l_trade_date", "20270108"}}), 0, ctx)
                    .contains(QStringLiteral("<l_trade_date>20270106</l_trade_date>")));
}

// Prepares a record whose cash comes in, so its trade linkage is an unfreeze, against a server
// that holds just such an amount as frozen.
class SettleLinkDesk : public CashDesk {
protected:
    void SetUp() override
    {
        CashDesk::SetUp();
        SetSysParam(60301, QStringLiteral("1"));
        // The repo's first leg of unit 11 as a buy-back traded today, its cash (coming in)
        // available today; the server holds the cash its trade linkage unfreezes.
        bo_.exec(QStringLiteral("update tpendsettle set l_basecombi_id = 111, l_trade_date = %1, "
                                "l_cash_enable_change_date = %1, c_entrust_direction = '7', "
                                "c_gx_cash_linked_status = '1' where l_serial_no = 192402")
                     .arg(Today()));
        bo_.exec(QStringLiteral("update bo_ar_cash set en_frozen = 2000000 where vc_fund_account = '310011000101' and "
                                "vc_currency_type = '0'"));
        ActAs(QStringLiteral("1"));
        // Loaded last, after the parameter and the record were changed, so that the cache agrees
        // with the database when a desk opens.
        RefreshMemStore(QStringLiteral(
            "topmenurights,topfundright,tcombi,tasset,tfundinfo,tbusinflag,tsysparameter,ttraderival,tstockinfo"));
    }
};

// Follows one record through statuses 1, 2 and 3, with an attempt from an outdated list in between
// that must not move it.
TEST_F(SettleLinkDesk, TheRepoIsTradeLinkedThenItsSettlementLinkedFromTheMenu)
{
    // Read beforehand, so the check below is on the difference of 2,000,000 and not on a fixed
    // total.
    const double frozen = Frozen(QStringLiteral("310011000101"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    // In status 1 only the trade linkage is offered. Settling the cash has to wait until the
    // status is 2.
    ASSERT_TRUE(desk.btnTradeLink->isEnabled());
    EXPECT_FALSE(desk.btnAstSettle->isEnabled()) << "its cash waits for the trade linkage";
    EXPECT_FALSE(desk.N4->isEnabled());
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnTradeLink->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("交易联动成功")});
    EXPECT_EQ(LinkState(192402), QStringLiteral("2"));
    // An unfreeze is a single call to the cash server, function 211.
    EXPECT_EQ(Functions(), QList<int>{211});
    EXPECT_EQ(ar_->requests()[0].value(QStringLiteral("op_code")), QStringLiteral("1")) << "the teller: the operator";
    EXPECT_EQ(ar_->requests()[0].value(QStringLiteral("operate_type")), QStringLiteral("1")) << "unfrozen";
    EXPECT_DOUBLE_EQ(Frozen(QStringLiteral("310011000101")), frozen - 2000000);

    // A second settler working from the list as it stood finds the status moved (the server
    // has done his operation: nothing there is undone).
    bo_.exec(QStringLiteral("update bo_ar_cash set en_frozen = 2000000 where vc_fund_account = '310011000101' and "
                            "vc_currency_type = '0'"));
    // A copy of the current record put back to status 1, as another settler's list would still
    // show it. The database already says 2. The amount was frozen again just before, so the server
    // can carry out the operation and the refusal comes from the status update alone.
    TSettleRecord stale = desk.CurrentRecord();
    stale.Set(QStringLiteral("c_gx_cash_linked_status"), QStringLiteral("1"));
    QString text;
    EXPECT_EQ(desk.CashLinkage(QStringLiteral("1"), stale, text, 0), -1);
    EXPECT_EQ(text, QStringLiteral("更新序号为192402的待交割记录资金联动状态失败"));
    EXPECT_EQ(LinkState(192402), QStringLiteral("2"));

    // Its cash settled: "交收联动" cancels the unfreeze (look-up and cancel), then books the cash.
    bo_.exec(QStringLiteral("update tpendsettle set c_cashsettle_flag = '2' where l_serial_no = 192402"));
    // The settled record appears only when settled cash is included, so the list is refreshed, the
    // box is ticked and the record is located again before its menu entry is checked.
    desk.RefreshSettleList(false);
    desk.chkCshSettled->click();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    ASSERT_TRUE(desk.N4->isEnabled());
    // Requests and messages are cleared so that the checks below see only those of the settlement
    // linkage.
    ar_->clearRequests();
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    desk.N4->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("交收联动成功")});
    // Two operations make three calls: cancelling the unfreeze looks it up with 213 and cancels it
    // with 212, then 214 books the cash.
    EXPECT_EQ(Functions(), (QList<int>{213, 212, 214}));
    EXPECT_EQ(LinkState(192402), QStringLiteral("3"));
}

// The same linkage as in the test before, this time started by settling and tracing back, not by
// its own menu entry.
TEST_F(SettleLinkDesk, ACashSettlementLinksItsCashAndItsTraceBackUndoesTheLinkFirst)
{
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    // The trade linkage comes first, because the settle button stays disabled while the status is
    // 1.
    desk.btnTradeLink->click();
    ASSERT_EQ(LinkState(192402), QStringLiteral("2"));
    // The record is located again after the linkage, so that the buttons are judged on its new
    // status.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    ASSERT_TRUE(desk.btnAstSettle->isEnabled());
    ar_->clearRequests();
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnAstSettle->click();
    // Only the settlement's own question is shown. A linkage that succeeds as part of a settlement
    // gives no message of its own.
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收吗？")});
    EXPECT_EQ(LinkState(192402), QStringLiteral("3"));
    EXPECT_EQ(Functions(), (QList<int>{213, 212, 214})) << "the freeze found and cancelled, the cash booked";

    // The record now counts as settled, so settled cash has to be included before it can be
    // located for the trace-back.
    desk.chkCshSettled->click();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    ASSERT_TRUE(desk.N1->isEnabled());
    ar_->clearRequests();
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    desk.N1->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录回溯吗？")});
    // The order matches the cancelled settlement linkage in the rules: first the operation of the
    // trade linkage is renewed, then the booking is reversed.
    EXPECT_EQ(Functions(), (QList<int>{211, 214})) << "the unfreeze renewed, the booking reversed";
    // Only the settlement's linkage is undone. The trade linkage stays, so the status returns to 2
    // and not to 1.
    EXPECT_EQ(LinkState(192402), QStringLiteral("2"));
    // With the linkage undone, the settlement itself is taken back too, and the cash flag is 1
    // again.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select c_cashsettle_flag from tpendsettle where "
                                         "l_serial_no = 192402"))
                  .toString(),
              QStringLiteral("1"));
}

}  // namespace

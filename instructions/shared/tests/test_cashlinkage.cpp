// The cash linkage of the demo desk's pending settlements against the settlement cash server,
// the linkage kind of each business flag and the tolerance limits over the demo back
// office's system parameters.
#include "instructions/shared/cashlinkage.h"

#include "framework/data/common/kwerror.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "instructions/shared/tests/cashdesk.h"
#include "testing/modal.h"

namespace {

using namespace instructions;

// Kind 0 is a freeze, 1 an unfreeze and -1 no linkage. "4120x" differs from 41201 only in its last
// character, so it proves that the whole flag counts, and the empty flag must give -1 too.
TEST(CashLinkageType, FreezeUnfreezeOrNone)
{
    struct Case {
        const char* flag;
        int kind;
    };
    static constexpr Case kCases[] = {{"41201", 0}, {"40901", 0},  {"41545", 0}, {"41210", 1}, {"40902", 1},
                                      {"41547", 1}, {"41000", -1}, {"", -1},     {"4120x", -1}};
    for (const Case& c : kCases)
        EXPECT_EQ(GetCashLinkageType(QString::fromLatin1(c.flag)), c.kind) << c.flag;
}

class ToleranceLimit : public EngineDesk { };

TEST_F(ToleranceLimit, KindsReadTheirOwnParameter)
{
    SetSysParam(60398, QStringLiteral("5"));
    SetSysParam(60399, QStringLiteral("2.5"));
    const QVariant whole = GetToleranceLimit(QStringLiteral("1"), 1000);
    EXPECT_EQ(whole.typeId(), QMetaType::Int);
    EXPECT_EQ(whole.toInt(), 1050);
    // The integer part, not a rounding: 999 raised by 5 percent is 1048.95.
    EXPECT_EQ(GetToleranceLimit(QStringLiteral("1"), 999).toInt(), 1048);
    const QVariant fraction = GetToleranceLimit(QStringLiteral("2"), 10);
    EXPECT_EQ(fraction.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(fraction.toDouble(), 10.25);
    EXPECT_FALSE(GetToleranceLimit(QStringLiteral("3"), 10).isValid());
}

class CashLinkage : public CashDesk {
protected:
    // Returns the message lines for the caller to compare. The answer is checked with EXPECT, so a
    // wrong one is recorded and the test goes on. An unlink of 0 links the deals, 1 undoes the
    // linkage.
    QStringList Run(const QString& deals, int unlink, bool expect = true)
    {
        QStringList lines;
        EXPECT_EQ(NotifyCashLinkage(deals, QStringLiteral("4"), unlink, lines), expect);
        return lines;
    }
};

// IB0006 appears twice because the direction matters: linking finds nothing waiting and stays
// silent, while undoing reports that the deal is already settled. The last case checks that two
// deals in one call give their lines in order.
TEST_F(CashLinkage, RowsTheServerIsNotAskedFor)
{
    const struct {
        const char* deals;
        int unlink;
        QStringList lines;
    } cases[] = {
        {"", 0, {}},
        {"IB0008", 0, {}},  // not waiting for linkage
        {"IB0006", 0, {}},  // nothing of it waits
        {"IB0006", 1, {QStringLiteral("成交记录(IB0006)已交收，需要先交收回溯！")}},
        {"IB0003", 0, {QStringLiteral("待交割记录(7003)资金不变化，无需资金联动！")}},
        {"IB0004", 0, {QStringLiteral("待交割记录(7004)无需资金联动！")}},
        {"IB0003,IB0004",
         0,
         {QStringLiteral("待交割记录(7003)资金不变化，无需资金联动！"), QStringLiteral("待交割记录(7004)无需资金联动！")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deals);
        EXPECT_EQ(Run(QString::fromLatin1(c.deals), c.unlink), c.lines);
    }
    // Requests pile up over the loop, so this one check after it covers all the cases.
    EXPECT_TRUE(ar_->requests().empty());
    EXPECT_EQ(LinkState(7007), QStringLiteral("2"));
}

TEST_F(CashLinkage, FreezeAndUnfreezeBothWays)
{
    SetSetting(QStringLiteral("CashLinkage"), QStringLiteral("TellerCode"), QStringLiteral("T07"));
    // This account has cash frozen beforehand, so its checks are relative to this figure; the
    // other account starts from 0 and is checked against plain amounts.
    const double frozen21 = Frozen(QStringLiteral("310021000101"));
    // 41201 freezes (1001), 41210 unfreezes (1002); the rows are linked.
    EXPECT_EQ(Run(QStringLiteral("IB0001,IB0002"), 0), QStringList());
    // Freeze and unfreeze reach the server as the same function 211; operate_type, 0 or 1, tells
    // them apart.
    EXPECT_EQ(Functions(), (QList<int>{211, 211}));
    const auto served = ar_->requests();
    EXPECT_EQ(served[0].value(QStringLiteral("operate_type")), QStringLiteral("0"));
    EXPECT_EQ(served[0].value(QStringLiteral("op_code")), QStringLiteral("T07"));
    EXPECT_EQ(served[0].value(QStringLiteral("fund_account")), QStringLiteral("310011000101"));
    EXPECT_EQ(served[0].value(QStringLiteral("remark_info")), QStringLiteral("7001@41201@7001"));
    EXPECT_EQ(served[1].value(QStringLiteral("operate_type")), QStringLiteral("1"));
    EXPECT_EQ(served[1].value(QStringLiteral("fund_account")), QStringLiteral("310021000101"));
    EXPECT_DOUBLE_EQ(Frozen(QStringLiteral("310011000101")), 1000000);
    EXPECT_DOUBLE_EQ(Frozen(QStringLiteral("310021000101")), frozen21 - 500000);
    EXPECT_EQ(LinkState(7001), QStringLiteral("2"));
    EXPECT_EQ(LinkState(7002), QStringLiteral("2"));

    // Undone: each freeze is looked up and cancelled (1005, 1006), the rows wait again.
    ar_->clearRequests();
    EXPECT_EQ(Run(QStringLiteral("IB0001,IB0002"), 1), QStringList());
    // Each row takes a lookup (213) followed by its cancel (212), so index 3 is the cancel for the
    // second row.
    EXPECT_EQ(Functions(), (QList<int>{213, 212, 213, 212}));
    EXPECT_EQ(ar_->requests()[3].value(QStringLiteral("operate_type")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(Frozen(QStringLiteral("310011000101")), 0);
    EXPECT_DOUBLE_EQ(Frozen(QStringLiteral("310021000101")), frozen21);
    EXPECT_EQ(LinkState(7001), QStringLiteral("1"));
    EXPECT_EQ(LinkState(7002), QStringLiteral("1"));
}

TEST_F(CashLinkage, FailuresOfTheServerAndOfTheBar)
{
    // The server refuses: a line, and the row keeps waiting.
    ar_->script(211, {-120, QStringLiteral("可用资金不足")});
    EXPECT_EQ(
        Run(QStringLiteral("IB0001"), 0),
        QStringList{QStringLiteral("待交割记录(7001)资金联动失败：资金冻结、解冻:从AR接收数据失败[-120]可用资金不足!")});
    EXPECT_EQ(LinkState(7001), QStringLiteral("1"));

    // The state cannot be written back: the cash moved, the line says so.
    testing_support::host::State().sqlFailure = QStringLiteral("ORA-00054: resource busy");
    EXPECT_EQ(Run(QStringLiteral("IB0001"), 0), QStringList{QStringLiteral("待交割记录(7001)回填资金联动状态出错！")});
    testing_support::host::State().sqlFailure.clear();
    // Exactly one freeze of 1000000 is on the books, which also shows that the refused attempt
    // above froze nothing.
    EXPECT_DOUBLE_EQ(Frozen(QStringLiteral("310011000101")), 1000000);

    // The bar cannot start: the run stops with its box.
    FreeSyncBar();
    bo_.exec(QStringLiteral("delete from tsysparameter where l_serial_no = 20311"));
    QString box;
    // Must be set up before Run, since the modal box blocks until it is closed. The handler keeps
    // the text for the check below.
    testing_support::WhenModal([&](QWidget* w) {
        box = testing_support::BoxText(w);
        w->close();
    });
    Run(QStringLiteral("IB0001"), 0, false);
    EXPECT_TRUE(box.contains(QStringLiteral("调用资金联动接口出错：[GetFCParameter]系统参数20310,20311,20312不齐全")))
        << box.toStdString();
}

TEST_F(CashLinkage, InstructionRepoDaysAndQueries)
{
    bo_.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                            "l_basecombi_id, c_instruction_status, c_dispense_status, l_hg_days) values "
                            "(9301, 0, 1, 111, '1', '2', 7), (9302, 0, 1, 111, '3', '2', 14)"));
    // The stored days come back for the live instruction; the cancelled one answers 0 although its
    // row holds 14.
    EXPECT_EQ(GetInstrHgDays(9301), 7);
    EXPECT_EQ(GetInstrHgDays(9302), 0);  // cancelled
    auto q = OpenQuery(QStringLiteral("select l_serial_no from tpendsettle where vc_original_no = 'IB0006'"));
    EXPECT_EQ(q->RecordCount(), 2);
    // The error quotes the failing statement in full, so the text has to match it exactly.
    EXPECT_EQ(testing_support::ErrorOf([] { OpenQuery(QStringLiteral("select no_such from tpendsettle")); }),
              QStringLiteral("[新版交易]OpenQuery执行出错SQL[select no_such from tpendsettle]"));
    // The open-fund desk's export answers: its dialog or its refusal, each shut here.
    QString error;
    // Closes the boxes that come up, so the call can return unattended; "<no error>" then means
    // that nothing was thrown.
    testing_support::RefuseBoxesDuring([&] {
        error = testing_support::ErrorOf([] { CallPriMarketConfirm(QStringLiteral("1"), QStringLiteral("D1"), QString()); });
    });
    EXPECT_EQ(error, QStringLiteral("<no error>"));
}

}  // namespace

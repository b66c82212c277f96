// What the bulk-trade confirmation makes of the availability check and the engine's result:
// which shortfall may be overridden, which lines it shows, and when the entry is reset and the
// notice sent.

#include "instructions/fixedincome/bulktradeconfirm.h"

#include <gtest/gtest.h>

namespace {

using namespace instructions;

// A check that could not run is refused before its figures are looked at. After that the second
// field decides: 0 passes, 2 asks and 1 refuses.
TEST(BulkTradeConfirm, AvailabilityPassesAsksOrRefusesWithTheShortfall)
{
    const struct {
        const char* name;
        // The two flags before the figures choose the lines shown, not the figures themselves: in
        // the cash case 7884 against 0 stays unmentioned because the amount flag is off. A
        // question has a blank line before its figures, a refusal only a line break.
        TBulkEnableCheck check;
        TBulkEnableKind kind;
        const char* text;
    } cases[] = {
        {"could not run", {false, 0, true, true, 1, 1, 1, 1}, TBulkEnableKind::Refuse, "检查可用失败！"},
        {"enough", {true, 0, true, true, 900, 1000, 10, 20}, TBulkEnableKind::Pass, ""},
        {"cash short, may go on",
         {true, 2, true, false, 60000, 1234.5, 7884, 0},
         TBulkEnableKind::Ask,
         "可用不足，是否继续当前操作？\r\n\r\n指令金额：60,000.00，可用金额：1,234.50"},
        {"both short, may go on",
         {true, 2, true, true, 60000, 1234.5, 3000000, 1997000},
         TBulkEnableKind::Ask,
         "可用不足，是否继续当前操作？\r\n\r\n指令金额：60,000.00，可用金额：1,234.50\r\n指令数量：3,000,000.00，"
         "可用数量：1,997,000.00"},
        {"amount short, not allowed",
         {true, 1, false, true, 0, 0, 3000000, 1997000},
         TBulkEnableKind::Refuse,
         "可用不足，不允许当前操作！\r\n指令数量：3,000,000.00，可用数量：1,997,000.00"},
    };
    for (const auto& c : cases) {
        const TBulkEnableVerdict v = BulkEnableVerdict(c.check);
        EXPECT_EQ(v.Kind, c.kind) << c.name;
        EXPECT_EQ(v.Text, QString::fromUtf8(c.text)) << c.name;
    }
}

// A result of 1 is a warning: a new instruction then counts as not issued and the entry stays,
// whereas a modification still counts as done. A modification never sends the notice, even when it
// succeeds.
TEST(BulkTradeConfirm, OnlyAnIssuedInstructionResetsTheEntryAndIsAnnounced)
{
    const struct {
        const char* name;
        // Error code -101 silences a failed issue, because the call has already reported it, but a
        // failed modification gives its message all the same.
        bool modify;
        int result, errCode;
        bool repoNote;
        bool issued, notice, afterDirect;  // issued: reset, or the modify form closed
        const char* message;
    } cases[] = {
        {"issued", false, 0, 0, true, true, true, true, ""},
        {"issued with a warning keeps the entry", false, 1, 0, true, false, false, true, ""},
        {"the call failed and said so", false, -1, -101, true, false, false, false, ""},
        {"refused", false, -1, 5, false, false, false, false, "指令下达失败\r\n超出特殊业务限制"},
        {"refused without a code", false, -1, 0, false, false, false, false, ""},
        {"modified", true, 0, 0, false, true, false, false, ""},
        {"modified with a warning", true, 1, 0, true, true, false, true, ""},
        {"a failed modify call is still told", true, -1, -101, false, false, false, false,
         "指令修改失败\r\n超出特殊业务限制"},
        {"modify refused: no note for what was not changed", true, -1, 5, true, false, false, false,
         "指令修改失败\r\n超出特殊业务限制"},
    };
    for (const auto& c : cases) {
        // The error text is passed in every row, so the empty messages show that it is ignored on
        // success, on a warning and on a refused issue with code 0.
        const QString err = QStringLiteral("超出特殊业务限制");
        const TBulkIssueOutcome o = c.modify ? BulkModifyOutcome(c.result, c.errCode, err, c.repoNote)
                                             : BulkIssueOutcome(c.result, c.errCode, err, c.repoNote);
        EXPECT_EQ(o.Issued, c.issued) << c.name;
        EXPECT_EQ(o.Notice, c.notice) << c.name;
        EXPECT_EQ(o.AfterDirect, c.afterDirect) << c.name;
        EXPECT_EQ(o.Message, QString::fromUtf8(c.message)) << c.name;
    }
}

}  // namespace

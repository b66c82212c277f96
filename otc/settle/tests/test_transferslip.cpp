// Where a printed transfer slip is written.
#include "otc/settle/transferslip.h"

#include "framework/ui/forms/worddocument.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

using namespace otc;

namespace {

// Covers both ways to a path: a pattern whose macros are filled in, and the fixed name used when
// the pattern is empty.
TEST(TransferSlipFile, PatternsAndTheDefaultName)
{
    TPrintPathRepArg a;
    a.FundCode = QStringLiteral("000001");
    a.FundShortName = QStringLiteral("稳健一号");
    a.Year = QStringLiteral("2024");
    a.Month = QStringLiteral("03");
    a.Day = QStringLiteral("03");
    a.MarketNo = QStringLiteral("5");
    a.BusinFlag = QStringLiteral("40901");
    // One digit that appears nowhere else in the arguments: "#NO#NO" then shows as 77, which
    // proves that a macro is replaced at each place it stands.
    a.PaperNo = QStringLiteral("7");
    // The slash, colon and question mark cannot stand in a file name on every platform and are
    // dropped, and a blank is put in front, giving " 购买卖出债券".
    a.PurposeSuffix = SlipPurposeSuffix(QStringLiteral("购买/卖出:债券?"));
    EXPECT_EQ(a.PurposeSuffix, QStringLiteral(" 购买卖出债券"));
    // An empty purpose gives no lone blank.
    EXPECT_EQ(SlipPurposeSuffix(QString()), QString());
    const QString market = QStringLiteral("银行间"), flag = QStringLiteral("银行间现券买入");
    const struct {
        const char* pattern;
        const char* path;
    } cases[] = {
        {"/slips/#YYYYMMDD/#BUSINFLAG_#NO.docx", "/slips/20240303/银行间现券买入_7.docx"},
        {"/slips/#YYYY/#FUNDCODE#FUNDNAME/#MARKET#NO#NO.docx", "/slips/2024/000001稳健一号/银行间77.docx"},
        {"/slips/#yyyy.docx", "/slips/#yyyy.docx"},  // the macros are case-sensitive
    };
    // In the first pattern 2024, 03 and 03 have to join into 20240303. It would read 2024MMDD if
    // the year's macro were filled in before the longer one.
    for (const auto& c : cases)
        EXPECT_EQ(BuildSlipFilePath(a, QString::fromUtf8(c.pattern), market, flag, QStringLiteral("/prog"),
                                    QStringLiteral("基金")),
                  QString::fromUtf8(c.path))
            << c.pattern;
    // The caption 基金 follows the fund's short name directly, while the blank before the purpose
    // comes from the suffix itself.
    EXPECT_EQ(BuildSlipFilePath(a, QString(), market, flag, QStringLiteral("/prog"), QStringLiteral("基金")),
              QStringLiteral("/prog/doc/稳健一号基金 投 2024年 第7号 购买卖出债券.docx"));
}

}  // namespace

// The two refusals have to stand alone, so their cases also set the states that would raise
// further prompts. The later cases show which questions may come together and in what order.
TEST(TransferSlipChecks, PromptsInOrder)
{
    const auto state = [](bool right, int need, const char* cash, bool cancelled, const char* type, const char* fa) {
        TSlipPrintState s;
        s.SlipRight = right;
        s.NeedPrint = need;
        s.CashSettleFlag = QString::fromLatin1(cash);
        s.InstructionCancelled = cancelled;
        s.BusinType = QString::fromLatin1(type);
        s.GroupFa = QString::fromLatin1(fa);
        // Deliberately not in ascending order: the prompt has to list the numbers as given.
        s.ValuationOriginals = QStringList{QStringLiteral("192472"), QStringLiteral("192471")};
        return s;
    };
    const QString settled = QStringLiteral("资金已交收，继续打印吗？");
    const QString cancelled = QStringLiteral("指令已撤销，是否继续打印划款单？");
    const QString grouped = QStringLiteral("非投资类分组估值，将汇总原业务序号为[192472,192471]的记录进行打印，是否继续？");
    const struct {
        const char* name;
        TSlipPrintState state;
        QStringList texts;
        // One value for all prompts of a case. Where no prompt is expected the loop below has no
        // turn, and the value is not checked.
        bool question;
    } cases[] = {
        {"no right, before all else",
         state(false, 0, "2", true, "d", "1"),
         {QStringLiteral("权限不足，不能打印划款单.")},
         false},
        {"no slip needed", state(true, 0, "2", true, "d", "1"), {QStringLiteral("该记录不需要打印划款单")}, false},
        {"unsettled", state(true, 1, "1", false, "1", "1"), {}, false},
        {"settled under review", state(true, 1, "3", false, "1", "0"), {}, false},
        {"settled", state(true, 1, "2", false, "1", "0"), {settled}, true},
        {"settled and cancelled", state(true, 1, "2", true, "1", "0"), {settled, cancelled}, true},
        {"a valuation group, unsettled", state(true, 1, "1", false, "d", "1"), {grouped}, true},
        {"a valuation group settled is not summed", state(true, 1, "2", false, "d", "1"), {settled}, true},
        {"non-investment without grouped valuation", state(true, 1, "1", false, "d", "0"), {}, false},
    };
    for (const auto& c : cases) {
        QStringList texts;
        for (const TSlipPrompt& p : SlipPrintPrompts(c.state)) {
            texts << p.Text;
            EXPECT_EQ(p.Question, c.question) << c.name;
        }
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

// Covers each way the brackets and the colon can be absent, since the text need not have the usual
// form.
TEST(TransferSlipPayee, BankTextSplitsIntoNameAndPaymentNumber)
{
    const struct {
        const char *text, *name, *payNo;
    } cases[] = {
        {" 中国银行上海分行(支付系统号:104290003791) ", "中国银行上海分行", "104290003791"},
        {"中国银行上海分行", "", ""},                           // no bracket: no name either
        {"中国银行(104290003791)", "中国银行", "10429000379"},  // no colon: the last character goes
        {"中国银行(支付系统号:1042", "中国银行", ""},           // unclosed
        {"支付系统号:1042)", "", "1042"},                       // no opening bracket
        {"中国银行()", "中国银行", ""},
    };
    for (const auto& c : cases) {
        // Both start as "x", so a result that should be empty passes only if the function really
        // writes it.
        QString name = QStringLiteral("x"), payNo = QStringLiteral("x");
        SplitPayNo(QString::fromUtf8(c.text), name, payNo);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(payNo, QString::fromUtf8(c.payNo)) << c.text;
    }
}

TEST(TransferSlipFile, TheShippedTemplateHoldsEverySlipField)
{
    ASSERT_EQ(SlipFieldNames().size(), 47);
    // Turning the list into a set drops repeats, so a size of 47 proves the names distinct. The
    // begin and end of two separate calls may be paired because both calls return the same static
    // list.
    ASSERT_EQ(QSet<QString>(SlipFieldNames().begin(), SlipFieldNames().end()).size(), 47) << "no name twice";
    TWordDocument doc;
    // The template is looked for beside the running program, so it has to be in place there before
    // the test runs.
    doc.Open(QCoreApplication::applicationDirPath() + QStringLiteral("/templates/outsettle/划款单.dotx"));
    const QStringList marks = doc.Bookmarks();
    // Compared as sets, so order does not matter, but a field without a bookmark and a bookmark
    // without a field both fail.
    EXPECT_EQ(QSet<QString>(marks.begin(), marks.end()), QSet<QString>(SlipFieldNames().begin(), SlipFieldNames().end()));
}

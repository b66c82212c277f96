// Where a printed transfer slip is written.
#include "otc/settle/transferslip.h"

#include "framework/ui/forms/worddocument.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

using namespace otc;

namespace {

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
    a.PaperNo = QStringLiteral("7");
    a.PurposeSuffix = SlipPurposeSuffix(QStringLiteral("购买/卖出:债券?"));
    EXPECT_EQ(a.PurposeSuffix, QStringLiteral(" 购买卖出债券"));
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
    for (const auto& c : cases)
        EXPECT_EQ(BuildSlipFilePath(a, QString::fromUtf8(c.pattern), market, flag, QStringLiteral("/prog"),
                                    QStringLiteral("基金")),
                  QString::fromUtf8(c.path))
            << c.pattern;
    EXPECT_EQ(BuildSlipFilePath(a, QString(), market, flag, QStringLiteral("/prog"), QStringLiteral("基金")),
              QStringLiteral("/prog/doc/稳健一号基金 投 2024年 第7号 购买卖出债券.docx"));
}

}  // namespace

TEST(TransferSlipFile, TheShippedTemplateHoldsEverySlipField)
{
    ASSERT_EQ(SlipFieldNames().size(), 47);
    ASSERT_EQ(QSet<QString>(SlipFieldNames().begin(), SlipFieldNames().end()).size(), 47) << "no name twice";
    TWordDocument doc;
    doc.Open(QCoreApplication::applicationDirPath() + QStringLiteral("/templates/outsettle/划款单.dotx"));
    const QStringList marks = doc.Bookmarks();
    EXPECT_EQ(QSet<QString>(marks.begin(), marks.end()), QSet<QString>(SlipFieldNames().begin(), SlipFieldNames().end()));
}

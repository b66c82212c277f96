// The template file as the template manager writes it, read for one operator.
#include "orders/spread/fqcombitemplates.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace orders;

TEST(SpreadTemplates, OnlyTheOperatorsTemplatesInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("combiinfo.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A section is named by template name, number and operator, split from the right, so A-B-4-3
    // is template 4 of operator 3 with the name A-B. A stock's amount is what follows the first
    // comma: 600028SS,1,000 gives 1000.
    f.write(QStringLiteral("[沪深300-12-3]\r\n"
                           "combiinfo=x,2,20261230,93000,周度调仓\r\n"
                           "stock1=600028SS,1,000\r\n"
                           "stock3=600016SS,500\r\n"
                           "stock2=600000SS,abc\r\n"
                           "[他人模板-5-2]\r\n"
                           "combiinfo=x,1,20261230,93000,\r\n"
                           "stock1=600028SS,100\r\n"
                           "[空模板-7-3]\r\n"
                           "combiinfo=x,1,20261230,93000,无股票\r\n"
                           "[坏格式-2-3]\r\n"
                           "combiinfo=x,一手\r\n"
                           "stock1=600016SS,100\r\n"
                           "[A-B-4-3]\r\n"
                           "combiinfo=x,1,1,1,备注,含逗号\r\n"
                           "[无编号-x-3]\r\n"
                           "stock1=600016SS,100\r\n")
                .toUtf8());
    f.close();

    // The operator is passed as text and compared with the last part of the section name.
    const std::vector<FQCombiInfo> t = ReadSpreadTemplates(path, QStringLiteral("3"));
    ASSERT_EQ(t.size(), 4u) << "lina's four; operator 2's and the one without a number are passed over";
    EXPECT_EQ(t[0].CombiName, QStringLiteral("沪深300"));
    EXPECT_EQ(t[0].CombiId, 12);
    EXPECT_EQ(t[0].Operator, QStringLiteral("3"));
    EXPECT_EQ(t[0].FutureLots, 2);
    EXPECT_EQ(t[0].SaveDate, 20261230);
    EXPECT_EQ(t[0].SaveTime, 93000);
    EXPECT_EQ(t[0].Remark, QStringLiteral("周度调仓"));
    ASSERT_EQ(t[0].StockInfos.size(), 3u);
    EXPECT_EQ(t[0].StockInfos[0].InterCode, QStringLiteral("600028SS"));
    EXPECT_EQ(t[0].StockInfos[0].Amount, 1000) << "thousands commas dropped";
    EXPECT_EQ(t[0].StockInfos[1].InterCode, QStringLiteral("600016SS")) << "the keys' order, not their names'";
    EXPECT_EQ(t[0].StockInfos[2].Amount, 0) << "not a number";
    EXPECT_TRUE(t[1].StockInfos.empty()) << "a template without stocks is kept; the form refuses it";
    // The lots are not a number and the date is absent; both become 0, and the template is kept
    // with its stock.
    EXPECT_EQ(t[2].FutureLots, 0) << "a malformed combiinfo reads 0";
    EXPECT_EQ(t[2].SaveDate, 0);
    EXPECT_EQ(t[2].StockInfos.size(), 1u);
    EXPECT_EQ(t[3].CombiName, QStringLiteral("A-B"));
    // The remark is the rest of the line after the fourth comma, so its own commas stay in it.
    EXPECT_EQ(t[3].Remark, QStringLiteral("备注,含逗号"));
    // The items are sorted by number, not in file order and not as text, which would put 12 before
    // 2.
    EXPECT_EQ(SpreadTemplateItems(t), (QStringList{QStringLiteral("2|坏格式"), QStringLiteral("4|A-B"),
                                                   QStringLiteral("7|空模板"), QStringLiteral("12|沪深300")}));
    // A file that does not exist gives an empty list, the same as a file without templates for the
    // operator.
    EXPECT_TRUE(ReadSpreadTemplates(dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("3")).empty());
}

}  // namespace

// The workstation's basket templates in their INI file: two operators on one file, the key a
// new security takes, replace and append imports, the 500-security limit and the remarks
// read back whole.

#include "orders/multiaccount/localmodelstore.h"

#include "framework/data/common/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Gives each fixture test a store over an INI file in its own temporary directory, so template
// numbers start at 1 every time. Changes go in through the store's methods; the checks read them
// back through Find, after a fresh Load, or from the INI file itself. The name rules at the end
// are plain functions and need no store.
class LocalModels : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("config/spreadingtrade/combiinfo.ini")); }
    QStringList Keys(int Number)
    {
        // Reading the file again makes the keys compared those on disk, not just those in memory.
        // Find's result is used unchecked, so Number must be an existing template.
        store_.Load();
        QStringList out;
        for (const TLocalModelStock& s : store_.Find(Number)->Stocks)
            out << QStringLiteral("stock%1=%2,%3").arg(s.Key).arg(s.InterCode).arg(s.Amount);
        return out;
    }
    QTemporaryDir dir_;
    // Path() reads dir_, and members are built in declaration order, so dir_ has to stay above
    // store_.
    TLocalModelStore store_{Path()};
};

TEST_F(LocalModels, OperatorsShareOneNumberingAndSeeTheirOwn)
{
    store_.Load();
    EXPECT_TRUE(store_.All().empty()) << "a missing file holds nothing";
    const int a = store_.AddModel(QStringLiteral("篮子甲"), QStringLiteral("2"), 3, QStringLiteral("第一个"));
    const int b = store_.AddModel(QStringLiteral("篮子乙"), QStringLiteral("3"), 1, QString());
    const int c = store_.AddModel(QStringLiteral("篮子甲"), QStringLiteral("3"), 2, QString());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    ASSERT_EQ(store_.Of(QStringLiteral("2")).size(), 1u);
    EXPECT_EQ(store_.Of(QStringLiteral("3")).size(), 2u);
    const IniFile ini(Path());
    // The section name joins name, number and operator, which keeps the two templates called "篮子甲"
    // apart.
    EXPECT_TRUE(ini.hasSection(QStringLiteral("篮子甲-1-2")));
    EXPECT_TRUE(
        ini.readString(QStringLiteral("篮子甲-1-2"), QStringLiteral("combiinfo")).startsWith(QStringLiteral("x,3,")));
    // A deleted template's number is not reused while a higher one stands.
    store_.DeleteModel(b);
    // With 2 deleted the highest number left is 3, so the new template gets 4 and the gap stays.
    EXPECT_EQ(store_.AddModel(QStringLiteral("篮子丙"), QStringLiteral("2"), 1, QString()), 4);
}

TEST_F(LocalModels, KeysFollowTheHighestAndReplaceRenumbers)
{
    const int n = store_.AddModel(QStringLiteral("篮子"), QStringLiteral("2"), 1, QString());
    for (const char* code : {"600000SS", "600036SS", "600519SS"})
        ASSERT_TRUE(store_.AddStock(n, QString::fromLatin1(code), 100));
    store_.DeleteStock(n, 2);
    ASSERT_TRUE(store_.AddStock(n, QStringLiteral("000001SZ"), 300));
    // Deleting key 2 leaves 1 and 3, and the next key is one above the highest: 4.
    EXPECT_EQ(Keys(n), (QStringList{"stock1=600000SS,100", "stock3=600519SS,100", "stock4=000001SZ,300"}));
    EXPECT_FALSE(store_.AddStock(n, QStringLiteral("600000SS"), 1)) << "a security held already";
    // Append skips and counts what the template holds; replace writes stock1.. again.
    EXPECT_EQ(store_.Import(n, {{QStringLiteral("600000SS"), 5}, {QStringLiteral("600036SS"), 200}}, false), 1);
    // 600000SS keeps its 100 instead of taking the import's 5; 600036SS, deleted before, comes
    // back under a new key, 5.
    EXPECT_EQ(Keys(n),
              (QStringList{"stock1=600000SS,100", "stock3=600519SS,100", "stock4=000001SZ,300", "stock5=600036SS,200"}));
    EXPECT_EQ(store_.Import(n, {{QStringLiteral("600519SS"), 700}, {QStringLiteral("000001SZ"), 800}}, true), 2);
    // Both securities were held already, yet replace takes their new amounts and numbers them from
    // 1 in import order.
    EXPECT_EQ(Keys(n), (QStringList{"stock1=600519SS,700", "stock2=000001SZ,800"}));
}

TEST_F(LocalModels, FiveHundredSecuritiesAtMost)
{
    const int n = store_.AddModel(QStringLiteral("大篮子"), QStringLiteral("2"), 1, QString());
    std::vector<TLocalImportLine> lines;
    // The codes run from S000000 to S000498, all different, so none is lost as a duplicate.
    for (int i = 0; i < 499; ++i)
        lines.push_back({QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')), 100});
    store_.Import(n, lines, true);
    EXPECT_TRUE(store_.AddStock(n, QStringLiteral("600000SS"), 100)) << "the 500th";
    EXPECT_FALSE(store_.AddStock(n, QStringLiteral("600036SS"), 100)) << "the 501st";
    EXPECT_EQ(store_.Find(n)->Stocks.size(), 500u);
}

TEST_F(LocalModels, RemarksWithCommasReadBackWholeAndTheContractsChange)
{
    const int n = store_.AddModel(QStringLiteral("篮子"), QStringLiteral("2"), 1, QStringLiteral("对冲,沪深300,季度"));
    // The stored value separates its fields by commas, so only a reload shows that the commas
    // inside the remarks survive.
    store_.Load();
    EXPECT_EQ(store_.Find(n)->Remarks, QStringLiteral("对冲,沪深300,季度"));
    store_.EditModel(n, 5, QStringLiteral("改过"));
    EXPECT_EQ(store_.Find(n)->FutureAmount, 5);
    EXPECT_EQ(store_.Find(n)->Remarks, QStringLiteral("改过"));
    EXPECT_EQ(store_.Find(n)->Name, QStringLiteral("篮子"));
}

TEST(LocalModelNames, TheEditorDropsMarksAndTheCheckRefusesWideOnes)
{
    // The hyphen also separates the parts of a section name. The wide bracket passes here and is
    // left to the check below.
    EXPECT_EQ(LocalModelNameTyped(QStringLiteral("a-b,c d'e（f")), QStringLiteral("abcd'e（f"));
    EXPECT_TRUE(LocalModelNameAllowed(QStringLiteral("沪深篮子")));
    for (const char* bad : {"篮子（一）", "篮子，一", "篮子！", "篮子……"})
        EXPECT_FALSE(LocalModelNameAllowed(QString::fromUtf8(bad))) << bad;
}

}  // namespace

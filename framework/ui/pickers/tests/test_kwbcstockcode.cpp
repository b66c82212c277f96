// The security-code entry on the seeded securities: the search list while typing, its
// highlight, choosing by keys and clicks, the existence and limit checks, and the selectors.

#include "framework/data/common/gbktext.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/kwstockselecterqh.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/pickers/tests/pickerfixture.h"

#include <QInputMethodEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Googletest builds a new fixture for each test, so no text, limit or choice passes from one test
// to another. The control is a member and is therefore constructed before SetUp prepares the data.
class StockCode : public picker_testing::CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        code.resize(300, 60);
        code.show();
    }
    // Sends real key events, so the search runs as it does for a user.
    void Type(const QString& text) { QTest::keyClicks(code.CodeEdit(), text); }
    // Takes the part before the first bar of each item. The show-all row is an item too and would
    // add an entry of its own.
    QStringList Codes() const
    {
        QStringList out;
        for (const QString& item : code.List()->Items)
            out << item.section(QLatin1Char('|'), 0, 0);
        return out;
    }
    TBcStockCode code;
};

TEST_F(StockCode, TypingListsMatchesAndShowAllListsTheRest)
{
    Type(QStringLiteral("6"));
    ASSERT_TRUE(code.List()->Shown());
    // Twenty matches plus the show-all row, which is therefore at index 20. Clicking that index
    // below replaces the list with all 35 matches and drops the row itself.
    EXPECT_EQ(code.List()->Items.size(), 21);
    EXPECT_EQ(code.List()->Items.last(), kShowAllRow);
    emit code.List()->RowClicked(20);
    EXPECT_EQ(code.List()->Items.size(), 35);  // every seeded code starting with 6
    EXPECT_FALSE(code.List()->Items.contains(kShowAllRow));

    QTest::keyClick(code.CodeEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(code.List()->Shown()) << "an emptied text hides the list";
    EXPECT_TRUE(code.GetInterCode().isEmpty());
}

TEST_F(StockCode, PinyinMatchesAreHighlightedByTheirBytes)
{
    Type(QStringLiteral("zg"));
    ASSERT_TRUE(code.List()->Shown());
    EXPECT_TRUE(Codes().contains(QStringLiteral("601318"))) << Codes().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(code.List()->SearchText, QStringLiteral("zg"));
    struct Case {
        const char* name;
        const char* search;
        int start, length;
    };
    // Start counts bytes from 1 and the length is in bytes, not characters. A Chinese character
    // takes two bytes in GBK, so two matched initials give 4, and after "ST" the match starts at
    // byte 3. In "中G" a whole character and an initial are mixed, still covering 4 bytes. Plain
    // letters count one each, hence 2 for "BC".
    for (const Case& c :
         std::vector<Case>{{"中国平安", "ZG", 1, 4}, {"中国平安", "中G", 1, 4}, {"ST中国", "ZG", 3, 4}, {"ABC", "BC", 2, 2}})
        EXPECT_EQ(TBcStockCodeList::PinyinMatchLength(GbkEncode(QString::fromUtf8(c.name)),
                                                      GbkEncode(QString::fromUtf8(c.search)), c.start),
                  c.length)
            << c.name << " / " << c.search;
}

TEST_F(StockCode, KeysChooseFromTheList)
{
    Type(QStringLiteral("60003"));
    ASSERT_EQ(Codes(), (QStringList{"600030", "600036"}));
    // One step down lands on the second row, so the first was already selected when the list
    // opened. The edit takes the code at once, but the choice is checked only after Enter.
    QTest::keyClick(code.CodeEdit(), Qt::Key_Down);
    EXPECT_EQ(code.CodeEdit()->text(), QStringLiteral("600036"));
    QTest::keyClick(code.CodeEdit(), Qt::Key_Return);
    EXPECT_FALSE(code.List()->Shown());
    EXPECT_EQ(code.GetInterCode(), QStringLiteral("600036SS"));
    EXPECT_EQ(code.GetStockName(), QStringLiteral("招商银行"));

    code.CodeEdit()->clear();
    Type(QStringLiteral("6000"));
    // Takes the selection away, so that Enter meets an open list with no row to choose.
    code.List()->SetSelected(-1);
    QTest::keyClick(code.CodeEdit(), Qt::Key_Return);
    EXPECT_TRUE(code.GetInterCode().isEmpty()) << "Enter on no row clears the choice";

    // composing text searches nothing; the committed character does
    code.Clear();
    // The first argument is text still being composed, which the edit shows but does not hold in
    // text() until a commit string arrives.
    QInputMethodEvent compose(QStringLiteral("z"), {});
    QApplication::sendEvent(code.CodeEdit(), &compose);
    EXPECT_FALSE(code.List()->Shown());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(code.CodeEdit(), &commit);
    EXPECT_TRUE(code.List()->Shown());
}

TEST_F(StockCode, ChecksNameTheMarketsAndTypes)
{
    bo_.exec(QStringLiteral("insert into tstocktype (c_stock_type, vc_stock_type_name) values ('A', 'B股')"));
    bo_.exec(
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                       "vc_pinyin) values ('900901SS', '900901', '云赛B股', '1', 'A', 'YSBG')"));
    // The rows were written straight to the database, so the memory store has to be refreshed for
    // both tables before the 900901 cases can find the security and its type name.
    RefreshMemStore(QStringLiteral("tstockinfo,tstocktype"));
    code.SetAllowEmpty(false);
    struct Case {
        const char* what;
        const char* typed;
        std::function<void(TBcStockCode&)> set;
        const char* message;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {"unknown code", "999999", [](TBcStockCode&) {}, "证券代码不存在，请重新输入。"},
        {"a Shenzhen share under a Shanghai limit", "000001", [](TBcStockCode& c) { c.SetMarketLimit(QStringLiteral("1")); },
         "输入的证券不符合市场限制!当前证券市场为: 深圳,允许的证券市场为:上海。"},
        {"common list mode refuses type A", "900901", [](TBcStockCode& c) { c.SetListMode(TListMode::smCommon); },
         "输入的证券不符合证券类别限制。当前证券类别为: B股。"},
        {"all list mode takes it", "900901", [](TBcStockCode&) {}, ""},
        {"type limit names the allowed types", "600000",
         [](TBcStockCode& c) { c.StockTypeLimit()->SetInclude(QStringLiteral("12")); }, "当前证券类别为: "},
    };
    // All cases share one control, so the limits are reset before each case sets its own. Without
    // that the common list mode of the third case would also refuse 900901 in the fourth, which
    // expects it to be accepted.
    for (const Case& c : cases) {
        code.Clear();
        code.SetMarketLimit(QString());
        code.SetListMode(TListMode::smAll);
        code.StockTypeLimit()->SetInclude(QString());
        c.set(code);
        code.CodeEdit()->setText(QString::fromLatin1(c.typed));
        QString message;
        // A message is awaited only where a refusal is expected, and it must be arranged before
        // Validate runs.
        if (*c.message)
            picker_testing::ExpectMessage(&message);
        // An empty message starts with the terminating zero, so the expected result is true for it
        // and false for every other case.
        EXPECT_EQ(code.Validate(), !*c.message) << c.what;
        if (*c.message) {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.what << ": " << message.toStdString();
        }
    }
    // Clear runs at the top of each round, so this looks at the last case alone: 600000, refused
    // by the type limit.
    EXPECT_EQ(code.GetInterCode(), QString()) << "the refused choice is not kept";
}

TEST_F(StockCode, SearchButtonWithoutSelectorSaysSo)
{
    code.SetSearchBtnVisible(true);
    QString message;
    picker_testing::ExpectMessage(&message);
    code.SearchButton()->click();
    EXPECT_TRUE(message.contains(QStringLiteral("当前功能不可用!如果需要使用，请设置属性<StockSelecterType>!")));
}

TEST_F(StockCode, FuturesSelectorChoosesOnlyAContract)
{
    TfrmStockSelecterQH form;
    // Set before LoadContracts, since the filter becomes part of the statement. The instr
    // condition keeps a contract when its status occurs in the text '1,2'.
    form.SetStatusFilter(QStringLiteral("1,2"));
    EXPECT_TRUE(form.StatementText().endsWith(QStringLiteral(" and  instr('1,2', a.c_status) > 0  order by l_kind_no")));
    form.LoadContracts();
    // the suspended bond future stays out; kinds in query order
    QStringList kinds = form.bcFutureKind->Items();
    // The order is numeric: 11 comes after 5, where sorting as text would put it before 2.
    EXPECT_EQ(kinds, (QStringList{"1|沪深300股指期货", "2|中证500股指期货", "5|上证50股指期货", "11|沪铜", "12|螺纹钢",
                                  "13|白糖", "14|豆粕"}));
    TjwTreeDataSet& tree = form.hstrqryStock;
    EXPECT_EQ(tree.RecordCount(), 4) << "fully collapsed: the markets";
    EXPECT_EQ(tree.GetRootNode()->Children().front()->Caption, QStringLiteral("中金所[7]"));
    // Choosing a kind opens the path to it and moves to its first contract. Markets are level 1,
    // kinds level 2 and contracts level 3.
    form.bcFutureKind->SetValue(QStringLiteral("2"));
    EXPECT_EQ(tree.GetCurrentLevel(), 3);
    EXPECT_EQ(tree.GetCurrentNode()->Caption, QStringLiteral("IC2701"));
    // Record numbers count from 1 over the rows now visible, so a folded kind takes up a single
    // number.
    tree.SetRecNo(2);  // market, IF (folded), IC, IC2701: the IF kind node
    ASSERT_EQ(tree.GetCurrentLevel(), 2);
    form.btnOK->click();
    // The dialog is never run, so its result stays 0 until OK accepts a choice.
    EXPECT_EQ(form.result(), 0) << "a kind node is no choice";
    EXPECT_TRUE(form.ChosenInterCode().isEmpty());
    // IC is still unfolded, which puts its contract at row 4. The chosen code is the inter code
    // with its market suffix, not the caption IC2701 shown in the tree.
    tree.SetRecNo(4);
    form.btnOK->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.ChosenInterCode(), QStringLiteral("IC2701ZJ"));
}

}  // namespace

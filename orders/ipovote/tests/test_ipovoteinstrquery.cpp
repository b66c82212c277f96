// The IPO instruction query against the demo desk's dispensed IPO instruction: the tree and its
// keys, what is left out, and the double click.

#include "orders/ipovote/ipovoteinstrquery.h"

#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/gridfooter.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Runs the IPO instruction query pane over the desk's back office data and checks what it lists
// and what a double click passes on. Tests that need special data change it through bo_ before
// QueryData, because the pane shows what the query found at that moment. The tree dataset
// kwtrqrybase is then read row by row, or its cursor is moved and DBGridEh1DblClick called, which
// answers through the InstrReceiver callback or with a message box.
class IpoInstrQuery : public ViewDesk {
protected:
    void SetUp() override
    {
        // The base desk has to stand before the account mode is changed on it. With mode 2 the
        // tree gets a unit level below the account, which the row numbers in these tests count on.
        ViewDesk::SetUp();
        SetAccountMode(2);
    }
    // Flattens the tree into one "level:caption=key" text per visible row, so a single comparison
    // covers order, depth, caption and key. GetVisibleNode and TextAt are given the same row
    // number, which ties each node to its key.
    static QStringList Outline(TfrmIpoVoteInstrQuery& pane)
    {
        QStringList out;
        TjwTreeField& key = pane.kwtrqrybase->FieldByName(QStringLiteral("vc_identify_field"));
        for (int r = 0; r < pane.kwtrqrybase->RecordCount(); ++r) {
            TjwTreeNode* n = pane.kwtrqrybase->GetRootNode()->GetVisibleNode(r);
            out << QString::number(n->Level) + QLatin1Char(':') + n->Caption + QLatin1Char('=') +
                       pane.kwtrqrybase->TextAt(r, key.Index);
        }
        return out;
    }
};

TEST_F(IpoInstrQuery, DispensedInstructionHangsUnderItsSecurityAndAccount)
{
    TfrmIpoVoteInstrQuery pane;
    pane.QueryData();
    ASSERT_TRUE(pane.kwtrqrybase->Active());
    // Each key is the parent's key with the node's own name added: the security's 732981SS, then
    // the account name, then the unit name. Equal unit names under different accounts would
    // therefore still get different keys.
    EXPECT_EQ(Outline(pane), (QStringList{QStringLiteral("1:[732981]华辰申购=732981SS"),
                                          QStringLiteral("2:恒远稳健增长混合=732981SS恒远稳健增长混合"),
                                          QStringLiteral("3:稳健增长-固收单元=732981SS恒远稳健增长混合稳健增长-固收单元"),
                                          QStringLiteral("3:稳健增长-权益单元=732981SS恒远稳健增长混合稳健增长-权益单元")}));
    // The classifying nodes are the security and the account; the two units are the lines counted
    // as securities.
    EXPECT_EQ(pane.FooterCountText(), QStringLiteral("2个分类结点;2条证券"));
    const int amount = pane.kwtrqrybase->FieldByName(QStringLiteral("l_amount")).Index;
    EXPECT_EQ(pane.Footer->TextOf(amount), QStringLiteral("5,000"));
    const int date = pane.kwtrqrybase->FieldByName(QStringLiteral("l_direct_date")).Index;
    // Row 2, counted from 0, is the first unit line, below the security and the account.
    EXPECT_FALSE(pane.DBGridEh1->model()->index(2, date).data().toString().isEmpty());
}

TEST_F(IpoInstrQuery, ExpiredCancelledOrOtherCompaniesInstructionsAreLeftOut)
{
    // Each case breaks one condition for being listed, and Undo puts the value back before the
    // next case, so a missing row can only come from the condition named in Why.
    const struct {
        const char* Change;
        const char* Undo;
        const char* Why;
    } cases[] = {
        {"update tinstruction set l_end_date = 20000101 where l_daily_instruction_no = 981095",
         "update tinstruction set l_end_date = 20991231 where l_daily_instruction_no = 981095",
         "ended before the init date"},
        {"update tinstruction set c_instruction_status = '3' where l_daily_instruction_no = 981095",
         "update tinstruction set c_instruction_status = '1' where l_daily_instruction_no = 981095", "cancelled"},
        {"update tinstruction set c_dispense_status = '1' where l_daily_instruction_no = 981095",
         "update tinstruction set c_dispense_status = '2' where l_daily_instruction_no = 981095", "not dispensed"},
        {"update tfundinfo set l_company_no = 9 where l_fund_id = 1",
         "update tfundinfo set l_company_no = 1 where l_fund_id = 1", "another company's fund"},
        {"update topfundright set vc_rights = '2' where l_operator_no = 2 and c_layer = '1' and l_fund_id = 1",
         "update topfundright set vc_rights = '12' where l_operator_no = 2 and c_layer = '1' and l_fund_id = 1",
         "no trading right on the fund"},
    };
    for (const auto& c : cases) {
        bo_.exec(QString::fromLatin1(c.Change));
        // A new pane for each case keeps rows of an earlier query out of the result.
        TfrmIpoVoteInstrQuery pane;
        pane.QueryData();
        // With no instruction left, both the flat query and the tree built for display stay
        // inactive; they are not open with zero rows.
        EXPECT_FALSE(pane.kwqrybase->Active()) << c.Why;
        EXPECT_FALSE(pane.kwtrqrybase->Active()) << c.Why;
        bo_.exec(QString::fromLatin1(c.Undo));
    }
    // This last query shows that the undo statements really restored the data. Without it, a
    // failed undo could make the later cases pass for the wrong reason.
    TfrmIpoVoteInstrQuery pane;
    pane.QueryData();
    EXPECT_TRUE(pane.kwtrqrybase->Active()) << "listed again once undone";
}

TEST_F(IpoInstrQuery, MergedInstructionRowIsRefused)
{
    // A report code of -1 is what makes the pane treat the row as a merged instruction.
    bo_.exec(QStringLiteral("update tstockinfo set vc_report_code = '-1' where vc_inter_code = '732981SS'"));
    TfrmIpoVoteInstrQuery pane;
    pane.QueryData();
    ASSERT_TRUE(pane.kwtrqrybase->Active());
    bool handed = false;
    pane.InstrReceiver = [&](QObject*, const RIpoInstrData&) { handed = true; };
    // SetRecNo counts from 1: 1 is the security, 2 the account, 3 the first unit line.
    pane.kwtrqrybase->SetRecNo(3);
    QString text;
    // The handler must be set up before the double click, since the modal box holds up
    // DBGridEh1DblClick until it is closed.
    testing_support::WhenModal([&](QWidget* box) {
        text = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    pane.DBGridEh1DblClick();
    EXPECT_TRUE(text.contains(QStringLiteral("单证券委托不允许选择合笔指令，请展开后选择明细指令下达委托！")))
        << text.toStdString();
    EXPECT_FALSE(handed);
}

TEST_F(IpoInstrQuery, DoubleClickHandsOverTheSecurityWithTheLargestPrice)
{
    // Only one of the two unit lines gets 12.5 while the other keeps 12.36, so the largest price
    // can be told from the price of a single line.
    bo_.exec(QStringLiteral("update tinstructionstock set en_price1 = 12.5 where l_daily_instruction_no = 981095 and "
                            "l_basecombi_id = 121"));
    TfrmIpoVoteInstrQuery pane;
    pane.QueryData();
    ASSERT_TRUE(pane.kwtrqrybase->Active());
    pane.kwtrqrybase->First();
    pane.DBGridEh1DblClick();  // nobody listens: nothing happens

    std::vector<RIpoInstrData> got;
    QObject* sender = nullptr;
    pane.InstrReceiver = [&](QObject* s, const RIpoInstrData& i) {
        sender = s;
        got.push_back(i);
    };
    pane.DBGridEh1DblClick();
    // Record 4 is the second unit line, the one still at 12.36, so a line hands over its own price
    // and not the security's largest.
    pane.kwtrqrybase->SetRecNo(4);
    pane.DBGridEh1DblClick();
    // Exactly two also proves that the double click made before the receiver was set is not
    // delivered late. The check stops the test before got is indexed.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(sender, pane.DBGridEh1);
    EXPECT_EQ(got[0].InterCode, QStringLiteral("732981SS"));
    EXPECT_DOUBLE_EQ(got[0].Price, 12.5) << "a security node hands its largest price";
    EXPECT_EQ(got[1].InterCode, QStringLiteral("732981SS"));
    EXPECT_DOUBLE_EQ(got[1].Price, 12.36);
}

}  // namespace

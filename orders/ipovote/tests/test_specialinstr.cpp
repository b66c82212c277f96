// The subscription and vote instruction window by chenjie's rights on its menu and the
// company's instruction mode, and its management page listing IPO and vote instructions only,
// a mixed one as "混合".

#include "orders/ipovote/specialinstr.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "instructions/forms/exchangeinstr.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Opens the subscription and vote instruction window as operator 5 and checks its pages against
// the menu rights and the company's instruction mode. The settings are written to the database
// before the window is created. Pages are built when first shown, so the rights also decide which
// page objects exist: with no rights the management page comes up first, and the last test uses
// this to reach its list and run a real query.
class SpecialInstr : public ViewDesk {
protected:
    void SetUp() override
    {
        // The base set-up comes first; switching the operator needs the desk it prepares.
        ViewDesk::SetUp();
        ActAs(QStringLiteral("5"));
    }
    void Rights(const char* rights)
    {
        // An empty string takes both rights away but leaves the menu row in place.
        Exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 5 and vc_menu_no = '5502'")
                 .arg(QLatin1String(rights)),
             QStringLiteral("topmenurights"));
    }
};

TEST_F(SpecialInstr, PagesFollowTheRightsOfTheMenu)
{
    // Active names the first page the rights leave visible, in the order subscription, vote,
    // management. The management page needs no right and so is the one left for "".
    const struct {
        const char* Rights;
        bool Apply, Voting;
        const char* Active;
    } cases[] = {
        {"12", true, true, "tsApply"},
        {"2", false, true, "tsVoting"},
        {"", false, false, "tsMgnt"},
    };
    for (const auto& c : cases) {
        Rights(c.Rights);
        TFormSpecialInstr w;
        EXPECT_EQ(w.IsTabShown(w.tsApply), c.Apply) << c.Rights;
        EXPECT_EQ(w.IsTabShown(w.tsVoting), c.Voting) << c.Rights;
        EXPECT_TRUE(w.IsTabShown(w.tsMgnt)) << c.Rights;
        EXPECT_EQ(w.pgcMgnt->ActivePage()->objectName(), QString::fromLatin1(c.Active)) << c.Rights;
        // Comparing with c.Apply works because the subscription page, whenever it is allowed, is
        // also the active one and has therefore been built.
        EXPECT_EQ(w.IpoInstr() != nullptr, c.Apply) << c.Rights << ": pages made when first shown";
        // The management page is always offered but exists as an object only when it was opened
        // first. QByteArray compares the text of the name, not two pointers.
        EXPECT_EQ(w.Mgnt() != nullptr, QByteArray(c.Active) == "tsMgnt") << c.Rights;
    }
}

TEST_F(SpecialInstr, TradeModeOpensTheNoticeInstead)
{
    Exec(QStringLiteral("update tcompanyinfo set c_instruction_mode = '2' where l_company_no = 1"),
         QStringLiteral("tcompanyinfo"));
    // The creating function decides which form is returned, so the result is held as the base type
    // and the cast below tells which one it was. The unique_ptr deletes the form.
    std::unique_ptr<TKwForm> form(CreateSpecialInstructionForm());
    auto* notice = dynamic_cast<instructions::TfrmErrorMsg*>(form.get());
    // Stops here if another form came back, since lblMsg is read through this pointer next.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->lblMsg->text(), QStringLiteral("交易模式无申购/投票指令操作界面,请直接使用申购/投票交易!"));
}

TEST_F(SpecialInstr, TheManagementPageListsSubscriptionAndVoteInstructionsOnly)
{
    // One of chenjie's instructions over an IPO code and a vote code at once.
    bo_.exec(QStringLiteral(
        "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, "
        "vc_summary, l_date, l_time, l_operator_no, c_dispense_status, l_direct_date, l_direct_time, "
        "c_entrust_execute_status, c_deal_execute_status) values (981299, 1, 1, 111, '3', '1', '1', 5, "
        "CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '混合', "
        "CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 0, '1', "
        "CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, '1', '1')"));
    // Two lines under the one instruction number: 732981SS as subscription (C) at 12.36 and
    // 738000SS as vote (O) at 9. This is what makes the instruction a mixed one. The begin dates
    // are computed in SQL, so the data is current on whatever day the test runs.
    bo_.exec(QStringLiteral(
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, l_asset_id, en_balance, c_price_type, "
        "c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date) values "
        "(981299, 1, 1, 111, '732981SS', '1', 'C', 1000, 12.36, 11, 12360, '1', '1', '1', "
        "CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231), "
        "(981299, 1, 1, 111, '738000SS', '1', 'O', 1, 9, 11, 0, '1', '1', '1', "
        "CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231)"));
    // Without rights the window opens on the management page, which builds it. With rights "12"
    // Mgnt() would still be null here.
    Rights("");
    TFormSpecialInstr w;
    TFrmSpecialInstrMgnt* m = w.Mgnt();
    ASSERT_TRUE(m);
    m->btnQuery->click();
    TKwDataSet* list = m->kwqryInstrInfo;
    ASSERT_TRUE(list->Active());
    // An empty list would let the loop below pass without testing a row.
    ASSERT_GT(list->RecordCount(), 0);
    bool mixed = false;
    for (list->First(); !list->Eof(); list->Next()) {
        const QString code = list->FieldByName(QStringLiteral("vc_inter_code")).AsString();
        // Both codes inserted above begin with 73. A row for an ordinary stock such as 600000
        // would fail here.
        EXPECT_TRUE(code == u"混合" || code.startsWith(u"73")) << code.toStdString() << ": only IPO and vote codes";
        if (list->FieldByName(QStringLiteral("l_daily_instruction_no")).AsInteger() == 981299) {
            // Remembers that the row was met; otherwise its checks could be skipped silently if
            // the instruction were not listed.
            mixed = true;
            EXPECT_EQ(code, QStringLiteral("混合"));
            // One row stands for two lines with different prices, 12.36 and 9, so the list carries
            // -1 instead of either.
            EXPECT_EQ(list->FieldByName(QStringLiteral("en_price1")).AsFloat(), -1);
        }
    }
    EXPECT_TRUE(mixed);
    EXPECT_TRUE(m->btnModify->isHidden()) << "no modify here";
    EXPECT_FALSE(m->btnCancel->isHidden());
}

}  // namespace

// The trade window's instruction list over the demo desk: which rows Enter hands to the tickets.
#include "orders/desk/formmaininstrmultisingle.h"

#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/desk/dockmainform.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orders;

struct HandCase {
    const char* name;
    const char* update;  // run first on the back office, or empty
    const char* rowKey;
    bool allRows;
    const char* handed;  // the inter code handed to every hook, or empty for none
};

class InstrListEnter : public ViewDesk, public ::testing::WithParamInterface<HandCase> { };

TEST_P(InstrListEnter, HandsOnlyTheRowsTheTicketsTake)
{
    const HandCase& c = GetParam();
    if (*c.update)
        Exec(QString::fromUtf8(c.update), QStringLiteral("tinstructionstock"));
    QWidget sheet;
    sheet.resize(900, 400);
    TfrmMainInstrMultiSingle* pane = CreateInstrQueryPaneOnSheet(&sheet);
    EmbedForm(&sheet, pane, &sheet);
    sheet.show();
    pane->AllRows = c.allRows;
    QStringList handed;
    pane->OnInstrSelected = [&](QObject*, RMainInstrData& d) { handed << QStringLiteral("1:") + d.VC_INTER_CODE; };
    pane->OnInstrSelected2 = [&](QObject*, RMainInstrData& d) { handed << QStringLiteral("2:") + d.VC_INTER_CODE; };
    ASSERT_TRUE(pane->kwtrqrybase->Active());
    pane->kwtrqrybase->FullExpand(true);
    ASSERT_TRUE(pane->kwtrqrybase->Locate(QStringLiteral("vc_identify_field"), QString::fromLatin1(c.rowKey)));
    QTest::keyClick(pane->DBGridEh1, Qt::Key_Return);
    const QString code = QString::fromLatin1(c.handed);
    EXPECT_EQ(handed,
              code.isEmpty() ? QStringList() : QStringList({QStringLiteral("1:") + code, QStringLiteral("2:") + code}));
}

// 910002's lines made one security: its summary row is a group row with a code.
const char* const kOneSecurity = "update tinstructionstock set vc_inter_code = '600000SS', l_basecombi_id = 112 "
                                 "where l_daily_instruction_no = 910002 and vc_inter_code = '600030SS'";
const HandCase kHandCases[] = {
    {"ALine", "", "910002|1|600030SS|11|2", false, "600030SS"},
    {"AOneLineInstruction", "", "910001|1|600036SS|11|1", false, "600036SS"},
    {"AMixedSummaryNever", "", "910002|1|-1|-1|1", true, ""},
    {"AGroupRowNotToTheSingleTicket", kOneSecurity, "910002|1|600000SS|-1|1", false, ""},
    {"AGroupRowToTheMultiAccountTicket", kOneSecurity, "910002|1|600000SS|-1|1", true, "600000SS"},
};
INSTANTIATE_TEST_SUITE_P(Desk, InstrListEnter, ::testing::ValuesIn(kHandCases), testing_support::ByName());

}  // namespace

// The multi-account ticket's parameter dialog over the demo desk: its layout by section, the
// split edits between quantity and percentage, the overall split box against the class boxes,
// and the ticket reading what the dialog saved.

#include "orders/desk/frmparsetmultisingleentrust.h"

#include "framework/ui/pickers/basecontrol.h"
#include "orders/desk/frmmultisingleentrust.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

using orders::TfrmParSetMultiSingleEntrust;

class SplitDialog : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // The parameter table's cache is refreshed for each test, since the dialogs take their
        // saved values from the parameters of this table.
        RefreshMemStore(QStringLiteral("toperconfigure"));
    }
    void Saved(const QString& section, const QString& key, const QString& value)
    {
        // Rows are written for operator 2. Section, key and value are placed between quotes as
        // they are, so a value with a single quote would break the statement.
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(2, '%1', '%2', '%3')")
                 .arg(section, key, value),
             QStringLiteral("toperconfigure"));
    }
};

struct LayoutCase {
    const char* name;
    const char* section;
    int height;
    // One flag stands for three things that appear together: the split group, the
    // market-price-first box and the focus box. It also picks the expected height of the show
    // group, 70 with them and 47 without.
    bool splitShown;
};

// The fixture already derives from the gtest base through ViewDesk, so the parameter comes in by
// WithParamInterface. TestWithParam would bring in that base a second time.
class SplitDialogLayout : public SplitDialog, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(SplitDialogLayout, BySection)
{
    const LayoutCase& c = GetParam();
    // The first text is the ticket's name, to which the dialog adds 参数设置 for its caption. The
    // second is the section, and it decides the layout.
    TfrmParSetMultiSingleEntrust d(nullptr, QStringLiteral("产品个股委托"), QString::fromLatin1(c.section));
    EXPECT_EQ(d.Caption(), QStringLiteral("产品个股委托参数设置"));
    EXPECT_EQ(d.height(), c.height);
    // isHidden tells a widget hidden on purpose from one whose window is merely not open yet. The
    // dialog is never shown here, so isVisible would be false throughout.
    EXPECT_EQ(!d.grpSplit->isHidden(), c.splitShown);
    EXPECT_EQ(!d.chkMarketPriceFirst->isHidden(), c.splitShown);
    EXPECT_EQ(!d.chkPirceFocused->isHidden(), c.splitShown);
    EXPECT_FALSE(d.chkDisUnitStock->isHidden());
    EXPECT_FALSE(d.rgEntBuyPrice->isHidden());
    EXPECT_FALSE(d.rgEntSalePrice->isHidden());
    EXPECT_TRUE(d.chkLeaveAll->isHidden()) << "only the opener shows it";
    EXPECT_TRUE(d.grpConfirm->isHidden());
    EXPECT_EQ(d.grpShow->height(), c.splitShown ? 70 : 47);
}

INSTANTIATE_TEST_SUITE_P(Sections, SplitDialogLayout,
                         ::testing::Values(LayoutCase{"FairEntrust", "MultiSinInsEntr_Entr", 460, true},
                                           LayoutCase{"AnotherTicket", "MultiGroupEntr_Entr", 200, false}),
                         testing_support::ByName());

TEST_F(SplitDialog, PercentagesTurnToWholeQuantitiesAndTheCaptionsFollowTheType)
{
    // Split type 2 means percentages and type 1 quantities. It is saved ahead of the dialog, so
    // that 12.75 is read as a percentage with its decimals and not cut to a whole number while
    // loading.
    Saved(QStringLiteral("MultiSinInsEntr_Entr"), QStringLiteral("cbboSplitType"), QStringLiteral("2"));
    Saved(QStringLiteral("MultiSinInsEntr_Entr"), QStringLiteral("edtFairGPSplit"), QStringLiteral("12.75"));
    Saved(QStringLiteral("MultiSinInsEntr_Entr"), QStringLiteral("bcShowModel"), QStringLiteral("4"));
    // The fourth argument makes the leave-all box appear. The layout test leaves it out and finds
    // the box hidden.
    TfrmParSetMultiSingleEntrust d(nullptr, QStringLiteral("公平委托"), QStringLiteral("MultiSinInsEntr_Entr"), true);
    EXPECT_FALSE(d.chkLeaveAll->isHidden());
    EXPECT_EQ(d.bcShowModel->GetValue(), QStringLiteral("4")) << "the saved dimension";
    EXPECT_TRUE(d.PercentShown());
    EXPECT_EQ(d.chkFairGPSplit->text(), QStringLiteral("股票类自动拆分触发比例"));
    EXPECT_EQ(d.edtFairGPSplit->Caption(), QStringLiteral("股票类委托自动拆分比例"));
    // The limit belongs to the type: 100 for a percentage, 1,000,000,000 once the edit holds a
    // quantity.
    EXPECT_EQ(d.edtFairGPSplit->Max(), 100);
    EXPECT_DOUBLE_EQ(d.edtFairGPSplit->GetAsFloat(), 12.75);

    // Changing the type in the open dialog must redo the captions, the edit kind, the limit and
    // the value together. 12.75 becomes 12: the fraction is cut off, where rounding would give 13.
    d.cbboSplitType->SetValue(QStringLiteral("1"));
    EXPECT_FALSE(d.PercentShown());
    EXPECT_EQ(d.chkFairGPSplit->text(), QStringLiteral("股票类自动拆分触发股数"));
    EXPECT_EQ(d.chkFairSplit->text(), QStringLiteral("公平委托自动拆分触发股数"));
    EXPECT_EQ(d.edtFairGPSplit->Caption(), QStringLiteral("股票类自动拆分数量"));
    EXPECT_EQ(d.edtFairGPSplit->Kind(), TKwEditKind::keInteger);
    EXPECT_EQ(d.edtFairGPSplit->Max(), 1000000000);
    EXPECT_EQ(d.edtFairGPSplit->text(), QStringLiteral("12"));
    EXPECT_EQ(d.edtFairGPSplit->GetAsInt64(), 12);
    // The conversion has to pass over an empty edit. Turning it into a number would show 0, and
    // the operator could no longer tell an unset size from one that was typed.
    EXPECT_TRUE(d.edtFairSplit->text().isEmpty()) << "an unset size stays unset, not 0";
}

TEST_F(SplitDialog, TheOverallSplitClearsAndLocksTheClassBoxes)
{
    // One class box is saved ticked and one unticked, so that both states are there when the
    // overall box takes over.
    Saved(QStringLiteral("MultiSinInsEntr_Entr"), QStringLiteral("chkFairZQSplit"), QStringLiteral("1"));
    Saved(QStringLiteral("MultiSinInsEntr_Entr"), QStringLiteral("chkFairGPSplit"), QStringLiteral("0"));
    TfrmParSetMultiSingleEntrust d(nullptr, QStringLiteral("公平委托"), QStringLiteral("MultiSinInsEntr_Entr"));
    // A size edit can be used only while its own box is ticked. Nothing is saved for the overall
    // box, so it counts as unticked and its edit is locked.
    EXPECT_TRUE(d.chkFairZQSplit->isChecked());
    EXPECT_TRUE(d.edtFairZQSplit->isEnabled());
    EXPECT_FALSE(d.edtFairGPSplit->isEnabled());
    EXPECT_FALSE(d.edtFairSplit->isEnabled());

    // click acts as the operator would and raises the clicked signal, which setChecked does not.
    d.chkFairSplit->click();
    EXPECT_TRUE(d.edtFairSplit->isEnabled());
    for (TKwCheckBox* c : {d.chkFairGPSplit, d.chkFairZQSplit, d.chkFairHGSplit, d.chkFairJJSplit, d.chkFairQZSplit}) {
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    }
    // This edit was open before, because its box had been saved as ticked. Clearing the box by
    // program must lock the edit just as a click on it would.
    EXPECT_FALSE(d.edtFairZQSplit->isEnabled());

    // Releasing the overall box unlocks the class boxes but does not bring back the earlier tick
    // of chkFairZQSplit. The operator has to choose the classes again.
    d.chkFairSplit->click();
    EXPECT_FALSE(d.edtFairSplit->isEnabled());
    for (TKwCheckBox* c : {d.chkFairGPSplit, d.chkFairZQSplit, d.chkFairHGSplit, d.chkFairJJSplit, d.chkFairQZSplit}) {
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_FALSE(c->isChecked()) << "not checked again";
    }
    d.chkFairHGSplit->click();
    EXPECT_TRUE(d.edtFairHGSplit->isEnabled());
}

// "参数定制" of the ticket in free trading: the dialog of its section, what is saved there is
// what the ticket sends with afterwards.
TEST_F(SplitDialog, TheTicketReadsWhatItsDialogSaved)
{
    // The cached tables are refreshed before the ticket is created, so that it is built over the
    // demo desk's current data.
    RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tsysparameter,tstocktype,tassetday"));
    orders::TfrmMultiSingleEntrust ticket(nullptr, nullptr, nullptr, nullptr, nullptr);
    ticket.SetTradeMode(2);
    QString caption;
    bool leaveAllShown = true;
    // The handler is set up before the click, because a modal dialog keeps click from returning
    // until it is closed. For the same reason the handler may write to local variables by
    // reference: they are still alive while it runs.
    testing_support::WhenModalNamed(QStringLiteral("frmParSetMultiSingleEntrust"), [&](QWidget* w) {
        // The cast is unchecked and rests on the object name alone, so that name must stay with
        // this dialog class.
        auto* d = static_cast<TfrmParSetMultiSingleEntrust*>(w);
        caption = d->Caption();
        leaveAllShown = !d->chkLeaveAll->isHidden();
        d->rgEntBuyPrice->SetItemIndex(2);
        d->chkDisUnitStock->setChecked(true);
        // BtnYes both saves and ends the dialog. Without it the click on sbSetParam below would
        // not return.
        d->BtnYes->click();
    });
    ticket.sbSetParam->click();
    EXPECT_EQ(caption, QStringLiteral("多账户委托参数设置"));
    EXPECT_FALSE(leaveAllShown);
    // The ticket must read its parameters again once the dialog closes: the index 2 set there
    // arrives in Params, and the ticked chkDisUnitStock arrives as ShowPositions.
    EXPECT_EQ(ticket.Params.rgEntBuyPrice, 2);
    EXPECT_TRUE(ticket.ShowPositions);
}

}  // namespace

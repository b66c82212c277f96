// The IPO preference dialogs against the operator configuration, and what their readers make of
// nothing stored.

#include "orders/ipovote/ipoparamsetting.h"

#include "orders/services/views/tests/viewdesk.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Each test starts without any stored preference for operator 2, so a value that is read later was
// put there by the test itself.
class IpoSettings : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2"), QStringLiteral("toperconfigure"));
    }
};

// No dialog is created here, so the values come from the readers alone and not from the state of
// any control.
TEST_F(IpoSettings, NothingStoredReadsFalseAndZeroNotTheDesignedValues)
{
    const TIpoEntrustSettings e = ReadIpoEntrustSettings();
    EXPECT_EQ(e.Distribute, 0);
    EXPECT_FALSE(e.FundTrunc || e.SecConfirm || e.ResConfirm || e.EntrustModel);
    const TIpoInstrSettings i = ReadIpoInstrSettings();
    EXPECT_EQ(i.Distribute, 0);
    EXPECT_FALSE(i.FundTrunc);
}

TEST_F(IpoSettings, ConfirmedChoicesAreWhatTheReadersSeeNext)
{
    {
        // The dialog lives only inside this block. By the time the readers run it is gone, so they
        // can only report what was stored.
        TfrmIpoParamSetting d;
        EXPECT_EQ(d.Section(), QStringLiteral("Ipo_Entrust"));
        EXPECT_EQ(d.Caption(), QStringLiteral("申购参数设置"));
        d.rgInstrMode->SetItemIndex(1);
        d.chkFundTrunc->setChecked(true);
        d.chkentrustmodel->setChecked(true);
        d.BtnYes->click();
    }
    const TIpoEntrustSettings e = ReadIpoEntrustSettings();
    EXPECT_EQ(e.Distribute, 1);
    EXPECT_TRUE(e.FundTrunc);
    EXPECT_TRUE(e.EntrustModel);
    {
        // A new dialog starts from the stored choice. It is then changed and cancelled, and the
        // reader must still see the earlier value.
        TfrmIpoParamSetting again;
        EXPECT_EQ(again.rgInstrMode->ItemIndex(), 1);
        again.chkentrustmodel->setChecked(false);
        again.BtnNo->click();
    }
    EXPECT_TRUE(ReadIpoEntrustSettings().EntrustModel) << "取消 stores nothing";

    {
        // The instruction page has its own dialog and section; its choices are read back through a
        // separate reader.
        TfrmIpoInstrParam d;
        EXPECT_EQ(d.Section(), QStringLiteral("Ipo_Instr"));
        EXPECT_EQ(d.Caption(), QStringLiteral("参数设置"));
        d.rgInstrMode->SetItemIndex(1);
        d.chkFundTrunc->setChecked(true);
        d.BtnYes->click();
    }
    EXPECT_EQ(ReadIpoInstrSettings().Distribute, 1);
    EXPECT_TRUE(ReadIpoInstrSettings().FundTrunc);
    EXPECT_EQ(ReadIpoEntrustSettings().Distribute, 1) << "each dialog keeps its own section";
}

// The vote page shows accounts without holdings unless told not to: its dialog shows the same.
TEST_F(IpoSettings, TheVoteDialogShowsWhatThePageReads)
{
    // The steps build on each other: each shows what the one before left stored, unless it stores
    // something itself. With nothing stored this reader answers true, whereas the IPO readers
    // answer false.
    const struct {
        const char* what;
        int store;  // -1 nothing, else the box ticked (1) or not (0) and confirmed
        bool shown;
    } steps[] = {{"nothing stored", -1, true}, {"unticked", 0, false}, {"ticked again", 1, true}};
    for (const auto& s : steps) {
        if (s.store >= 0) {
            TfrmVoteParamSetting d;
            d.chkFundTrunc->setChecked(s.store == 1);
            d.BtnYes->click();
        }
        // Opened after the storing dialog is destroyed, so its box reflects the configuration, and
        // it must agree with the reader the page uses.
        TfrmVoteParamSetting d;
        EXPECT_EQ(d.Section(), QStringLiteral("Vote_Instr"));
        EXPECT_EQ(ReadVoteZeroHoldingsShown(), s.shown) << s.what;
        EXPECT_EQ(d.chkFundTrunc->isChecked(), s.shown) << s.what;
    }
}

TEST_F(IpoSettings, WithoutUnitsTheDistributionIsNotOffered)
{
    SetAccountMode(1);
    TfrmIpoParamSetting d;
    // Positions are taken before show(), because the groups move up only when the dialog is shown.
    const int confirmTop = d.grpConfirm->y();
    const int choiceTop = d.rgInstrMode->y();
    d.show();
    EXPECT_TRUE(d.rgInstrMode->isHidden());
    // The confirm group takes the place of the hidden choice, and the group below it follows,
    // ending 20 pixels above where the confirm group used to be.
    EXPECT_EQ(d.grpConfirm->y(), choiceTop);
    EXPECT_EQ(d.grpEntrustModel->y(), confirmTop - 20);
    EXPECT_EQ(d.height(), 180);
    EXPECT_TRUE(d.chkSecConfirm->isHidden() && d.chkResConfirm->isHidden());

    TfrmIpoInstrParam i;
    i.show();
    EXPECT_TRUE(i.rgInstrMode->isHidden());
    // Compared with the first dialog's position: both dialogs place the choice at the same height.
    EXPECT_EQ(i.grpConfirm->y(), choiceTop);
    EXPECT_EQ(i.height(), 175);

    // The mode is switched before new dialogs are built, so these lay themselves out with the
    // choice visible.
    SetAccountMode(2);
    TfrmIpoParamSetting units;
    units.show();
    EXPECT_FALSE(units.rgInstrMode->isHidden());
    EXPECT_EQ(units.pnlBase->height(), 247);
    TfrmIpoInstrParam unitsInstr;
    unitsInstr.show();
    EXPECT_FALSE(unitsInstr.rgInstrMode->isHidden());
    EXPECT_EQ(unitsInstr.pnlBase->height(), 253);
}

}  // namespace

// The two settings dialogs of the combination windows over a real back office: what each
// stores under its section, read again by the window, and the option rules of "参数设置".

#include "orders/combi/combiinstrsupport.h"
#include "orders/combi/frmparamsettingmultiac.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Drives the two settings dialogs with real clicks and keystrokes, then checks what lands in the
// operator configuration and what the reading side makes of it. Write seeds a key before a dialog
// is built, and Read looks at one after BtnYes. Both take their own reference to the Operconfigure
// store, so the tests see what was stored and not what the widgets show. ClickOption and White
// cover the widget side: the first picks a radio option by position, the second tells whether a
// percent edit is open for typing.
class CombiSettings : public ViewDesk {
protected:
    static void Write(const char* Section, const char* Key, const QString& Value)
    {
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        // A fatal assertion needs a function that returns void, and it leaves only Write; the
        // calling test runs on.
        ASSERT_TRUE(config.get());
        config->WriteValue(QString::fromLatin1(Section), QString::fromLatin1(Key), Value, nullptr);
    }
    static QString Read(const char* Section, const char* Key)
    {
        QString v;
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        config->ReadValue(QString::fromLatin1(Section), QString::fromLatin1(Key), u"<none>"_qs, v);
        return v;
    }
    static void ClickOption(TRadioGroup* Group, int Index)
    {
        // The index is the button's place among the group's child buttons, counted from 0. A mouse
        // click takes the operator's path, so the rules tied to a click run as well.
        QTest::mouseClick(Group->findChildren<QAbstractButton*>().at(Index), Qt::LeftButton);
    }
    static bool White(const TKwEdit* Edit)
    {
        // Both halves must hold: a read-only edit counts as not white whatever its colour.
        return !Edit->isReadOnly() && Edit->palette().color(QPalette::Base) == Qt::white;
    }
};

TEST_F(CombiSettings, TheInstructionModeIsOfferedOnlyForInstructions)
{
    for (const auto& [word, shown, height] : {std::tuple{u"指令"_qs, true, 358}, std::tuple{u"委托"_qs, false, 290}}) {
        TfrmParamSettingMultiAC d;
        // Word and section are set before show(), so the checks see the form as it comes up for
        // that kind.
        d.SetKindWord(word);
        d.SetSectionText(kMultiACSection);
        d.show();
        // isVisible() is true only when the parents are shown too, hence the check after d.show().
        EXPECT_EQ(d.pnlInstrMode->isVisible(), shown) << word.toStdString();
        EXPECT_EQ(d.height(), height);
        // For "委托" this expects the title "委托买价格".
        EXPECT_EQ(d.rgBuyPrice->title(), word + u"买价格"_qs);
        EXPECT_EQ(d.KwCheckBox2->text(), word + u"下达需要二次确认"_qs);
    }
}

TEST_F(CombiSettings, PriceOptionsColourTheirPercentsAndTheSameSettingCopies)
{
    TfrmParamSettingMultiAC d;
    d.show();
    ClickOption(d.rgSalePrice, 2);
    // Option 2 opens the last price percent and leaves the close price one shut; option 1 further
    // down does the reverse.
    EXPECT_TRUE(White(d.edtSaleLastPrice));
    EXPECT_FALSE(White(d.edtSaleClosePrice));
    EXPECT_EQ(d.rgBuyPrice->ItemIndex(), 0) << "without the same setting the buy side stays";
    EXPECT_FALSE(White(d.edtBuyClosePrice));

    // The sale side still stands at 2 from the click above, so finding it at 1 below proves a
    // copy.
    d.chkSameSet->click();
    ClickOption(d.rgBuyPrice, 1);
    EXPECT_EQ(d.rgSalePrice->ItemIndex(), 1);
    EXPECT_TRUE(White(d.edtBuyClosePrice));
    EXPECT_TRUE(White(d.edtSaleClosePrice));
    QTest::keyClicks(d.edtBuyClosePrice, u"1.5"_qs);
    // The two edits are compared with each other, which leaves the formatting of "1.5" open; the
    // next line keeps two empty edits from passing.
    EXPECT_EQ(d.edtSaleClosePrice->text(), d.edtBuyClosePrice->text());
    EXPECT_FALSE(d.edtSaleClosePrice->text().isEmpty());

    EXPECT_FALSE(d.CombiDeleteMin2->isEnabled());
    d.CombiDeleteMin1->click();
    EXPECT_TRUE(d.CombiDeleteMin2->isEnabled());
}

TEST_F(CombiSettings, WhatTheDialogStoresTheWindowReadsAgain)
{
    Write("MultiAC_Instr", "rgInstrMode", u"1"_qs);
    {
        TfrmParamSettingMultiAC d;
        d.show();
        EXPECT_EQ(d.rgInstrMode->ItemIndex(), 1);
        ClickOption(d.rgBuyPrice, 2);
        // Typing comes after option 2 was clicked, because keys sent to a read-only edit are lost.
        QTest::keyClicks(d.edtBuyLastPrice, u"2"_qs);
        d.CombiDeleteMin1->click();
        d.CombiDeleteMin2->setText(u"500"_qs);
        // click() toggles, so it is sent only to a ticked box; the box ends clear either way and
        // NeedConfirm must read false.
        if (d.KwCheckBox2->isChecked())
            d.KwCheckBox2->click();
        QTest::mouseClick(d.BtnYes, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Read("MultiAC_Instr", "rgBuyPrice"), u"2"_qs);
    // The dialog is already destroyed here, so the settings come from the store and not from its
    // widgets.
    const TMultiACSettings s = ReadMultiACSettings();
    EXPECT_EQ(s.BuyPriceMode, u"2"_qs);
    EXPECT_DOUBLE_EQ(s.BuyLastMargin, 2);
    EXPECT_EQ(s.InstrMode, u"1"_qs);
    EXPECT_TRUE(s.DropSmallAmounts);
    EXPECT_EQ(s.DropMinimum, 500);
    EXPECT_FALSE(s.NeedConfirm);
    // Values that are no number or flag take the defaults.
    Write("MultiAC_Instr", "CombiDeleteMin2", u"many"_qs);
    Write("MultiAC_Instr", "rgInstrMode", u"7"_qs);
    Write("MultiAC_Instr", "IsSuccessHint", u"maybe"_qs);
    // The minimum was 500 and the mode "1" just before, so 100 and "0" are defaults and not
    // leftovers.
    const TMultiACSettings bad = ReadMultiACSettings();
    EXPECT_EQ(bad.DropMinimum, 100);
    EXPECT_EQ(bad.InstrMode, u"0"_qs);
    EXPECT_TRUE(bad.SuccessHint);
}

TEST_F(CombiSettings, TheEntrustDefaultsSitInTheirTitledGroups)
{
    TfrmParamSetCombiEntrust d;
    d.show();
    // One control stands for each group, listed in the order in which the groups are compared
    // below.
    const std::pair<QWidget*, const char16_t*> cases[] = {
        {d.chksaledotshare, u"卖出余股设置"}, {d.chkEntMountAutoSet, u"委托买卖设置"}, {d.bscntrlDataShowModel, u"成交查询"},
        {d.edtDecimalDigits, u"指令比例"},    {d.chkFairTrade, u"委托方式"},
    };
    QRect above;
    for (const auto& [control, title] : cases) {
        auto* group = qobject_cast<QGroupBox*>(control->parentWidget());
        // The cast gives null unless the control sits directly in a group box, and the lines below
        // use the pointer.
        ASSERT_TRUE(group) << control->objectName().toStdString();
        EXPECT_EQ(group->title(), QString::fromUtf16(title));
        EXPECT_TRUE(group->isVisible());
        const QRect r = group->geometry();
        EXPECT_TRUE(group->rect().contains(control->geometry())) << control->objectName().toStdString();
        // The first round compares with a null rectangle, which intersects nothing; after that
        // each group is checked against the one before it.
        EXPECT_FALSE(r.intersects(above)) << control->objectName().toStdString();
        EXPECT_TRUE(d.pnlBase->rect().contains(r)) << control->objectName().toStdString();
        above = r;
    }
}

TEST_F(CombiSettings, TheSummaryDimensionIsTheStoredKeyLessOne)
{
    {
        TfrmParamSetCombiEntrust d;
        EXPECT_EQ(d.bscntrlDataShowModel->GetValue(), u"1"_qs);
        EXPECT_EQ(d.edtDecimalDigits->text(), u"0"_qs);
        // isHidden() reports an explicit hide, so it works although this dialog is not shown.
        EXPECT_TRUE(d.grpCombi->isHidden());
    }
    Write("frmParamSetCombiEntrust", "bcDataShowModel", u"6"_qs);
    Write("frmParamSetCombiEntrust", "DecimalDigits", u"2"_qs);
    TfrmParamSetCombiEntrust d;
    // The whole item at the chosen index is compared, so stored key and row must agree: key 6 goes
    // with index 5.
    EXPECT_EQ(d.bscntrlDataShowModel->Items().value(d.bscntrlDataShowModel->ItemIndex()), u"6|证券代码+委托方向+账户"_qs);
    EXPECT_EQ(d.edtDecimalDigits->text(), u"2"_qs);
    d.show();
    d.chkFairTrade->click();
    QTest::mouseClick(d.BtnYes, Qt::LeftButton);
    // The click flipped the box from whatever it was, so the expected text follows its present
    // state.
    EXPECT_EQ(Read("frmParamSetCombiEntrust", "isFairTrade"), d.chkFairTrade->isChecked() ? u"1"_qs : u"0"_qs);
    EXPECT_EQ(Read("frmParamSetCombiEntrust", "bcDataShowModel"), u"6"_qs);
}

}  // namespace

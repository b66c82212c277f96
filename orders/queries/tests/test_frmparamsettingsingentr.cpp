// The entrust settings dialogs against the back office's operator configuration: what an
// operator without settings sees, the quote-clearing default, the captions by host kind,
// the unit-first wording and a round trip of the modify dialog's one key.

#include "orders/queries/frmparamsettingsingentr.h"

#include "framework/data/common/kwpublic.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

using orders::TfrmParamSettingModify;
using orders::TfrmParamSettingSingEntr;

// Every test starts as operator 2 with no configuration rows, so a dialog shows its built-in
// defaults unless the test stores a row or saves through a dialog first.
class ParamDialogs : public ViewDesk {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: rows it leaves for operator 2 are then removed by the
        // delete as well.
        ViewDesk::SetUp();
        // An operator without settings of his own.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2"), QStringLiteral("toperconfigure"));
    }
    // Writes a row straight into the table, past the dialogs. Call it before constructing the
    // dialog under test, since the tests read the controls right after construction. The
    // placeholders carry no quotes of their own, QuotedSql supplies them, and the three-argument
    // arg() fills all three in one pass, so a "%1" inside a value is not replaced again.
    void Store(const QString& section, const QString& key, const QString& value)
    {
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                            "values (2, %1, %2, %3)")
                 .arg(QuotedSql(section), QuotedSql(key), QuotedSql(value)),
             QStringLiteral("toperconfigure"));
    }
};

TEST_F(ParamDialogs, WithoutSettingsQuotesAreClearedAndPagesHoldFifty)
{
    TfrmParamSettingSingEntr d(nullptr, 3);
    // Host kind 3 reads the same section as kind 1, so the two kinds share one set of stored
    // settings.
    EXPECT_EQ(d.Section(), QStringLiteral("SingleEntrust_Entrust"));
    EXPECT_TRUE(d.chkClearStockHQ->isChecked());
    EXPECT_EQ(d.cbbUnitStockPageSize->currentText(), QStringLiteral("50"));
    EXPECT_FALSE(d.chkDisUnitStock->isChecked());
    // The dialog is never shown, so isVisible() would be false for every control; isHidden() tells
    // whether this one was hidden on purpose.
    EXPECT_TRUE(d.chkShowRemark->isHidden());
    EXPECT_TRUE(d.grpSingle->isHidden() && d.grpConfirm->isHidden());
    EXPECT_EQ(d.grpShowUnit->y(), d.grpSingle->y()) << "the display group takes the trading group's place";
    // Ten pixels separate the groups: with grpShowUnit at y 8 and 100 high, grpOther would start
    // at 118.
    EXPECT_EQ(d.grpOther->y(), d.grpShowUnit->y() + d.grpShowUnit->height() + 10);
}

// A stored text and the state the box must then show. Only "0" unchecks it; "1", an unreadable "x"
// and an empty text all leave it checked, as does having no row at all.
struct ClearCase {
    const char* name;
    const char* stored;
    bool checked;
};
class ClearQuote : public ParamDialogs, public ::testing::WithParamInterface<ClearCase> { };

TEST_P(ClearQuote, OnlyAStoredNoClearsIt)
{
    Store(QStringLiteral("SingleEntrust_Entrust"), QStringLiteral("chkClearStockHQ"),
          QString::fromLatin1(GetParam().stored));
    TfrmParamSettingSingEntr d(nullptr, 1);
    EXPECT_EQ(d.chkClearStockHQ->isChecked(), GetParam().checked);
}
INSTANTIATE_TEST_SUITE_P(, ClearQuote,
                         ::testing::Values(ClearCase{"StoredOne", "1", true}, ClearCase{"StoredZero", "0", false},
                                           ClearCase{"NotABoolean", "x", true}, ClearCase{"Empty", "", true}),
                         testing_support::ByName());

TEST_F(ParamDialogs, CaptionFollowsTheHostKind)
{
    const std::pair<int, const char*> cases[] = {{1, "证券交易参数设置"}, {3, "个股委托参数设置"}, {2, "个股委托参数设置"}};
    for (const auto& [kind, caption] : cases) {
        // The kind is a constructor argument, so each case builds its own dialog. Kinds 2 and 3
        // share a caption, kind 1 has another.
        TfrmParamSettingSingEntr d(nullptr, kind);
        EXPECT_EQ(d.Caption(), QString::fromUtf8(caption)) << "kind " << kind;
    }
}

TEST_F(ParamDialogs, HiddenAccountPickerOffersTheUnitFirstAndKeepsTheChoice)
{
    // The stored text is the item index. Index 1 must still be selected after
    // SetAccountVisible(false) has put the unit-first wording in place.
    Store(QStringLiteral("SingleEntrust_Entrust"), QStringLiteral("rgEntInputSequ"), QStringLiteral("1"));
    TfrmParamSettingSingEntr d(nullptr, 1);
    d.SetAccountVisible(false);
    EXPECT_FALSE(d.AccountVisible());
    QStringList items;
    for (QRadioButton* b : d.rgEntInputSequ->findChildren<QRadioButton*>())
        items << b->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("委托录入先选择单元"), QStringLiteral("委托录入先输入证券代码")}));
    EXPECT_EQ(d.rgEntInputSequ->ItemIndex(), 1);

    // Both measures are taken before the group is hidden, because the checks below are relative:
    // for a group 50 high, a display group at 200 must move to 150 and a client height of 600 must
    // shrink to 550.
    const int height = d.ClientHeight();
    const int showTop = d.grpShowUnit->y();
    d.SetInputSequenceVisible(false);
    EXPECT_TRUE(d.rgEntInputSequ->isHidden());
    EXPECT_EQ(d.rgEntLayout->geometry().topLeft(), QPoint(216, 8)) << "the layout choice takes the direction's place";
    // A hidden widget keeps its geometry, so rgEntInputSequ can still be asked for its x and
    // height.
    EXPECT_EQ(d.rgEntrunstDirection->x(), d.rgEntInputSequ->x());
    EXPECT_EQ(d.grpShowUnit->y(), showTop - d.rgEntInputSequ->height());
    EXPECT_EQ(d.ClientHeight(), height - d.rgEntInputSequ->height());
}

TEST_F(ParamDialogs, SettingsRoundTripUnderTheSection)
{
    {
        TfrmParamSettingSingEntr d(nullptr, 1);
        d.chkDisUnitStock->setChecked(true);
        // findText gives -1 for a missing item, which would leave the box with no selection
        // instead of another page size.
        d.cbbUnitStockPageSize->setCurrentIndex(d.cbbUnitStockPageSize->findText(QStringLiteral("200")));
        d.rgEntBuyPrice->SetItemIndex(2);
        // click() runs the handler before it returns, so result() can be read at once without
        // exec().
        d.BtnYes->click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    // The first dialog is already destroyed by the end of its block, so these values can only have
    // come back through the stored settings.
    TfrmParamSettingSingEntr again(nullptr, 1);
    EXPECT_TRUE(again.chkDisUnitStock->isChecked());
    EXPECT_EQ(again.cbbUnitStockPageSize->currentText(), QStringLiteral("200"));
    EXPECT_EQ(again.rgEntBuyPrice->ItemIndex(), 2);
}

TEST_F(ParamDialogs, ModifyDialogKeepsItsCheckUnderItsOwnKey)
{
    {
        TfrmParamSettingModify d;
        EXPECT_EQ(d.Caption(), QStringLiteral("委托修改参数设置"));
        // The section's spelling is part of the stored key; the query below has to use exactly the
        // same letters.
        EXPECT_EQ(d.Section(), QStringLiteral("ModifyEntrsut_Param"));
        EXPECT_FALSE(d.chkEntMountAutoSet->isChecked()) << "nothing stored and no DefaultControls: unchecked";
        d.chkEntMountAutoSet->setChecked(true);
        d.BtnYes->click();
    }
    TKwDataSet q;
    // The record count is read right after Open(), so the request must have finished by then.
    q.SetSyncReq(true);
    // Reads the table directly, because a second dialog would also pass if saving and loading
    // agreed on a wrong key. The key is chkModifyPriceAll although the control is
    // chkEntMountAutoSet.
    q.SetSQLText(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 2 and "
                                "vc_section = 'ModifyEntrsut_Param' and vc_key = 'chkModifyPriceAll'"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("1"));
}

}  // namespace

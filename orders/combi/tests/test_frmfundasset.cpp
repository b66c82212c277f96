// The account picker over chenjie's rights: the multi-asset accounts he holds account-level
// rights on, ticked from the given list and returned in tree order.

#include "orders/combi/frmfundasset.h"

#include "orders/services/views/tests/viewdesk.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using orders::TfrmFundAsset;

// Drives the account picker as operator 5 with simulated mouse clicks and reads the outcome from
// FundList. A test sets the list, shows the dialog, clicks in the choice column and closes with a
// button. OK rebuilds the list from the ticks, while Cancel keeps the one given.
class FundPicker : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(u"5"_qs);
    }
    // Searches only the direct children of the first top-level row. The space after the id keeps
    // "1" from matching an account "10"; no match gives null.
    static QTreeWidgetItem* Account(TfrmFundAsset& D, const QString& Id)
    {
        QTreeWidgetItem* top = D.VsTreeRight->topLevelItem(0);
        for (int i = 0; top && i < top->childCount(); ++i)
            if (top->child(i)->text(0).startsWith(Id + u' '))
                return top->child(i);
        return nullptr;
    }
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport, 20
    // pixels into column 1. The dialog must be shown and not scrolled sideways.
    static void ClickChoice(TfrmFundAsset& D, QTreeWidgetItem* Node)
    {
        const QRect r = D.VsTreeRight->visualItemRect(Node);
        const int x = D.VsTreeRight->header()->sectionPosition(1) + 20;
        QTest::mouseClick(D.VsTreeRight->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
    }
};

TEST_F(FundPicker, TheGivenAccountsStartTickedAndComeBackInTreeOrder)
{
    TfrmFundAsset d;
    // Given out of tree order, so "4,6" at the end can't be a mere echo.
    d.SetFundList(u"6,4"_qs);
    d.show();
    QTreeWidgetItem* top = d.VsTreeRight->topLevelItem(0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->text(0), u"账  户"_qs);
    EXPECT_TRUE(top->isExpanded());
    QStringList listed;
    for (int i = 0; i < top->childCount(); ++i)
        listed << top->child(i)->text(0).section(u' ', 0, 0) +
                      (top->child(i)->checkState(1) == Qt::Checked ? u"+"_qs : QString());
    EXPECT_EQ(listed, (QStringList{u"4+"_qs, u"5"_qs, u"6+"_qs}))
        << "his accounts 1 to 3 are of another type; zhangwei's accounts 7 and 8 are not his";
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(d.FundList(), u"4,6"_qs);
}

TEST_F(FundPicker, OnlyTheChoiceColumnTicks)
{
    TfrmFundAsset d;
    d.SetFundList(u"4"_qs);
    d.show();
    QTreeWidgetItem* five = Account(d, u"5"_qs);
    QTreeWidgetItem* four = Account(d, u"4"_qs);
    ASSERT_TRUE(five && four);
    // 5 starts unticked and 4 ticked, so the two clicks cover both directions and leave only 5.
    ClickChoice(d, five);
    ClickChoice(d, four);
    // A click on the name changes nothing.
    const QRect r = d.VsTreeRight->visualItemRect(Account(d, u"6"_qs));
    // Had this click ticked 6, the result would be "5,6".
    QTest::mouseClick(d.VsTreeRight->viewport(), Qt::LeftButton, {}, QPoint(40, r.center().y()));
    EXPECT_TRUE(d.VsTreeRight->topLevelItem(0)->isExpanded());
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(d.FundList(), u"5"_qs);

    // Unticking the only account must yield an empty list, not the given "5".
    TfrmFundAsset none;
    none.SetFundList(u"5"_qs);
    none.show();
    ClickChoice(none, Account(none, u"5"_qs));
    QTest::mouseClick(none.btnOK, Qt::LeftButton);
    EXPECT_EQ(none.FundList(), QString());
}

TEST_F(FundPicker, CancelLeavesTheListAsGiven)
{
    TfrmFundAsset d;
    d.SetFundList(u"4"_qs);
    d.show();
    ClickChoice(d, Account(d, u"5"_qs));
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    EXPECT_EQ(d.FundList(), u"4"_qs);
}

}  // namespace

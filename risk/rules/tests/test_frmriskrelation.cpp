// The relation dialog against the demo desk: the candidates it offers, the moves between its
// lists, the sort directions it keeps, and the partner list the rule form takes over.
#include "risk/rules/frmriskbase.h"
#include "risk/rules/frmriskrelation.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace risk;

// Rows read "number|text", and just the number before the first bar is returned, so the cases
// compare which rules are listed and in what order, whatever their texts say.
QStringList Keys(const TKwListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text().section(QLatin1Char('|'), 0, 0);
    return out;
}

class RelationDesk : public RiskDeskTest {
protected:
    void SetUp() override
    {
        // The cases count the risk desk's own rules; the compact futures desk's demo warning is none.
        bo_.exec(QStringLiteral("delete from triskcontrol where l_serial_no = 1200"));
        JoinAs(QStringLiteral("4"), QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,topmenurights"));
        skin_.emplace();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the skin goes while the desk it was built on still stands.
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    std::optional<ProbeSkin> skin_;
};

// Every case asks for rule 11 of type A and priority 8. With any type allowed, exclusion leaves
// out 11 itself, the chosen 2, the other list's 13, and 12, whose priority 8 is not below 8; union
// ignores priority, so there 12 is offered.
TEST_F(RelationDesk, CandidatesLeaveOutTheRuleItsPartnersAndHigherPriorities)
{
    // Demo rules: 1 A, 2 I, 3 C, 13 C, 83 F, 84 C and 85 B of priority 6, 74 L, 75 M, 76 N, 81 E and
    // 82 D of priority 5;
    // 11 A and 12 I of priority 8.
    struct Case {
        const char* what;
        bool unionMode;
        bool sameType;
        QStringList chosen, others;
        QStringList candidates;
    };
    const Case cases[] = {
        {"exclusion, same type", false, true, {}, {}, {"1"}},
        {"exclusion, any type",
         false,
         false,
         {"2|x"},
         {"13|y"},
         {"1", "3", "74", "75", "76", "80", "81", "82", "83", "84", "85", "86", "87", "88", "89"}},
        {"union, any type and priority",
         true,
         false,
         {"1|x"},
         {},
         {"2", "3", "12", "13", "74", "75", "76", "80", "81", "82", "83", "84", "85", "86", "87", "88", "89"}},
        {"union, same type", true, true, {}, {}, {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmriskRelation dialog;
        // The mode and the type filter are set before InitRelation, so the lists read right after
        // it reflect both.
        dialog.FUnionMode = c.unionMode;
        dialog.chbSameType->setChecked(c.sameType);
        dialog.InitRelation(11, 8, QStringLiteral("A"), c.chosen, c.others);
        EXPECT_EQ(Keys(dialog.ListBoxSrc), c.candidates);
        EXPECT_EQ(Keys(dialog.ListBoxDes).size(), c.chosen.size());
    }
}

TEST_F(RelationDesk, MovesSkipKeysAlreadyThere)
{
    TfrmriskRelation dialog;
    dialog.FUnionMode = true;
    dialog.chbSameType->setChecked(false);
    dialog.InitRelation(11, 8, QStringLiteral("A"), {QStringLiteral("1|x")}, {});
    // The added row has another text but the same number as the chosen "1|x", which shows that
    // duplicates are told by number.
    dialog.ListBoxSrc->addItem(QStringLiteral("1|again"));  // already chosen
    dialog.MoveToChosen(false);
    // With false the whole list moves, not just the selection. The duplicate stays behind instead
    // of vanishing, and the other rows arrive from last to first, 89 down to 2, after the 1
    // already chosen.
    EXPECT_EQ(Keys(dialog.ListBoxSrc), QStringList({"1"}));
    EXPECT_EQ(Keys(dialog.ListBoxDes), QStringList({"1", "89", "88", "87", "86", "85", "84", "83", "82", "81", "80", "76",
                                                    "75", "74", "13", "12", "3", "2"}));
    for (int i = 0; i < dialog.ListBoxDes->count(); ++i)
        dialog.ListBoxDes->item(i)->setSelected(i == 14);
    // With true just the selected rows move. Index 14 of the chosen list is rule 13, which lands
    // behind the leftover 1.
    dialog.MoveToCandidates(true);
    EXPECT_EQ(Keys(dialog.ListBoxSrc), QStringList({"1", "13"}));
    dialog.ListBoxSrc->clear();
    // With no row left to measure, the second section gets a width of 200.
    dialog.FitListWidth(dialog.ListBoxSrc);
    EXPECT_EQ(dialog.ListBoxSrc->Sections().at(1).Width, 200);
}

TEST_F(RelationDesk, TheSortDirectionCarriesOverToTheNextDialog)
{
    const auto open = [] {
        auto d = std::make_unique<TfrmriskRelation>();
        d->InitRelation(0, 1, QStringLiteral("A"), {QStringLiteral("2|b"), QStringLiteral("11|a"), QStringLiteral("3|c")},
                        {});
        return d;
    };
    auto first = open();
    emit first->ListBoxDes->Header()->sectionClicked(0);
    const QStringList once = Keys(first->ListBoxDes);
    // Either direction is accepted for the first click, but 11 must lie beyond 3: the first
    // section compares numbers, while a text order would put 11 before 2.
    ASSERT_TRUE(once == QStringList({"2", "3", "11"}) || once == QStringList({"11", "3", "2"}))
        << once.join(',').toStdString();
    emit first->ListBoxDes->Header()->sectionClicked(0);
    const QStringList twice = Keys(first->ListBoxDes);
    EXPECT_EQ(twice, QStringList(once.rbegin(), once.rend()));
    // The first dialog is gone before the next one opens. Two clicks have brought the direction
    // back to its start, so the third click, in the new dialog, gives the first order again.
    first.reset();
    auto next = open();
    emit next->ListBoxDes->Header()->sectionClicked(0);
    EXPECT_EQ(Keys(next->ListBoxDes), once);
    // The second section orders the numbers as texts.
    emit next->ListBoxDes->Header()->sectionClicked(1);
    const QStringList text = Keys(next->ListBoxDes);
    EXPECT_TRUE(text == QStringList({"11", "2", "3"}) || text == QStringList({"3", "2", "11"}))
        << text.join(',').toStdString();
}

TEST(RelationSort, SortDelimitedList)
{
    QStringList items = {"10|x", "9|y", "100|z"};
    QString error;
    // The third argument picks the comparison: 1 compares as numbers (9, 10, 100), 0 as texts (10,
    // 100, 9). The fourth is true for ascending, and the fifth is the zero-based field between the
    // delimiters.
    ASSERT_TRUE(SortDelimitedList(items, error, 1, true, 0, QLatin1Char('|')));
    EXPECT_EQ(items, QStringList({"9|y", "10|x", "100|z"}));
    ASSERT_TRUE(SortDelimitedList(items, error, 0, true, 0, QLatin1Char('|')));
    EXPECT_EQ(items, QStringList({"10|x", "100|z", "9|y"}));
    ASSERT_TRUE(SortDelimitedList(items, error, 0, false, 1, QLatin1Char('|')));
    EXPECT_EQ(items, QStringList({"100|z", "9|y", "10|x"}));
    QStringList bad = {"1|a", "b|c"};
    // The "b" is no number, so the numeric sort returns false with an error text and leaves the
    // list in its old order.
    EXPECT_FALSE(SortDelimitedList(bad, error, 1, true, 0, QLatin1Char('|')));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bad, QStringList({"1|a", "b|c"}));
}

TEST_F(RelationDesk, TheRuleFormTakesOverTheChosenPartners)
{
    TfrmRiskBase form;
    form.FormCreate();
    form.RiskDefine.c_risk_type = QStringLiteral("A");
    form.RiskDefine.c_union = QStringLiteral("1");
    form.InitRule({QStringLiteral("l_serial_no=11"), QStringLiteral("c_risk_type=A")}, false, false, QStringLiteral("0"),
                  false, false);
    ASSERT_EQ(Keys(form.ListBoxUnion), QStringList({"13"}));
    form.tbPriority->setValue(8);
    QStringList offered;
    // The hook must be set before the click, because the click does not return until the dialog
    // has closed. The offered keys are copied out while the dialog still exists.
    testing_support::WhenModal([&](QWidget* w) {
        auto* d = dynamic_cast<TfrmriskRelation*>(w);
        ASSERT_NE(d, nullptr);
        offered = Keys(d->ListBoxSrc);
        d->MoveToChosen(false);
        d->btnOk->click();
    });
    form.BitBtn1->click();
    EXPECT_EQ(offered, QStringList({"1"}));
    EXPECT_EQ(Keys(form.ListBoxRelation), QStringList({"1"}));
    // Choosing an exclusion partner must leave the union partners loaded from rule 11 as they
    // were.
    EXPECT_EQ(Keys(form.ListBoxUnion), QStringList({"13"}));
}

}  // namespace

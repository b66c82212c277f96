// Condition rows of the advanced-query dialog, by control class, and the condition text
// the list frame makes of them.

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One dialog setup and the rows it must give. Place gets a fresh dialog, so no control or row is
// carried from one case to the next.
struct Case {
    const char* name;
    std::function<void(TfrmBaseMgntQryTemplate&)> place;  // puts keyed controls on pnlCtl
    int pageKind;
    TConditionRows expected;
};

template <typename T>
T* Keyed(TfrmBaseMgntQryTemplate& d, const QString& key)
{
    // The control becomes a child of pnlCtl, which deletes it with the dialog; the pointer must
    // not outlive d.
    auto* c = new T(d.pnlCtl);
    SetHelpKeyword(c, key);
    return c;
}

TBaseControl* Picker(TBaseControl* p, bool multi, const QStringList& items, const QString& value)
{
    p->SetMultiSelect(multi);
    p->SetItems(items);
    p->SetValue(value);
    return p;
}

TEST(ConditionRows, EachControlClassGivesItsRow)
{
    const Case cases[] = {
        {"fund picker contains the chosen keys",
         [](auto& d) {
             // The chosen keys become one text wrapped in separators, and the field is searched in
             // it between separators of its own. Fund 7 is ',7,' and is found in ',3,7,' at
             // position 3, which is > 0; fund 37 is ',37,' and is not found.
             Picker(Keyed<TBcFund>(d, "a.l_fund_id|>"), true, {"3|三号", "7|七号", "9|九号"}, "3,7");
         },
         1,
         {{"instr(',3,7,',','||a.l_fund_id||',')", ">", "0", "a.l_fund_id", "3,7"}}},
        {"picker keys are quoted inside instr",
         [](auto& d) {
             // The quote is doubled only in the expression sent to the query; the value kept for
             // showing again stays a'b, or the picker could not be set back from it.
             Picker(Keyed<TBcDictionary>(d, "c_status|>"), true, {"a'b|引号", "x|叉"}, "a'b");
         },
         1,
         {{"instr(',a''b,',','||c_status||',')", ">", "0", "c_status", "a'b"}}},
        {"typed IN list of a TBcEdit",
         [](auto& d) {
             // The operator is keyed in small letters and comes out as IN, and the typed items are
             // quoted one by one: 1,2 gives ('1','2').
             auto* e = Keyed<TBcEdit>(d, "l_fund_id|in");
             e->ValueEdit()->SetKind(TKwEditKind::keString);
             e->ValueEdit()->setText("1,2");  // typed
         },
         1,
         {{"l_fund_id", "IN", " ('1','2') ", "l_fund_id", "1,2"}}},
        {"typed IN list of a TKwEdit is quoted too",
         [](auto& d) { Keyed<TKwEdit>(d, "vc_code|in")->setText("1,x') or (1=1"); },
         1,
         {{"vc_code", "IN", " ('1','x'') or (1=1') ", "vc_code", "1,x') or (1=1"}}},
        {"a TBcEdit operator other than = searches inside the field",
         [](auto& d) {
             // With an operator other than = the text is looked for anywhere in the field, so the
             // row compares the position instr gives with 0. The operator > then means "contains".
             auto* e = Keyed<TBcEdit>(d, "vc_name|>");
             e->ValueEdit()->SetKind(TKwEditKind::keString);
             e->SetValue("O'B");
         },
         1,
         {{"instr(vc_name,'O''B')", ">", "0", "vc_name", "O'B"}}},
        {"fund IN keeps whole numbers bare and quotes the rest",
         [](auto& d) {
             // The quoting is decided key by key: 3 is a whole number and stays bare, x1 is not
             // and becomes 'x1'.
             Picker(Keyed<TBcFund>(d, "l_fund_id|IN"), true, {"3|a", "x1|b"}, "3,x1");
         },
         1,
         {{"l_fund_id", "IN", " (3,'x1') ", "l_fund_id", "3,x1"}}},
        {"an edit's text as written, the frame quotes it",
         [](auto& d) { Keyed<TKwEdit>(d, "vc_stock_name|=")->setText("O'Brien"); },
         1,
         {{"vc_stock_name", "=", "O'Brien", "vc_stock_name", "O'Brien"}}},
        {"quoting flag and lower case",
         [](auto& d) { Keyed<TKwEdit>(d, "VC_CODE|=|1|0")->setText("ab"); },
         1,
         {{"vc_code", "=", "'ab'", "VC_CODE", "ab"}}},
        {"empty controls give no row",
         [](auto& d) {
             // Three ways of being empty: an edit without text, a picker without a chosen key, and
             // a date picker whose tick box is shown but not ticked.
             Keyed<TKwEdit>(d, "vc_code");
             Picker(Keyed<TBcFund>(d, "l_fund_id|>"), true, {"1|a"}, "");
             auto* p = Keyed<TKwDateTimePicker>(d, "l_date|>=");
             p->SetShowCheckbox(true);
             p->SetChecked(false);
         },
         1,
         {}},
        {"a date picker without a check box always gives its date",
         [](auto& d) { Keyed<TKwDateTimePicker>(d, "l_date|>=")->setDate(QDate(2026, 3, 5)); },
         1,
         {{"l_date", ">=", "20260305", "l_date", "20260305"}}},
        {"a ticked date picker with a check box",
         [](auto& d) {
             // The tick box is what makes a date optional: here it is shown and ticked, so the
             // date counts as it does on a picker without one.
             auto* p = Keyed<TKwDateTimePicker>(d, "l_date|<=");
             p->SetShowCheckbox(true);
             p->SetChecked(true);
             p->setDate(QDate(2026, 12, 31));
         },
         1,
         {{"l_date", "<=", "20261231", "l_date", "20261231"}}},
        {"review filters give IN rows of the checked keys on page kind 5",
         [](auto& d) {
             // Statuses are quoted in the IN list, while operator numbers stay bare. The status
             // value kept for showing again is the keys run together, "13", not "1,3". Both rows
             // follow those of the keyed controls.
             d.chkcboCheckStatus->SetCheckedValues("1,3");
             d.chkcboInputOperator->SetItems({"1|管理员", "5|经理"});
             d.chkcboInputOperator->SetCheckedValues("5");
             Keyed<TKwEdit>(d, "vc_fund_code")->setText("HY001");
         },
         5,
         {{"vc_fund_code", "=", "HY001", "vc_fund_code", "HY001"},
          {"c_check_flag", "IN", " ('1','3') ", "c_check_flag", "13"},
          {"l_input_operator", "IN", " (5) ", "l_input_operator", "5"}}},
        {"review filters add nothing on the official page",
         [](auto& d) { d.chkcboCheckStatus->SetCheckedValues("1"); },
         1,
         {}},
    };
    for (const Case& c : cases) {
        TfrmBaseMgntQryTemplate dialog;
        c.place(dialog);
        // The page kind is set after the controls are placed and before the rows are built,
        // because kind 5 adds the rows of the review filters and kind 1 does not, even when a
        // status is checked.
        dialog.SetPageKind(c.pageKind);
        dialog.BuildConditions();
        EXPECT_EQ(dialog.cdsCondition.size(), c.expected.size()) << c.name;
        // A wrong number of rows has already been reported above; the loop stops at the shorter
        // list so that neither is read past its end, and the rows both have are still compared.
        for (size_t i = 0; i < qMin(dialog.cdsCondition.size(), c.expected.size()); ++i) {
            const TConditionRow& got = dialog.cdsCondition[i];
            const TConditionRow& want = c.expected[i];
            EXPECT_EQ(got.fieldname, want.fieldname) << c.name;
            EXPECT_EQ(got.fieldtype, want.fieldtype) << c.name;
            EXPECT_EQ(got.fieldvalue, want.fieldvalue) << c.name;
            EXPECT_EQ(got.orgfieldname, want.orgfieldname) << c.name;
            EXPECT_EQ(got.orgfieldvalue, want.orgfieldvalue) << c.name;
        }
    }
}

TEST(ConditionRows, TextOfTheRowsForTheGate)
{
    // Without rows the text is still a complete condition, so a query can use it as it stands.
    EXPECT_EQ(ConditionRowsToText({}), QStringLiteral("(1=1)"));
    const TConditionRows rows = {{"vc_stock_name", "=", "O'Brien", "vc_stock_name", "O'Brien"},
                                 {"l_fund_id", "IN", " (1,2) ", "l_fund_id", "1,2"},
                                 {"instr(',3,7,',','||l_fund_id||',')", ">", "0", "l_fund_id", "3,7"}};
    // Each row adds \x01 and its term after (1=1). A plain value is quoted here, with its own
    // quote doubled, and so is the 0 of the instr row; the value of an IN row already has its
    // brackets and quotes and goes in unchanged.
    EXPECT_EQ(ConditionRowsToText(rows), QStringLiteral("(1=1)\x01vc_stock_name='O''Brien' \x01l_fund_id IN (1,2) "
                                                        "\x01instr(',3,7,',','||l_fund_id||',')>'0' "));
}

TEST(ConditionRows, ShownAgainAndReset)
{
    // Both dialogs are built by this one function, so the rows made by the first find controls
    // with the same keys in the second.
    const auto place = [](TfrmBaseMgntQryTemplate& d, TKwEdit*& code, TBaseControl*& fund, TKwDateTimePicker*& date) {
        code = Keyed<TKwEdit>(d, "vc_fund_code");
        fund = Picker(Keyed<TBcFund>(d, "l_fund_id|>"), true, {"1|a", "2|b", "3|c"}, "");
        date = Keyed<TKwDateTimePicker>(d, "l_business_date|>=");
        date->SetShowCheckbox(true);
    };
    TConditionRows rows;
    {
        // The first dialog is gone at the end of this block; only the copied rows reach the
        // second, as they do between two openings of the query.
        TfrmBaseMgntQryTemplate first;
        TKwEdit* code;
        TBaseControl* fund;
        TKwDateTimePicker* date;
        place(first, code, fund, date);
        code->setText("HY002");
        fund->SetValue("1,3");
        date->SetChecked(true);
        date->setDate(QDate(2026, 1, 2));
        first.BuildConditions();
        rows = first.cdsCondition;
        // One row per filled control. Fatal, because the rest of the test has nothing to show
        // again without them.
        ASSERT_EQ(rows.size(), 3u);
    }
    TfrmBaseMgntQryTemplate again;
    TKwEdit* code;
    TBaseControl* fund;
    TKwDateTimePicker* date;
    place(again, code, fund, date);
    again.cdsCondition = rows;
    again.ShowConditions(again.pnlCtl);
    EXPECT_EQ(code->text(), QStringLiteral("HY002"));
    EXPECT_EQ(fund->GetValue(), QStringLiteral("1,3"));
    EXPECT_EQ(date->date(), QDate(2026, 1, 2));
    EXPECT_TRUE(date->Checked());
    // The rows are emptied before they are built again, so the equality below can only come from
    // what the controls now hold.
    again.cdsCondition.clear();
    again.BuildConditions();
    EXPECT_EQ(again.cdsCondition, rows) << "the rows come back as they went";

    // Clearing empties the saved rows as well as the controls, and takes the tick off the date, so
    // that building again would give no row for it.
    again.btnClearClick();
    EXPECT_TRUE(again.cdsCondition.empty());
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(fund->GetValue().isEmpty());
    EXPECT_FALSE(date->Checked());
}

// ----- favourites kept by the dialog -----

class FavDialog : public TfrmBaseMgntQryTemplate {
public:
    QString value;

protected:
    // Stands in for the value the dialog would save, so a test can choose equal or different
    // values without filling controls.
    QString FavouriteValue() const override { return value; }
};

// What to answer when a question comes up. None is for steps that must not ask: a question then
// counts as a failure.
enum class Answer { None, Yes, No };

// Reads the next `boxes` boxes as "caption|text", answering a question as told.
void ReadBoxes(int boxes, Answer answer, QStringList* seen, QWidget* besides = nullptr)
{
    // Ends the recursion: with no boxes expected no hook is set, so a box that opens all the same
    // is not answered here.
    if (boxes == 0)
        return;
    testing_support::WhenModal(
        [=](QWidget* w) {
            // The hook for the next box is set while this one is still open, and this box is
            // passed along as the one besides it. With boxes = 2 the question is handled first and
            // sets up the reading of the message after it, so seen gets them in the order they
            // open.
            ReadBoxes(boxes - 1, answer, seen, w);
            if (auto* q = qobject_cast<TfrmAppMsgYesNo*>(w)) {
                *seen << q->Caption() + QLatin1Char('|') + q->lblcaption->text();
                // An unexpected question is reported and still answered with No, so its modal loop
                // ends and the test can go on.
                EXPECT_NE(answer, Answer::None) << "unexpected question";
                (answer == Answer::Yes ? q->btnYes : q->btnNo)->click();
            } else if (auto* m = qobject_cast<TfrmAppMsgBox*>(w)) {
                *seen << m->Caption() + QLatin1Char('|') + m->lblcaption->text();
                m->btnOK->click();
            } else {
                // A dialog of another kind is closed too; left open it would keep the caller
                // waiting in its modal loop.
                ADD_FAILURE() << "not a message box";
                static_cast<QDialog*>(w)->reject();
            }
        },
        besides);
}

// The stored favourites as texts of the form ID|Name|Default|Value, in list order. The ID is empty
// for entries saved by these tests, which is why the expected texts begin with a separator.
QStringList Entries(const TfrmBaseMgntQryTemplate& d)
{
    QStringList out;
    for (const TkwPackage& e : d.Favourites()) {
        QString id, name, def, value;
        e.GetValue(u"ID", id);
        e.GetValue(u"Name", name);
        e.GetValue(u"Default", def);
        e.GetValue(u"Value", value);
        out << QStringList{id, name, def, value}.join(QLatin1Char('|'));
    }
    return out;
}

// One attempt to save on top of the entries in before. Value is what the dialog reports as its
// condition at that attempt, and boxes lists the expected messages in the order they open.
struct FavCase {
    const char* name;
    std::vector<std::pair<QString, QString>> before;  // entries saved first: name, value
    QString typed;
    QString value;
    Answer answer;
    bool viaOk;  // through "确认" with "同时保存为条件:" ticked
    QStringList boxes;
    // The expected answer of SaveFavourite. It is not looked at when viaOk is set, since
    // btnOkClick is checked by the dialog's result instead.
    bool saved;
    QStringList entries;  // ID|Name|Default|Value
};

TEST(Favourites, SavedInTheDialogsOwnList)
{
    const QString ok = QStringLiteral("提示|保存条件成功");
    const FavCase cases[] = {
        {"a blank name is refused", {}, "  ", "v1", Answer::None, false, {"提示|保存条件失败: 名称不能为空"}, false, {}},
        {"a new name is added, trimmed, not default", {}, " 常用 ", "v1", Answer::None, false, {ok}, true, {"|常用|2|v1"}},
        {"same name and same value is no change",
         {{"常用", "v1"}},
         "常用",
         "v1",
         Answer::None,
         false,
         {"提示|保存条件失败: 未做修改"},
         false,
         {"|常用|2|v1"}},
        {"a name in use is overwritten when confirmed",
         {{"常用", "v1"}},
         "常用",
         "v2",
         Answer::Yes,
         false,
         {"提示|已存在该条件名称,确定覆盖吗?", ok},
         true,
         {"|常用|2|v2"}},
        {"a name in use is kept when declined",
         {{"常用", "v1"}},
         "常用",
         "v2",
         Answer::No,
         false,
         {"提示|已存在该条件名称,确定覆盖吗?"},
         false,
         {"|常用|2|v1"}},
        {"an entry of the same value is renamed when confirmed",
         {{"常用", "v1"}},
         "新名",
         "v1",
         Answer::Yes,
         false,
         {"提示|已存在对应的条件,确定修改为当前名称吗?", ok},
         true,
         {"|新名|2|v1"}},
        {"an entry of the same value keeps its name when declined",
         {{"常用", "v1"}},
         "新名",
         "v1",
         Answer::No,
         false,
         {"提示|已存在对应的条件,确定修改为当前名称吗?"},
         false,
         {"|常用|2|v1"}},
        {"renaming onto another entry's name is refused",
         {{"甲", "v1"}, {"乙", "v2"}},
         "乙",
         "v1",
         Answer::Yes,
         false,
         {"提示|已存在对应的条件,确定修改为当前名称吗?", "提示|保存条件失败: 名称已被其他条件使用"},
         false,
         {"|甲|2|v1", "|乙|2|v2"}},
        {"a second name with another value is a second entry",
         {{"甲", "v1"}},
         "乙",
         "v2",
         Answer::None,
         false,
         {ok},
         true,
         {"|甲|2|v1", "|乙|2|v2"}},
        {"OK with the box ticked saves too", {}, "常用", "v1", Answer::None, true, {ok}, true, {"|常用|2|v1"}},
    };
    for (const FavCase& c : cases) {
        SCOPED_TRACE(c.name);
        FavDialog d;
        QStringList seen;
        // The earlier entries go in through SaveFavourite itself, and exactly one box is awaited
        // for each. Their names and values must therefore differ from one another, or a question
        // would come up and fail the case.
        for (const auto& [name, value] : c.before) {
            d.cboFavorite->setEditText(name);
            d.value = value;
            ReadBoxes(1, Answer::None, &seen);
            ASSERT_TRUE(d.SaveFavourite());
        }
        // The success boxes of the preparation are dropped, so seen holds only the boxes of the
        // attempt itself.
        seen.clear();
        d.cboFavorite->setEditText(c.typed);
        d.value = c.value;
        // As many hooks as expected boxes: for two boxes the second hook is set only when the
        // first box opens.
        ReadBoxes(int(c.boxes.size()), c.answer, &seen);
        if (c.viaOk) {
            d.chkFavSave->setChecked(true);
            // The tick makes OK save the favourite on its way, and the dialog must still end as
            // accepted.
            d.btnOkClick();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(d.SaveFavourite(), c.saved);
        }
        EXPECT_EQ(seen, c.boxes);
        EXPECT_EQ(Entries(d), c.entries);
        // A box that never opened leaves its hook behind, which would then catch a box of the next
        // case.
        EXPECT_EQ(testing_support::PendingModalHooks(), 0);
    }
}

TEST(Favourites, TemplateKeepsNoValueAndHidesThePanel)
{
    TfrmBaseMgntQryTemplate d;
    d.cboFavorite->setEditText("常用");
    QStringList seen;
    // This hook is meant for the save further down. If the unticked OK showed a box, it would be
    // caught here and seen would no longer be empty.
    ReadBoxes(1, Answer::None, &seen);
    d.chkFavSave->setChecked(false);
    d.btnOkClick();  // unticked: nothing saved, no box
    EXPECT_TRUE(d.Favourites().empty());
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_TRUE(d.SaveFavourite());
    // The template class itself has no value to give, so the entry is saved with its name and an
    // empty last part.
    EXPECT_EQ(Entries(d), QStringList{"|常用|2|"});
    // isHidden rather than isVisible: the dialog is never shown, so isVisible would be false for
    // its children whether or not they had been hidden.
    EXPECT_TRUE(d.pnlFavorite->isHidden());
    EXPECT_TRUE(d.spbFav->isHidden());
}

}  // namespace

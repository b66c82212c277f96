// Condition rows of the advanced-query dialog, by control class, and the condition text
// the list frame makes of them.

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Case {
    const char* name;
    std::function<void(TfrmBaseMgntQryTemplate&)> place;  // puts keyed controls on pnlCtl
    int pageKind;
    TConditionRows expected;
};

template <typename T>
T* Keyed(TfrmBaseMgntQryTemplate& d, const QString& key)
{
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
         [](auto& d) { Picker(Keyed<TBcFund>(d, "a.l_fund_id|>"), true, {"3|三号", "7|七号", "9|九号"}, "3,7"); },
         1,
         {{"instr(',3,7,',','||a.l_fund_id||',')", ">", "0", "a.l_fund_id", "3,7"}}},
        {"picker keys are quoted inside instr",
         [](auto& d) { Picker(Keyed<TBcDictionary>(d, "c_status|>"), true, {"a'b|引号", "x|叉"}, "a'b"); },
         1,
         {{"instr(',a''b,',','||c_status||',')", ">", "0", "c_status", "a'b"}}},
        {"typed IN list of a TBcEdit",
         [](auto& d) {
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
             auto* e = Keyed<TBcEdit>(d, "vc_name|>");
             e->ValueEdit()->SetKind(TKwEditKind::keString);
             e->SetValue("O'B");
         },
         1,
         {{"instr(vc_name,'O''B')", ">", "0", "vc_name", "O'B"}}},
        {"fund IN keeps whole numbers bare and quotes the rest",
         [](auto& d) { Picker(Keyed<TBcFund>(d, "l_fund_id|IN"), true, {"3|a", "x1|b"}, "3,x1"); },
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
             auto* p = Keyed<TKwDateTimePicker>(d, "l_date|<=");
             p->SetShowCheckbox(true);
             p->SetChecked(true);
             p->setDate(QDate(2026, 12, 31));
         },
         1,
         {{"l_date", "<=", "20261231", "l_date", "20261231"}}},
        {"review filters give IN rows of the checked keys on page kind 5",
         [](auto& d) {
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
        dialog.SetPageKind(c.pageKind);
        dialog.BuildConditions();
        EXPECT_EQ(dialog.cdsCondition.size(), c.expected.size()) << c.name;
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
    EXPECT_EQ(ConditionRowsToText({}), QStringLiteral("(1=1)"));
    const TConditionRows rows = {{"vc_stock_name", "=", "O'Brien", "vc_stock_name", "O'Brien"},
                                 {"l_fund_id", "IN", " (1,2) ", "l_fund_id", "1,2"},
                                 {"instr(',3,7,',','||l_fund_id||',')", ">", "0", "l_fund_id", "3,7"}};
    EXPECT_EQ(ConditionRowsToText(rows), QStringLiteral("(1=1)\x01vc_stock_name='O''Brien' \x01l_fund_id IN (1,2) "
                                                        "\x01instr(',3,7,',','||l_fund_id||',')>'0' "));
}

TEST(ConditionRows, ShownAgainAndReset)
{
    const auto place = [](TfrmBaseMgntQryTemplate& d, TKwEdit*& code, TBaseControl*& fund, TKwDateTimePicker*& date) {
        code = Keyed<TKwEdit>(d, "vc_fund_code");
        fund = Picker(Keyed<TBcFund>(d, "l_fund_id|>"), true, {"1|a", "2|b", "3|c"}, "");
        date = Keyed<TKwDateTimePicker>(d, "l_business_date|>=");
        date->SetShowCheckbox(true);
    };
    TConditionRows rows;
    {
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
    again.cdsCondition.clear();
    again.BuildConditions();
    EXPECT_EQ(again.cdsCondition, rows) << "the rows come back as they went";

    again.btnClearClick();
    EXPECT_TRUE(again.cdsCondition.empty());
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(fund->GetValue().isEmpty());
    EXPECT_FALSE(date->Checked());
}

}  // namespace

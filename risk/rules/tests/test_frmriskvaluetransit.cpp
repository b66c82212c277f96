// The rules on business in transit against the demo desk's back office: the repo (L),
// counterparty credit line (M) and deposit limit (N) forms save every row they offer and
// reopen it live, from a waiting review and from an earlier day; the single-trade and bank
// sum resets, the deposit term and the opposite-repo condition.
#include "risk/rules/frmriskvaluel.h"
#include "risk/rules/frmriskvaluem.h"
#include "risk/rules/frmriskvaluen.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskset.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "risk/rules/tests/ruleformdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace risk;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// The day is a plain yyyymmdd number. CopyAsReviewAndHistory stamps it on the copied rows and
// Reopen hands it to the form, so both sides must use this one constant or the reopened form would
// be asked for a day that has no copy.
constexpr int kEarlierDay = 20200630;

// Couples the forms to the tables behind them: a test saves through a form, reads the stored rows
// back as text with Params and Saved, copies them to the waiting and historical tables, and loads
// them into a fresh form with Reopen. Params, Saved and Reopen are static because they need
// nothing from the fixture; the copying needs the fixture's own back office.
class TransitRuleDesk : public RuleFormDesk {
protected:
    // Gives one "type:value" string a row, sorted by type and then value, so the expected lists do
    // not depend on the order in which a form writes its rows. Ticking AAA and AA+ therefore reads
    // back as "1:AA+", "1:AAA", since the plus sign sorts before the letter.
    static QStringList Params(int n)
    {
        return Rows(QStringLiteral("select c_param_type || ':' || vc_param_value from triskcontrolparam where l_serial_no = "
                                   "%1 order by c_param_type, vc_param_value")
                        .arg(n));
    }
    // Joins nine columns of the rule into one string with bars, so a whole rule is compared in one
    // go. A rule that was not stored gives an empty string and not a crash, because value(0) on an
    // empty list returns the default.
    static QString Saved(int n)
    {
        // Joining text with NULL makes the whole result NULL in SQL, so the control type, which
        // these forms leave NULL, is turned into the word first.
        return Rows(
                   QStringLiteral("select c_risk_type || '|' || c_subtype || '|' || c_layer || '|' || vc_fund_ids || '|' || "
                                  "c_valve_type || '|' || coalesce(c_control_type, 'NULL') || '|' || c_fund_collect || "
                                  "'|' || c_stock_collect || '|' || en_valve1 from triskcontrol where l_serial_no = %1")
                       .arg(n))
            .value(0);
    }
    // The stored rule as a waiting review (its input number its own) and as it stood on an
    // earlier day.
    void CopyAsReviewAndHistory(int n)
    {
        // The rule's serial number also serves as the input number of the copy. That is why Reopen
        // can set FInputNo from the same n when it loads the waiting version.
        auto& db = bo_.office().database();
        db.exec(QStringLiteral("insert into tcheckriskcontrolparam (l_input_no, l_serial_no, c_param_type, vc_param_value, "
                               "c_param_direction) select l_serial_no, l_serial_no, c_param_type, vc_param_value, "
                               "c_param_direction from triskcontrolparam where l_serial_no = %1")
                    .arg(n));
        // The second argument, the day, fills %2 in the select list although %1 comes after it in
        // the text: arg replaces the lowest numbered marker first, here %1 with n and then %2 with
        // the day.
        db.exec(QStringLiteral("insert into thisriskcontrolparam (l_serial_no, c_param_type, vc_param_value, "
                               "c_param_direction, l_date) select l_serial_no, c_param_type, vc_param_value, "
                               "c_param_direction, %2 from triskcontrolparam where l_serial_no = %1")
                    .arg(n)
                    .arg(kEarlierDay));
        // The whole exposure set table is copied at each call under the same day, and one test
        // calls this several times. "or ignore" skips a row that would break a uniqueness rule
        // instead of failing the statement. The ratio case of L refers to such a set, so its
        // historical form needs the sets of that day too.
        db.exec(QStringLiteral(
                    "insert or ignore into thisriskopenset (l_serial_no, vc_name, c_layer, l_date) select l_serial_no, "
                    "vc_name, c_layer, %1 from triskopenset")
                    .arg(kEarlierDay));
    }
    // The order matters: SaveAndReopen counts from 0 to 2 and the callers cast that number to this
    // type, so 0 must stay live, 1 the waiting copy and 2 the earlier day.
    enum class Source { Live, Review, History };
    // Builds a second, independent editor for rule n, so what it shows comes from the tables and
    // not from the form that saved them. The rule definition, and the input number or the
    // historical day, are set before InitRule, which loads the rule according to them.
    template <class Form>
    static std::unique_ptr<Form> Reopen(const QString& letter, int n, Source source)
    {
        std::unique_ptr<TfrmRiskBase> base = CreateRuleEditor(letter);
        // Ownership moves from the base pointer to the typed one, so the letter has to be the one
        // whose editor is a Form.
        std::unique_ptr<Form> f(dynamic_cast<Form*>(base.release()));
        TKWQuery definition;
        definition.SetSQLText(QStringLiteral("select * from triskdefine where c_risk_type = '%1'").arg(letter));
        definition.Open();
        PassRiskDefinition(definition, *f);
        if (source == Source::Review)
            f->FInputNo = QString::number(n);
        if (source == Source::History)
            f->FHistoryDate = kEarlierDay;
        // The source is told twice, by the field set above and by the matching flag here. For a
        // live rule both flags are false and neither field is touched.
        f->InitRule(Rule(n), false, source == Source::History, QStringLiteral("0"), source == Source::Review, false);
        f->show();
        return f;
    }
};

// One case a letter: the form filled on every row it offers, the rows it stores, and what a
// reopened form must show again.
template <class Form>
struct RoundTrip {
    const char* what;
    // Goes into the definition as c_valve_type when the form is opened and must come back as the
    // fifth part of the stored rule: "2" for an amount and "3" for a ratio in the cases below.
    const char* kind;
    // Sets what is particular to the case; the summary and the comparison direction are filled
    // beforehand by SaveAndReopen.
    std::function<void(Form&)> fill;
    // The expected text in the layout of Saved, for example "L|1|1|1,2|2|NULL|1|1|30000", where
    // 1,2 are the funds and 30000 is the stored threshold.
    const char* rule;
    QStringList params;
    // Reads the controls of a reopened form in a fixed order; expectShown lists the values in the
    // same order, and the same list must hold for the three sources.
    std::function<QStringList(Form&)> shown;
    QStringList expectShown;
};

// Runs one case from an empty form to three reopened ones. This is a free function and cannot
// reach the protected members of the fixture, so the callers, which are test bodies and may, wrap
// them in functions and pass them in. A failed ASSERT leaves just this function, and the caller
// goes on with its next case.
template <class Form>
void SaveAndReopen(TransitRuleDesk& desk, const QString& letter, const RoundTrip<Form>& c,
                   std::function<std::unique_ptr<Form>(const QStringList&)> open,
                   std::function<std::unique_ptr<Form>(int, int)> reopen, std::function<QStringList(int)> params,
                   std::function<QString(int)> saved, std::function<void(int)> copy)
{
    SCOPED_TRACE(c.what);
    auto f = open({QStringLiteral("c_valve_type=") + QString::fromLatin1(c.kind)});
    ASSERT_TRUE(f);
    // A new form starts with summing on and locked. The user changes it indirectly, through the
    // control type, as the single-trade case of M shows.
    EXPECT_TRUE(f->chbSumCTL->isChecked());
    EXPECT_FALSE(f->chbSumCTL->isEnabled());
    f->edtSummary->setText(QStringLiteral("在途"));
    f->cboCompDir->SetValue(QStringLiteral("1"));
    c.fill(*f);
    // The button's handler is called directly and runs the checks and the saving in one step. The
    // serial number is read after the result is known to be mrOk, because the queries below depend
    // on it.
    f->btnOkClick();
    ASSERT_EQ(f->result(), mrOk);
    const int n = f->FSerialNo;
    EXPECT_EQ(saved(n), QString::fromUtf8(c.rule));
    EXPECT_EQ(params(n), c.params);
    // The copies are made after the live rows have been checked, so a difference found later comes
    // from loading and not from saving.
    copy(n);
    for (int source = 0; source < 3; ++source) {
        SCOPED_TRACE(source == 0 ? "live" : source == 1 ? "from the review" : "from the earlier day");
        auto again = reopen(n, source);
        EXPECT_EQ(c.shown(*again), c.expectShown);
    }
}

TEST_F(TransitRuleDesk, EachFormSavesEveryRowAndShowsItAgainLiveFromReviewAndFromHistory)
{
    const auto params = [](int n) { return Params(n); };
    const auto saved = [](int n) { return Saved(n); };
    const auto copy = [this](int n) { CopyAsReviewAndHistory(n); };
    // A company keeping units offers level "2".
    bo_.office().database().exec(QStringLiteral("update tcompanyinfo set c_account_mode = '2'"));
    // The update above goes straight to the database, so the memory store is refreshed before any
    // form opens; otherwise the forms could go on working with the old account mode.
    RefreshMemStore(QStringLiteral("tcompanyinfo"));

    // An amount typed as 3 is stored as 30000, in units of ten thousand, and is shown as 3 again.
    // A list with several ticks gives one row a value: the purposes 01 and 02 become "4:01" and
    // "4:02", while a single choice such as 14 days gives the one row "3:14".
    const RoundTrip<TfrmRiskValueL> repos[] = {
        {"repo amounts, the opposite repo counted",
         "2",
         [](TfrmRiskValueL& f) {
             f.ckcboFund->SetCheckedValues(QStringLiteral("1,2"));
             f.cboFundControl->SetValue(QStringLiteral("1"));
             f.ckcboHGPurpose->SetCheckedValues(QStringLiteral("01,02"));
             f.cmbDayComp->SetValue(QStringLiteral("2"));
             f.edtDays->setText(QStringLiteral("14"));
             f.cboDirection->SetValue(QStringLiteral("3"));
             // Direction 3 can stand together with the ticked box. Direction 1 would clear it, as
             // the test of the opposite-repo condition shows.
             f.chkActiveWhenOppBuyBack->setChecked(true);
             f.edtValue1->setText(QStringLiteral("3"));
         },
         "L|1|1|1,2|2|NULL|1|1|30000",
         {"1:3", "2:2", "3:14", "4:01", "4:02", "5:1", "I:0"},
         [](TfrmRiskValueL& f) {
             return QStringList{f.ckcboFund->GetCheckedValues(),
                                f.cboFundControl->GetValue(),
                                f.ckcboHGPurpose->GetCheckedValues(),
                                f.cmbDayComp->GetValue(),
                                f.edtDays->text(),
                                f.cboDirection->GetValue(),
                                f.chkActiveWhenOppBuyBack->isChecked() ? "1" : "0",
                                f.ckcboMarket->GetCheckedValues(),
                                f.edtValue1->text()};
         },
         {"1,2", "1", "01,02", "2", "14", "3", "1", "0", "3"}},
        {"a ratio to an exposure set, the maturity left empty",
         "3",
         [](TfrmRiskValueL& f) {
             f.ckcboFund->SetCheckedValues(QStringLiteral("1"));
             f.cmbDayComp->SetValue(QStringLiteral("1"));
             f.cboDirection->SetValue(QStringLiteral("1"));
             f.cboAmountType->SetValue(QStringLiteral("4"));
             // The handler is called by hand after the new denominator is set, as if the user had
             // chosen it, and before the exposure set is picked in the frame that goes with it.
             f.cboAmountTypeChange();
             f.RiskAssetValueFrame->SelectValue(QStringLiteral("0"), QStringLiteral("1"));
             f.edtValue1->setText(QStringLiteral("12.5"));
         },
         "L|2|1|1|3|NULL|0|1|0.125",
         {"1:1", "2:1", "3:0", "4:-1", "5:0", "F:1", "G:4", "I:0"},
         [](TfrmRiskValueL& f) {
             // What the user left alone is stored with a value of its own: the empty maturity
             // becomes "3:0" and reopens as 0, not as an empty field, and the untouched purposes
             // become "4:-1". The ratio is stored as a fraction, 12.5 as 0.125, and multiplied
             // back for display.
             return QStringList{f.cboAmountType->GetValue(), f.RiskAssetValueFrame->cboValueSerial->currentText(),
                                f.edtDays->text(), f.ckcboHGPurpose->GetCheckedValues(), f.edtValue1->text()};
         },
         {"4", "1|全公司敞口", "0", "-1", "12.5"}},
    };
    // Opening and reopening are bound to the form type here, while the three database functions
    // are shared by the three letters. Source(s) turns the loop number of SaveAndReopen into the
    // place to load from.
    for (const auto& c : repos)
        SaveAndReopen<TfrmRiskValueL>(
            *this, QStringLiteral("L"), c,
            [](const QStringList& v) { return Open<TfrmRiskValueL>(QStringLiteral("L"), v, true); },
            [](int n, int s) { return Reopen<TfrmRiskValueL>(QStringLiteral("L"), n, Source(s)); }, params, saved, copy);

    // The two cases take the two branches of the form. Control by rating hides pnlRival and stores
    // the ratings under type 1; control by counterparty shows the panel and stores the
    // counterparties under type 4, with no rows of type 1.
    const RoundTrip<TfrmRiskValueM> lines[] = {
        {"by rating over three kinds of business, bank offices summed",
         "3",
         [](TfrmRiskValueM& f) {
             f.ckcboFund->SetCheckedValues(QStringLiteral("1,2"));
             f.cboCtrlType->SetValue(QStringLiteral("2"));
             // The change handler follows the new control type at once, before the ratings are
             // ticked, as it would for a user.
             f.cboCtrlTypeChange();
             f.ckcboRivalAppraise->SetCheckedValues(QStringLiteral("AAA,AA+"));
             f.ckcboBoundCtrl->SetCheckedValues(QStringLiteral("1,4,7"));
             f.chkBankCtrl->setChecked(true);
             f.cboAmountType->SetValue(QStringLiteral("2"));
             f.edtValue1->setText(QStringLiteral("10"));
         },
         "M|2|1|1,2|3|NULL|0|1|0.1",
         {"1:AA+", "1:AAA", "2:2", "3:1", "3:4", "3:7", "5:2", "6:1", "G:2"},
         [](TfrmRiskValueM& f) {
             // cboRivalCtrl is not set by this case's fill, yet the reopened form must show 2 in
             // it. The ratings come back as "AAA,AA+" although their rows are sorted the other way
             // round in the list above.
             return QStringList{f.cboCtrlType->GetValue(),
                                f.cboRivalCtrl->GetValue(),
                                f.ckcboRivalAppraise->GetCheckedValues(),
                                f.ckcboBoundCtrl->GetCheckedValues(),
                                f.chkBankCtrl->isChecked() ? "1" : "0",
                                f.cboAmountType->GetValue(),
                                f.pnlRival->isHidden() ? "ratings" : "counterparties"};
         },
         {"2", "2", "AAA,AA+", "1,4,7", "1", "2", "ratings"}},
        {"every counterparty per single trade",
         "2",
         [](TfrmRiskValueM& f) {
             f.ckcboFund->SetCheckedValues(QStringLiteral("1"));
             // Control type 1 means a single trade, which switches summing off: the stored rule
             // then has 0 as its c_stock_collect, and the reopened form shows the box unticked.
             // The threshold of 500 is stored as 5000000.
             f.cboCtrlType->SetValue(QStringLiteral("1"));
             f.cboCtrlTypeChange();
             f.cboRivalCtrl->SetValue(QStringLiteral("1"));
             f.cboRivalCtrlChange();
             f.ckcboRival->SetCheckedValues(QStringLiteral("0"));
             f.ckcboBoundCtrl->SetCheckedValues(QStringLiteral("2"));
             f.edtValue1->setText(QStringLiteral("500"));
         },
         "M|1|1|1|2|NULL|0|0|5000000",
         {"2:1", "3:2", "4:0", "5:1", "6:0"},
         [](TfrmRiskValueM& f) {
             return QStringList{f.cboCtrlType->GetValue(),
                                f.cboRivalCtrl->GetValue(),
                                f.ckcboRival->GetCheckedValues(),
                                f.chbSumCTL->isChecked() ? "summed" : "single",
                                f.edtValue1->text(),
                                f.pnlRival->isHidden() ? "ratings" : "counterparties"};
         },
         {"1", "1", "0", "single", "500", "counterparties"}},
    };
    for (const auto& c : lines)
        SaveAndReopen<TfrmRiskValueM>(
            *this, QStringLiteral("M"), c,
            [](const QStringList& v) { return Open<TfrmRiskValueM>(QStringLiteral("M"), v, true); },
            [](int n, int s) { return Reopen<TfrmRiskValueM>(QStringLiteral("M"), n, Source(s)); }, params, saved, copy);

    // The upper ratio limit goes to type 5 and the lower one to type 6, both as fractions: 12.5
    // becomes "5:0.125" and 8 becomes "6:0.08". The deposit term stays one row with its bars and
    // commas, unlike the banks and deposit types, which get a row for each tick.
    const RoundTrip<TfrmRiskValueN> deposits[] = {
        {"a unit's deposits by bank, term and capital ratio",
         "2",
         [](TfrmRiskValueN& f) {
             // The level, the fund and then chkAsset are filled from the top down, with the change
             // handlers run in between, so that later lists are ticked after the earlier choices
             // have taken effect.
             f.cboCtrlLevel->SetValue(QStringLiteral("2"));
             f.cboCtrlLevelChange();
             f.ckcboFund->SetCheckedValues(QStringLiteral("2"));
             f.ckcboFundChange();
             // The 21 chosen here appears neither in the rule text nor in the parameter list
             // below, so the reopened form is the sole check that it was kept.
             f.chkAsset->SetCheckedValues(QStringLiteral("21"));
             f.ckcboDepositType->SetCheckedValues(QStringLiteral("1,3"));
             f.cboTrusteeship->SetValue(QStringLiteral("2"));
             f.cboBankCtrl->SetValue(QStringLiteral("2"));
             f.ckcboBank->SetCheckedValues(QStringLiteral("1,3"));
             f.edtCKQX->setText(QStringLiteral("24,36|11,12"));
             f.RatioFrame->edtLowerLimit->setText(QStringLiteral("8"));
             f.RatioFrame->edtUpperLimit->setText(QStringLiteral("12.5"));
             f.edtValue1->setText(QStringLiteral("5000"));
         },
         "N|1|2|2|2|NULL|0|1|50000000",
         {"1:1", "1:3", "2:3", "3:2", "4:2", "5:0.125", "6:0.08", "7:1", "7:3", "8:24,36|11,12"},
         [](TfrmRiskValueN& f) {
             return QStringList{f.cboCtrlLevel->GetValue(),
                                f.chkAsset->GetCheckedValues(),
                                f.ckcboDepositType->GetCheckedValues(),
                                f.cboCtrlType->GetValue(),
                                f.cboBankCtrl->GetValue(),
                                f.cboTrusteeship->GetValue(),
                                f.ckcboBank->GetCheckedValues(),
                                f.edtCKQX->text(),
                                f.RatioFrame->edtLowerLimit->text(),
                                f.RatioFrame->edtUpperLimit->text()};
         },
         {"2", "21", "1,3", "3", "2", "2", "1,3", "24,36|11,12", "8", "12.5"}},
        {"a ratio of the account's assets, every term and bank",
         "3",
         [](TfrmRiskValueN& f) {
             f.ckcboFund->SetCheckedValues(QStringLiteral("1"));
             f.ckcboDepositType->SetCheckedValues(QStringLiteral("2"));
             f.cboAmountType->SetValue(QStringLiteral("2"));
             // An upper limit has to be given, since a rule without one is refused. 100 percent is
             // stored as "5:1", and the lower limit, left empty, as "6:0".
             f.RatioFrame->edtUpperLimit->setText(QStringLiteral("100"));
             f.edtValue1->setText(QStringLiteral("20"));
         },
         "N|2|1|1|3|NULL|0|1|0.2",
         {"1:2", "2:3", "3:1", "4:1", "5:1", "6:0", "7:-1", "8: ", "G:2"},
         [](TfrmRiskValueN& f) {
             // An empty term is stored as a single blank, "8: ", and must come back as an empty
             // field. Banks that were not touched are stored and shown as -1.
             return QStringList{f.edtCKQX->text(), f.ckcboBank->GetCheckedValues(), f.cboAmountType->GetValue(),
                                f.RatioFrame->edtUpperLimit->text(), f.edtValue1->text()};
         },
         {"", "-1", "2", "100", "20"}},
    };
    for (const auto& c : deposits)
        SaveAndReopen<TfrmRiskValueN>(
            *this, QStringLiteral("N"), c,
            [](const QStringList& v) { return Open<TfrmRiskValueN>(QStringLiteral("N"), v, true); },
            [](int n, int s) { return Reopen<TfrmRiskValueN>(QStringLiteral("N"), n, Source(s)); }, params, saved, copy);
}

// CheckDepositTerm returns whether the text is valid, writes the tidied text back through its
// first argument and the reason for a refusal through the second, so the three results are checked
// together.
TEST_F(TransitRuleDesk, TheDepositTermTakesUpToThreeOrderedRangesOfMonths)
{
    struct Case {
        const char* typed;
        bool valid;
        const char* cleaned;
        const char* message;
    };
    // Stray bars at the ends or between ranges are dropped: "|24,36|||11,12|" becomes
    // "24,36|11,12". The months must rise within a range, but the ranges need not follow each
    // other, as 24,36 may stand before 11,12. An empty term is valid, four ranges are one too
    // many, and a month of 1000 is over the limit of 999. A refused text is left as typed.
    const Case cases[] = {
        {"24,36|11,12", true, "24,36|11,12", ""},
        {"|24,36|||11,12|", true, "24,36|11,12", ""},
        {"", true, "", ""},
        {"36,24", false, "36,24", "前存款期限须小于后存款期限！"},
        {"1,2|3,4|5,6|7,8", false, "1,2|3,4|5,6|7,8", "最多支持三个期限范围，当前添加了4个"},
        {"24", false, "24", "每个期限范围内的存款期限以逗号分隔！"},
        {"1,2,3", false, "1,2,3", "每个期限范围内的存款期限以逗号分隔！"},
        {"12,1000", false, "12,1000", "月份不能超过999"},
        {",12", false, ",12", "校验【存款期限】失败,请检查输入是否合理！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString text = QString::fromLatin1(c.typed);
        QString message;
        EXPECT_EQ(TfrmRiskValueN::CheckDepositTerm(text, message), c.valid);
        EXPECT_EQ(text, QString::fromLatin1(c.cleaned));
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

// Either control can be the last to change, and it is the last one that gives way. Both M and N
// must behave alike.
TEST_F(TransitRuleDesk, ASingleTradeGoesWithNoJointControlWhicheverChangesLast)
{
    struct Case {
        const char* what;
        bool changeType;  // else the fund control changes
        const char* typeBefore;
        const char* fundBefore;
        // The new value of whichever control changeType selects.
        const char* to;
        const char* typeAfter;
        const char* fundAfter;
        bool summed;
        const char* message;
    };
    // In the third case the type goes from 3 to 1 while joint control is on, and returns to 3. In
    // the fourth, joint control is switched on against a single trade, and the fund control
    // returns to 0. Summing is off exactly where the type ends as 1.
    const Case cases[] = {
        {"single trade, single fund", true, "3", "0", "1", "1", "0", false, ""},
        {"back to the day", true, "1", "0", "2", "2", "0", true, ""},
        {"single trade against joint control", true, "3", "1", "1", "3", "1", true,
         "单笔金额不能和1|多基金联合控制一起选择"},
        {"joint control against single trade", false, "1", "0", "1", "1", "0", false,
         "单笔金额不能和1|多基金联合控制一起选择"},
        {"joint control on all in transit", false, "3", "0", "1", "3", "1", true, ""},
    };
    // The parameter is generic because the two forms are separate types that share the names of
    // these controls and handlers.
    const auto run = [&](auto& f, const Case& c) {
        f.cboCtrlType->SetValue(QString::fromLatin1(c.typeBefore));
        f.cboCtrlTypeChange();
        // The starting value is set without calling its handler, so a message can come only from
        // the change under test.
        f.cboFundControl->SetValue(QString::fromLatin1(c.fundBefore));
        QString shown;
        // The handler waits for a modal box that blocks the code until it closes, so it has to be
        // in place before the change is made. It is installed just where a box is expected;
        // elsewhere the text stays empty, which equals the empty message of the case.
        if (*c.message)
            WhenModal([&shown](QWidget* box) {
                shown = BoxText(box).section(QLatin1Char('\n'), 0, 0);
                CloseBox(box);
            });
        if (c.changeType) {
            f.cboCtrlType->SetValue(QString::fromLatin1(c.to));
            f.cboCtrlTypeChange();
        } else {
            f.cboFundControl->SetValue(QString::fromLatin1(c.to));
            f.cboFundControlChange();
        }
        EXPECT_EQ(shown, QString::fromUtf8(c.message));
        EXPECT_EQ(f.cboCtrlType->GetValue(), QString::fromLatin1(c.typeAfter));
        EXPECT_EQ(f.cboFundControl->GetValue(), QString::fromLatin1(c.fundAfter));
        EXPECT_EQ(f.chbSumCTL->isChecked(), c.summed);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SCOPED_TRACE("M");
            // A fresh form for each case keeps the values put back by one case from becoming the
            // start of the next.
            auto m = Open<TfrmRiskValueM>(QStringLiteral("M"), {QStringLiteral("c_valve_type=2")}, true);
            run(*m, c);
        }
        {
            SCOPED_TRACE("N");
            auto n = Open<TfrmRiskValueN>(QStringLiteral("N"), {QStringLiteral("c_valve_type=2")}, true);
            run(*n, c);
        }
    }
}

// Summing by bank (bank control 2) and the total of bank deposits as denominator (L) exclude each
// other. The pair is built up in both orders, and the choice made last must be undone.
TEST_F(TransitRuleDesk, BankSummingRefusesTheDepositDenominatorWhicheverChangesLast)
{
    for (const bool bankLast : {true, false}) {
        SCOPED_TRACE(bankLast ? "bank control changed" : "denominator changed");
        auto f = Open<TfrmRiskValueN>(QStringLiteral("N"), {QStringLiteral("c_valve_type=3")}, true);
        // The denominator belongs to ratio rules, so its panel has to be visible for kind 3 before
        // the rest of the test means anything.
        ASSERT_FALSE(f->Panel18->isHidden());
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box).section(QLatin1Char('\n'), 0, 0);
            CloseBox(box);
        });
        // The first value is set silently and the second one is followed by its handler, which
        // then finds the forbidden pair.
        if (bankLast) {
            f->cboAmountType->SetValue(QStringLiteral("L"));
            f->cboBankCtrl->SetValue(QStringLiteral("2"));
            f->cboBankCtrlChange();
        } else {
            f->cboBankCtrl->SetValue(QStringLiteral("2"));
            f->cboAmountType->SetValue(QStringLiteral("L"));
            f->cboAmountTypeChange();
        }
        EXPECT_TRUE(shown.startsWith(QStringLiteral("[银行汇总控制]不能和[L|银行存款总额]一起选择"))) << shown.toStdString();
        // With the bank control changed last, it falls back from 2 to 1 and L stays. With the
        // denominator changed last, L falls back to 1 and the bank control stays at 2.
        EXPECT_EQ(f->cboBankCtrl->GetValue(), bankLast ? QStringLiteral("1") : QStringLiteral("2"));
        EXPECT_EQ(f->cboAmountType->GetValue(), bankLast ? QStringLiteral("L") : QStringLiteral("1"));
    }
}

TEST_F(TransitRuleDesk, ADepositRuleNeedsAnUpperRatioLimitAndRatioThresholdsStopAtAHundred)
{
    auto f = Open<TfrmRiskValueN>(QStringLiteral("N"), {QStringLiteral("c_valve_type=3")}, true);
    EXPECT_EQ(f->cboCtrlType->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("存款额度控制（比例控制）"));
    // The field holds percent and not the stored fraction, so 100 is the whole.
    EXPECT_EQ(f->edtValue1->Max(), 100);
    // The fields below are filled so that the missing upper ratio limit is what the check stumbles
    // on. An empty limit counts as 0, as the message says.
    f->edtSummary->setText(QStringLiteral("存款"));
    f->cboCompDir->SetValue(QStringLiteral("1"));
    f->ckcboFund->SetCheckedValues(QStringLiteral("1"));
    f->ckcboDepositType->SetCheckedValues(QStringLiteral("1"));
    f->edtValue1->setText(QStringLiteral("5"));
    QString shown;
    WhenModal([&shown](QWidget* box) {
        shown = BoxText(box).section(QLatin1Char('\n'), 0, 0);
        CloseBox(box);
    });
    EXPECT_FALSE(f->CheckRuleValues());
    EXPECT_EQ(shown, QStringLiteral("上限值不允许为0！"));
}

TEST_F(TransitRuleDesk, TheOppositeRepoConditionMeansNothingForTheNetDirection)
{
    auto f = Open<TfrmRiskValueL>(QStringLiteral("L"), {QStringLiteral("c_valve_type=1")}, true);
    // Kind 1 is used here, and the panel has to be visible before its tick box can be tried.
    ASSERT_FALSE(f->pnlOppBuyBack->isHidden()) << "the demo definition holds condition 4";
    EXPECT_EQ(f->lbHint1->text(), QStringLiteral("股"));
    EXPECT_EQ(f->lblFund->text(), QStringLiteral("基金编号:"));
    EXPECT_EQ(f->ckcboFund->Items().value(0), QStringLiteral("-1|每只基金"));
    // The box is ticked first, without a message, so that the change of direction has something to
    // clear.
    f->chkActiveWhenOppBuyBack->setChecked(true);
    QString first, second;
    WhenModal([&first](QWidget* box) {
        first = BoxText(box).section(QLatin1Char('\n'), 0, 0);
        CloseBox(box);
    });
    // Two ways lead to the forbidden pair and each has its own message: here the direction changes
    // under a ticked box, and further down the box is ticked under direction 1. In both the box
    // ends unticked and the direction is what remains.
    f->cboDirection->SetValue(QStringLiteral("1"));
    f->cboDirectionChange();
    EXPECT_EQ(first, QStringLiteral("控制方向选择1-融券-融资时,“存在反向回购时起效”参数无效！"));
    EXPECT_FALSE(f->chkActiveWhenOppBuyBack->isChecked());
    WhenModal([&second](QWidget* box) {
        second = BoxText(box).section(QLatin1Char('\n'), 0, 0);
        CloseBox(box);
    });
    // click() acts like the mouse and emits clicked, which setChecked does not, so the form reacts
    // as it would to a user.
    f->chkActiveWhenOppBuyBack->click();
    EXPECT_EQ(second, QStringLiteral("控制方向选择1-融券-融资时该参数无效！"));
    EXPECT_FALSE(f->chkActiveWhenOppBuyBack->isChecked());
}

// In these lists one entry stands for the whole and cannot be combined with others. The test ticks
// it with a second entry, runs the change handler, and expects a message and the whole-list entry
// alone.
TEST_F(TransitRuleDesk, ChoicesThatMustStandAloneArePutBack)
{
    // The three forms stay open to the end of the test because the cases below hold plain pointers
    // to their combos and call their handlers.
    auto l = Open<TfrmRiskValueL>(QStringLiteral("L"), {QStringLiteral("c_valve_type=1")}, true);
    auto m = Open<TfrmRiskValueM>(QStringLiteral("M"), {QStringLiteral("c_valve_type=2")}, true);
    auto n = Open<TfrmRiskValueN>(QStringLiteral("N"), {QStringLiteral("c_valve_type=2")}, true);
    struct Case {
        const char* what;
        Tkwcheckcombo* combo;
        std::function<void()> change;
        const char* typed;
        const char* after;
        const char* message;
    };
    // The entry for the whole list is -1 for purposes, ratings and banks but 0 for counterparties,
    // so "0,2" must shrink to "0" where the others shrink to "-1".
    const Case cases[] = {
        {"every purpose and one", l->ckcboHGPurpose, [&] { l->ckcboHGPurposeChange(); }, "-1,01", "-1",
         "\"所有\" 选项只能单独使用，不能和其它选项一起选择！"},
        {"every rating and one", m->ckcboRivalAppraise, [&] { m->ckcboRivalAppraiseChange(); }, "-1,AAA", "-1",
         "\"所有评级\"评级选项只能单独使用,不能和其它评级一起选择!"},
        {"every counterparty and one", m->ckcboRival, [&] { m->ckcboRivalChange(); }, "0,2", "0",
         "\"所有对手\"选项只能单独使用,不能和其它选项一起选择!"},
        {"every bank and one", n->ckcboBank, [&] { n->ckcboBankChange(); }, "-1,2", "-1",
         "\"所有总行\" 选项只能单独使用，不能和其它总行一起选择！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown;
        WhenModal([&shown](QWidget* box) {
            shown = BoxText(box).section(QLatin1Char('\n'), 0, 0);
            CloseBox(box);
        });
        // Ticking both entries and running the handler are separate steps; the message is expected
        // from the second one, with the box closer already waiting.
        c.combo->SetCheckedValues(QString::fromLatin1(c.typed));
        c.change();
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.message))) << shown.toStdString();
        EXPECT_EQ(c.combo->GetCheckedValues(), QString::fromLatin1(c.after));
    }
}

}  // namespace

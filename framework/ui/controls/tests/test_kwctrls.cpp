// The validating edit's checks and the entry protocol on one real form: entering a later
// field stops at the first invalid one, with one message; a Cancel button passes; the frame
// rule; unchanged fields are not checked again.
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/tests/boxcatcher.h"
#include "framework/ui/forms/tests/skinfixture.h"

#include "framework/data/common/kwerror.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A message box takes the activation away; the focus lands once the window is active again.
bool HasFocusSoon(QWidget* w)
{
    // qWaitFor keeps the event loop running and returns as soon as the focus is there, so a focus
    // set by a queued event still counts. After 2000 ms it gives up and the caller's check fails.
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
}

// gtest builds a new fixture for each test, so the skin stands before the test's first control is
// made and outlives the controls the test keeps on its stack.
class KwCtrlsTest : public ::testing::Test {
protected:
    ProbeSkin skin;
};

// One row of settings, input and expected outcome for a single Validate() call. The rows are
// filled by position, so a new member has to go into every row at the same place.
struct ValidateCase {
    const char* name;
    TKwEditKind kind;
    double min, max;
    bool minAllow, maxAllow;
    int prec, minLength, maxLength;
    bool allowEmpty, allowSqlWord;
    const char* text;
    const char* message;  // empty: valid
    // An empty string is not the same as nullptr here: "" demands that the edit is empty after the
    // check, while nullptr skips the comparison.
    const char* shown;    // the text after a valid check (nullptr: unchanged)
};

// Neighbouring rows mark the two sides of a limit. Expanded money takes three decimals (100.125)
// and refuses four (100.1255); 20240229 exists and 20240230 does not; 100 fails against a maximum
// of 100 because maxAllow is false. Equal length limits give the wording for one length (6位),
// different ones the range (6~8位).
const ValidateCase kValidateCases[] = {
    {"money at the upper bound", TKwEditKind::keCurrency, 0, 1e9, true, true, 0, 0, 0, true, true, "1000000000", "",
     "1000000000.00"},
    {"money above the bound", TKwEditKind::keCurrency, 0, 1e9, true, true, 0, 0, 0, true, true, "1000000000.01",
     "金额需小于等于1,000,000,000.00。", nullptr},
    {"money to the cent", TKwEditKind::keCurrency, 0, 1e9, true, true, 0, 0, 0, true, true, "12.345", "金额只能精确到分。",
     nullptr},
    {"money below zero", TKwEditKind::keCurrency, 0, 1e9, true, true, 0, 0, 0, true, true, "-1", "金额需大于等于0.00。",
     nullptr},
    {"money at a refused lower bound", TKwEditKind::keCurrency, 0, 1e9, false, true, 0, 0, 0, true, true, "0",
     "金额需大于0.00。", nullptr},
    {"expanded money in range", TKwEditKind::keExpandCurrency, 0, 1e9, true, true, 0, 0, 0, true, true, "100.125", "",
     "100.125"},
    {"expanded money to the mill", TKwEditKind::keExpandCurrency, 0, 1e9, true, true, 0, 0, 0, true, true, "100.1255",
     "金额只能精确到厘。", nullptr},
    {"impossible date", TKwEditKind::keDate, 0, 1e9, true, true, 0, 0, 0, true, true, "20240230", "金额应为日期。", nullptr},
    {"leap day", TKwEditKind::keDate, 0, 1e9, true, true, 0, 0, 0, true, true, "20240229", "", "20240229"},
    {"impossible time", TKwEditKind::keTime, 0, 1e9, true, true, 0, 0, 0, true, true, "250000", "金额应为时间。", nullptr},
    {"integer overflow", TKwEditKind::keInteger, 0, 1e9, true, true, 0, 0, 0, true, true, "12345678901234567890",
     "金额应为整数或整数已超出范围.", nullptr},
    {"integer bound grouped", TKwEditKind::keInteger, 0, 100, true, false, 0, 0, 0, true, true, "100", "金额需小于100。",
     nullptr},
    {"numeric decimals", TKwEditKind::keNumeric, 0, 1e9, true, true, 2, 0, 0, true, true, "1.234",
     "金额只能精确到小数点后2位。", nullptr},
    {"numeric shown with its decimals", TKwEditKind::keNumeric, 0, 1e9, true, true, 2, 0, 0, true, true, "1.5", "", "1.50"},
    {"empty refused", TKwEditKind::keCurrency, 0, 1e9, true, true, 0, 0, 0, false, true, "", "请输入金额。", nullptr},
    {"empty allowed passes the length check", TKwEditKind::keString, 0, 0, true, true, 0, 3, 0, true, true, "", "", ""},
    {"quote refused", TKwEditKind::keString, 0, 0, true, true, 0, 0, 0, true, false, "a'b", "金额不能含有SQL关键字: [']",
     nullptr},
    {"exact length", TKwEditKind::keString, 0, 0, true, true, 0, 6, 6, true, true, "12345", "金额长度应该为6位。", nullptr},
    {"length range", TKwEditKind::keString, 0, 0, true, true, 0, 6, 8, true, true, "12345", "金额长度应该为6~8位。",
     nullptr},
};

// One edit serves all rows, so each row sets every property again and nothing of the row before
// may decide its result.
TEST_F(KwCtrlsTest, ValidateTable)
{
    // A real, active window is needed because a refused check must bring the focus back, and
    // hasFocus() is true only in the active window.
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new TKwEdit(&window);
    edit->move(0, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    BoxCatcher boxes;
    for (const ValidateCase& c : kValidateCases) {
        SCOPED_TRACE(c.name);
        // Going through keString first makes the next call a real change of kind even when the row
        // before had the same one, as most money rows do.
        edit->SetKind(TKwEditKind::keString);
        edit->SetKind(c.kind);
        edit->SetCaption(QStringLiteral("金额"));
        // A length of 0 sets no limit: the first row has 0 for both lengths and its ten digits
        // pass.
        edit->SetMaxLength(c.maxLength);
        edit->SetMinLength(c.minLength);
        edit->SetNumericPrec(c.prec);
        edit->SetMax(c.max);
        edit->SetMin(c.min);
        edit->SetMinAllow(c.minAllow);
        edit->SetMaxAllow(c.maxAllow);
        edit->AllowEmpty = c.allowEmpty;
        edit->AllowSQLWord = c.allowSqlWord;
        // The edit remembers what it has already checked. The last two rows both hold "12345"
        // under different limits, so that memory must not carry over from row to row.
        edit->ResetValidation();
        edit->setText(QString::fromUtf8(c.text));
        // The focus is parked on the other edit, so finding it on the checked edit later proves
        // that the refusal moved it there.
        other->setFocus();
        // Cleared after the focus change, so that only boxes raised by Validate() itself are
        // counted.
        boxes.Clear();
        const bool valid = edit->Validate();
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(valid, message.isEmpty());
        if (message.isEmpty()) {
            EXPECT_TRUE(boxes.texts.isEmpty());
            if (c.shown) {
                EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
            }
        } else {
            // This has to be an ASSERT, since at(0) below needs an entry. It leaves the whole
            // test, so the later rows do not run after such a failure.
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_EQ(boxes.texts.at(0), message);
            EXPECT_EQ(boxes.captions.at(0), QStringLiteral("提示"));
            EXPECT_TRUE(HasFocusSoon(edit));
            // A refusal selects the whole text, so the next key typed replaces it. For the refused
            // empty text both sides are empty and the check holds as well.
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
    }
}

TEST_F(KwCtrlsTest, ValuesStepsSignsAndTheCharacterFilter)
{
    // These edits are never shown. QTest delivers the keys straight to the widget, so neither
    // focus nor an active window is needed.
    TKwEdit edit;
    edit.SetKind(TKwEditKind::keInteger);
    // The commas are skipped when the number is read. The limit is two billion inclusive, which
    // lies below the largest 32-bit int (2,147,483,647): one more throws, the limit itself is
    // returned.
    edit.setText(QStringLiteral("2,000,000,001"));
    EXPECT_EQ(testing_support::ErrorOf([&] { (void)edit.GetAsInteger(); }), QStringLiteral("字符串数值溢出，超过20亿。"));
    edit.setText(QStringLiteral("2,000,000,000"));
    EXPECT_EQ(edit.GetAsInteger(), 2000000000);

    // An unchanged number is not checked again, only shown again.
    TKwEdit money;
    money.SetKind(TKwEditKind::keCurrency);
    money.CommaUsed = true;
    int checks = 0;
    // The handler leaves its flag alone, so the check goes on to pass; it only counts how often a
    // real check runs.
    money.OnValidate = [&](QWidget*, bool&) { ++checks; };
    money.setText(QStringLiteral("1000"));
    EXPECT_TRUE(money.Validate());
    EXPECT_EQ(money.text(), QStringLiteral("1,000.00"));
    money.setText(QStringLiteral("1000"));
    EXPECT_TRUE(money.Validate());
    // The text went from 1000 to 1,000.00 and was then set to 1000 again. The second Validate()
    // restored the display form without calling the handler, so the count stays at one.
    EXPECT_EQ(checks, 1);

    TKwEdit numeric;
    numeric.SetKind(TKwEditKind::keNumeric);
    numeric.SetNumericPrec(2);
    numeric.setText(QStringLiteral("1.23"));
    // Position 4 is behind the last digit of "1.23", where a further digit would be the third
    // decimal with a precision of 2.
    numeric.setCursorPosition(4);
    QTest::keyClicks(&numeric, QStringLiteral("4"));
    EXPECT_EQ(numeric.text(), QStringLiteral("1.23")) << "a third decimal is dropped";
    // At position 0 the same kind of key lengthens the whole part, which the precision does not
    // limit, so the 5 is taken.
    numeric.setCursorPosition(0);
    QTest::keyClicks(&numeric, QStringLiteral("5"));
    EXPECT_EQ(numeric.text(), QStringLiteral("51.23"));
    // The filter drops both keys: a letter has no place in a number, and the text already holds
    // its decimal point.
    QTest::keyClicks(&numeric, QStringLiteral("x."));
    EXPECT_EQ(numeric.text(), QStringLiteral("51.23"));

    numeric.DifferUnit = 0.01;
    numeric.setText(QStringLiteral("1.00"));
    // The cursor goes to the end, with nothing selected, because the place decides what the key
    // means: behind a number, plus adds one DifferUnit (1.00 + 0.01 = 1.01), while at the start it
    // would be typed as a sign.
    numeric.end(false);
    QTest::keyClicks(&numeric, QStringLiteral("+"));
    EXPECT_EQ(numeric.text(), QStringLiteral("1.01"));
    numeric.clear();
    QTest::keyClicks(&numeric, QStringLiteral("-"));
    EXPECT_EQ(numeric.text(), QStringLiteral("-")) << "at the start of an empty text the key types a sign";

    TKwEdit plus;
    plus.SetKind(TKwEditKind::keInteger);
    plus.setText(QStringLiteral("5"));
    plus.SetShowPlusFlag(true);
    EXPECT_EQ(plus.text(), QStringLiteral("+5"));
    // A negative number keeps its own sign; the flag puts a plus only before a positive one.
    plus.setText(QStringLiteral("-5"));
    plus.SetShowPlusFlag(true);
    EXPECT_EQ(plus.text(), QStringLiteral("-5"));
    // A number field switches the input method off, so no text can be composed into it; an edit of
    // the default kind below keeps it on.
    EXPECT_FALSE(plus.testAttribute(Qt::WA_InputMethodEnabled));
    TKwEdit text;
    EXPECT_TRUE(text.testAttribute(Qt::WA_InputMethodEnabled));
}

// The form of the walk: code, name, a frame of two fields, OK and Cancel.
struct EntryForm {
    // The form owns all the controls through their Qt parents, so the pointers below are valid as
    // long as this struct lives and must not be deleted.
    TKwCtrlForm form;
    TKwEdit* code;
    TKwEdit* name;
    TFrame* frame;
    TKwEdit* inFrame1;
    TKwEdit* inFrame2;
    TKwComboBox* side;
    TKwButton* ok;
    TKwButton* cancel;
    // The handlers set in the constructor capture this and raise these counters, so an EntryForm
    // has to stay where it was built.
    int codeChecks = 0, nameChecks = 0;

    // The constructor shows and activates the form but does not wait for it. Each test first waits
    // for the active window, because focus changes before that would prove nothing.
    EntryForm()
    {
        auto* layout = new QVBoxLayout(form.Client());
        code = new TKwEdit(form.Client());
        code->setObjectName(QStringLiteral("edtCode"));
        code->SetCaption(QStringLiteral("代码"));
        // This makes the form invalid from the start: code is empty and refuses to be empty, so
        // entering a later field has something to stop at.
        code->AllowEmpty = false;
        code->OnValidate = [this](QWidget*, bool&) { ++codeChecks; };
        name = new TKwEdit(form.Client());
        name->setObjectName(QStringLiteral("edtName"));
        name->SetCaption(QStringLiteral("名称"));
        name->OnValidate = [this](QWidget*, bool&) { ++nameChecks; };
        frame = new TFrame(form.Client());
        auto* fl = new QVBoxLayout(frame);
        inFrame1 = new TKwEdit(frame);
        inFrame1->SetCaption(QStringLiteral("价格"));
        // In this mode, entering a field looks only at the earlier fields of the same frame. The
        // empty code outside does not stop it, whereas name, side and OK are held back by it.
        inFrame1->SetZEditMode(TKwEditMode::emValidFrame);
        inFrame2 = new TKwEdit(frame);
        inFrame2->SetZEditMode(TKwEditMode::emValidFrame);
        fl->addWidget(inFrame1);
        fl->addWidget(inFrame2);
        side = new TKwComboBox(form.Client());
        side->addItems({QStringLiteral("1|买入"), QStringLiteral("2|卖出")});
        ok = new TKwButton(QStringLiteral("确定"), form.Client());
        // The result decides how a press is treated: the mrOk button is entered like a field and
        // checks the others first, while the mrCancel button below goes through although code is
        // invalid.
        ok->SetModalResult(mrOk);
        cancel = new TKwButton(QStringLiteral("取消"), form.Client());
        cancel->SetModalResult(mrCancel);
        // The layout follows the order of creation, which is also Qt's default tab order, so first
        // and later mean the same on screen and in the walk. The list's type is spelled out
        // because the pointers have different types and none could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{code, name, frame, side, ok, cancel})
            layout->addWidget(w);
        form.SetClientSize(300, 260);
        form.show();
        form.activateWindow();
    }
};

// The steps build on one another on one form: code stays empty up to the last part, and the
// counters and click spies add up over the whole test.
TEST_F(KwCtrlsTest, EnteringALaterFieldStopsAtTheFirstInvalidOne)
{
    EntryForm f;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.form));
    BoxCatcher boxes;
    f.code->setFocus();
    // Tab tries to enter name. The walk meets the empty code before it, shows its message and puts
    // the focus back.
    QTest::keyClick(f.code, Qt::Key_Tab);
    EXPECT_TRUE(HasFocusSoon(f.code));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("请输入代码。")});

    boxes.Clear();
    // Entering by mouse has to be refused in the same way as entering by Tab, and again with
    // exactly one message.
    QTest::mouseClick(f.side, Qt::LeftButton);
    EXPECT_TRUE(HasFocusSoon(f.code));
    EXPECT_EQ(boxes.texts.size(), 1);

    boxes.Clear();
    // The spies live to the end of the test, so the later counts for OK are totals and not counts
    // for one step.
    QSignalSpy okClicks(f.ok, &QPushButton::clicked);
    QSignalSpy cancelClicks(f.cancel, &QPushButton::clicked);
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(okClicks.count(), 0) << "a refused entry swallows the press";
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(HasFocusSoon(f.code));
    boxes.Clear();
    QTest::mouseClick(f.cancel, Qt::LeftButton);
    EXPECT_EQ(cancelClicks.count(), 1);
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Inside the frame only the frame's fields count.
    boxes.Clear();
    f.inFrame1->setText(QStringLiteral("x"));
    f.inFrame1->AllowSQLWord = false;
    // The quote alone counts as a forbidden SQL word. It is set after AllowSQLWord is switched
    // off, so the check meets it under the new rule.
    f.inFrame1->setText(QStringLiteral("'"));
    // setFocus() runs the check before it returns, which is why the message can be compared on the
    // next line without waiting.
    f.inFrame2->setFocus();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("价格不能含有SQL关键字: [']")});
    EXPECT_TRUE(HasFocusSoon(f.inFrame1));
    // The frame is now valid while code is still empty, so only the frame rule can explain that
    // the next entry succeeds.
    f.inFrame1->setText(QStringLiteral("10"));
    boxes.Clear();
    f.inFrame2->setFocus();
    EXPECT_TRUE(HasFocusSoon(f.inFrame2)) << "the invalid code lies outside the frame";
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Valid fields are checked once; entering again runs no check.
    f.code->setText(QStringLiteral("600000"));
    f.code->setFocus();
    // Return moves on to the next field as Tab does, and the walk checks code on the way.
    QTest::keyClick(f.code, Qt::Key_Return);
    EXPECT_TRUE(HasFocusSoon(f.name));
    // One call in all, although code was refused several times above: the handler is not called
    // when the built-in check for an empty text has already failed.
    EXPECT_EQ(f.codeChecks, 1);
    f.side->setFocus();
    EXPECT_TRUE(HasFocusSoon(f.side));
    EXPECT_EQ(f.codeChecks, 1);
    // Entering side walks over code and name. Code has not changed since its check and is passed,
    // while name gets its first and only call here.
    EXPECT_EQ(f.nameChecks, 1);
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(okClicks.count(), 1);
    // The click has left the button with the focus, so a space presses it: one click from the
    // mouse and one from the key make two.
    QTest::keyClick(f.ok, Qt::Key_Space);
    EXPECT_EQ(okClicks.count(), 2) << "after a click the keyboard presses the button too";
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// MDI children are forms of their own: a walk stays inside the child it enters, and a field
// that gets the focus because its window came to the front (another one shown, closed or
// clicked away from) is not entered, so nothing is validated on the way.
TEST_F(KwCtrlsTest, TheWalkStaysInsideItsMdiChildAndSkipsAWindowComingBack)
{
    QMdiArea area;
    area.resize(600, 400);
    // Only a bundle of pointers. The widgets belong to the MDI area through their subwindows and
    // go away with it.
    struct Child {
        QWidget* form;
        TKwEdit* code;
        TKwEdit* amount;
    };
    const auto child = [&area](const QString& name) {
        // The form starts without a parent; addSubWindow() below wraps it in a QMdiSubWindow,
        // which takes ownership. That is why parentWidget() is later the subwindow.
        auto* form = new QWidget;
        form->setObjectName(name);
        auto* layout = new QVBoxLayout(form);
        auto* code = new TKwEdit(form);
        // The window's name goes into the caption, so a message tells which child raised it.
        code->SetCaption(name + QStringLiteral("代码"));
        code->AllowEmpty = false;
        auto* amount = new TKwEdit(form);
        layout->addWidget(code);
        layout->addWidget(amount);
        QMdiSubWindow* sub = area.addSubWindow(form);
        sub->show();
        return Child{form, code, amount};
    };
    area.show();
    area.activateWindow();
    // The area must be active before the children are added, since focus inside a child counts
    // only in an active top-level window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    Child a = child(QStringLiteral("甲"));
    // The second child is added and shown last, so it is the one in front when the checks start.
    Child b = child(QStringLiteral("乙"));
    for (QWidget* w : TabOrderList(b.amount))
        EXPECT_TRUE(IsControlWithin(b.form->parentWidget(), w)) << "a stop of the other child";
    // Without this an empty list would let the loop above pass with nothing checked.
    EXPECT_TRUE(TabOrderList(b.amount).contains(b.code));
    BoxCatcher boxes;

    // The second child is valid and the first one's code is still empty, so a walk that crossed
    // the border between the windows would show a box here.
    b.code->setText(QStringLiteral("600000"));
    b.amount->setFocus();
    EXPECT_TRUE(HasFocusSoon(b.amount));
    EXPECT_TRUE(boxes.texts.isEmpty()) << "甲's empty code lies in another window";

    // Each case prepares where the focus was before the second child gets it back, the only thing
    // that differs between the two runs.
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"from a field of the other window", [&] { a.amount->setFocus(); }},
        {"after the focus was cleared",
         [&] {
             a.amount->setFocus();
             a.amount->clearFocus();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With its code empty, a walk inside this child would have to raise a box, so an empty
        // list below means that no walk took place.
        b.code->clear();
        c.before();
        // Pending activation events are handled first, so they cannot move the focus or raise a
        // box in the middle of the measured step.
        QApplication::processEvents();
        boxes.Clear();
        b.amount->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(HasFocusSoon(b.amount));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    // Within the window the walk runs as ever.
    boxes.Clear();
    // Now the focus starts inside the same child. The same target with the same empty code is
    // refused this time, so the starting point makes the difference.
    b.code->setFocus();
    b.amount->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(HasFocusSoon(b.code));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("请输入乙代码。")});
}

// Here a field is checked when it is left, not when a later one is entered, and Esc takes back
// what was typed since it was entered.
TEST_F(KwCtrlsTest, NormalModeRefusesToBeLeftAndEscRestores)
{
    EntryForm f;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.form));
    BoxCatcher boxes;
    f.name->SetKind(TKwEditKind::keInteger);
    f.name->SetCaption(QStringLiteral("数量"));
    // Code has to be valid, or entering name below would already stop there.
    f.code->setText(QStringLiteral("1"));
    f.name->setText(QStringLiteral("5"));
    f.name->SetZEditMode(TKwEditMode::emNormal);
    // The entry happens while the text is "5"; that is the value Esc brings back after "abc" has
    // been refused.
    f.name->setFocus();
    f.name->setText(QStringLiteral("abc"));
    QTest::keyClick(f.name, Qt::Key_Tab);
    EXPECT_TRUE(HasFocusSoon(f.name));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("数量应为整数或整数已超出范围.")});
    QTest::keyClick(f.name, Qt::Key_Escape);
    EXPECT_EQ(f.name->text(), QStringLiteral("5"));
}

TEST_F(KwCtrlsTest, CompanionControls)
{
    TKwComboBox combo;
    combo.addItems({QStringLiteral("1|buy"), QStringLiteral("2|sell")});
    combo.setCurrentIndex(1);
    // An item is written as value, bar, text; the value is the part before the bar, so the second
    // item gives "2" and not its row number 1.
    EXPECT_EQ(combo.GetValue(), QStringLiteral("2"));
    EXPECT_EQ(combo.GetAsInteger(), 2);
    combo.SetValue(QStringLiteral("9"));
    // A value that no item carries clears the selection instead of keeping the old one.
    EXPECT_EQ(combo.currentIndex(), -1);

    TKwCheckListBox list;
    // The values overlap on purpose: "12" contains both "1" and "2", so setting it must tick only
    // the row whose whole value matches.
    list.SetItems({QStringLiteral("1|一"), QStringLiteral("12|十二"), QStringLiteral("2|二")});
    list.SetChecked(0, true);
    list.SetChecked(2, true);
    EXPECT_EQ(list.AsString(), QStringLiteral("1|2"));
    list.SetAsString(QStringLiteral("12"));
    EXPECT_EQ(list.AsString(), QStringLiteral("12"));
    // Setting the string replaces the ticks: rows 0 and 2 are ticked and the 12 from before is
    // cleared.
    list.SetAsString(QStringLiteral("1|2"));
    EXPECT_EQ(list.AsString(), QStringLiteral("1|2"));

    TKwStaticText label;
    label.SetFixHeight(20);
    // The fixed height wins over the 33 asked for here, while the width of 80 is taken as given.
    label.SetBounds(3, 4, 80, 33);
    EXPECT_EQ(label.height(), 20);
    EXPECT_EQ(label.width(), 80);

    TKwDateTimePicker picker;
    picker.setDate(QDate(2024, 3, 5));
    // The date becomes one number, year * 10000 + month * 100 + day: 20240000 + 300 + 5 =
    // 20240305.
    EXPECT_EQ(DatePickerToInteger(&picker), 20240305);
    // Once the check box is shown the picker starts as ticked, so a date that is already set stays
    // in force.
    picker.SetShowCheckbox(true);
    EXPECT_TRUE(picker.Checked());
    picker.SetChecked(false);
    EXPECT_FALSE(picker.Checked());
    int checks = 0;
    picker.OnValidate = [&](QWidget*, bool&) { ++checks; };
    EXPECT_TRUE(picker.Validate());
    EXPECT_TRUE(picker.Validate());
    EXPECT_EQ(checks, 1) << "an unchanged date is not checked again";

    TKwCheckBox box;
    int boxChecks = 0;
    // The counter is raised before it is compared: the first call gives 1 > 1, a refusal, and the
    // second 2 > 1, a pass. A refused state must not be remembered as checked, or the second call
    // would never reach the handler.
    box.OnValidate = [&](QWidget*, bool& v) { v = ++boxChecks > 1; };
    EXPECT_FALSE(box.Validate()) << "a refusal resets";
    EXPECT_TRUE(box.Validate()) << "and the same state is checked again";
    EXPECT_EQ(boxChecks, 2);

    // No control of a form without a focusable one: one round, then nothing.
    QWidget bare;
    auto* l1 = new QLabel(QStringLiteral("a"), &bare);
    bare.show();
    // The search must end after one round and return nullptr; without that stop it would circle
    // for ever in a window where nothing takes the focus.
    EXPECT_EQ(FindNextTabControl(l1, nullptr, true, false), nullptr);
}

TEST_F(KwCtrlsTest, AmountInWordsFollowsTheMoneyField)
{
    QWidget window;
    window.resize(400, 120);
    auto* other = new QLineEdit(&window);
    auto* money = new TKwEdit(&window);
    // The edit covers x 10 to 129, so right() is 129 and the words are expected at 129 + 1 + 2 =
    // 132.
    money->setGeometry(10, 40, 120, 21);
    money->SetKind(TKwEditKind::keCurrency);
    money->CommaUsed = true;
    money->SetShowBigNumber(true);
    money->setText(QStringLiteral("1,005"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Getting the focus does two things at once: it shows the amount in words and turns "1,005"
    // into "1005" for editing.
    money->setFocus();
    ASSERT_TRUE(money->BigNumberLabel());
    EXPECT_TRUE(money->BigNumberLabel()->isVisible());
    // The missing hundreds and tens of 1005 are read as a single 零, not as two.
    EXPECT_EQ(money->BigNumberLabel()->text(), QStringLiteral("壹仟零伍"));
    // The label is a child of the window and not of the edit, since a child is clipped to its
    // parent and could not be seen beside it.
    EXPECT_EQ(money->BigNumberLabel()->parentWidget(), &window);
    EXPECT_EQ(money->BigNumberLabel()->x(), money->geometry().right() + 1 + 2) << "two pixels right of the edit";
    EXPECT_EQ(money->text(), QStringLiteral("1005")) << "commas go while the field is edited";
    // End puts the cursor behind the number, so the keys are appended and do not replace a
    // selection.
    QTest::keyClick(money, Qt::Key_End);
    QTest::keyClicks(money, QStringLiteral(".5"));
    EXPECT_EQ(money->BigNumberLabel()->text(), QStringLiteral("壹仟零伍点伍"));
    // The point lies outside both edits, on the bare window. A plain QWidget takes no focus on a
    // click, so the words must go because of the press itself and not because the edit lost the
    // focus.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_FALSE(money->BigNumberLabel()->isVisible()) << "a press elsewhere puts the words away";
    money->setFocus();
    money->clear();
    // One character is typed and removed again, so the field becomes empty through editing and not
    // only through clear().
    QTest::keyClicks(money, QStringLiteral("1"));
    QTest::keyClick(money, Qt::Key_Backspace);
    EXPECT_FALSE(money->BigNumberLabel()->isVisible()) << "nothing to read";
    other->setFocus();
}

TEST_F(KwCtrlsTest, TabStopsFramesAndPagesOfTheWalk)
{
    TKwCtrlForm form;
    auto* layout = new QVBoxLayout(form.Client());
    auto* first = new TKwEdit(form.Client());
    first->SetCaption(QStringLiteral("账户"));
    first->AllowEmpty = false;
    auto* picker = new TKwDateTimePicker(form.Client());
    auto* label = new QLabel(QStringLiteral("说明"), form.Client());
    auto* pages = new TPageControl(form.Client());
    TTabSheet* page1 = pages->AddPage(QStringLiteral("基本"), QStringLiteral("tabBase"));
    TTabSheet* page2 = pages->AddPage(QStringLiteral("扩展"), QStringLiteral("tabMore"));
    auto* onPage1 = new TKwEdit(page1);
    onPage1->SetCaption(QStringLiteral("备注"));
    onPage1->AllowEmpty = false;
    auto* onPage2 = new TKwEdit(page2);
    (new QVBoxLayout(page1))->addWidget(onPage1);
    (new QVBoxLayout(page2))->addWidget(onPage2);
    for (QWidget* w : std::initializer_list<QWidget*>{first, picker, label, pages})
        layout->addWidget(w);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // className() gives this name only if the class has its own Q_OBJECT; otherwise the name of
    // its Qt base would come back, and type selectors in a style sheet would not match.
    EXPECT_EQ(QString::fromLatin1(pages->metaObject()->className()), QStringLiteral("TPageControl"));
    EXPECT_EQ(pages->Pages(1), page2);
    EXPECT_EQ(FindParentFrame(label), nullptr) << "a label is a QFrame, not a TFrame";
    EXPECT_TRUE(IsControlWithin(pages, onPage2));
    // The third argument gives the direction: true finds the stop after the given one, and false,
    // on the next line, the one before it.
    EXPECT_EQ(FindNextTabControl(first, first, true, true), picker) << "the picker is one stop, not its inner edit";
    EXPECT_EQ(FindNextTabControl(first, picker, false, true), first);

    // A field on a hidden page takes no focus, so the walk passes it.
    first->setText(QStringLiteral("8001"));
    // With the second page in front, the field on the first page is empty, refuses to be empty and
    // comes earlier in the order, but is hidden and so must not stop the entry.
    pages->setCurrentWidget(page2);
    BoxCatcher boxes;
    onPage2->setFocus();
    EXPECT_TRUE(HasFocusSoon(onPage2));
    EXPECT_TRUE(boxes.texts.isEmpty());
    pages->setCurrentWidget(page1);
    // Back on the first page both fields are empty. The walk has to name the earlier one, with one
    // message, although the entered field is invalid too.
    first->setFocus();
    first->clear();
    onPage1->setFocus();
    EXPECT_TRUE(HasFocusSoon(first));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("请输入账户。")});

    // The overlay's hue is one per nesting level and repeats every six.
    EXPECT_NE(LevelColor(first), LevelColor(onPage1));
    QWidget* deep = form.Client();
    QList<QWidget*> chain;
    // Each new widget is the child of the one before, so the seven stand on seven successive
    // levels and the first and last are six apart.
    for (int i = 0; i < 7; ++i)
        chain << (deep = new QWidget(deep));
    EXPECT_EQ(LevelColor(chain.at(0)), LevelColor(chain.at(6)));
}

}  // namespace

// A caption that left blanks for an editor shows the editor between its words, in the row's
// order, and its last words still tick the box; other captions stay as they were.
TEST_F(KwCtrlsTest, EditorStandsInTheCaptionsBlanks)
{
    // A gap is a run of several blanks, three at the least in these rows; the single blank in
    // "自动刷新 频率" belongs to the words and stays. Blanks at the end with no words behind them are
    // removed and give no second label.
    const struct {
        const char* caption;
        const char* box;
        const char* after;  // nullptr: nothing after the editor
    } cases[] = {
        {"自动刷新 频率        秒", "自动刷新 频率", "秒"},
        {"自动刷新 频率       秒", "自动刷新 频率", "秒"},
        {"每隔   分钟刷新", "每隔", "分钟刷新"},
        {"自动刷新 频率", "自动刷新 频率", nullptr},
        {"刷新间隔   ", "刷新间隔", nullptr},
    };
    for (const auto& c : cases) {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* before = new QLabel(QStringLiteral("F5"), &row);
        layout->addWidget(before);
        auto* box = new TKwCheckBox(QString::fromUtf8(c.caption), &row);
        // The name must be set before the placement, because the label for the last words is named
        // after the box: chkAuto gives chkAutoUnit.
        box->setObjectName(QStringLiteral("chkAuto"));
        layout->addWidget(box);
        // The spin box is not added to the layout here; putting it in, right behind the check box,
        // is part of what PlaceInCaptionGap has to do.
        auto* spin = new QSpinBox(&row);
        PlaceInCaptionGap(box, spin, layout);
        row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.box)) << c.caption;
        // right() is the last pixel inside a widget, so even two that touch satisfy the strict
        // comparison, while any overlap fails it.
        EXPECT_LT(before->geometry().right(), box->geometry().left()) << c.caption;
        EXPECT_LT(box->geometry().right(), spin->geometry().left()) << c.caption;
        auto* unit = row.findChild<QLabel*>(QStringLiteral("chkAutoUnit"));
        if (!c.after) {
            EXPECT_EQ(unit, nullptr) << c.caption;
            continue;
        }
        ASSERT_NE(unit, nullptr) << c.caption;
        EXPECT_EQ(unit->text(), QString::fromUtf8(c.after));
        EXPECT_LT(spin->geometry().right(), unit->geometry().left()) << c.caption;
        QTest::mouseClick(unit, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked()) << "a click on \"" << c.after << "\" ticks the box";
        // The box is ticked at this point, so a click that still got through would untick it.
        box->setEnabled(false);
        QTest::mouseClick(unit, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked()) << "a disabled box stays as it is";
    }
}

// The search edit's clear button: the skin's picture, or only a border when the skin has none;
// a click empties the text either way.
TEST(SearchCodeEdit, TheClearButtonShowsTheSkinsPictureOrABareBorderAndEmptiesTheText)
{
    // A plain TEST and not the fixture, because the fixture always brings a skin and the second
    // round has to run without one.
    for (const bool skinned : {true, false}) {
        SCOPED_TRACE(skinned ? "with the skin" : "without the skin");
        // a program folder of its own, holding the skin library or not
        std::unique_ptr<ProbeSkin> skin(skinned ? new ProbeSkin : nullptr);
        // Exactly one of the two guards exists in each round. Both are made before the edit and
        // destroyed after it, so the edit sees the same program folder for its whole life.
        std::unique_ptr<testing_support::ScopedProgramDir> bare(skinned ? nullptr : new testing_support::ScopedProgramDir);
        TBcSearchCodeEdit edit;
        edit.resize(120, 20);
        edit.show();
        auto* clear = edit.findChild<QToolButton*>();
        ASSERT_TRUE(clear);
        EXPECT_EQ(!clear->icon().isNull(), skinned);
        EXPECT_TRUE(clear->text().isEmpty()) << "no stand-in character";
        // With autoRaise a tool button draws its border only under the mouse. With the picture the
        // button lies flat; without it the border is all there is to see.
        EXPECT_EQ(clear->autoRaise(), skinned) << "a border shows only without the picture";
        edit.setText(QStringLiteral("600"));
        QTest::mouseClick(clear, Qt::LeftButton);
        EXPECT_TRUE(edit.text().isEmpty());
    }
}

// The business-special window on the demo desk's back office: the buttons by right and by
// row, the refusals of the edit dialog against the system defaults (amounts as stored, price
// ratios as percentages), a price ratio's round trip through the review, and the back office
// refusing what the window hides.

#include "instructions/fixedincome/businessspecialset.h"
#include "instructions/fixedincome/editbusinessspecial.h"
#include "instructions/fixedincome/querydeskspecial.h"

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/tests/pickerfixture.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include "framework/ui/controls/kwcheckcombox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableView>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using instructions::TBusinessSpecialSetForm;
using instructions::TEditBusinessSpecialForm;
using testing_support::AnswerBoxes;
using testing_support::WhenModal;

// The first line of the next box's text, which is then closed.
void ExpectMessage(QString* into)
{
    // The handler is set up before the refusing call, because a modal box holds that call until
    // something closes it. The lambda keeps only the pointer, so the caller's string has to
    // outlive the box.
    WhenModal([into](QWidget* box) {
        *into = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        // Without this the validation or OK under test would not return, since it waits inside the
        // box's own event loop.
        testing_support::CloseBox(box);
    });
}

// Tests run as operator 1 unless they call As() again. Windows and dialogs are handed out as
// unique_ptr locals of the test body, so they are destroyed before the base fixture tears down the
// back office they talk to.
class BusinessSpecialWindow : public picker_testing::CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // A fatal assertion in a called function returns from that function only. The flag is
        // therefore asked here, before a login is tried on a half-built fixture.
        if (HasFatalFailure())
            return;
        As(1);
    }
    // Changes the acting operator on both sides: the client's login, then the back office's
    // binding of the fixture's user to the same number. The cached rights, operators and
    // dictionary are reloaded last, so call this before opening the window whose buttons are to
    // follow the new operator.
    void As(int op)
    {
        LoginAs(QByteArray::number(op).constData());
        ASSERT_GT(bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), op), 0);
        RefreshMemStore(QStringLiteral("topmenurights,toperator,tdictionary"));
    }
    // Reads the back office's own tables instead of the window's query, so an expectation does not
    // lean on the code it tests. The guard holds the database lock until the value has been turned
    // into text; counts are therefore compared as strings such as "12".
    QString Db(const QString& sql)
    {
        auto guard = bo_.office().database().lock();
        return bo_.office().database().scalar(sql).toString();
    }
    std::unique_ptr<TBusinessSpecialSetForm> Open()
    {
        auto w = std::make_unique<TBusinessSpecialSetForm>();
        // The window is shown because isVisible() on a button is false as long as its window is
        // hidden, whatever the rights say.
        w->show();
        return w;
    }
    // The row of market and control type of the company (-1 the default).
    static bool Select(TBusinessSpecialSetForm& w, const char* Market, const char* Control, int Company)
    {
        // Walks the window's own query and returns from inside the loop, which leaves the cursor
        // on the match; buttons and deletion then act on that row. The stock type is not compared,
        // so the first of several rows with the same market, control type and company wins.
        TKWQuery* q = w.queryInfo;
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("c_market_no")).AsString() == QLatin1String(Market) &&
                q->FieldByName(QStringLiteral("c_control_type")).AsString() == QLatin1String(Control) &&
                q->FieldByName(QStringLiteral("l_company_no")).AsInteger() == Company)
                return true;
        // After a miss the cursor stands at the end of the query, which is why the callers assert
        // the result before they go on.
        return false;
    }
    // An add dialog with the key chosen as a user does, class first.
    static std::unique_ptr<TEditBusinessSpecialForm> AddDialog(const char* Market, const char* Type, const char* Control)
    {
        auto d = std::make_unique<TEditBusinessSpecialForm>();
        d->Mode = 1;
        d->bcBusinClass->SetValue(QStringLiteral("E"));
        d->bcmrkt->SetValue(QString::fromLatin1(Market));
        d->bcstcktyp->SetValue(QString::fromLatin1(Type));
        d->fmDicControlType->SetValue(QString::fromLatin1(Control));
        // The dialog comes back neither shown nor executed. A test calls its methods directly,
        // asks isVisibleTo() about controls, and has to call show() itself if it wants to look at
        // isVisible().
        return d;
    }
};

// Goes through the shared library as the shell would: the library is loaded from the directory of
// the test program and the entry is looked up by its plain name, which works only while the
// function is exported with C linkage.
TEST_F(BusinessSpecialWindow, TheExportOpensTheList)
{
    void* lib = dlopen(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/libinstrdesk.so")).toLocal8Bit().constData(),
        RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Opener = void* (*)(const char16_t*, const char16_t*, char16_t*, int);
    // The cast hides the signature from the compiler, so the alias above has to be kept in step
    // with the exported function by hand.
    auto open = reinterpret_cast<Opener>(dlsym(lib, "SetBusinessSpecial"));
    ASSERT_NE(open, nullptr);
    // The buffer starts with a letter on purpose. Had it started with zero, the check for a
    // cleared error text would pass even if the function never touched it.
    char16_t error[64] = {u'x', 0};
    std::unique_ptr<QWidget> w(static_cast<QWidget*>(open(u"9090", u"", error, 64)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(error[0], 0) << "the error text is cleared";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("特殊业务"));
    // The widget goes before the library is closed, because its destructor may run code that lives
    // in the library and would be unmapped afterwards.
    w.reset();
    dlclose(lib);
}

// Defaults and the company's row listed with their texts; modify and delete only on the
// company's row; without the right neither add, modify nor delete shows.
TEST_F(BusinessSpecialWindow, ButtonsFollowTheRightAndTheRow)
{
    // Operators 1 and 5 hold the right and operator 2 does not. Company -1 marks a default row:
    // there the buttons are visible but disabled, as in the first case, while the row of company 1
    // enables them in the second.
    struct Case {
        int op;
        const char* market;
        const char* control;
        int company;
        bool visible, change;
    } cases[] = {
        {1, "1", "1", -1, true, false}, {1, "1", "1", 1, true, true},   {5, "2", "2", -1, true, false},
        {5, "1", "1", 1, true, true},   {2, "1", "1", 1, false, false},
    };
    for (const Case& c : cases) {
        As(c.op);
        auto w = Open();
        ASSERT_EQ(QString::number(w->queryInfo->RecordCount()),
                  Db("select count(*) from tbusinessspecial where l_company_no in (-1, 1)"))
            << "the defaults and the company's rows";
        ASSERT_TRUE(Select(*w, c.market, c.control, c.company));
        EXPECT_EQ(w->btnAdd->isVisible(), c.visible) << c.op;
        EXPECT_EQ(w->btnUpdate->isVisible(), c.visible) << c.op;
        EXPECT_EQ(w->btnDelete->isVisible(), c.visible) << c.op;
        // Whether a hidden button is enabled makes no difference to the user, so that state is
        // left open for the operator without the right.
        if (c.visible) {
            EXPECT_EQ(w->btnUpdate->isEnabled(), c.change) << c.op << "/" << c.company;
            EXPECT_EQ(w->btnDelete->isEnabled(), c.change) << c.op << "/" << c.company;
        }
    }
    // The stored fraction 0.05 stays "0.05" in the list, unlike in the edit dialog, which shows 5:
    // the function is given only the field, the value and the "1" below, and not the row's control
    // type. With that "1", company "1" reads 是 and "-1" reads 否.
    struct Text {
        const char* field;
        const char* value;
        const char* shown;
    } texts[] = {
        {"c_busin_class", "E", "大宗交易"},  {"c_entrust_direction", "!", "不区分方向"}, {"c_control_type", "1", "数量控制"},
        {"c_control_type", "2", "价格比例"}, {"c_control_type", "3", "金额控制"},        {"c_control_type", "", ""},
        {"en_uplimit", "10000", "10,000"},   {"en_downlimit", "0.05", "0.05"},           {"l_company_no", "-1", "否"},
        {"l_company_no", "1", "是"},
    };
    for (const Text& t : texts)
        EXPECT_EQ(TBusinessSpecialSetForm::DisplayText(QString::fromLatin1(t.field), QString::fromLatin1(t.value),
                                                       QStringLiteral("1")),
                  QString::fromUtf8(t.shown))
            << t.field << "=" << t.value;
}

// The condition dialog offers the bulk-trade class only and "any direction" first, the three
// control types once the class is chosen; its choice narrows the list inside the company's limit.
TEST_F(BusinessSpecialWindow, TheConditionsNarrowTheList)
{
    auto w = Open();
    // Assertions in the handler run only if the dialog appears, and a fatal one leaves just the
    // lambda. The flag, read after the click, tells a passed handler from one that never ran.
    bool seen = false;
    WhenModal([&](QWidget* m) {
        auto* d = qobject_cast<instructions::TQuerydeskSpecialForm*>(m);
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("特殊业务查询"));
        ASSERT_EQ(d->bcBusinClass->Items().size(), 1);
        EXPECT_TRUE(d->bcBusinClass->Items().at(0).startsWith(QStringLiteral("E|")));
        ASSERT_FALSE(d->bcentrustdirection->Items().isEmpty());
        EXPECT_EQ(d->bcentrustdirection->Items().at(0), QStringLiteral("!|不区分方向"));
        EXPECT_TRUE(d->fmDicControlType->Items().isEmpty()) << "no class, no control types";
        d->bcBusinClass->SetValue(QStringLiteral("E"));
        EXPECT_EQ(d->fmDicControlType->Items().size(), 3);
        d->fmDicControlType->SetCheckedValues(QStringLiteral("2"));
        d->btnOk->click();
    });
    w->btnQuery->click();
    EXPECT_TRUE(seen);
    // Three stock types on two exchanges make 6. The company's own row has control type 1 and
    // drops out here; it comes back in the second query, where 12 defaults and 1 own row make 13.
    EXPECT_EQ(w->queryInfo->RecordCount(), 6) << "the price-ratio defaults of shares, bonds and funds on both exchanges";
    WhenModal([&](QWidget* m) {
        auto* d = qobject_cast<instructions::TQuerydeskSpecialForm*>(m);
        ASSERT_NE(d, nullptr);
        // Clearing first makes sure the control type ticked in the first round cannot narrow the
        // second result, whether or not the dialog remembers it.
        d->btnClear->click();
        d->bcBusinClass->SetValue(QStringLiteral("E"));
        d->btnOk->click();
    });
    w->btnQuery->click();
    EXPECT_EQ(w->queryInfo->RecordCount(), 13) << "class E: twelve defaults and the company's row";
}

// Stock type "1" has no default row on market "1" for the quantity control, while type "0", used
// by the next test, has one. AddDialog() leaves the direction alone, so the "!" found here was set
// by the dialog itself.
TEST_F(BusinessSpecialWindow, AKeyWithoutDefaultIsRefusedAtTheControlType)
{
    auto d = AddDialog("1", "1", "1");
    EXPECT_EQ(d->bcentrustdirection->GetValue(), QStringLiteral("!")) << "a bulk-trade bound holds for any direction";
    QString text;
    ExpectMessage(&text);
    EXPECT_FALSE(d->ValidateControlType());
    EXPECT_EQ(text, QStringLiteral("获取系统默认上下限错误，请联系管理员。"));
}

// Amounts against 100..10000 as stored; price ratios (0.05..0.1 stored) as the percentages the
// dialog shows, 5..10.
TEST_F(BusinessSpecialWindow, LimitsStayInsideTheDefaults)
{
    struct Case {
        const char* control;
        const char* up;
        const char* down;
        const char* refusal;  // empty: both accepted
    } cases[] = {
        {"1", "20000", "", "最大值不能大于系统默认最大值，可取区间(100 , 10000)"},
        {"1", "9000", "50", "下限不能小于系统默认下限，可取区间(100 , 10000)"},
        {"1", "9000", "9500", "上限不能小于下限!"},
        {"1", "10000", "100", ""},
        {"2", "12", "", "最大值不能大于系统默认最大值，可取区间(5 , 10)"},
        {"2", "8", "4", "下限不能小于系统默认下限，可取区间(5 , 10)"},
        {"2", "10", "5", ""},
    };
    for (const Case& c : cases) {
        // The dialog is built anew for each case, so bounds loaded for one control type cannot
        // leak into the next.
        auto d = AddDialog("1", "0", c.control);
        EXPECT_EQ(d->txtUpLimit->isVisibleTo(d.get()), QLatin1String(c.control) == QLatin1String("2"));
        // This has to come first: it looks up the default row whose bounds the two limit checks
        // below compare with.
        ASSERT_TRUE(d->ValidateControlType()) << "the default row is found";
        d->edtUpLimit->setText(QString::fromLatin1(c.up));
        d->edtDownLimit->setText(QString::fromLatin1(c.down));
        QString text;
        // A handler is set up only when a refusal is expected; otherwise it would be left waiting
        // for a box that does not come.
        if (*c.refusal)
            ExpectMessage(&text);
        // The lower limit is asked only if the upper one passed, so a case shows at most one
        // message. For control type 2 with 8 and 4, 8 lies within 5..10 and passes, then 4 is
        // refused for being below 5.
        const bool ok = d->ValidateUpLimit() && d->ValidateDownLimit();
        EXPECT_EQ(ok, !*c.refusal) << c.control << " " << c.up << ".." << c.down;
        EXPECT_EQ(text, QString::fromUtf8(c.refusal));
    }
}

// A missing field refuses before anything is converted; the second OK stores the percentages
// as fractions once, into the review copy.
TEST_F(BusinessSpecialWindow, OkRefusesAMissingFieldThenStoresTheRatioOnce)
{
    // The seeded company row is removed so that the count of 0 at the end shows that the accepted
    // entry did not reach the live table.
    bo_.exec(QStringLiteral("delete from tbusinessspecial where l_company_no = 1"));
    auto d = AddDialog("2", "0", "2");
    d->edtcompany->SetValueText(QStringLiteral("1"));
    d->TableName = QStringLiteral("TBUSINESSSPECIAL");
    d->edtUpLimit->setText(QStringLiteral("8"));
    d->edtDownLimit->setText(QStringLiteral("6"));
    // The dialog had set "!" by itself, so the direction has to be emptied to provoke the refusal.
    d->bcentrustdirection->SetValue(QString());
    QString text;
    ExpectMessage(&text);
    d->btnOkClick();
    EXPECT_EQ(text, QStringLiteral("请选择委托方向!"));
    // If the conversion ran before the check of required fields, the edits would now read 0.08 and
    // 0.06, and the next OK would divide those again.
    EXPECT_EQ(d->edtUpLimit->text(), QStringLiteral("8"));
    EXPECT_EQ(d->edtDownLimit->text(), QStringLiteral("6"));
    EXPECT_EQ(Db("select count(*) from tbusinessspecialchk"), QStringLiteral("0"));

    d->bcentrustdirection->SetValue(QStringLiteral("!"));
    d->btnOkClick();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // 8 and 6 percent are stored as 0.08 and 0.06; divided twice they would be 0.0008 and 0.0006.
    // Input flag 1 stands for an added row, where the modify test below expects 3.
    EXPECT_EQ(Db("select en_uplimit || '/' || en_downlimit || '/' || c_input_flag || '/' || l_company_no from "
                 "tbusinessspecialchk"),
              QStringLiteral("0.08/0.06/1/1"));
    EXPECT_EQ(Db("select count(*) from tbusinessspecial where l_company_no = 1"), QStringLiteral("0")) << "waits for review";
}

// A ratio stored as 0.05 shows 5, is modified by admin and reviewed by chenjie: 0.05 and the
// new 0.09 come back as fractions.
TEST_F(BusinessSpecialWindow, APriceRatioRoundTripsThroughTheReview)
{
    // The row is written straight into the live table, past the dialog and its checking step, so
    // the first reading of 0.05 as 5 is tested on a value the dialog did not store.
    bo_.exec(QStringLiteral("insert into tbusinessspecial (l_company_no, c_busin_class, c_market_no, c_stock_type, "
                            "c_control_type, c_entrust_direction, en_uplimit, en_downlimit) values "
                            "(1, 'E', '2', '0', '2', '!', 0.08, 0.05)"));
    {
        auto w = Open();
        ASSERT_TRUE(Select(*w, "2", "2", 1));
        bool seen = false;
        WhenModal([&](QWidget* m) {
            auto* d = qobject_cast<TEditBusinessSpecialForm*>(m);
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("修改"));
            EXPECT_EQ(d->edtDownLimit->text(), QStringLiteral("5"));
            EXPECT_EQ(d->edtUpLimit->text(), QStringLiteral("8"));
            EXPECT_TRUE(d->txtUpLimit->isVisible());
            EXPECT_FALSE(d->bcmrkt->isEnabled()) << "the key stays";
            // Only the upper limit is typed. The lower one still has to be turned from 5 back into
            // 0.05 on saving, which the query after this block checks.
            d->edtUpLimit->setText(QStringLiteral("9"));
            d->btnOk->click();
            EXPECT_FALSE(d->isVisible());
        });
        w->btnUpdate->click();
        EXPECT_TRUE(seen);
    }
    EXPECT_EQ(Db("select en_uplimit || '/' || en_downlimit || '/' || c_input_flag from tbusinessspecialchk"),
              QStringLiteral("0.09/0.05/3"));

    // Another operator takes over for the approval. The first window is gone by now because its
    // block has ended, so the new one is opened entirely under the new login.
    As(5);
    auto w = Open();
    w->pgClient->setCurrentWidget(w->tabCheck);
    ASSERT_TRUE(w->queryChkInfo->Active());
    ASSERT_EQ(w->queryChkInfo->RecordCount(), 1);
    EXPECT_EQ(w->queryChkInfo->FieldByName(QStringLiteral("VC_INPUT_FLAG")).AsString(), QStringLiteral("修改"));
    EXPECT_EQ(w->queryChkInfo->FieldByName(QStringLiteral("INPUTOPERATORNAME")).AsString(), QStringLiteral("系统管理员"));
    // The same dialog class serves modifying and approving; the title tells the two apart, and
    // approval goes through its own button.
    WhenModal([](QWidget* m) {
        auto* d = qobject_cast<TEditBusinessSpecialForm*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("复核"));
        EXPECT_EQ(d->edtUpLimit->text(), QStringLiteral("9"));
        EXPECT_EQ(d->edtDownLimit->text(), QStringLiteral("5"));
        d->btnCheckOk->click();
    });
    w->btnCheck->click();
    // Market "2" singles out the row inserted above, as the company's seeded row lies on market
    // "1".
    EXPECT_EQ(Db("select en_uplimit || '/' || en_downlimit from tbusinessspecial where l_company_no = 1 and "
                 "c_market_no = '2'"),
              QStringLiteral("0.09/0.05"));
}

// What the window hides, the back office refuses: deleting a system default.
TEST_F(BusinessSpecialWindow, TheBackOfficeKeepsTheDefaults)
{
    auto w = Open();
    ASSERT_TRUE(Select(*w, "1", "1", -1));
    QStringList seen;
    // Two boxes are expected: the question before deleting, which is answered, and then the back
    // office's refusal, found at index 1.
    AnswerBoxes(&seen, 2);
    // The slot is called directly because the button is disabled on a default row, and click()
    // does nothing on a disabled button.
    w->btnDeleteClick();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(1), QStringLiteral("只能维护本公司的特殊业务"));
    EXPECT_EQ(Db("select count(*) from tbusinessspecial where l_company_no = -1 and c_busin_class = 'E'"),
              QStringLiteral("12"));
    EXPECT_EQ(Db("select count(*) from tbusinessspecialchk"), QStringLiteral("0"));
}

// The writer holds the rules without the dialog's checks: a row of another company or of the
// defaults, a row outside its default, a key without default, a keeper without the right.
TEST_F(BusinessSpecialWindow, TheWriterRefusesWhatTheDialogWouldNotSend)
{
    struct Case {
        int op;
        const char* company;
        const char* type;
        const char* up;
        const char* down;
        const char* refusal;
    } cases[] = {
        {1, "2", "0", "9000", "200", "只能维护本公司的特殊业务"},
        {1, "-1", "0", "9000", "200", "只能维护本公司的特殊业务"},
        {1, "1", "0", "20000", "200", "上下限超出系统默认区间(100 , 10000)"},
        {1, "1", "0", "9000", "50", "上下限超出系统默认区间(100 , 10000)"},
        {1, "1", "1", "9000", "200", "获取系统默认上下限错误，请联系管理员。"},
        {2, "1", "0", "9000", "200", "没有维护"},
        {1, "1", "0", "9000", "200", ""},
    };
    for (const Case& c : cases) {
        As(c.op);
        // Market "2" keeps the accepted entry clear of the company's seeded row on market "1".
        auto d = AddDialog("2", c.type, "1");
        d->TableName = QStringLiteral("TBUSINESSSPECIAL");
        d->edtcompany->SetValueText(QString::fromLatin1(c.company));
        d->edtUpLimit->setText(QString::fromLatin1(c.up));
        d->edtDownLimit->setText(QString::fromLatin1(c.down));
        int code = 0;
        QString message;
        // Submits without the dialog's own validations, so a refusal can only come from behind it.
        // The result arrives in code, 0 for success, and the text in message.
        d->SubmitRecord(code, message);
        EXPECT_EQ(code == 0, !*c.refusal) << c.op << "/" << c.company << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusal))) << message.toStdString();
    }
    EXPECT_EQ(Db("select count(*) from tbusinessspecialchk"), QStringLiteral("1")) << "only the last one waits";
}

// Refused by the back office after the percentages became fractions, the dialog shows its
// percentages again: a second OK must not divide them twice.
TEST_F(BusinessSpecialWindow, ARefusedSaveKeepsThePercentages)
{
    As(2);
    auto d = AddDialog("2", "0", "2");
    d->TableName = QStringLiteral("TBUSINESSSPECIAL");
    d->edtcompany->SetValueText(QStringLiteral("1"));
    // Shown here because the test ends by asking isVisible(), which would be false for a dialog
    // that was never opened.
    d->show();
    d->edtUpLimit->setText(QStringLiteral("8"));
    d->edtDownLimit->setText(QStringLiteral("6"));
    QString text;
    ExpectMessage(&text);
    d->btnOkClick();
    EXPECT_TRUE(text.contains(QStringLiteral("没有维护"))) << text.toStdString();
    EXPECT_TRUE(d->isVisible());
    // The back office was sent 0.08 and 0.06. If those stayed in the edits, another OK would send
    // 0.0008 and 0.0006.
    EXPECT_EQ(d->edtUpLimit->text(), QStringLiteral("8"));
    EXPECT_EQ(d->edtDownLimit->text(), QStringLiteral("6"));
}

}  // namespace

// The exposure sets window against the demo desk: a set and two amounts entered by wangfang
// with review on, passed and refused by chenjie; nobody decides his own review, in the window
// or bypassing it; the one-amount rules; deletions; a waiting delete modified; an earlier
// day read-only; a refused write shown as a failure; the set query's number list.

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "risk/rules/frmriskopen.h"
#include "risk/rules/frmriskopeninput.h"
#include "risk/rules/tests/exposuredesk.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using risk::TfrmRiskOpen;
using testing_support::BoxText;
using testing_support::Child;
using testing_support::CloseBox;
using testing_support::WhenModal;
using testing_support::WhenModalNamed;

namespace {

// Answers the box over a dialog (or over nothing) with its first button; its text.
void AnswerBox(QString& Said, QWidget* Besides = nullptr)
{
    // The handler has to be registered before the click that opens the box, since that click does
    // not return until the box closes. Said is captured by reference, so the caller's string must
    // outlive the box.
    WhenModal(
        [&Said](QWidget* box) {
            // Just the first line of the box's text is kept: "a\nb" gives "a". The expected texts
            // in the tests are therefore first lines, and any detail below them is dropped.
            Said = BoxText(box).section(QLatin1Char('\n'), 0, 0);
            // A question is answered with yes, so the action behind it goes ahead; a box without
            // btnYes is merely closed.
            if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes")))
                yes->click();
            else
                CloseBox(box);
        },
        Besides);
}

// For buttons whose click leads straight to one box. The result stays empty if no box came up, so
// a comparison with a text also proves that a box was shown.
QString BoxOf(QPushButton* Button)
{
    QString said;
    AnswerBox(said);
    Button->click();
    return said;
}

// Returns the zero-based row of the first match, or -1. Values are compared as strings, so numeric
// keys such as "3" are passed as text.
int RowOf(TKwDataSet* List, const char* Field, const QString& Value)
{
    for (int r = 0; r < List->RecordCount(); ++r)
        if (List->ValueAt(r, List->FieldByName(QString::fromLatin1(Field)).Index()).toString() == Value)
            return r;
    return -1;
}

// Selecting in the grid is what moves the dataset's current record, on which the buttons then act.
// The function is void because ASSERT_* needs that; a failed assertion ends this helper and not
// the calling test.
void SelectRow(QTableView* Grid, TKwDataSet* List, const char* Field, const QString& Value)
{
    const int row = RowOf(List, Field, Value);
    ASSERT_GE(row, 0) << Field << "=" << Value.toStdString();
    Grid->selectRow(row);
    // RecNo counts from one and grid rows from zero: row 0 must give RecNo 1. This catches a grid
    // whose selection no longer drives its dataset.
    ASSERT_EQ(List->RecNo(), row + 1);
}

// The amount dialog filled and confirmed; the box that follows, when one is expected.
QString EnterAmount(QPushButton* Button, const QString& Layer, const QString& Amount, bool Dated, bool Box = true)
{
    QString said;
    // Registered before the click at the end, which opens the dialog. Capturing everything by
    // reference is enough, because the dialog has closed again when that click returns.
    WhenModalNamed(QStringLiteral("frmRiskOpenValueInput"), [&](QWidget* d) {
        auto* layer = Child<TKwComboBox>(d, "cbbLayerId");
        // With the layer box disabled the dialog keeps the layer it was opened with, and the Layer
        // argument has no effect.
        if (layer->isEnabled())
            layer->SetValue(Layer);
        Child<QLineEdit>(d, "edtAssetValue")->setText(Amount);
        // Dated only ticks the picker and leaves its day alone; the first test below finds
        // GetSystemDate() stored for such an amount.
        Child<TKwDateTimePicker>(d, "dtpBusinessDate")->SetChecked(Dated);
        // The box comes up while the amount dialog is still open, so its handler must be waiting
        // before btnOK is clicked. Passing d tells it apart from the dialog already on screen.
        if (Box)
            AnswerBox(said, d);
        Child<QPushButton>(d, "btnOK")->click();
    });
    Button->click();
    return said;
}

}  // namespace

class ExposureWindow : public ExposureDesk {
protected:
    // A window keeps what it learned on opening: the refused-write test relies on a right it still
    // holds after the database has dropped it. Set rights, review and extra rows before calling
    // this if the window has to know them.
    std::unique_ptr<TfrmRiskOpen> Window()
    {
        auto w = std::make_unique<TfrmRiskOpen>();
        w->show();
        return w;
    }
    // Returns the first row, or an empty string when there is none, so a missing row and an empty
    // value look alike. Queries needing several columns join them with || into one.
    static QString Scalar(const QString& sql)
    {
        const QStringList rows = Rows(sql);
        return rows.isEmpty() ? QString() : rows.first();
    }
};

TEST_F(ExposureWindow, WangfangEntersASetAndTwoAmountsWhichChenjiePassesAndRefuses)
{
    auto w = Window();
    EXPECT_FALSE(w->pgcValueClient->isTabVisible(1)) << "no review right, no review page";
    EXPECT_TRUE(w->btnShowUnchecked->isVisible());
    EXPECT_TRUE(w->btnShowUnchecked->isChecked());
    WhenModalNamed(QStringLiteral("frmRiskOpenSetInput"), [](QWidget* d) {
        Child<TKwComboBox>(d, "cbbCLayer")->SetValue(QStringLiteral("1"));
        // The name is typed with blanks around it, and the query below finds it without them, so
        // the dialog must trim it.
        Child<QLineEdit>(d, "edtName")->setText(QStringLiteral(" 债券敞口 "));
        Child<QPushButton>(d, "btnOK")->click();
    });
    w->btnAddSet->click();
    const QString serial = Scalar(QStringLiteral("select l_serial_no from triskopenset where vc_name = '债券敞口'"));
    ASSERT_EQ(serial, QStringLiteral("3")) << "the next number of SeqRiskAssetValueId";
    // Layer 1 as chosen in the dialog, and operator 4 as the one who entered the set. The set
    // itself is stored at once; only its amounts wait for review.
    EXPECT_EQ(Scalar(QStringLiteral("select c_layer || '|' || l_modify_operator from triskopenset where l_serial_no = 3")),
              QStringLiteral("1|4"));
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", serial);
    // The thousands separators are part of the test: "1,000,000.50" must be accepted and comes out
    // as 1000000.5 once the request is passed.
    EXPECT_EQ(EnterAmount(w->btnAddValue, QStringLiteral("1"), QStringLiteral("1,000,000.50"), true),
              QStringLiteral("敞口值已添加，需要复核！"));
    EXPECT_EQ(EnterAmount(w->btnAddValue, QStringLiteral("2"), QStringLiteral("2000000"), false),
              QStringLiteral("敞口值已添加，需要复核！"));
    EXPECT_TRUE(Amounts(3).isEmpty()) << "nothing live before the review";
    ASSERT_EQ(w->QryValue->RecordCount(), 2) << "the waiting rows, shown while 显示未复核 is pressed";
    // Read through the grid's model and not the dataset, so this is the text the user sees.
    EXPECT_EQ(w->ValueInfoGrid->model()
                  ->index(0, w->QryValue->FieldByName(QStringLiteral("vc_input_flag")).Index())
                  .data()
                  .toString(),
              QStringLiteral("增加"));
    // The new set has no live amounts, so with the waiting rows hidden nothing is left to list.
    w->btnShowUnchecked->setChecked(false);
    EXPECT_EQ(w->QryValue->RecordCount(), 0);
    // Operator 4's window is destroyed before the operator changes; the next one is opened under
    // operator 5 and shows the review page that was hidden above.
    w.reset();

    SwitchTo("5");
    auto c = Window();
    ASSERT_TRUE(c->pgcValueClient->isTabVisible(1));
    SelectRow(c->SetInfoGrid, c->QrySet, "l_serial_no", serial);
    c->pgcValueClient->setCurrentIndex(1);
    ASSERT_EQ(c->QryCheck->RecordCount(), 2);
    SelectRow(c->ValueCheckGrid, c->QryCheck, "l_layer_id", QStringLiteral("1"));
    EXPECT_EQ(BoxOf(c->btnCheckPass), QStringLiteral("成功复核通过增加敞口值"));
    EXPECT_EQ(c->QryCheck->RecordCount(), 1) << "decided rows leave the page";
    // The row is looked up again by its layer, because the passed row has left the list and
    // positions have shifted.
    SelectRow(c->ValueCheckGrid, c->QryCheck, "l_layer_id", QStringLiteral("2"));
    EXPECT_EQ(BoxOf(c->btnCheckRefuse), QStringLiteral("成功拒绝复核敞口值！"));
    // Each entry reads layer|amount|date. Layer 1 is now live; the refused layer 2 must leave no
    // trace here.
    EXPECT_EQ(Amounts(3), QStringList{QStringLiteral("1|1000000.5|%1").arg(GetSystemDate())});
    EXPECT_EQ(Scalar(QStringLiteral("select l_modify_operator from triskopensetvalue where l_serial_no = 3")),
              QStringLiteral("4"))
        << "the maker stays the modifier";
    // Entries read layer:check flag:checker. "1:2:5" is layer 1 passed (2) by operator 5, and
    // "2:3:5" is layer 2 refused (3).
    EXPECT_EQ(Rows(QStringLiteral("select v.l_layer_id || ':' || c.c_check_flag || ':' || c.l_check_operator from "
                                  "tcheck c, tcheckriskopensetvalue v where c.l_input_no = v.l_input_no and "
                                  "v.l_serial_no = 3 order by v.l_layer_id")),
              (QStringList{QStringLiteral("1:2:5"), QStringLiteral("2:3:5")}));
    // Ticking both boxes brings the decided rows back. Whichever of the two is current afterwards,
    // a second decision must be turned down.
    c->chkChecked->setChecked(true);
    c->chkRefused->setChecked(true);
    EXPECT_EQ(c->QryCheck->RecordCount(), 2);
    EXPECT_EQ(BoxOf(c->btnCheckPass), QStringLiteral("该记录已经复核！"));
}

TEST_F(ExposureWindow, NobodyDecidesHisOwnReviewInTheWindowOrBypassingIt)
{
    // Operator 4 receives rights that make the review buttons usable. Request 2 was entered by the
    // same operator, so what stops the decision is the rule on one's own reviews.
    Rights("4", "39");
    auto w = Window();
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", QStringLiteral("2"));
    w->pgcValueClient->setCurrentIndex(1);
    SelectRow(w->ValueCheckGrid, w->QryCheck, "l_input_no", QStringLiteral("2"));
    EXPECT_EQ(BoxOf(w->btnCheckPass), QStringLiteral("不允许复核自己的内容."));
    EXPECT_EQ(BoxOf(w->btnCheckRefuse), QStringLiteral("不允许复核自己的内容."));
    // Both decisions, pass (2) and refuse (3), are sent as plain statements, so the rule has to
    // hold without the window's help.
    for (const char* flag : {"2", "3"}) {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("update tcheck set c_check_flag = '%1', l_check_operator = 4 where l_input_no = 2")
                         .arg(QLatin1String(flag)));
        try {
            q.ExecSQL();
            ADD_FAILURE() << "the back office let wangfang decide her own review (" << flag << ")";
        } catch (const KwError& e) {
            // The message is checked as well as the exception; otherwise a syntax or rights error
            // would pass for the rule.
            EXPECT_TRUE(e.message().contains(QStringLiteral("不允许复核自己的内容"))) << e.message().toStdString();
        }
    }
    // Still waiting (1), so neither of the two attempts changed the request.
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_flag from tcheck where l_input_no = 2")), QStringLiteral("1"));
    // Without a right of the menu the exposure tables stay shut.
    SwitchTo("2");
    // One statement aims at the live amounts and one at the reviews. Operator 2 did not enter
    // request 2, so here the missing right is the reason for the refusal.
    for (const char* sql : {"update triskopensetvalue set en_asset_value = 1", "update tcheck set c_check_flag = '2' "
                                                                               "where l_input_no = 2"}) {
        TKWQuery q;
        q.SetSQLText(QString::fromLatin1(sql));
        EXPECT_THROW(q.ExecSQL(), KwError) << sql;
    }
    // The update of the amounts has no where clause. Had it run, both of these would read 1.
    EXPECT_EQ(Amounts(2), (QStringList{QStringLiteral("1|300000000|20260630"), QStringLiteral("2|200000000|20260630")}));
}

// One refused addition: the review switch, the set and layer to add to, and the box expected. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct AmountCase {
    const char* name;
    bool review;
    int set;
    const char* layer;
    // UTF-8 text, which is why the test converts it with fromUtf8.
    const char* expected;
};

class ExposureAmountRules : public ExposureWindow, public ::testing::WithParamInterface<AmountCase> { };

TEST_P(ExposureAmountRules, OneAmountPerSetAndLayer)
{
    const AmountCase& c = GetParam();
    Review(c.review);
    // Account 3 has a waiting addition to set 2.
    bo_.exec(QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                            "(900, 5, '1', '1')"));
    // A waiting request is a pair of rows joined by l_input_no: tcheck holds who entered it and
    // its state, this table the proposed values. Without both rows the AccountWaiting case would
    // have nothing to collide with.
    bo_.exec(QStringLiteral("insert into tcheckriskopensetvalue (l_input_no, l_serial_no, l_layer_id, en_asset_value) "
                            "values (900, 2, 3, 1)"));
    // Taken after the setup and compared at the end, so the test also shows that a refused
    // addition wrote nothing.
    const QStringList before = Amounts(c.set);
    auto w = Window();
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", QString::number(c.set));
    EXPECT_EQ(EnterAmount(w->btnAddValue, QString::fromLatin1(c.layer), QStringLiteral("5"), false),
              QString::fromUtf8(c.expected));
    EXPECT_EQ(Amounts(c.set), before);
}

// Set 1 already holds its single amount for layer 0. In set 2 layers 1 and 2 are live, so layer 1
// is taken; layer 3 has no live amount, and only request 900 stands in its way.
INSTANTIATE_TEST_SUITE_P(Sets, ExposureAmountRules,
                         ::testing::Values(AmountCase{"CompanySetHoldsOne", false, 1, "0",
                                                      "层次为“0-全体有效”的只能对应一条敞口值记录！"},
                                           AmountCase{"AccountTaken", true, 2, "1", "该层次值已经存在！"},
                                           AmountCase{"AccountWaiting", true, 2, "3", "该层次值已经存在待复核！"}),
                         testing_support::ByName());

TEST_F(ExposureWindow, ADeletedSetTakesItsAmountsAndSupersedesItsReviewsUnlessARuleUsesIt)
{
    bo_.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values "
                            "(83, 'F', '2')"));
    auto w = Window();
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", QStringLiteral("2"));
    // Set 2 also has request 2 waiting, so this fixes the order of the checks: use by a rule is
    // reported before a waiting review. Removing the rule below brings up the second message.
    EXPECT_EQ(BoxOf(w->btnDeleteSet), QStringLiteral("此敞口有风控设置使用，不可以删除！"));
    bo_.exec(QStringLiteral("delete from triskcontrolparam where c_param_type = 'F'"));
    EXPECT_EQ(BoxOf(w->btnDeleteSet), QStringLiteral("此敞口存在待复核敞口值，不可以删除！"));
    // The review switched off since the change was entered: the set goes, the change is void.
    Review(false);
    // A new window is opened after the switch. The assignment builds it first and then destroys
    // the old one.
    w = Window();
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", QStringLiteral("2"));
    // BoxOf answers this question with yes, so the set is already deleted when the text is
    // compared.
    EXPECT_EQ(BoxOf(w->btnDeleteSet), QStringLiteral("删除此敞口将删除敞口值表中所有与之相关的记录，要继续吗？"));
    EXPECT_TRUE(Amounts(2).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from triskopenset where l_serial_no = 2")), QStringLiteral("0"));
    // The request is kept and marked superseded (4), not deleted with its set.
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_flag from tcheck where l_input_no = 2")), QStringLiteral("4"));
}

TEST_F(ExposureWindow, ASetDeleteFailingAtItsLastStatementLeavesSetAmountsAndReviews)
{
    // With review on, the delete would stop at the waiting request, as in the test above, and
    // never reach the failing statement.
    Review(false);
    // The review is superseded last in the block; the database refuses exactly that.
    bo_.exec(QStringLiteral("create trigger refuse_supersede before update on tcheck when new.c_check_flag = '4' begin "
                            "select raise(abort, 'refused'); end"));
    auto w = Window();
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", QStringLiteral("2"));
    QString question, failure;
    // Two boxes follow each other: the failure box opens during the click on btnYes, so its
    // handler is registered inside the first one, just before that click.
    WhenModal([&](QWidget* box) {
        question = BoxText(box).section(QLatin1Char('\n'), 0, 0);
        AnswerBox(failure);
        box->findChild<QPushButton*>(QStringLiteral("btnYes"))->click();
    });
    w->btnDeleteSet->click();
    EXPECT_EQ(question, QStringLiteral("删除此敞口将删除敞口值表中所有与之相关的记录，要继续吗？"));
    EXPECT_EQ(failure.trimmed(), QStringLiteral("敞口类型维护"));
    // In SQLite raise(abort) undoes only the statement that fired it. The amounts and the set
    // deleted earlier in the block are back only if the whole block was rolled back.
    EXPECT_EQ(Amounts(2).size(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from triskopenset where l_serial_no = 2")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_check_flag from tcheck where l_input_no = 2")), QStringLiteral("1"));
}

TEST_F(ExposureWindow, AWaitingDeleteModifiedBecomesAWaitingModify)
{
    auto w = Window();
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", QStringLiteral("2"));
    SelectRow(w->ValueInfoGrid, w->QryValue, "l_layer_id", QStringLiteral("1"));
    EXPECT_EQ(BoxOf(w->btnDeleteValue), QStringLiteral("敞口值已删除，需要复核！"));
    // The new request's number is not known beforehand. Set 2 already has request 2 waiting for
    // another layer, so the layer is part of the condition.
    const QString no = Scalar(QStringLiteral("select v.l_input_no from tcheckriskopensetvalue v, tcheck c where "
                                             "v.l_input_no = c.l_input_no and c.c_check_flag = '1' and "
                                             "v.l_serial_no = 2 and v.l_layer_id = 1"));
    ASSERT_FALSE(no.isEmpty());
    // Flag 2 marks a delete; the request carries the live amount along, 300000000.
    EXPECT_EQ(Scalar(QStringLiteral("select c_input_flag || '|' || en_asset_value from tcheck c, tcheckriskopensetvalue v "
                                    "where c.l_input_no = v.l_input_no and c.l_input_no = %1")
                         .arg(no)),
              QStringLiteral("2|300000000"));
    // Layer 1 can now be listed twice, live and waiting. The request number picks the waiting row,
    // which is the one to modify.
    SelectRow(w->ValueInfoGrid, w->QryValue, "l_input_no", no);
    EXPECT_EQ(EnterAmount(w->btnModifyValue, QStringLiteral("1"), QStringLiteral("123.45"), true),
              QStringLiteral("敞口值已修改，需要复核！"));
    // Same request number as before: its flag went from 2 to 3 and its amount to 123.45, while the
    // check flag stayed 1. The request was rewritten, with no second one beside it.
    EXPECT_EQ(Scalar(QStringLiteral("select c_input_flag || '|' || c_check_flag || '|' || en_asset_value from tcheck c, "
                                    "tcheckriskopensetvalue v where c.l_input_no = v.l_input_no and c.l_input_no = %1")
                         .arg(no)),
              QStringLiteral("3|1|123.45"));
    EXPECT_EQ(Amounts(2).first(), QStringLiteral("1|300000000|20260630")) << "the live row waits for the review";
}

TEST_F(ExposureWindow, AnEarlierDayIsReadOnly)
{
    // The day before the test's business date as a number, such as 20260630 for 1 July 2026, the
    // form l_date is stored in.
    const int day = testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    bo_.exec(QStringLiteral("insert into thisriskopenset (l_serial_no, vc_name, c_layer, l_date) values (2, '账户股票敞口', "
                            "'1', %1)")
                 .arg(day));
    // The amount, 100, differs from the live one for the same layer, and this is the only amount
    // stored for that day.
    bo_.exec(QStringLiteral("insert into thisriskopensetvalue (l_serial_no, l_layer_id, en_asset_value, l_date) values "
                            "(2, 1, 100, %1)")
                 .arg(day));
    auto w = Window();
    WhenModalNamed(QStringLiteral("frmRiskOpenSetQry"), [day](QWidget* d) {
        auto* date = Child<TKwDateTimePicker>(d, "DtmPckDate");
        date->setDate(QDate::fromString(QString::number(day), QStringLiteral("yyyyMMdd")));
        date->SetChecked(true);
        Child<QPushButton>(d, "btnOK")->click();
    });
    w->btnQuery->click();
    ASSERT_TRUE(w->HistoryMode());
    // One row is the set stored for that day. The live tables hold more sets, so a larger count
    // would mean they were read.
    ASSERT_EQ(w->QrySet->RecordCount(), 1);
    EXPECT_EQ(w->QrySet->FieldByName(QStringLiteral("vc_status_flag")).AsString(), QStringLiteral("历史"));
    EXPECT_EQ(w->QryValue->RecordCount(), 1);
    for (QPushButton* b : {w->btnAddSet, w->btnModifySet, w->btnDeleteSet, w->btnAddValue, w->btnModifyValue,
                           w->btnDeleteValue, w->btnImport, w->btnShowUnchecked})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The button starts pressed when review is on, as the first test shows. It must be released as
    // well as disabled, or waiting rows could mix with the historical ones.
    EXPECT_FALSE(w->btnShowUnchecked->isChecked());
}

TEST_F(ExposureWindow, ARefusedWriteIsShownAsAFailure)
{
    Review(false);
    // The window must be open before the right is taken away; opened afterwards, it would not hold
    // the right and the write would not be tried.
    auto w = Window();
    // The back office no longer grants the right the window still holds.
    bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '' where l_operator_no = 4 and vc_menu_no = '1702'"));
    SelectRow(w->SetInfoGrid, w->QrySet, "l_serial_no", QStringLiteral("2"));
    // Layer 3 is free in set 2 and review is off, so the window's own checks let the addition
    // through and the refusal comes from the back office.
    const QString said = EnterAmount(w->btnAddValue, QStringLiteral("3"), QStringLiteral("7"), false);
    // Only the beginning is compared, because the reason for the failure follows it.
    EXPECT_TRUE(said.startsWith(QStringLiteral("添加敞口值失败："))) << said.toStdString();
    EXPECT_EQ(Amounts(2).size(), 2);
}

TEST_F(ExposureWindow, TheSetQueryCleansItsNumberList)
{
    bo_.exec(QStringLiteral("insert into triskopenset (l_serial_no, vc_name, c_layer) values (3, '第三', '1'), "
                            "(4, '第四', '0')"));
    // Four sets exist now, so the list 1, 2, 3 must leave exactly one out.
    auto w = Window();
    WhenModalNamed(QStringLiteral("frmRiskOpenSetQry"), [](QWidget* d) {
        Child<QLineEdit>(d, "edtSerialId")->setText(QStringLiteral(" 1, 2,,3 "));
        Child<QPushButton>(d, "btnOK")->click();
    });
    w->btnQuery->click();
    // The cleaned list is written back into the dialog's field, which can still be read after the
    // dialog has closed.
    EXPECT_EQ(w->SetQuery->edtSerialId->text(), QStringLiteral("1,2,3"));
    EXPECT_EQ(w->QrySet->RecordCount(), 3);
    // Blanks are trimmed and empty parts dropped, at both ends too: ",, 7 ,8," splits into "", "",
    // " 7 ", "8" and "", which leaves "7,8".
    EXPECT_EQ(risk::CleanSerialList(QStringLiteral(",, 7 ,8,")), QStringLiteral("7,8"));
}

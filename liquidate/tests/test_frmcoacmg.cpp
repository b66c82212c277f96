// The corporate actions over the demo desk: the default list, the delete refused for rows in
// processing before any question, the company-holding filter and the display texts; the edit
// dialog's date checks by page and picker, its value checks, the select-flag rule, the
// modify mode's one page and the saving through the back office.

#include "liquidate/frmcoacinfoedit.h"
#include "liquidate/frmcoacmg.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "liquidate/tests/liquiddesk.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTableView>

#include <set>

namespace {

using liquidate::TCoacDates;
using liquidate::TfrmCoacInfoEdit;
using liquidate::TFrmCoacMg;

// Opens the corporate action list on the demo desk and names its rows by two numbers, the group
// and the place in the group, as in "9001/2". Serials reads these keys from the window's query and
// GoTo moves the query to one of them, so a test can choose a row, run a button handler and
// compare the list. The tables are changed through bo_ behind the window's back, and Scalar reads
// them directly where the list alone would prove too little.
class CoacMg : public LiquidDesk {
protected:
    void SetUp() override
    {
        LiquidDesk::SetUp();
        // The base desk's refresh names six tables, and these two are not among them.
        RefreshMemStore(QStringLiteral("tstockinfo,tcurrencyinfo"));
    }
    // The list is loaded by an explicit refresh after show. A test that changes the tables
    // afterwards has to call RefreshKeepPosition again before it reads the rows. The caller owns
    // the window.
    std::unique_ptr<TFrmCoacMg> Open()
    {
        auto w = std::make_unique<TFrmCoacMg>();
        w->show();
        w->RefreshKeepPosition();
        return w;
    }
    // Rows are read by index, so the query's current row plays no part. They come in the query's
    // own order, which means that comparing with a literal list checks the order as well as the
    // content.
    static QStringList Serials(TFrmCoacMg& w)
    {
        QStringList out;
        const int g = w.queryInfo->FieldByName(QStringLiteral("L_CORPACTION_GROUP_NO")).Index();
        const int i = w.queryInfo->FieldByName(QStringLiteral("L_INTERGROUP_NO")).Index();
        for (int r = 0; r < w.queryInfo->RecordCount(); ++r)
            out << w.queryInfo->TextAt(r, g) + QLatin1Char('/') + w.queryInfo->TextAt(r, i);
        return out;
    }
    // Both fields are needed because a group can hold several rows, such as 9001/1 and 9001/2. A
    // failed ASSERT leaves only this helper: the calling test records the failure and runs on with
    // whatever row is current.
    static void GoTo(TFrmCoacMg& w, int group, int inGroup)
    {
        ASSERT_TRUE(
            w.queryInfo->Locate(QStringLiteral("L_CORPACTION_GROUP_NO;L_INTERGROUP_NO"), QVariantList{group, inGroup}));
    }
};

// Checks the default condition as text and by the rows it lets through, then the holding filter on
// top of it.
TEST_F(CoacMg, TheDefaultListHidesTheInvalidTheNewlyInvalidAndThoseInProcessing)
{
    auto w = Open();
    EXPECT_EQ(w->queryInfo->QueryCondition(), QLatin1String(TFrmCoacMg::kDefaultCondition));
    // 9002 is being processed, 9003 processed, 9004 newly invalid, 9005 invalid.
    EXPECT_EQ(Serials(*w), (QStringList{QStringLiteral("9001/1"), QStringLiteral("9001/2"), QStringLiteral("9006/1"),
                                        QStringLiteral("9006/2"), QStringLiteral("9007/1")}));
    // The company's holdings: nobody holds the security of 9007 any more.
    bo_.exec(QStringLiteral("update tcorpactioninfo set vc_inter_code = '688981SS' where l_serial_no = 9109"));
    // Serial 9109 is the row listed as 9007/1. It has just been moved to this code, and with the
    // code's unit holdings gone it is the one row the filter has to drop.
    bo_.exec(QStringLiteral("delete from tunitstock where vc_inter_code = '688981SS'"));
    w->RefreshKeepPosition();
    w->chkOnlyHold->setChecked(true);
    // In Qt setChecked emits toggled but not clicked, so the click handler is called by hand.
    w->chkOnlyHoldClick();
    EXPECT_EQ(Serials(*w), (QStringList{QStringLiteral("9001/1"), QStringLiteral("9001/2"), QStringLiteral("9006/1"),
                                        QStringLiteral("9006/2")}));
    w->chkOnlyHold->setChecked(false);
    w->chkOnlyHoldClick();
    // Back to five rows: the filter only narrows the list, and 9007/1 returns when it is lifted.
    EXPECT_EQ(Serials(*w).size(), 5);
}

// Two refusals are told apart here. The deal flag stops the delete at once with a single box,
// while a stale version is found only after the user has confirmed, so its message is the second
// box.
TEST_F(CoacMg, ARowInProcessingIsRefusedBeforeAnyQuestionAndOthersGoByTheirVersion)
{
    // Serials 9107 and 9108 are the two rows of group 9006. One gets flag 1 and the other flag 2,
    // so both halves of the refusal message are covered.
    bo_.exec(QStringLiteral("update tcorpactioninfo set c_deal_flag = '1' where l_serial_no = 9107"));
    bo_.exec(QStringLiteral("update tcorpactioninfo set c_deal_flag = '2' where l_serial_no = 9108"));
    auto w = Open();
    // Rows in processing show only by a condition that asks for them.
    w->OfficialCondition.clear();
    // Both conditions are emptied before the refresh. Under the default one the two flagged rows
    // would be hidden and GoTo could not find them.
    w->queryInfo->SetQueryCondition(QString());
    w->RefreshKeepPosition();
    for (int inGroup : {1, 2}) {
        GoTo(*w, 9006, inGroup);
        // The list must hold exactly this one message, which proves that no confirmation was asked
        // first.
        EXPECT_EQ(BoxesDuring([&] { w->btnDeleteClick(); }), QStringList{QStringLiteral("不能删除正处理或已处理的记录!")});
    }
    GoTo(*w, 9007, 1);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 2);
    w->btnDeleteClick();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("确认删除该记录？"), QStringLiteral("删除成功!")}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcorpactioninfo where l_serial_no = 9109")).toInt(), 0);
    // The test calls no refresh after the delete, so the missing row shows that the handler
    // reloaded the list itself.
    EXPECT_FALSE(Serials(*w).contains(QStringLiteral("9007/1")));

    // Another editor moved the row on: the delete of the stale version is refused.
    GoTo(*w, 9001, 2);
    // Changed in the table only and after the row was loaded, so the window still holds the
    // earlier version number when the delete meets 3 in the table.
    bo_.exec(QStringLiteral("update tcorpactioninfo set l_modify_no = 3 where l_serial_no = 9102"));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 2);
    w->btnDeleteClick();
    // Stops the test before seen[1] is read from a shorter list. Only the end of that text is
    // compared, so whatever stands before the message is left open.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].endsWith(QStringLiteral("记录已被他人修改，请刷新后重试"))) << seen[1].toStdString();
}

// Traces raw field values to cell texts. A code without a caption gives an empty text rather than
// the code itself, as with type 439 and execute flag 9, and so does the date 0. Prices get
// thousands separators, the tax rate is rounded to eight decimals (0.123456789 becomes
// 0.12345679), and a security code loses its market suffix.
TEST_F(CoacMg, CellsShowTheirCaptionsAndAnUnknownTypeShowsNothing)
{
    const struct {
        const char* field;
        const char* value;
        const char* text;
    } cases[] = {
        {"VC_BUSINESS_TYPE", "433", "配股/配债"},
        {"VC_BUSINESS_TYPE", "439", ""},
        {"C_MANVOL_FLAG", "2", "选择类业务"},
        {"C_DEAL_FLAG", "1", "正处理"},
        {"C_SOURCE_FLAG", "3", "彭博数据"},
        {"L_EX_DATE", "20261230", "2026-12-30"},
        {"L_DEAL_DATE", "0", ""},
        {"EN_DIVIDEND_PRICE", "1234.5", "1,234.5"},
        {"EN_TAX_RATE", "0.123456789", "0.12345679"},
        {"VC_INTER_CODE", "600000SS", "600000"},
        {"VC_CURRENCY", "HKD", "港币"},
        {"C_EXECUTE_FLAG", "9", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(liquidate::CoacCellText(QLatin1String(c.field), QLatin1String(c.value)), QString::fromUtf8(c.text))
            << c.field << " " << c.value;
}

// Needs no desk, since the function gets the dates and the trade-day test as arguments. The
// comparisons come first and the trade day last. With tag 432 a listing on 20261230 fails because
// it equals the ex date, while 20261231 passes both comparisons and is stopped only as a holiday.
// Today itself is refused as an ex date but accepted as a record date.
TEST(CoacDates, EachPickerHasItsChecksInOrderThenTheTradeDay)
{
    // Today 20261229; the 31st is a holiday.
    const auto trade = [](int d) { return d != 20261231; };
    // A consistent set of dates. Each case replaces one of them, so the message can be traced to
    // that date alone.
    TCoacDates base;
    base.Today = 20261229;
    base.Ex = 20261230;
    base.Deal = 20270104;
    base.Announce = 20261230;
    base.Record = 20261230;
    base.Start = 20261229;
    base.End = 20261230;
    struct Case {
        int tag;
        const char* picker;
        // A pointer to member, so that a table row can say which date it replaces; the loop
        // applies it with d.*c.date.
        int TCoacDates::*date;
        int value;
        const char* message;  // "" accepted
    } cases[] = {
        {431, "L_EX_DATE", &TCoacDates::Ex, 20261229, "除权日期不能小于等于系统初始化日期"},
        {434, "L_EX_DATE", &TCoacDates::Ex, 20261230, ""},
        {434, "L_EX_DATE", &TCoacDates::Ex, 20261231, "20261231是非交易日，请选择交易日！"},
        {431, "L_DEAL_DATE", &TCoacDates::Deal, 20261229, "上市日期不能小于等于系统初始化日期"},
        {432, "L_DEAL_DATE", &TCoacDates::Deal, 20261230, "上市日期不能小于等于除权日期"},
        {432, "L_DEAL_DATE", &TCoacDates::Deal, 20261231, "20261231是非交易日，请选择交易日！"},
        {431, "L_ANNOUNCEMENT_DATE", &TCoacDates::Announce, 20270104, "红利公告日期不能大于等于红利上市日期"},
        {432, "L_ANNOUNCEMENT_DATE", &TCoacDates::Announce, 20270104, "红股公告日期不能大于等于红股上市日期"},
        {433, "L_ANNOUNCEMENT_DATE", &TCoacDates::Announce, 20261231, "20261231是非交易日，请选择交易日！"},
        {431, "L_RECORD_DATE", &TCoacDates::Record, 20261228, "红利登记日期不能小于系统初始化日期"},
        {431, "L_RECORD_DATE", &TCoacDates::Record, 20261229, ""},
        {432, "L_RECORD_DATE", &TCoacDates::Record, 20270104, "红股登记日期不能大于等于红股上市日期"},
        {433, "L_RECORD_DATE", &TCoacDates::Record, 20270105, "红利登记日期不能大于等于红利上市日期"},
        {433, "L_SCRIPSTART_DATE", &TCoacDates::Start, 20261228, "配股开始日期不能小于系统初始化日期"},
        {433, "L_SCRIPEND_DATE", &TCoacDates::End, 20261229, "配股结束日期不能小于等于配股开始日期"},
        {441, "L_SCRIPSTART_DATE", &TCoacDates::Start, 20261228, "公司合并（要约收购）开始日期不能小于系统初始化日期"},
        {441, "L_SCRIPEND_DATE", &TCoacDates::End, 20261229, "公司合并（要约收购）结束日期不能小于等于配股开始日期"},
        {441, "L_SCRIPEND_DATE", &TCoacDates::End, 20261230, ""},
        // Pages without such a picker check nothing of it.
        {434, "L_RECORD_DATE", &TCoacDates::Record, 20261228, ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's date from reaching the next. For tag 433 the
        // end date becomes 20261229, equal to the start date, and is refused because it must lie
        // after it.
        TCoacDates d = base;
        d.*c.date = c.value;
        EXPECT_EQ(liquidate::CoacDateMessage(c.tag, QLatin1String(c.picker), d, trade), QString::fromUtf8(c.message))
            << c.tag << " " << c.picker << " " << c.value;
    }
}

// Drives the dialog without showing it: first the field rules of one page, then a save whose
// result is read back from the table.
TEST_F(CoacMg, TheDialogsRulesAndItsSavingByTheShownPage)
{
    TfrmCoacInfoEdit dialog;
    dialog.Mode = 1;
    // Today and the trade-day answer are both supplied by the test, so the date checks don't
    // depend on the clock or on a calendar.
    dialog.PinnedToday = QDate(2026, 12, 29);
    dialog.TradeDay = [](int, const QString&) { return true; };
    TfrmCoacInfoEdit::TPage* page = dialog.PageOf(434);
    ASSERT_TRUE(page);
    // "自发执行" resets and disables the default choice; "选择执行" enables it.
    page->DefaultChosen->SetValue(QStringLiteral("1"));
    // The default choice was set to "1" just before, so finding "0" afterwards proves a reset and
    // not merely an untouched field.
    page->Manvol->SetValue(QStringLiteral("1"));
    EXPECT_EQ(page->DefaultChosen->GetValue(), QStringLiteral("0"));
    EXPECT_FALSE(page->DefaultChosen->isEnabled());
    page->Manvol->SetValue(QStringLiteral("2"));
    EXPECT_TRUE(page->DefaultChosen->isEnabled());
    // A split ratio of 1 is refused, 2 accepted.
    auto* split = qobject_cast<TKwEdit*>(page->Field("EN_SPLIT_RATE"));
    ASSERT_TRUE(split);
    split->SetValueText(QStringLiteral("1"));
    // Checks the return value and the message together, as the box alone wouldn't show that the
    // check also failed.
    EXPECT_EQ(BoxesDuring([&] { EXPECT_FALSE(dialog.CheckValues(*page)); }),
              QStringList{QStringLiteral("每份拆分的比率不能小于等于1!")});
    split->SetValueText(QStringLiteral("2"));
    EXPECT_TRUE(BoxesDuring([&] { EXPECT_TRUE(dialog.CheckValues(*page)); }).isEmpty());

    // Saved from the page shown: its type, the security's market, a new group.
    dialog.pgType->setCurrentWidget(page->Sheet);
    page->Manvol->SetValue(QStringLiteral("0"));
    page->Stock->SetInterCode(QStringLiteral("000001SZ"));
    // The dates have to pass the same order rules on saving: 20261229 today, then 20270105 as ex
    // date, then 20270106 as listing date.
    page->ExDate->setDate(QDate(2027, 1, 5));
    page->DealDate->setDate(QDate(2027, 1, 6));
    const QStringList boxes = BoxesDuring([&] { dialog.btnOkClick(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Five columns joined into one text are compared at once. The market 2 was never entered and
    // follows from the security 000001SZ. The group condition leaves out the demo rows and holds
    // only if the save opened a group above 9007.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_business_type || '/' || c_market_no || '/' || en_split_rate || '/' || "
                                    "l_ex_date || '/' || l_deal_date from tcorpactioninfo where vc_inter_code = "
                                    "'000001SZ' and l_corpaction_group_no > 9007"))
                  .toString(),
              QStringLiteral("434/2/2/20270105/20270106"));
}

TEST_F(CoacMg, ModifyingADividendOpensItsPageOnlyWithItsGroupFirst)
{
    auto w = Open();
    GoTo(*w, 9001, 1);
    // The checks sit in a callback. Without this flag the test would pass even if the dialog never
    // opened.
    bool seen = false;
    // Has to be set up before the button is clicked, because that click returns only after the
    // modal dialog has closed.
    testing_support::WhenModalNamed(QStringLiteral("frmCoacInfoEdit"), [&](QWidget* d) {
        auto* dialog = qobject_cast<TfrmCoacInfoEdit*>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改"));
        EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("修改公司行为数据"));
        int shown = 0;
        for (int i = 0; i < dialog->pgType->count(); ++i)
            shown += dialog->pgType->isTabVisible(i) ? 1 : 0;
        EXPECT_EQ(shown, 1);
        TfrmCoacInfoEdit::TPage* page = dialog->ShownPage();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Tag, 431);
        EXPECT_EQ(page->Group->itemText(0), QStringLiteral("9001"));
        EXPECT_EQ(page->Stock->GetInterCode(), QStringLiteral("600000SS"));
        // The group's other row is optional: no other default choice in it.
        dialog->PinnedToday = QDate::currentDate();
        EXPECT_TRUE(BoxesDuring([&] { dialog->ApplyGroupRule(*page); }).isEmpty());
        EXPECT_TRUE(page->Group->isEnabled());
        // A second default choice in the group makes this one optional.
        bo_.exec(QStringLiteral("update tcorpactioninfo set c_default_chosen = '0' where l_serial_no = 9102"));
        // The same dialog gives another answer after the update, so the rule reads the table each
        // time it runs.
        EXPECT_EQ(BoxesDuring([&] { dialog->ApplyGroupRule(*page); }),
                  QStringList{QStringLiteral("该任务组已存在默认选择！")});
        // Here "0" marks the default choice and "1" an optional row, so this row gives way to the
        // one just changed.
        EXPECT_EQ(page->DefaultChosen->GetValue(), QStringLiteral("1"));
        seen = true;
        dialog->reject();
    });
    w->btnUpdateClick();
    EXPECT_TRUE(seen);
}

// Follows the choices from the dialog's controls into condition rows, then into condition text,
// and runs that text on a separate query.
TEST_F(CoacMg, TheConditionDialogsChoicesNarrowTheList)
{
    struct Case {
        const char* deal;   // the 处理标志 item's key, "" none
        const char* types;  // the business types ticked
        QStringList rows;
    } cases[] = {
        {"2", "434", {QStringLiteral("9003/1")}},
        {"0", "436,437", {QStringLiteral("9006/1"), QStringLiteral("9006/2")}},
        {"1", "", {QStringLiteral("9002/1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deal) + "/" + c.types);
        liquidate::TfrmCoacMgQry dialog;
        // Both dates start unticked, so the cases below are narrowed by the flag and the types
        // alone.
        EXPECT_FALSE(dialog.dtpBegin->Checked());
        EXPECT_FALSE(dialog.dtpEnd->Checked());
        // The bar is part of the search, so the whole key has to match: "2|" finds the item with
        // key 2 and no longer key that begins with 2.
        dialog.cboDeal->setCurrentIndex(
            dialog.cboDeal->findText(QLatin1String(c.deal) + QLatin1Char('|'), Qt::MatchStartsWith));
        dialog.chkcboBusinessType->SetCheckedValues(QLatin1String(c.types));
        dialog.cdsCondition.clear();
        dialog.BuildConditions();
        TKWQuery q;
        q.SetQueryName(QStringLiteral("CorpActionInfo"));
        // This condition stands alone, without the list's default one, which is why 9002 and 9003
        // can be found here though the default list hides them.
        q.SetQueryCondition(ConditionRowsToText(dialog.cdsCondition));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.FieldByName(QStringLiteral("L_CORPACTION_GROUP_NO")).AsString() + QLatin1Char('/') +
                        q.FieldByName(QStringLiteral("L_INTERGROUP_NO")).AsString();
        rows.removeIf([](const QString& r) { return !r.startsWith(u"90"); });  // the older checked rows
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace

// The exposure import against the demo desk: workbooks written here (and one older-format
// file) read by the workbook layer, checked, matched with the sets' amounts and written in one
// block; the report's lines and the amounts afterwards, one case a row.

#include "framework/ui/forms/workbook.h"
#include "framework/ui/forms/frmimpreport.h"
#include "risk/rules/frmriskopensetimp.h"
#include "risk/rules/tests/exposuredesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using risk::TfrmRiskOpenSetImp;
using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;
using testing_support::WhenModalNamed;

namespace {

// The column order of the sheet: set name, fund code, amount, business date. The import compares
// the first row with these when its title check is on.
const QStringList kTitle = {QStringLiteral("敞口名称"), QStringLiteral("基金代码"), QStringLiteral("敞口值"),
                            QStringLiteral("业务数据日期")};
// Set 2 as the demo desk starts, written layer|amount|date. Tests compare with it to show that an
// import changed nothing.
const QStringList kSeedAmounts = {QStringLiteral("1|300000000|20260630"), QStringLiteral("2|200000000|20260630")};

// One workbook and what must come of it. A case expects either a box or a report: where box is
// set, both lists are empty and the amounts stay as seeded.
struct ImportCase {
    const char* name;
    // Includes the first row, which is taken as the title even when its wording is not checked.
    std::vector<QStringList> rows;
    bool titleCheck, ignoreDuplicates;
    bool operatorLosesRight;      // the back office refuses the block
    const char* box;              // the message shown instead of a report, or ""
    QStringList success, failed;  // the report's lists: "key|description"
    QStringList amounts;          // of set 2 afterwards
};

// Joins the first two columns of each top-level item and keeps the list's order, so the tests also
// check the order in which lines are reported.
QStringList ListLines(QTreeWidget* List)
{
    QStringList lines;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        lines << List->topLevelItem(i)->text(0) + QLatin1Char('|') + List->topLevelItem(i)->text(1);
    return lines;
}

}  // namespace

// Holds what both parameterised fixtures below need, while leaving the parameter type to them.
class ExposureImportDesk : public ExposureDesk {
protected:
    // The import of live amounts; the review's own case turns the review on again.
    void SetUp() override
    {
        // The base must build the desk first, since Review changes a setting of it.
        ExposureDesk::SetUp();
        Review(false);
    }
    // The file dialog chooses File; the report's lists, or the box's text.
    void Import(const QString& File, QString& Box, QStringList& Success, QStringList& Failed, bool Title = true,
                bool Duplicates = true)
    {
        // Stands in for the file dialog. The hook is static and outlasts this call, so File is
        // captured by value; each Import sets it anew.
        TfrmRiskOpenSetImp::ChooseFileHook() = [File](QWidget*, const QString& filter) {
            EXPECT_TRUE(filter.contains(QStringLiteral("*.xls"))) << filter.toStdString();
            return File;
        };
        TfrmRiskOpenSetImp dialog;
        dialog.chkTitle->setChecked(Title);
        dialog.chkDuplicate->setChecked(Duplicates);
        dialog.show();
        // One handler covers both outcomes: a report fills the two lists, anything else fills Box.
        // What is not filled stays as the caller passed it, so tests hand in empty strings and
        // lists.
        WhenModal([&](QWidget* w) {
            if (auto* report = qobject_cast<risk::TfrmImpReport*>(w)) {
                Success = ListLines(report->lvSucess);
                Failed = ListLines(report->lvFailed);
            } else {
                Box = BoxText(w).section(QLatin1Char('\n'), 0, 0);
            }
            // The report is modal too; without closing it the click on btnOK would not return.
            CloseBox(w);
        });
        // The whole import runs inside this click, so the hook, the check boxes and the handler
        // must be set before it.
        dialog.btnOK->click();
    }
    // Every cell is written as text, numbers and days included. Real date cells are covered by the
    // ready-made files of the dated test further down.
    QString Write(const std::vector<QStringList>& Rows)
    {
        // The name is fixed, so a second call within a test would replace the first workbook.
        const QString file = dir_.filePath(QStringLiteral("exposure.xlsx"));
        TWorkbookWriter book(file);
        const int sheet = book.AddSheet(QStringLiteral("敞口"));
        for (int r = 0; r < int(Rows.size()); ++r)
            for (int c = 0; c < Rows[std::size_t(r)].size(); ++c)
                book.WriteText(sheet, r, c, Rows[std::size_t(r)][c]);
        // The file has to be saved before its path is handed to the import, which opens it by
        // name.
        book.Save();
        return file;
    }
    // Each test gets its own fixture object and so its own directory, which is removed along with
    // its files afterwards.
    QTemporaryDir dir_;
};

class ExposureImport : public ExposureImportDesk, public ::testing::WithParamInterface<ImportCase> { };

TEST_P(ExposureImport, LinesBecomeReportLinesAndAmounts)
{
    const ImportCase& c = GetParam();
    // The right goes before the dialog is opened, yet the run gets as far as the Update statement;
    // its refusal is what the case expects to see.
    if (c.operatorLosesRight)
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '' where l_operator_no = 4 and "
                                "vc_menu_no = '1702'"));
    QString box;
    QStringList success, failed;
    Import(Write(c.rows), box, success, failed, c.titleCheck, c.ignoreDuplicates);
    // An empty expected text means that a report came up and no box.
    EXPECT_EQ(box, QString::fromUtf8(c.box));
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(Amounts(2), c.amounts);
    EXPECT_EQ(Amounts(1), QStringList{QStringLiteral("0|500000000|")}) << "only the named amounts change";
}

// The name of set 2, by which the import finds the set. That is why the tests read Amounts(2)
// afterwards.
const QString kSet = QStringLiteral("账户股票敞口");

// An empty day is allowed, is reported as '' and clears the stored one: "2|7|". Any other empty
// cell stops the file, with its row counted from the title as 1. A duplicate is a line equal in
// all its cells: of 9, 9, 8 for one account the second 9 is ignored, while 8 is imported and wins
// as the later line. Account 3 fails because the import changes existing amounts and adds none.
// 20261301 has the right length, but there is no month 13.
INSTANTIATE_TEST_SUITE_P(
    Files, ExposureImport,
    ::testing::Values(ImportCase{"Updates",
                                 {kTitle, {kSet, "1", "1.5", "20260701"}, {kSet, "2", "7", ""}},
                                 true,
                                 true,
                                 false,
                                 "",
                                 {kSet + "/1/1.5/20260701|导入成功", kSet + "/2/7/''|导入成功"},
                                 {},
                                 {"1|1.5|20260701", "2|7|"}},
                      ImportCase{"TitleChecked",
                                 {{"名称", "基金", "值", "日期"}, {kSet, "1", "1", ""}},
                                 true,
                                 true,
                                 false,
                                 "Excel文件标题不符合规范",
                                 {},
                                 {},
                                 kSeedAmounts},
                      ImportCase{"TitleNotChecked",
                                 {{"名称", "基金", "值", "日期"}, {kSet, "1", "1", ""}},
                                 false,
                                 true,
                                 false,
                                 "",
                                 {kSet + "/1/1/''|导入成功"},
                                 {},
                                 {"1|1|", "2|200000000|20260630"}},
                      ImportCase{"OnlyTheTitle", {kTitle}, true, true, false, "Excel文件中没有数据", {}, {}, kSeedAmounts},
                      ImportCase{"DuplicateIgnored",
                                 {kTitle, {kSet, "1", "9", ""}, {kSet, "1", "9", ""}, {kSet, "1", "8", ""}},
                                 true,
                                 true,
                                 false,
                                 "",
                                 {kSet + "/1/9/''|导入成功", kSet + "/1/8/''|导入成功"},
                                 {kSet + "/1/9/''|重复"},
                                 {"1|8|", "2|200000000|20260630"}},
                      ImportCase{"DuplicateRefused",
                                 {kTitle, {kSet, "1", "9", ""}, {kSet, "1", "9", ""}},
                                 true,
                                 false,
                                 false,
                                 "Excel文件中存在重复数据",
                                 {},
                                 {},
                                 kSeedAmounts},
                      ImportCase{"EmptyCell",
                                 {kTitle, {kSet, "1", "9", ""}, {kSet, "", "9", ""}},
                                 true,
                                 true,
                                 false,
                                 "Excel文件中存在空行或空值(第3行)",
                                 {},
                                 {},
                                 kSeedAmounts},
                      ImportCase{"UnknownSetAndAccountWithoutAmount",
                                 {kTitle, {"没有的敞口", "1", "9", ""}, {kSet, "3", "9", ""}, {kSet, "2", "abc", ""}},
                                 true,
                                 true,
                                 false,
                                 "",
                                 {},
                                 {"没有的敞口/1/9/''|找不到敞口名称", kSet + "/3/9/''|基金3未设置敞口值",
                                  kSet + "/2/abc/''|敞口值不是合法数值"},
                                 kSeedAmounts},
                      ImportCase{
                          "NoRealDay",
                          {kTitle, {kSet, "1", "9", "46391"}, {kSet, "2", "9", "20261301"}},
                          true,
                          true,
                          false,
                          "",
                          {},
                          {kSet + "/1/9/46391|业务数据日期格式:YYYYMMDD", kSet + "/2/9/20261301|业务数据日期格式:YYYYMMDD"},
                          kSeedAmounts},
                      ImportCase{"RefusedBlockChangesNothing",
                                 {kTitle, {kSet, "1", "9", ""}, {kSet, "2", "9", ""}},
                                 true,
                                 true,
                                 true,
                                 "执行Update语句出错，导入失败",
                                 {},
                                 {},
                                 kSeedAmounts}),
    testing_support::ByName());

// TEST_F works on this parameterised fixture as long as the test does not call GetParam().
TEST_F(ExposureImport, AnUpdateFailingLateInTheBlockTakesBackTheEarlierOnes)
{
    // The database refuses the second account's row only, after the first row was updated.
    bo_.exec(QStringLiteral("create trigger refuse_second before update on triskopensetvalue when new.l_layer_id = 2 "
                            "begin select raise(abort, 'refused'); end"));
    QString box;
    QStringList success, failed;
    // Layer 1 stands first in the sheet, so its update to 9 has already run when the trigger
    // refuses layer 2.
    Import(Write({kTitle, {kSet, "1", "9", ""}, {kSet, "2", "9", ""}}), box, success, failed);
    EXPECT_EQ(box, QStringLiteral("执行Update语句出错，导入失败"));
    EXPECT_TRUE(success.isEmpty()) << "no report after a failed block";
    // Layer 1 must read 300000000 again and not 9: the block is written completely or not at all.
    EXPECT_EQ(Amounts(2), kSeedAmounts);
}

TEST_F(ExposureImport, AnOlderFormatWorkbookImports)
{
    const QString file = dir_.filePath(QStringLiteral("exposure.xls"));
    // Copied out of the program's resources, so that the import is given an ordinary file path
    // like one a user would choose.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/exposure/exposure.xls"), file));
    QString box;
    QStringList success, failed;
    Import(file, box, success, failed);
    EXPECT_EQ(box, QString());
    EXPECT_EQ(success.size(), 2);
    // The half in 320000000.5 shows that decimals survive the older format, and the second line
    // that an empty day clears the stored one there too.
    EXPECT_EQ(Amounts(2), (QStringList{QStringLiteral("1|320000000.5|20260701"), QStringLiteral("2|210000000|")}));
}

// The same sheet from two programs, its dates as date cells: one day in both formats.
class DatedExposureImport : public ExposureImportDesk, public ::testing::WithParamInterface<const char*> { };

// Both files must give the very same report and amounts, so a difference in how the two formats
// store dates would show up here.
TEST_P(DatedExposureImport, DateCellsBecomeTheirDays)
{
    const QString name = QString::fromUtf8(GetParam());
    const QString file = dir_.filePath(name);
    // The parameter is also the resource's name, so a new value in the list below needs a resource
    // file of that name.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/exposure/") + name, file));
    QString box;
    QStringList success, failed;
    Import(file, box, success, failed);
    EXPECT_EQ(box, QString());
    // The report shows the days as YYYYMMDD, the same form as days typed as text, although the
    // cells hold dates.
    EXPECT_EQ(success, (QStringList{kSet + "/1/1.5/20260701|导入成功", kSet + "/2/7/20260702|导入成功"}));
    EXPECT_EQ(failed, QStringList());
    EXPECT_EQ(Amounts(2), (QStringList{QStringLiteral("1|1.5|20260701"), QStringLiteral("2|7|20260702")}));
}

INSTANTIATE_TEST_SUITE_P(Books, DatedExposureImport, ::testing::Values("dated.xlsx", "dated.xls"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "dated.xlsx" becomes "dated_xlsx".
                             return QString::fromUtf8(info.param).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

TEST_F(ExposureImport, AFileThatIsNoWorkbookIsRefused)
{
    // The ending is a valid one, so the refusal must come from reading the content and not from
    // the file's name.
    const QString file = dir_.filePath(QStringLiteral("notes.xlsx"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    // Closing writes out the buffered text before the import opens the file.
    f.close();
    QString box;
    QStringList success, failed;
    Import(file, box, success, failed);
    EXPECT_EQ(box, QStringLiteral("打开EXCEL文件出错"));
    EXPECT_EQ(Amounts(2), kSeedAmounts);
}

// Under review the import writes no live amount: each line files the amount's request as wangfang,
// or takes over the waiting one (request 2 of layer 2, as the exposure window's modify does), and
// a later line of the same amount replaces the earlier one's values; chenjie then passes them.
TEST_F(ExposureImport, UnderReviewEachAmountBecomesOneWaitingRequest)
{
    // SetUp has switched the review off, and the dialog must be opened after this.
    Review(true);
    // Lists the waiting requests as layer|amount|day|maker and input flag. The cast drops the
    // decimals, and coalesce is needed because joining a null day would make the whole line null.
    // "1|8||43" is layer 1, amount 8, no day, entered by operator 4 as a modification (3).
    const QString waiting = QStringLiteral(
        "select v.l_layer_id || '|' || cast(v.en_asset_value as integer) || '|' || coalesce(v.l_business_date, '') || "
        "'|' || c.l_input_operator || c.c_input_flag from tcheckriskopensetvalue v, tcheck c where v.l_input_no = "
        "c.l_input_no and c.c_check_flag = '1' and v.l_serial_no = 2 order by v.l_layer_id");
    QString box;
    QStringList success, failed;
    // The third line names layer 1 again with another amount, so it is no duplicate: it overwrites
    // the 9 in the request the first line filed.
    Import(Write({kTitle, {kSet, "1", "9", ""}, {kSet, "2", "7", "20260701"}, {kSet, "1", "8", ""}}), box, success, failed);
    EXPECT_EQ(box, QString());
    // The report counts lines and not requests: three successes here, but two requests below.
    EXPECT_EQ(success, (QStringList{kSet + "/1/9/''|导入成功，需要复核", kSet + "/2/7/20260701|导入成功，需要复核",
                                    kSet + "/1/8/''|导入成功，需要复核"}));
    EXPECT_EQ(Amounts(2), kSeedAmounts) << "no live amount written";
    EXPECT_EQ(Rows(waiting), (QStringList{QStringLiteral("1|8||43"), QStringLiteral("2|7|20260701|43")}));
    EXPECT_EQ(Rows(QStringLiteral("select c_check_flag from tcheck where l_input_no = 2")), QStringList{"1"})
        << "the waiting request is taken over, not superseded";

    // chenjie's pass of each request, as the exposure window sends it, brings the amounts in.
    SwitchTo("5");
    // The list is read once, before the loop. Each pass takes its request out of the waiting ones,
    // which does not disturb the numbers still to come.
    for (const QString& no : Rows(QStringLiteral("select c.l_input_no from tcheckriskopensetvalue v, tcheck c where "
                                                 "v.l_input_no = c.l_input_no and c.c_check_flag = '1' and "
                                                 "v.l_serial_no = 2"))) {
        TKWQuery q;
        // The amount and the decision are written in one block, so a request cannot be marked
        // passed without its amount going live. On an error the block rolls back and raises again,
        // which lets the failure reach the test. The maker, 4, stays the modifier, and 5 is
        // recorded as the checker. One arg(no) fills every %1.
        q.SetSQLText(QStringLiteral(
                         "begin update triskopensetvalue set en_asset_value = (select v.en_asset_value from "
                         "tcheckriskopensetvalue v where v.l_input_no = %1), l_modify_operator = 4, l_modify_date = "
                         "sf_init_date, l_modify_time = sf_get_inttime, l_business_date = (select v.l_business_date from "
                         "tcheckriskopensetvalue v where v.l_input_no = %1) where l_serial_no = 2 and l_layer_id = (select "
                         "v.l_layer_id from tcheckriskopensetvalue v where v.l_input_no = %1); update tcheck set "
                         "l_check_date = sf_init_date, l_check_time = sf_get_inttime, l_check_operator = 5, c_check_flag "
                         "= '2' where l_input_no = %1; commit; exception when others then rollback; raise; end;")
                         .arg(no));
        EXPECT_NO_THROW(q.ExecSQL()) << no.toStdString();
    }
    // Layer 1 loses its day, 20260630, because the request that replaced it had none; layer 2
    // takes the day from its line.
    EXPECT_EQ(Amounts(2), (QStringList{QStringLiteral("1|8|"), QStringLiteral("2|7|20260701")}));
}

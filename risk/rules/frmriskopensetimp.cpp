/*
 * Imports exposure amounts from a workbook in stages that hand plain data on. ReadExposureRows
 * turns the rows into checked lines, ReadExposureAmounts loads the amounts that exist now, and
 * MatchExposureLines pairs the two into SQL statements, a journal and report lines without
 * touching the database. WriteExposurePlan then runs the statements as one block. ImportFile
 * drives these steps in that order and passes one report list through the reading and the
 * matching. The import changes amounts that exist already and never creates a set or a live
 * amount; with review on it writes to the review tables instead of the live one.
 */
#include "risk/rules/frmriskopensetimp.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/workbook.h"
#include "risk/dimensions/riskhelpers.h"
#include "framework/ui/forms/frmimpreport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace risk {

namespace {

// The four column titles in order, joined with bars as ReadExposureRows joins the first row for
// its title check.
const QString kTitle = QStringLiteral("敞口名称|基金代码|敞口值|业务数据日期");

// A row may be shorter than four cells, for instance when the optional date is left out; a missing
// cell reads as empty.
QString Cell(const QStringList& Row, int Column)
{
    return Column < Row.size() ? Row[Column].trimmed() : QString();
}

// "''" stands for no date in the key and the row text.
QString DateText(const QString& Date)
{
    return Date.isEmpty() ? QStringLiteral("''") : Date;
}

}  // namespace

// Names a line in the report, with slashes inside because bars separate the parts of a report
// entry. Set A, fund 0, amount 100 and no date give "A/0/100/''".
QString TExposureImportLine::Key() const
{
    return Name + QLatin1Char('/') + Fund + QLatin1Char('/') + Amount + QLatin1Char('/') + DateText(Date);
}

// Returns an empty text on success, otherwise the message that refuses the whole file. After a
// refusal Kept and Report may already hold earlier lines, so the caller has to drop them.
QString ReadExposureRows(const std::vector<QStringList>& Rows, bool CheckTitle, bool IgnoreDuplicates,
                         std::vector<TExposureImportLine>& Kept, QStringList& Report)
{
    // Trailing empty rows are not used rows.
    std::size_t used = Rows.size();
    while (used > 0 && Rows[used - 1].join(QString()).trimmed().isEmpty())
        --used;
    // The first row is taken as the title row, so one used row means there is no data.
    if (used <= 1)
        return QStringLiteral("Excel文件中没有数据");
    if (CheckTitle) {
        // Compares the first four cells after trimming; further columns are ignored. With the
        // check off the first row is still skipped, whatever it holds.
        const QStringList& head = Rows[0];
        if ((QStringList{Cell(head, 0), Cell(head, 1), Cell(head, 2), Cell(head, 3)}.join(QLatin1Char('|'))) != kTitle)
            return QStringLiteral("Excel文件标题不符合规范");
    }
    QSet<QString> seen;
    Kept.reserve(used);
    for (std::size_t r = 1; r < used; ++r) {
        const QStringList& row = Rows[r];
        // The stored row number counts from 1 as the sheet does, so index 1, the first data row,
        // is reported as row 2.
        TExposureImportLine line{Cell(row, 0), Cell(row, 1), Cell(row, 2), Cell(row, 3), int(r) + 1};
        // A date cell and its eight digits are one day; any other text stays for the match to refuse.
        if (const int day = WorkbookDay(line.Date))
            line.Date = QString::number(day);
        // An empty row between data rows ends up here as well, since trailing ones alone were cut
        // off. The date may be missing; the other three cells may not.
        if (line.Name.isEmpty() || line.Fund.isEmpty() || line.Amount.isEmpty())
            return QStringLiteral("Excel文件中存在空行或空值(第") + QString::number(line.Row) + QStringLiteral("行)");
        // Duplicates are compared as text, after the date has been brought to eight digits. The
        // amounts 100 and 100.00 therefore count as different lines, and so do two amounts for the
        // same set and fund.
        const QString text = line.Name + QLatin1Char('|') + line.Fund + QLatin1Char('|') + line.Amount + QLatin1Char('|') +
                             DateText(line.Date);
        if (seen.contains(text)) {
            if (!IgnoreDuplicates)
                return QStringLiteral("Excel文件中存在重复数据");
            // A skipped duplicate is reported as failed (leading 0) with its row number and does
            // not stop the import.
            Report << QStringLiteral("0|") + line.Key() + QStringLiteral("|重复|") + QString::number(line.Row);
            continue;
        }
        seen.insert(text);
        // The line is moved away here, so its texts must not be used after this.
        Kept.push_back(std::move(line));
    }
    return QString();
}

// Handles each line on its own: a refused line gets a report entry starting with 0 and the loop
// goes on, an accepted one adds statements, a journal entry and a report entry starting with 1.
// Current is looked up by set name, then by layer id.
TExposureImportPlan MatchExposureLines(const std::vector<TExposureImportLine>& Lines, const TExposureAmounts& Current,
                                       const QString& OperatorNo, const QString& BusinessDate, const QString& ServerTime,
                                       QStringList& Report, bool ReviewOn)
{
    TExposureImportPlan plan;
    // Under review: where each amount's request stands among the statements.
    QHash<QString, std::pair<int, int>> filed;
    const qint64 op = OperatorNo.toLongLong(), day = BusinessDate.toLongLong(), time = ServerTime.toLongLong();
    for (const TExposureImportLine& line : Lines) {
        const QString key = line.Key();
        const auto set = Current.constFind(line.Name);
        if (set == Current.constEnd()) {
            Report << QStringLiteral("0|") + key + QStringLiteral("|找不到敞口名称");
            continue;
        }
        // The fund has to equal the layer id as text, so "01" does not find an amount kept under
        // "1".
        const auto amount = set->constFind(line.Fund);
        if (amount == set->constEnd()) {
            Report << QStringLiteral("0|") + key + QStringLiteral("|基金") + line.Fund + QStringLiteral("未设置敞口值");
            continue;
        }
        // Only numbers we wrote ourselves enter the statements: the file's texts are read
        // into numbers first, and a line whose amount is none or whose date is no real day
        // (a serial, a month 13) is refused.
        bool number = false;
        const double value = QString(line.Amount).remove(QLatin1Char(',')).toDouble(&number);
        if (!number || !std::isfinite(value)) {
            Report << QStringLiteral("0|") + key + QStringLiteral("|敞口值不是合法数值");
            continue;
        }
        // WorkbookDay gives 0 for a text that is no day. An empty date gives 0 too but is allowed,
        // hence the separate test for text below.
        const qint64 date = line.Date.isEmpty() ? 0 : WorkbookDay(line.Date);
        if (!line.Date.isEmpty() && date == 0) {
            Report << QStringLiteral("0|") + key + QStringLiteral("|业务数据日期格式:YYYYMMDD");
            continue;
        }
        // Fixed notation keeps exponents out of the SQL and rounds to two decimals: 1e3 becomes
        // 1000.00.
        const QString figures = QString::number(value, 'f', 2);
        const QString dateValue = line.Date.isEmpty() ? QStringLiteral("null") : QString::number(date);
        const qint64 layer = line.Fund.toLongLong();
        // Without review the live amount is updated directly, and the business day goes into both
        // l_date and l_modify_date through %3. Two lines for the same amount both stay in the plan
        // and run in file order, so the later one wins.
        if (!ReviewOn) {
            plan.Statements << QStringLiteral("update triskopensetvalue set en_asset_value = %1, l_modify_operator = %2, "
                                              "l_modify_date = %3, l_modify_time = %4, l_date = %3, l_business_date = %5 "
                                              "where l_serial_no = %6 and l_layer_id = %7;")
                                   .arg(figures)
                                   .arg(op)
                                   .arg(day)
                                   .arg(time)
                                   .arg(dateValue)
                                   .arg(amount->SerialNo)
                                   .arg(layer);
            Report << QStringLiteral("1|") + key + QStringLiteral("|导入成功");
        } else {
            QStringList request;
            // The number is 0 when no request is waiting for this amount, because the query's max
            // is then null.
            if (amount->WaitingInputNo > 0) {
                // The waiting request takes the new values; a waiting delete so becomes a modify.
                request << QStringLiteral("update tcheckriskopensetvalue set en_asset_value = %1, l_modify_operator = %2, "
                                          "l_modify_date = %3, l_modify_time = %4, l_business_date = %5 where "
                                          "l_input_no = %6;")
                               .arg(figures)
                               .arg(op)
                               .arg(day)
                               .arg(time)
                               .arg(dateValue)
                               .arg(amount->WaitingInputNo)
                        << QStringLiteral("update tcheck set l_input_date = %1, l_input_time = %2, l_input_operator = %3, "
                                          "c_input_flag = decode(c_input_flag, '2', '3', c_input_flag), c_check_flag = "
                                          "'1' where l_input_no = %4;")
                               .arg(day)
                               .arg(time)
                               .arg(op)
                               .arg(amount->WaitingInputNo);
            } else {
                // The second insert takes its input number from currval, so it has to run right
                // after the first in the same session; nextval there would leave the two rows with
                // different numbers.
                request << QStringLiteral("insert into tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, "
                                          "c_input_flag, c_check_flag) values (seqcheckinputno.nextval, %1, %2, %3, '3', "
                                          "'1');")
                               .arg(day)
                               .arg(time)
                               .arg(op)
                        << QStringLiteral("insert into tcheckriskopensetvalue (l_input_no, l_serial_no, l_layer_id, "
                                          "en_asset_value, l_modify_operator, l_date, l_modify_date, l_modify_time, "
                                          "l_business_date) values (seqcheckinputno.currval, %1, %2, %3, %4, %5, %5, %6, "
                                          "%7);")
                               .arg(amount->SerialNo)
                               .arg(layer)
                               .arg(figures)
                               .arg(op)
                               .arg(day)
                               .arg(time)
                               .arg(dateValue);
            }
            const QString amountKey = QString::number(amount->SerialNo) + QLatin1Char('/') + QString::number(layer);
            // Earlier statements are blanked rather than removed, so that the positions kept in
            // filed stay right. If the first and third lines both target amount 12/0 and each line
            // files two statements, the third finds {0, 2}, clears 0 and 1, and its own start at
            // 4. Without this, two inserts would leave two waiting requests for one amount.
            const auto earlier = filed.constFind(amountKey);
            if (earlier != filed.constEnd()) {
                // One request an amount: the later line's values replace the earlier line's.
                for (int i = 0; i < earlier->second; ++i)
                    plan.Statements[earlier->first + i].clear();
            }
            // The size is read before the request is appended, which makes it the index of the
            // request's first statement.
            filed.insert(amountKey, {int(plan.Statements.size()), int(request.size())});
            plan.Statements << request;
            Report << QStringLiteral("1|") + key + QStringLiteral("|导入成功，需要复核");
        }
        // One journal line shows the old and the new values, for example
        // (A,0,100,'')-->(200,20240315). ImportFile writes the journal to the operation log when
        // review is off.
        plan.Journal += QLatin1Char('(') + line.Name + QLatin1Char(',') + line.Fund + QLatin1Char(',') + amount->Amount +
                        QLatin1Char(',') + DateText(amount->Date) + QStringLiteral(")-->(") + line.Amount +
                        QLatin1Char(',') + DateText(line.Date) + QStringLiteral(")\r\n");
    }
    // The blanked entries can go only after the loop, when the positions in filed are no longer
    // needed.
    plan.Statements.removeAll(QString());
    return plan;
}

namespace {

// One row per set and layer amount. The inner select finds the highest input number among the
// requests still waiting (c_check_flag '1') and gives null when there is none.
const QString kReadAmounts = QStringLiteral(
    "select a.l_serial_no, a.vc_name, b.l_layer_id, b.en_asset_value, b.l_business_date, "
    "(select max(c.l_input_no) from tcheckriskopensetvalue v, tcheck c where v.l_input_no = c.l_input_no "
    "and c.c_check_flag = '1' and v.l_serial_no = b.l_serial_no and v.l_layer_id = b.l_layer_id) "
    "l_input_no from triskopenset a, triskopensetvalue b where a.l_serial_no = b.l_serial_no");

}  // namespace

// Builds the lookup by set name and layer id that MatchExposureLines needs. A database error is
// not handled here; ImportFile catches it.
TExposureAmounts ReadExposureAmounts()
{
    TExposureAmounts current;
    TKWQuery q;
    q.SetSQLText(kReadAmounts);
    q.Open();
    const int serial = q.FieldByName(QStringLiteral("l_serial_no")).Index();
    const int name = q.FieldByName(QStringLiteral("vc_name")).Index();
    const int layer = q.FieldByName(QStringLiteral("l_layer_id")).Index();
    const int value = q.FieldByName(QStringLiteral("en_asset_value")).Index();
    const int date = q.FieldByName(QStringLiteral("l_business_date")).Index();
    const int waiting = q.FieldByName(QStringLiteral("l_input_no")).Index();
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QVariant d = q.ValueAt(r, date);
        // A null or zero business date becomes an empty text, the same form a missing date has in
        // the imported lines. A null input number turns into 0.
        current[q.ValueAt(r, name).toString()][q.ValueAt(r, layer).toString()] = {
            q.ValueAt(r, serial).toLongLong(), q.ValueAt(r, value).toString(),
            d.isNull() || d.toLongLong() == 0 ? QString() : d.toString(), q.ValueAt(r, waiting).toLongLong()};
    }
    return current;
}

// Runs the statements as one anonymous block, so they are committed together or rolled back
// together, and the raise passes the error on to the caller. Each statement has to bring its own
// closing semicolon, since they are joined with line breaks alone.
void WriteExposurePlan(const TExposureImportPlan& Plan)
{
    TKWQuery q;
    q.SetSQLText(QStringLiteral("begin\r\n") + Plan.Statements.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\ncommit; exception when others then rollback; raise; end;"));
    q.ExecSQL();
}

TfrmRiskOpenSetImp::TfrmRiskOpenSetImp(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

// Returns a reference to the one shared function, so assigning to it replaces the file chooser for
// every instance of the form. An empty result means that no file was chosen.
std::function<QString(QWidget*, const QString&)>& TfrmRiskOpenSetImp::ChooseFileHook()
{
    static std::function<QString(QWidget*, const QString&)> hook = [](QWidget* parent, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
    return hook;
}

QString TfrmRiskOpenSetImp::FileFilter()
{
    // The workbook layer reads both kinds.
    return QStringLiteral("Excel文件 (*.xlsx *.xls)");
}

void TfrmRiskOpenSetImp::setupUi()
{
    setObjectName(QStringLiteral("frmRiskOpenSetImp"));
    SetCaption(QStringLiteral("导入敞口数据"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    auto* root = new QVBoxLayout(Client());
    auto* box = new QGroupBox(QStringLiteral("导入控制"), Client());
    box->setObjectName(QStringLiteral("gbControl"));
    auto* checks = new QHBoxLayout(box);
    chkTitle = new QCheckBox(QStringLiteral("执行标题检查"), box);
    chkTitle->setObjectName(QStringLiteral("chkTitle"));
    chkTitle->setChecked(true);
    chkDuplicate = new QCheckBox(QStringLiteral("忽略重复行"), box);
    chkDuplicate->setObjectName(QStringLiteral("chkDuplicate"));
    chkDuplicate->setChecked(true);
    checks->addWidget(chkTitle);
    checks->addWidget(chkDuplicate);
    root->addWidget(box);
    mmHelp = new QPlainTextEdit(Client());
    mmHelp->setObjectName(QStringLiteral("mmHelp"));
    mmHelp->setReadOnly(true);
    mmHelp->setPlainText(QStringList{
        QStringLiteral("敞口导入接口说明:"), QStringLiteral("文件类型: Excel文件(*.xls)"), QStringLiteral("Excel文件格式:"),
        QStringLiteral("  列1: 敞口名称 (必填)"), QStringLiteral("  列2: 基金代码 (必填)"),
        QStringLiteral("  列3: 敞口值 (必填)"), QStringLiteral("  列4: 业务数据日期 (可选)"),
        QStringLiteral("  1.EXCEL文件第一行:字段名称,第二行开始:具体数据"),
        QStringLiteral("  2.基金代码为投资系统内基金代码,全体基金的基金代码用0表示"),
        QStringLiteral("  3.业务数据日期格式:YYYYMMDD"), QStringLiteral("  4.第一行始终不能为空")}
                             .join(QLatin1Char('\n')));
    root->addWidget(mmHelp, 1);
    auto* row = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    root->addLayout(row);
    SetClientSize(420, 320);
    connect(btnOK, &QPushButton::clicked, this, &TfrmRiskOpenSetImp::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmRiskOpenSetImp::btnOKClick()
{
    // When the choice is cancelled the dialog stays open with its settings.
    const QString file = ChooseFileHook()(this, FileFilter());
    if (!file.isEmpty())
        ImportFile(file);
}

// Runs the whole import for one file. Each failure shows a message and returns before accept(), so
// the dialog stays open for another try.
void TfrmRiskOpenSetImp::ImportFile(const QString& FileName)
{
    std::vector<TWorkbookSheet> sheets;
    std::vector<TExposureImportLine> kept;
    QStringList report;
    {
        TWaitCursor wait;
        try {
            sheets = ReadWorkbook(FileName);
        } catch (const KwError& e) {
            WriteDebugLog(QStringLiteral("敞口导入(打开文件):") + e.message());
            ShowMessageBox(QStringLiteral("打开EXCEL文件出错"));
            return;
        }
    }
    // The first sheet is the one imported. A workbook without sheets is passed on as no rows and
    // gets the same refusal as an empty sheet.
    const QString refusal = ReadExposureRows(sheets.empty() ? std::vector<QStringList>() : sheets.front().Rows,
                                             chkTitle->isChecked(), chkDuplicate->isChecked(), kept, report);
    // The kept lines hold their own texts, so the workbook's data can be released before the
    // database work.
    sheets.clear();
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal);
        return;
    }
    TExposureAmounts current;
    try {
        current = ReadExposureAmounts();
    } catch (const KwError&) {
        WriteDebugLog(QStringLiteral("查询敞口数据失败:") + kReadAmounts);
        ShowMessageBox(QStringLiteral("查询敞口数据失败"));
        return;
    }
    QString op;
    GetCurrentOperatorNo(op);
    // Review counts as on only for the value 1, with 0 as the default. The setting is read once,
    // so the statements and the journal decision below agree.
    const bool reviewOn = GetSysParameterText(60068, QStringLiteral("0")).trimmed() == QLatin1String("1");
    const TExposureImportPlan plan = MatchExposureLines(kept, current, op, GetBusinessDateStr(), GetServerTimeStr(), report,
                                                        reviewOn);
    TfrmImpReport reportForm(this);
    reportForm.SetListMode(true);
    // The first heading names the parts in the order in which Key() joins them.
    reportForm.SetColumns(true, QStringLiteral("敞口名称/基金层次/敞口值/业务数据日期"), QStringLiteral("描述"), QString());
    for (QTreeWidget* list : {reportForm.lvSucess, reportForm.lvFailed}) {
        list->setColumnWidth(0, 160);
        list->setColumnWidth(1, 200);
    }
    reportForm.ShowResults(report);
    // When every line was refused there is nothing to write, but the report is still shown below
    // with the reasons.
    if (!plan.Statements.isEmpty()) {
        try {
            // Declared inside the try, so it is gone before the handler opens its message box.
            TWaitCursor wait;
            WriteExposurePlan(plan);
        } catch (const KwError& e) {
            WriteDebugLog(QStringLiteral("敞口导入(更新记录):") + e.message() + QStringLiteral("\r\n") +
                          plan.Statements.join(QStringLiteral("\r\n")));
            ShowMessageBox(QStringLiteral("执行Update语句出错，导入失败"));
            return;
        }
        // Under review nothing live changed yet: the pass is what the journal records.
        if (!reviewOn)
            WriteOperationLog(5, QStringLiteral("敞口值导入"),
                              QStringLiteral("敞口导入(敞口名称，基金代码，敞口值):\r\n") + plan.Journal);
    }
    // The report opens after the write has gone through; a failed write has already returned, so
    // its success entries are not presented here.
    reportForm.exec();
    accept();
}

}  // namespace risk

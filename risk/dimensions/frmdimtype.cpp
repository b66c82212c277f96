/*
 * Maintains the dimension classes kept in TDimensionClass through a list form and a modal entry
 * dialog. The list form loads its rows when shown and keeps the query's current record in step
 * with the selected grid row, so the button handlers work on whatever record the query stands on.
 * Adding and editing go through DoDimTypeInput, which fills the dialog with LoadClass, runs it and
 * reports whether a save succeeded. Deleting is done by the list form itself. Writes are built as
 * one SQL block, run in one call, and followed by an operation log entry; the list is then read
 * again with Reopen. The dialog borrows the list's query while editing, so that query has to stay
 * open on the same row until the dialog closes.
 */
#include "risk/dimensions/frmdimtype.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/dimpublic.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");

// The list's columns by field, whatever order the statement brings; the statement's other
// fields are hidden.
const TDataGridColumn kClassColumns[] = {
    {.field = "l_dimserial_id", .title = "维度大类序号"},
    {.field = "vc_dimension_name", .title = "名称"},
    {.field = "c_stock_power", .title = "证券有权重"},
    {.field = "c_level_power", .title = "节点有权重"},
    {.field = "c_level_flag", .title = "允许多层"},
    {.field = "c_mutex", .title = "同级互斥"},
    {.field = "c_contain", .title = "上级包含下级"},
    {.field = "c_dimension_code", .title = "编号", .shown = false},
    {.field = "c_type", .title = "类型", .shown = false},
    {.field = "c_fund_spec", .title = "允许单账户特殊", .shown = false},
};

// Flag columns read "是"/"否", the class kind its name, the class number its key; other
// values as they are.
std::optional<QString> ClassText(const QString& Field, const QString& Value)
{
    // Two kinds of "no name" differ here: text that is not a number, an empty value included,
    // gives nullopt, while a number other than 0 or 1 gives an engaged but empty string. So "1"
    // becomes "是", "x" gives nullopt and "2" gives empty text.
    if (IsField(Field, "C_STOCK_POWER") || IsField(Field, "C_LEVEL_POWER") || IsField(Field, "C_LEVEL_FLAG") ||
        IsField(Field, "C_MUTEX") || IsField(Field, "C_CONTAIN") || IsField(Field, "C_FUND_SPEC")) {
        bool number = false;
        const int v = Value.toInt(&number);
        if (!number)
            return std::nullopt;
        return v == 0 ? QStringLiteral("否") : v == 1 ? QStringLiteral("是") : QString();
    }
    if (IsField(Field, "C_TYPE")) {
        // Static, so the map is built on the first call and not again for later cells.
        static const std::map<QString, QString> names = {{QStringLiteral("1"), QStringLiteral("内置静态维度")},
                                                         {QStringLiteral("2"), QStringLiteral("内置动态维度")},
                                                         {QStringLiteral("3"), QStringLiteral("自定义维度")}};
        const auto it = names.find(Value);
        return it == names.end() ? Value : it->second;
    }
    if (IsField(Field, "L_DIMSERIAL_ID"))
        return DimClassKey(Value);
    return std::nullopt;
}

// Reads from the record the dataset currently stands on, so callers must have checked that it is
// open and not empty.
QString Field(TKwDataSet* q, const char* name)
{
    return q->FieldByName(QString::fromLatin1(name)).AsString();
}

void LogFailure(const QString& Head, const QString& Caption, const QString& Error, const QString& Sql)
{
    WriteDebugLog(Head + Caption + QStringLiteral("\r\n error message:") + Error + QStringLiteral("\r\nsql is:") + Sql);
}

// Describes the current record in the same layout DimClassSummary gives for dialog input, which
// lets log entries for stored and entered values be compared line by line.
QString RowSummary(TKwDataSet* q)
{
    return DimClassSummary(Field(q, "c_dimension_code"), Field(q, "vc_dimension_name"), Field(q, "c_stock_power"),
                           Field(q, "c_level_power"), Field(q, "c_level_flag"), Field(q, "c_mutex"), Field(q, "c_contain"));
}

}  // namespace

QString DimClassSummary(const QString& Number, const QString& Name, const QString& StockPower, const QString& LevelPower,
                        const QString& LevelFlag, const QString& Mutex, const QString& Contain)
{
    // The values go into one arg call, which fills the markers in a single pass. A class name that
    // itself contains "%3" is therefore kept literally; chained single calls would replace it with
    // a later value.
    return QStringLiteral(
               "编号：%1; 名称：%2; 证券有权重：%3; 节点有权重：%4; 维度允许多层：%5; 同级互斥：%6; 上级包含下级：%7")
        .arg(Number, Name, DimFlagText(StockPower), DimFlagText(LevelPower), DimFlagText(LevelFlag), DimFlagText(Mutex),
             DimFlagText(Contain));
}

// ----- the list -----------------------------------------------------------------------

TfrmDimType::TfrmDimType(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmDimType::setupUi()
{
    setObjectName(QStringLiteral("frmDimType"));
    SetCaption(QStringLiteral("维度维护"));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    auto* root = new QVBoxLayout(Client());
    lblTitle = new QLabel(QStringLiteral("维度维护"), Client());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    root->addWidget(lblTitle);
    DBGridEh1 = new QTableView(Client());
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells can't be edited in place, so changes go through the dialog and the checks in its save
    // path.
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(DBGridEh1, 1);
    auto* buttons = new QHBoxLayout;
    btnAdd = NewDimControl<QPushButton>(Client(), "btnAdd", QStringLiteral("增加"));
    btnEdit = NewDimControl<QPushButton>(Client(), "btnEdit", QStringLiteral("修改"));
    btnDelete = NewDimControl<QPushButton>(Client(), "btnDelete", QStringLiteral("删除"));
    btnCancel = NewDimControl<QPushButton>(Client(), "btnCancel", QStringLiteral("关闭"));
    btnCancel->hide();
    buttons->addStretch();
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnCancel})
        buttons->addWidget(b);
    root->addLayout(buttons);
    SetClientSize(640, 360);

    QryDimtype = NewDimQuery(this, "QryDimtype");
    model_ = new TDataGridModel(QryDimtype, this);
    // Only the displayed text is translated. The handlers read the raw codes from the query, such
    // as "3" for a custom class, and not the names shown in the grid.
    model_->Text = [](int, const QString& Field, const QString& Value) { return ClassText(Field, Value); };
    InstallColumns(DBGridEh1, model_, kClassColumns);
    // Moves the query to the row the user picks. Grid rows count from 0 and RecNo from 1, so
    // selecting the third row gives row 2 and record 3. The comparison skips the move when code
    // has already positioned the query and then selects the matching row. The connection comes
    // after InstallColumns because a view's selection model belongs to its data model and is
    // replaced when another model is set.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && QryDimtype->Active() && current.row() + 1 != QryDimtype->RecNo())
            QryDimtype->SetRecNo(current.row() + 1);
        UpdateButtons();
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmDimType::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmDimType::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmDimType::btnDeleteClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmDimType::showEvent(QShowEvent* event)
{
    // Loading here and not in the constructor lets DoDimType set DimType first, since it assigns
    // the value between construction and exec.
    TKwForm::showEvent(event);
    LoadClasses();
}

void TfrmDimType::LoadClasses()
{
    const QString company = DimCompanyNo();
    // The maintaining statement lists custom classes (c_type '3') and outer-joins the operator's
    // rights, so a class without a rights row still appears, with a null vc_right. The other
    // statement lists classes with code 'A' and supplies a constant vc_right of '2', so both
    // results have the column that UpdateButtons reads.
    const QString sql = Maintaining()
                            ? QStringLiteral("select a.*, b.vc_right from TDimensionClass a, toptradetype b "
                                             "where a.l_dimserial_id = b.l_serial_id(+) and b.l_operator_no(+) = %1 "
                                             "and a.c_dimension_code <> '5' and a.c_type = '3' and a.l_company_no = %2 "
                                             "order by a.l_dimserial_id")
                                  .arg(DimOperatorNo(), company)
                            : QStringLiteral(
                                  "select a.*, '2' vc_right from TDimensionClass a where a.c_dimension_code = 'A' "
                                  "and a.l_company_no = %1 order by a.l_dimserial_id")
                                  .arg(company);
    try {
        // The query is closed before its text is replaced, so rows of the earlier statement are
        // not mistaken for the new result if opening fails.
        QryDimtype->Close();
        QryDimtype->SetSQLText(sql);
        QryDimtype->Open();
        if (!QryDimtype->IsEmpty())
            DBGridEh1->selectRow(QryDimtype->RecNo() - 1);
    } catch (const KwError& e) {
        LogFailure(QStringLiteral("查询维度大类失败："), Caption(), e.message(), sql);
        ShowMessageBox(QStringLiteral("查询维度大类失败"), kCaption);
    }
    // Placed after the catch so the buttons are set on success and on failure alike. An empty list
    // selects no row and so can't count on the selection signal to do it.
    UpdateButtons();
}

void TfrmDimType::UpdateButtons()
{
    // The order matters: vc_right is read only once the query is known to be open and to have a
    // row. Editing and deleting both need a '3' among the rights, so "123" enables them while
    // "12", "2" or a null value does not. Adding needs no right on an existing class and depends
    // on Maintaining alone.
    const bool rights = Maintaining() && QryDimtype->Active() && !QryDimtype->IsEmpty() &&
                        Field(QryDimtype, "vc_right").contains(QLatin1Char('3'));
    btnAdd->setEnabled(Maintaining());
    btnEdit->setEnabled(rights);
    btnDelete->setEnabled(rights);
}

// KeepSerial is the class to return to. When it is gone, LastWhenGone chooses between moving to
// the last row and staying on the row LoadClasses selected.
void TfrmDimType::Reopen(qint64 KeepSerial, bool LastWhenGone)
{
    LoadClasses();
    if (!QryDimtype->Active() || QryDimtype->IsEmpty())
        return;
    // Locate moves the query first and the grid follows, so the selection handler finds the record
    // already in place and doesn't move it again.
    if (QryDimtype->Locate(QStringLiteral("l_dimserial_id"), KeepSerial))
        DBGridEh1->selectRow(QryDimtype->RecNo() - 1);
    else if (LastWhenGone) {
        QryDimtype->Last();
        DBGridEh1->selectRow(QryDimtype->RecNo() - 1);
    }
    // Repeated here because selecting a row that is already current sends no signal, and the
    // rights shown must belong to the record finally reached.
    UpdateButtons();
}

void TfrmDimType::btnAddClick()
{
    // Remembers the row selected before the add, so the list returns to that class and not to the
    // new one. With no current row the value is 0, and if no class has that number the selection
    // made by LoadClasses stays.
    const qint64 kept = QryDimtype->Active() && !QryDimtype->IsEmpty()
                            ? QryDimtype->FieldByName(QStringLiteral("l_dimserial_id")).AsInteger()
                            : 0;
    if (DoDimTypeInput(1, nullptr))
        Reopen(kept, false);
}

void TfrmDimType::btnEditClick()
{
    if (!QryDimtype->Active() || QryDimtype->IsEmpty())
        return;
    // Checked in the handler as well, so the rule that built-in classes can't be edited does not
    // rest on the list's filter or the button state.
    if (Field(QryDimtype, "c_type") != QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("只有自定义的维度大类才允许修改。"), kCaption);
        return;
    }
    // Copied before Reopen, which closes the query this value comes from.
    const qint64 kept = QryDimtype->FieldByName(QStringLiteral("l_dimserial_id")).AsInteger();
    if (DoDimTypeInput(0, QryDimtype))
        Reopen(kept, false);
}

void TfrmDimType::btnDeleteClick()
{
    if (!QryDimtype->Active() || QryDimtype->IsEmpty())
        return;
    if (Field(QryDimtype, "c_type") != QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("只有自定义的维度大类才允许删除。"), kCaption);
        return;
    }
    if (!ShowYesNoBox(
            2, QStringLiteral("确实要删除维度大类【") + Field(QryDimtype, "vc_dimension_name") + QStringLiteral("】吗？"),
            kCaption))
        return;
    const qint64 kept = QryDimtype->FieldByName(QStringLiteral("l_dimserial_id")).AsInteger();
    // The code is text and goes into the SQL quoted, while the class number and company number are
    // inserted as plain numbers.
    const QString code = QuotedSql(Field(QryDimtype, "c_dimension_code"));
    const QString serial = QString::number(kept);
    const QString company = DimCompanyNo();
    // Picks the class's nodes. It is embedded as a subquery in the first delete below, so the node
    // rows must still exist when that statement runs.
    const QString nodes = QStringLiteral("select l_serial_id from ttradetypes where c_trade_type = %1 and "
                                         "l_dimserial_id = %2 and l_company_no = %3")
                              .arg(code, serial, company);
    // Dependent rows go first: stocks under the nodes, then operator rights, then the nodes, and
    // the class last. If the nodes were deleted before the stocks, the subquery would find nothing
    // and the ttradestock rows would be left behind.
    const QString block = DimWriteBlock(
        {QStringLiteral("delete from ttradestock where l_serial_id in (%1);").arg(nodes),
         QStringLiteral("delete from toptradetype where l_serial_id = %1 and C_TRADE_TYPE = %2;").arg(serial, code),
         QStringLiteral("delete from ttradetypes where c_trade_type = %1 and l_dimserial_id = %2 and l_company_no = %3;")
             .arg(code, serial, company),
         QStringLiteral("delete from TDimensionClass where c_dimension_code = %1 and l_dimserial_id = %2 and "
                        "l_company_no = %3;")
             .arg(code, serial, company)});
    // Taken while the query still stands on the class being deleted, for use in the operation log
    // once the delete has succeeded.
    const QString summary = RowSummary(QryDimtype);
    try {
        RunDimWriteBlock(block);
    } catch (const KwError& e) {
        // The whole block goes to the debug log, while the user sees a short message. Returning
        // here leaves the list as it was and writes no operation log entry.
        LogFailure(QStringLiteral("删除维度大类失败！"), Caption(), e.message(), block);
        ShowMessageBox(QStringLiteral("删除维度大类失败！"), kCaption);
        return;
    }
    WriteOperationLog(5, QStringLiteral("删除维度大类"), QStringLiteral("删除维度大类：\r\n") + summary);
    // The deleted number can't normally be found again, so passing true moves the selection to the
    // last remaining class.
    Reopen(kept, true);
    ShowMessageBox(QStringLiteral("成功删除维度大类！"), kCaption);
}

// ----- the entry dialog ---------------------------------------------------------------

TfrmDimTypeInput::TfrmDimTypeInput(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmDimTypeInput::setupUi()
{
    setObjectName(QStringLiteral("frmDimTypeInput"));
    SetCaption(QStringLiteral("自定义维度维护"));
    auto* root = new QVBoxLayout(Client());
    auto* grid = new QGridLayout;
    edtDimType = new TKwEdit(Client());
    edtDimType->setObjectName(QStringLiteral("edtDimType"));
    edtDimType->SetKind(TKwEditKind::keInteger);
    edtDimType->SetMaxLength(4);
    // Disabled because the number is not the user's to choose: LoadClass or AddClass sets the
    // text, and ModifyClass reads it back to find the row to update.
    edtDimType->setEnabled(false);
    edtDimTypeName = new TKwEdit(Client());
    edtDimTypeName->setObjectName(QStringLiteral("edtDimTypeName"));
    edtDimTypeName->SetKind(TKwEditKind::keString);
    edtDimTypeName->SetMaxLength(100);
    edtDimTypeName->AllowEmpty = false;
    grid->addWidget(new QLabel(QStringLiteral("维度大类序号："), Client()), 0, 0);
    grid->addWidget(edtDimType, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("名称:"), Client()), 1, 0);
    grid->addWidget(edtDimTypeName, 1, 1);
    root->addLayout(grid);
    chbStockPower = NewDimControl<QCheckBox>(Client(), "chbStockPower", QStringLiteral("证券有权重"));
    chbLevelPower = NewDimControl<QCheckBox>(Client(), "chbLevelPower", QStringLiteral("节点有权重"));
    chbContain = NewDimControl<QCheckBox>(Client(), "chbContain", QStringLiteral("上级包含下级"));
    chbLevelFlag = NewDimControl<QCheckBox>(Client(), "chbLevelFlag", QStringLiteral("维度允许多层"));
    chbMutex = NewDimControl<QCheckBox>(Client(), "chbMutex", QStringLiteral("同级互斥"));
    // The starting value for a new class. LoadClass leaves the boxes alone when adding and
    // overwrites this one when editing.
    chbMutex->setChecked(true);
    auto* boxes = new QGridLayout;
    boxes->addWidget(chbStockPower, 0, 0);
    boxes->addWidget(chbLevelPower, 0, 1);
    boxes->addWidget(chbContain, 1, 0);
    boxes->addWidget(chbLevelFlag, 1, 1);
    boxes->addWidget(chbMutex, 2, 0);
    root->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    btnAdd = NewDimControl<QPushButton>(Client(), "btnAdd", QStringLiteral("确定"));
    btnCancel = NewDimControl<QPushButton>(Client(), "btnCancel", QStringLiteral("返回"));
    btnCancel->setShortcut(Qt::Key_Escape);
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // The lambda captures the edit pointer by value, since the loop variable is gone by the time
    // the signal fires.
    for (TKwEdit* e : {edtDimType, edtDimTypeName})
        connect(e, &TCustomKwEdit::OnExit, this, [e] { e->setText(e->text().trimmed()); });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmDimTypeInput::btnAddClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmDimTypeInput::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // The number box is disabled, so the name is the first field that can take input.
    edtDimTypeName->setFocus();
}

// Must run before the dialog is executed, because it decides whether the confirm button inserts or
// updates. Query is kept as a plain pointer and read again by ModifyClass.
void TfrmDimTypeInput::LoadClass(int Kind, TKwDataSet* Query)
{
    kind_ = Kind;
    query_ = Query;
    // A missing query leaves nothing to edit, so LoadClass(0, nullptr) is treated as an add and
    // kind_ becomes 1. This keeps ModifyClass from being reached with a null query_.
    if (Kind == 1 || !Query) {
        kind_ = 1;
        edtDimType->setText(QStringLiteral("自动生成"));
        return;
    }
    edtDimType->setText(DimClassKey(Field(Query, "l_dimserial_id")));
    edtDimTypeName->setText(Field(Query, "vc_dimension_name"));
    // A box is checked only for a stored "1"; "0", an empty value or anything else shows as
    // unchecked.
    chbStockPower->setChecked(Field(Query, "c_stock_power") == QLatin1String("1"));
    chbLevelPower->setChecked(Field(Query, "c_level_power") == QLatin1String("1"));
    chbContain->setChecked(Field(Query, "c_contain") == QLatin1String("1"));
    chbLevelFlag->setChecked(Field(Query, "c_level_flag") == QLatin1String("1"));
    chbMutex->setChecked(Field(Query, "c_mutex") == QLatin1String("1"));
}

// Gives the same "0" or "1" text that the flag columns hold, so the result can be compared with a
// field or placed straight into SQL.
QString TfrmDimTypeInput::Flags(QCheckBox* Box) const
{
    return Box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

bool TfrmDimTypeInput::ValidateInput()
{
    if (edtDimTypeName->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入类别名称！"), kCaption);
        edtDimTypeName->setFocus();
        return false;
    }
    return true;
}

void TfrmDimTypeInput::btnAddClick()
{
    // Trimmed again so that saving does not depend on OnExit having fired. AddClass and
    // ModifyClass take the text as it stands, both for the SQL and for the log.
    edtDimTypeName->setText(edtDimTypeName->text().trimmed());
    if (!ValidateInput())
        return;
    // The dialog closes only after a successful save. On failure it stays open with the input
    // intact, so the user can correct it and try again.
    if (kind_ == 1 ? AddClass() : ModifyClass())
        accept();
}

bool TfrmDimTypeInput::AddClass()
{
    const QString company = DimCompanyNo();
    const QString name = edtDimTypeName->text();
    QString number;
    try {
        // nvl turns "no classes yet" into 0, so the first class of a company takes the same path
        // as later ones. NextDimClassNumber derives the new number from this maximum and returns
        // false when none is left.
        QVariant largest;
        SelectSqlValue(
            QStringLiteral("select nvl(max(l_dimserial_id), 0) from tdimensionclass where l_company_no = %1").arg(company),
            0, largest);
        if (!NextDimClassNumber(company, largest.toLongLong(), number)) {
            ShowMessageBox(QStringLiteral("维度序号已到最大值，请联系管理员。"), kCaption);
            return false;
        }
        // Replaces the "自动生成" text with the new key, which the operation log entry below reads
        // back from the box.
        edtDimType->setText(DimClassKey(number));
        QVariant count;
        // Both duplicate checks run before anything is written and look only at classes with code
        // 'A' in this company, first for the number and then for the name. Either hit ends the add
        // with its own message.
        SelectSqlValue(QStringLiteral("select count(*) from tdimensionclass where c_dimension_code = 'A' and "
                                      "l_dimserial_id = %1 and l_company_no = %2")
                           .arg(number, company),
                       0, count);
        if (count.toInt() > 0) {
            ShowMessageBox(QStringLiteral("该维度大类序号已经存在。"), kCaption);
            return false;
        }
        SelectSqlValue(QStringLiteral("select count(*) from tdimensionclass where c_dimension_code = 'A' and "
                                      "vc_dimension_name = %1 and l_company_no = %2")
                           .arg(QuotedSql(name), company),
                       0, count);
        if (count.toInt() > 0) {
            ShowMessageBox(QStringLiteral("该维度大类名称已经存在。"), kCaption);
            return false;
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
    // Code 'A' and type '3' are fixed, which makes the row a custom class that the list's
    // maintaining query picks up. The flags follow the column list (level flag, mutex, level
    // power, stock power, contain), which is not the order DimClassSummary takes; changing the
    // columns means changing the arguments with them. QuotedSql puts the quotes around the name,
    // while the flag markers have theirs in the template.
    const QString block = DimWriteBlock(
        {QStringLiteral("insert into TDimensionClass (C_DIMENSION_CODE, VC_DIMENSION_NAME, C_TYPE, C_LEVEL_FLAG, C_MUTEX, "
                        "C_FUND_SPEC, C_LEVEL_POWER, C_STOCK_POWER, C_CONTAIN, C_COMPANY_RELATION, L_COMPANY_NO, "
                        "L_DIMSERIAL_ID, L_DATE) values ('A', %1, '3', '%2', '%3', '1', '%4', '%5', '%6', '0', %7, %8, "
                        "sf_init_date);")
             .arg(QuotedSql(name), Flags(chbLevelFlag), Flags(chbMutex), Flags(chbLevelPower), Flags(chbStockPower),
                  Flags(chbContain), company, number),
         QStringLiteral("insert into toptradetype (l_role_id, l_operator_no, l_serial_id, vc_right, l_begin_date, "
                        "l_end_date, c_status, C_TRADE_TYPE) values (-1, %1, %2, '123', 0, 0, '1', 'A');")
             .arg(DimOperatorNo(), number)});
    try {
        RunDimWriteBlock(block);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("添加维度大类失败 \r\n error message:") + e.message() + QStringLiteral("\r\nsql is:") +
                      block);
        ShowMessageBox(QStringLiteral("添加维度大类失败！"), kCaption);
        return false;
    }
    WriteOperationLog(5, QStringLiteral("增加维度大类"),
                      QStringLiteral("增加维度大类：\r\n") + DimClassSummary(edtDimType->text(), name, Flags(chbStockPower),
                                                                             Flags(chbLevelPower), Flags(chbLevelFlag),
                                                                             Flags(chbMutex), Flags(chbContain)));
    ShowMessageBox(QStringLiteral("添加维度大类成功！"), kCaption);
    return true;
}

bool TfrmDimTypeInput::ModifyClass()
{
    const QString company = DimCompanyNo();
    const QString code = Field(query_, "c_dimension_code");
    const QString rowNumber = Field(query_, "l_dimserial_id");
    // Compares the boxes with the values still loaded in the list's query. The name is left out on
    // purpose of the rule below: renaming is allowed at any time, and only a change of flags needs
    // a class without nodes.
    const bool flagsChanged = Flags(chbStockPower) != Field(query_, "c_stock_power") ||
                              Flags(chbLevelPower) != Field(query_, "c_level_power") ||
                              Flags(chbContain) != Field(query_, "c_contain") ||
                              Flags(chbLevelFlag) != Field(query_, "c_level_flag") ||
                              Flags(chbMutex) != Field(query_, "c_mutex");
    try {
        if (flagsChanged) {
            QVariant nodes;
            // Counts the nodes defined under the class. With even one present a changed flag is
            // refused, so existing nodes never have their class's weight, level or exclusion
            // settings changed under them by this dialog.
            SelectSqlValue(QStringLiteral("select count(*) from ttradetypes where c_trade_type = %1 and l_company_no = %2 "
                                          "and l_dimserial_id = %3 and l_dimserial_id > 0")
                               .arg(QuotedSql(code), company, QString::number(rowNumber.toLongLong())),
                           0, nodes);
            if (nodes.toInt() > 0) {
                ShowMessageBox(QStringLiteral("该维度大类已含有维度定义表，不能修改，请删除维度定义表后继续。"), kCaption);
                return false;
            }
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
    // Rebuilds the full class number from the key in the box: the company number followed by the
    // key padded to four digits. Company "1" and key "12" give "10012". The later toLongLong
    // writes it as a plain number, without leading zeros.
    const QString number = company + edtDimType->text().trimmed().rightJustified(4, QLatin1Char('0'));
    // The loaded row keeps the old values until the caller reopens the list, so this is the state
    // before the change.
    const QString before = RowSummary(query_);
    const QString block = DimWriteBlock(
        {QStringLiteral("update TDimensionClass set VC_DIMENSION_NAME = %1, C_LEVEL_FLAG = '%2', C_MUTEX = '%3', "
                        "C_LEVEL_POWER = '%4', C_STOCK_POWER = '%5', C_CONTAIN = '%6' where L_DIMSERIAL_ID = %7 and "
                        "L_COMPANY_NO = %8;")
             .arg(QuotedSql(edtDimTypeName->text()), Flags(chbLevelFlag), Flags(chbMutex), Flags(chbLevelPower),
                  Flags(chbStockPower), Flags(chbContain), QString::number(number.toLongLong()), company)});
    try {
        RunDimWriteBlock(block);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("修改维度大类失败 \r\n error message:") + e.message() + QStringLiteral("\r\nsql is:") +
                      block);
        ShowMessageBox(QStringLiteral("修改维度大类失败！"), kCaption);
        return false;
    }
    // Has its own try because the update has already run by now. A failed refresh is only logged,
    // and the change is still recorded and reported as successful.
    try {
        RefreshSharedTable(QStringLiteral("TDimensionClass"));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("刷新维度大类失败：") + e.message());
    }
    WriteOperationLog(5, QStringLiteral("修改维度大类"),
                      QStringLiteral("修改维度大类：\r\n修改前：\r\n") + before + QStringLiteral("\r\n修改后：\r\n") +
                          DimClassSummary(code, edtDimTypeName->text(), Flags(chbStockPower), Flags(chbLevelPower),
                                          Flags(chbLevelFlag), Flags(chbMutex), Flags(chbContain)));
    ShowMessageBox(QStringLiteral("修改维度大类成功！"), kCaption);
    return true;
}

// Runs the list modally and returns when it is closed. DimType must be set before exec, which
// shows the form and so triggers the load.
void DoDimType(int DimType)
{
    TfrmDimType w;
    w.DimType = DimType;
    w.exec();
}

// Kind 1 adds and 0 edits the current row of Query. True means the class was saved, since accept
// is called only after AddClass or ModifyClass succeeds; callers use it to decide whether to
// reload.
bool DoDimTypeInput(int Kind, TKwDataSet* Query)
{
    TfrmDimTypeInput w;
    w.LoadClass(Kind, Query);
    return w.exec() == QDialog::Accepted;
}

}  // namespace risk

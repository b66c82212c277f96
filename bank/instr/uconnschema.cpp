/*
 * Builds a dialog listing the rows of ttradeschema whose vc_traders holds the given operator, and
 * lets one of them be ticked. The first show runs LoadSchemas, which opens the dataset and turns
 * the incoming SchemaNo into ticked_. That field holds a schema number rather than a row, and
 * ShowTicks derives the grid's marks from it. A click comes back through the model's OnTick, and
 * btnOkClick writes the final SchemaNo before closing, so the caller sets SchemaNo and MatchClass
 * before the show and reads SchemaNo afterwards.
 */
#include "bank/instr/uconnschema.h"

#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace bank {

namespace {

// One table feeds both the dataset's fields and the grid's columns in setupUi, so a column added
// here must also be selected in LoadSchemas unless it is computed like check_flag.
const TDataGridColumn kColumns[] = {
    {"check_flag", kwfield::ftBoolean, 0, "选择", "", 0, true, 40},
    {"vc_schema_no", kwfield::ftString, 0, "方案编号", "", 0, true, 111},
    {"VC_SCHEMA_NAME", kwfield::ftString, 0, "方案名称", "", 0, true, 100},
    {"L_CREATE_OPERATOR", kwfield::ftInteger, 0, "创建人", "", 0, true, 60},
    {"D_CREATE_TIME", kwfield::ftString, 0, "创建时间", "", 0, true, 70},
    {"VC_TRADERS", kwfield::ftString, 0, "授权人", "", 0, true, 107},
    {"VC_REMARKS", kwfield::ftString, 0, "备注", "", 0, true, 120},
    {"C_TYPE", kwfield::ftString, 0, "方案类型", "", 0, true, 59},
    {"C_STATUS", kwfield::ftString, 0, "状态", "", 0, true, 50},
};

}  // namespace

TConnSchema::TConnSchema(QWidget* Owner, const QString& State) : TKwForm(Owner), CallerState(State)
{
    setupUi();
}

// The dataset, model and widgets are created with a parent under this form, so Qt deletes them
// with it.
TConnSchema::~TConnSchema() = default;

void TConnSchema::setupUi()
{
    setObjectName(QStringLiteral("ConnSchema"));
    SetCaption(QStringLiteral("关联"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(690, 320);
    kwqrySchema = new TKwDataSet(this);
    kwqrySchema->setObjectName(QStringLiteral("kwqrySchema"));
    kwqrySchema->SetSyncReq(true);
    kwqrySchema->SetReadOnly(true);
    // check_flag is marked as calculated because the select in LoadSchemas does not return it. The
    // string_view makes the comparison go by text rather than by pointer.
    for (const TDataGridColumn& c : kColumns)
        kwqrySchema->AddField(QString::fromLatin1(c.field), c.type, c.size, false,
                              c.field == std::string_view("check_flag") ? TKwFieldDef::fkInternalCalc : TKwFieldDef::fkData);
    dsSchema = new TDataGridModel(kwqrySchema, this);
    dsSchema->TickField = QStringLiteral("check_flag");
    dsSchema->OnTick = [this](int Row, bool On) { kwqrySchemacheck_flagChange(Row, On); };
    dsSchema->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "L_CREATE_OPERATOR"))
            return OperatorName(Value, TNameFallback::Empty);
        if (IsField(Field, "VC_TRADERS")) {
            // An item the cache does not know as an operator shows as it is stored.
            QStringList names;
            // A stored "12, 15" is split into two numbers, trimmed, looked up one by one and
            // joined again with a comma.
            for (const QString& no : Value.split(QLatin1Char(',')))
                names << OperatorName(no.trimmed(), TNameFallback::Code);
            return names.join(QLatin1Char(','));
        }
        if (IsField(Field, "C_TYPE"))
            return Value == QLatin1String("1") ? QStringLiteral("撮合交易") : QStringLiteral("组合交易");
        if (IsField(Field, "C_STATUS"))
            return Value == QLatin1String("1") ? QStringLiteral("有效") : QStringLiteral("无效");
        Q_UNUSED(Row);
        return std::nullopt;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dbgdSchema = new QTableView(this);
    dbgdSchema->setObjectName(QStringLiteral("dbgdSchema"));
    InstallColumns(dbgdSchema, dsSchema, kColumns);
    dbgdSchema->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgdSchema->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgdSchema->setAlternatingRowColors(true);
    dbgdSchema->setStyleSheet(QStringLiteral("alternate-background-color: rgb(239, 244, 248);"));
    dbgdSchema->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Sorted when the user clicks a title, not by the tick column from the start.
    dbgdSchema->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, so the indicator has to be
    // cleared before this call.
    dbgdSchema->setSortingEnabled(true);
    dbgdSchema->verticalHeader()->hide();
    layout->addWidget(dbgdSchema, 1);
    auto* bottom = new TPanel(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setFixedHeight(41);
    auto* row = new QHBoxLayout(bottom);
    row->addStretch(1);
    KwBitBtn1 = new TKwButton(QStringLiteral("查询"), bottom);
    KwBitBtn1->setObjectName(QStringLiteral("KwBitBtn1"));
    KwBitBtn1->hide();
    btnOk = new TKwButton(QStringLiteral("确定"), bottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancle = new TKwButton(QStringLiteral("取消"), bottom);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    btnCancle->SetModalResult(mrCancel);
    row->addWidget(KwBitBtn1);
    row->addWidget(btnOk);
    row->addWidget(btnCancle);
    layout->addWidget(bottom);
    connect(btnOk, &QAbstractButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancle, &QAbstractButton::clicked, this, [this] { done(mrCancel); });
    connect(KwBitBtn1, &QAbstractButton::clicked, this, [this] { done(mrCancel); });
}

// In any other state a click is refused: kwqrySchemacheck_flagChange leaves ticked_ alone and
// ShowTicks puts the marks back.
bool TConnSchema::TickEditable() const
{
    return CallerState == QLatin1String("1") || CallerState == QLatin1String("2");
}

void TConnSchema::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    // Show events can come again, for example when a window is restored. An open dataset then
    // keeps its rows and tick, so a changed MatchClass needs a direct call of LoadSchemas.
    if (kwqrySchema->Active())
        return;
    QString op;
    GetOperatorNo(op);
    LoadSchemas(op);
}

void TConnSchema::LoadSchemas(const QString& OperatorNo)
{
    // List and number are both wrapped in commas so that whole entries match: operator 12 searches
    // for ",12,", which is in ",7,12," but not in ",112,".
    QString sql = QStringLiteral("select rownum,vc_schema_name,l_create_operator,d_create_time,vc_traders,vc_remarks,c_type,"
                                 "c_status,vc_schema_no  from ttradeschema  where instr(','||vc_traders||',',") +
                  kwsql::Literal(QLatin1Char(',') + OperatorNo.trimmed() + QLatin1Char(','), kwfield::ftString) +
                  QStringLiteral(") > 0 ");
    // The outer parentheses keep the "or" from loosening the operator condition before it.
    if (!MatchClass.isEmpty())
        sql += QStringLiteral(" and ((c_type='2') or (c_type='1' and c_match_class = ") +
               kwsql::Literal(MatchClass, kwfield::ftString) + QStringLiteral("))");
    kwqrySchema->Close();
    kwqrySchema->SetSQLText(sql);
    kwqrySchema->Open();
    ticked_.clear();
    if (!kwqrySchema->IsEmpty()) {
        kwqrySchema->First();
        // A preselected schema not listed leaves none ticked.
        if (!SchemaNo.isEmpty() && RowOf(SchemaNo) >= 0)
            ticked_ = SchemaNo;
    }
    ShowTicks();
}

// Reads by row number rather than through the current record. A missing field or a row out of
// range gives an empty text.
QString TConnSchema::NoAt(int Row) const
{
    TKwField* f = kwqrySchema->FindField(QStringLiteral("vc_schema_no"));
    return f && Row >= 0 && Row < kwqrySchema->RecordCount() ? kwqrySchema->TextAt(Row, f->Index()).trimmed() : QString();
}

int TConnSchema::RowOf(const QString& No) const
{
    const int rows = kwqrySchema->Active() ? kwqrySchema->RecordCount() : 0;
    for (int i = 0; i < rows; ++i)
        if (NoAt(i) == No.trimmed())
            return i;
    return -1;
}

// The ticks follow the chosen number, wherever a sort put its row.
void TConnSchema::ShowTicks()
{
    const int rows = kwqrySchema->Active() ? kwqrySchema->RecordCount() : 0;
    dsSchema->Ticked.clear();
    // The empty check keeps a row without a number from matching when nothing is chosen.
    for (int i = 0; i < rows; ++i)
        dsSchema->SetTick(i, !ticked_.isEmpty() && NoAt(i) == ticked_);
}

// Ticking a second row replaces ticked_, and ShowTicks then clears the first row's mark. Unticking
// leaves no choice.
void TConnSchema::kwqrySchemacheck_flagChange(int Row, bool Ticked)
{
    if (TickEditable() && !kwqrySchema->IsEmpty()) {
        ticked_ = Ticked ? NoAt(Row) : QString();
        SchemaNo = ticked_;
    }
    ShowTicks();
}

void TConnSchema::btnOkClick()
{
    // Taken from ticked_ again, so a preselected schema that was not listed comes back empty.
    SchemaNo = kwqrySchema->Active() && !kwqrySchema->IsEmpty() ? ticked_ : QString();
    done(mrOk);
}

}  // namespace bank

/*
 * Builds a frame that stacks two grids, one of approval records and one of approval steps, with
 * the steps on top. The constructor runs one local builder for each grid, which creates a query, a
 * model over it and a view in a host widget of its own. The model's two hooks turn raw field
 * values into display text and choose a row's colour, using the free functions for dates, times
 * and results. Queries, models and hosts are children of the frame, so they are destroyed with it.
 */
#include "bank/instr/uapprovedetailui.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/ovsdb_reg.h"
#include "instructions/engine/instrcache.h"

#include <QDate>
#include <QPalette>
#include <QStackedLayout>
#include <QTableView>
#include <QTime>

#include <span>

namespace bank {

namespace cache = instructions::cache;

// Turns a yyyyMMdd number into dashed text: 20250307 becomes 2025-03-07. Zero means no date and
// gives an empty string, and so does a number that is no calendar date, because an invalid QDate
// formats as empty.
QString ApproveDateText(int Date)
{
    if (Date == 0)
        return QString();
    return QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd")).toString(QStringLiteral("yyyy-MM-dd"));
}

// The number has lost its leading zeros, so it is padded to six digits before parsing: 93005
// becomes 093005 and then 09:30:05. Without the padding, morning times before ten would not match
// the pattern. Zero gives an empty string.
QString ApproveTimeText(int Time)
{
    if (Time == 0)
        return QString();
    return QTime::fromString(QString::number(Time).rightJustified(6, QLatin1Char('0')), QStringLiteral("hhmmss"))
        .toString(QStringLiteral("hh:mm:ss"));
}

// Expects the raw result code, not its dictionary text. A code other than "3" or "4", including a
// missing one, takes the palette's normal text colour.
QColor ApproveResultColour(const QString& Result)
{
    if (Result == QLatin1String("3"))
        return QColor(Qt::darkGreen);
    if (Result == QLatin1String("4"))
        return QColor(Qt::red);
    return QPalette().color(QPalette::WindowText);
}

TApproveDetailUI::TApproveDetailUI(QWidget* Owner) : TBaseFrame(Owner)
{
    setObjectName(QStringLiteral("ApproveDetailUI"));
    resize(746, 219);
    auto* stack = new QStackedLayout(this);
    // StackAll keeps both hosts visible and the current one merely lies on top, whereas the
    // default mode would hide the other.
    stack->setStackingMode(QStackedLayout::StackAll);
    // The titled columns (the others shown as they come), their widths where they have one.
    static const TDataGridColumn kRecords[] = {
        {"l_serial_no", kwfield::ftString, 0, "审批序号", "", 0, true, 81},
        {"vc_workgroup_name", kwfield::ftString, 0, "审批组", "", 0, true, 73},
        {"l_approve_date", kwfield::ftString, 0, "审批日期", "", 0, true, 80},
        {"l_approve_time", kwfield::ftString, 0, "审批时间", "", 0, true, 67},
        {"vc_operator_name", kwfield::ftString, 0, "审批人", "", 0, true, 72},
        {"l_risk_no", kwfield::ftString, 0, "风控序号"},
        {"vc_approve_postil", kwfield::ftString, 0, "审批备注"},
    };
    static const TDataGridColumn kSteps[] = {
        {"l_order", kwfield::ftString, 0, "审批步骤", "", 0, true, 55},
        {"vc_approve_flow_name", kwfield::ftString, 0, "步骤名称", "", 0, true, 119},
        {"c_approve_result", kwfield::ftString, 0, "审批状态", "", 0, true, 57},
        {"l_approve_operator", kwfield::ftString, 0, "审批人", "", 0, true, 82},
        {"vc_workgroup_name", kwfield::ftString, 0, "审批组", "", 0, true, 117},
        {"l_approve_date", kwfield::ftString, 0, "审批日期", "", 0, true, 67},
        {"l_approve_time", kwfield::ftString, 0, "审批时间", "", 0, true, 53},
        {"vc_approve_refuse_reason", kwfield::ftString, 0, "审批拒绝原因", "", 0, true, 134},
    };
    // Query is a reference to the pointer member, so the builder fills in the frame's own field
    // and callers can reach the query afterwards.
    const auto grid = [this](const char* QueryName, const char* GridName, TKWQuery*& Query,
                             std::span<const TDataGridColumn> Columns) {
        Query = new TKWQuery(this);
        Query->setObjectName(QLatin1String(QueryName));
        auto* model = new TDataGridModel(Query, this);
        // Both grids share this hook, which goes by field name, so a field in only one of them
        // simply never matches in the other. Text that is no number converts to 0, which leaves a
        // date or time blank.
        model->Text = [model](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
            if (IsField(Field, "L_APPROVE_DATE"))
                return ApproveDateText(Value.toInt());
            if (IsField(Field, "L_APPROVE_TIME"))
                return ApproveTimeText(Value.toInt());
            if (IsField(Field, "C_APPROVE_RESULT"))
                return cache::DictionaryText(40309, Value);
            // a step nobody approved yet names nobody
            if (IsField(Field, "L_APPROVE_OPERATOR"))
                return OperatorName(Value.toInt());
            Q_UNUSED(Row);
            return std::nullopt;
        };
        // Reads the raw value because the text hook above replaces the code with its dictionary
        // text, which would never equal "3" or "4". Capturing the model's pointer is sound since
        // the model itself holds the hook.
        model->Colour = [model](int Row) {
            return ApproveResultColour(model->Raw(Row, QStringLiteral("c_approve_result")));
        };
        // Each grid gets its own host because the stack is later given the grid's parent widget,
        // not the grid.
        auto* host = new QWidget(this);
        QTableView* g = MakeDataGrid(host, QString::fromLatin1(GridName),
                                     {.model = model,
                                      .selection = QAbstractItemView::SingleSelection,
                                      .rowHeader = true,
                                      .rowHeight = 20,
                                      .fill = true});
        InstallColumns(g, model, Columns);
        ShowFieldsNotInTable(g);
        return g;
    };
    DBGridEh1 = grid("qryApproveDetail", "DBGridEh1", qryApproveDetail, kRecords);
    dbgdFlowApprove = grid("kwqryFlowApprove", "dbgdFlowApprove", kwqryFlowApprove, kSteps);
    // Only the steps grid gets this delegate, as its columns include the approval result that the
    // row colour depends on.
    dbgdFlowApprove->setItemDelegate(new TRowColourDelegate(dbgdFlowApprove));
    stack->addWidget(DBGridEh1->parentWidget());
    stack->addWidget(dbgdFlowApprove->parentWidget());
    // Has to follow both addWidget calls, since a stacked layout can only make current a widget it
    // already contains.
    stack->setCurrentWidget(dbgdFlowApprove->parentWidget());
}

void TApproveDetailUI::LoadApproveDetail(int, int, bool, int) { }

}  // namespace bank

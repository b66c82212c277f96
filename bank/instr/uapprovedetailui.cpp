#include "bank/instr/uapprovedetailui.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "instructions/engine/instrcache.h"

#include <QDate>
#include <QPalette>
#include <QStackedLayout>
#include <QTableView>
#include <QTime>

namespace bank {

namespace cache = instructions::cache;

QString ApproveDateText(int Date)
{
    if (Date == 0)
        return QString();
    return QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd")).toString(QStringLiteral("yyyy-MM-dd"));
}

QString ApproveTimeText(int Time)
{
    if (Time == 0)
        return QString();
    return QTime::fromString(QString::number(Time).rightJustified(6, QLatin1Char('0')), QStringLiteral("hhmmss"))
        .toString(QStringLiteral("hh:mm:ss"));
}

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
    stack->setStackingMode(QStackedLayout::StackAll);
    struct TTitle {
        const char* Field;
        const char* Title;
        int Width;  // 0: the grid's default
    };
    static const TTitle kRecords[] = {
        {"l_serial_no", "审批序号", 81},      {"vc_workgroup_name", "审批组", 73}, {"l_approve_date", "审批日期", 80},
        {"l_approve_time", "审批时间", 67},   {"vc_operator_name", "审批人", 72},  {"l_risk_no", "风控序号", 0},
        {"vc_approve_postil", "审批备注", 0},
    };
    static const TTitle kSteps[] = {
        {"l_order", "审批步骤", 55},          {"vc_approve_flow_name", "步骤名称", 119},
        {"c_approve_result", "审批状态", 57}, {"l_approve_operator", "审批人", 82},
        {"vc_workgroup_name", "审批组", 117}, {"l_approve_date", "审批日期", 67},
        {"l_approve_time", "审批时间", 53},   {"vc_approve_refuse_reason", "审批拒绝原因", 134},
    };
    const auto grid = [this](const char* QueryName, const char* GridName, TKWQuery*& Query, const auto& Titles) {
        Query = new TKWQuery(this);
        Query->setObjectName(QLatin1String(QueryName));
        auto* model = new TDataGridModel(Query, this);
        model->Text = [model](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
            const QString f = Field.toLower();
            if (f == QLatin1String("l_approve_date"))
                return ApproveDateText(Value.toInt());
            if (f == QLatin1String("l_approve_time"))
                return ApproveTimeText(Value.toInt());
            if (f == QLatin1String("c_approve_result"))
                return cache::DictionaryText(40309, Value);
            if (f == QLatin1String("l_approve_operator")) {
                TMemStoreRef<IOperator> operators("Operator");
                const ROperator* o = operators.get() ? operators->GetOperator(Value.toInt()) : nullptr;
                // a step nobody approved yet names nobody
                return o ? cache::Text(o->Name) : QString();
            }
            Q_UNUSED(Row);
            return std::nullopt;
        };
        model->Colour = [model](int Row) {
            return ApproveResultColour(model->Raw(Row, QStringLiteral("c_approve_result")));
        };
        auto* host = new QWidget(this);
        QTableView* g = MakeDataGrid(host, QString::fromLatin1(GridName),
                                     {.model = model,
                                      .selection = QAbstractItemView::SingleSelection,
                                      .rowHeader = true,
                                      .rowHeight = 20,
                                      .fill = true});
        // The titles and widths follow every open of the dataset.
        connect(Query, &TKwDataSet::DataSetChanged, g, [Query, model, g, &Titles] {
            for (const TTitle& t : Titles) {
                TKwField* f = Query->Active() ? Query->FindField(QLatin1String(t.Field)) : nullptr;
                if (!f)
                    continue;
                model->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(t.Title));
                if (t.Width > 0)
                    g->setColumnWidth(f->Index(), t.Width);
            }
        });
        return g;
    };
    DBGridEh1 = grid("qryApproveDetail", "DBGridEh1", qryApproveDetail, kRecords);
    dbgdFlowApprove = grid("kwqryFlowApprove", "dbgdFlowApprove", kwqryFlowApprove, kSteps);
    dbgdFlowApprove->setItemDelegate(new TRowColourDelegate(dbgdFlowApprove));
    stack->addWidget(DBGridEh1->parentWidget());
    stack->addWidget(dbgdFlowApprove->parentWidget());
    stack->setCurrentWidget(dbgdFlowApprove->parentWidget());
}

void TApproveDetailUI::LoadApproveDetail(int, int, bool, int) { }

}  // namespace bank

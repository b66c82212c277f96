#include "bank/instr/uapprovedetailui.h"

#include "bank/dealing/dealgrid.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "futures/services/futuregrid.h"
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
    const auto grid = [this](const char* QueryName, const char* GridName, TKWQuery*& Query) {
        Query = new TKWQuery(this);
        Query->setObjectName(QLatin1String(QueryName));
        auto* model = new TDealGridModel(Query, this);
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
                return o ? cache::Text(o->Name) : Value;
            }
            Q_UNUSED(Row);
            return std::nullopt;
        };
        model->Colour = [model](int Row) {
            return ApproveResultColour(model->Raw(Row, QStringLiteral("c_approve_result")));
        };
        auto* host = new QWidget(this);
        return futures::MakeListGrid(host, GridName, model, QAbstractItemView::SingleSelection);
    };
    DBGridEh1 = grid("qryApproveDetail", "DBGridEh1", qryApproveDetail);
    dbgdFlowApprove = grid("kwqryFlowApprove", "dbgdFlowApprove", kwqryFlowApprove);
    dbgdFlowApprove->setItemDelegate(new TRowColourDelegate(dbgdFlowApprove));
    stack->addWidget(DBGridEh1->parentWidget());
    stack->addWidget(dbgdFlowApprove->parentWidget());
    stack->setCurrentWidget(dbgdFlowApprove->parentWidget());
}

void TApproveDetailUI::LoadApproveDetail(int, int, bool, int) { }

}  // namespace bank

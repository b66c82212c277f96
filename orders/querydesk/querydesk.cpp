#include "orders/querydesk/querydesk.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"

#include <QRegularExpression>

namespace querydesk {

TfrmBaseQuery::TfrmBaseQuery(const QString& queryName, const QString& parameter, QWidget* parent)
    : TfrmBaseForm(parent), queryName_(queryName)
{
    setObjectName(QStringLiteral("frmBaseQuery"));
    kwqrybase->SetQueryName(queryName_);
    kwqrybase->SetQueryCondition(parameter);
}

void TfrmBaseQuery::btnQueryClick()
{
    kwqrybase->Close();
    kwqrybase->Open();
}

}  // namespace querydesk

TARN_EXPORT void* OpenBaseQuery(const char16_t* moduleId, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    try {
        const QString name = FromExportText(moduleId).trimmed();
        // A query name, never a statement.
        static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!valid.match(name).hasMatch())
            throw KwError(QStringLiteral("查询名称[%1]无效").arg(name));
        auto* form = new querydesk::TfrmBaseQuery(name, FromExportText(parameter));
        form->RunQuery();
        return form;
    } catch (const std::exception& e) {
        ToExportText(QString::fromUtf8(e.what()), errorText, errorSize);
        return nullptr;
    }
}

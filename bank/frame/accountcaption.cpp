#include "bank/frame/accountcaption.h"

#include "framework/ui/business/k5public.h"

namespace bank {

QString WithAccountCaption(const QString& Text)
{
    if (!Text.contains(QLatin1String("@JJ@")))
        return Text;
    return QString(Text).replace(QLatin1String("@JJ@"), GetAccountCaption());
}

void InstallAccountColumns(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns,
                           const QString& AmountUnit)
{
    InstallColumns(Grid, Model, Columns);
    for (const TDataGridColumn& c : Columns) {
        if (!c.title)
            continue;
        QString title = WithAccountCaption(QString::fromUtf8(c.title));
        if (!AmountUnit.isEmpty() && title.endsWith(QLatin1Char('(')))
            title += AmountUnit + QLatin1Char(')');
        Model->SetFieldTitle(QLatin1String(c.field), title);
    }
}

}  // namespace bank

/*
 * Narrows a unit picker by a query on its groups, refreshes the pickers of a container by a
 * recursive walk, and finds the picker around the focus by climbing the parents. The functions
 * share no state; what they change lives in the pickers they are given or find.
 */
#include "framework/ui/pickers/syspublicpickers.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QApplication>

void FillAssetsOfGroups(TBaseControl* AssetPicker, const QString& GroupIds)
{
    if (!AssetPicker)
        return;
    TKwDataSet q;
    q.SetSyncReq(true);
    // Separators are put around both sides so that only whole ids match: group 1 is not found in
    // 11,12, because ,11,12, does not contain ,1, anywhere.
    SetBoundSql(q,
                QStringLiteral("select l_asset_id from TGroupFundCombi where instr(',' || :groups || ',', ',' || L_GROUP_ID "
                               "|| ',') > 0"),
                {{QStringLiteral("groups"), GroupIds}});
    q.Open();
    QString ids;
    for (q.First(); !q.Eof(); q.Next())
        ids += q.Fields(0).AsString() + QLatin1Char(',');
    // An empty Include admits every unit; a lone separator admits none.
    AssetPicker->CustomValue()->SetInclude(ids.isEmpty() ? QStringLiteral(",") : ids);
    AssetPicker->RefreshItems();
}

namespace {
bool IsRefreshedPicker(const QByteArray& name)
{
    // Compared with the upper-cased name of the child's own class, so a class merely derived from
    // a listed one is not refreshed unless its name is added here.
    static const char* const kNames[] = {"TBCDICTIONARY",       "TBCFUND",      "TBCMARKET",    "TBCSTOCKTYPE",
                                         "TBCOPERATOR",         "TBCASSET",     "TBASECONTROL", "TBCCURRENCYINFO",
                                         "TBCSTOCKHOLDER",      "TBCTRADESEAT", "TBCTRADEOP",   "TBCBROKER",
                                         "TBCENTRUSTDIRECTION", "TBCFUTUREKIND"};
    for (const char* n : kNames)
        if (name == n)
            return true;
    return false;
}
}  // namespace

bool RefreshPickerItems(QWidget* Container)
{
    if (!Container)
        return true;
    // Only direct children are looked at; a picker inside a container not named below, such as a
    // plain group box, is not reached.
    const QList<QWidget*> children = Container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const QByteArray name = QByteArray(child->metaObject()->className()).toUpper();
        if (IsRefreshedPicker(name)) {
            // A matching name does not prove the type, so the cast decides whether there is a
            // picker to refresh.
            if (auto* picker = qobject_cast<TBaseControl*>(child))
                picker->RefreshItems();
        } else if (name == "TPAGECONTROL") {
            auto* pages = static_cast<TPageControl*>(child);
            for (int i = 0; i < pages->count(); ++i)
                RefreshPickerItems(pages->widget(i));
        } else if (name == "TTABSHEET" || name == "TPANEL") {
            RefreshPickerItems(child);
        }
    }
    return true;
}

QWidget* GetActivePickerControl(QWidget* Form)
{
    if (!Form)
        return nullptr;
    QWidget* top = Form->window();
    // A window remembers its focus widget even while inactive; the application's focus is
    // consulted only when this window is the active one.
    QWidget* active = top->focusWidget();
    if (!active && top->isActiveWindow())
        active = QApplication::focusWidget();
    if (!active)
        return nullptr;
    // Tested before the climb, otherwise a radio button inside a picker would yield the picker.
    if (qobject_cast<TKwRadioButton*>(active))
        return active;
    // The focus may sit on an inner edit, so the climb starts at the widget itself and stops at
    // the nearest picker.
    for (QWidget* w = active; w; w = w->parentWidget())
        if (qobject_cast<TBaseControl*>(w) || qobject_cast<TBcStockCode*>(w))
            return w;
    return nullptr;
}

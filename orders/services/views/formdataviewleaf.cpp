#include "orders/services/views/formdataviewleaf.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"

#include <QHeaderView>
#include <QSet>
#include <QTableView>

namespace orders {

TfrmDataViewLeaf::TfrmDataViewLeaf(QWidget* root, const TBaseQueryInitInfo* info) : TfrmQueryClientDataBase(root, info)
{
    SetCaption(QStringLiteral("数据展示基类Leaf"));
    KeyFieldName = QStringLiteral("vc_layout_identify");
    try {
        accountMode_ = GetCompanyAccountMode();
    } catch (const KwError&) {
        // Without the cache the view behaves as the fund-level mode.
        accountMode_ = 1;
    }
}

void TfrmDataViewLeaf::HideColumns(const QStringList& Names, int HighIndex)
{
    // The view's own columns come back, not every field of its dataset; a view without a
    // column table shows them all.
    QHeaderView* header = grdMain->horizontalHeader();
    QSet<int> own;
    for (const TDataGridColumn& c : Columns())
        if (const int column = ColumnOf(QString::fromUtf8(c.field)); column >= 0)
            own.insert(column);
    if (grdMain->model())
        for (int i = 0; i < grdMain->model()->columnCount(); ++i)
            header->setSectionHidden(i, !Columns().empty() && !own.contains(i));
    for (int i = 0; i <= HighIndex && i < Names.size(); ++i)
        if (const int column = ColumnOf(Names.at(i)); column >= 0)
            header->setSectionHidden(column, true);
    AdjustColumns();
}

void TfrmDataViewLeaf::FormShow()
{
    TfrmQueryClientDataBase::FormShow();
    AdjustColumns();
}

}  // namespace orders

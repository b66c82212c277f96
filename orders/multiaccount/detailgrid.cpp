#include "orders/multiaccount/detailgrid.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "orders/services/send/cachenames.h"

#include <QVBoxLayout>

namespace orders::multiaccount {

TKwTreeGrid* BuildDetailGrid(QWidget* Client, TPanel*& Panel)
{
    auto* outer = new QVBoxLayout(Client);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel = new TPanel(Client);
    Panel->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(Panel);
    auto* layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new TKwTreeGrid(Panel);
    grid->setObjectName(QStringLiteral("dbgEntrust"));
    grid->setAlternatingRowColors(true);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::AlternateBase, QColor(239, 244, 248));
    grid->setPalette(pal);
    layout->addWidget(grid);
    return grid;
}

void AddDetailFields(TKwDataSet& Query, TjwTreeDataSet& Tree, std::span<const TDetailField> Fields)
{
    Tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const TDetailField& f : Fields) {
        Query.AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false,
                       f.FromQuery ? TKwFieldDef::fkData : TKwFieldDef::fkInternalCalc);
        Tree.AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
        TjwTreeField& tf = Tree.FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Label);
        tf.DisplayFormat = QString::fromLatin1(f.Format);
    }
    Tree.FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel = QStringLiteral("账户");
}

void AddAccountNodes(TKwDataSet& Query, TDBTreeNode* Root, int AccountMode)
{
    if (Query.IsEmpty())
        return;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        const int fund = Query.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        const int asset = Query.FieldByName(QStringLiteral("l_asset_id")).AsInteger();
        Root->AddStockNode(nullptr, AccountMode == 1 ? FundCaption(fund) : AssetCaption(asset), -1, Query.RecNo());
    }
}

}  // namespace orders::multiaccount

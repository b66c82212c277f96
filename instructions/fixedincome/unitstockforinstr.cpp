#include "instructions/fixedincome/unitstockforinstr.h"

#include "orders/services/views/formunitstockviewleaf.h"

namespace instructions {

TfrmUnitStockForInstr::TfrmUnitStockForInstr(QWidget* owner) : orders::TfrmUnitStockViewRoot(owner)
{
    setObjectName(QStringLiteral("frmUnitStockForInstr"));
}

void TfrmUnitStockForInstr::Refresh()
{
    RefreshLeaf();
}

void TfrmUnitStockForInstr::SetPageSize(int Size)
{
    UnitStockLeaf()->SetPageSize(Size);
}

void TfrmUnitStockForInstr::SetShowZeroAmount(bool Show)
{
    UnitStockLeaf()->SetShowZeroAmount(Show);
}

void TfrmUnitStockForInstr::SetFooterCaption(const QString& FieldName, const QString& Text)
{
    UnitStockLeaf()->SetFooterCaption(FieldName, Text);
}

void TfrmUnitStockForInstr::SetOnRowChosen(TPositionRowChosen Proc)
{
    // The row's grid is the sender; the host wants only the unit and the security.
    SetSingleEntrustHook(
        [proc = std::move(Proc)](QObject*, int AssetId, const QString& InterCode) {
            if (proc)
                proc(AssetId, InterCode);
        },
        this);
}

}  // namespace instructions

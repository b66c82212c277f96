#pragma once
// The "持仓查询" list under the single-account instruction form: the desk's position view,
// with the page size and the zero switch its host sets and a row choice that reports the
// row's asset unit and security.

#include "orders/services/views/formunitstockviewroot.h"

#include <functional>

namespace instructions {

using TPositionRowChosen = std::function<void(int AssetId, const QString& InterCode)>;

class TfrmUnitStockForInstr : public orders::TfrmUnitStockViewRoot {
    Q_OBJECT
public:
    explicit TfrmUnitStockForInstr(QWidget* owner = nullptr);

    // Reloads the current page.
    void Refresh();
    void SetPageSize(int Size);
    void SetShowZeroAmount(bool Show);
    void SetFooterCaption(const QString& FieldName, const QString& Text);
    void SetOnRowChosen(TPositionRowChosen Proc);
};

}  // namespace instructions

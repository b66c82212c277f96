/*
 * Asks before it withdraws the operator's entrusts, then shows either the failure text or the
 * results.
 */
#include "orders/quick/formtradeextrange.h"

#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/desk/utrademain.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/uwithdrawpublic.h"

namespace orders {

TfrmTradeExtrange::TfrmTradeExtrange(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmTradeExtrange"));
    SetCaption(QStringLiteral("组合交易"));
}

int TfrmTradeExtrange::WithdrawAll()
{
    // Declining returns 0, the same value as a withdrawal without failure, so the caller cannot
    // tell them apart.
    if (!ConfirmWithdrawAll())
        return 0;
    QString failText;
    const int rc = WithdrawOperatorEntrusts(QStringLiteral("3"), failText);
    if (rc != 0)
        ShowMessageBox(failText, QStringLiteral("提示"));
    else
        ShowWithdrawResults();
    return rc;
}

}  // namespace orders

#pragma once
// "维护": the security maintenance dialog in its latest-price use, opened by the distribution
// entry when a bond on issue has no latest price yet. OK stores the price through the
// base-data writer (whose rights guard the security table) and refreshes the cached row.

#include "framework/ui/forms/ubasedialogform.h"

class QLabel;
class QWidget;
class TBcEdit;

namespace otc {

class TfrmStockInfoDlg : public TBaseDialogFrm {
    Q_OBJECT
public:
    explicit TfrmStockInfoDlg(QWidget* Owner);

    QLabel *lblTitle, *lblTitleDetail;
    TBcEdit *edtReportCode, *edtStockName, *edtTotalAmount, *edtLatestPrice, *edtInterCode, *edtActualCode;
    QWidget* pnlBond;

    // Reads the security of the inner code; its latest price becomes the one entry.
    void SetLatestPriceUse(const QString& InterCode);
    void btnOkClick();

    QString InterCode, MarketNo = QStringLiteral("5"), StockName, ReportCode;
    qint64 TotalAmount = 0;
    double LatestPrice = 0;

private:
    void setupUi();
};

}  // namespace otc

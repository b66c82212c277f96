#pragma once
// The normal entry tab "普通委托" until its ticket comes: it shows the chosen contract on the
// desk's quote panel, which is what the ticket does first with a chosen row.

#include <QWidget>

namespace futures {

class TfrmFutureTrendForm;
class TfrmHQQuery;
class TfrmStockHolding;
struct RHqEntrData;
struct RStockHoldData;

class TfrmFutureSingleEntrust : public QWidget {
    Q_OBJECT
public:
    // Mode 1: the full desk's layout.
    TfrmFutureSingleEntrust(QWidget* owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode);
    void SetHoldingForm(TfrmStockHolding* Holdings) { holdings_ = Holdings; }
    TfrmStockHolding* HoldingForm() const { return holdings_; }
    void FillFromQuote(const RHqEntrData& Row);
    void FillFromHolding(const RStockHoldData& Row);
    int Mode() const { return mode_; }

private:
    TfrmFutureTrendForm* panel_;
    TfrmHQQuery* quotes_;
    TfrmStockHolding* holdings_ = nullptr;
    int mode_;
};

// Mode 1 of the full desk, as the desk makes its normal entry form.
TfrmFutureSingleEntrust* CreateNormalEntryPane(QWidget* Owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode);

}  // namespace futures

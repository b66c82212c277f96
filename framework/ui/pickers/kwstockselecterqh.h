#pragma once
// The futures selector: contracts as a tree of market, kind and report code, with a kind
// picker to jump to a kind. OK chooses only on a contract row.

#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/pickers/kwstockcodeselecter.h"

class QGroupBox;
class QLabel;
class TBaseControl;
class TKwGridTreeEx;
class TKwTreeGrid;

class TfrmStockSelecterQH : public TfrmBaseStockSelecter {
    Q_OBJECT
public:
    explicit TfrmStockSelecterQH(QWidget* parent = nullptr);
    ~TfrmStockSelecterQH() override;

    // The statement as it is sent, once the status filter is known.
    QString StatementText() const;
    // Runs the query and builds the tree (what showing the form does).
    void LoadContracts();

    QGroupBox* grpLocate;
    TBaseControl* bcFutureKind;
    TKwTreeGrid* dbgStock;
    QLabel* lblHint;
    TKwDataSet qryStock;
    TjwTreeDataSet hstrqryStock;

protected:
    void OkClick() override;
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void connectSignals();
    void KindChanged();
    TKwGridTreeEx* link_;
    bool loaded_ = false;
};

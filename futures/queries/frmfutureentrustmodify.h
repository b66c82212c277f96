#pragma once
// "委托修改": the entrusts chosen in an entrust view (their numbers joined by commas), listed
// from the entrust store for the operator to review; the modification itself is sent by the
// futures modify work, not from here.

#include "framework/ui/forms/kwforms.h"

#include <memory>
#include <vector>

class QPushButton;
class QTableView;
class TKwDataSet;

namespace futures {

class TfrmFutureEntrustModify : public TKwForm {
    Q_OBJECT
public:
    TfrmFutureEntrustModify(QWidget* owner, bool Lite);
    ~TfrmFutureEntrustModify() override;
    // "100,105": the entrusts the list shows; anything but whole numbers is left out.
    void SetEntrustNumbers(const QString& Numbers);
    const std::vector<qint64>& EntrustNumbers() const { return numbers_; }
    bool IsLite() const { return lite_; }
    TKwDataSet& Rows() { return *rows_; }

    QTableView* dbgEntrust;
    QPushButton* btnClose;

private:
    bool lite_;
    std::vector<qint64> numbers_;
    std::unique_ptr<TKwDataSet> rows_;
};

}  // namespace futures

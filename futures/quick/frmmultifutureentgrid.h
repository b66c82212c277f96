#pragma once
// "委托明细" of multi-account futures trading: every unit in which the operator may trade the
// contract, with its channel, holder, long and short positions, net value, usable margin and
// closable or openable lots; the account strategy ticks and weights them.

#include "futures/quick/multifutureinfo.h"

#include "framework/ui/forms/basedockform.h"

#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class TKwDataSet;
class TKwGridTreeEx;
class TKwTreeGrid;
class TPanel;
class TjwTreeDataSet;
class TjwTreeField;
struct TTreeRowData;

namespace orders {
class TFutureEntrust;
}

namespace futures {

class TfrmMultiFutureEntGrid : public TfrmBaseDock {
    Q_OBJECT
public:
    explicit TfrmMultiFutureEntGrid(QWidget* owner);
    ~TfrmMultiFutureEntGrid() override;

    TPanel* pnlMain;
    TKwTreeGrid* dbgEntrust;
    TKwDataSet* qryEntrust;
    TjwTreeDataSet* kwtrqryEntrust;

    // The copies SetEntrustInfo keeps.
    TMultiEntrustInfo EntrustInfo;
    std::unique_ptr<orders::TFutureEntrust> Order;
    // Plain flags, each set by one operation and cleared at its end.
    bool Loading = false;
    bool Busy = false;
    bool AmountChangeEnabled = false;
    bool Sending = false;
    int AccountMode = 2;
    // The lines of the last "账户未设置信息" (fund text "|" message "|" fund id).
    QStringList LastSettingList;

    void LoadAccounts(const TMultiEntrustInfo& Info);
    void CheckAccountChannels(const TMultiEntrustInfo& Info);
    void SetEntrustInfo(const TMultiEntrustInfo& Info, const orders::TFutureEntrust& Order);
    // The strategy's rows (L_FUND_ID, L_ASSET_ID, en_normal_weight) tick and weight theirs.
    void ApplyAccountStrategy(TKwDataSet& Weights, const QString& Text);
    void SetAllChecked(bool Checked);
    void CalcOpenableAmounts(const TMultiEntrustInfo& Info);
    void FillAllClosable(const TMultiEntrustInfo& Info);
    double SumCheckedClosable();
    double SumCheckedAmount(const TMultiEntrustInfo& Info);

    // ---- rows as the operator sees them ------------------------------------------------
    std::vector<TTreeRowData*> Rows() const;
    // Account rows without sub-lines, and sub-lines.
    std::vector<TTreeRowData*> LeafRows() const;
    QString Caption(const TTreeRowData* Row) const;
    double Value(TTreeRowData* Row, const char* Field) const;
    QString Text(TTreeRowData* Row, const char* Field) const;
    bool IsChecked(TTreeRowData* Row) const;
    void SetChecked(TTreeRowData* Row, bool On);
    int ColumnOf(const char* Field) const;
    bool ColumnShown(const char* Field) const;
    // The footer text of a column as it is drawn.
    QString FooterText(int Column) const;
    // The highlight of a selected cell of the column.
    QColor HighlightColour(int Column) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void SetValue(TTreeRowData* Row, const char* Field, double V);
    void SetText(TTreeRowData* Row, const char* Field, const QString& V);
    void SetColumnVisible(const char* Field, bool On);
    TjwTreeField* F(const char* Name) const;

    TKwGridTreeEx* link_;
    mutable std::unordered_map<const void*, TjwTreeField*> fields_;
};

}  // namespace futures

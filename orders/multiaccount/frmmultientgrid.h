#pragma once
// "委托明细" of multi-account trading: every account (fund and asset unit) in which the
// operator may trade the head's security, with channel, holder, position, net value and
// availability; the account strategy ticks and weights them.

#include "orders/multiaccount/multientrustinfo.h"

#include "framework/ui/forms/basedockform.h"

#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

class TKwDataSet;
class TKwGridTreeEx;
class TKwTreeGrid;
class TPanel;
class TjwTreeDataSet;
class TjwTreeField;
struct TTreeRowData;

namespace orders::multiaccount {

// One row of an account strategy as the grid applies it.
struct TAccountWeight {
    int FundId = 0;
    int AssetId = 0;
    double NormalWeight = 0;
};

// The price types of the pick lists for the context: code "|" name each.
QStringList PriceTypeEntries(const TMultiEntrustInfo& Context);

class TfrmMultiEntGrid : public TfrmBaseDock {
    Q_OBJECT
public:
    explicit TfrmMultiEntGrid(QWidget* owner);
    ~TfrmMultiEntGrid() override;

    TPanel* pnlMain;
    TKwTreeGrid* dbgEntrust;
    TKwDataSet* qryEntrust;
    TjwTreeDataSet* kwtrqryEntrust;

    TMultiEntrustInfo ContextInfo;
    bool Loading = false;
    bool InCheckChange = false;
    bool InternalUpdate = false;
    bool TrackAmountChanges = true;
    bool NotifyAccountChanges = false;
    bool AccountsChanged = false;
    bool Calculated = false;
    bool Sending = false;
    quint8 EntrustKind = 0;
    double PriceStep = 0;
    int AccountMode = 2;
    std::function<void(QObject* Sender, double TotalAmount)> OnAccountsChanged;
    std::function<void(int Key)> OnGridKey;

    void SetEntrustKind(quint8 Kind) { EntrustKind = Kind; }
    void LoadAccounts(const TMultiEntrustInfo& Context);
    void CheckAccountSettings(const TMultiEntrustInfo& Context);
    void RefreshEnableFigures(const TMultiEntrustInfo& Context);
    void ApplyAccountStrategy(const std::vector<TAccountWeight>& Rows, const QString& StrategyText = QString());
    void CheckAll(bool Flag);
    double GetTotalAmount();
    double GetTotalEnableSale();
    void UpdateEnableBuy(const TMultiEntrustInfo& Context);

    // ---- rows as the operator sees them ----------------------------------------------
    std::vector<TTreeRowData*> Rows() const;
    QString Caption(const TTreeRowData* Row) const;
    QString Key(TTreeRowData* Row) const;
    double Value(TTreeRowData* Row, const char* Field) const;
    QString Text(TTreeRowData* Row, const char* Field) const;
    bool IsChecked(TTreeRowData* Row) const;
    // A click on the row's tick.
    void ClickCheck(TTreeRowData* Row, bool On);
    // The footer text of a column as it is drawn.
    QString FooterText(int Column) const;
    // The pick lists of the current row's price type (names, and code "|" name).
    QStringList PriceTypeNames, PriceTypeKeys;
    void RefreshPriceTypeLists();
    // The lines of the last "账户未设置信息".
    QStringList LastSettingList;
    int ColumnOf(const char* Field) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void SetValue(TTreeRowData* Row, const char* Field, double V);
    void SetText(TTreeRowData* Row, const char* Field, const QString& V);
    void SetChecked(TTreeRowData* Row, bool On);
    void SetColumnVisible(const char* Field, bool On);
    void RaiseAccountsChanged(QObject* Sender);
    TjwTreeField* F(const char* Name) const;

    TKwGridTreeEx* link_;
    mutable std::unordered_map<const void*, TjwTreeField*> fields_;
};

TfrmMultiEntGrid* CreateMultiEntGrid(QWidget* Panel, QWidget* EntryForm);

}  // namespace orders::multiaccount

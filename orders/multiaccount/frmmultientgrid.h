#pragma once
// "委托明细" of multi-account trading: every account (fund and asset unit) in which the
// operator may trade the head's security, with channel, holder, position, net value and
// availability; the account strategy ticks and weights them.

#include "orders/multiaccount/multidivide.h"
#include "orders/multiaccount/multientrustinfo.h"

#include "orders/multiaccount/detailgrid.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QLabel;
class TKwTranWinControl;
class TjwTreeField;
class TjwTreeNode;

namespace orders {
struct TIN_SINGLE_ENTRUST;
}

namespace orders::multiaccount {

// One row of an account strategy as the grid applies it.
struct TAccountWeight {
    int FundId = 0;
    int AssetId = 0;
    double NormalWeight = 0;
};

// The price types of the pick lists for the context: code "|" name each.
QStringList PriceTypeEntries(const TMultiEntrustInfo& Context);

class TfrmMultiEntGrid : public TfrmMultiEntGridBase {
    Q_OBJECT
public:
    explicit TfrmMultiEntGrid(QWidget* owner);
    ~TfrmMultiEntGrid() override;

    // The busy cover over the grid while a send runs, with its loading picture.
    TKwTranWinControl* KwTranWinControl1;
    QLabel* Image1;
    void LoadBusyImage();
    void ShowBusy();
    void HideBusy();

    TMultiEntrustInfo ContextInfo;
    bool InCheckChange = false;
    bool InternalUpdate = false;
    bool TrackAmountChanges = true;
    bool NotifyAccountChanges = false;
    bool AccountsChanged = false;
    bool Calculated = false;
    quint8 EntrustKind = 0;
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

    // ---- dividing the order ------------------------------------------------------------
    // Divides the head's order over the ticked accounts; one price row per price when an
    // account trades at several. Always true.
    bool CalcEntrustAmounts(const TMultiEntrustInfo& Context, QString& Error);
    void SellAll(const TMultiEntrustInfo& Context);
    // The weighted price rows of the last calculation.
    std::vector<THanQinPrice> cdsHanQinPrice;
    // The rows that become entrusts: price rows, and account rows without price rows.
    std::vector<TTreeRowData*> EntrustRows() const;
    std::vector<TTreeRowData*> PriceRows(TTreeRowData* Account) const;
    // The account row of a price row; the row itself for an account row.
    TTreeRowData* AccountOf(TTreeRowData* Row) const;

    // ---- editing a row -------------------------------------------------------------------
    // A typed amount, price or price type: stored with its balance, or refused with its
    // message shown (false).
    bool EditAmount(TTreeRowData* Row, const QString& Typed) override;
    bool EditPrice(TTreeRowData* Row, const QString& Typed) override;
    bool EditPriceType(TTreeRowData* Row, const QString& Typed) override;
    // What a price row may still take from its account: cash and shares.
    double CashRoom(TTreeRowData* Row) const;
    // A row's figures as the preview hands them back, its balance and its account's sums with them.
    void TakeBackRow(TTreeRowData* Row, const QString& PriceType, const QString& TypeKey, double Price, double Amount);
    double ShareRoom(TTreeRowData* Row) const;

    // ---- sending -------------------------------------------------------------------------
    // 0 to go on, -1 once the reason was shown.
    int CheckEntrusts(const TMultiEntrustInfo& Context);
    // 0 when the entrusts went to the sending routine (its outcome comes through OnSendDone),
    // -1 when the send stopped before.
    int SendGridEntrusts(const TMultiEntrustInfo& Context, const RMultiSingleEntrustParam& Params, bool SecondConfirm,
                         bool ShowResults);
    // 0 all accepted, -1 all refused or the call failed, -2 partly refused.
    std::function<void(int Code)> OnSendDone;
    // Word parameter 1 the call went through, 2 it failed, 10 an exception.
    void WMUser1033(int Code);
    struct TNextTradeDay {
        int ifundid = 0;
        bool bNextDate = false;
        int ibegindate = 0;
        int ienddate = 0;
    };
    std::vector<TNextTradeDay> dsNextTradeDay;
    struct TSubscribeRow {
        int l_entrust_serial_no = 0;
        int l_batch_serial_no = 0;
        double l_amount = 0;
        double en_balacne = 0;  // the field's name as the entry form reads it
        double L_DAILY_INSTRUCTION_NO = 0;
        double L_INDEX_DAILY_MODIFY = 0;
        double L_ASSET_ID = 0;
        double L_FUND_ID = 0;
        double l_report_serial_no = 0;
    };
    std::vector<TSubscribeRow> dssubscribedata;
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> SentEntrusts;
    QString ExceptionText;
    bool SecondConfirm = false;

    // ---- rows as the operator sees them ----------------------------------------------
    QString Caption(const TTreeRowData* Row) const;
    QString Key(TTreeRowData* Row) const;
    // A click on the row's tick.
    void ClickCheck(TTreeRowData* Row, bool On) override;
    // The footer text of a column as it is drawn.
    QString FooterText(int Column) const;
    void RefreshPriceTypeLists();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    void setupUi();
    void RaiseAccountsChanged(QObject* Sender);
    void DeletePriceRows();
    void WriteBackEntrusts(const std::vector<TEntrustData>& List, const TMultiEntrustInfo& Context);
    void SumPriceRows(TTreeRowData* Account);
    void ClearEntrustRow(TTreeRowData* Row);
    QString RowLabel(TTreeRowData* Row) const override;
    QString ShownText(TTreeRowData* Row, const char* Field) const override;
    void DoSendEntrusts();
    void StoreAmount(TTreeRowData* Row, double Amount);
    void StorePrice(TTreeRowData* Row, double Price);
    QString CashFault(TTreeRowData* Row, double Balance) const;
    int ShowSendResults();
    int accountRecords_ = 0;
};

TfrmMultiEntGrid* CreateMultiEntGrid(QWidget* Panel, QWidget* EntryForm);

}  // namespace orders::multiaccount

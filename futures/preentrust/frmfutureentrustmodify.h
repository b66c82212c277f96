#pragma once
// "委托修改" of the futures desks: working futures entrusts, named by serial, re-priced,
// re-sized or given another price type in a grid and replaced in one "svc_ftr_entr_replace"
// call. Opening rows share their unit's usable margin and closing rows their contract's
// closable amount: an accepted edit posts the new figure to the rows that share it.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"

#include <QEvent>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractTableModel;
class QTableView;
class QToolButton;
class QWidget;
class TKwBitBtn;
class TKwDataSet;
class TKWQuery;

namespace orders {
class TfrmQueryClientDataBase;
}

namespace futures {

// The unit's usable margin after an accepted edit of an opening row.
struct TBuyAvailableInfo {
    QString InterCode, Direction;
    double UsableMargin = 0;
    double FundId = 0, AssetId = 0;
    QString MarketNo, CurrencyNo;
};
// What the contract and combination can still close on the edited row's side.
struct TSaleAvailableInfo {
    QString InterCode, Direction;
    double BasecombiId = 0;
    int ClosableAmount = 0;
};

class TfrmFutureEntrustModify : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFutureEntrustModify(QWidget* parent = nullptr, bool Lite = false);
    ~TfrmFutureEntrustModify() override;

    // "101, 102": kept as "101,102"; anything but whole numbers is left out.
    void SetEntrustSerials(const QString& Serials);
    QString EntrustSerials() const { return FEntrustSerials; }
    bool IsLite() const { return lite_; }
    // The (entrust, replacement) serials of the rows replaced so far.
    std::vector<std::pair<qint64, qint64>> Replacements();

    QWidget* Panel1;
    QToolButton* sbSetParam;
    TKwBitBtn* btnYes;
    TKwBitBtn* btnNo;
    QWidget* Panel2;
    QTableView* dbgrdhEntrust;
    QTableView* DBGrid1;
    TKWQuery* qryEntrust;  // the named query's rows, copied into kwqrybase
    TKwDataSet* kwqrybase;
    TKwDataSet* dsAssetMarketBalance;

    QString FEntrustSerials;
    bool FLoading = false, FSubmitting = false, FBusy = false;
    int FAccountMode = 1;
    QString FBuyCheck = QStringLiteral("0"), FSaleCheck = QStringLiteral("0");
    bool FShowResult = true, FConfirmFirst = true;
    int FPriceTypeCol = -1, FPriceTypeKeyCol = -1, FPriceTypeNameCol = -1;
    bool FPriceChanging = false, FTypeChanging = false;
    // The current row's pick lists, at equal positions: codes, names, "code|name".
    QStringList PriceTypeCodes, PriceTypeNames, PriceTypeKeys;
    // Units whose "svc_if_balance" failed: their margin is unknown, so opening edits that
    // would take more of it are refused.
    QStringList FailedBalanceUnits;

    void FormShow();
    void FindPriceTypeColumns();
    void LoadEntrusts();
    void LoadAvailability();
    void ComputeEnableAmounts();
    void ComputeCashDeposit();
    void FillPriceTypePickLists();

    // The entry handlers of the current row: true when the value was stored.
    bool kwqrybaseL_ENTRUST_AMOUNTSetText(const QString& Text);
    bool kwqrybaseEN_ENTRUST_PRICESetText(const QString& Text);
    bool strngfld_price_type_nameSetText(const QString& Name);
    void kwqrybaseL_ENTRUST_AMOUNTChange();
    void kwqrybaseEN_ENTRUST_PRICEChange();
    void strngfld_price_type_nameChange();

    bool IsRowModified();
    bool CheckMargin(QString& Message, const QString& PriceType, double& UsableMargin, double Price, double Amount);
    bool CheckClosableAmount(QString& Message, int Amount);
    void ApplyBuyAvailable(const TBuyAvailableInfo& Info);
    void ApplySaleAvailable(const TSaleAvailableInfo& Info);

    void btnYesClick();
    bool SubmitReplacements();
    bool ConfirmReplacements(int Count);
    void sbSetParamClick() { }

    // The text the grid shows for a field of the current row.
    QString DisplayText(const QString& Field);

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void setupUi();
    QString Str(const char* Field);
    double Num(const char* Field);
    void Set(const char* Field, const QVariant& Value);
    void MarkChanged();
    void UnmarkWhenUnchanged();
    void StoreField(const char* Field, const QVariant& Value);
    QString PriceText(const QString& PriceType, double Price);
    bool lite_;
    bool shown_ = false;
    QAbstractTableModel* model_ = nullptr;
};

class TfrmFutureEntrustModifyLite : public TfrmFutureEntrustModify {
    Q_OBJECT
public:
    explicit TfrmFutureEntrustModifyLite(QWidget* parent = nullptr) : TfrmFutureEntrustModify(parent, true) { }
};

// The window of the desk (Lite or not) made without owner, given the serials, shown modally
// and freed.
std::vector<std::pair<qint64, qint64>> ShowFutureEntrustModify(bool Lite, const QString& Serials);

// The modify of an entrust leaf's selection: the trader right, then every chosen row must be
// working ("12346") and not under modify ("148"); the first that is not stops with its text.
// Open gets the serials of the rows, joined by ",".
void ModifyLeafEntrusts(orders::TfrmQueryClientDataBase& Leaf,
                        const std::function<QString(const QString& Code)>& ModifyStatusName,
                        const std::function<void(const QString& Serials)>& Open);

}  // namespace futures

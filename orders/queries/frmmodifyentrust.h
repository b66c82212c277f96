#pragma once
// "委托修改": re-prices and re-sizes the day's entrusts named by serial and replaces them in
// one "svc_replace_entr" call. The rows keep their load values beside the edited ones; cash
// of buy rows of one account and market is shared through the availability table, so a
// change on one row shows on the others at once.

#include "framework/ui/forms/kwforms.h"
#include "orders/services/send/panehooks.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractTableModel;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
class TKwBitBtn;
class TKwDataSet;
class TKWQuery;

namespace orders {

class TfrmModifyEntrust : public TKwForm, public IModifyEntrustWindow {
    Q_OBJECT
public:
    explicit TfrmModifyEntrust(QWidget* parent = nullptr);
    ~TfrmModifyEntrust() override;

    void SetModifyKind(const QString& Kind) override { ModifyKind = Kind; }
    void SetEntrustSerialNos(const QString& SerialNos) override { SerialNoList = SerialNos; }
    void SetSecurityChange(std::function<void(QObject*, const QString&)> Event) override
    {
        OnSecurityChange = std::move(Event);
    }
    bool ShowModal() override;
    TKwDataSet& DataSet() override { return *kwqrybase; }

    // The serials of a list "'101','102'": false for anything but quoted whole numbers.
    static bool ParseSerialList(const QString& List, QStringList& Serials);

    QWidget* Panel1;
    QToolButton* sbSetParam;
    TKwBitBtn* btnNo;
    TKwBitBtn* btnYes;
    QWidget* Panel2;
    QTableView* dbgrdhEntrust;
    QTableView* DBGrid1;
    TKWQuery* qryEntrust;  // the entrust query; its rows are copied into kwqrybase
    TKwDataSet* kwqrybase;
    TKwDataSet* dsAssetMarketBalance;

    QString SerialNoList;
    bool Sending = false, LoadingRows = false;
    QString CheckCashFlag = QStringLiteral("0"), CheckPositionFlag = QStringLiteral("0");
    quint8 AccountMode = 1;
    bool ShowResult = true, ConfirmBeforeSend = true;
    QString ModifyKind;
    bool InYesClick = false;
    bool CascadeToGroup = true;
    QString CurrentInterCode;
    bool InPriceChange = false, InPriceTypeChange = false;
    std::function<void(QObject*, const QString&)> OnSecurityChange;
    bool InRowEdit = false;
    // The current row's pick lists: names, and the "code|name" entries at the same positions.
    QStringList PriceTypeNames, PriceTypeKeys;

    void FormShow();
    void LoadModifySettings();
    void LoadEntrusts();
    void LoadAvailability();
    void FillPriceTypeLists();
    void kwqrybaseAfterScroll();

    // The text-entry checks of the current row: the message a refusal shows, empty to store.
    QString CheckPriceText(const QString& Text, double& Price);
    QString CheckAmountText(const QString& Text, double& Amount);
    QString CheckPriceTypeText(const QString& Text);
    // Check, then store (running the change handler) or show the message; true when stored.
    bool kwqrybaseEN_ENTRUST_PRICESetText(const QString& Text);
    bool kwqrybaseL_ENTRUST_AMOUNTSetText(const QString& Text);
    bool kwqrybaseC_PRICE_TYPESetText(const QString& Text);
    void kwqrybaseC_PRICE_TYPEChange();
    void kwqrybaseEN_ENTRUST_PRICEChange();
    void kwqrybaseL_ENTRUST_AMOUNTChange();
    void kwqrybaseEN_BALANCEChange();

    bool IsRowModified();
    void RecalcGroupAmount(const QString& Code, const QString& Direction);
    void ApplyPriceToGroup(const QString& Code, const QString& Direction, double Price);
    void ApplyPriceTypeToGroup(const QString& Code, const QString& Direction, const QString& Key, const QString& Name);
    bool ReserveAccountBalance(int Fund, int Asset, const QString& Market, const QString& Currency, double Delta,
                               double& Free);
    void UpdateAccountBuyRows(int Fund, int Asset, double Free, const QString& Currency, const QString& Market);

    void btnYesClick();
    bool SendReplacements();
    bool ConfirmModification(int Count);
    void sbSetParamClick();

    // The current row's money amount at a price and amount.
    double RowMoney(double Price, double Amount);
    // The texts the grid shows for a field of the current row.
    QString DisplayText(const QString& Field);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void connectSignals();
    void CopyQueryRows();
    void AfterOpenRows();
    QString Str(const char* Field);
    double Num(const char* Field);
    void Set(const char* Field, const QVariant& Value);
    QString PriceTypeCode();
    QString PriceTypeFlag(const QString& Code);
    double FaceValue(bool* Maintained = nullptr);
    void MarkChange(bool Differs);
    void StoreValue(const char* Field, const QVariant& Value);
    template <typename Fn>
    void ForGroupRows(const QString& Code, const QString& Direction, Fn Each);
    QString PriceText(const QString& Code, double Price);
    QAbstractTableModel* model_ = nullptr;
    bool shown_ = false;
};

// Installs the dialog as the window the order services' modify opens.
void InstallModifyEntrustWindow();

}  // namespace orders

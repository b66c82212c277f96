#pragma once
// "交易日初始化": the system, the markets and the accounts initialised for the trading day, one
// page each, then the check of the initialised accounts; "系统初始化", the dialog that asks
// the back office to initialise the system; and the notice "1027" after an account
// initialisation.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TKwDateTimePicker;

namespace liquidate {

// Publishes the asset-change notice "1027" (flag "2", filter "1"); the result is ignored.
void SendAssetChangeNotice(int AssetId, const QString& InterCode);

// yyyymmdd as yyyy-mm-dd, empty for an empty or 0 value; hhmmss as hh:mm:ss.
QString InitDateText(const QString& Value);
QString InitTimeText(const QString& Value);

class TfrmSystemInit : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSystemInit(QWidget* parent = nullptr);
    QLabel* lblInitDate;
    TKwDateTimePicker* dtpNextDate;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TKWQuery* qryDate;
    void btnOKClick();

private:
    void FormCreate();
};

class TFrmFlowControl : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmFlowControl(QWidget* parent = nullptr);
    ~TFrmFlowControl() override;

    QPushButton* btnSysInit;
    QPushButton* btnMarketInit;
    QPushButton* btnTradeInit;
    QPushButton* btnCheck;
    QTabWidget* PageControl1;
    QWidget* tsSys;
    QWidget* tsMarket;
    QWidget* tsTrade;
    QTableView* dgSys;
    QTableView* dgMarket;
    TKwTreeGrid* dgInitstatusList;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo3;
    QCheckBox* cbAll;
    QCheckBox* cbInvert;
    TKWQuery* qrySys;
    TKWQuery* qryMarket;
    TKWQuery* qryFund;
    TKWTreeQry* kwtrqry;

    // Accounts initialised by the last "交易初始化", separated by ",".
    QString InitDone;

    void PageControl1Change();
    void btnSysInitClick();
    void btnMarketInitClick();
    void btnTradeInitClick();
    void btnCheckClick();
    void dgInitstatusListCellClick(int Row, int Column);
    void dgMarketCellClick(int Row, int Column);
    void cbAllClick();
    void cbInvertClick();

    // The tick of a visible tree row (any level).
    bool RowTicked(int Row) const;
    int ColumnOf(const char* FieldName) const;

private:
    void FormCreate();
    void SetUpTree();
    void kwtrqryBeginBuildTree(TDBTreeNode* Root);
    void kwtrqryGetFieldGroupType(const QString& Name, TColFieldGroupType& Type);
    void kwtrqryShareValue(TColFieldGroupType Type, double GroupNew, double& NewValue);
    void SetTick(TTreeRowData* Row, bool On);
    bool Ticked(TTreeRowData* Row);

    std::unique_ptr<TKwGridTreeEx> link_;
    TjwTreeField* checked_ = nullptr;
    TjwTreeField* fundId_ = nullptr;
};

}  // namespace liquidate

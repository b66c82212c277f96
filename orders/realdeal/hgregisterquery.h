#pragma once
// "交易所回购" and "银行间回购": the operator's exchange or interbank repos with their repurchase
// state, today's and (ticked) earlier days', narrowed by a search dialog, and the current repo's
// deals (exchange) or pledged bonds (interbank) below; pages of the asset analysis window.

#include "framework/ui/forms/kwforms.h"
#include "orders/queries/frmsearchformbase.h"

#include <QString>

class QLabel;
class QPushButton;
class QTableView;
class TBaseControl;
class TBcAsset;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwCheckBox;
class TKwDataSet;
class TDataGridModel;
class TKwDateTimePicker;
class TKWQuery;

namespace orders {

// What the search dialog picked (keys joined by ","); Given is false before it exists.
struct TRepoSearch {
    bool Given = false;
    QString Funds, Units, Directions, Rivals, InterCode;
    int Start = 0, End = 0;
};
struct TRepoConditions {
    QString Current, History;  // History empty: no history query
};
// The register queries' conditions for the two boxes: O the operator, T the business date, P
// the previous trade day. Keys the dialog did not make (not whole numbers, directions other than
// "5" and "6") are left out and quotes in the code doubled.
TRepoConditions BuildRepoConditions(bool Bank, bool Today, bool History, const QString& Operator, int T, int P,
                                    const TRepoSearch& Search);
// "起始日期不能晚于结束日期。", "[发生日期]间隔不能超过30天。" or empty.
QString CheckRepoDates(const QDate& Start, const QDate& End);

class TfrmDefineSearchHGReg : public TfrmSearchFormBase {
    Q_OBJECT
public:
    TfrmDefineSearchHGReg(QWidget* Owner, bool Bank);
    const bool Bank;
    QWidget *pnlStart, *pnlEnd;
    QLabel *lblStart, *lblEnd;
    TKwDateTimePicker *dtmpStart, *dtmpEnd;
    TBcStockCode* bcStockCode;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcEntrustDirection* bcEntrusttion;
    TBaseControl* bscTradeRival = nullptr;
    QString AllFunds;
    TRepoSearch Picked() const;

protected:
    void LoadConditions() override;
    void ResetConditions() override;
    void InitSearchForm() override;
    bool CheckConditions() override;
};

class TfrmHGRegisterQuery : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmHGRegisterQuery(QWidget* Owner = nullptr, bool Bank = false);
    ~TfrmHGRegisterQuery() override;

    const bool Bank;
    int NextTradeDay = 0;
    bool Alive = false, Merging = false, Loaded = false;
    TKWQuery *kwqryHGRegister, *kwqryHISHGRegister, *kwqryHGRegDetail, *kwqryHISHGRegDetail;
    TDataGridModel *dsHGRegister, *dsHGRegDetail;
    QTableView *dbgHGRegister, *dbgHGRegisterDetail;
    TKwCheckBox *chkToday, *chkHistory;
    QPushButton *btnRefresh, *btnReflush, *btnPrint, *btnExport, *btnSelectFiled;
    TfrmDefineSearchHGReg* SearchForm = nullptr;

    void QueryRegister();
    void btnReflushClick();
    void dsHGRegisterDataChange();
    // The text (by upper-case field name) and colour a register or detail cell shows.
    QString CellText(TKwDataSet* DataSet, int Row, const QString& Field) const;
    QColor RowColour(int Row) const;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QString Section(bool Detail) const;
    bool shown_ = false;
};

class TfrmBankHGQuery : public TfrmHGRegisterQuery {
    Q_OBJECT
public:
    explicit TfrmBankHGQuery(QWidget* Owner = nullptr) : TfrmHGRegisterQuery(Owner, true) { }
};

}  // namespace orders

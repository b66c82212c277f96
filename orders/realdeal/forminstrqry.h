#pragma once
// "指令查询": every version of the instructions on the units the operator holds right "1" on,
// today's and (through the history gate) earlier days', narrowed by six status boxes and the
// instruction desk's advanced condition; the current version's header, securities, entrusts,
// deals, risk hits, flow, approvals, confirmations and pledged bonds in tabs below; entrust
// and deal progress kept current by the pushes 1007, 1015 and 1016.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class TBizUnpacker;
class TGroupBox;
class TKwCheckBox;
class TKwDataSet;
class TKwDataSetModel;
class TKWQuery;
class TPageControl;
class TPanel;
class TSubscribe;
class TTabSheet;

namespace orders {

// The six status boxes as the list's client filter.
struct TInstrQryBoxes {
    bool UnDeal = false, EntrustCompleted = false, DealCompleted = false, Refused = false, Canceled = false, Updated = false;
};
QString BuildInstrQryFilter(const TInstrQryBoxes& Boxes);

// The advanced condition's rows as the list's condition text. History is set when a begin or
// end date lies before Today. Only the dialog's shapes of field names and operators are taken
// and quotes in values are doubled; anything else (and a date that is not a number) raises
// KwError, leaving the caller's condition as it was.
QString BuildInstrQryCondition(const TConditionRows& Rows, int Today, bool& History);

// Where the visible labelled edits of the detail page go: rows of five 200-pixel cells from
// left 94 and top 8, 21 pixels apart, an edit wider than 200 pixels taking two cells. LastTop
// is the top of the last row.
struct TDetailPlace {
    int Left = 0, Top = 0;
};
std::vector<TDetailPlace> ArrangeDetailCells(const std::vector<int>& Widths, int& LastTop);

// The list row's figures a push changes, and the changes themselves (every quotient by the
// safe division, 0 when it fails).
struct TInstrProgress {
    double Amount = 0, Entrusted = 0, EntrustBalance = 0, Dealt = 0, DealBalance = 0, AvgPrice = 0;
    double UndoEntrust = 0, UndoDeal = 0, EntrustRatio = 0, DealRatio = 0;
    QString EntrustStatus, DealStatus;
};
void ApplyEntrustChange(TInstrProgress& Row, double AmountDelta, double BalanceDelta);
void ApplyDealChange(TInstrProgress& Row, double DealAmount, double DealPrice);

// 0 confirmed with the new rows in Condition, -1 cancelled (Condition unchanged).
using TInstrQryAdvProc =
    std::function<int(const QString& Title, TConditionPacket& Condition, int Options, const QString& BusinClass)>;

class TfrmInstrQry : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmInstrQry(QWidget* Owner = nullptr);
    ~TfrmInstrQry() override;

    // The condition parts of the list's named queries for the current condition text.
    virtual QString BuildQuerySql();
    // The advanced dialog over the condition rows; true when confirmed (condition text set).
    virtual bool ShowAdvancedQuery();

    static constexpr const char* kListQuery = "InstrQry001";
    static constexpr const char* kHistoryQuery = "HisInstrQry001";

    // window state
    QString FCondition;
    bool FHistory = false, FBusy = false, FClosing = false;
    QString FCurrentInstrNo = QStringLiteral("0");
    QString FApproveClasses;
    TInstrQryAdvProc FAdvQueryProc;
    TConditionPacket cdsCondition = TConditionRows{};

    TPanel* pnlInstrOption;
    TKwCheckBox *chkListUnDeal, *chkListEntrustCompleted, *chkListDealCompleted, *chkListRefused, *chkListCanceled,
        *chkListUpdated;
    QLabel* Label1;
    TKWQuery *kwqryInstrInfo, *kwqryInstrInfo_his;
    TKwDataSetModel* dsInstrInfo;
    QTableView* dbgdInstrInfo;
    QSplitter* splRight;
    TPanel* pnlDetail;
    TPageControl* pgDetail;
    TTabSheet *tbsInstrDetail, *tbsInstrStock, *tbsInstrEntrust, *tsBankReal, *tsOutReal, *tbsInstrDeal, *tbsInstrRisk,
        *tsInstrFlow, *tsApproveFlow, *tbsOutEntrust, *tsInstrMortagage;
    TPanel* pnlBothTop;
    TGroupBox* GroupBox1;
    TKWQuery *kwqryInstrStocks, *kwqryInstrEntrust, *kwqryBankDeal, *kwqryDealMortagage, *kwqryOutDeal, *kwqryInstrDeal,
        *kwqryRisk, *kwqryInstrFlow, *kwqryApproveFlow, *kwqryOutEntrust, *kwqryMortagage;
    QTableView *dbgdStocks, *dbgdEntrust, *DBGridEh1, *dbgdDealMortagage, *dbgrdhOutDeal, *dbgdDeal, *dbgdRisk,
        *dbgdInstrFlow, *dbgApproveFlow, *dbgrdhOutEntrust, *dbgdMortagage;
    QPushButton *btnSelectFields, *btnExport, *btnPrintPreview, *btnQuery, *btnAdvQry;
    std::unique_ptr<TSubscribe> sbscrbIns;

    // The labelled edit of the detail page by its name ("ledtDailyInstrNo"...).
    QLineEdit* DetailEdit(const QString& Name) const;
    QLabel* DetailLabel(const QString& Name) const;

    void btnQueryClick();
    void btnAdvQryClick();
    void btnPrintPreviewClick();
    void btnExportClick();
    void ApplyStatusFilter();
    void ReapplyStatusFilter();
    void LoadFilterOptions();
    void SaveFilterOptions();

    void RefreshDetail();
    void AdjustDetailColumns();
    void ArrangeDetailEdits();
    void SetFieldDisplayMode(QTableView* Grid, const QString& FieldName, int Mode);
    void ClearDetailEdits();
    void CloseDetailDatasets();

    void RefreshInstrStocks(int No, int Index, const QString& Date);
    void RefreshInstrEntrust(int No, int Index, const QString& Date);
    void RefreshInstrDeal(int No, int Index, const QString& Date);
    void RefreshInstrRisk(int No, int Index, const QString& Date);
    void RefreshInstrFlow(int No, int Index, int Date);
    void RefreshApproveFlow(int No, int Index, const QString& Date);
    void RefreshOutEntrust(int No, int Index, const QString& Date);
    void RefreshOutDeal(int No, int Index, const QString& Date, const QString& BusinClass);
    void RefreshInstrMortagage(int No, int Index, const QString& Date);
    void RefreshBankDeal(int No, int Index, const QString& Date);
    void RefreshDealMortagage(const QString& DealNo, const QString& Date);
    void dsBankDealDataChange();

    void SetInstrSubscription(const QString& MsgType, const QString& Action);
    void sbscrbInsReceive(const QString& MsgType, TBizUnpacker* Body);

    // The text a cell of one of the window's datasets shows; the hint over a status cell.
    QString DisplayText(TKwDataSet* DataSet, int Row, const QString& FieldName) const;
    QVariant HintText(TKwDataSet* DataSet, int Row, const QString& FieldName) const;
    // The grid that shows a dataset (nullptr for none).
    QTableView* GridOf(const TKwDataSet* DataSet) const;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    void BuildDetailPage();
    void RunListQuery(bool Advanced);
    void MergeHistoryRows();
    void LocateRemembered();
    void MarkCurrentRow();
    void CurrentRowChanged();
    void FillDetailEdits();
    void OpenDetail(TKWQuery* Query, const QString& Sql, const char* LogTag = nullptr);
    QString RowValue(const char* Field) const;
    // DisplayText by list: f is the field's name in capitals, v its stored text.
    std::optional<QString> InstructionStateText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const;
    QString InstructionSettleText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const;
    QString ApproveFlowText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const;
    QString InstructionFlowText(const QString& f, const QString& v) const;
    QString OutsideEntrustDealText(TKwDataSet* Ds, const QString& f, const QString& v) const;
    QString MortgageText(TKwDataSet* Ds, const QString& f, const QString& v) const;
    QString BankDealText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const;
    QString ListText(TKwDataSet* Ds, int Row, const QString& f, const QString& v) const;
    QString Table(const char* Current) const;

    QHash<QString, QLineEdit*> edits_;
    // The list's columns kept hidden across opens (upper-case names).
    QSet<QString> hiddenFields_;
    QHash<QString, QLabel*> labels_;
    std::vector<QWidget*> editCells_;
    bool shown_ = false;
};

}  // namespace orders

#pragma once
// "交收复核": the second operator's desk over the review records of out-settlement (securities
// settlements, deferrals and failures filed to "svc_SettleChk"): pass, refuse, delete one's own,
// trace back one's own pass; partners, TA groups, transfer legs and batches acted on together;
// its search dialog "查询".

#include "framework/data/middleware/kwpackage.h"
#include "framework/ui/forms/kwforms.h"
#include "orders/queries/frmsearchformbase.h"
#include "otc/settle/outsettlerules.h"

#include <QColor>
#include <QString>

#include <functional>

class QAction;
class QPushButton;
class QTableView;
class TGridFooter;
class TBaseControl;
class TDataGridModel;
class TKwDateTimePicker;
class TKWQuery;
class QLineEdit;

namespace otc {

QString CheckStatusText(const QString& Code);
QString CheckDealTypeText(const QString& Code);
// The action's name in questions and batch remarks ("2" 复核通过, "3" 复核拒绝, "4" 删除, "0" 回溯复核).
QString ReviewActionName(const QString& Action);
// Olive for deleted, red for refused, blue for passed; invalid otherwise.
QColor ReviewRowColour(const QString& Status);

struct TReviewButtons {
    bool Pass = false, Refuse = false, Delete = false, TraceBack = false;
    bool operator==(const TReviewButtons&) const = default;
};
TReviewButtons ReviewButtonStates(const TSettleRecord& Row, int BusinessDate, const QString& Operator, bool ReviewRight);
// Whether the row may stay ticked.
bool ReviewTickAllowed(const TSettleRecord& Row, const QString& BusinessDateStr, const QString& Operator, bool ReviewRight);

enum class TReviewPath { Paired, Grouped, Single };
TReviewPath ReviewPathOf(int SettleFlag, const QString& DealType);

// The refusal of a single action on Row ("" when allowed). Action "2"/"3" pass and refuse, "4"
// delete, "0" trace back. SelfReview is system parameter 30301 (not 0: a maker may pass his own).
QString ReviewRefusal(const QString& Action, const TSettleRecord& Row, int BusinessDate, const QString& Operator,
                      int SelfReview, const std::function<bool(const QString&, int, const QString&)>& DataRight,
                      const QString& Caption);
// Why a ticked row is skipped by the batch run ("" when it goes).
QString ReviewBatchSkip(const QString& Action, const TSettleRecord& Row, int BusinessDate, const QString& Operator,
                        int SelfReview, const std::function<bool(const QString&, int, const QString&)>& DataRight);

// What the request carries beyond the row: the flag and amount chosen and the other business.
struct TReviewChoice {
    QString SettleFlag, Balance;
    bool Other = false;
    QString OtherFlag, OtherBalance;
};
// The request of one review action, its items in the service's order. Row holds the review
// list's (or the group's) columns.
TkwPackage ReviewPackage(const TSettleRecord& Row, const TReviewChoice& Choice, const QString& Action, const QString& Remark,
                         int BusinessDate, const QString& Operator);

// What the search dialog holds; dates yyyymmdd or 0.
struct TReviewSearch {
    QString Status, Contents, OriginalNo;
    int MinDate = 0, MaxDate = 0, MinCheck = 0, MaxCheck = 0;
};
// The condition parts of "OutSettleChkList" (each ended by the character 1).
QString BuildReviewCondition(const TReviewSearch& Search);

class TfmSearchOutSettleChk : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfmSearchOutSettleChk(QWidget* Owner = nullptr);
    TKwDateTimePicker *dtpMinChk, *dtpMaxChk, *dtpMinDate, *dtpMaxDate;
    TBaseControl *cboChkSettleStatus, *cboChkSettleCnt;
    QLineEdit* edtConfirmSeq;
    TReviewSearch Picked() const;
};

class TfmOutSettleChk : public TKwForm {
    Q_OBJECT
public:
    explicit TfmOutSettleChk(QWidget* Owner = nullptr);
    ~TfmOutSettleChk() override;

    TSettleSettings Settings;
    QString BusinClasses;
    bool FirstRight = false, SecondRight = false, ReviewRight = false;
    bool ListReady = false;
    QPushButton *btnChkOK, *btnRefuse, *btnDel, *btnRB, *btnSearch, *btnRefresh, *btnExport;
    QTableView* dbehOutSettleChk;
    // The grid's footer row: the count of the listed records and the sums of their amounts.
    TGridFooter* footerStrip;
    // Ctrl+Alt+P: taken by the desk, doing nothing.
    QAction* act1;
    TKWQuery* qryOutSettleChk;
    TDataGridModel* dsOutSettleChk;
    TfmSearchOutSettleChk* Search = nullptr;
    // The service call; tests put their own in.
    std::function<int(const QString& Service, const QString& Request, QString& Reply)> Send;

    void ApplyReviewRights(const QString& Rights);
    void RefreshReviewList(bool ShowDialog);
    void btnChkOKClick();
    void btnRefuseClick();
    void btnDelClick();
    void btnRBClick();
    bool CheckReviewAllowed();
    int ReviewRecord(const QString& Action, bool Batch);
    int ReviewRelatedRecords(const QString& Action, const QString& DealType, bool Batch);
    void ReviewSelected(const QString& Action);
    bool HasMultipleTicks();
    void SetAllTicks(bool Value);
    bool updateCashExcuteStatus(const QString& Action, QString& ErrorText);
    void qryOutSettleChkAfterScroll();
    TSettleRecord CurrentRecord() const;
    TSettleRecord RecordAt(int Row) const;
    QString CellText(const TSettleRecord& Row, const QString& Field) const;
    // The shown text of a value of Field (lower case); Market and Inter of its row.
    QString CellText(const QString& Field, const QString& Value, const QString& Market, const QString& Inter) const;
    // The tick of a row, by the tick rule.
    void SetTick(int Row, bool On);
    // The footer row's cell of a column (logical index).
    QString FooterText(int Logical) const;

private:
    void FormCreate();
    // The columns in the table's order (the table titles and hides them).
    void TitleColumns();
    // Asks the reason unless in a batch; false when not confirmed. Confirmed marks the re-query.
    bool AskRemark(const QString& Action, bool Batch, QString& Remark, bool& Confirmed);
    int SendReview(const TkwPackage& Package, bool Batch);
    int GotoRow(int Row);
};

}  // namespace otc

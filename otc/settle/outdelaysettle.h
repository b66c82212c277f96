#pragma once
// "交收延期": a pending settlement, with the records always settled with it, moved to a later
// due date, at once by one block of statements or, under settlement review, submitted record
// by record to the review service.

#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"
#include "otc/settle/outsettlerules.h"

#include <functional>

class QPushButton;
class TKwDateTimePicker;

namespace otc {

// What the deferral reads of a record.
struct TDeferralRecord {
    int Serial = 0, Fund = 0, DueDate = 0, Flag = 0;
    QString CashChange, StockChange, CashState, StockState, RelateNo, GroupFa;
};

bool IsTaFlag(int Flag);
// The fund's TA settlement type ("0" when it has none); FundTaSettleText the stored text,
// empty without the fund's row.
QString TaSettleType(int Fund);
QString FundTaSettleText(int Fund);
// The business classes an operator settles (toperator.vc_busin_classes), trimmed; the desks
// and the review list read them at start.
QString OperatorBusinClasses(int Operator);
// The statements of a direct deferral, without the block around them; TaType is the fund's TA
// settlement type, OwnLegOnly TSettleSettings::ownLegOnly (60488); their values are added to
// Binds.
QString BuildDeferralStatements(const TDeferralRecord& R, int NewDate, const QString& TaType, const QString& OwnLegOnly,
                                TSqlBinds& Binds);
// The condition of the records a reviewed deferral submits with the record, its values added to
// Binds.
QString BuildDeferralCondition(int Serial, int Fund, int DueDate, int Flag, const QString& TaType, const QString& OwnLegOnly,
                               TSqlBinds& Binds);
// The review package of one record's deferral, its items in the service's order.
TkwPackage DeferralPackage(int Serial, int BusinessDate, int Flag, const QString& Operator, int DueDate, int NewDate);
// Whether the desk offers "交收延期" on the record (valid, not early for the blocked business,
// not under review, some side unsettled, the deferral right "6").
bool DeferralOffered(const TSettleRecord& R, int BusinessDate, const QString& Rights);

class TfmOutDelaySettle : public TKwForm {
    Q_OBJECT
public:
    TfmOutDelaySettle(QWidget* Owner, int Serial, const QString& Market);
    const int Serial;
    const QString Market;
    TSettleSettings Settings;
    TKwDateTimePicker* dtpNewSettle;
    QPushButton *btnOk, *btnCancel;
    // The review service's call; the middleware's CallService unless a test puts another.
    std::function<int(const QString& Service, const QString& Request, QString& Reply)> Send;

    void FormShow();
    bool dtpNewSettleValidate();
    void btnOkClick();
    void SubmitDeferralForReview(int NewDate);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool shown_ = false;
    void DirectUpdate(const TDeferralRecord& R, int NewDate);
};

// Modal; true when it closed with OK.
bool ShowDelaySettle(int Serial, const QString& Market, QWidget* Parent = nullptr);
// The desk's "交收延期" on its current record: the checks, the dialog; true when the list is to
// be re-queried.
bool RunDelaySettle(const TSettleRecord& Row, bool History, QWidget* Parent);

}  // namespace otc

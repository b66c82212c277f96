#pragma once
// The static risk monitor "静态风险监控": the back office's static risk calculation for chosen
// accounts (or the accounts of chosen products) and risk types, its result rows, earlier
// calculations of the window and the day-end results of a date range.

#include "framework/ui/forms/kwforms.h"
#include "risk/rules/riskrows.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TBcStockCode;
class TDataGridModel;
class TGridFooter;
class TGridPrinter;
class TKWQuery;
class TKwCheckListBox;
class TKwDateTimePicker;
class Tkwcheckcombo;

namespace risk {

// The end date's check with B, E and D as yyyymmdd (D the business date): the refusal text,
// empty when accepted.
QString CheckRiskLogDates(int Begin, int End, int BusinessDate);

class TfrmRiskLogQrySet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskLogQrySet(QWidget* parent = nullptr);

    QLabel* lblHeader;
    Tkwcheckcombo* ckcboOper;
    QRadioButton* rbCurrent;  // "查询当前计算结果"
    QRadioButton* rbDayEnd;   // "查询日结调用结果"
    TKwDateTimePicker* dtBegin;
    TKwDateTimePicker* dtEnd;
    TBcStockCode* fmStockCode;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    int BusinessDate = 0;

    bool DayEndChosen() const;
    void SetDates(int Date);
    void btnOKClick();
    void rgCheckNoClick();

private:
    void setupUi();
};

class TfrmStaticRisk : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmStaticRisk(QWidget* parent = nullptr);
    ~TfrmStaticRisk() override;

    QTabWidget* pgcStatic;
    QWidget* tsFund;
    QWidget* tsProduct;
    QTreeWidget* tvFund;
    QTreeWidget* tvProduct;
    QPushButton* btnFundAll;
    QPushButton* btnFundNot;
    QPushButton* btnProAll;
    QPushButton* btnProNonAll;
    TKwCheckListBox* cboRiskDefine;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton4;
    QPushButton* btnCalcRisk;
    QPushButton* btnRiskQuery;
    QPushButton* btnViewRiskSet;
    QPushButton* btnPrint;
    QPushButton* btnImpExp;
    QLabel* Label1;
    QTableView* dbRisk;
    TGridFooter* footer;
    TKWQuery* QryCalRisk;
    TKWQuery* qryAccountGroupType;
    TDataGridModel* dsRisk;
    TGridPrinter* PrintDBGridEh1;
    TfrmRiskLogQrySet* QrySet;

    int CheckNo() const { return checkNo_; }
    QString ProductFlag() const { return productFlag_; }
    // The rule viewer behind "浏 览" (orders::ShowRiskSet unless a test replaces it).
    std::function<bool(int SerialNo)> ViewRiskSet;

    void btnCalcRiskClick();
    void btnRiskQueryClick();
    void btnViewRiskSetClick();
    void btnPrintClick();
    void btnImpExpClick();
    void SetListChecks(int Mode);
    void SetTreeChecks(QTreeWidget* Tree, int Mode);
    void ShowElapsedTime(double ElapsedDays);
    std::optional<QString> CellText(int Row, const QString& Field, const QString& Value);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void FormCreate();
    void FillAccountTree();
    void FillProductTree();
    void FillRiskTypes();
    void CalculateStaticRisk();
    bool QueryResults(int N, bool Filters);
    void ReopenGroupTypes();
    QString LayerName(int Row, const QString& Value);
    QString ThresholdText(int Row, const QString& Value);
    TThresholdFlags FlagsOf(qint64 RuleSerial, const QString& RiskType);

    int checkNo_ = -1;
    QString rights_;
    QString productFlag_;
    QHash<qint64, TThresholdFlags> flags_;
};

// The monitor the library made last (by either opener).
TfrmStaticRisk* CurrentStaticRiskWindow();
void SetCurrentStaticRiskWindow(TfrmStaticRisk* Window);

}  // namespace risk

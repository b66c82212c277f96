#pragma once
// The risk warning query "风险预警查询": the warnings the back office logged when rules were
// crossed, today's from tratiolog and earlier days' from thisratiolog.

#include "framework/ui/forms/kwforms.h"

#include <QHash>

#include <optional>

class QLabel;
class QPushButton;
class QTableView;
class TDataGridModel;
class TGridFooter;
class TGridPrinter;
class TKWQuery;
class TKwDateTimePicker;
class TKwEdit;
class Tkwcheckcombo;

namespace risk {

// Which tables a dialog range reads, with B, E and D as yyyymmdd (D the business date).
enum class TWarnPeriod { Refused, History, Nothing, Current };
TWarnPeriod WarningPeriod(int Begin, int End, int BusinessDate);

class TfrmRiskWarnQrySet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskWarnQrySet(QWidget* parent = nullptr);

    TKwDateTimePicker* dtmDateBegin;
    TKwDateTimePicker* dtmDateEnd;
    Tkwcheckcombo* cboOperator;
    Tkwcheckcombo* cboFundList;
    Tkwcheckcombo* cboCtrlList;
    Tkwcheckcombo* cboRiskList;
    QLabel* lblInstNo;
    TKwEdit* edtInstNo;
    TKwEdit* edtEntrustNo;
    Tkwcheckcombo* fmEntrustDirection;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnReset;

    void btnResetClick();

private:
    void setupUi();
};

class TfrmRiskWarnQry : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskWarnQry(QWidget* parent = nullptr);
    ~TfrmRiskWarnQry() override;

    QPushButton* btnRefresh;
    QPushButton* btnQuery;
    QPushButton* btnSelectField;
    QPushButton* btnPrint;
    QPushButton* btnExport;
    QTableView* DBGridEh1;
    TGridFooter* footer;
    TKWQuery* QryRisk;
    TKWQuery* qryAsset;
    TKWQuery* qryaccountgrouptype;
    TKWQuery* qryAccountGroup;
    TDataGridModel* dsRisk;
    TGridPrinter* PrintDBGridEh1;
    TfrmRiskWarnQrySet* QrySet;
    QString PrintTitle = QStringLiteral("风险预警查询");

    const QString& InstructionMode() const { return instructionMode_; }
    bool HistoryPeriod() const { return history_; }

    void btnRefreshClick();
    void btnQueryClick();
    void btnPrintClick();
    void btnExportClick();
    void RunQuery(int Mode);
    std::optional<QString> CellText(int Row, const QString& Field, const QString& Value);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void FormCreate();
    void OpenWarningQuery(int Mode);
    void SetHistory(bool On);
    QString TriggerLayer(int Row, const QString& Value);
    QString FactLayer(int Row, const QString& Value);
    QHash<QString, QString> riskNames_;  // risk type letter -> name, from the type list

    QString rights_, instructionMode_, businessDate_;
    bool history_ = false;
};

}  // namespace risk

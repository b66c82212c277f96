#pragma once
// Research reports and reminders of the login company: the list of today's entries (or, by
// the advanced query, earlier ones from the history together with the current ones), the edit
// dialog and the query dialog. Right "1" of menu 9088 adds, modifies and deletes; entries of
// earlier days are locked unless they are reminders still running.

#include "framework/ui/templates/basemgntopttemplate.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

#include <QDate>

class TBcDictionary;
class TBcOperator;
class TKwDateTimePicker;
class TKwEdit;
class TKwMemo;
class TPageControl;

namespace risk {

// Whether a reminder entered for Tip lasting Days calendar days is running on Today
// (Tip <= Today < Tip + Days), and whether it has not ended yet (Today <= Tip + Days).
bool ReminderRunning(int Tip, int Days, const QDate& Today);
bool ReminderNotEnded(int Tip, int Days, const QDate& Today);

int ShowResearchReportOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet);
int ShowResearchReportQry(const QString& Unused, TConditionPacket& Rows, int PageKind);

class TfmMainResearch : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfmMainResearch(QWidget* parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;
    bool AskConditions(QString& Condition) override;

    QString CurrentTable = QStringLiteral("tresearchreport");
    // Today as the main program knows it; tests pin it.
    QDate Today() const;
    QDate PinnedToday;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
    void ApplyRowRules();
    void AppendCurrentRows();
    bool mayMaintain_ = false;
    int generation_ = 0, appendedGeneration_ = -1;
};

class TfrmResearch : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmResearch(QWidget* parent = nullptr);
    TPageControl* pgMain;
    TfmMainResearch* fmMainResearch;
};

class TfrmResearchReportOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmResearchReportOpt(QWidget* parent = nullptr);
    TKwEdit* edtSerialNo;
    TBcDictionary* dctReportType;
    TKwEdit* edtCompany;
    TBcOperator* bcOperator;
    TBcOperator* bcModifyOperator;
    TKwDateTimePicker* dtpDate;
    TKwDateTimePicker* dtpModifyDate;
    TKwMemo* memReport;
    TKwDateTimePicker* dtpTipDate;
    TKwEdit* edtValidDays;
    TKwEdit* edtSerialId;
    QString ListTable = QStringLiteral("tresearchreport");

    bool InitDialog(TKwDataSet* DataSet) override;
    QString BuildKeyCondition() const override;
    void btnOkClick() override;
    void TypeChanged();

private:
    void setupUi();
};

class TfrmResearchReportQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmResearchReportQry(QWidget* parent = nullptr);
    TBcDictionary* dctReportType;
    TKwDateTimePicker* dtpBegin;
    TKwDateTimePicker* dtpEnd;
    TBcOperator* bcOperator;
    TKwEdit* edtCompany;
    TKwEdit* edtTableName;
    void BuildConditions() override;

private:
    void setupUi();
    void ResetDates();
};

}  // namespace risk

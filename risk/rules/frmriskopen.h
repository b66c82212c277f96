#pragma once
// "敞口类型维护": the exposure sets the rules measure against and their amounts per layer (the
// whole company, or each account), with a second operator's review of the amounts when
// parameter 60068 is on, and a read-only look at an earlier day's copy.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableView;
class TDataGridModel;
class TKWQuery;
class TKwDataSet;

namespace risk {

class TfrmRiskOpenSetQry;

// A statement with its bound values.
using TSqlBinds = std::vector<std::pair<QString, QVariant>>;

class TfrmRiskOpen : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskOpen(QWidget* parent = nullptr);

    QTableView* SetInfoGrid;
    QPushButton *btnAddSet, *btnModifySet, *btnDeleteSet, *btnSetFields, *btnSetPrint, *btnQuery;
    QTabWidget* pgcValueClient;
    QWidget *tsValue, *tsCheck;
    QTableView* ValueInfoGrid;
    QPushButton* btnShowUnchecked;  // "显示未复核", a toggle
    QPushButton *btnValueFields, *btnValuePrint, *btnImport, *btnAddValue, *btnModifyValue, *btnDeleteValue, *btnValueClose;
    QTableView* ValueCheckGrid;
    QPushButton *btnCheckPass, *btnCheckRefuse, *btnCheckFields, *btnCheckPrint, *btnCheckClose;
    QCheckBox *chkInvalid, *chkChecked, *chkRefused, *chkBySet;
    TKWQuery *QrySet, *QryValue, *QryCheck, *QryFree;
    TfrmRiskOpenSetQry* SetQuery = nullptr;

    void RefreshSets();
    void RefreshValues();
    void RefreshReviews();
    void UpdateButtons();
    bool HistoryMode() const { return FHistory; }
    bool ReviewOn() const { return FReviewOn; }

    void btnQueryClick();
    void btnAddSetClick();
    void btnModifySetClick();
    void btnDeleteSetClick();
    void btnAddValueClick();
    void btnModifyValueClick();
    void btnDeleteValueClick();
    void btnImportClick();
    void btnCheckPassClick();
    void btnCheckRefuseClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setupUi();
    void FormCreate();
    std::optional<QString> CellText(const QString& Field, const QString& Value) const;
    // One block of the statements through the work query; raises the database's refusal.
    void ExecStatements(const QStringList& Statements, const TSqlBinds& Binds);
    int OpenSql(TKWQuery* Query, const QString& Text, const TSqlBinds& Binds = {});
    QString SelectedSet(const char* Field) const;
    QString SelectedValue(const char* Field) const;
    QString SelectedReview(const char* Field) const;
    // The input number of the waiting review of a set and layer id, empty when none.
    QString WaitingReview(const QString& SerialNo, const QString& LayerId);
    bool CheckReviewRow();

    QString FMenuRights;
    bool FEditRight = false;
    bool FReviewOn = false;
    bool FReviewRight = false;
    bool FHistory = false;
    QString FOperatorNo;
    TDataGridModel *dsSet, *dsValue, *dsCheck;
};

}  // namespace risk

#pragma once
// "导入敞口数据": the amounts of existing exposure sets from the first sheet of a workbook
// (set name, account, amount, business-data date), every line reported; it never adds a set
// or an amount, and writes all changes in one block or none.

#include "framework/ui/forms/kwforms.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace risk {

struct TExposureImportLine {
    QString Name, Fund, Amount, Date;  // Date empty: none
    int Row = 0;
    QString Key() const;
};

// The kept lines of a sheet's rows, with the duplicates reported ("0|key|重复|row"); the
// refusal text when the sheet cannot be imported, else empty.
QString ReadExposureRows(const std::vector<QStringList>& Rows, bool CheckTitle, bool IgnoreDuplicates,
                         std::vector<TExposureImportLine>& Kept, QStringList& Report);

struct TExposureAmount {
    qint64 SerialNo = 0;
    QString Amount, Date;
    qint64 WaitingInputNo = 0;  // the amount's waiting review request, 0: none
};
// Current amounts by set name, then by layer id.
using TExposureAmounts = QHash<QString, QHash<QString, TExposureAmount>>;

struct TExposureImportPlan {
    QStringList Statements;  // updates or review requests, numbers written by us only
    QString Journal;
};
// Matches the lines in file order; every line adds its report line. Under review (parameter
// 60068) a line files the amount's review request, or takes over its waiting one, as the
// exposure window's modify does; a later line of the same amount replaces an earlier one's.
TExposureImportPlan MatchExposureLines(const std::vector<TExposureImportLine>& Lines, const TExposureAmounts& Current,
                                       const QString& OperatorNo, const QString& BusinessDate, const QString& ServerTime,
                                       QStringList& Report, bool ReviewOn = false);

// Every set's amounts as they stand; raises KwError.
TExposureAmounts ReadExposureAmounts();
// The updates in one block, all or none; raises the database's refusal.
void WriteExposurePlan(const TExposureImportPlan& Plan);

class TfrmRiskOpenSetImp : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskOpenSetImp(QWidget* parent = nullptr);

    QCheckBox* chkTitle;      // "执行标题检查"
    QCheckBox* chkDuplicate;  // "忽略重复行"
    QPlainTextEdit* mmHelp;
    QPushButton *btnOK, *btnCancel;

    // The file dialog; tests replace it. Empty: none chosen.
    static std::function<QString(QWidget*, const QString& Filter)>& ChooseFileHook();
    // The filter the file dialog offers.
    static QString FileFilter();

    void btnOKClick();
    // The import of one file (the file dialog's choice).
    void ImportFile(const QString& FileName);

private:
    void setupUi();
};

}  // namespace risk

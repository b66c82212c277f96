#pragma once
// The import report "导入情况": which lines of a batch of securities or values went in and which
// were refused and why, as two memos or as two lists with hint lines.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace risk {

class TfrmImpReport : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmImpReport(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QPushButton* btnClose;
    QGroupBox* gbSuccess;
    QGroupBox* gbFail;
    QPlainTextEdit* moSuccess;
    QPlainTextEdit* moFail;
    QTreeWidget* lvSucess;
    QTreeWidget* lvFailed;
    QStatusBar* sbarSuccess;
    QStatusBar* sbarFail;
    QLabel* sbarSuccessPanel;
    QLabel* sbarFailPanel;

    void SetListMode(bool ListMode);
    bool ListMode() const;
    void SetColumns(bool ShowHeaders, const QString& Caption0, const QString& Caption1, const QString& Caption2);
    void ClearResults();
    void AddListLine(const QString& Line);
    void AddHintLine(const QString& Line);
    void ShowResults(const QStringList& Lines);
    int SuccessCount() const { return successCount_; }
    int FailCount() const { return failCount_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();
    int successCount_ = 0;
    int failCount_ = 0;
};

}  // namespace risk

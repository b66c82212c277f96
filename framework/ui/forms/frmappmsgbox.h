#pragma once
// The system's own notices and questions, in the skin's look: the information box with its
// detail box for long texts, the OK/Cancel question and the Yes/No/Cancel question.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The information box: the text is cut to about four 500-pixel lines, the rest behind "显示所有...".
class TfrmAppMsgBox : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAppMsgBox(QWidget* parent = nullptr);
    void SetMessage(const QString& msg);
    void lblDetailClick();

    QLabel* img1;
    QLabel* lblcaption;
    QLabel* lblDetail;
    QPushButton* btnOK;

private:
    QString message_;
};

class TfrmMsgBoxDetail : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMsgBoxDetail(QWidget* parent = nullptr);
    void btnCopyClick();

    QPlainTextEdit* mmoMsg;
    QPushButton* btnCopy;
    QPushButton* btnOK;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class TfrmAppMsgYesNo : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAppMsgYesNo(QWidget* parent = nullptr);
    void SetMessage(const QString& msg);
    void SetDefaultButton();
    void SetYesNoTexts();

    QWidget* pnlMain;
    QLabel* img1;
    QLabel* lblcaption;
    QWidget* pnlFooter;
    QPushButton* btnYes;
    QPushButton* btnNo;
    int DefaultButton = 1;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfrmAppYesNoCancel : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAppYesNoCancel(QWidget* parent = nullptr);
    void SetMessage(const QString& msg);
    void SetDefaultButton(int defaultButton);

    QLabel* img1;
    QLabel* lblcaption;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnCancel;
};

void ShowMessageBox(const QString& msg, const QString& caption = QStringLiteral("提示"));
void ShowInfoBox(const QString& msg, const QString& caption = QStringLiteral("提示"));
void ShowErrorBox(const QString& msg);
// True for the first button; false for the second, Escape or closing the box.
bool ShowYesNoBox(int defaultButton, const QString& msg, const QString& caption = QStringLiteral("提示"),
                  bool yesNoTexts = false);
// 1 "是", 2 "否", 3 "取消" and any other way out.
int ShowYesNoCancelBox(const QString& msg, const QString& caption = QStringLiteral("询问"), int defaultButton = 1);
void ShowMessageDetail(const QString& msg);

#pragma once
// The module's progress form for long loops: a plain window with a bar and a cancel button.
// The caller starts it, steps it (each step lets the user click) and hides it at the end.

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrmProcessed : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProcessed(QWidget* parent = nullptr);

    void Start(const QString& caption, const QString& cancelPrompt, int count);
    // False once the user confirmed a cancel, until the next Start.
    bool StepTo(int position);
    void btnCancelClick();
    bool Cancelled() const { return cancelled_; }

    QFrame* Bevel1;
    QLabel* lblCaption;
    QProgressBar* pgbProcessed;
    QPushButton* btnCancel;

protected:
    void reject() override;

private:
    QString cancelPrompt_;
    bool cancelled_ = false;
};

// Created on first use, freed when the application goes.
TfrmProcessed* GetProcessedForm();

#pragma once
// TfrmVersionInfo: what changed in the back office's current client version.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmVersionInfo : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmVersionInfo(QWidget* parent = nullptr);

    QLabel* lblVersion;
    QPlainTextEdit* mmoContents;
    QPushButton* btnClose;

    // Reads the current version and its notes (done on every showing).
    void LoadNotes();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
};

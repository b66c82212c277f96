#pragma once
// "确认窗口": the lines of an instruction shown before it is issued.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

namespace instructions {

class TConfirmForm : public TKwForm {
    Q_OBJECT
public:
    explicit TConfirmForm(QWidget* parent = nullptr);

    QWidget* pnlBar;
    QPushButton* btnConfirm;
    QPushButton* btnCancel;
    QFrame* bvlSpace;
    QWidget* pnlPicture;
    QWidget* pnlClient;

    // One label a line, and the window's size for them.
    void SetLines(const QStringList& Lines);

private:
    void setupUi();
};

// True when the user pressed "确认".
bool ShowConfirmForm(const QStringList& Lines);

}  // namespace instructions

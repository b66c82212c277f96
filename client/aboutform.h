#pragma once
// TfrmAbout: the program's name, version, picture and web address.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QPushButton;

class TfrmAbout : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* imgAbout;
    QLabel* lblName;
    QLabel* lblVersion;
    QLabel* lblWeb;
    QPushButton* btnOk;

    // The address the web label names: version.ini [about] web= (none: the label is hidden).
    static QString WebAddress();

private:
    void setupUi();
};

// The menu opener's shape: shows the box modally.
void ShowAboutBox();

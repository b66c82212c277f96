#pragma once
// TFrmUpdateInfo "升级提示": the installed and the latest version and what changed, with
// "立即更新" (mrOk) and "不再提醒" (mrNo, also the cancel button).

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QPushButton;
class QTextEdit;

class TFrmUpdateInfo : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmUpdateInfo(QWidget* parent = nullptr);

    QLabel* lblContents;
    QLabel* lblCurrent;
    QLabel* lblCurrentVersion;
    QLabel* lblLatest;
    QLabel* lblLatestVersion;
    QTextEdit* reContents;
    QPushButton* btnUpdate;
    QPushButton* btnNoRemind;

    // ChangeList: entries "version@item*item*|" as the version files give them.
    void SetVersions(const QString& installed, const QString& latest, const QString& changeList);

protected:
    void reject() override { done(mrNo); }

private:
    void setupUi();
};

/*
 * Builds the update prompt and fills it from a change list text. The buttons only end the dialog
 * with a result, mrOk or mrNo; acting on that result is up to the caller. SetVersions can be
 * called again, since it replaces both version labels and the whole change text.
 */
#include "client/frmupdateinfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

TFrmUpdateInfo::TFrmUpdateInfo(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TFrmUpdateInfo::setupUi()
{
    setObjectName(QStringLiteral("FrmUpdateInfo"));
    SetCaption(QStringLiteral("升级提示"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(420, 300);
    auto* grid = new QGridLayout(Client());
    grid->setContentsMargins(12, 10, 12, 10);
    lblCurrent = new QLabel(QStringLiteral("当前版本:"), Client());
    lblCurrentVersion = new QLabel(Client());
    lblCurrentVersion->setObjectName(QStringLiteral("lblCurrentVersion"));
    lblLatest = new QLabel(QStringLiteral("最新版本:"), Client());
    lblLatestVersion = new QLabel(Client());
    lblLatestVersion->setObjectName(QStringLiteral("lblLatestVersion"));
    for (QLabel* l : {lblCurrentVersion, lblLatestVersion})
        l->setStyleSheet(QStringLiteral("color: red;"));
    lblContents = new QLabel(QStringLiteral("更新内容"), Client());
    reContents = new QTextEdit(Client());
    reContents->setObjectName(QStringLiteral("reContents"));
    reContents->setReadOnly(true);
    grid->addWidget(lblCurrent, 0, 0);
    grid->addWidget(lblCurrentVersion, 0, 1);
    grid->addWidget(lblLatest, 0, 2);
    grid->addWidget(lblLatestVersion, 0, 3);
    grid->addWidget(lblContents, 1, 0, 1, 4);
    grid->addWidget(reContents, 2, 0, 1, 4);
    // Spare width goes to the two version values, so their captions stay narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnUpdate = new QPushButton(QStringLiteral("立即更新"), Client());
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setDefault(true);
    btnNoRemind = new QPushButton(QStringLiteral("不再提醒"), Client());
    btnNoRemind->setObjectName(QStringLiteral("btnNoRemind"));
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnNoRemind);
    grid->addLayout(buttons, 3, 0, 1, 4);
    connect(btnUpdate, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnNoRemind, &QPushButton::clicked, this, [this] { done(mrNo); });
}

void TFrmUpdateInfo::SetVersions(const QString& installed, const QString& latest, const QString& changeList)
{
    lblCurrentVersion->setText(installed);
    lblLatestVersion->setText(latest);
    // Every entry's items, each on a line " *item" whose marker and first letter stand out.
    QString html;
    for (const QString& entry : changeList.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Everything up to the first "@" is the entry's version and is not shown.
        const QString changes = entry.section(QLatin1Char('@'), 1);
        const QStringList items = changes.split(QLatin1Char('*'));
        // Each item ends with "*", so the number of stars is the number of items: "1.2@Fix*Add*"
        // splits into "Fix", "Add" and an empty rest, and the count of 2 leaves the rest out. An
        // entry without a star adds nothing.
        const int count = int(changes.count(QLatin1Char('*')));
        for (int i = 0; i < count; ++i) {
            const QString item = items.value(i);
            // The first letter goes inside the styled span and the remainder after it; both are
            // escaped, so a "<" or "&" in a change text shows as typed instead of acting as
            // markup.
            html +=
                QStringLiteral(
                    "<p style='margin:0; font-size:9pt;'>&nbsp;<span style='font-size:10pt; font-weight:bold; color:blue;'>*") +
                item.left(1).toHtmlEscaped() + QStringLiteral("</span>") + item.mid(1).toHtmlEscaped() +
                QStringLiteral("</p>");
        }
    }
    reContents->setHtml(html);
}

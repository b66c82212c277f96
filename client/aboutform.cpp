#include "client/aboutform.h"

#include "client/configmanager.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

QString TfrmAbout::WebAddress()
{
    const IniFile ini(QDir(ProgramDir()).filePath(QStringLiteral("version.ini")));
    return ini.readString(QStringLiteral("about"), QStringLiteral("web")).trimmed();
}

void TfrmAbout::setupUi()
{
    setObjectName(QStringLiteral("frmAbout"));
    const TConfigManager* cfg = ConfigManager();
    const QString title = cfg ? cfg->SystemTitle() : QString();
    SetCaption(QStringLiteral("关于 ") + title);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    auto* outer = new QHBoxLayout(Client());
    imgAbout = new QLabel(Client());
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    try {
        if (const QImage* img = GetSkinGraphic("png.common.about"))
            imgAbout->setPixmap(QPixmap::fromImage(*img));
    } catch (const KwError&) {
        // No skin picture: the window shows without it.
    }
    outer->addWidget(imgAbout, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    lblName = new QLabel(title, Client());
    lblName->setObjectName(QStringLiteral("lblName"));
    QFont big = lblName->font();
    big.setPixelSize(18);
    big.setBold(true);
    lblName->setFont(big);
    lblVersion = new QLabel(QStringLiteral("当前版本 ") + (cfg ? cfg->VersionNo : QString()), Client());
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    const QString web = WebAddress();
    lblWeb = new QLabel(Client());
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblWeb->setTextFormat(Qt::RichText);
    lblWeb->setText(QStringLiteral("<a href=\"site\">") + web.toHtmlEscaped() + QStringLiteral("</a>"));
    lblWeb->setCursor(Qt::PointingHandCursor);
    lblWeb->setVisible(!web.isEmpty());
    connect(lblWeb, &QLabel::linkActivated, this,
            [web] { QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + web)); });
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    texts->addWidget(lblName);
    texts->addWidget(lblVersion);
    texts->addWidget(lblWeb);
    texts->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOk);
    texts->addLayout(row);
    outer->addLayout(texts, 1);
    SetModalResult(btnOk, mrOk);
    SetClientSize(420, 200);
}

void ShowAboutBox()
{
    TfrmAbout box;
    box.exec();
}

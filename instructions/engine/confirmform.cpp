#include "instructions/engine/confirmform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace instructions {

TConfirmForm::TConfirmForm(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TConfirmForm::setupUi()
{
    setObjectName(QStringLiteral("ConfirmForm"));
    SetCaption(QStringLiteral("确认窗口"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* body = new QHBoxLayout;
    pnlPicture = new QWidget(Client());
    pnlPicture->setObjectName(QStringLiteral("pnlPicture"));
    pnlPicture->setFixedWidth(60);
    pnlClient = new QWidget(Client());
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    body->addWidget(pnlPicture);
    body->addWidget(pnlClient, 1);
    root->addLayout(body, 1);

    pnlBar = new QWidget(Client());
    pnlBar->setObjectName(QStringLiteral("pnlBar"));
    pnlBar->setAutoFillBackground(true);
    QPalette pal = pnlBar->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pnlBar->setPalette(pal);
    pnlBar->setFixedHeight(36);
    auto* bar = new QHBoxLayout(pnlBar);
    bvlSpace = new QFrame(pnlBar);
    bvlSpace->setObjectName(QStringLiteral("bvlSpace"));
    bvlSpace->setFrameShape(QFrame::HLine);
    bvlSpace->setFrameShadow(QFrame::Sunken);
    bar->addWidget(bvlSpace, 1);
    btnConfirm = new QPushButton(QStringLiteral("确认"), pnlBar);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBar);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bar->addWidget(btnConfirm);
    bar->addWidget(btnCancel);
    root->addWidget(pnlBar);
    setTabOrder(btnConfirm, btnCancel);
    btnConfirm->setDefault(true);
    connect(btnConfirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TConfirmForm::SetLines(const QStringList& Lines)
{
    int widest = 0;
    int left = 10;
    for (int i = 0; i < Lines.size(); ++i) {
        auto* label = new QLabel(Lines.at(i), pnlClient);
        label->setObjectName(QStringLiteral("Lbl") + QString::number(i));
        label->adjustSize();
        label->move(10, 10 + 20 * i);
        if (i == 0)
            left = label->x();
        widest = std::max(widest, label->width());
    }
    pnlClient->setMinimumSize(left + widest + 10, 10 + 20 * int(Lines.size()));
    resize(2 * left + widest + pnlPicture->width() + 65, 20 * int(Lines.size()) + pnlBar->height() + 55);
}

bool ShowConfirmForm(const QStringList& Lines)
{
    TConfirmForm form;
    form.SetLines(Lines);
    form.adjustSize();
    return form.exec() == QDialog::Accepted;
}

}  // namespace instructions

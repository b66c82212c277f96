/*
 * Lets the user tick which of the offered names to import and hands the ticked ones back. Choose
 * fills a temporary dialog through SetItems, runs it and reads CheckedItems after an OK. The OK
 * handler refuses to close while nothing is ticked, so a true result comes with at least one name.
 * The names have to be set before the dialog shows, because showEvent takes an empty list as
 * nothing to choose from and locks the buttons.
 */
#include "risk/stockpool/frmimppoolselect.h"

#include "framework/ui/forms/frmappmsgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace risk {

TfrmImpPoolSelect::TfrmImpPoolSelect(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmImpPoolSelect"));
    SetCaption(QStringLiteral("股票池选择"));
    resize(320, 400);
    auto* root = new QVBoxLayout(Client());
    root->addWidget(new QLabel(QStringLiteral("请选择需要导入的股票池:"), Client()));
    lstPools = new QListWidget(Client());
    lstPools->setObjectName(QStringLiteral("lstPools"));
    root->addWidget(lstPools, 1);
    auto* bar = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("全选"), Client());
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnInvert = new QPushButton(QStringLiteral("反选"), Client());
    btnInvert->setObjectName(QStringLiteral("btnInvert"));
    bar->addWidget(btnSelectAll);
    bar->addWidget(btnInvert);
    bar->addStretch();
    root->addLayout(bar);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lstPools->count(); ++i)
            lstPools->item(i)->setCheckState(Qt::Checked);
    });
    connect(btnInvert, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lstPools->count(); ++i) {
            QListWidgetItem* item = lstPools->item(i);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
}

void TfrmImpPoolSelect::SetItems(const QStringList& Names)
{
    lstPools->clear();
    for (const QString& name : Names) {
        auto* item = new QListWidgetItem(name, lstPools);
        // Passing lstPools to the constructor has already appended the item. The flag lets the
        // user toggle the box; the check state set next makes the box appear.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

QStringList TfrmImpPoolSelect::CheckedItems() const
{
    QStringList out;
    // Rows are read top to bottom, so the offered order is kept: A, B and C with B unticked give
    // A, C.
    for (int i = 0; i < lstPools->count(); ++i)
        if (lstPools->item(i)->checkState() == Qt::Checked)
            out << lstPools->item(i)->text();
    return out;
}

bool TfrmImpPoolSelect::Choose(QWidget* Parent, const QStringList& Names, QStringList& Chosen)
{
    TfrmImpPoolSelect dialog(Parent);
    dialog.SetItems(Names);
    // Any result but mrOk leaves Chosen as the caller passed it.
    if (dialog.exec() != mrOk)
        return false;
    Chosen = dialog.CheckedItems();
    return true;
}

void TfrmImpPoolSelect::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (lstPools->count() > 0)
        return;
    // Cancel stays enabled, so the empty dialog can still be closed.
    for (QPushButton* b : {btnSelectAll, btnInvert, btnOK})
        b->setEnabled(false);
    // Told once the dialog stands, over it.
    QTimer::singleShot(0, this, [] { ShowMessageBox(QStringLiteral("没有任何股票池"), QStringLiteral("提示")); });
}

void TfrmImpPoolSelect::btnOKClick()
{
    if (CheckedItems().isEmpty()) {
        ShowMessageBox(QStringLiteral("请先选择需要导入的股票池"), QStringLiteral("提示"));
        return;
    }
    done(mrOk);
}

}  // namespace risk

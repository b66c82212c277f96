/*
 * Asks the user to confirm a set of review records that belong to the same batch. The constructor
 * lays out empty widgets, and SetBatchCheck supplies the caption, texts, columns and rows, so it
 * must be called before the dialog is shown.
 */
#include "risk/stockpool/frmdelstockcascade.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace risk {

TfrmDelStockCascade::TfrmDelStockCascade(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmDelStockCascade"));
    auto* root = new QVBoxLayout(Client());
    lblTitle = new QLabel(Client());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblSummary = new QLabel(Client());
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblList = new QLabel(Client());
    lvStock = new QTreeWidget(Client());
    lvStock->setObjectName(QStringLiteral("lvStock"));
    lvStock->setRootIsDecorated(false);
    root->addWidget(lblTitle);
    root->addWidget(lblSummary);
    root->addWidget(lblList);
    root->addWidget(lvStock, 1);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    SetModalResult(btnOK, mrOk);
}

void TfrmDelStockCascade::SetBatchCheck(const QStringList& Lines)
{
    SetCaption(QStringLiteral("同批次复核确认"));
    lblTitle->setText(QStringLiteral("同批次复核确认"));
    lblSummary->setText(QStringLiteral("批量增加以及批量删除产生的待复核记录,只能一次性复核,不能分批次复核"));
    lblList->setText(QStringLiteral("检测到的同批次复核记录:"));
    // Removes the rows of an earlier call, so the list shows the latest lines alone.
    lvStock->clear();
    lvStock->setHeaderLabels({QStringLiteral("批次"), QStringLiteral("复核序号"), QStringLiteral("操作"),
                              QStringLiteral("证券名称"), QStringLiteral("所属股票池"), QStringLiteral("操作员")});
    // Keeps the first six parts to match the six headers. A seventh part is dropped, and a shorter
    // line leaves its last columns blank.
    for (const QString& line : Lines)
        new QTreeWidgetItem(lvStock, line.split(QLatin1Char('|')).mid(0, 6));
}

}  // namespace risk

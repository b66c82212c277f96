/*
 * Shows a notice with a summary text and a table of pools and the risk rules tied to them. The
 * caller fills it with SetSummary and one AddRule call per row, and the only button closes it with
 * mrOk.
 */
#include "risk/stockpool/frmappriskstockpoolbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace risk {

TfrmAppRiskStockPoolBox::TfrmAppRiskStockPoolBox(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmAppRiskStockPoolBox"));
    SetCaption(QStringLiteral("提示"));
    auto* root = new QVBoxLayout(Client());
    lblHeader = new QLabel(QStringLiteral("关联风控提示"), Client());
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblSummary = new QLabel(Client());
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lvRisk = new QTreeWidget(Client());
    lvRisk->setObjectName(QStringLiteral("lvRisk"));
    lvRisk->setRootIsDecorated(false);
    lvRisk->setHeaderLabels({QStringLiteral("股票池名称"), QStringLiteral("关联风控序号"), QStringLiteral("风控说明")});
    // Each pair is a column index and its starting width in pixels, in the order of the header
    // labels above.
    for (const auto& [column, width] : {std::pair{0, 100}, std::pair{1, 106}, std::pair{2, 137}})
        lvRisk->header()->resizeSection(column, width);
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SetModalResult(btnOK, mrOk);
    root->addWidget(lblHeader);
    root->addWidget(lblSummary);
    // The stretch factor gives extra height to the table and not to the labels.
    root->addWidget(lvRisk, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addStretch();
    root->addLayout(buttons);
}

void TfrmAppRiskStockPoolBox::SetSummary(const QString& Text)
{
    lblSummary->setText(Text);
}

void TfrmAppRiskStockPoolBox::AddRule(const QString& PoolName, const QString& RiskId, const QString& Summary)
{
    // Built with the tree as parent, the item adds itself as the last row and belongs to the tree.
    // Repeated rules are not merged.
    new QTreeWidgetItem(lvRisk, {PoolName, RiskId, Summary});
}

}  // namespace risk

/*
 * Shows the operator's accounts as a tree with a tick per row and hands the choice back as a comma
 * list. A caller puts ids into list_, and showEvent runs FormShow, which queries the accounts and
 * ticks those named in list_. A click on the second column flips a row's choice, kept both as item
 * data and as the drawn check mark. OK rebuilds list_ from the item data and accepts, while Cancel
 * leaves list_ as it was.
 */
#include "orders/combi/frmfundasset.h"

#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace orders {

namespace {
// The account id sits under kKeyRole on column 0 and the choice under kChosenRole on column 1, so
// a reader has to name the right column as well as the role.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kChosenRole = Qt::UserRole + 2;
}  // namespace

TfrmFundAsset::TfrmFundAsset(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmFundAsset"));
    SetCaption(QStringLiteral("账户选择"));
    auto* layout = new QVBoxLayout(Client());
    VsTreeRight = new QTreeWidget(Client());
    VsTreeRight->setObjectName(QStringLiteral("VsTreeRight"));
    VsTreeRight->setColumnCount(2);
    VsTreeRight->setHeaderLabels({QStringLiteral("账户"), QStringLiteral("选择")});
    VsTreeRight->header()->resizeSection(0, 180);
    VsTreeRight->header()->resizeSection(1, 80);
    layout->addWidget(VsTreeRight, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    SetClientSize(300, 360);
    QryFundRight = new TKWQuery(this);
    QryFundRight->SetSyncReq(true);
    connect(VsTreeRight, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node, int column) { VsTreeRightClick(node, column); });
    // Clicks in the choice column neither fold nor unfold the tree.
    connect(VsTreeRight, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        if (lastColumn_ != 0)
            node->setExpanded(true);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFundAsset::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // The tree is rebuilt at each showing, so ticks of a cancelled dialog are gone and list_
    // decides again.
    FormShow();
}

void TfrmFundAsset::FormShow()
{
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    VsTreeRight->clear();
    // The heading row is the one item without a parent; the click handler and OK tell the accounts
    // from it by that.
    auto* top = new QTreeWidgetItem(VsTreeRight, QStringList{QStringLiteral("账  户"), QString()});
    top->setData(0, kKeyRole, QString());
    try {
        QryFundRight->Close();
        // The active account status of this back office is "1"; a multi-asset account (type 8) is
        // listed for an own account-level right of the operator (role -1).
        QryFundRight->SetSQLText(
            QStringLiteral("select f.l_fund_id, f.vc_fund_name, nvl(r.vc_rights, 0) vc_rights, f.c_fund_status "
                           "from TFUNDINFO f, TOPFUNDRIGHT r where r.l_fund_id = f.l_fund_id and r.l_role_id = -1 "
                           "and r.l_operator_no = :l_operator_no and r.c_layer = '1' and r.l_fund_id <> -1 "
                           "and f.c_fund_type = '8' and f.c_fund_status = '1' and (instr(f.vc_permit_market, '1') > 0 or "
                           "instr(f.vc_permit_market, '2') > 0 or instr(f.vc_permit_market, 'H') > 0) "
                           "and f.l_company_no = :l_company_no order by f.l_fund_id"));
        QryFundRight->ParamByName(QStringLiteral("l_operator_no")).Value = op.trimmed().toLongLong();
        QryFundRight->ParamByName(QStringLiteral("l_company_no")).Value = company.trimmed().toLongLong();
        QryFundRight->Open();
    } catch (const std::exception& ex) {
        ShowMessageBox(QString::fromUtf8(ex.what()));
        return;
    }
    // Blank parts and spaces are dropped and a repeated id counts once: "12, 15,,12" ticks
    // accounts 12 and 15. An id that the query did not return gets no row and so drops out of the
    // list on OK.
    QSet<QString> given;
    for (const QString& id : list_.split(QLatin1Char(','), Qt::SkipEmptyParts))
        given.insert(id.trimmed());
    for (QryFundRight->First(); !QryFundRight->Eof(); QryFundRight->Next()) {
        const QString id = QryFundRight->FieldByName(QStringLiteral("l_fund_id")).AsString().trimmed();
        const QString name = QryFundRight->FieldByName(QStringLiteral("vc_fund_name")).AsString();
        auto* node = new QTreeWidgetItem(top, QStringList{id + QLatin1Char(' ') + name, QStringLiteral(" 选择")});
        node->setData(0, kKeyRole, id);
        // The choice flips on a click of its column (below), not by the item's own check box.
        node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
        const bool chosen = given.contains(id);
        node->setData(1, kChosenRole, chosen);
        node->setCheckState(1, chosen ? Qt::Checked : Qt::Unchecked);
    }
    top->setExpanded(true);
}

void TfrmFundAsset::VsTreeRightClick(QTreeWidgetItem* Node, int Column)
{
    // Set before the early return, so that a click on column 0 or on the heading also updates what
    // the fold handler goes by.
    lastColumn_ = Column;
    if (Column != 1 || !Node || !Node->parent())
        return;
    const bool chosen = !Node->data(1, kChosenRole).toBool();
    Node->setData(1, kChosenRole, chosen);
    Node->setCheckState(1, chosen ? Qt::Checked : Qt::Unchecked);
}

void TfrmFundAsset::btnOKClick()
{
    // The rows come in tree order, which is the query's order by fund id, so ticking 15 and then
    // 12 still gives "12,15". With nothing ticked the list becomes empty.
    QStringList ids;
    for (QTreeWidgetItemIterator it(VsTreeRight); *it; ++it)
        if ((*it)->parent() && (*it)->data(1, kChosenRole).toBool())
            ids << (*it)->data(0, kKeyRole).toString();
    list_ = ids.join(QLatin1Char(','));
    accept();
}

}  // namespace orders

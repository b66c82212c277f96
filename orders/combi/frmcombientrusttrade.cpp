#include "orders/combi/frmcombientrusttrade.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders {

namespace {
struct GridColumn {
    const char* field;
    const char* title;
};
const GridColumn kColumns[] = {
    {"l_fund_id", "账户"},       {"l_asset_id", "单元"},          {"vc_inter_code", "证券内码"}, {"c_market_no", "交易市场"},
    {"c_position_flag", "多空"}, {"l_usable_amount", "可用数量"}, {"en_last_price", "最新价"},
};
}  // namespace

TfrmCombiEntrustTrade::TfrmCombiEntrustTrade(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TfrmCombiEntrustTrade::setupUi()
{
    setObjectName(QStringLiteral("frmCombiEntrustTrade"));
    SetCaption(QStringLiteral("组合委托"));
    SetClientSize(760, 420);
    auto* layout = new QVBoxLayout(Client());
    Panel4 = new QWidget(Client());
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* top = new QHBoxLayout(Panel4);
    top->setContentsMargins(0, 0, 0, 0);
    bcFund = new TBcFund(Panel4);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账户"));
    bcAsset = new TBcAsset(Panel4);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单元"));
    bcInvestType = new TBcDictionary(Panel4);
    bcInvestType->setObjectName(QStringLiteral("bcInvestType"));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    const auto button = [this, top](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, Panel4);
        b->setObjectName(QString::fromLatin1(name));
        top->addWidget(b);
    };
    top->addWidget(bcFund);
    button(btnLockFund, "btnLockFund", QStringLiteral("锁定"));
    top->addWidget(bcAsset);
    button(btnLockAsset, "btnLockAsset", QStringLiteral("锁定"));
    top->addWidget(bcInvestType);
    button(btnInvestType, "btnInvestType", QStringLiteral("投资类型"));
    button(kwbitbtnInstEnt, "kwbitbtnInstEnt", QStringLiteral("指令委托"));
    button(btnAdd, "btnAdd", QStringLiteral("增加"));
    layout->addWidget(Panel4);
    grdEntrust = new QTableWidget(Client());
    grdEntrust->setObjectName(QStringLiteral("grdEntrust"));
    grdEntrust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEntrust->setColumnCount(int(std::size(kColumns)));
    QStringList titles;
    for (const GridColumn& c : kColumns)
        titles << QString::fromUtf8(c.title);
    grdEntrust->setHorizontalHeaderLabels(titles);
    layout->addWidget(grdEntrust, 1);
    auto* bottom = new QHBoxLayout;
    lblRecNum = new QLabel(Client());
    lblRecNum->setObjectName(QStringLiteral("lblRecNum"));
    bottom->addWidget(lblRecNum, 1);
    btnClose = new QPushButton(QStringLiteral("关闭"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetModalResult(btnClose, mrCancel);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
}

void TfrmCombiEntrustTrade::LoadFromPositions(TKwDataSet& Dataset)
{
    grdEntrust->setRowCount(0);
    if (!Dataset.Active())
        return;
    std::vector<TKwField*> fields;
    for (const GridColumn& c : kColumns)
        fields.push_back(Dataset.FindField(QString::fromLatin1(c.field)));
    const TKwBookmark mark = Dataset.GetBookmark();
    for (Dataset.First(); !Dataset.Eof(); Dataset.Next()) {
        const int row = grdEntrust->rowCount();
        grdEntrust->insertRow(row);
        for (size_t i = 0; i < fields.size(); ++i)
            grdEntrust->setItem(row, int(i), new QTableWidgetItem(fields[i] ? fields[i]->AsString() : QString()));
    }
    if (!mark.isEmpty())
        Dataset.GotoBookmark(mark);
}

}  // namespace orders

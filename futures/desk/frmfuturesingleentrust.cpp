#include "futures/desk/frmfuturesingleentrust.h"

#include "framework/data/common/memstoreinterface.h"
#include "futures/holdings/futureholdings.h"
#include "futures/services/frmfuturetrendform.h"

#include <QLabel>
#include <QVBoxLayout>

namespace futures {

TfrmFutureSingleEntrust::TfrmFutureSingleEntrust(QWidget* owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode)
    : QWidget(owner), panel_(Panel), quotes_(Quotes), mode_(Mode)
{
    setObjectName(QStringLiteral("frmFutureSingleEntrust"));
    setWindowTitle(QStringLiteral("普通委托"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("普通委托"), this));
    layout->addStretch();
}

void TfrmFutureSingleEntrust::FillFromQuote(const RHqEntrData& Row)
{
    if (panel_)
        panel_->ResSetTrend(Row.c_market_no, Row.vc_report_code, Row.vc_stock_name);
}

void TfrmFutureSingleEntrust::FillFromHolding(const RStockHoldData& Row)
{
    if (!panel_)
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(Row.vc_inter_code);
    panel_->ResSetTrend(Row.c_market_no, Row.vc_report_code, s && s->Name ? QString::fromLocal8Bit(s->Name) : QString());
}

TfrmFutureSingleEntrust* CreateNormalEntryPane(QWidget* Owner, TfrmFutureTrendForm* Panel, TfrmHQQuery* Quotes, int Mode)
{
    return new TfrmFutureSingleEntrust(Owner, Panel, Quotes, Mode);
}

}  // namespace futures

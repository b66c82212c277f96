#include "futures/preentrust/frmpreentrustlite.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace futures {

TfrmPreEntrustLite::TfrmPreEntrustLite(QWidget* owner) : TfrmPreEntrust(owner, true)
{
    // The action buttons live on the list's bar; the rest of the top bar is hidden.
    auto* bar = static_cast<QHBoxLayout*>(pnl1->layout());
    int at = bar->indexOf(btnSelectInvert) + 1;
    for (QPushButton* b : {btnPause, btnActive, kwbtbtnDel, btnMan}) {
        b->setParent(pnl1);
        bar->insertWidget(at++, b);
    }
    btnDel = kwbtbtnDel;
    btnDel->setObjectName(QStringLiteral("btnDel"));
    pnlTop->hide();
    if (const QScreen* s = QGuiApplication::primaryScreen(); s && s->geometry().width() <= 1024) {
        // The narrow screen's bar draws its controls closer together and its buttons narrower.
        bar->setSpacing(0);
        for (QPushButton* b : {btnSelectAll, btnSelectInvert, btnPause, btnActive, btnDel, btnMan})
            b->setMaximumWidth(std::max(0, b->sizeHint().width() - (b == btnMan ? 5 : 15)));
    }
}

void TfrmPreEntrustLite::AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows,
                                           const PBatchPreEntrustInfo* BatchInfo)
{
    TfrmPreEntrust::AddPreEntrustRows(Rows, int(Rows.size()) - 1, BatchInfo);
}

TfrmPreEntrustLite* CreatePreEntrustLiteForm(QWidget* Owner)
{
    return new TfrmPreEntrustLite(Owner);
}

TfrmPreEntrustLite* CreatePreEntrustMonitorLite(QWidget* Owner)
{
    return new TfrmPreEntrustLite(Owner);
}

}  // namespace futures

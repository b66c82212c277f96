/*
 * Lists chosen entrusts in a modal window over an in-memory dataset. The constructor defines the
 * fields and binds the grid to them; SetEntrustNumbers then parses a comma-joined text into serial
 * numbers and has the entrust store fill the dataset. The one button closes the window with
 * reject, and nothing is sent from here.
 */
#include "futures/queries/frmfutureentrustmodify.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "futures/services/futuregrid.h"
#include "orders/entruststore/entruststoremanager.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTableView>

namespace futures {

TfrmFutureEntrustModify::TfrmFutureEntrustModify(QWidget* owner, bool Lite)
    : TKwForm(owner), lite_(Lite), rows_(std::make_unique<TKwDataSet>())
{
    setObjectName(Lite ? QStringLiteral("frmFutureEntrustModifyLite") : QStringLiteral("frmFutureEntrustModify"));
    SetCaption(QStringLiteral("委托修改"));
    setModal(true);
    for (const char* n : {"l_entrust_serial_no", "vc_report_code", "vc_entrust_direction_name", "en_entrust_price",
                          "l_entrust_amount", "l_busin_amount", "vc_entrust_status_name", "vc_layout_identify"}) {
        const QString name = QLatin1String(n);
        // The prefix decides the type: vc_report_code becomes a 64-character string, while
        // l_entrust_amount and the serial number become floats.
        const bool text = name.startsWith(QLatin1String("vc_"));
        rows_->AddFieldDef(name, text ? kwfield::ftString : kwfield::ftFloat, text ? 64 : 0);
    }
    rows_->CreateDataSet();
    auto* layout = qobject_cast<QBoxLayout*>(Client()->layout());
    if (!layout)
        layout = new QVBoxLayout(Client());
    auto* list = new QWidget(Client());
    dbgEntrust = MakeListGrid(list, "dbgEntrust", new TKwDataSetModel(rows_.get(), this),
                              QAbstractItemView::SingleSelection);
    layout->addWidget(list);
    btnClose = new QPushButton(QStringLiteral("关闭"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    SetClientSize(640, 300);
}

TfrmFutureEntrustModify::~TfrmFutureEntrustModify()
{
    // The model reads rows_, a member that is destroyed before the base class deletes its child
    // objects, so the grid lets go of the model first.
    dbgEntrust->setModel(nullptr);
}

void TfrmFutureEntrustModify::SetEntrustNumbers(const QString& Numbers)
{
    numbers_.clear();
    // "100,,x,-5,105" keeps 100 and 105: empty parts are skipped, and text that does not parse or
    // is not positive is dropped. Repeated numbers stay repeated.
    for (const QString& part : Numbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (ok && n > 0)
            numbers_.push_back(n);
    }
    // Without a store the new numbers are kept, but the listed rows stay as they were.
    orders::TEntrustStoreManager* store = orders::EntrustStore();
    if (!store)
        return;
    // every launch flag the store keeps: the numbers choose the rows
    orders::TRefreshEntrustLeafInfo request;
    request.Flag1 = 1;
    // the kind of the views' requests (by batch), which the store answers
    request.GroupKind = request.LeafKeyKind = 1;
    for (char c = 'A'; c <= 'Z'; ++c)
        request.LaunchFlags += QLatin1Char(c);
    request.LaunchFlags += QStringLiteral("0123456789");
    orders::TLeafPageTotals totals;
    store->FillLeafOfSerials(*rows_, request, numbers_, totals);
}

}  // namespace futures

// The monitor's messages to the trade operators: the automatic ones of each status pass, sent by
// at most five senders on the program's background pool, and the notice sent by hand.

#include "orders/margin/frmloanmanagenewmore.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/margin/frmsendmsg.h"
#include "orders/margin/quickqueue.h"

#include <QLabel>
#include <QPushButton>

#include <atomic>

namespace orders {

// Shared by the window and its senders, so that a sender outlives neither the queue nor the
// count when the window closes first.
struct TfrmLoanManageNewMore::TSenders {
    TQuickQueue Queue{1024};
    std::atomic<int> Running{0};
    ~TSenders()
    {
        while (void* p = Queue.Pop())
            delete static_cast<RSendMsg*>(p);
    }
};

namespace {

using TSendersPtr = std::shared_ptr<TfrmLoanManageNewMore::TSenders>;

// A sender: the queue until it is empty; a failed push counts as sent.
void RunSender(void* Data, const char16_t*)
{
    const TSendersPtr senders = *static_cast<TSendersPtr*>(Data);
    delete static_cast<TSendersPtr*>(Data);
    try {
        while (void* p = senders->Queue.Pop()) {
            const std::unique_ptr<RSendMsg> m(static_cast<RSendMsg*>(p));
            SendToOperators(m->Title, m->Content, {QString::number(m->OperatorNo)});
        }
    } catch (...) {
        // A message not delivered is one notice lost, never the worker.
    }
    senders->Running.fetch_sub(1);
}

QString RowText(TKwDataSet* Ds, int Row, const char* Field)
{
    TKwField* f = Ds->FindField(QLatin1String(Field));
    return f && Row >= 0 && Row < Ds->RecordCount() ? Ds->TextAt(Row, f->Index()).trimmed() : QString();
}

}  // namespace

int TfrmLoanManageNewMore::RunningSenders() const
{
    return senders_ ? senders_->Running.load() : 0;
}

void TfrmLoanManageNewMore::MessagePass()
{
    if (!autoSendMsg_ || !kwqryAsset->Active())
        return;
    if (!senders_)
        senders_ = std::make_shared<TSenders>();
    messages_->Begin();
    TKwDataSet* q = kwqryAsset;
    for (int r = 0; r < q->RecordCount(); ++r) {
        const double unit = RowText(q, r, "L_ASSET_ID").toDouble();
        // A borrower's summary row is no unit to warn about.
        if (unit < 0)
            continue;
        TLoanMessageRow row;
        row.UnitId = int(unit);
        row.UnitName = RowText(q, r, "VC_ASSET_NAME");
        row.Status = RowText(q, r, "C_ASSET_STATUS");
        row.TraderNo = RowText(q, r, "L_TRADE_OPERATORNO");
        row.MarketValue = RowText(q, r, "EN_ZHSZ").toDouble();
        row.TotalAsset = RowText(q, r, "dTotalAsset").toDouble();
        row.WarningValue = RowText(q, r, "EN_WARNING_VALUE").toDouble();
        row.StopValue = RowText(q, r, "EN_STOP_VALUE").toDouble();
        // The first monitor decides by the lines, whatever the loan.
        if (Kind() == TLoanWindowKind::FirstGeneration && size_t(r) < lineStatus_.size())
            row.DueStatus = QString::number(lineStatus_[size_t(r)]);
        if (std::unique_ptr<RSendMsg> m = messages_->Row(row)) {
            GetOperatorName(QString::number(m->OperatorNo), m->OperatorName);
            senders_->Queue.Push(m.release());
        }
    }
    if (messages_->WarningCount + messages_->StopCount > 0) {
        const QStringList texts = LoanCounterTexts(GetSystemDateTime().toString(QStringLiteral("hh:mm:ss")),
                                                   messages_->WarningCount, messages_->StopCount);
        for (int i = 0; i < 7; ++i) {
            lblCount[i]->setText(texts.value(i));
            lblCount[i]->show();
        }
    }
    if (senders_->Running.load() >= kMaxSenders || senders_->Queue.Count() == 0)
        return;
    senders_->Running.fetch_add(1);
    auto* holder = new TSendersPtr(senders_);
    int rc = 0;
    try {
        rc = ExecuteInThread(&RunSender, holder, QStringLiteral("LoanMsgSender"));
    } catch (const std::exception&) {
        rc = 0;
    }
    // Not started: the holder is ours again, and the next pass tries once more.
    if (rc < 1) {
        delete holder;
        senders_->Running.fetch_sub(1);
    }
}

void TfrmLoanManageNewMore::btnSendMessageClick()
{
    if (!kwqryAsset->Active() || kwqryAsset->IsEmpty())
        return;
    const int r = std::max(0, kwqryAsset->RecNo() - 1);
    const QString trader = RowText(kwqryAsset, r, "L_TRADE_OPERATORNO");
    // The first monitor opens the dialog also for a unit without a trade operator.
    const bool anyUnit = Kind() == TLoanWindowKind::FirstGeneration;
    if (trader.isEmpty() && !anyUnit)
        return;
    const QString status = RowText(kwqryAsset, r, "C_ASSET_STATUS");
    QString title, content;
    LoanNoticeTexts(status, RowText(kwqryAsset, r, "C_WARN_TYPE"), RowText(kwqryAsset, r, "VC_ASSET_NAME"),
                    RowText(kwqryAsset, r, "dCmpTotalValue").toDouble(),
                    RowText(kwqryAsset, r, "EN_WARNING_VALUE").toDouble(),
                    RowText(kwqryAsset, r, "EN_STOP_VALUE").toDouble(), title, content);
    const QString receiver = trader.isEmpty() ? QString() : QString::number(qint64(trader.toDouble()));
    if (receiver.isEmpty()) {
        TfrmSendMsg dialog(this, {}, content, title);
        dialog.exec();
        return;
    }
    if (confirmMsg_ && status != QLatin1String("0")) {
        QStringList failures;
        if (!SendToOperators(title, content, {receiver}, &failures))
            return;
        ShowMessageBox(failures.isEmpty() ? QStringLiteral("发送消息成功") : failures.join(QLatin1Char('\n')),
                       QStringLiteral("提示"));
        return;
    }
    TfrmSendMsg dialog(this, {receiver}, content, title);
    dialog.exec();
}

}  // namespace orders

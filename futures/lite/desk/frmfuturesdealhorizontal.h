#pragma once
// The horizontal compact futures desk "期货交易": the same top region; below it the horizontal
// ordinary ticket as a strip across the window and the data pages under it. No enhanced
// ticket, no trend panel, no pre-entrust page.

#include "futures/lite/desk/futuresdeallitedesk.h"

namespace futures {

class TfrmFutureSingleHorizontal;

class TfrmFuturesDealHorizontal : public TfrmFuturesDealLiteDesk {
    Q_OBJECT
public:
    explicit TfrmFuturesDealHorizontal(QWidget* parent = nullptr);
    ~TfrmFuturesDealHorizontal() override;

    QWidget* pnlSingle;  // 60 px, 90 when the ticket's inputs need two rows
    TfrmFutureSingleHorizontal* HorizontalTicket() const { return ticket_; }
    TfrmFutureLiteTicket* ActiveTicket() const override;

protected:
    void FirstShow() override;
    void RefreshActivePanes() override;

private:
    TfrmFutureSingleHorizontal* ticket_ = nullptr;
};

}  // namespace futures

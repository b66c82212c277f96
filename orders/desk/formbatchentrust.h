#pragma once
// "批量委托": one order of one security split into a ladder of entrusts whose prices and amounts
// step from a start value, checked and sent in one packet. The pickers, locks, quote rows and
// the send road are the single ticket's; this ticket adds the six ladder fields and its checks.

#include "orders/desk/usingleentrustframe.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QSpinBox;
class TBiz2Unpacker;

namespace orders {

class TIN_SINGLE_ENTRUST;

// The ladder rules (what the tests hold against; no form needed).
namespace batchticket {
inline constexpr int kMaxEntrusts = 100;
inline constexpr int kMaxEntrustAmount = 1000000;
// Entries kept of a ladder: one more than may be sent, enough for every check to refuse.
inline constexpr int kKeptEntries = kMaxEntrusts + 1;

struct TAmountLadder {
    std::int64_t Count = 0;
    // The first kKeptEntries amounts (all of them when Count is at most that).
    std::vector<std::int64_t> Amounts;
};
// False (Ladder untouched) when T, S or I is no multiple of Unit. S = 0 or S > T empties it.
// A falling step floors at one unit; only the last entry is a remainder. The count is worked
// out in closed form where the step stops changing, so any input costs little.
bool BuildAmountLadder(std::int64_t Total, std::int64_t Start, std::int64_t Increment, int Unit, TAmountLadder& Ladder);
// P + i·D rounded to Decimals, clamped to End when D and End are not 0; entry 0 never.
std::vector<double> BuildPriceLadder(double Start, double Increment, double End, std::int64_t Count, int Decimals);
// The refusal of the count or of an entry's amount (first, last, second-last), or empty.
QString LadderRefusal(const TAmountLadder& Ladder);
// Σ (price + interest) × amount.
double LadderCash(const std::vector<double>& Prices, const std::vector<std::int64_t>& Amounts, double Interest);
// "共 n 笔".
QString CountText(std::int64_t Count);
// The confirmation's heading: "委托买入n笔。", "委托卖出n笔。", or both counted when mixed.
QString ConfirmHeading(int Buys, int Sells);
}  // namespace batchticket

// A reply that reached the ticket after its call had returned: the call's result and the reply
// (the failure text when the result is negative).
class TBatchReplyEvent : public QEvent {
public:
    static constexpr int kType = 1153;
    TBatchReplyEvent(int result, QByteArray reply) : QEvent(QEvent::Type(kType)), Result(result), Reply(std::move(reply)) { }
    int Result;
    QByteArray Reply;
};

class TfrmBatchEntrust : public TSingleEntrust {
    Q_OBJECT
public:
    TfrmBatchEntrust(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskEntrustPane* entrustPane, int mode,
                     TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView);
    ~TfrmBatchEntrust() override;

    // The start price and the total are the single ticket's price and amount fields.
    TBcEdit* bcdtPriceStar;
    TBcEdit* bcdtPriceInc;
    TBcEdit* bcdtPriceEnd;
    TBcEdit* bcdtAmoutSum;
    TBcEdit* bcdtAmoutStar;
    TBcEdit* bcdtAmoutInc;
    TBcEdit* bcdtEntrustNum;
    QLabel* txtEntNum;
    // The start price's and the total's are the single ticket's steppers.
    QSpinBox* udPriceStar;
    QSpinBox* udPriceInc;
    QSpinBox* udPriceEnd;
    QSpinBox* udAmountSum;
    QSpinBox* udAmountStar;
    QSpinBox* udAmoutInc;

    void btnYesClick() override;
    void btnRiskClick() override;
    void ResetTicket(int Mode) override;
    bool edtPriceValidate() override;   // start price
    bool edtAmountValidate() override;  // total
    bool bcdtPriceIncValidate();
    bool bcdtPriceEndValidate();
    bool bcdtAmoutStarValidate();
    bool bcdtAmoutIncValidate();
    void BuildAmountLadder();
    void BuildPriceLadder();
    int CheckLadderCash();
    void RunRiskTrial();
    // The risk result message's answer: the judge list, or the pass when the risk button asked.
    void HandleRiskResult();
    // The send: one record per entry of the ladders, the confirmation (false when refused), one
    // packet, the reply's rows into the records and the result lists, the panes' hand-over.
    void BuildEntrustRecords();
    bool ConfirmAndSend(bool AskConfirm);
    void SendBatch();
    void ShowSendResults(TBiz2Unpacker& Reply);
    void PushSentEntrusts();
    // An instruction line with a price: its pickers, start and end at its price, the total
    // still open.
    void TakeOverInstruction(QObject* Sender, RMainInstrData& Record);
    // One step of a field, as its stepper (Stepper) or its keys give it.
    void StepField(TBcEdit* Field, bool Up, bool Stepper);
    void QuotePriceClicked(QLabel* Label) override;
    void QuoteVolumeClicked(QLabel* Label) override;

    batchticket::TAmountLadder FAmounts;
    std::vector<double> FPrices;
    TBatchEntrustFormInput BatchInput;
    bool FUpAsked = false, FDownAsked = false;
    int FRiskAnswer = 0;
    int FRiskHits = 0;
    QString FRiskError;
    // 0 all sent, -1 nothing, -2 partly.
    int FSendStatus = -1;
    // The call returned a reply.
    bool FSendOk = false;
    // The records of the last send, their serials read back from its reply.
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> FRecords;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool AskLimit(const QString& Text, bool& Asked);
    bool LimitRule(double Price, bool Start);
    bool PriceForAvailable(double& Price) override;
    bool LadderChecks();
    int PriceDecimals() const;

    bool FFromYes = false;
    bool FRiskPending = false;
    // The end price followed the start price on its first check.
    bool FStartChecks = false;
    QStringList riskLines_, riskChosen_;
};

TfrmBatchEntrust* NewBatchEntrustForm(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskEntrustPane* entrustPane,
                                      int mode, TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView);
void InstallBatchEntrustFactory();

}  // namespace orders

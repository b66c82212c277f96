#pragma once
// "成交确认": what the fund company confirmed for one execution, or one batch of executions
// confirmed together, of an open-fund instruction: shares, money, net value, fees, refund,
// interest, the dates and, for a conversion, the figures of the fund converted into. Mode "1"
// confirms (or files the confirmation for review when 60037 holds "A"); mode "2" shows a filed
// confirmation read-only to a second operator, who passes or refuses it.

#include "framework/ui/templates/basemgntopttemplate.h"

#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;
class TKwDateTimePicker;
class TKwEdit;

namespace otc {

// Money ÷ net price cut after two decimals; Default when the division has no number.
double CalcAmount(double Money, double Price, double Default);

// The five figures of a confirmation, in the order of an allocation row.
struct TDealFigures {
    double Money = 0, Interest = 0, Refund = 0, Fee = 0, Shares = 0;
};
// The totals split by the members' weights: each member but the last its share cut after two
// decimals, the last what is left. No weights: one row with the totals.
std::vector<TDealFigures> SplitMergedValues(const std::vector<double>& Weights, const TDealFigures& Totals);
// "money|interest|refund|fee|shares" per row, rows joined by ",".
QString AllocationText(const std::vector<TDealFigures>& Rows);
std::vector<TDealFigures> ParseAllocationText(const QString& Text);

class TfrmOpenFundConfirmDlgFrom : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    TfrmOpenFundConfirmDlgFrom(QWidget* Owner, const QString& Mode);

    QWidget *pnlStock, *pnlamount, *pnlcash, *pnlprice, *pnlFee, *pnlBackBalance, *pnlStockOther, *pnlAmountOther;
    QWidget *pnlBalanceOther, *pnlPriceOther, *pnlFeeOther, *pnlDate, *pnlinterest, *pnlTADate, *pnlFaConfirmDate;
    QLabel *fmStockCode1, *lblStockName;
    TKwEdit *edtamount, *edtcash, *edtprice, *edtfee, *edtBackBalance, *edtamountother, *edtBalanceOther;
    TKwEdit *edtPriceOther, *edtFeeOther, *edtinterest;
    QLabel *txtCash, *txtPrice, *txtFee, *txtBackBalance, *txtInBalance, *txtInPrice, *txtInFee, *txtInterest;
    TKwDateTimePicker *kwdtmpckdate, *kwdtmpckrTA, *kwdtmpckrFaConfirmDate;
    QPushButton* btnRefuse;

    // The dialog's state, preset by the confirmation window before it shows.
    const QString FMode;
    int ExecNo = 0, ExecDate = 0, InstrNo = 0, ModifyIndex = 0, FundId = 0, CombiId = 0;
    QString Market, InvestType, InterCode, InInterCode, Direction, ExceedFlag;
    int RedeemDays = 3, InputOperator = 0;
    int RecordDate = 0, ConfirmDate = 0;
    double InstrAmount = 0, InstrBalance = 0, ConfirmedAmount = 0, ConfirmedBalance = 0;
    int BatchNo = 0;
    QStringList ExecNos, InstrNos, ModifyIndexes, FundIds, CombiIds, InvestTypes;
    double OutFactor = 1, InFactor = 1;
    // What OK copied from the controls.
    double Money = 0, Shares = 0, Price = 0, Fee = 0, Refund = 0, Interest = 0;
    double InMoney = 0, InShares = 0, InPrice = 0, InFee = 0;
    int ArrivalDate = 0, TaDate = 0, FaDate = 0;
    bool FReady = false;

    void FormShow();
    void InitControls();
    // The panels in their places for the entrust direction (40301 for the conversion's).
    void LayoutForDirection(bool InvestTypes);
    void btnOkClick() override;
    void btnRefuseClick();

    bool edtcashValidate();
    bool edtamountValidate();
    bool edtpriceValidate();
    bool edtfeeValidate();
    bool edtBackBalanceValidate();
    bool edtBalanceOtherValidate();
    bool edtPriceOtherValidate();
    bool edtFeeOtherValidate();
    void kwdtmpckrTAChange();
    // Chosen: the security the code control holds; refused (and told) when its risk-control link
    // differs from the dialog's security's.
    bool fmStockCode1Validate(const QString& Chosen);

    bool SubmitDeal(QString& Error);
    bool AllocateMergedValues(QString& Allocation);
    bool SavePendingReview();
    bool SaveMergedPendingReview(double MemberMoney, double MemberInterest, int MemberExecNo, double MemberShares,
                                 double MemberFee, double MemberRefund);
    void RollbackMergedDeal(const QString& Batch, QStringList& Lines);
    // The review statements of the execution-number list: "2" passed, "5" passed but the
    // deal refused (with the error), "3" refused.
    void SetReviewStatus(const QString& Status, const QString& Error);
    // The visible order of the panels, top to bottom.
    QList<QWidget*> PanelOrder() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    double NetPrice() const;
    double InNetPrice() const;
    void SharesFromMoney();
    void MoneyFromShares();
    void InSharesFromMoney();
    // One deal record of the dialog's figures; a member's numbers replace the execution's.
    int SendDeal(int Exec, int Fund, int Combi, const QString& Invest, int Instr, int Modify, int Date,
                 const TDealFigures& Figures, int Batch, bool Show, QString& Error);
    bool shown_ = false;
    QList<QWidget*> order_;
};

}  // namespace otc

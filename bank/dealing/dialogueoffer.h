#pragma once
// Dialogue offers of the dealing desk: the lines of one bond or repo merged into one offer,
// the bond offer dialog "债券买卖对话报价" that spreads the quantity over the lines, checks it
// and sends it through "svc_entr_bk", and the rules both share.

#include "framework/ui/forms/kwforms.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TBaseControl;
class TBcDictionary;
class TCustomKwEdit;
class TKWQuery;

namespace bank {

// One selected line of the deal window as the merge reads it.
struct TOfferLine {
    QString DailyNo, ModifyIndex, StockSerial, FundId, CombiId, InterCode, BusinClass, Direction;
    QString InstrStatus, DealStatus, InterbankId, Rival, FirstSettleType, SecondSettleType;
    double Price = 0, UnEntrustAmount = 0, UnEntrustBalance = 0, InstrAmount = 0, InstrBalance = 0, BondInterest = 0;
    int BeginDate = 0, EndDate = 0, SettleSpeed = 0, FirstSettleDate = 0, SecondSettleDate = 0;
    bool SameDay() const { return BeginDate == EndDate; }
};

// The merged offer; -1 and "-1" where the lines disagree or no same-day line gives a value.
struct TMergedOffer {
    QString InstrList, BusinClass, Rival, FirstSettleType, SecondSettleType, Error;
    double Price = 0, UnEntrustAmount = 0, UnEntrustBalance = 0, InstrAmount = 0, InstrBalance = 0;
    double BondInterest = -1;
    int SettleSpeed = -1, FirstSettleDate = -1, SecondSettleDate = -1;
};

// Kind 1 bond, 2 repo. Rights answers whether the dealer may trade a line, with the reason.
// False with Error set (empty only when nothing is selected) when the lines cannot go together.
bool MergeOfferLines(int Kind, const QList<TOfferLine>& Lines,
                     const std::function<bool(const TOfferLine&, QString&)>& Rights, TMergedOffer& Out);

// 分配 of a bond offer: Total over the lines by their unentrusted quantities, all but the last
// cut to the trade unit, the last taking the rest.
QList<qint64> DistributeOfferQuantity(double Total, const QList<double>& UnEntrusted, int Unit);
// A quantity typed into a line: whole pieces from 0 up to 2,000,000,000 (excluded), else -1.
qint64 OfferCellQuantity(const QString& Text);

// A pledged bond of a repo offer line: instruction face and ratio (万元, percent) as the
// instruction pledged it, real face and ratio and the offer amount as the dealer sets them.
struct TOfferBond {
    int Date = 0, DailyNo = 0, ModifyIndex = 0, InstrFund = 0, InstrCombi = 0, Fund = 0, Combi = 0, CombiKey = 0;
    QString InvestType, InterCode, ReportCode, StockName;
    double Face = 0, Ratio = 0, RealFace = 0, RealRatio = 0, Amount = 0;
};
// 分配 of a repo offer: bonds without instruction face and ratio keep their amounts; the rest
// of Total (万元) goes to the others by face x ratio, all but the last cut to whole 万元, and
// each one's real face follows from its amount and instruction ratio.
void DistributeTradeBalance(double Total, QList<TOfferBond>& Bonds);
// An offer amount typed into a repo line: whole 万元 from 0 up to 200,000,000,000 (excluded),
// negatives as they are, else -1.
qint64 OfferCellAmount(const QString& Text);

// The opening values of the bond offer.
struct TBondOfferOpen {
    QString InterCode, ReportCode, StockName, Direction, YieldKind, InstrList, SettleType, Rival, BusinClass;
    int BeginDate = 0, EndDate = 0, SettleDate = -1, SettleSpeed = -1;
    double UnEntrustAmount = 0, InstrAmount = 0, Interest = 0, Price = 0;
};

class TfrmBondDialogueOfferOp : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBondDialogueOfferOp(QWidget* Parent);

    // True when the offer was sent.
    static bool ShowBondDialogueOffer(const TBondOfferOpen& Open);
    // The dialog while ShowBondDialogueOffer runs; tests reach it through the modal.
    static TfrmBondDialogueOfferOp* Current;

    TBondOfferOpen Values;
    QString Elements;
    int BuyUnit = 100, SellUnit = 100;
    QString BuySellClass;
    double Entrusted = 0;
    QString RivalTraderId = QStringLiteral("0"), RivalTraderName;
    bool EventsOff = false, Recalculating = false;

    TCustomKwEdit *edtBondCode, *edtBondName, *edtBondEntrustDir, *edtBondInterest, *edtBondYield;
    TCustomKwEdit *edtBondNetPrice, *edtBondFullPrice, *edtBondAmount, *edtBondFace, *edtBondNetBalance;
    TCustomKwEdit *edtBondFullBalance, *edtBondLiquidateSpeed;
    QLabel *lblYield, *lblSum;
    QDateEdit* dtpSettleDate;
    TBcDictionary* fmSettleType;
    TBaseControl *fmBankAccount, *fmTraderName, *fmBondTradeRival;
    QPushButton *btnRivalOperator, *btnDeal, *btnDealCancel, *btnCalc;
    QTextEdit* mmoRemark;
    TKWQuery* qryInstruction;
    QTableWidget* dbgrdhInstr;
    // The lines' fields by lower-case name, in grid order.
    QList<QHash<QString, QString>> Lines;

    void Fill(const TBondOfferOpen& Open);
    void LoadInstructions();
    void LoadBankAccounts();
    int SettleDate() const;
    double Quantity() const;
    // The lines' offer quantities in grid order.
    QList<qint64> LineQuantities() const;
    QString LineText(int Row, const char* Field) const;
    void DistributeOfferQuantity();
    void RecalcFromNetPrice();
    void RecalcFromFullPrice();
    void RecalcFromYield();
    double PriceFromYield(double Yield) const;
    bool NetPriceWithinLimit();
    bool QuantityValidate();
    bool SpeedValidate();
    bool CellQuantityValidate(int Row, const QString& Text);
    void btnRivalOperatorClick();
    bool CheckBeforeSend();
    // The record sent; empty lines none.
    QString OfferText() const;
    bool SendDialogueOffer();

private:
    void setupUi();
    void WriteBalances(double Net, double Full, double Q);
};

// The opening values of the repo offer; amounts in 万元.
struct TRepoOfferOpen {
    QString InterCode, ReportCode, StockName, Direction, InstrList, Rival, FirstSettleType, SecondSettleType;
    double Rate = 0, InstrAmount = 0, UnEntrustAmount = 0;
    int SettleSpeed = -1, RepoDays = 0, FirstSettleDate = -1, SecondSettleDate = -1;
};

class TfrmHGDialogueOfferOp : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmHGDialogueOfferOp(QWidget* Parent);

    static bool ShowHGDialogueOffer(const TRepoOfferOpen& Open);

    TRepoOfferOpen Values;
    QString Elements;
    bool BondInvestTypes = false, EventsOff = false;
    double Entrusted = 0, BackBalance = 0;
    QString RivalTraderId = QStringLiteral("0"), RivalTraderName;

    TCustomKwEdit *edtHgCode, *edtHgName, *edtHgEntrustDir, *edtHgRatio, *edtHgTradeBalance, *edtHgBackBalance;
    TCustomKwEdit* edtHgLiquidateSpeed;
    QDateEdit *dtpFirstSettleDate, *dtpSecondSettleDate;
    TBcDictionary *fmFirstSettleType, *fmSecondSettleType;
    TBaseControl *fmHGTradeRival, *fmBankAccount, *fmTraderName;
    QPushButton *btnRivalOperator, *btnAdd, *btnModify, *btnRemove, *kwbtbtnReset, *btnDeal, *btnDealCancel, *btnCalc;
    QWidget* pnlBondOp;
    QTextEdit* mmoRemark;
    TKWQuery *qryInstruction, *qryInstrMortagage;
    QTableWidget *dbgrdhInstr, *dbgrdhInstrMortagage;
    QList<QHash<QString, QString>> Lines;
    QList<double> LineAmounts;
    QList<TOfferBond> Bonds;

    void Fill(const TRepoOfferOpen& Open);
    void LoadInstructions();
    void LoadPledgedBonds();
    void ShowLines();
    void ShowBonds();
    QString LineText(int Row, const char* Field) const;
    // The bonds that belong to a line.
    bool BondOfLine(const TOfferBond& Bond, int Row) const;
    void RecalcLineOfferAmounts();
    int ShownDays() const;
    void RecalcBackBalance();
    bool RateValidate();
    bool AmountValidate();
    bool SpeedValidate();
    bool CellAmountValidate(int Row, const QString& Text);
    void DistributeTradeBalance();
    bool AddPledgedBond(const QString& Text);
    void btnAddClick();
    void btnModifyClick();
    void btnRemoveClick();
    bool CheckBeforeSend();
    QString OfferText() const;
    bool SendDialogueOffer();

private:
    void setupUi();
};

}  // namespace bank

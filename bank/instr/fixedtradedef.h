#pragma once
// The records one interbank instruction (or one deal on it) travels in between the entry
// windows, their frames, the instruction manager and the deal managers, and the small rules
// they share: settlement-type favourability, counterparty-template defaults, DVP eligibility,
// fees, pledged-bond lines and the paired instruction of an own-fund counterparty. Records are
// values: assignment copies every field.

#include "bank/instr/formstate/bondformstate.h"
#include "instructions/engine/instrissue.h"

#include <QString>
#include <QStringList>

class TKwDataSet;

namespace bank {

struct RAccountInfo {
    QString FundId, CombiId, OperatorNo;
};

struct RTradeRivalInfo {
    QString RivalNo, RivalTraderName, RivalAccountNo, PairDirectOperator, DealExecuteStatus;
};

struct RBasicInfo {
    int SerialNo = 0;
    QString DealNo, TradeType, SpareText, MarketNo;
    int BeginDate = 0;
    QString OperationName, DirectOperator, BusinClass, InstructionStatus, ApproveStatus, DispenseStatus, DealExecuteStatus;
    int EndDate = 0;
    QString InvestType, InstructionLevel, PurposeType, RequireOrigin;
};

struct RBondDetail {
    QString InterCode;
    double FaceBalance = 0, InstrFaceBalance = 0, DealtFaceBalance = 0, NetPrice = 0, ProfitRatio = 0, FullPrice = 0;
    QString SettleType;
    double Interest = 0;
    QString EntrustDirection, SettleSpeed;
    int SettleDate = 0, DealDate = 0;
    double InterestBalance = 0, SettleBalance = 0, NetBalance = 0;
    int FundId = 0;
    QString PriceControlType, ClearType;
    int BeginDate = 0, EndDate = 0, TradeRivalNo = 0;
    QString DealExecuteStatus;
};

struct ROtherTradeDetail {
    QString Remark, InstrRemark;
    double TradeFee = 0, SettleFee = 0, AgencyFee = 0, TransferFee = 0;
};

struct RMortagageRepoInfo {
    double RepoBalance = 0, InstrRepoBalance = 0, DealtRepoBalance = 0, SecondSettleBalance = 0;
    int RepoDays = 0;
    QString InterCode, EntrustDirection;
    int SettleSpeed = 0;
    double RepoRate = 0;
    int FirstSettleDate = 0, DealDate = 0;
    QString FirstSettleType;
    int SecondSettleDate = 0;
    QString SecondSettleType, DealExecuteStatus;
    int RealRepoDays = 0;
    QStringList MortgageBonds;  // pledged-bond lines of 13 "|"-joined items
    int InstrDate = 0, DailyInstructionNo = 0, IndexDailyModify = 0, BeginDate = 0, EndDate = 0;
    bool Locked = false;
};

struct RBuyOutRepoInfo {
    QString InterCode;
    int Amount = 0, RepoDays = 0;
    QString RepoCode, RepoDirection;
    int SettleSpeed = 0;
    double RepoRate = 0;
    int FirstSettleDate = 0, DealDate = 0, BeginDate = 0;
    double FirstNetPrice = 0, FirstInterestBalance = 0, FirstFullPrice = 0, FirstSettleBalance = 0;
    QString FirstSettleType;
    int FirstSettleSpeed = 0;
    double FirstProfitRatio = 0, FirstInterest = 0;
    int SecondSettleDate = 0;
    double SecondNetPrice = 0, SecondInterestBalance = 0, SecondFullPrice = 0, SecondSettleBalance = 0;
    QString SecondSettleType;
    int SecondSettleSpeed = 0;
    double SecondProfitRatio = 0;
    int EndDate = 0;
    double SecondInterest = 0, InterestPaymentBalance = 0;
    QString FirstClearType, SecondClearType;
    QStringList UnderlyingBonds;  // fund|asset|combination|invest type|inter code|amount
    QStringList Collaterals;      // side|bail type|fund|asset|combination|invest type|inter code|amount
    QString OwnerBailType, RivalBailType;
    int DailyInstructionNo = 0, IndexDailyModify = 0;
    QString DealExecuteStatus;
    bool FromDatabase = false;
};

// A primary-market distribution line: face amount in 万元 times 100, fee in yuan, the full
// price per 100 (the underwriting price of "J"), payment date yyyymmdd, balance in yuan.
struct RPrimaryMarketDetail {
    QString InterCode;
    qint64 FaceAmount = 0;
    double Fee = 0, FeeRatio = 0;
    QString FeeType;  // "1" not refunded separately, "2" refunded separately, "3" none
    double FullPrice = 0;
    QString EntrustDirection;
    int SettleDate = 0;
    double Balance = 0;
    QString SettleType, AssetRelativeCode;
    double AccruedInterest = 0;
};

struct RTradeInstrInfo {
    QString DailyInstructionNo, IndexDailyModify;
    int CombiId = 0, StockSerialNo = 0;
    QString BusinClass, InvestType;
    double Price = 0;
    QString SettleType;
    double DealtAmount = 0, Amount = 0;
    int BeginDate = 0, EndDate = 0;
    QString EntrustDirection;
    int BaseCombiId = 0;
    QString DirectOperator, DirectInsteadOperator;
};

// ----- settlement types -----
// 0 accepted, -1 refused (Msg set), -2 declined by the user. Leg 1 the only or first
// settlement, any other the maturity settlement.
int CompareSettleTypeFavour(const QString& FundId, const QString& RivalNo, const QString& Direction,
                            const QString& InstrSettleType, const QString& NewSettleType, QString& Msg, int Leg);
bool CheckSettleTypeFavour(const QString& FundId, const QString& RivalNo, const QString& Direction,
                           const QString& InstrSettleType, const QString& NewSettleType, int Leg);
// Leg 0 cash bond, 1 first and 2 maturity settlement of a repo; empty without a template.
void GetTemplateSettleType(const QString& FundId, const QString& RivalNo, const QString& Direction, int Leg,
                           QString& SettleType);
// No default is ever supplied to compare with: every input passes.
bool CheckSettleTypeAgainstDefault(const QString& FundId, const QString& Direction, const QString& RivalNo,
                                   const QString& NewSettleType, const QString& MarketNo, int Leg);
bool CheckRivalDvp(const QString& InterCode, const QString& RivalNo, const QString& SettleType, const QString& Trustee);

// ----- fees -----
// The back office's fee function on the security's market, seat and holder; true when it
// answered a non-zero result. The three fees are returned either way.
bool CalFeeDetail(int FundId, int AssetId, const QString& InterCode, double Amount, double NetPrice,
                  const QString& BusinClass, const QString& FeeFlag, const QString& Direction, double& FeeJs2, double& FeeJg,
                  double& FeeGh, double Interest);
bool GetDealFeeDetail(int Date, int DailyInstructionNo, int IndexDailyModify, double& FeeJs2, double& FeeJg, double& FeeJsdl,
                      double& FeeGh);

// ----- pledged bonds and paired instructions -----
// The 13-item line of one pledged bond; Ratio a fraction, Amount in face units of 100 yuan.
QString MakeMortgageBondLine(int FundId, int CombiId, const QString& InvestType, const QString& InterCode, double Ratio,
                             double Amount, const QString& Trustee);
// Appends one line per pledged bond of the instruction.
bool LoadMortgageBondLines(int Date, int DailyInstructionNo, int IndexDailyModify, const QString& FundIdText,
                           QStringList& Lines);
void FreeInstrDirects(instructions::TBatchInstrDirect& Items);
bool CheckPairedInstr(const QString& FundId, const QString& Direction, const QString& RivalNo, const QString& PairRivalNo);
// Whether an instruction's begin and end dates lie within those of its matched or combination
// trading scheme when the scheme keeps fixed dates (c_date_mode "2"); an empty or unknown scheme
// passes. A refusal is told here.
bool CheckSchemaDateRange(const QString& SchemaNo, int BeginDate, int EndDate);
// The batch's other instruction (an own-fund deal's pair) on the shared query: its
// l_daily_instruction_no, l_direct_operator and vc_source_no; a history read of one day names
// Date (0: any day).
TKwDataSet& OpenPairedInstruction(int BatchSerialNo, int DailyInstructionNo, bool IsHistory, int Date);
// IsHistory reads the history table.
void GetPairedDirectOperator(int BatchSerialNo, int DailyInstructionNo, bool IsHistory, QString& DirectOperator);
// The cached counterparty is one of the company's own funds.
bool IsOwnFundRival(int RivalNo);

}  // namespace bank

#pragma once
// The data of one fixed-income instruction while a bond or repo window shows or edits it:
// filled from the database by an instruction key, from a batch entry that was sent or one
// that was not, and turned into the batch of interface records the window issues (two
// entries, the second a mirror, when the counterparty is one of the company's own funds).

#include "bank/instr/bonddealmgnt.h"
#include "bank/instr/fixedtradedef.h"

#include <QString>
#include <QStringList>

#include <memory>

class TKwDataSet;

namespace bank {

class TFixedTradeMgnt {
public:
    TFixedTradeMgnt(const QString& BusinClass, const QString& EntrustDirection);
    virtual ~TFixedTradeMgnt();
    TFixedTradeMgnt(const TFixedTradeMgnt&) = delete;
    TFixedTradeMgnt& operator=(const TFixedTradeMgnt&) = delete;

    // Eight "|" items: mode, daily number, modify index, modify reason, history flag, stock
    // serial number, batch serial number, instruction date.
    void InitFromKeyText(const QString& KeyText);
    void InitFromDirect(const instructions::TBatchInstrDirect& Batch);
    // A deal of an inquiry or an entered deal, by its key of seven "|" items: trade date, stock
    // serial number, deal number, check serial number, daily number, modify index, history.
    void InitFromDeal(const QString& DealKeyText, const QString& NewMode);
    void LoadFromDirect(const instructions::TBatchInstrDirect& Batch);
    void LoadFromDatabase();
    // Entries and every record in them are the caller's (FreeInstrDirects).
    void BuildBatch(instructions::TBatchInstrDirect& Batch);

    // The text InitFromDirect hands to InitFromKeyText.
    static QString DirectKeyText(const QString& Mode, const instructions::TInstrDirect& Entry);
    void QueryUnderlyingLines(bool History, int Date, int DailyNo, int ModifyIndex, QStringList& List);
    void QueryCollateralLines(bool History, int Date, int DailyNo, int ModifyIndex, QStringList& List);

    QString Mode = QStringLiteral("1");
    QString CallerKind;
    int BeginDate = 0, EndDate = 0, KeyDate = 0, DailyNo = 0, ModifyIndex = 0;
    bool IsHistory = false;
    QString ModifyReason;
    int StockSerialNo = 0, BatchSerialNo = 0, InstrDate = 0, ModifyDate = 0, DirectDate = 0;
    QString DealExecuteStatus, DispenseStatus, DraftFlag;
    int TodayDealAmount = 0;
    double TodayDealBalance = 0;
    QString SourceNo, DirectOperator, OperatorNo, DirectInsteadOperator;
    double Balance = 0;
    int SettleSpeed = 0;
    int PairedDailyNo = 0;
    QString PairedSourceNo;
    QString BusinClass, EntrustDirection;
    bool IsPledgedRepo = false;
    QString RepoSideKind;
    bool CrossFund = false;
    QString MatchedStockKey;
    int DailyNoCell = 0;
    // Made by InitFromDeal.
    std::unique_ptr<BondDealMgnt> DealMgnt;

    RAccountInfo Account;
    RTradeRivalInfo Rival;
    RBasicInfo Basic;
    ROtherTradeDetail Other;
    RTradeInstrInfo TradeInstr;
    // By business class; null when the class keeps none.
    std::unique_ptr<RBondDetail> Bond;
    std::unique_ptr<RBuyOutRepoInfo> BuyOut;
    std::unique_ptr<RMortagageRepoInfo> Repo;
    std::unique_ptr<RPrimaryMarketDetail> Primary;

private:
    bool IsClass(const char* Codes) const;
    bool IsRepoLine() const { return IsPledgedRepo && BusinClass == QLatin1String("2"); }
    void LoadFirstDirect(const instructions::TInstrDirect& Entry);
    void LoadFromDeal(const QStringList& Items, const QString& Side);
    void BuildInstruction(instructions::TInstrDirect& Entry, bool Mirror);
    void BuildStockLines(instructions::TInstrDirect& Entry);
    void ApplyMirror(instructions::TInstrDirect& Entry);
    void BuyOutStockLines(instructions::TInstrDirect& Entry, int Fund, int Combi);
    void AgreedRepoStockLines(instructions::TInstrDirect& Entry, int Fund, int Combi);
    // The loaded instruction line's fields.
    struct TLineFields;
    void FillRepoFromLine(const TLineFields& Fields, bool Deal, int SettleDate, int DealDate);
    void FillBondFromLine(const TLineFields& Fields, bool Deal, int SettleDate, int DealDate);
    void FillPrimaryFromLine(const TLineFields& Fields, bool Deal);
    void FillBuyOutFromLines(TKwDataSet& Lines, const TLineFields& Fields, bool Deal, int SettleDate, int DealDate);
    void LoadPairedInstruction(bool Found);
};

// The six-item underlying-bond lines of the stock lines, one per fund|combination|code|type.
void FillUnderlyingLines(const std::vector<instructions::IN_DAILYSTOCK*>& Stocks, QStringList& List);
void FillCollateralLines(const std::vector<instructions::IN_DAILYBOND*>& Bonds, QStringList& List);
bool HasOtherFundLine(const QStringList& List, const QString& Fund);

}  // namespace bank

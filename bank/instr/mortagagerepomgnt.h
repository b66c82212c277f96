#pragma once
// The repo instruction manager: a fixed-income instruction of class "2" with the pledged-repo
// line on; the repo deal key the dealing desk opens a deal with, the deal side of a window state
// and the pledged-bond lines the repo frame shows for a deal's pledged bonds.

#include "bank/instr/fixedtrademgnt.h"
#include "bank/instr/hgdealmgnt.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace bank {

struct RTargetBond;

class TMortagageRepoMgnt : public TFixedTradeMgnt {
public:
    TMortagageRepoMgnt();
    ~TMortagageRepoMgnt() override;

    // The dealing states' load: the deal named by the dealing desk's key into the records.
    void InitFromDealKey(const QString& KeyText, const QString& FormState);
    void LoadFromRepoDeal(int Date, int StockSerialNo, const QString& DealNo, const QString& CheckSerialNo,
                          const QString& DailyText, const QString& ModifyText, const QString& CombiId, bool FromHistory,
                          const QString& Side);

    std::unique_ptr<HGDealMgnt> DealMgr;
};

// Eight "|"-joined items: trade date, stock serial (both whole numbers, thousands commas
// allowed, 0 when not a number), deal number, check serial, daily number, modify index, history
// flag ("1"), combination. Missing items read empty.
struct TRepoDealKey {
    int TradeDate = 0;
    int StockSerialNo = 0;
    QString DealNo, CheckSerialNo, DailyNo, ModifyIndex;
    bool FromHistory = false;
    QString CombiId;
    static TRepoDealKey FromText(const QString& Text);
};

// "1" entering a deal (states "3", "4"), "2" reviewing one ("12"), else empty.
QString RepoDealSideCode(const QString& FormState);

// One 14-item pledged row per bond: names from the cache, ratio × 100, face (万元) and its
// trade amount, the custodian from the bond-property cache, check flag "0".
void FillPledgedLines(const std::vector<RTargetBond>& Bonds, QStringList& Lines);

}  // namespace bank

#pragma once
// How an amount typed on an account is spread over its units: equal shares or by available
// cash (the preference), or in proportion to the units' current amounts when the amounts are
// recalculated; each unit takes at most what it may subscribe.

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <vector>

namespace orders {

// One unit of the grid's ratio store.
struct TIpoRatioRow {
    int FundId = 0;
    int AssetId = 0;
    double EnableBuy = 0;      // EN_ENABLE_BUY
    double EnableBalance = 0;  // EN_ENABLE_BALANCE
    double CurAmount = 0;      // en_curamount
    bool Selected = true;      // bselect
    bool IsInstr = false;      // Is_instr "1": the unit keeps its instruction amount
    double Amount = 0;         // en_amount, the share
};

// The units taking part and what is spread over them.
struct TIpoDistribution {
    std::vector<TIPO_RATIO> Entries;  // ascending key, equal keys in arrival order
    double TotalBalance = 0;
    double TotalCurAmount = 0;
    double Amount = 0;
    double Distributed = 0;
    int Done = 0;
};

// Mode: the preference's rdDistrubite (0 equal shares, 1 by available cash); CalcMode spreads
// by the current amounts instead.
void DistributeFundAmount(TIpoDistribution& List, std::vector<TIpoRatioRow>& Store, bool CalcMode, int Mode);

// The list of the fund's checked units without instruction, then Amount (the account's amount
// less its instruction amount) spread over it. The store's shares are set; the list comes back.
TIpoDistribution SpreadAccountAmount(std::vector<TIpoRatioRow>& Store, int FundId, double Amount, bool CalcMode, int Mode);

// One account unit of the subscription instruction page, in the order the page lists them.
struct TIpoInstrUnit {
    int FundId = 0;
    int AssetId = 0;
    int CombiId = 0;           // a unit lists once per combination
    double EnableBuy = 0;      // subscribable quantity
    double EnableBalance = 0;  // available cash
    double Amount = 0;         // instructed amount
    bool Selected = true;
};

// Spreads Target over the fund's selected units in list order; unselected units get 0. Mode
// 0 equal shares, 1 by available cash (negative cash counts as none), each capped at what
// the unit may subscribe and never below 0; CalcMode instead takes the excess over Target off
// the current amounts in proportion to them.
void DistributeInstrAmount(std::vector<TIpoInstrUnit>& Units, int FundId, double Target, bool CalcMode, int Mode);

}  // namespace orders

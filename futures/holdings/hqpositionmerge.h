#pragma once
// The compact quote list's positions between two loads: how a pushed new, wasted or withdrawn
// entrust and a pushed deal change the per-contract, per-side position rows and the position
// columns of the quote rows. The caller holds the grid lock, then the position lock.

#include "framework/data/middleware/layouts/pushinterface.h"

#include <QString>

#include <functional>

class TKwDataSet;

namespace futures {

class TQuotePositionMerge {
public:
    struct TLookups {
        // The internal code of a report code on a market; empty when the cache lacks it.
        std::function<QString(const QString& ReportCode, const QString& Market)> InterCodeOf;
        // The market of a contract.
        std::function<QString(const QString& InterCode)> MarketOf;
        // Puts the contract at the top of the quote rows with its first quote.
        std::function<void(const QString& InterCode)> AddContract;
    };
    // Positions: one row per "vc_inter_code;c_position_flag"; Grid: one row per vc_inter_code.
    TQuotePositionMerge(TKwDataSet& Positions, TKwDataSet& Grid, TLookups Lookups)
        : pos_(Positions), grid_(Grid), look_(std::move(Lookups))
    {
    }

    bool ShowHoldingStock = false;
    // The highest entrust and deal serials the last load covers.
    int EntrustMark = 0, DealMark = 0;
    // Set by a merge that clamped a figure: the positions want a reload.
    bool ReloadWanted = false;

    // The marks from the current row of a freshly opened positions set.
    void AfterOpen();
    // 2 when the item is skipped, else 1 (the deal: 1 when it changed or added a quote row).
    int EntrustAdd(const pushes::TPUSH_FUTUREENTADD& Item);
    int EntrustWaste(const pushes::TPUSH_FUTUREWASTE& Item);
    int WithdrawSuc(const pushes::TPUSH_FUTUREWITHDRAW& Item);
    int RealDeal(const pushes::TPUSH_REALDEAL& Item);

    // "1" for directions in "V,W", else "2".
    static QString SideOf(const QString& Direction);
    // Lots, today's part, pending opens and pending closes of the current position row,
    // joined by "\".
    static QString PositionText(TKwDataSet& Positions);
    // Average price, today's average (yesterday's lots at en_pre_price) and profit of the
    // current quote row from its long and short figures.
    static void Recompute(TKwDataSet& Grid);

private:
    bool LocatePosition(const QString& InterCode, const QString& Side);
    bool LocateGrid(const QString& InterCode);
    void WriteSideText(const QString& InterCode, const QString& Side);
    // Pending opens or closes lowered by N, floored at 0 (a reload wanted below it).
    int Release(const QString& InterCode, const QString& Direction, double N, bool Whole);

    TKwDataSet& pos_;
    TKwDataSet& grid_;
    TLookups look_;
};

}  // namespace futures

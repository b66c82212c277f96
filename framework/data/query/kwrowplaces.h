#pragma once
// The visible place of each row of a row store by its sequence number, for a view that finds
// rows by a key of its own (a unit number) under a sort. A batch that only moved its written
// rows (one resort placing them) and a single row moved write the moved rows' places; the
// others' places are worked out from the moves when next read. Anything else that reorders
// the rows calls Invalidate, and the places are read from all rows again.
//
//   TKwRowPlaces places(ds.Store());
//   const quint64 resorts = ds.Store().Resorts();
//   ds.BeginUpdate(); ...writes...; ds.EndUpdate();
//   places.FollowResort(resorts);
//   const int row = places.PlaceOf(seq);

#include "framework/data/query/kwdbpub.h"

#include <cstdint>
#include <vector>

class TKwRowPlaces {
public:
    explicit TKwRowPlaces(const TKwDBList& store) : store_(store) { }

    // The visible place of the row, -1 when no visible row has that sequence number. A kept
    // place that no longer holds its row reads every place again once.
    int PlaceOf(int32_t seq);
    void Invalidate()
    {
        valid_ = false;
        moves_.clear();
        kept_ = 0;
    }
    // After an update that ended in the store's resorts: when it was the one Resort since
    // resortsBefore and placed the marked rows alone, only those rows moved; with no Resort
    // nothing moved; otherwise all is read again.
    void FollowResort(quint64 resortsBefore);
    // One visible row went from from to to (counted without it), the rows between shifting.
    void FollowMove(int from, int to);
    // Rows at From (ascending) went to To (ascending), Seq theirs in the order of To.
    void FollowMoves(const std::vector<int>& From, const std::vector<int>& To, const std::vector<int32_t>& Seq);
    // How often every place was read from the rows.
    int Reads() const { return reads_; }

private:
    void ReadAll();
    struct Moves {
        std::vector<int> From, To;
    };
    const TKwDBList& store_;
    bool valid_ = false;
    std::vector<int> place_;   // by sequence number, -1 for none
    std::vector<quint32> as_;  // by sequence number: the count of moves_ its place takes in
    std::vector<Moves> moves_;
    size_t kept_ = 0;  // moved rows in moves_
    int reads_ = 0;
};

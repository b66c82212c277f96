#include "framework/data/query/kwrowplaces.h"

#include <algorithm>

namespace {

// Where a row that did not move stands after others moved from From to To: the rows left
// closed up in their order, then spread over the places the moved rows did not take.
int PlaceAfterMoves(const std::vector<int>& From, const std::vector<int>& To, int place)
{
    const int rank = place - int(std::lower_bound(From.begin(), From.end(), place) - From.begin());
    // To[k] - k free places come before the k-th moved row: it stands before the rank-th free
    // place when that is at most rank.
    int lo = 0, hi = int(To.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (To[size_t(mid)] - mid <= rank)
            lo = mid + 1;
        else
            hi = mid;
    }
    return rank + lo;
}

// Reading every place again costs about as much as following as many moved rows as there
// are rows, and a place read after many moves follows each of them.
constexpr size_t kMaxKeptMoves = 1024;

}  // namespace

void TKwRowPlaces::ReadAll()
{
    std::fill(place_.begin(), place_.end(), -1);
    const int n = store_.RowCount();
    for (int r = 0; r < n; ++r) {
        const int32_t seq = std::max(0, store_.GetRowData(r)->Seq);
        if (size_t(seq) >= place_.size())
            place_.resize(size_t(seq) + 1 + size_t(n) / 4, -1);
        place_[size_t(seq)] = r;
    }
    as_.assign(place_.size(), 0);
    moves_.clear();
    kept_ = 0;
    valid_ = true;
    ++reads_;
}

int TKwRowPlaces::PlaceOf(int32_t seq)
{
    const int n = store_.RowCount();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!valid_)
            ReadAll();
        int place = -1;
        if (seq >= 0 && size_t(seq) < place_.size()) {
            // the moves since this place was written, in turn
            place = place_[size_t(seq)];
            const quint32 now = quint32(moves_.size());
            for (quint32 g = as_[size_t(seq)]; place >= 0 && g < now; ++g)
                place = PlaceAfterMoves(moves_[g].From, moves_[g].To, place);
            place_[size_t(seq)] = place;
            as_[size_t(seq)] = now;
        }
        if (place >= 0 && place < n && store_.GetRowData(place)->Seq == seq)
            return place;
        Invalidate();
    }
    return -1;
}

void TKwRowPlaces::FollowResort(quint64 resortsBefore)
{
    if (!valid_ || store_.Resorts() == resortsBefore)
        return;
    const TKwDBList::PlacedRows& placed = store_.LastPlacedRows();
    if (store_.Resorts() == resortsBefore + 1 && !placed.From.empty())
        FollowMoves(placed.From, placed.To, placed.Seq);
    else
        Invalidate();
}

void TKwRowPlaces::FollowMove(int from, int to)
{
    if (!valid_)
        return;
    if (to < 0 || to >= store_.RowCount()) {
        Invalidate();
        return;
    }
    FollowMoves({from}, {to}, {store_.GetRowData(to)->Seq});
}

void TKwRowPlaces::FollowMoves(const std::vector<int>& From, const std::vector<int>& To, const std::vector<int32_t>& Seq)
{
    if (!valid_)
        return;
    if (moves_.size() >= kMaxKeptMoves || kept_ + From.size() > std::max<size_t>(64, place_.size()) ||
        From.size() != To.size() || To.size() != Seq.size()) {
        Invalidate();
        return;
    }
    kept_ += From.size();
    moves_.push_back({From, To});
    const quint32 now = quint32(moves_.size());
    for (size_t k = 0; k < Seq.size(); ++k) {
        const int32_t seq = Seq[k];
        if (seq < 0 || size_t(seq) >= place_.size()) {
            Invalidate();
            return;
        }
        place_[size_t(seq)] = To[k];
        as_[size_t(seq)] = now;
    }
}

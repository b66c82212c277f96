#pragma once
// The last few trades of a contract, newest first, with cumulative volume and open
// interest turned into per-trade differences.

#include <array>

namespace futures {

struct TLimitTick {
    int Time = 0;  // trading-minute index
    double Price = 0;
    int Volume = 0;        // rise of the cumulative volume since the previous accepted trade
    int InterestDiff = 0;  // change of the open interest since then
    double Interest = 0;   // the open interest of this trade
};

class TLimitArrayStack {
public:
    explicit TLimitArrayStack(int Capacity);
    // The first trade after creation or Clear only primes the differences.
    void Add(int Time, int Volume, int Interest, double Price);
    void Clear();
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    // 0 the newest; nullptr outside 0..Count()-1.
    const TLimitTick* Get(int Index) const;

private:
    int capacity_;
    int count_ = 0;
    std::array<TLimitTick, 10> slots_{};
    bool hasPrevious_ = false;
    int prevTime_ = 0;
    double prevPrice_ = 0;
    int prevVolume_ = 0;
    int prevInterest_ = 0;
};

}  // namespace futures

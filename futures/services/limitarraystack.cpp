/*
 * Stores each accepted trade as its difference from a remembered base, which only the priming
 * trade and accepted trades move.
 */
#include "futures/services/limitarraystack.h"

#include <algorithm>

namespace futures {

TLimitArrayStack::TLimitArrayStack(int Capacity) : capacity_(std::clamp(Capacity, 1, 10)) { }

void TLimitArrayStack::Add(int Time, int Volume, int Interest, double Price)
{
    auto remember = [&] {
        hasPrevious_ = true;
        prevTime_ = Time;
        prevPrice_ = Price;
        prevVolume_ = Volume;
        prevInterest_ = Interest;
    };
    if (!hasPrevious_) {
        remember();
        return;
    }
    // Volumes of 100, 120 at price 0 and then 130 leave one slot with volume 30, as the refused
    // trade keeps the base at 100.
    if (Volume - prevVolume_ <= 0 || !(Price > 0))
        return;
    std::move_backward(slots_.begin(), slots_.begin() + capacity_ - 1, slots_.begin() + capacity_);
    slots_[0] = TLimitTick{Time, Price, Volume - prevVolume_, Interest - prevInterest_, double(Interest)};
    count_ = std::min(count_ + 1, capacity_);
    remember();
}

void TLimitArrayStack::Clear()
{
    count_ = 0;
    hasPrevious_ = false;
}

const TLimitTick* TLimitArrayStack::Get(int Index) const
{
    // The pointer leads into the slots themselves, so the next accepted trade changes what it
    // shows.
    return Index >= 0 && Index < count_ ? &slots_[Index] : nullptr;
}

}  // namespace futures

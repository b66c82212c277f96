#pragma once
// What the IPO desk's windows hand each other.

#include <QString>

namespace orders {

// An IPO instruction chosen in the instruction query, for the subscription grid.
struct RIpoInstrData {
    QString InterCode;
    int Reserved = 0;
    double Price = 0;  // the instruction's (largest) price
};

}  // namespace orders

#pragma once
// What the fund cache keeps of an account beyond its record, asked by the few that need it:
// the record's layout in memstoreinterface.h stays as most of the program reads it.

#include <QString>

// The account's direct-market-access mode ("" for a fund not cached or without one).
// Export: int GetFundDmaMode(int fundId, char16_t* out, int size)
QString MemStoreFundDmaMode(int FundId);

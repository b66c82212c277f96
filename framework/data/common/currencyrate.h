#pragma once
// The currency cache's exchange rates. The currency interface keeps the layout callers outside
// the system bind to, so the rate is a getter of its own: export "Currencyrate".

#include "framework/data/common/memstoreinterface.h"

class ICurrencyRate : public IMemStoreBase {
public:
    // What a price of the currency is divided by to send it (`tcurrencyinfo.en_exchange_rate`);
    // 0 when the currency is unknown or has no rate.
    virtual double GetExchangeRate(const QString& Currency) = 0;
};

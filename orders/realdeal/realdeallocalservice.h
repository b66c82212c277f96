#pragma once
// The real-deal store's day file "realdeal.kwd" in UserData/<operator>/CashData/<date>/: the
// deals of the business date that came from the back office, so that a restarted desk asks
// only for the deals after the last one it holds. A file of another layout is made afresh.

#include "orders/services/store/datastorepublic.h"

#include <QStringList>

namespace orders {

class TRealDealLocalService : public TDataStoreLocalService {
public:
    static constexpr const char* kFileName = "realdeal.kwd";
    // The 35 fields "name|type|length|decimals" in file order.
    static const QStringList& FieldSpecs();

    // Opens (creating or recreating) the day's file and removes old day folders.
    TRealDealLocalService();
    // The business date's records of the units the cache lists for the operator.
    void LoadEntities(TDataStoreEntityList& List) override;
    // Every deal up to LastKey (the deals from the file and the server); pushed ones stay out.
    void SaveEntities(const TDataStoreEntityList& List, qint64 LastKey) override;
    void DeleteOldFolders() { PurgeOldFolders(); }
};

}  // namespace orders

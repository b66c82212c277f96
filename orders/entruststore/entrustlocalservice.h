#pragma once
// The entrust store's day file "entrust.kwd" in UserData/<operator>/CashData/<date>/: the
// records of the business date, so that a restarted desk asks the back office only for what
// changed since. A file of another layout is made afresh.

#include "orders/services/store/datastorepublic.h"

#include <QStringList>

namespace orders {

class TEntrustLocalService : public TDataStoreLocalService {
public:
    static constexpr const char* kFileName = "entrust.kwd";
    static const QStringList& FieldSpecs();

    // Opens (creating or recreating) the day's file and removes old day folders.
    TEntrustLocalService();
    // Only the business date's records, in file order.
    void LoadEntities(TDataStoreEntityList& List) override;
    void RemoveOldFolders() { PurgeOldFolders(); }

    double MaxDataChangeFlag = 0, MaxEntrustSerialNo = 0;
};

}  // namespace orders

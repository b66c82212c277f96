#pragma once
// "快速交易" of the futures desk: the equity quick-trade desk over the operator's futures
// schemas (c_rapid_type "2", orders launched with "G"), each tile with its positions; the
// hot key opens and Ctrl with it closes. The entrust and deal views of the "G" orders sit
// below; the tiles' totals follow the entrust store's records of their schemes.

#include "orders/quick/quickentrust.h"

class QAction;
class TKWQuery;

namespace orders {
struct TProcessedLists;
class TEntrustStoreEntity;
}  // namespace orders

namespace futures {

class TfrmFutureEntrustViewRoot;
class TfrmFutureRealDealViewRoot;
class TfrmFutureQuickEntrustExample;

class TfrmFutureQuickEntrust : public orders::TfrmQuickEntrust {
    Q_OBJECT
public:
    explicit TfrmFutureQuickEntrust(QWidget* owner = nullptr);
    ~TfrmFutureQuickEntrust() override;

    TfrmFutureEntrustViewRoot* EntrustView = nullptr;
    TfrmFutureRealDealViewRoot* DealView = nullptr;
    TKWQuery* kwqryUnitStock;

    TfrmFutureQuickEntrustExample* FindFutureTile(int RapidId) const;
    // The store's records of "G" entrusts: local changes of kind "3", and the pushed lists.
    void ReceiveLocal(const std::vector<orders::TEntrustStoreEntity*>& Records, const QString& Kind);
    void ReceiveProcessed(const orders::TProcessedLists& Lists);
    // Positions of the schemas' units and contracts; "1=2" with neither.
    void LoadAccountUnitStock();

protected:
    orders::TfrmQuickEntrustExample* NewTile(const orders::TEntrustSchemaData& Data) override;
    void BindTileKeys(TTile& Tile) override;
    void SchemasLoaded() override;
    void showEvent(QShowEvent* e) override;
    void RefreshActivePage() override;

private:
    bool registered_ = false;
};

}  // namespace futures

#pragma once
// Where the order routines hand their local changes: the open entrust and instruction query
// panes, the entrust store, and the entrust-modify window. Those belong to other parts of the
// library, which install their routine here when they exist; until then a hand-over reaches
// nobody (and the modify window cannot be opened).

#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TKwDataSet;

namespace orders {

// Records, index of the last element, kind ("1" new, "2" withdraw or waste, "3" modify).
using TEntrustDataProc = std::function<int(std::vector<RSubscribeData>& Records, int LastIndex, const QString& Kind)>;
using TInstrDataProc = std::function<int(std::vector<RSubscribeInstrData>& Records, int LastIndex, const QString& Kind)>;

// 1 when every open pane took the records (also when no pane is open).
int PushEntrustDataToQueryPanes(std::vector<RSubscribeData>& Records, int LastIndex, const QString& Kind);
int PushInstrDataToQueryPanes(std::vector<RSubscribeInstrData>& Records, int LastIndex, const QString& Kind);
void SetPushEntrustDataToQueryPanes(TEntrustDataProc Proc);
void SetPushInstrDataToQueryPanes(TInstrDataProc Proc);

class TEntrustStoreHooks {
public:
    static void SubscribeData(std::vector<RSubscribeData>& Records, int HighIndex, const QString& Kind);
    static void SetSubscribeData(TEntrustDataProc Proc);
};

// A trace line for the entrust store's log, when the store exists.
void EntrustStoreLogTrace(const QString& Text);
// Whether a trace is installed: a caller builds its text only then.
bool EntrustStoreLogTraced();
void SetEntrustStoreLogTrace(std::function<void(const QString&)> Proc);

// The entrust-modify window ("委托修改") as the modify service drives it.
class IModifyEntrustWindow {
public:
    virtual ~IModifyEntrustWindow() = default;
    virtual void SetModifyKind(const QString& Kind) = 0;
    virtual void SetEntrustSerialNos(const QString& SerialNos) = 0;
    // Told the security of the row the operator moves to.
    virtual void SetSecurityChange(std::function<void(QObject*, const QString&)> /*Event*/) { }
    // True after OK.
    virtual bool ShowModal() = 0;
    // One row per entrust after OK.
    virtual TKwDataSet& DataSet() = 0;
};
using TModifyEntrustFactory = std::function<std::unique_ptr<IModifyEntrustWindow>()>;
void SetModifyEntrustFactory(TModifyEntrustFactory Factory);
// The installed window, or none.
std::unique_ptr<IModifyEntrustWindow> CreateModifyEntrust();

}  // namespace orders

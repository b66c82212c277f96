// The load service "svc_daq_unitstock": one page of inserted, updated and re-priced rows.

#include "orders/services/store/unitstockdatastore.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/kwwritelog.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace orders {

namespace {

// Fetches changed position rows from a service and turns them into records in three lists. Query
// joins the three steps: Ask packs and sends the request, Answer waits for the reply and works out
// the row counts, and Read builds the records from them. The call and the reply are passed between
// the steps as objects, so the steps can also be run apart, in that order.
int RowInt(TBizUnpacker& r, const char* name)
{
    return int(StrToIntNoComma(r.FindField(name)->AsString()));
}

}  // namespace

int TDaqUnitStockService::Query(TUnitStockRows& InsertList, TUnitStockRows& UpdateList, const TDaqUnitStockInput& Request,
                                TUnitStockRows& OtherList, QString* FailText)
{
    TBinaryCallInFlight call;
    Ask(call, Request);
    TDaqUnitStockReply reply;
    const int rc = Answer(call, reply, FailText);
    // On a failure the three lists stay as they were, and the caller has only the code and
    // FailText to go by.
    if (rc == 0)
        Read(reply, InsertList, UpdateList, OtherList);
    return rc;
}

void TDaqUnitStockService::Ask(TBinaryCallInFlight& Call, const TDaqUnitStockInput& Request)
{
    TBiz2Packer packer;
    packer.BeginPack();
    PackObjectFields(&Request, &packer, 12);
    PackObjectValues(&Request, &packer);
    packer.EndPack();
    Call.Send(QStringLiteral("svc_daq_unitstock"), packer.GetBuffer(), packer.GetLength());
}

int TDaqUnitStockService::Answer(TBinaryCallInFlight& Call, TDaqUnitStockReply& Reply, QString* FailText)
{
    // The counts are zeroed before the wait, so Read on a failed reply finds nothing to load.
    Reply.Inserts = Reply.Updates = Reply.Others = 0;
    char* out = nullptr;
    int outLen = 0;
    const int rc = Call.Receive(out, outLen, 3600000);
    if (rc != 0) {
        if (FailText && out)
            *FailText = GbkDecode(QByteArrayView(out, qsizetype(strnlen(out, size_t(qMax(outLen, 1024))))));
        // Both paths free the buffer that Receive handed out; on this one it may still be null,
        // which free accepts.
        std::free(out);
        Reply.Packet.Open(nullptr, 0);
        return -3;
    }
    TBiz2Unpacker& reply = Reply.Packet;
    reply.Open(out, outLen);
    std::free(out);
    // The leading dataset must be a single row, as it holds the three row counts read below. A
    // code of -4 thus means an answer of the wrong shape, while -3 means the call itself failed.
    if (reply.GetDatasetCount() == 0 || reply.GetRowCount() != 1)
        return -4;
    // an empty dataset still reads as one blank row: the counts say which to read
    const auto rows = [&reply](const char* count, const char* name) {
        if (RowInt(reply, count) <= 0)
            return 0;
        TBizDataset* ds = reply.FindDataset(name);
        // The number returned is the dataset's own row count; the announced count only decides
        // whether to look. An announced 3 with no such dataset gives 0.
        return ds ? ds->GetRowCount() : 0;
    };
    Reply.Inserts = rows("row_insert", "unitstock_insert");
    Reply.Updates = rows("row_update", "unitstock_update");
    Reply.Others = rows("row_other", "unitstock_other");
    return 0;
}

void TDaqUnitStockService::Read(TDaqUnitStockReply& Reply, TUnitStockRows& InsertList, TUnitStockRows& UpdateList,
                                TUnitStockRows& OtherList)
{
    TBiz2Unpacker& reply = Reply.Packet;
    const auto read = [&reply](const char* name, int count, TUnitStockRows& into,
                               void (TUnitStockStoreEntity::*load)(TUnitStockStoreEntity::TReplyRow&)) {
        if (count <= 0 || !reply.SelectDataset(name))
            return;
        // Records are appended, so rows already in the list stay in front.
        into.reserve(into.size() + size_t(count));
        // One row object serves the whole dataset, as it remembers the fields it has looked up.
        // Each dataset needs a new one, because those fields belong to the dataset selected when
        // they were found.
        TUnitStockStoreEntity::TReplyRow row(reply);
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            ((*e).*load)(row);
            into.push_back(std::move(e));
        }
    };
    // Only insert rows yield complete records. Update rows carry amounts and other rows carry
    // prices, to be copied onto a full record by MergeAmounts and MergeQuote.
    read("unitstock_insert", Reply.Inserts, InsertList, &TUnitStockStoreEntity::LoadInsertRow);
    read("unitstock_update", Reply.Updates, UpdateList, &TUnitStockStoreEntity::LoadUpdateRow);
    read("unitstock_other", Reply.Others, OtherList, &TUnitStockStoreEntity::LoadOtherRow);
}

}  // namespace orders

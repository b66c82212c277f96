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

int RowInt(TBizUnpacker& r, const char* name)
{
    return int(StrToIntNoComma(r.FindField(name)->AsString()));
}

}  // namespace

int TDaqUnitStockService::Query(TUnitStockRows& InsertList, TUnitStockRows& UpdateList, const TDaqUnitStockInput& Request,
                                TUnitStockRows& OtherList, QString* FailText)
{
    TBiz2Packer packer;
    packer.BeginPack();
    PackObjectFields(&Request, &packer, 12);
    PackObjectValues(&Request, &packer);
    packer.EndPack();
    char* out = nullptr;
    int outLen = 0;
    const int rc = CallServiceBinary(QStringLiteral("svc_daq_unitstock"), packer.GetBuffer(), packer.GetLength(), out,
                                     outLen, 3600000);
    if (rc != 0) {
        if (FailText && out)
            *FailText = GbkDecode(QByteArrayView(out, qsizetype(strnlen(out, size_t(qMax(outLen, 1024))))));
        std::free(out);
        return -3;
    }
    TBiz2Unpacker reply;
    reply.Open(out, outLen);
    std::free(out);
    if (reply.GetDatasetCount() == 0 || reply.GetRowCount() != 1)
        return -4;
    const int rowInsert = RowInt(reply, "row_insert"), rowUpdate = RowInt(reply, "row_update"),
              rowOther = RowInt(reply, "row_other");
    const auto read = [&reply](const char* name, int count, TUnitStockRows& into,
                               void (TUnitStockStoreEntity::*load)(TUnitStockStoreEntity::TReplyRow&)) {
        if (count <= 0 || !reply.SelectDataset(name))
            return;
        into.reserve(into.size() + size_t(reply.GetRowCount()));
        TUnitStockStoreEntity::TReplyRow row(reply);
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            ((*e).*load)(row);
            into.push_back(std::move(e));
        }
    };
    read("unitstock_insert", rowInsert, InsertList, &TUnitStockStoreEntity::LoadInsertRow);
    read("unitstock_update", rowUpdate, UpdateList, &TUnitStockStoreEntity::LoadUpdateRow);
    read("unitstock_other", rowOther, OtherList, &TUnitStockStoreEntity::LoadOtherRow);
    return 0;
}

}  // namespace orders

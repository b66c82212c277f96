#pragma once
// Batch-cancel records ("svc_wdcombi") and the library's one set of batch-cancel results.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <memory>
#include <vector>

class TBiz2Unpacker;

namespace orders {

class TIN_MULTIENTR_CANCEL : public TInterfaceRecord {
public:
    QString c_launch_flag;
    int l_serial_no = 0;  // the entrust or batch to cancel
    int l_operator_no = 0;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(TIN_MULTIENTR_CANCEL, KW_PROP(c_launch_flag), KW_PROP(l_serial_no), KW_PROP(l_operator_no),
              KW_PROP(vc_mac), KW_PROP(vc_ip_address))
};

// One reply row of the batch cancel; ErrCode 0 is cancelled.
class TOUT_MULTIENTR_CANCEL : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_entrust_serial_no = 0;
    QString vc_inter_code;
    QString c_entrust_dir;
    int l_asset_id = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_cancel_amount = 0;
    KW_RECORD(TOUT_MULTIENTR_CANCEL, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_entrust_serial_no),
              KW_PROP(vc_inter_code), KW_PROP(c_entrust_dir), KW_PROP(l_asset_id), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_index_daily_modify), KW_PROP(l_cancel_amount))
};

using TWithDrawOutSet = std::vector<std::unique_ptr<TOUT_MULTIENTR_CANCEL>>;

// The results of the last batch cancel; each library that links this code has its own, and it
// empties itself when the library unloads.
TWithDrawOutSet& WithDrawOutSet();

// The unpacker's current row into Result (numbers may carry thousands separators); false
// without an unpacker, past its end, or when the row cannot be read.
bool UnpackWithdrawResults(TOUT_MULTIENTR_CANCEL& Result, TBiz2Unpacker* Unpacker);
// The result set in the list dialog, failures first (the newest topmost); nothing when empty.
void ShowWithdrawResults();

}  // namespace orders

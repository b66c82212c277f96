#pragma once
// The urgent withdraw of abnormal entrusts ("异常撤单"): all chosen entrusts go in one
// "svc_urgent_del" call, each entrust reads its own outcome back from its reply row. The urgent
// withdraw window calls it for the selected rows, the deal check for one entrust.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <vector>

namespace orders {

// One entrust. Only the three recorded members travel; the rest is what the boxes show.
class TUrgentWithdrawEntrust : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0;
    int ErrCode = 0;
    QString ErrMsg;
    KW_RECORD(TUrgentWithdrawEntrust, KW_PROP(l_entrust_serial_no), KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"))

    QString vc_stock_name;
    QString vc_report_code;
    QString vc_entrust_dir_name;
    QString vc_fund_name;
    QString vc_asset_name;
    QString vc_entrust_status_name;
    double l_entrust_amount = 0;
    double en_entrust_price = 0;
};

struct TUrgentWithdrawActionInfo {
    bool ConfirmBeforeSend = false;
    bool ShowResult = false;
    bool ShowAccount = false;
    bool ShowUnit = false;
};

// 0: one reply row per entrust, each entrust's ErrCode and ErrMsg tell its outcome; -1 nothing
// sent (no entrust, no info, the confirmation declined, an operator number that is no number);
// -2 the call failed (told); -4 the reply's rows do not match the entrusts (nothing shown, no
// entrust touched). High is the last index (count - 1).
int UrgentWithdrawEntrusts(const std::vector<TUrgentWithdrawEntrust*>& Entrusts, int High,
                           const TUrgentWithdrawActionInfo* Info);

// The confirmation and result texts: one entrust's lines (each closed by CR), the list's
// rows and its column spec and width.
QString UrgentWithdrawEntrustText(const TUrgentWithdrawEntrust& Entrust, const TUrgentWithdrawActionInfo& Info);
QString UrgentWithdrawListRow(const TUrgentWithdrawEntrust& Entrust, bool WithMessage);
QString UrgentWithdrawColumns(const TUrgentWithdrawActionInfo& Info);
int UrgentWithdrawListWidth(const TUrgentWithdrawActionInfo& Info, bool Result);

}  // namespace orders

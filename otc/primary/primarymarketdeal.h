#pragma once
// One deal of a primary-market distribution instruction line: loaded from the line (its
// remainder proposed) or from a pending deal review, checked, its cash and bonds checked, then
// filed as a review for a second operator (tcheckoutconfirm) or booked by "svc_OutBusiDeal";
// and the trace-back of the line's deals through "Svc_OBDeal_RB".

#include <QString>

namespace otc {

struct RPrimaryMarketDeal {
    int l_date = 0, l_daily_instruction_no = 0, l_index_daily_modify = 0;
    QString RelativeCode, CachedRelativeCode;
    int l_stock_serial_no = 0, l_confirm_no = 0;
    QString c_busin_class, c_entrust_direction;
    int l_fund_id = 0, l_basecombi_id = 0;
    QString c_invest_type, vc_inter_code;
    double en_balance = 0, en_amount = 0, RemainBalance = 0, RemainAmount = 0, en_price1 = 0, en_fee_ratio = 0, en_fee = 0;
    QString c_settle_type, l_rival_id, vc_remark, vc_summary;
    int SettleDate = 0;
    QString l_input_operator, c_fee_deal_type, c_lock_flag, vc_rivaltrader_name, l_rivalaccount_no, l_direct_operator,
        l_direct_instead_operator, l_operator_no, c_deal_execute_status;
    int l_begin_date = 0, l_end_date = 0;
    QString c_trade_type, c_instruction_level;
    double en_interest = 0;
};

class PrimaryMarketDeal {
public:
    QString Source = QStringLiteral("1");
    QString LastError;
    RPrimaryMarketDeal Values;
    bool NeedCheck = false;
    bool DirectConfirm = false;

    // Source "1" the instruction line, else the pending review ConfirmNo; false without a row.
    bool Load(const QString& Source, int Date, int DailyNo, int ModifyIndex, int StockSerialNo, int ConfirmNo);
    // 0 passed, -1 refused (LastError), -2 declined by the user.
    int CheckDeal();
    bool CheckEnable();
    double QueryEnableBalance(int SettleDays, const QString& AmountType);
    double QueryEnableAmount();
    void GetPendingTotals(double& Amount, double& Balance);
    bool SaveRelativeCode();
    bool InsertCheckRecord();
    void SetCheckStatus(const QString& Status);
    // 0 review filed, 1 booked, 3 the service failed on a review (now '5'), -1 refused or failed,
    // -2 declined.
    int Confirm();
    bool TraceBack();

    // The direction's business flag: "J" 40335, "K" 40321, "L" 40333, else 0.
    static int BusinFlagOf(const QString& Direction);
};

}  // namespace otc

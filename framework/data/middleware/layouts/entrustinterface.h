/*
 * Defines the plain data records that order entry, cancelling, replacing, futures trading and
 * model or strategy upkeep exchange with the back office. A record pairs public members with a
 * KW_RECORD table that names them, and the packing code works through that table, so the two have
 * to stay in step. A desk fills an input record, it travels as a dataset of named fields, and
 * answers come back as rows with ErrCode and ErrMsg in front. PackUrgentWithdraw is the one
 * routine that builds a whole request, a head followed by rows. Two further classes own an entrust
 * and stand outside the record family. The records hold values without checking them, so ranges
 * are up to the code that fills them.
 */
#pragma once
// The entrust family of interface records: one class per service call, members named as the
// back office names the call's fields, listed in their descriptor table in declaration order.
// A fresh record holds 0 and empty texts; the filling desk sets what the service needs.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <memory>
#include <vector>

namespace orders {

// One entrust for "svc_single_entr", "svc_entrustcombi" or "svc_ipovote_entr"; the send
// routines write the accepted amount, balance and serial numbers back into it.
class TIN_SINGLE_ENTRUST : public TInterfaceRecord {
public:
    // A new field takes two edits at the same position, the declaration here and its KW_PROP in
    // the list below. With only the declaration the member compiles and can be set, but the
    // descriptor table does not know it.
    int l_operator_no = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    QString c_market_no;
    QString vc_report_seat;
    QString vc_stockholder_id;
    QString vc_report_code;
    QString c_launch_flag;
    QString c_entrust_direction;
    // Works in both directions. It is the only amount member, so once a send has written the
    // accepted amount back, the requested one is gone. A desk that asked for 1000 and must later
    // compare it with an accepted 800 has to keep the 1000 elsewhere.
    int l_entrust_amount = 0;
    // For a vote this is not a price in money but carries the motion, and the reply echoes it in
    // its own en_entrust_price. Code that totals amount times price has to leave votes out.
    double en_entrust_price = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_batch_serial_no = 0;
    QString c_price_type;
    QString c_invest_type;
    int l_autotrade_no = 0;
    QString c_fair_flag;
    QString vc_broker_no;
    QString vc_valid_type;
    int l_valid_date = 0;
    int l_market_valid_date = 0;
    int judgerisk = 0;
    // The spelling belongs to the field name used by the back office, and TIN_ENTRREPLACE spells
    // it the same way. Correcting it here would change the name in the descriptor table. The judge
    // members are int rather than bool, so they go out as numbers.
    int judgeinstrustion = 0;
    int judgestockholder = 0;
    int judgeamountprice = 0;
    int judgecashavailable = 0;
    int judgesecravailable = 0;
    int iOverInstProcess = 0;
    QString c_append_entrust;
    QString vc_confirm_no;
    double en_balance = 0;
    QString c_busin_class;
    int l_hint_warning = 0;
    // A number in spite of its text-like prefix, while vc_cancel_algo_ordid in the cancel records
    // is a QString. Moving a value between them needs a conversion, and an unset 0 then becomes
    // the text "0" rather than an empty text.
    int vc_algo_ordid = 0;
    int l_basecombi_id = 0;
    QString vc_remark;
    QString c_last_record;
    int l_settle_date = 0;
    QString vc_channel_no;
    QString c_dma;
    QString c_nextday_trade;
    int l_comp_id = 0;
    // Holds 0 until a send has written the serial numbers back. TIN_WITHDRAW and TIN_ENTRREPLACE
    // ask for this serial and the report serial, so a cancel or replace built from this record has
    // to wait for the send. Sending the same object a second time starts with the serials of the
    // first send still in it.
    int l_entrust_serial_no = 0;
    int l_report_serial_no = 0;
    QString c_vote_type;
    QString vc_mac;
    QString vc_ip_address;
    QString vc_rival_seat;
    QString vc_engaged_no;
    int l_advent_no = 0;
    int l_advent_modify = 0;
    // The first argument is the name of the enclosing class, so a record made by copying another
    // needs that name changed along with the member list.
    KW_RECORD(TIN_SINGLE_ENTRUST, KW_PROP(l_operator_no), KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(c_market_no),
              KW_PROP(vc_report_seat), KW_PROP(vc_stockholder_id), KW_PROP(vc_report_code), KW_PROP(c_launch_flag),
              KW_PROP(c_entrust_direction), KW_PROP(l_entrust_amount), KW_PROP(en_entrust_price),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_batch_serial_no),
              KW_PROP(c_price_type), KW_PROP(c_invest_type), KW_PROP(l_autotrade_no), KW_PROP(c_fair_flag),
              KW_PROP(vc_broker_no), KW_PROP(vc_valid_type), KW_PROP(l_valid_date), KW_PROP(l_market_valid_date),
              KW_PROP(judgerisk), KW_PROP(judgeinstrustion), KW_PROP(judgestockholder), KW_PROP(judgeamountprice),
              KW_PROP(judgecashavailable), KW_PROP(judgesecravailable), KW_PROP(iOverInstProcess), KW_PROP(c_append_entrust),
              KW_PROP(vc_confirm_no), KW_PROP(en_balance), KW_PROP(c_busin_class), KW_PROP(l_hint_warning),
              KW_PROP(vc_algo_ordid), KW_PROP(l_basecombi_id), KW_PROP(vc_remark), KW_PROP(c_last_record),
              KW_PROP(l_settle_date), KW_PROP(vc_channel_no), KW_PROP(c_dma), KW_PROP(c_nextday_trade), KW_PROP(l_comp_id),
              KW_PROP(l_entrust_serial_no), KW_PROP(l_report_serial_no), KW_PROP(c_vote_type), KW_PROP(vc_mac),
              KW_PROP(vc_ip_address), KW_PROP(vc_rival_seat), KW_PROP(vc_engaged_no), KW_PROP(l_advent_no),
              KW_PROP(l_advent_modify))
};

// A reply row of the sends: a header row first (ErrMsg and l_entrust_amount hold the number of
// result rows after it), then one row per entrust.
class TOUT_SINGLE_ENTRUST : public TInterfaceRecord {
public:
    // Read the first row apart from the others. For three entrusts the reply has four rows: the
    // header, with "3" in ErrMsg and 3 in l_entrust_amount, then three result rows. A loop that
    // treats the header as a result would report one entrust too many.
    int ErrCode = 0;
    QString ErrMsg;
    QString c_market_no;
    QString vc_report_code;
    int l_basecombi_id = 0;
    int l_daily_instruction_no = 0;
    int l_entrust_serial_no = 0;
    int l_batch_serial_no = 0;
    int l_report_serial_no = 0;
    // Its meaning depends on the row: a count of rows in the header, an amount in the rows after
    // it. Summing the column from the first row on would add the count to the amounts, so that a
    // header of 2 and amounts of 100 and 200 would give 302 instead of 300.
    int l_entrust_amount = 0;
    double en_balance = 0;
    double en_entrust_price = 0;  // the price sent, echoed: a vote's motion
    // KW_PROP_TYPE puts a type text beside the member name, which the C++ type alone cannot
    // express: QString says nothing of a length and double nothing of decimals. Members listed
    // with plain KW_PROP give no such text.
    KW_RECORD(TOUT_SINGLE_ENTRUST, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP_TYPE(c_market_no, "String1"),
              KW_PROP_TYPE(vc_report_code, "String20"), KW_PROP(l_basecombi_id), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_entrust_serial_no), KW_PROP(l_batch_serial_no), KW_PROP(l_report_serial_no),
              KW_PROP(l_entrust_amount), KW_PROP_TYPE(en_balance, "Double4"), KW_PROP(en_entrust_price))
};

// One cancel ("svc_withdraw", "svc_withdcombi").
class TIN_WITHDRAW : public TInterfaceRecord {
public:
    // The report serial comes first here, while TIN_ENTRREPLACE starts with the entrust serial.
    // Both are int, so mixing them up compiles without a warning; assign them by name and never by
    // position.
    int l_report_serial_no = 0;
    int l_entrust_serial_no = 0;
    QString c_market_no;
    QString vc_cancel_algo_ordid;
    QString vc_revoke_cause;
    QString c_launch_flag;
    int l_operator_no = 0;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(TIN_WITHDRAW, KW_PROP(l_report_serial_no), KW_PROP(l_entrust_serial_no), KW_PROP(c_market_no),
              KW_PROP(vc_cancel_algo_ordid), KW_PROP(vc_revoke_cause), KW_PROP(c_launch_flag), KW_PROP(l_operator_no),
              KW_PROP(vc_mac), KW_PROP(vc_ip_address))
};

// One reply row of "svc_withdraw" and "svc_withdcombi" per entrust; ErrCode 0 is withdrawn.
class TOUT_WITHDRAW : public TInterfaceRecord {
public:
    // A fresh row already holds 0, which reads as withdrawn. Code that builds such a row for a
    // failure therefore has to set ErrCode itself, as an untouched row looks like a success.
    int ErrCode = 0;
    QString ErrMsg;
    // Names the entrust the row speaks of. Use it to match an answer to its request, above all
    // after an urgent withdraw, where a single request covers many entrusts.
    int l_entrust_serial_no = 0;
    KW_RECORD(TOUT_WITHDRAW, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_entrust_serial_no))
};

// The default dataset of an urgent withdraw ("svc_urgent_del"); the entrusts follow in the
// dataset "entrust", one TUrgentWithdrawEntrustRow each. Its reply is a TOUT_WITHDRAW per entrust.
class TUrgentWithdrawInDefault : public TInterfaceRecord {
public:
    int l_operator_no = 0;
    // Does not start at 0 like the other numbers of this record. A caller that leaves it alone
    // sends 5000, and one that wants another limit has to set it before PackUrgentWithdraw reads
    // the head.
    int l_max_delay = 5000;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(TUrgentWithdrawInDefault, KW_PROP(l_operator_no), KW_PROP(l_max_delay), KW_PROP(vc_mac),
              KW_PROP(vc_ip_address))
};
// A single column of the "entrust" dataset. The operator, the delay and the sender's addresses
// hold for the whole request and stay in TUrgentWithdrawInDefault, so a row has nothing but the
// serial. PackUrgentWithdraw also uses an empty object of this class to describe the columns.
class TUrgentWithdrawEntrustRow : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0;
    KW_RECORD(TUrgentWithdrawEntrustRow, KW_PROP(l_entrust_serial_no))
};
// Both sides find the rows by this name, so sender and receiver have to agree on the exact text.
// Being inline, the constant is a single object shared by the sources that include this header.
inline constexpr const char* kUrgentWithdrawDataset = "entrust";
// The whole request: BeginPack, the default dataset (fields in name order), one entrust row per
// serial in order, EndPack.
inline void PackUrgentWithdraw(const TUrgentWithdrawInDefault& Head, const std::vector<int>& Serials, TBizPacker& P)
{
    // Comes before the other packer calls. No AddDataset follows it directly, since the head
    // belongs in the default dataset, which needs no name.
    P.BeginPack();
    // Columns go in before the values that fill them. Name order differs from declaration order
    // here: l_max_delay comes before l_operator_no and vc_ip_address before vc_mac, so a reader
    // that counts on the declared positions would mix up the fields.
    PackObjectFields(&Head, &P, 12);
    PackObjectValues(&Head, &P);
    // From here on the packing goes to the named dataset, so the head's fields and values have to
    // be complete before this call.
    P.AddDataset(QLatin1StringView(kUrgentWithdrawDataset));
    // The temporary record only shows the row packer which columns a row has; its serial 0 is not
    // an entrust to withdraw. It is made once, outside the loop, so the columns are described one
    // time for all the rows.
    TObjectRowPacker rows(&P, TUrgentWithdrawEntrustRow(), 12);
    // Serials {41, 42} give two rows, 41 first. The list is taken as it is: a serial that occurs
    // twice gives two rows, and an empty list gives none while the dataset has still been added. A
    // caller with nothing to withdraw should not get this far.
    for (int serial : Serials) {
        TUrgentWithdrawEntrustRow row;
        row.l_entrust_serial_no = serial;
        rows.Put(row);
    }
    // Closes the request after the last row. The function returns nothing; the result is in P,
    // which the caller owns and sends, so P has to outlive this call and must not be reused before
    // it is sent.
    P.EndPack();
}

// One modify (replace) of a reported entrust ("svc_replace_entr").
class TIN_ENTRREPLACE : public TInterfaceRecord {
public:
    // Identifies the entrust to change, while the amount, price and price type further down
    // describe what it should become. Those start at 0 or empty like the rest, so a desk that
    // changes only the price still has to think about the amount it sends.
    int l_entrust_serial_no = 0;
    int l_report_serial_no = 0;
    QString c_market_no;
    int l_operator_no = 0;
    QString vc_report_code;
    QString c_launch_flag;
    QString c_entrust_direction;
    int l_entrust_amount = 0;
    double en_entrust_price = 0;
    QString c_price_type;
    QString vc_valid_type;
    int judgerisk = 0;
    int judgeinstrustion = 0;
    int judgestockholder = 0;
    int judgeamountprice = 0;
    int judgecashavailable = 0;
    int judgesecravailable = 0;
    int iOverInstProcess = 0;
    QString vc_confirm_no;
    int l_hint_warning = 0;
    double en_balance = 0;
    QString vc_remark;
    QString c_nextday_trade;
    int l_fund_id = 0;
    int l_asset_id = 0;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(TIN_ENTRREPLACE, KW_PROP(l_entrust_serial_no), KW_PROP(l_report_serial_no), KW_PROP(c_market_no),
              KW_PROP(l_operator_no), KW_PROP(vc_report_code), KW_PROP(c_launch_flag), KW_PROP(c_entrust_direction),
              KW_PROP(l_entrust_amount), KW_PROP(en_entrust_price), KW_PROP(c_price_type), KW_PROP(vc_valid_type),
              KW_PROP(judgerisk), KW_PROP(judgeinstrustion), KW_PROP(judgestockholder), KW_PROP(judgeamountprice),
              KW_PROP(judgecashavailable), KW_PROP(judgesecravailable), KW_PROP(iOverInstProcess), KW_PROP(vc_confirm_no),
              KW_PROP(l_hint_warning), KW_PROP(en_balance), KW_PROP(vc_remark), KW_PROP(c_nextday_trade), KW_PROP(l_fund_id),
              KW_PROP(l_asset_id), KW_PROP(vc_mac), KW_PROP(vc_ip_address))
};

// One reply row of "svc_replace_entr" per entrust; ErrCode 0 is replaced by entrust
// l_entrust_modify_no (with its report and batch serials).
class TOUT_ENTRREPLACE : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_entrust_serial_no = 0;
    // A successful replace leaves two numbers to keep apart. If entrust 700 is replaced by 701,
    // l_entrust_serial_no is 700 and this member is 701; later cancels and changes have to use
    // 701. The report and batch serials below belong to 701 as well.
    int l_entrust_modify_no = 0;
    int l_report_serial_no = 0;
    int l_batch_serial_no = 0;
    KW_RECORD(TOUT_ENTRREPLACE, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_entrust_serial_no),
              KW_PROP(l_entrust_modify_no), KW_PROP(l_report_serial_no), KW_PROP(l_batch_serial_no))
};

// Tells the back office that a cached table changed ("svc_bdupdate").
class TCALLUPDATE : public TInterfaceRecord {
public:
    int l_operator_no = 0;
    QString tablename;
    // A text here but an int in TSET_DEALFLAG, although both are called opttype. The two belong to
    // different services and their values cannot be exchanged.
    QString opttype;
    QString vc_status_memo;
    KW_RECORD(TCALLUPDATE, KW_PROP(l_operator_no), KW_PROP(tablename), KW_PROP(opttype), KW_PROP(vc_status_memo))
};

// A row of "svr_updatedealflag": opttype 1 marks borrower L_BORROWER_ID handled (C_DEAL_FLAG
// "1") or not ("0"), 2 clears every borrower of the company (L_BORROWER_ID -1).
class TSET_DEALFLAG : public TInterfaceRecord {
public:
    // The capitals are part of the field names on this service, so a lookup written in the
    // lower-case style of the other records is a different text. To clear a whole company this has
    // to be set to -1 by hand, since a fresh row holds 0.
    int L_BORROWER_ID = 0;
    int L_OPERATOR_NO = 0;
    // Only meaningful with opttype 1, where "1" and "0" say handled or not. It starts empty, which
    // is neither of the two, so a marking row has to set it.
    QString C_DEAL_FLAG;
    int L_COMPANY_NO = 0;
    // Starts at 1, the operation on a single borrower, so a row that is filled only in part does
    // not ask for the whole company to be cleared. The wider operation 2 has to be chosen on
    // purpose.
    int opttype = 1;
    KW_RECORD(TSET_DEALFLAG, KW_PROP(L_BORROWER_ID), KW_PROP(L_OPERATOR_NO), KW_PROP_TYPE(C_DEAL_FLAG, "String1"),
              KW_PROP(L_COMPANY_NO), KW_PROP(opttype))
};

// The answer of "svc_bdupdate" and "svc_checkdata": l_input_no is the change waiting for its
// check, when the table's review parameter holds changes back.
class TOUT_CALLUPDATE : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    // 64 bits wide, unlike the int serials around it. Keep it in a qint64 on the way to the check,
    // as an int ends at 2147483647. A value other than 0 means the change was taken but is not in
    // force yet, so ErrCode 0 alone does not prove that the table has changed.
    qint64 l_input_no = 0;
    KW_RECORD(TOUT_CALLUPDATE, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_input_no))
};

// A futures entrust ("svc_future_entr").
class TFUTURE_ENTRUST : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    QString vc_broker_no;
    QString vc_channel_no;
    QString vc_ric_code;
    QString c_invest_type;
    QString c_market_no;
    QString vc_stockholder_id;
    QString vc_report_seat;
    QString vc_report_code;
    // The contract is given under two codes, this one and vc_report_code. The answer row returns
    // only vc_report_code and the risk messages only vc_inter_code, so keeping the request makes
    // it possible to tie the two together.
    QString vc_inter_code;
    QString c_entrust_direction;
    QString c_price_type;
    QString c_launch_flag;
    QString vc_connection_id;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_ip_address;
    QString vc_volserial_no;
    int l_operator_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_hint_warning = 0;
    int judgerisk = 0;
    double en_entrust_price = 0;
    int l_entrust_amount = 0;
    // The answer carries serials of the same name in TFUTURE_ENTRUST_OUT. Cancelling or changing
    // the order later needs the entrust serial, as both TFutureWithdrawInput and
    // TFutureEntrustReplaceIn have it as their first member.
    int l_entrust_serial_no = 0;
    int l_batch_serial_no = 0;
    int l_autotrade_no = 0;
    double en_future_balance = 0;
    double en_future_deposit = 0;
    QString c_close_type;
    QString vc_remark;
    KW_RECORD(TFUTURE_ENTRUST, KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(l_basecombi_id), KW_PROP(vc_broker_no),
              KW_PROP(vc_channel_no), KW_PROP(vc_ric_code), KW_PROP(c_invest_type), KW_PROP(c_market_no),
              KW_PROP(vc_stockholder_id), KW_PROP(vc_report_seat), KW_PROP(vc_report_code), KW_PROP(vc_inter_code),
              KW_PROP(c_entrust_direction), KW_PROP(c_price_type), KW_PROP(c_launch_flag), KW_PROP(vc_connection_id),
              KW_PROP(vc_computer_name), KW_PROP(vc_mac), KW_PROP(vc_ip_address), KW_PROP(vc_volserial_no),
              KW_PROP(l_operator_no), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_hint_warning), KW_PROP(judgerisk), KW_PROP(en_entrust_price), KW_PROP(l_entrust_amount),
              KW_PROP(l_entrust_serial_no), KW_PROP(l_batch_serial_no), KW_PROP(l_autotrade_no), KW_PROP(en_future_balance),
              KW_PROP(en_future_deposit), KW_PROP(c_close_type), KW_PROP(vc_remark))
};

// One answer row of "svc_future_entr"; en_balance is the contract value of the order.
class TFUTURE_ENTRUST_OUT : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_entrust_serial_no = 0;
    int l_batch_serial_no = 0;
    QString c_entrust_direction;
    int l_entrust_amount = 0;
    // Called en_price here, but en_entrust_price in the request and in the spot reply. Code that
    // looks fields up by name cannot share one name for all three.
    double en_price = 0;
    double en_balance = 0;
    int l_basecombi_id = 0;
    QString vc_report_code;
    QString c_market_no;
    KW_RECORD(TFUTURE_ENTRUST_OUT, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_entrust_serial_no),
              KW_PROP(l_batch_serial_no), KW_PROP(c_entrust_direction), KW_PROP(l_entrust_amount), KW_PROP(en_price),
              KW_PROP(en_balance), KW_PROP(l_basecombi_id), KW_PROP(vc_report_code), KW_PROP(c_market_no))
};

// A row of "svc_future_entr"'s "RiskMsg" dataset: a warning rule an accepted order hit
// (c_risk_type "1").
class TFUTURE_RISKMSG : public TInterfaceRecord {
public:
    // The link back to the order. A message has no entrust serial of that name, so it is matched
    // by contract code; two orders for the same contract in one request cannot be told apart by
    // this member.
    QString vc_inter_code;
    int l_serial_no = 0;
    // "1" marks a warning, and the order it speaks of was accepted. Show such a row beside the
    // successful answer and do not count it as a rejection.
    QString c_risk_type;
    QString vc_summary;
    KW_RECORD(TFUTURE_RISKMSG, KW_PROP_TYPE(vc_inter_code, "String32"), KW_PROP(l_serial_no),
              KW_PROP_TYPE(c_risk_type, "String4"), KW_PROP_TYPE(vc_summary, "String255"))
};

// One answer row of "svc_ftr_wd": i_inner_wd 1 when the entrust was withdrawn at once.
class TFutureWithdrawOutput : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    int l_entrust_serial_no = 0;
    // With ErrCode 0 there are two cases to tell apart: 1 means the entrust is already withdrawn,
    // 0 means it was not withdrawn at once. In the second case the entrust should not be shown as
    // gone on the strength of this answer alone.
    int i_inner_wd = 0;
    KW_RECORD(TFutureWithdrawOutput, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_entrust_serial_no),
              KW_PROP(i_inner_wd))
};

// A futures cancel ("svc_ftr_wd"); c_stock_type is an integer on this service.
class TFutureWithdrawInput : public TInterfaceRecord {
public:
    int l_entrust_serial_no = 0;
    QString vc_confirm_no;
    int l_report_serial_no = 0;
    QString c_market_no;
    int l_operator_no = 0;
    QString vc_stockholder_id;
    QString vc_report_code;
    QString vc_inter_code;
    QString vc_report_direction;
    QString vc_report_seat;
    int l_amount = 0;
    QString c_entrust_status;
    // Other records keep c_ members as texts. A stock type held as a QString has to be converted
    // first, and QString::toInt gives 0 for a text that is not a number, the same value as an
    // unset member.
    int c_stock_type = 0;
    // A second serial beside l_entrust_serial_no. Both are int and start at 0, so a swapped
    // assignment goes unnoticed by the compiler.
    int l_wdentrust_serial_no = 0;
    QString c_launch_flag;
    QString vc_cancel_algo_ordid;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(TFutureWithdrawInput, KW_PROP(l_entrust_serial_no), KW_PROP(vc_confirm_no), KW_PROP(l_report_serial_no),
              KW_PROP(c_market_no), KW_PROP(l_operator_no), KW_PROP(vc_stockholder_id), KW_PROP(vc_report_code),
              KW_PROP(vc_inter_code), KW_PROP(vc_report_direction), KW_PROP(vc_report_seat), KW_PROP(l_amount),
              KW_PROP(c_entrust_status), KW_PROP(c_stock_type), KW_PROP(l_wdentrust_serial_no), KW_PROP(c_launch_flag),
              KW_PROP(vc_cancel_algo_ordid), KW_PROP(vc_mac), KW_PROP(vc_ip_address))
};

// A futures condition order ("svc_fut_preentr"); l_deal_amount is a float on this service.
class TFUTURE_CON_ENTRUST : public TInterfaceRecord {
public:
    QString c_action;
    int l_fund_id = 0;
    int l_date = 0;
    int l_original_entrust_no = 0;
    QString c_price_mode;
    double en_offset_price = 0;
    int l_begin_date = 0;
    int l_end_date = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    QString vc_broker_no;
    QString vc_channel_no;
    QString vc_ric_code;
    QString c_invest_type;
    QString c_market_no;
    QString vc_stockholder_id;
    QString vc_report_seat;
    QString vc_report_code;
    QString vc_inter_code;
    QString c_entrust_direction;
    QString c_price_type;
    QString c_launch_flag;
    QString vc_connection_id;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_ip_address;
    QString vc_volserial_no;
    int l_operator_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_hint_warning = 0;
    int judgerisk = 0;
    double en_entrust_price = 0;
    int l_entrust_amount = 0;
    int l_num = 0;
    QString c_trigger_type;
    int l_trigger_num = 0;
    double en_trigger_value = 0;
    double en_float_value = 0;
    QString c_trigger_mode;
    QString c_status;
    QString c_entrust_type;
    // Floating point, while l_entrust_amount of the same record is an int. Comparing the two is
    // exact, as a double holds every 32-bit integer, but storing this one in an int drops the
    // fraction: 99.9 becomes 99.
    double l_deal_amount = 0;
    QString vc_entrust_serials;
    int l_serial_no = 0;
    int l_direct_operator = 0;
    int l_begin_time = 0;
    int l_end_time = 0;
    int l_batch_serial_no = 0;
    QString c_close_type;
    // The request has its own error pair, named differently from the ErrCode and ErrMsg of the
    // answer rows. Code written for the answers does not find these, and TFUTURE_MULTI_ENTRUST has
    // no such pair.
    int l_error_code = 0;
    QString vc_error_msg;
    // Begin and step values for price and amount are here, but the end values en_end_price and
    // l_end_amount exist only in TFUTURE_MULTI_ENTRUST.
    double en_begin_price = 0;
    double en_step_price = 0;
    int l_begin_amount = 0;
    int l_step_amount = 0;
    int l_total_times = 0;
    KW_RECORD(TFUTURE_CON_ENTRUST, KW_PROP(c_action), KW_PROP(l_fund_id), KW_PROP(l_date), KW_PROP(l_original_entrust_no),
              KW_PROP(c_price_mode), KW_PROP(en_offset_price), KW_PROP(l_begin_date), KW_PROP(l_end_date),
              KW_PROP(l_asset_id), KW_PROP(l_basecombi_id), KW_PROP(vc_broker_no), KW_PROP(vc_channel_no),
              KW_PROP(vc_ric_code), KW_PROP(c_invest_type), KW_PROP(c_market_no), KW_PROP(vc_stockholder_id),
              KW_PROP(vc_report_seat), KW_PROP(vc_report_code), KW_PROP(vc_inter_code), KW_PROP(c_entrust_direction),
              KW_PROP(c_price_type), KW_PROP(c_launch_flag), KW_PROP(vc_connection_id), KW_PROP(vc_computer_name),
              KW_PROP(vc_mac), KW_PROP(vc_ip_address), KW_PROP(vc_volserial_no), KW_PROP(l_operator_no),
              KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify), KW_PROP(l_hint_warning), KW_PROP(judgerisk),
              KW_PROP(en_entrust_price), KW_PROP(l_entrust_amount), KW_PROP(l_num), KW_PROP(c_trigger_type),
              KW_PROP(l_trigger_num), KW_PROP(en_trigger_value), KW_PROP(en_float_value), KW_PROP(c_trigger_mode),
              KW_PROP(c_status), KW_PROP(c_entrust_type), KW_PROP(l_deal_amount), KW_PROP(vc_entrust_serials),
              KW_PROP(l_serial_no), KW_PROP(l_direct_operator), KW_PROP(l_begin_time), KW_PROP(l_end_time),
              KW_PROP(l_batch_serial_no), KW_PROP(c_close_type), KW_PROP(l_error_code), KW_PROP(vc_error_msg),
              KW_PROP(en_begin_price), KW_PROP(en_step_price), KW_PROP(l_begin_amount), KW_PROP(l_step_amount),
              KW_PROP(l_total_times))
};

// A stepped futures batch ("svc_fut_preentr"); its amounts are floats on this service.
class TFUTURE_MULTI_ENTRUST : public TInterfaceRecord {
public:
    // Goes to the same service as TFUTURE_CON_ENTRUST and shares many field names with it, but the
    // order and some types differ. Convert one into the other member by member.
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    QString vc_broker_no;
    QString vc_channel_no;
    QString vc_ric_code;
    QString c_invest_type;
    QString c_market_no;
    QString vc_stockholder_id;
    QString vc_report_seat;
    QString vc_report_code;
    QString vc_inter_code;
    QString c_entrust_direction;
    QString c_price_type;
    QString c_launch_flag;
    QString vc_connection_id;
    QString vc_computer_name;
    QString vc_mac;
    QString vc_ip_address;
    QString vc_volserial_no;
    int l_operator_no = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_hint_warning = 0;
    int judgerisk = 0;
    double en_begin_price = 0;
    double en_end_price = 0;
    double en_step_price = 0;
    double en_now_price = 0;
    int l_begin_amount = 0;
    int l_end_amount = 0;
    int l_step_amount = 0;
    // A double between int neighbours: the begin, end and step amounts are whole numbers while the
    // current one may hold a fraction. Assigning it to one of them cuts the fraction off.
    double en_now_amount = 0;
    int l_total_times = 0;
    int l_span_time = 0;
    int l_use_times = 0;
    QString c_action;
    int l_date = 0;
    int l_begin_date = 0;
    int l_end_date = 0;
    int l_original_entrust_no = 0;
    QString c_price_mode;
    double en_offset_price = 0;
    QString c_trigger_type;
    int l_trigger_num = 0;
    double en_trigger_value = 0;
    QString c_trigger_mode;
    int l_serial_no = 0;
    double en_float_value = 0;
    QString c_entrust_type;
    QString c_status;
    QString vc_entrust_serials;
    double l_deal_amount = 0;
    int l_direct_operator = 0;
    double en_entrust_price = 0;
    // A double here and an int under the same name in TFUTURE_CON_ENTRUST and TFUTURE_ENTRUST.
    // Copying 10.5 into either of those leaves 10 and raises no error, so round on purpose before
    // the copy.
    double l_entrust_amount = 0;
    int l_num = 0;
    int l_begin_time = 0;
    int l_end_time = 0;
    int l_batch_serial_no = 0;
    QString c_close_type;
    KW_RECORD(TFUTURE_MULTI_ENTRUST, KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(l_basecombi_id), KW_PROP(vc_broker_no),
              KW_PROP(vc_channel_no), KW_PROP(vc_ric_code), KW_PROP(c_invest_type), KW_PROP(c_market_no),
              KW_PROP(vc_stockholder_id), KW_PROP(vc_report_seat), KW_PROP(vc_report_code), KW_PROP(vc_inter_code),
              KW_PROP(c_entrust_direction), KW_PROP(c_price_type), KW_PROP(c_launch_flag), KW_PROP(vc_connection_id),
              KW_PROP(vc_computer_name), KW_PROP(vc_mac), KW_PROP(vc_ip_address), KW_PROP(vc_volserial_no),
              KW_PROP(l_operator_no), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_hint_warning), KW_PROP(judgerisk), KW_PROP(en_begin_price), KW_PROP(en_end_price),
              KW_PROP(en_step_price), KW_PROP(en_now_price), KW_PROP(l_begin_amount), KW_PROP(l_end_amount),
              KW_PROP(l_step_amount), KW_PROP(en_now_amount), KW_PROP(l_total_times), KW_PROP(l_span_time),
              KW_PROP(l_use_times), KW_PROP(c_action), KW_PROP(l_date), KW_PROP(l_begin_date), KW_PROP(l_end_date),
              KW_PROP(l_original_entrust_no), KW_PROP(c_price_mode), KW_PROP(en_offset_price), KW_PROP(c_trigger_type),
              KW_PROP(l_trigger_num), KW_PROP(en_trigger_value), KW_PROP(c_trigger_mode), KW_PROP(l_serial_no),
              KW_PROP(en_float_value), KW_PROP(c_entrust_type), KW_PROP(c_status), KW_PROP(vc_entrust_serials),
              KW_PROP(l_deal_amount), KW_PROP(l_direct_operator), KW_PROP(en_entrust_price), KW_PROP(l_entrust_amount),
              KW_PROP(l_num), KW_PROP(l_begin_time), KW_PROP(l_end_time), KW_PROP(l_batch_serial_no), KW_PROP(c_close_type))
};

// One answer row of "svc_fut_preentr".
class TFUTURE_PREENTRUST_OUT : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    // Both requests of this service have members with the names l_serial_no and l_batch_serial_no,
    // so the answer can be copied back under the same names. Look at ErrCode first, as both stay 0
    // in a row that was not filled.
    int l_serial_no = 0;
    int l_batch_serial_no = 0;
    KW_RECORD(TFUTURE_PREENTRUST_OUT, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_serial_no),
              KW_PROP(l_batch_serial_no))
};

// Take-profit and stop-loss settings of one futures entrust ("svc_fut_pluscof").
class TFUTURE_PREDEEP_ENTRUST : public TInterfaceRecord {
public:
    QString c_action;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_date = 0;
    int l_valid_date = 0;
    QString c_float_price_type;
    QString c_stop_profit;
    // Not the same member as en_offset_price_profit further down, although the words are the same
    // in another order. The stop side has the same pair, en_order_offset_price and
    // en_offset_price_order. All four are double, so only the name guards against a mix-up.
    double en_profit_offset_price = 0;
    QString c_stop_order;
    double en_order_offset_price = 0;
    double en_float_value = 0;
    QString c_trigger_type;
    int l_trigger_num = 0;
    QString c_profit_price_mode;
    double en_offset_price_profit = 0;
    QString c_order_price_mode;
    double en_offset_price_order = 0;
    int l_entrust_serial_no = 0;
    QString c_price_mode;
    double en_offset_price = 0;
    // A second trigger pair next to c_trigger_type and l_trigger_num. The digit at the end is the
    // only difference in the names, so check both halves of a pair when copying: type with num,
    // type2 with num2.
    QString c_trigger_type2;
    int l_trigger_num2 = 0;
    QString vc_mac;
    QString vc_ip_address;
    int l_fund_id = 0;
    KW_RECORD(TFUTURE_PREDEEP_ENTRUST, KW_PROP(c_action), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_date), KW_PROP(l_valid_date), KW_PROP(c_float_price_type), KW_PROP(c_stop_profit),
              KW_PROP(en_profit_offset_price), KW_PROP(c_stop_order), KW_PROP(en_order_offset_price),
              KW_PROP(en_float_value), KW_PROP(c_trigger_type), KW_PROP(l_trigger_num), KW_PROP(c_profit_price_mode),
              KW_PROP(en_offset_price_profit), KW_PROP(c_order_price_mode), KW_PROP(en_offset_price_order),
              KW_PROP(l_entrust_serial_no), KW_PROP(c_price_mode), KW_PROP(en_offset_price), KW_PROP(c_trigger_type2),
              KW_PROP(l_trigger_num2), KW_PROP(vc_mac), KW_PROP(vc_ip_address), KW_PROP(l_fund_id))
};

// A change of a placed futures entrust ("svc_ftr_entr_replace").
class TFutureEntrustReplaceIn : public TInterfaceRecord {
public:
    // The only serial in this request. The spot counterpart TIN_ENTRREPLACE also asks for the
    // report serial, which has no place here.
    int l_entrust_serial_no = 0;
    int l_operator_no = 0;
    QString c_market_no;
    QString vc_report_code;
    int l_entrust_amount = 0;
    double en_entrust_price = 0;
    QString c_price_type;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(TFutureEntrustReplaceIn, KW_PROP(l_entrust_serial_no), KW_PROP(l_operator_no), KW_PROP(c_market_no),
              KW_PROP(vc_report_code), KW_PROP(l_entrust_amount), KW_PROP(en_entrust_price), KW_PROP(c_price_type),
              KW_PROP(vc_mac), KW_PROP(vc_ip_address))
};

// The answer of a futures entrust change.
class TFutureEntrustReplaceOut : public TInterfaceRecord {
public:
    int ErrCode = 0;
    // Listed with plain KW_PROP, without the "String255" that most other answers give for this
    // field. The descriptor tables of the spot and futures replace answers therefore differ even
    // though their members are the same.
    QString ErrMsg;
    int l_entrust_serial_no = 0;
    // Works as in TOUT_ENTRREPLACE: the number of the entrust that takes the place of
    // l_entrust_serial_no, and the one to use for later cancels or changes.
    int l_entrust_modify_no = 0;
    int l_report_serial_no = 0;
    int l_batch_serial_no = 0;
    KW_RECORD(TFutureEntrustReplaceOut, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_entrust_serial_no),
              KW_PROP(l_entrust_modify_no), KW_PROP(l_report_serial_no), KW_PROP(l_batch_serial_no))
};

// One line of a multi-account futures order. It owns its entrust, so it is no interface
// record: the converter cannot be handed one.
class TMULTIFutureENTRUST {
public:
    // Allocates the entrust at once, so a new line can be filled through SingleEntrObj without a
    // null check.
    TMULTIFutureENTRUST() : SingleEntrObj(std::make_unique<TFUTURE_ENTRUST>()) { }
    // The unique_ptr makes a line movable but not copyable. A std::vector of lines can grow, and
    // the entrust keeps its address while its line moves, but a line that was moved from is left
    // with a null pointer and must not be filled again. Send the entrust itself, by reference or
    // pointer, while the line stays alive.
    std::unique_ptr<TFUTURE_ENTRUST> SingleEntrObj;
    // Kept beside the entrust and not in it, so neither this price nor RandomNum is in the
    // descriptor table of TFUTURE_ENTRUST. What the service should receive has to be set in
    // SingleEntrObj.
    double en_instr_price = 0;
    int RandomNum = 0;
};

// The futures leg of a spot basket, kept in memory.
class TIN_FUTURE_COMBI_ENTRUST : public TInterfaceRecord {
public:
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    QString c_market_no;
    QString c_launch_flag;
    QString vc_report_seat;
    QString vc_stockholder_id;
    QString vc_report_code;
    QString c_invest_type;
    QString c_entrust_direction;
    int l_entrust_amount = 0;
    QString c_price_type;
    double en_entrust_price = 0;
    int l_entrust_serial_no = 0;
    double en_balance = 0;
    KW_RECORD(TIN_FUTURE_COMBI_ENTRUST, KW_PROP(l_fund_id), KW_PROP(l_asset_id), KW_PROP(l_basecombi_id),
              KW_PROP(c_market_no), KW_PROP(c_launch_flag), KW_PROP(vc_report_seat), KW_PROP(vc_stockholder_id),
              KW_PROP(vc_report_code), KW_PROP(c_invest_type), KW_PROP(c_entrust_direction), KW_PROP(l_entrust_amount),
              KW_PROP(c_price_type), KW_PROP(en_entrust_price), KW_PROP(l_entrust_serial_no), KW_PROP(en_balance))
};

// One line of a combination model, kept in memory.
class TIN_COMBIMODELPARAM : public TInterfaceRecord {
public:
    int l_param_id = 0;
    QString vc_inter_code;
    // Has the same three members as TIN_COMBIMODELSTOCKUPDATE, yet the two are unrelated types and
    // need an explicit copy.
    double en_ratio = 0;
    KW_RECORD(TIN_COMBIMODELPARAM, KW_PROP(l_param_id), KW_PROP(vc_inter_code), KW_PROP(en_ratio))
};

// One security's weight of a template as the weight services take it (fraction of 1).
class TIN_COMBIMODELSTOCKUPDATE : public TInterfaceRecord {
public:
    int l_param_id = 0;
    QString vc_inter_code;
    // Five percent is 0.05; a 5 taken from a percent column would mean five times the whole.
    // Divide by 100 before filling it.
    double en_ratio = 0;
    KW_RECORD(TIN_COMBIMODELSTOCKUPDATE, KW_PROP(l_param_id), KW_PROP(vc_inter_code), KW_PROP(en_ratio))
};

// One IPO allocation line, kept in memory.
class TIPO_RATIO : public TInterfaceRecord {
public:
    int l_asset_id = 0;
    QString vc_inter_code;
    double d_enable_amount = 0;
    double d_enable_balance = 0;
    double d_encur_amount = 0;
    double d_en_amount = 0;
    KW_RECORD(TIPO_RATIO, KW_PROP(l_asset_id), KW_PROP(vc_inter_code), KW_PROP(d_enable_amount), KW_PROP(d_enable_balance),
              KW_PROP(d_encur_amount), KW_PROP(d_en_amount))
};

// Combination instruction parameters ("svc_combinsprm"): the request (c_oper_type "1" add, "2"
// modify, "3" delete) and a row of TCOMBIINSTRPARAMSETS under the same names; the account list
// and the price rules are long texts.
class TCOMBIINSTRPARAMSETS : public TInterfaceRecord {
public:
    QString c_oper_type;
    int l_param_no = 0;
    QString vc_param_name;
    QString c_default_param;
    // A list in one text, declared as "String2000" below. Longer lists go past the declared
    // length, so the size has to be watched where the text is put together.
    QString vc_funds_id;
    QString c_all_funds;
    QString vc_layer_one;
    QString vc_layer_two;
    QString c_default_expand;
    QString c_use_model;
    QString vc_model_no;
    QString vc_model_value;
    QString c_buy_notholdstock;
    QString c_sale_holdstock;
    int l_trade_no = 0;
    int l_operator_no = 0;
    int l_company_no = 0;
    QString vc_memo;
    QString c_param_type;
    QString vc_prices_set;
    // The spelling is that of the service field and of the table column, so it has to stay as it
    // is in queries and in the descriptor table.
    QString c_need_comfirm;
    QString c_success_hint;
    QString c_sale_skip_stop;
    QString c_sale_use_sktype;
    QString vc_use_stocktypes;
    int l_price_strategy = 0;
    // Each text has a declared length here: 10 for codes and flags, 50 for names, layers, models
    // and stock types, 200 for the memo and 2000 for the two long ones. The numbers use plain
    // KW_PROP. A longer input field in a dialog needs its length compared with this list.
    KW_RECORD(TCOMBIINSTRPARAMSETS, KW_PROP_TYPE(c_oper_type, "String10"), KW_PROP(l_param_no),
              KW_PROP_TYPE(vc_param_name, "String50"), KW_PROP_TYPE(c_default_param, "String10"),
              KW_PROP_TYPE(vc_funds_id, "String2000"), KW_PROP_TYPE(c_all_funds, "String10"),
              KW_PROP_TYPE(vc_layer_one, "String50"), KW_PROP_TYPE(vc_layer_two, "String50"),
              KW_PROP_TYPE(c_default_expand, "String10"), KW_PROP_TYPE(c_use_model, "String10"),
              KW_PROP_TYPE(vc_model_no, "String50"), KW_PROP_TYPE(vc_model_value, "String50"),
              KW_PROP_TYPE(c_buy_notholdstock, "String10"), KW_PROP_TYPE(c_sale_holdstock, "String10"), KW_PROP(l_trade_no),
              KW_PROP(l_operator_no), KW_PROP(l_company_no), KW_PROP_TYPE(vc_memo, "String200"),
              KW_PROP_TYPE(c_param_type, "String10"), KW_PROP_TYPE(vc_prices_set, "String2000"),
              KW_PROP_TYPE(c_need_comfirm, "String10"), KW_PROP_TYPE(c_success_hint, "String10"),
              KW_PROP_TYPE(c_sale_skip_stop, "String10"), KW_PROP_TYPE(c_sale_use_sktype, "String10"),
              KW_PROP_TYPE(vc_use_stocktypes, "String50"), KW_PROP(l_price_strategy))
};

// The answer of "svc_combinsprm"; l_daily_instruction_no carries the number of the set written.
class TOUT_COMBINSPRM : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    // Has nothing to do with a daily instruction on this service. After an add, read the number of
    // the new parameter set from here; it corresponds to l_param_no of the request.
    int l_daily_instruction_no = 0;
    KW_RECORD(TOUT_COMBINSPRM, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_daily_instruction_no))
};

// One security of a class pool import ("svc_classpoolimp"); the service takes
// en_adjust_ratio as an integer and c_price as a float.
class TCLASSPOOLIMP : public TInterfaceRecord {
public:
    int l_param_id = 0;
    QString vc_inter_code;
    double en_ratio = 0;
    // Assigning a fractional ratio cuts it off: 1.5 is stored as 1 and 0.5 as 0. The en_ratio
    // above keeps fractions, so the two need different handling.
    int en_adjust_ratio = 0;
    int l_date = 0;
    QString c_adjust_flag;
    int l_adjust_date = 0;
    QString c_stop_flag;
    QString c_action;
    QString c_entrust_direction;
    // The capital letter is part of the name, as in en_Balance and c_PriceType below. A search for
    // l_amount in the descriptor table is a search for a different text.
    int l_Amount = 0;
    // A number, while c_PriceType beside it is a text. The c_ prefix does not tell the type in
    // this record.
    double c_price = 0;
    QString c_PriceType;
    QString c_market_no;
    double en_Balance = 0;
    KW_RECORD(TCLASSPOOLIMP, KW_PROP(l_param_id), KW_PROP(vc_inter_code), KW_PROP(en_ratio), KW_PROP(en_adjust_ratio),
              KW_PROP(l_date), KW_PROP(c_adjust_flag), KW_PROP(l_adjust_date), KW_PROP(c_stop_flag), KW_PROP(c_action),
              KW_PROP(c_entrust_direction), KW_PROP(l_Amount), KW_PROP(c_price), KW_PROP(c_PriceType), KW_PROP(c_market_no),
              KW_PROP(en_Balance))
};

// A trading strategy ("svc_strategys").
class TSTRATEGYS : public TInterfaceRecord {
public:
    QString c_oper_type;
    // The fund, trade and split records below carry a member of the same name, which ties their
    // rows to a strategy. For a strategy just added the id is known only from the answer,
    // TOUT_STRATEGYS. The separate l_strategy_no is a different member and no substitute.
    int l_strategy_id = 0;
    QString vc_strategy_name;
    QString c_strategy_type;
    QString vc_memo;
    int l_coperator_no = 0;
    int l_moperator_no = 0;
    int l_company_no = 0;
    int l_strategy_no = 0;
    QString c_action;
    QString c_effect_type;
    KW_RECORD(TSTRATEGYS, KW_PROP(c_oper_type), KW_PROP(l_strategy_id), KW_PROP(vc_strategy_name), KW_PROP(c_strategy_type),
              KW_PROP(vc_memo), KW_PROP(l_coperator_no), KW_PROP(l_moperator_no), KW_PROP(l_company_no),
              KW_PROP(l_strategy_no), KW_PROP(c_action), KW_PROP(c_effect_type))
};

// A fund's weight in a strategy ("svc_strategys").
class TFUNDSTRATEGY : public TInterfaceRecord {
public:
    int l_fundstr_id = 0;
    int l_strategy_id = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    double en_normal_weight = 0;
    double en_real_weight = 0;
    KW_RECORD(TFUNDSTRATEGY, KW_PROP(l_fundstr_id), KW_PROP(l_strategy_id), KW_PROP(l_fund_id), KW_PROP(l_asset_id),
              KW_PROP(en_normal_weight), KW_PROP(en_real_weight))
};

// How a strategy trades ("svc_strategys").
class TTRADESTRATEGY : public TInterfaceRecord {
public:
    int l_tradestr_id = 0;
    int l_strategy_id = 0;
    QString vc_amount_mode;
    QString vc_price_mode;
    QString vc_amount_distru;
    double en_amount_max = 0;
    QString vc_amount_hangqin;
    QString vc_price_shanghai;
    QString vc_price_shenzhen;
    QString vc_price_hangqin;
    // The same name is the first member of TTSPLITAMTSTRATEGY, so a trade row can point to its
    // split row. A 0 here is the unset value.
    int l_splamtstr_id = 0;
    int l_modelfund_id = 0;
    double en_modelfund_value = 0;
    KW_RECORD(TTRADESTRATEGY, KW_PROP(l_tradestr_id), KW_PROP(l_strategy_id), KW_PROP(vc_amount_mode),
              KW_PROP(vc_price_mode), KW_PROP(vc_amount_distru), KW_PROP(en_amount_max), KW_PROP(vc_amount_hangqin),
              KW_PROP(vc_price_shanghai), KW_PROP(vc_price_shenzhen), KW_PROP(vc_price_hangqin), KW_PROP(l_splamtstr_id),
              KW_PROP(l_modelfund_id), KW_PROP(en_modelfund_value))
};

// How a strategy splits amounts ("svc_strategys").
class TTSPLITAMTSTRATEGY : public TInterfaceRecord {
public:
    int l_splamtstr_id = 0;
    int l_strategy_id = 0;
    QString c_splittype;
    QString c_fairsplit;
    // The texts and numbers of this record come in pairs with the same ending, such as c_fairsplit
    // with en_fairsplit and c_gpsplit with en_gpsplit. Only c_splittype has no number. Set both
    // halves of a pair together, since a fresh number is 0 and its text is empty.
    double en_fairsplit = 0;
    QString c_gpsplit;
    double en_gpsplit = 0;
    QString c_zqsplit;
    double en_zqsplit = 0;
    QString c_jjsplit;
    double en_jjsplit = 0;
    QString c_qzsplit;
    double en_qzsplit = 0;
    KW_RECORD(TTSPLITAMTSTRATEGY, KW_PROP(l_splamtstr_id), KW_PROP(l_strategy_id), KW_PROP(c_splittype),
              KW_PROP(c_fairsplit), KW_PROP(en_fairsplit), KW_PROP(c_gpsplit), KW_PROP(en_gpsplit), KW_PROP(c_zqsplit),
              KW_PROP(en_zqsplit), KW_PROP(c_jjsplit), KW_PROP(en_jjsplit), KW_PROP(c_qzsplit), KW_PROP(en_qzsplit))
};

// The answer of "svc_strategys": l_daily_instruction_no carries the id of an added strategy.
class TOUT_STRATEGYS : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    // Borrowed for another purpose, as in TOUT_COMBINSPRM: read it as a strategy id, to be used as
    // l_strategy_id, and do not look it up among the instructions.
    int l_daily_instruction_no = 0;
    KW_RECORD(TOUT_STRATEGYS, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"), KW_PROP(l_daily_instruction_no))
};

// The batch cancel ("svc_wdcombi"): one row per entrust or batch to cancel.
class TIN_MULTIENTR_CANCEL : public TInterfaceRecord {
public:
    QString c_launch_flag;
    int l_serial_no = 0;  // the entrust or batch to cancel
    int l_operator_no = 0;
    QString vc_mac;
    QString vc_ip_address;
    KW_RECORD(TIN_MULTIENTR_CANCEL, KW_PROP(c_launch_flag), KW_PROP(l_serial_no), KW_PROP(l_operator_no), KW_PROP(vc_mac),
              KW_PROP(vc_ip_address))
};

// One reply row of the batch cancel; ErrCode 0 is cancelled.
class TOUT_MULTIENTR_CANCEL : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    // Always an entrust, while the l_serial_no of the request may name a batch. Cancelling one
    // batch can thus bring back rows whose serials were not in the request, so do not match the
    // rows by that number alone.
    int l_entrust_serial_no = 0;
    QString vc_inter_code;
    // Shortened on this answer; the entrust records call their direction c_entrust_direction. Code
    // that copies fields by equal names would leave it empty.
    QString c_entrust_dir;
    int l_asset_id = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    int l_cancel_amount = 0;
    KW_RECORD(TOUT_MULTIENTR_CANCEL, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_entrust_serial_no), KW_PROP(vc_inter_code),
              KW_PROP(c_entrust_dir), KW_PROP(l_asset_id), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(l_cancel_amount))
};

// One line of a multi-account or instruction-driven batch. It owns its entrust, so it is no
// interface record: the converter cannot be handed one.
class TMULTIENTRUST {
public:
    // As with the futures line, the entrust exists from construction on, so SingleEntrObj can be
    // used right away.
    TMULTIENTRUST() : SingleEntrObj(std::make_unique<TIN_SINGLE_ENTRUST>()) { }
    // Owned by the line and destroyed with it. To move the entrust into a
    // TDynArrayTIN_SINGLE_ENTRUST, whose elements are the same pointer type, use std::move; the
    // line then holds null and must not be read. Elements that a resize adds to that array are
    // null too, since only this constructor allocates.
    std::unique_ptr<TIN_SINGLE_ENTRUST> SingleEntrObj;
    // Local to the line like RandomNum, and not in the table of TIN_SINGLE_ENTRUST. Changing it
    // does not alter en_entrust_price, the price that belongs to the entrust.
    double en_instr_price = 0;
    int RandomNum = 0;
};

using TDynArrayTIN_SINGLE_ENTRUST = std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>;

}  // namespace orders

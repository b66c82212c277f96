/*
 * Seeds a demo database with linked rows for the interbank tests by running a fixed list of SQL
 * statements through the fixture. The bond and its property row come first, then the rights of the
 * combination and the fund, then the instruction with its stock line, and last the deal that
 * refers to them. Dates are taken from the machine's local clock when the statements run, so the
 * rows belong to the current day.
 */
#pragma once
// What the interbank model's suites add to the demo desk: a third pledgeable bond (24国开10 at
// 中债登); the administrator's bond buy 950201 in 利率债组合 (which then trades bonds too),
// dispensed to zhangwei, undealt; zhangwei's deal 9601 of 4,000 pieces on it, entered for review.

#include "testing/backoffice_fixture.h"

#include <QString>

// The figures agree with one another and should be changed together. The instruction is for 10,000
// pieces at 99.50, which gives 995,000. The deal's full price is 99.50 + 2.12 = 101.62, so 4,000
// pieces settle at 406,480, with a net 398,000 and a face value of 400,000.
inline void AddInterbankDeals(testing_support::BackOfficeFixture& bo)
{
    // Running the list twice on one database adds nothing: the inserts skip rows whose key exists,
    // and each update tests the old value first, so market '5' is not appended again. A row
    // already there under the same key keeps its own values. The deal finds its instruction by
    // 950201, change index 1 and stock serial 1, so these must match in the three rows.
    const char* const statements[] = {
        R"SQL(INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, l_repo_days, l_date) VALUES
  ('240210IB', '240210', '24国开10', '5', '2', '24GK10', 1, 99.60, 100, 20240601, '1', '3', 1, 'CNY', 99.55, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)))SQL",
        R"SQL(INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, c_trustee) VALUES
  ('240210IB', 0.0221, 20240601, 20310601, '1', 1, '1', '1', 1.0500, '1', '1'))SQL",
        R"SQL(UPDATE tcombi SET vc_entrust_directions = '1,2,3,4' WHERE l_combi_id = 121 AND vc_entrust_directions = '1,2')SQL",
        R"SQL(UPDATE tfundinfo SET vc_market_list = vc_market_list || '5' WHERE l_fund_id = 1 AND instr(vc_market_list, '5') = 0)SQL",
        R"SQL(INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_direct_instead_operator, l_begin_date,
  l_end_date, vc_summary, l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date,
  l_direct_time, c_entrust_execute_status, c_deal_execute_status, l_trade_rival_no, l_hg_days, l_settle_speed,
  c_first_settle_type, c_instruction_level, c_price_control_type, l_batch_serial_no) VALUES
  (950201, 1, 1, 121, '1', '1', '2', 1, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '国债配置', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   101500, 2, '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101500, '1', '1', 1, 0, 0, '3', '0', '1', 0))SQL",
        R"SQL(INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date,
  c_invest_type, l_settle_speed, c_first_settle_type, l_first_settle_date, en_fact_price, en_interest, en_profit_ratio,
  l_stock_serial_no, vc_rivaltrader_name, l_rivalaccount_no, c_trade_type, c_clear_type) VALUES
  (950201, 1, 1, 121, 12, '240001IB', '5', '3', '1', 10000, 99.50, 995000, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '1', 0, '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 99.50, 2.12, 0.0231, 1, '王敏', '0', '1', '1'))SQL",
        R"SQL(INSERT OR IGNORE INTO tcheckbankrealdeal (l_serial_no, l_date, L_TIME, VC_DEAL_NO, L_DAILY_INSTRUCTION_NO, L_FUND_ID,
  L_BASECOMBI_ID, C_INVEST_TYPE, C_ENTRUST_DIRECTION, VC_INTER_CODE, EN_BALANCE, L_STOCK_SERIAL_NO,
  EN_FIRST_SETTLE_INTEREST, EN_FIRST_NET_PRICE, EN_FIRST_FULL_PRICE, EN_FIRST_CLEAR_BALANCE, EN_SECOND_MATURE_YIELD,
  L_FIRST_SETTLE_DATE, L_SETTLE_SPEED, L_TRADE_RIVAL_NO, C_FIRST_SETTLE_TYPE, C_SECOND_SETTLE_TYPE, C_BUSIN_CLASS,
  VC_REMARK, L_INDEX_DAILY_MODIFY, L_INPUT_OPERATOR, c_clear_type, C_CHECK_STATUS, en_first_net_balance,
  vc_rivaltrader_name, l_rivalaccount_no) VALUES
  (9601, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 103000, 'TARN0201', 950201, 1, 121, '1', '3',
   '240001IB', 400000, 1, 2.12, 99.50, 101.62, 406480, 0.0231, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   0, 1, '3', ' ', '2', '首笔', 1, 2, '1', '1', 398000, '王敏', '0'))SQL",
    };
    // Each entry is a single statement and is run on its own, in list order. The literals hold
    // Chinese text, hence the explicit UTF-8 conversion.
    for (const char* s : statements)
        bo.exec(QString::fromUtf8(s));
}

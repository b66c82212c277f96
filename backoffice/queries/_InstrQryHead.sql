-- The instruction query's columns of a version (included by its list queries, never asked for
-- by name): the instruction's own columns from t, its securities' figures from t2 and the fund's
-- assets v. The including query gives t, t2 and v.
select t.l_date, t.l_end_date, t.l_daily_instruction_no, t.l_batch_serial_no, t.l_index_daily_modify,
       t.c_instruction_status, t.c_entrust_execute_status, t.c_deal_execute_status, t.l_modify_date, t.vc_broker_no,
       t.C_DISPENSE_STATUS, t.l_direct_date, t.l_direct_time, t.l_direct_operator, t.l_begin_time, t.l_end_time,
       t.l_operator_no, t.l_modify_time, t.l_cancel_time, t.vc_summary, t.vc_modify_reason, t.vc_cancel_reason,
       t.c_instruction_type, t.c_nextday_trade, t.c_busin_class, t.l_hg_days, t.l_trade_rival_no,
       t.l_modify_operator, t.l_cancel_operator, t.l_limit_operator, t.c_approve_status, t.l_approve_operator,
       t.l_approve_date, t.l_approve_time,
       t2.vc_inter_code, t2.vc_report_code, t2.vc_stock_name, t2.c_market_no, t2.vc_currency_no,
       t2.vc_local_currency_no, t2.vc_country_no, t2.c_entrust_direction, t2.c_price_type, t2.l_fund_id,
       t2.l_basecombi_id, t2.en_price1, t2.l_amount, t2.en_balance,
       nvl(t2.l_total_entrust_amount, 0) l_total_entrust_amount, nvl(t2.l_total_deal_amount, 0) l_total_deal_amount,
       t2.en_totalentrust_balance, t2.en_totaldeal_balance, t2.en_balance1, t2.en_avg_price,
       nvl(t2.l_amount - t2.l_total_entrust_amount, 0) undoentrustamount,
       nvl(t2.l_amount - t2.l_total_deal_amount, 0) undodealamount,
       decode(t2.l_amount, 0, 0, t2.l_total_deal_amount / t2.l_amount) EN_TOTALDEAL_RATIO,
       decode(t2.l_amount, 0, 0, t2.l_total_entrust_amount / t2.l_amount) EN_TOTALENTRUST_RATIO,
       t2.en_profit_ratio, t2.c_yield_ratio_type, t2.l_settle_speed, t2.c_first_settle_type, t2.c_second_settle_type,
       t2.l_first_settle_date, t2.l_second_settle_date, t2.c_invest_type, t2.c_exceed_flag, t2.c_fund_bonus_type,
       t2.vc_issuer_name, t2.en_fullprice, t2.en_fullbalance,
       case when v.en_fund_asset > 0 then 100 * t2.en_balance / v.en_fund_asset else 0 end balanceDivFund,
       case when v.en_fund_asset > 0 then 100 * t2.en_totaldeal_balance / v.en_fund_asset else 0 end DealDivFund

-- Credit lending on "银行间交易": zhangwei's seven-day borrowing of 1 亿元 from 南湖农村商业银行
-- (rival 2) with the company's limit and fund 1's tighter one (0.5 亿元 to borrow), an
-- expired limit of fund 1 for 远帆证券 (rival 3), the counterparties' ratings, and reviews of
-- credit lending by a second operator (60037 names "Z").
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_instruction_no, l_hg_days, c_instruction_level,
  c_stock_target_type, c_branch_deal_status)
  SELECT 958101, 1, 1, 121, '1', '1', 'Z', 1, d.t, d.t, '七天拆入一亿', d.t, 101500, 2, '2', '2', d.t, 101500, '1', '1',
         0, 7, '1', '1', '0'
    FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t) d;

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no, l_fund_id,
  l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1,
  en_balance, c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, l_settle_speed, c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date,
  l_trade_rival_no, c_clear_type, en_interest, en_fact_price, en_fullprice, en_profit_ratio, c_amount_balance_flag,
  c_risk_influence_flag)
  SELECT 958101, 1, 1, 1, 121, 12, 'IBO007', '5', '5', '1', 1000000, 2.0, 100000000, '1', '1', '1', d.t, d.t, d.t,
         '1', 0, '0', d.t, '0', d.w, 2, '1', 0, 2.0, 2.0, 0, '1', '1'
    FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t,
                 CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 days') AS INTEGER) w) d;

INSERT OR IGNORE INTO tbankquota (l_fund_id, l_traderival_no, c_busin_class, en_buy_quota, en_sale_quota,
  en_netquota_lower_limit, en_netquota_up_limit, l_credit_limit) VALUES
  (-1, 2, 'Z', 300000000, 200000000, NULL, 250000000, 0),
  (1, 2, 'Z', 50000000, 100000000, NULL, NULL, CAST(strftime('%Y%m%d', 'now', 'localtime', '+90 days') AS INTEGER)),
  (-1, 3, 'Z', 100000000, 100000000, -50000000, 50000000, 0),
  (1, 3, 'Z', 80000000, 80000000, NULL, NULL, 20240630);

-- The internal rating is a key of dictionary 110001 ("AA+"), the other two of 110000 ("2").
UPDATE ttraderival SET c_outer_appraise = '1', c_inside_appraise = 'AA+', c_appraise = '2' WHERE l_rival_id = 2;
UPDATE ttraderival SET c_outer_appraise = '3', c_inside_appraise = 'AA', c_appraise = '3' WHERE l_rival_id = 3;

UPDATE tsysparameter SET vc_value = vc_value || 'Z' WHERE l_serial_no = 60037 AND instr(vc_value, 'Z') = 0;

-- The lending codes trade in whole millions both ways: the cache takes the borrowing unit
-- from the hand.
UPDATE tstockinfo SET l_amount_per_hand = l_sell_unit WHERE vc_inter_code IN ('IBO001', 'IBO007', 'IBO014');

-- The pledged-repo inquiry chenjie gave for 稳健增长-利率债组合 (7 days, T+0, 147万, two bonds to
-- pledge), dispensed to lina, whose result with 东江银行 waits to be taken over in "质押式回购";
-- an instruction from a result may change speed and dates, the rate and the pledged bonds (10119).
CREATE TEMP TABLE ri_day AS SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t,
  CAST(strftime('%Y%m%d', 'now', 'localtime', '+3 days') AS INTEGER) n,
  (SELECT min(l_date) FROM TMarketTradeDay WHERE vc_tradeday_type = '00' AND c_trade_flag = '1'
      AND l_date >= CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 days') AS INTEGER)) m;

INSERT OR IGNORE INTO tbankinquire (l_inquire_id, l_modify_index, l_date, l_fund_id, l_basecombi_id, vc_inter_code,
  c_entrust_direction, c_busin_class, c_inquire_status, c_execute_status, l_execute_operator, l_valid_date,
  l_inquire_amount, en_inquire_balance, en_price, en_ratio, l_hg_days1, l_hg_days2, l_settle_speed, l_left_term,
  c_left_term_unit, vc_other_condition, c_dispense_status, c_approve_status, l_operator_no, l_direct_operator,
  l_direct_date, l_direct_time, l_dispense_operator, l_dispense_date, l_dispense_time, l_execute_date, l_execute_time,
  l_modify_operator, l_modify_time, l_cancel_operator, l_cancel_time, c_lock_flag, vc_mixed_type)
  SELECT 958009, 1, t, 1, 121, 'R007IB', '5', 'T', '1', '1', 3, n, 0, 1470000, 2.0, 0, 7, 7, '0', 0, '', '押两只国债',
         '2', '2', 3, 5, t, 90500, 5, t, 90600, 0, 0, 0, 0, 0, 0, '0', '2' FROM ri_day;

INSERT OR IGNORE INTO tbankinquirehgmortagage (l_date, l_inquire_id, l_modify_index, l_fund_id, l_basecombi_id,
  c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount)
  SELECT t, 958009, 1, 1, 121, '1', '240001IB', 0.98, 10000 FROM ri_day UNION ALL
  SELECT t, 958009, 1, 1, 121, '1', '259901IB', 0.98, 5000 FROM ri_day;

INSERT OR IGNORE INTO tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_trade_date, l_fund_id,
  l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, en_profit_ratio, l_amount, en_balance, l_rival_no,
  l_liquidate_speed, c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date, l_hg_days,
  c_status, vc_summary, c_price_control_type, l_inquire_operator, l_inquire_time, vc_rival_operator)
  SELECT 958105, 958009, t, t, 1, 121, 'R007IB', '5', 2.05, 0, 0, 1470000, 1, 0, '3', t, '3', m, 7, '1',
         '七天质押', '1', 3, 101500, '陈立' FROM ri_day;
INSERT OR IGNORE INTO tbankinquireresulthgmortagage (l_date, l_inquire_result_id, l_fund_id, l_basecombi_id,
  c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount)
  SELECT t, 958105, 1, 121, '1', '240001IB', 0.98, 10000 FROM ri_day UNION ALL
  SELECT t, 958105, 1, 121, '1', '259901IB', 0.98, 5000 FROM ri_day;

UPDATE tsysparameter SET vc_value = '1,2,4' WHERE l_serial_no = 10119 AND vc_value = '';

DROP TABLE ri_day;

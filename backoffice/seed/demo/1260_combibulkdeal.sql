-- zhangwei's dispensed instructions for "组合交易" besides the limit-price buys 910001 and 910002:
-- a sell of his holding of 浦发银行 (912491), a buy of 海尔智家, suspended today (912492), and a
-- market-price buy of 中信证券 (912493).
UPDATE tstockinfo SET c_stop_flag = '1' WHERE vc_inter_code = '600690SS';

INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, l_batch_serial_no, c_dispense_status, c_approve_status) VALUES
  (912491, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '减持浦发银行',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, 2, 92491, '2', '2'),
  (912492, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '配置海尔智家',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91100, 2, 92492, '2', '2'),
  (912493, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '市价增持中信证券',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91200, 2, 92493, '2', '2');

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, en_interest) VALUES
  (912491, 1, 1, 111, 11, '600000SS', '1', '2', '1', 3000, 7.80, 23400, 0, 0, 0, 0, 0, 0, '1', '1', 0),
  (912492, 1, 1, 111, 11, '600690SS', '1', '1', '1', 1000, 26.35, 26350, 0, 0, 0, 0, 0, 0, '1', '1', 0),
  (912493, 1, 1, 111, 11, '600030SS', '1', '1', '5', 2000, 21.45, 42900, 0, 0, 0, 0, 0, 0, '1', '1', 0);

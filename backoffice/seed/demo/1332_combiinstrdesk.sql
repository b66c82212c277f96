-- What chenjie (5) finds under way and in which states on "组合指令" over his dividend account
-- (5): his open buy instruction of 2,000 600000 for unit 52, neither approved nor dispensed yet
-- (so only his own desks list it), and his own open sale of 1,000 of unit 53's 600000 outside
-- instructions, not reported yet (so the simulated market leaves it alone); unit 54 holds
-- 中国神华, suspended today at its upper limit, and unit 52 伊利股份 at its upper limit. The
-- units' stock columns carry the new holdings at their last prices.
UPDATE tstockinfo SET en_last_price = en_uplimited_price WHERE vc_inter_code IN ('601088SS', '600887SS');
UPDATE tstockinfo SET c_stop_flag = '1' WHERE vc_inter_code = '601088SS';

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (9420, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 54, 541, '601088SS', '1', '601088', 'B880100005',
   '23560', '1', '1', '0', 5000, 5000, 5000, 199000, 199000),
  (9421, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 52, 521, '600887SS', '1', '600887', 'B880100005',
   '23560', '1', '1', '0', 10000, 10000, 10000, 279000, 279000);

UPDATE tassetday SET en_stock_asset = en_stock_asset + 5000 * (SELECT en_last_price FROM tstockinfo WHERE vc_inter_code = '601088SS')
 WHERE l_fund_id = 5 AND l_asset_id = 54;
UPDATE tassetday SET en_stock_asset = en_stock_asset + 10000 * (SELECT en_last_price FROM tstockinfo WHERE vc_inter_code = '600887SS')
 WHERE l_fund_id = 5 AND l_asset_id = 52;

INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, l_batch_serial_no, c_dispense_status, c_approve_status) VALUES
  (913321, 1, 5, 521, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '红利二号增持浦发银行',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91300, 0, 93321, '1', '0');

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, en_interest) VALUES
  (913321, 1, 5, 521, 52, '600000SS', '1', '1', '1', 2000, 7.85, 15700, 0, 0, 0, 0, 0, 0, '1', '1', 0);

INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, vc_inter_code,
  c_market_no, vc_report_code, vc_stockholder_id, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount,
  en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag) VALUES
  (13321, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 13321, 1332, 5, 5, 53, 531, 0, 0,
   '600000SS', '1', '600000', 'B880100005', '2', '0', 7.85, 1000, 7850.0, 0, 0, 0, '2', '1');

-- The deal windows under "交易管理": "1631" 大宗交易 and "1632" 固定收益, right "1" 确认复核
-- (the review tab when 60037 names the class): zhangwei without it, lina and the
-- administrator with it.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1631', '大宗交易', '1000', '1', 'querydesk.dll', 'BulkTradeDeal', '1631', '', '', 'menu1631', '0', '大宗交易',
   '0', '0', 11),
  ('1632', '固定收益', '1000', '1', 'querydesk.dll', 'FixedIncomeDeal', '1632', '', '', 'menu1632', '0', '固定收益',
   '0', '0', 12);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1631', '1', '确认复核'), ('1632', '1', '确认复核');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (2, '1631', ''), (3, '1631', '1'), (1, '1631', '1'), (2, '1632', ''), (3, '1632', '1'), (1, '1632', '1');

-- The money side of the repo directions, which move no position of their own.
UPDATE tentrustdirection SET c_fund_direction = '1' WHERE c_entrust_direction = '5';
UPDATE tentrustdirection SET c_fund_direction = '2' WHERE c_entrust_direction IN ('1', '3', '6');

-- The securities of the lines are listed today.
UPDATE tstockinfo SET l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
 WHERE vc_inter_code IN ('600036SS', '600000SS', '000001SZ', '019703SS', '101788SZ');

-- zhangwei's bulk-trade lines (class "E", fund 1, 利率债组合), issued by the administrator,
-- dispensed and approved:
-- 930001 paused, at the market price; 930002 modified; 930003 entrusted, partly dealt;
-- 930004 done; 930005 cancelled. Engaged numbers and counterparty seats on each.
-- His fixed-income lines (class "I"): 930101 open, 930102 paused and partly dealt, 930103 done.
CREATE TEMP TABLE dc_line AS SELECT * FROM (VALUES
  (930001, 'E', '4', '1', '1', '600036SS', '1', '1', 0.0, 50000, 1675000, 0, 0, 'YD0001', '23561'),
  (930002, 'E', '2', '1', '1', '600000SS', '1', '2', 7.8500, 200000, 1570000, 0, 0, 'YD0002', '23562'),
  (930003, 'E', '1', '3', '2', '000001SZ', '2', '1', 10.8500, 100000, 1085000, 100000, 40000, 'YD0003', '236701'),
  (930004, 'E', '1', '3', '3', '600036SS', '1', '2', 33.6000, 30000, 1008000, 30000, 30000, 'YD0004', '23563'),
  (930005, 'E', '3', '1', '1', '000001SZ', '2', '2', 10.9000, 80000, 872000, 0, 0, 'YD0005', '236702'),
  (930101, 'I', '1', '1', '1', '019703SS', '1', '3', 100.520, 5000, 502600, 0, 0, '', ''),
  (930102, 'I', '4', '2', '2', '019703SS', '1', '4', 100.600, 3000, 301800, 3000, 1000, '', ''),
  (930103, 'I', '1', '3', '3', '019703SS', '1', '3', 100.480, 2000, 200960, 2000, 2000, '', ''));
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_begin_time, l_end_time, c_instruction_level, c_target_type,
  en_target_value, l_trade_rival_no, c_lock_flag)
  SELECT l.column1, 1, 1, 121, '1', l.column3, l.column2, 1, d, d, '大宗及固收', d, 90000 + l.column1 % 100 * 100, 2,
         '2', CASE WHEN l.column1 % 2 = 0 THEN '3' ELSE '2' END, d, 90000 + l.column1 % 100 * 100, l.column4,
         l.column5, 93000, 150000, '1', '1', l.column10, 0, '0'
    FROM dc_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, c_amount_balance_flag, l_settle_speed, vc_engaged_no, vc_rival_seat)
  SELECT l.column1, 1, 1, 121, 12, l.column6, l.column7, l.column8, '1', l.column10, l.column9, l.column11,
         l.column12, l.column12 * l.column9, l.column13, l.column13 * l.column9, l.column4, l.column5, l.column3,
         d, d, d, '1', '0', 1, l.column14, l.column15
    FROM dc_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
DROP TABLE dc_line;

-- Yesterday's bulk-trade line of zhangwei, done, in the history tables.
INSERT OR IGNORE INTO thisinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_begin_time, l_end_time, c_instruction_level, c_target_type,
  en_target_value)
  SELECT 930009, 1, 1, 121, '1', '1', 'E', 1, y, y, '昨日大宗交易', y, 100000, 2, '2', '2', y, 100000, '3', '3', 93000,
         150000, '1', '1', 20000
    FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER) y);
INSERT OR IGNORE INTO thisinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_end_date, c_amount_balance_flag,
  l_settle_speed, vc_engaged_no, vc_rival_seat)
  SELECT 930009, 1, 1, 121, 12, '600036SS', '1', '1', '1', 20000, 33.4000, 668000, 20000, 668000, 20000, 668000, '3',
         '3', '1', y, y, '0', 1, 'YD0009', '23561'
    FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER) y);

-- "期货异常交易监控" (1816) of the futures queries, for the administrator, lina and wangfang, with
-- lina's abnormal trading of today on IC2701: a self-deal of two lots (bought and sold at one
-- price in one second), four withdrawn entrusts (one of 300 lots) and the four lots opened.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1816', '期货异常交易监控', '1810', '1', 'futuresdeal.dll', 'QueryFutureException', '1816', '', '', 'menu1814', '0',
   '期货异常交易监控', '0', '0', 4);

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1816', ''), (3, '1816', ''), (4, '1810', ''), (4, '1816', '');

-- Placed from the quick entry ("G"): the desks' own views leave them out.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type) VALUES
  (9871, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93100, 9871, 2380, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'V', '0', 5861.0, 2, 11722.0, 2, 2344400.0, 0, '7', 'G', 'a'),
  (9872, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93100, 9872, 2381, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'X', '0', 5861.0, 2, 11722.0, 2, 2344400.0, 0, '7', 'G', 'a'),
  (9873, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 9873, 2382, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'V', '0', 5850.0, 1, 5850.0, 0, 0, 1, '9', 'G', 'a'),
  (9874, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93600, 9874, 2383, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'V', '0', 5850.0, 1, 5850.0, 0, 0, 1, '9', 'G', 'a'),
  (9875, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93700, 9875, 2384, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'X', '0', 5870.0, 1, 5870.0, 0, 0, 1, '9', 'G', 'a'),
  (9876, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93800, 9876, 2385, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'X', '0', 5870.0, 300, 1761000.0, 0, 0, 300, '9', 'G', 'a');

INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_entrust_amount, c_valid) VALUES
  (9871, 3, 311, 'IC2701ZJ', 'V', 2, 5861.0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93105, 9871, 31,
   'G', 3, 2, '1'),
  (9872, 3, 311, 'IC2701ZJ', 'X', 2, 5861.0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93105, 9872, 31,
   'G', 3, 2, '1');

-- The IPO desk: the subscription direction "C" on the subscription code type 'a' of both
-- exchanges, at a fixed price, and two subscription codes (the second with no upper amount
-- published yet).
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES ('a', '新股申购', '1');

INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES ('C', '新股申购', '1', '1', '0', '1');

INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('1', 'a', 'C', '1', 1), ('2', 'a', 'C', '1', 1);

INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('1', 'C', '0', '限价'), ('2', 'C', '0', '限价');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, l_buy_unit, l_uplimited_amount, en_issue_price)
  VALUES
  ('732981SS', '732981', '华辰申购', '1', 'a', 'HCSG', 1000, 12.36, 1, 0, '1', 1000, 12000, 12.36),
  ('002981SZ', '002981', '朝阳申购', '2', 'a', 'ZYSG', 500, 8.20, 1, 0, '1', 500, 0, 8.20);

-- An IPO instruction of the manager for fund 1, dispensed to zhangwei over two units, at the
-- issue price.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_dispense_operator) VALUES
  (981095, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '华辰新股申购',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90500, 5, '2', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90500, '1', '1', 2);

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, l_asset_id, en_balance, c_price_type,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date) VALUES
  (981095, 1, 1, 111, '732981SS', '1', 'C', 3000, 12.36, 11, 37080, '1', '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231),
  (981095, 1, 1, 121, '732981SS', '1', 'C', 2000, 12.36, 12, 24720, '1', '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231);

-- Subscription prices move in cents.
INSERT OR IGNORE INTO tpriceinterval (c_market_no, c_stock_type, en_begin_price, en_end_price, en_price_step) VALUES
  ('1', 'a', 0, 0, 0.01), ('2', 'a', 0, 0, 0.01);

-- "申购/投票交易": zhangwei subscribes and votes ("1" IPO, "2" votes), lina subscribes.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5515', '申购/投票交易', '1000', '1', 'querydesk.dll', 'DoIpoVoteTrade', '', '', '', 'menu1001', '0', '申购/投票交易',
   '0', '0', 15);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (2, '5515', '12'), (3, '5515', '1');

-- The compact futures desk "期货精简交易" under "交易管理" for the administrator, lina and
-- zhangwei; its enhanced page needs right "1" of "期货交易" (5805), which lina holds and
-- zhangwei does not.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5810', '期货精简交易', '1000', '1', 'futuresdeal.dll', 'DoFuturesDealLite', '', '', '', 'menu5805', '0', '期货精简交易', '0',
   '0', 9);

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5810', ''), (2, '5810', ''), (3, '5810', '');

-- The commodity exchanges' sessions and a few of their contracts with ticks and quotes (the
-- feed quotes every listed security); Shanghai takes no market orders.
INSERT OR IGNORE INTO tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, l_first_begin_time, l_first_end_time,
  l_second_begin_time, l_second_end_time, l_third_begin_time, l_third_end_time, en_timezone, c_status, vc_country_no) VALUES
  ('3', '上期所', '00', 90000, 113000, 133000, 150000, 0, 0, 8, '1', 'CN'),
  ('4', '郑商所', '00', 90000, 113000, 133000, 150000, 0, 0, 8, '1', 'CN'),
  ('9', '大商所', '00', 90000, 113000, 133000, 150000, 0, 0, 8, '1', 'CN');

INSERT OR IGNORE INTO tfuturekind (c_market_no, vc_kind_code, vc_kind_name, en_multiple, c_status, l_kind_no) VALUES
  ('3', 'CU', '沪铜', 5, '1', 11), ('3', 'RB', '螺纹钢', 10, '1', 12), ('4', 'SR', '白糖', 10, '1', 13),
  ('9', 'M', '豆粕', 10, '1', 14);

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, l_buy_unit, l_sale_unit, en_uplimited_price,
  en_downlimited_price, en_ref_price) VALUES
  ('CU2703SQ', 'CU2703', '沪铜2703', '3', '0', 'HT', 1, 72300.0, 1, 20260316, '1', 1, 1, 77200.0, 67100.0, 72150.0),
  ('RB2705SQ', 'RB2705', '螺纹钢2705', '3', '0', 'LWG', 1, 3215.0, 1, 20260518, '1', 1, 1, 3438.0, 2992.0, 3210.0),
  ('SR705ZS', 'SR705', '白糖705', '4', '0', 'BT', 1, 5620.0, 1, 20260515, '1', 1, 1, 5956.0, 5284.0, 5620.0),
  ('M2705DS', 'M2705', '豆粕2705', '9', '0', 'DP', 1, 2890.0, 1, 20260515, '1', 1, 1, 3064.0, 2716.0, 2890.0);

INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, en_margin_ratio,
  l_last_trade_date, l_kind_no, l_date, c_status, c_market_order_flag, en_pre_settlement_price, en_ref_price) VALUES
  ('CU2703SQ', '3', 'CU', 5, 0.10, 20270315, 11, 0, '1', '0', 72150.0, 72150.0),
  ('RB2705SQ', '3', 'RB', 10, 0.09, 20270517, 12, 0, '1', '0', 3210.0, 3210.0),
  ('SR705ZS', '4', 'SR', 10, 0.07, 20270514, 13, 0, '1', '1', 5620.0, 5620.0),
  ('M2705DS', '9', 'M', 10, 0.08, 20270514, 14, 0, '1', '1', 2890.0, 2890.0);

INSERT OR IGNORE INTO tfuturepriceinterval (vc_kind_code, c_interval_class, vc_inter_code, en_price_step) VALUES
  ('CU', '0', '', 10), ('RB', '0', '', 1), ('SR', '0', '', 1), ('M', '0', '', 1);

-- lina's bond fund also trades in Shanghai: IF beside it, CU2703 long 3 lots, 2 of them from
-- earlier days. Her own quote list is the program folder's selectstock.ini.
UPDATE tfundinfo SET vc_market_list = vc_market_list || '3' WHERE l_fund_id = 3 AND instr(vc_market_list, '3') = 0;
INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('S880100003', '恒远安心债券', '3', 3, 31, '0018', '1');
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) VALUES
  (3, '3', 'S880100003', '0018', '1');
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (11201, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'CU2703SQ', '3', 'CU2703', 'S880100003',
   '0018', 'a', '1', '1', '0', 2, 3, 3, 1081500, 1081500);

-- zhangwei's growth fund trades in Shanghai with both its units; he works the horizontal desk.
UPDATE tfundinfo SET vc_market_list = vc_market_list || '3' WHERE l_fund_id = 7 AND instr(vc_market_list, '3') = 0;
INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('S880100007', '恒远成长先锋混合', '3', 7, 71, '0018', '1');
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) VALUES
  (7, '3', 'S880100007', '0018', '1');
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, 'FutureEntrsut_Param', 'chkStyleHorizontal', '1');

-- "固定收益指令" (1541) and "交易所大宗交易指令" (1540) under "指令管理" (5400): letters "1" the entry
-- tab, "2" the desk, "a" confirm, "b" risk trial; admin and chenjie hold all four. A platform
-- bond quoted clean with an option ahead and a pledge ratio, a bond of both the platform and the
-- exchange, and holdings of them in units 11 and 21.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1541', '固定收益指令', '5400', '1', 'instrdesk.dll', 'FixedIncomeInstruction', '1541', '', '', 'menu1001', '0',
   '固定收益指令', '0', '0', 20),
  ('1540', '交易所大宗交易指令', '5400', '1', 'instrdesk.dll', 'ExchangeBulkTrade', '1540', '', '', 'menu1001', '0',
   '交易所大宗交易指令', '0', '0', 21);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1541', '1', '固定收益指令下达'), ('1541', '2', '指令管理'), ('1541', 'a', '确定'), ('1541', 'b', '试算风险'),
  ('1540', '1', '大宗交易指令下达'), ('1540', '2', '指令管理'), ('1540', 'a', '确定'), ('1540', 'b', '试算风险');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1541', '12ab'), (5, '1541', '12ab'), (1, '1540', '12ab'), (5, '1540', '12ab');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40396, 'I', '固定收益平台', 6);

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, l_buy_unit,
  vc_currency_no, en_pre_close_price, en_yesterday_close_price, en_uplimited_price, en_downlimited_price,
  en_uplimited_check, en_downlimited_check, vc_mixed_type, vc_busin_classes, c_default_price) VALUES
  ('122801SS', '122801', '22平台债01', '1', '2', '22PTZ01', 10, 101.25, 100, 20220315, '1', '3', 1, 10, 'CNY',
   101.10, 101.10, 111.21, 90.99, 1, 1, 'p', 'I', '0'),
  ('122802SS', '122802', '22沪通债02', '1', '2', '22HTZ02', 10, 99.80, 100, 20220601, '1', '3', 1, 10, 'CNY',
   99.70, 99.70, 109.67, 89.73, 1, 1, '', 'I1', '0');

INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, en_bond_interest, l_begincal_date, en_pay_inteval,
  en_year_rate, en_face_price, c_yield_ratio_type, c_interest_type, en_exist_limite, c_publisher_operation_type,
  l_publisher_operation_date, en_publish_price, l_publish_date, l_left_term) VALUES
  ('122801SS', 0.0380, 20220315, 20290315, '2', 1, '1', '1', 2.1860, '1', 2.1860, 20220315, 1, 0.0380, 100, '1', '1',
   7, '1', 20280315, 100, 20220310, 800),
  ('122802SS', 0.0320, 20220601, 20270601, '2', 1, '1', '1', 1.9200, '0', 1.9200, 20220601, 1, 0.0320, 100, '1', '1',
   5, '', 0, 100, 20220525, 150);

-- Pledging a platform bond and taking it back; the demo branch takes them and bond trades.
INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES ('T', '提交质押', '1', '0', '1', '2'), ('U', '转回质押', '1', '1', '0', '1');
UPDATE tbrokerchannel SET vc_entrusts = vc_entrusts || ',3,4,T,U'
 WHERE l_serial_no = 1 AND instr(vc_entrusts, ',T') = 0;

-- Bonds are bought and sold on the platform as on the exchange.
UPDATE tmarketdirection SET vc_busin_class = vc_busin_class || 'I'
 WHERE c_market_no = '1' AND c_stock_type = '2' AND c_entrust_direction IN ('3', '4')
   AND instr(vc_busin_class, 'I') = 0;

INSERT OR IGNORE INTO thgratio (vc_inter_code, l_begin_date, en_ratio, l_ratio, c_parameter_type) VALUES
  ('122801SS', 20220315, 85, 85, '4');

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (13521, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '122801SS', '1', '122801', 'B880100001',
   '23560', '1', '1', '2', 20000, 20000, 20000, 2020000, 2020000),
  (13522, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 211, '122802SS', '1', '122802', 'B880100002',
   '23560', '1', '1', '2', 5000, 5000, 5000, 498500, 498500);

-- Admin's bulk-trade purchase of today (class "E"), dealt in full: it holds no cash any more.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_modify_date, l_modify_time, l_cancel_time, vc_modify_reason,
  vc_cancel_reason) VALUES
  (935201, 1, 4, 411, '1', '5', 'E', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '浦发大宗买入',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95500, 1, '2', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95500, '3', '3', 0, 0, 0, '', '');
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date,
  c_invest_type) VALUES
  (935201, 1, 4, 411, 41, '600000SS', '1', '1', '1', 500000, 7.60, 3800000, 500000, 500000, '3', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1');

-- The platform bond's durations and basis-point value for the form's analytics.
UPDATE tbondproperty SET en_maturity = 2.08, en_maturity_adjust = 2.01, en_point_value = 0.0212
 WHERE vc_inter_code = '122801SS';

-- The platform bond's inner and outer ratings (dictionary 110000).
UPDATE tbondproperty SET c_inside_appraise = '2', c_outer_appraise = '1' WHERE vc_inter_code = '122801SS';

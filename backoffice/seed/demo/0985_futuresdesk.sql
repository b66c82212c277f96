-- The futures desk "期货交易" under "交易管理": rights "1" 增强交易 and "2" 批量委托, both held by
-- lina and the administrator.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5805', '期货交易', '1000', '1', 'futuresdeal.dll', 'DoFuturesDeal', '', '', '', 'menu5805', '0', '期货交易', '0', '0', 8);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('5805', '1', '增强交易'), ('5805', '2', '批量委托');

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5805', '12'), (3, '5805', '12');

-- lina's bond fund also trades financial futures: its holder and seat there, speculation and
-- hedging as its futures investment types.
UPDATE tfundinfo SET vc_market_list = '127' WHERE l_fund_id = 3;

INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('F880100003', '恒远安心债券', '7', 3, 31, '0018', '1');
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) VALUES
  (3, '7', 'F880100003', '0018', '1');

UPDATE tstocktype SET vc_invest_types = 'a,b' WHERE c_stock_type = '0' AND c_market_no = '7';

-- Investment types of futures, open/close letters of the tickets, the enhanced order kinds.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40351, 'a', '投机', 11), (40351, 'b', '套保', 12),
  (60100, 'K', '开仓', 1), (60100, 'P', '平仓', 2), (60100, 'J', '平今', 3),
  (60101, '1', '增强交易', 1), (60101, '2', '时间条件单', 2), (60101, '3', '行情条件单', 3), (60101, '4', '止盈单', 4),
  (60101, '5', '止损单', 5), (60101, '6', '浮动止损单', 6), (60101, '7', '止盈止损单', 7), (60101, '8', '止盈浮动止损单', 8),
  (60101, '9', '手工预埋单', 9);

-- Her positions: IF2701 long 5 lots (3 of them from yesterday), IF2703 short 2.
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (9851, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'IF2701ZJ', '7', 'IF2701', 'F880100003',
   '0018', 'a', '1', '1', '0', 3, 5, 5, 5868900, 5868900),
  (9852, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'IF2703ZJ', '7', 'IF2703', 'F880100003',
   '0018', 'a', '2', '2', '0', 2, 2, 2, 2352120, 2352120);

-- Her futures entrusts of the day from this desk ("F") and its enhanced forms ("K"); the
-- first is dealt. Nothing is left to deal, so the simulated market leaves them alone.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type) VALUES
  (9851, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95012, 9851, 2301, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '0', 3912.6, 2, 7825.2, 2, 2347560.0, 0, '7', 'F', 'a'),
  (9852, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95530, 9852, 2302, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3930.0, 1, 3930.0, 0, 0, 1, '9', 'K', 'a');

INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_entrust_amount) VALUES
  (985, 3, 311, 'IF2701ZJ', 'V', 2, 3912.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95013, 9851, 31,
   'F', 3, 2);

-- Her pre-entrusts waiting for release: an offset-price condition in her afternoon window (its
-- trigger price out of the market's reach) and a stepped batch. Each submission has its batch number.
INSERT OR IGNORE INTO tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, c_invest_type,
  vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_mode, en_entrust_price,
  l_entrust_amount, l_batch_serial_no, l_operator_no, c_launch_flag, l_begin_time, l_end_time, c_entrust_type,
  c_status, en_begin_price, en_step_price, l_begin_amount, l_step_amount, l_total_times, c_trigger_type,
  l_trigger_num, c_trigger_mode, en_trigger_value) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2701ZJ', '7', 'F880100003', '0018',
   'V', '1', 3900.0, 1, 9859, 3, 'K', 140000, 145500, '3', '1', 0, 0, 0, 0, 0, '2', 1, '1', 4800.0),
  (2, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2703ZJ', '7', 'F880100003', '0018',
   'X', '1', 3935.0, 1, 9860, 3, 'F', 0, 0, '2', '1', 3935.0, 0.2, 1, 1, 3, '', 0, '', 0);

-- Trading-day initialisation of the demo desk under "清算管理": "交易日初始化" (8103) and
-- "系统初始化" (8104), right "1" on each, held by admin.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('8103', '交易日初始化', '8100', '1', 'liquidate.dll', 'FlowControl', '8103', '', '', 'menu8103', '0', '交易日初始化', '0',
   '0', 3),
  ('8104', '系统初始化', '8100', '1', 'liquidate.dll', 'ShowSystemInit', '8104', '', '', 'menu8104', '0', '系统初始化', '0',
   '0', 4);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('8103', '1', '交易日初始化执行'), ('8104', '1', '系统初始化执行');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '8103', '1'), (1, '8104', '1');

-- The last system initialisation was yesterday's; the stock markets were initialised then.
INSERT OR IGNORE INTO tsysteminitlog (l_serial_no, l_init_date, l_lastinit_date, l_init_time, l_operator_no) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 day') AS INTEGER), 83000, 1);
INSERT OR IGNORE INTO tmarketinit (c_market_no, l_init_date) VALUES
  ('1', CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER)),
  ('2', CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER));

-- Account 6 finished its liquidation today: it is checked against the clearing, which holds
-- 1,500.00 more cash and 1,000 more 600000 than its units. Accounts 7 and 8 were liquidated on
-- an earlier day: they are checked against the broker, who holds 2,000.00 more cash for 7 and
-- 500 fewer 600000 for 8. Accounts 1 to 5 are still in their liquidation, so their
-- initialisation is refused.
UPDATE tclearassetday SET en_current_balance =
    (SELECT sum(a.en_current_cash) + 1500 FROM tassetday a WHERE a.l_fund_id = 6 AND a.vc_currency_no = 'CNY')
 WHERE l_fund_id = 6 AND vc_currency_no = 'CNY';
INSERT OR IGNORE INTO tclearstock (l_date, l_fund_id, vc_inter_code, l_current_amount, en_last_price)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), l_fund_id, vc_inter_code,
         sum(l_current_amount) + CASE vc_inter_code WHEN '600000SS' THEN 1000 ELSE 0 END, 0
    FROM tunitstock WHERE l_fund_id = 6 AND c_position_direction = '1' GROUP BY l_fund_id, vc_inter_code;
INSERT OR IGNORE INTO tbrokercash (l_date, l_fund_id, vc_currency_no, en_current_cash)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), l_fund_id, vc_currency_no,
         sum(en_current_cash) + CASE l_fund_id WHEN 7 THEN 2000 ELSE 0 END
    FROM tassetday WHERE l_fund_id IN (7, 8) GROUP BY l_fund_id, vc_currency_no;
INSERT OR IGNORE INTO tbrokerstock (l_date, l_fund_id, vc_inter_code, vc_stockholder_id, vc_bind_seat, l_current_amount,
  l_enable_amount, en_last_price)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), l_fund_id, vc_inter_code, max(vc_stockholder_id),
         max(vc_bind_seat), sum(l_current_amount) - CASE WHEN l_fund_id = 8 AND vc_inter_code = '600000SS' THEN 500 ELSE 0 END,
         sum(l_current_amount), 0
    FROM tunitstock WHERE l_fund_id IN (7, 8) AND c_position_direction = '1' GROUP BY l_fund_id, vc_inter_code;

-- Subject balances of the accounts and their units, kept in the opening snapshot.
INSERT OR IGNORE INTO tsubjectdata (l_date, c_layer, l_layer_id, vc_subject_no, en_subject_balance)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', l_fund_id, '1002', sum(en_current_cash)
    FROM tassetday WHERE l_fund_id IN (6, 7, 8) GROUP BY l_fund_id;
INSERT OR IGNORE INTO tsubjectdata (l_date, c_layer, l_layer_id, vc_subject_no, en_subject_balance)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '2', l_asset_id, '1002', sum(en_current_cash)
    FROM tassetday WHERE l_fund_id IN (6, 7, 8) GROUP BY l_asset_id;

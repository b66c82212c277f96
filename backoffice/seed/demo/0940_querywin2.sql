-- The menu's entrust and asset queries: "委托查询" the entrust query window, "资产查询" the
-- asset query; zhangwei's entrusts of the two business days before today, his units' assets
-- of those days with returns on both sides of the highlight thresholds, the trading side's
-- availability switched on for him, the withdraw right and the asset summary beyond rights.
UPDATE tsysmenu SET vc_dll_name = 'querydesk.dll', vc_func_name = 'QueryEntrust', vc_module_id = '1002'
 WHERE vc_menu_no = '1002';
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('2006', '资产查询', '2000', '1', 'querydesk.dll', 'QueryFundInfo', '2006', '', '', 'menu2002', '0', '资产查询', '0', '0', 6);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '2006', ''), (2, '2006', ''), (2, '5520', '1');
UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '5'
 WHERE l_operator_no = 2 AND vc_menu_no = '6513' AND instr(vc_menu_rights, '5') = 0;
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, 'CapitalBook.dll', 'FundCashMg', '<showEnable>1</showEnable>');

CREATE TEMP TABLE IF NOT EXISTS querywin2_days AS
  SELECT l_date, ROW_NUMBER() OVER (ORDER BY l_date DESC) n FROM TTradeDate
   WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
   ORDER BY l_date DESC LIMIT 2;

-- Each past day: a batch of three (two dealt, one partly withdrawn), a withdrawn and a wasted
-- entrust of their own batches.
INSERT OR IGNORE INTO thisentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction,
  c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount,
  c_entrust_status, c_launch_flag, c_modify_status, vc_revoke_cause)
  SELECT 4100 + d.n * 10 + k, d.l_date, 93000 + k * 100, 4100 + d.n * 10 + k, CASE WHEN k <= 3 THEN 4100 + d.n * 10 ELSE 4100 + d.n * 10 + k END,
         2, 3, 31, 311, code, '1', substr(code, 1, 6), dir, '0', price, amount, amount * price,
         CASE status WHEN '7' THEN amount WHEN '8' THEN amount / 2 ELSE 0 END,
         CASE status WHEN '7' THEN amount WHEN '8' THEN amount / 2 ELSE 0 END * price,
         CASE status WHEN '8' THEN amount / 2 WHEN '9' THEN amount ELSE 0 END, status, '1', '1',
         CASE status WHEN '5' THEN '委托价格超出涨跌停限制' ELSE '' END
    FROM querywin2_days d,
         (SELECT 1 k, '600028SS' code, '1' dir, 6.05 price, 500 amount, '7' status
          UNION ALL SELECT 2, '600028SS', '1', 6.08, 300, '7' UNION ALL SELECT 3, '600036SS', '2', 33.2, 200, '8'
          UNION ALL SELECT 4, '600036SS', '2', 33.3, 100, '9' UNION ALL SELECT 5, '600016SS', '1', 5.1, 1000, '5');

-- The past days' asset rows of zhangwei's units: returns of 5 % and -4.5 % on the first day,
-- 1 % and -1 % on the second, the other units unchanged.
UPDATE thisassetday SET en_stock_asset = 2500000.00
 WHERE l_asset_id = 11 AND vc_currency_no = 'CNY' AND l_date = (SELECT l_date FROM querywin2_days WHERE n = 1);
UPDATE thisassetday SET en_current_cash = 114600000.00
 WHERE l_asset_id = 12 AND l_date = (SELECT l_date FROM querywin2_days WHERE n = 1);
UPDATE thisassetday SET en_stock_asset = 300000.00
 WHERE l_asset_id = 21 AND l_date = (SELECT l_date FROM querywin2_days WHERE n = 2);
UPDATE thisassetday SET en_current_cash = 49500000.00
 WHERE l_asset_id = 11 AND vc_currency_no = 'CNY' AND l_date = (SELECT l_date FROM querywin2_days WHERE n = 2);

DROP TABLE IF EXISTS querywin2_days;

-- The futures queries "期货查询": the entrust query, the deal query and both on two tabs, held
-- by lina and the administrator.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1810', '期货查询', '-', '1', '', '', '', '', '', 'menu1810', '0', '期货查询', '0', '0', 3),
  ('1814', '委托查询', '1810', '1', 'futuresdeal.dll', 'QueryEntrust', '', '', '', 'menu1814', '0', '委托查询', '0', '0', 1),
  ('1815', '成交查询', '1810', '1', 'futuresdeal.dll', 'QueryRealDeal', '', '', '', 'menu1815', '0', '成交查询', '0', '0', 2),
  ('1817', '委托成交查询', '1810', '1', 'futuresdeal.dll', 'FutureEntRealQuery', '', '', '', 'menu1817', '0', '委托成交查询',
   '0', '0', 3);

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1810', ''), (1, '1814', ''), (1, '1815', ''), (1, '1817', ''),
  (3, '1810', ''), (3, '1814', ''), (3, '1815', ''), (3, '1817', '');

-- How an entrust was placed ("委托方式"), by its launch flag.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (61850, '1', '普通交易', 1), (61850, 'F', '期货交易', 2), (61850, 'K', '增强交易', 3), (61850, 'G', '快速录入', 4);

-- lina's batch of three futures entrusts of today from the quick entry ("G", so the full desk's
-- entrust view leaves them out): two not yet reported (so the simulated market leaves them alone
-- and they can be withdrawn), one withdrawn.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type) VALUES
  (9861, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101500, 9861, 2310, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '0', 3900.0, 1, 3900.0, 0, 0, 0, '1', 'G', 'a'),
  (9862, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101500, 9862, 2310, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '0', 3900.2, 1, 3900.2, 0, 0, 0, '1', 'G', 'a'),
  (9863, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101500, 9863, 2310, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '0', 3900.4, 1, 3900.4, 0, 0, 1, '9', 'G', 'a');

-- Her 250 futures entrusts of yesterday in batches of five, each dealt once, in the history
-- tables: three pages of the queries.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250)
INSERT OR IGNORE INTO thisentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type, c_modify_status,
  vc_revoke_cause)
  SELECT 7000000 + i, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 93000 + i * 10, 7000000 + i,
         70000 + (i - 1) / 5, 3, 3, 31, 311, CASE i % 2 WHEN 0 THEN 'IF2701ZJ' ELSE 'IF2703ZJ' END, '7',
         CASE i % 2 WHEN 0 THEN 'IF2701' ELSE 'IF2703' END, 'F880100003', '0018', CASE (i / 2) % 2 WHEN 0 THEN 'V' ELSE 'X' END,
         '0', 3900.0 + i * 0.2, 1, 3900.0 + i * 0.2, 1, (3900.0 + i * 0.2) * 300, 0, '7', 'F', 'a', '1', ''
    FROM n;

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250)
INSERT OR IGNORE INTO thisrealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_entrust_amount, en_fee_jy, en_fee_js2, en_fee_total, c_valid)
  SELECT 7000000 + i, 3, 311, CASE i % 2 WHEN 0 THEN 'IF2701ZJ' ELSE 'IF2703ZJ' END,
         CASE (i / 2) % 2 WHEN 0 THEN 'V' ELSE 'X' END, 1, 3900.0 + i * 0.2,
         CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 93001 + i * 10, 7000000 + i, 31, 'F', 3, 1,
         27.3, 2.0, 29.3, '1'
    FROM n;

-- "期货业务" → "快速交易" of the futures desk for lina and the administrator, and lina's futures
-- schemes on IF2701 for her futures unit: F01 buys at the best bid less 0.2 on F8 (VK 0x77),
-- closing on Ctrl+F8; F02 sells (opens short) at 3,915.0; F03 (hidden) buys at the last price.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5851', '快速交易', '5850', '1', 'futuresdeal.dll', 'DoFutureQuickEntrust', '', '', '', 'menu1001', '0', '快速交易',
   '0', '0', 0);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5851', ''), (3, '5851', '');

INSERT OR IGNORE INTO trapidtradeconf (l_rapid_id, l_operator_no, vc_rapid_no, vc_inter_code, c_entrust_direction,
  c_price_type, c_price_mode, c_price_level, en_price, en_amount, en_price_inc, en_amount_inc, en_remind_price,
  en_target_amount, c_visible, l_hot_key, c_rapid_type) VALUES
  (12581, 3, 'F01', 'IF2701ZJ', 'V', '0', '2', '2', -0.2, 1, 0.2, 1, 3950.0, 0, '1', 119, '2'),
  (12582, 3, 'F02', 'IF2701ZJ', 'X', '0', '1', '0', 3915.0, 1, 0.2, 1, 3900.0, 0, '1', 0, '2'),
  (12583, 3, 'F03', 'IF2701ZJ', 'V', '0', '3', '1', 0, 1, 0.2, 1, 0, 0, '0', 0, '2');
INSERT OR IGNORE INTO trapidtradeaccount (l_rapid_id, l_fund_id, l_asset_id) VALUES
  (12581, 3, 31), (12582, 3, 31), (12583, 3, 31);
UPDATE tarnsequence SET l_value = max(l_value, (SELECT max(l_rapid_id) FROM trapidtradeconf)) WHERE vc_name = 'seqrapidid';

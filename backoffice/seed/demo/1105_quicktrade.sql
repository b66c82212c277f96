-- "快速交易": the quick-trade desk of the administrator and zhangwei, who holds right "1" on it.
-- zhangwei's three equity schemas, each for his two units of fund 1: A01 buys 600000 at the
-- best ask, A02 (hidden) sells 600036 at 34.00, A03 buys 601318 at the last price on Ctrl+B
-- (0x4000 + 'B').
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5513', '快速交易', '1000', '1', 'querydesk.dll', 'DoQuickEntrust', '', '', '', 'menu1001', '0', '快速交易', '0', '0', 13);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5513', '1'), (2, '5513', '1');

INSERT OR IGNORE INTO trapidtradeconf (l_rapid_id, l_operator_no, vc_rapid_no, vc_inter_code, c_entrust_direction,
  c_price_type, c_price_mode, c_price_level, en_price, en_amount, en_price_inc, en_amount_inc, en_remind_price,
  en_target_amount, c_visible, l_hot_key, c_rapid_type) VALUES
  (101, 2, 'A01', '600000SS', '1', '0', '2', '3', 0, 1000, 0, 100, 7.80, 0, '1', 0, '1'),
  (102, 2, 'A02', '600036SS', '2', '0', '1', '0', 34.00, 100, 0, 100, 34.00, 0, '0', 0, '1'),
  (103, 2, 'A03', '601318SS', '1', '0', '3', '1', 0, 200, 0, 100, 0, 0, '1', 16450, '1');
INSERT OR IGNORE INTO trapidtradeaccount (l_rapid_id, l_fund_id, l_asset_id) VALUES
  (101, 1, 11), (101, 1, 12), (102, 1, 11), (102, 1, 12), (103, 1, 11), (103, 1, 12);
UPDATE tarnsequence SET l_value = max(l_value, (SELECT max(l_rapid_id) FROM trapidtradeconf)) WHERE vc_name = 'seqrapidid';

-- The spread trading desk "套利交易" under "交易管理", for lina and the administrator. lina's bond
-- fund (unit 31, combination 311) already trades shares and index futures with cash, margin and
-- sellable 600028 and 600016: the basket's two legs go out of it.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1009', '套利交易', '1000', '1', 'querydesk.dll', 'DoSpreadingTrade', '', '', '', 'menu1001', '0', '套利交易', '0', '0', 10);

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1009', ''), (3, '1009', '');

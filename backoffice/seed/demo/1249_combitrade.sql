-- "组合管理" → "组合交易" for the administrator and zhangwei; the window trades the instructions
-- dispensed to zhangwei (those of the trade window's instruction page).
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5602', '组合交易', '5600', '1', 'querydesk.dll', 'TradeExtrange', '', '', '', 'menu1001', '0', '组合交易', '0', '0', 2);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (1, '5602', ''), (2, '5602', '');

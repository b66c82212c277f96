-- "异常撤单": the urgent withdraw window of the administrator and zhangwei. It lists the demo's
-- entrusts of today still unreported or reporting (zhangwei's 5004, 5009, 5014).
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1006', '异常撤单', '1000', '1', 'querydesk.dll', 'DoUrgentWithdrawEntrust', '', '', '', 'menu1001', '0', '异常撤单', '0',
   '0', 6);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1006', ''), (2, '1006', '');

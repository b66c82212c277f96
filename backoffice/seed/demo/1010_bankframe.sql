-- "公告信息维护" under "系统管理": the administrator enters the system notices ("1") and
-- decides them ("2", never his own), chenjie decides.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('9010', '公告信息维护', '9000', '1', 'bankdesk.dll', 'NoticeMgnt', '9010', '', '', 'menu9001', '0', '公告信息维护',
   '0', '0', 10);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('9010', '1', '维护'), ('9010', '2', '复核');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '9010', '12'), (5, '9010', '2'), (5, '9000', '');

-- The entrust desks' menu rows under "交易管理": "产品个股委托" (the products' desk in free
-- entrust), the instruction host "指令委托" (5508) and the free entrust host "自由委托" (5509),
-- whose right letters open their pages: 5508 "1" 个股委托, "2" 公平委托, "3" 组合委托;
-- 5509 "1"/"4" 个股委托, "2" 多账户委托, "3" 产品个股委托 (account mode 3 only).
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1007', '产品个股委托', '1000', '1', 'querydesk.dll', 'DoGroupSingleEntrust', '', '', '', 'menu1001', '0',
   '产品个股委托', '0', '0', 7),
  ('5508', '指令委托', '1000', '1', 'querydesk.dll', 'InstrEntrust', '', '', '', 'menu1001', '0', '指令委托', '0', '0', 8),
  ('5509', '自由委托', '1000', '1', 'querydesk.dll', 'FreeEntrusts', '', '', '', 'menu1001', '0', '自由委托', '0', '0', 9);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('5508', '1', '个股委托'), ('5508', '2', '公平委托'), ('5508', '3', '组合委托'),
  ('5509', '1', '个股委托'), ('5509', '2', '多账户委托'), ('5509', '3', '产品个股委托');

-- zhangwei keeps his letters of the trade desk (4 conditional orders, 5 modify, 6 in free
-- trading) and gains the pages; lina keeps "1".
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (2, '1007', '');
UPDATE topmenurights SET vc_menu_rights = '12345' WHERE l_operator_no = 2 AND vc_menu_no = '5508';
UPDATE topmenurights SET vc_menu_rights = '12456' WHERE l_operator_no = 2 AND vc_menu_no = '5509';

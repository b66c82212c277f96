-- The business-special window (menu 9090 under "风险管理", kept by admin and chenjie): the
-- system defaults of the bulk-trade class "E" on both markets and a row of company 1 inside
-- them; company changes wait for review.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES (30121, '1', '特殊业务复核');
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('9090', '特殊业务', '6000', '1', 'instrdesk.dll', 'SetBusinessSpecial', '9090', '', '', 'menu9090', '0', '特殊业务',
   '0', '0', 10);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('9090', '1', '特殊业务维护');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (1, '9090', '1'), (5, '9090', '1');

INSERT OR IGNORE INTO TBUSINESSSPECIAL (l_company_no, c_busin_class, c_market_no, c_stock_type, c_control_type,
  c_entrust_direction, en_uplimit, en_downlimit) VALUES
  (-1, 'E', '1', '0', '1', '!', 10000, 100), (-1, 'E', '1', '0', '2', '!', 0.1, 0.05),
  (-1, 'E', '2', '0', '1', '!', 10000, 100), (-1, 'E', '2', '0', '2', '!', 0.1, 0.05),
  (1, 'E', '1', '0', '1', '!', 8000, 200);
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES (40396, 'E', '大宗交易', 5);

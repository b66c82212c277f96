-- Model templates: "组合管理" → "模板管理" (the company and personal templates of the back
-- office) for the administrator and chenjie, "交易管理" → "模板管理" (the baskets kept on the
-- workstation) for the administrator and zhangwei. Rights of 5500: "3" shows the company's
-- other owners, "4" changes company templates. zhangwei gets no row of 5500: it would show him
-- the instruction group, and the workstation window holds its rights fixed.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5603', '模板管理', '5600', '1', 'querydesk.dll', 'FrmDim', '', '', '', 'menu1001', '0', '模板管理', '0', '0', 3),
  ('5604', '模板管理', '1000', '1', 'querydesk.dll', 'DoModelManage', '', '', '', 'menu1001', '0', '模板管理', '0',
   '0', 40);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('5500', '1', '模板查看'), ('5500', '2', '个人模板维护'), ('5500', '3', '查看其他操作员模板'),
  ('5500', '4', '公司级模板维护');
UPDATE topmenurights SET vc_menu_rights = '1234' WHERE l_operator_no = 1 AND vc_menu_no = '5500';
UPDATE topmenurights SET vc_menu_rights = '24' WHERE l_operator_no = 5 AND vc_menu_no = '5500';
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5603', ''), (1, '5604', ''), (5, '5600', ''), (5, '5603', ''), (2, '5604', '');

-- Weight calculation types.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40337, '1', '总股本加权', 1), (40337, '2', '流通股本加权', 2), (40337, '3', '近期成交量加权', 3),
  (40337, '4', '手工权重', 4), (40337, '5', '等权重', 5);

-- (The total shares of the bank stocks come with the dimensions' seed; the recent volumes here.)
-- "银行蓝筹" weighs by total shares, chenjie's "陈杰自选" equally, the company's "红利精选" by hand.
UPDATE TCOMBIBASEPARAM SET c_cal_type = '1', l_modify_date = 20260105, l_modify_time = 93000,
  vc_remarks = '银行股总股本加权' WHERE l_param_id = 1;
UPDATE TCOMBIBASEPARAM SET c_cal_type = '5', l_modify_date = 20260105, l_modify_time = 93500,
  vc_remarks = '' WHERE l_param_id = 2;
INSERT OR IGNORE INTO TCOMBIBASEPARAM (l_param_id, vc_model_name, vc_model_code, l_operator_no, l_company_no, c_cal_type,
  l_modify_date, l_modify_time, vc_remarks) VALUES
  (3, '红利精选', 'x', -1, 1, '4', 20260105, 94000, '高股息手工权重');
UPDATE tcombidetailparam SET en_ratio = en_stock_power, l_date = 20260105 WHERE l_param_id IN (1, 2);
INSERT OR IGNORE INTO tcombidetailparam (l_param_id, vc_inter_code, en_stock_power, en_ratio, l_date) VALUES
  (3, '600036SS', 0.3, 0.3, 20260105), (3, '000001SZ', 0.7, 0.7, 20260105);

UPDATE tstockinfo SET l_near_amount = 52000000 WHERE vc_inter_code = '600000SS';
UPDATE tstockinfo SET l_near_amount = 61000000 WHERE vc_inter_code = '600036SS';
UPDATE tstockinfo SET l_near_amount = 3100000 WHERE vc_inter_code = '600519SS';
UPDATE tstockinfo SET l_near_amount = 88000000 WHERE vc_inter_code = '000001SZ';

-- The maintenance windows of the demo desk: work groups (1512), approval flows (1513) under
-- "指令管理" and research reports (9088) under "风险管理", all kept by admin.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1512', '工作组维护', '5500', '1', 'instrdesk.dll', 'SetWorkGroup', '1512', '', '', 'menu1512', '0', '工作组维护',
   '0', '0', 2),
  ('1513', '审批流程维护', '5500', '1', 'instrdesk.dll', 'SetApproveFlow', '1513', '', '', 'menu1513', '0',
   '审批流程维护', '0', '0', 3),
  ('9088', '研究报告', '6000', '1', 'riskdesk.dll', 'ResearchReport', '9088', '', '', 'menu9088', '0', '研究报告',
   '0', '0', 9);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1512', '1', '工作组维护'), ('1513', '1', '审批流程维护'), ('9088', '1', '研究报告维护');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1512', '1'), (1, '1513', '1'), (1, '9088', '1');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (10056, '1', '投资小组', 1), (10056, '2', '风控审批组', 2), (10056, '3', '流程审批组', 3), (10056, '4', '询价查询组', 4),
  (60134, '1', '单级审批', 1), (60134, '2', '多人逐级审批', 2),
  (60135, '0', '不控制', 1), (60135, '1', '金额控制', 2), (60135, '2', '比例控制', 3),
  (40342, '1', '大于', 1), (40342, '2', '小于', 2),
  (142014, '1', '研究报告', 1), (142014, '2', '提醒', 2),
  (40396, '3', '交易所指令', 3);

-- An old report in the history, today's report, a running reminder entered two days ago and
-- an ended one.
INSERT OR IGNORE INTO thisresearchreport (l_serial_id, l_serial_no, c_report_type, l_company_no, l_operator_no, l_date,
  vc_report, l_tip_date, l_valid_days) VALUES
  (1, 'R0001', '1', 1, 1, CAST(strftime('%Y%m%d', 'now', 'localtime', '-10 days') AS INTEGER), '银行板块季度点评', 0, 0);
INSERT OR IGNORE INTO tresearchreport (l_serial_id, l_serial_no, c_report_type, l_company_no, l_operator_no, l_date,
  vc_report, l_tip_date, l_valid_days) VALUES
  (2, 'R0002', '1', 1, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '浦发银行调研纪要', 0, 0),
  (3, 'T0001', '2', 1, 1, CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER), '国债019703付息提醒',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER), 5),
  (4, 'T0002', '2', 1, 1, CAST(strftime('%Y%m%d', 'now', 'localtime', '-20 days') AS INTEGER), '已过期的提醒',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-20 days') AS INTEGER), 3);
UPDATE tarnsequence SET l_value = 4 WHERE vc_name = 'seqresearchreport' AND l_value < 4;

-- Members of work groups hold right "4" (enter on behalf of others) on an account: admin on
-- fund 1, lina on fund 3.
UPDATE topfundright SET vc_rights = '124' WHERE l_operator_no = 1 AND c_layer = '1' AND l_fund_id = 1;
UPDATE topfundright SET vc_rights = '14' WHERE l_operator_no = 3 AND c_layer = '1' AND l_fund_id = 3;

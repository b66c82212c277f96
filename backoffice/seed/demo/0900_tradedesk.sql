-- The trading desk of the demo traders: the trade window from "普通交易", "批量委托" and
-- "指令交易", the notices from "公告信息查询".
UPDATE tsysmenu SET vc_dll_name = 'querydesk.dll', vc_func_name = 'DoTradeSingleEntrust', vc_module_id = '',
  vc_parameter = '', c_multi = '0'
 WHERE vc_menu_no = '1001';
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1003', '批量委托', '1000', '1', 'querydesk.dll', 'DoTradeBatchEntrust', '', '', '', 'menu1001', '0', '批量委托', '0', '0', 3),
  ('1004', '指令交易', '1000', '1', 'querydesk.dll', 'DoTradeInstr', '', '', '', 'menu1001', '0', '指令交易', '0', '0', 4),
  ('2003', '公告信息查询', '2000', '1', 'querydesk.dll', 'SystemNoticeInfo', '', '', '', 'menu2002', '0', '公告信息查询', '0', '0', 3);

-- The desk's rights: free trading 5509 ("1" single, "4" batch, "5" modify, "6" conditional
-- orders), instruction trading 5508 ("4" conditional orders, "5" modify).
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1003', ''), (1, '1004', ''), (1, '2003', ''),
  (2, '1003', ''), (2, '1004', ''), (2, '2003', ''), (2, '5509', '1456'), (2, '5508', '45'),
  (3, '1003', ''), (3, '1004', ''), (3, '2003', ''), (3, '5509', '1');

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60513, '1', '指令查询的结束日期设置');

-- zhangwei sees the position page of his desk.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, 'SingleEntrust_Entrust', 'chkDisUnitStock', '1'),
  (2, 'InstrEntrust_Entrust', 'chkDisUnitStock', '1');

-- The demo's open entrusts are free trading (launch flag 1), which "撤销所有委托" takes back:
-- zhangwei's two, not lina's.
UPDATE tentrusts SET c_launch_flag = '1' WHERE l_entrust_serial_no IN (1, 2, 3);

-- Notices: one for everyone, one for zhangwei and the manager, one for lina, one expired.
INSERT OR IGNORE INTO tsysnotice (l_serial_no, vc_title, c_allow_login, l_begin_date, l_begin_time, l_end_date,
  l_end_time, vc_content, vc_operator_nos) VALUES
  (1, '系统升级通知', '1', CAST(strftime('%Y%m%d', 'now', 'localtime', '-30 days') AS INTEGER), 80000,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+30 days') AS INTEGER), 180000,
   '本周六20:00至22:00交易系统升级，期间暂停登录。', '-1'),
  (2, '权益单元风控阈值调整', '1', CAST(strftime('%Y%m%d', 'now', 'localtime', '-3 days') AS INTEGER), 90000,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+10 days') AS INTEGER), 150000,
   '自下周一起，单只证券持仓上限调整为单元净值的8%。', '2,5'),
  (3, '债券交易规则调整', '1', CAST(strftime('%Y%m%d', 'now', 'localtime', '-5 days') AS INTEGER), 90000,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+10 days') AS INTEGER), 150000,
   '固定收益平台交易时间调整为9:15至15:30。', '3'),
  (4, '春节休市安排', '0', CAST(strftime('%Y%m%d', 'now', 'localtime', '-90 days') AS INTEGER), 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-60 days') AS INTEGER), 0,
   '春节期间休市，节后首个交易日恢复交易。', '-1');

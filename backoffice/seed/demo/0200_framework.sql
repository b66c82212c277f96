-- The demo desk's rows of the tables in backoffice/schema/0200_framework.sql.

-- The demo desk: one company, its operators, funds, units and combinations, two markets with
-- fifty securities, the calendars, dictionaries, system parameters and the menu rows.
-- The business date and the calendars follow the day the database is created.

INSERT OR IGNORE INTO tsysteminfo (l_system_id, l_init_date, vc_system_name, vc_current_version, en_timezone)
  VALUES (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '投资交易管理系统', '5.2.0.1', 8);

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (70026, '0', '记录锁开关(0关闭)'),
  (40704, '0', '检查市场交易状态(1检查)'),
  (30119, '0', '证券信息复核'),
  (30107, '0', '费用设置复核'),
  (30116, '0', '债券属性复核'),
  (30102, '0', '转换设置复核'),
  (30120, '0', '币种信息复核'),
  (30111, '0', '基金信息复核'),
  (30108, '0', '利率信息复核'),
  (30104, '0', '市场信息复核'),
  (30118, '0', '证券模板复核'),
  (30117, '0', '证券类别复核'),
  (30113, '0', '股东账户复核'),
  (30115, '0', '委托股东复核'),
  (70000, '0', '公司信息复核'),
  (70001, '0', '操作员复核'),
  (70004, '0', '资产单元复核'),
  (70005, '0', '账户组复核');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (10034, '1', '正常', 1),
  (10034, '2', '冻结', 2),
  (10034, '3', '注销', 3),
  (40002, '1', '正常', 1),
  (40002, '2', '冻结', 2),
  (40002, '3', '注销', 3);

-- Weekdays from four hundred days back to four hundred days ahead are trade days.
WITH RECURSIVE d(day) AS (SELECT date('now', 'localtime', '-400 days') UNION ALL
  SELECT date(day, '+1 day') FROM d WHERE day < date('now', 'localtime', '+400 days'))
INSERT OR IGNORE INTO TTradeDate (l_date, c_trade_date)
  SELECT CAST(strftime('%Y%m%d', day) AS INTEGER), CASE WHEN strftime('%w', day) IN ('0', '6') THEN '0' ELSE '1' END FROM d;

INSERT OR IGNORE INTO TMarketTradeDay (vc_tradeday_type, l_date, c_trade_flag)
  SELECT '00', l_date, c_trade_date FROM TTradeDate;

-- Menu rows of the windows that exist, each naming its library and opener.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1000', '交易管理', '-', '1', '', '', '', '', '', 'menu1000', '0', '交易管理', '0', '0', 1),
  ('1001', '普通交易', '1000', '1', '', '', '', '', '', 'menu1001', '0', '普通交易', '0', '0', 1),
  ('1002', '委托查询', '1000', '1', '', '', '', '', '', 'menu1002', '0', '委托查询', '0', '0', 2),
  ('2000', '查询统计', '-', '1', '', '', '', '', '', 'menu2000', '0', '查询统计', '0', '0', 2),
  ('2002', '成交查询', '2000', '1', '', '', '', '', '', 'menu2002', '0', '成交查询', '0', '0', 2),
  ('9000', '系统管理', '-', '1', '', '', '', '', '', 'menu9000', '0', '系统管理', '0', '0', 9),
  ('9001', '证券信息', '9000', '1', '', '', '', '', '', 'menu9001', '0', '证券信息', '0', '0', 1),
  ('9002', '基金信息', '9000', '1', 'querydesk.dll', 'FundInfoMgnt', '', '', '', 'menu9002', '0', '基金信息', '0', '0', 2);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('9001', '1', '维护'), ('9001', '2', '复核'), ('9002', '1', '维护'), ('9002', '2', '复核');

-- The administrator holds every menu; traders trade and query; the risk officer queries;
-- the manager queries and reviews base data.
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1000', ''),
  (1, '1001', ''),
  (1, '1002', ''),
  (1, '2000', ''),
  (1, '2002', ''),
  (1, '9000', ''),
  (1, '9001', '12'),
  (1, '9002', '12'),
  (2, '1000', ''),
  (2, '1001', ''),
  (2, '1002', ''),
  (2, '2000', ''),
  (2, '2002', ''),
  (3, '1000', ''),
  (3, '1001', ''),
  (3, '1002', ''),
  (3, '2000', ''),
  (3, '2002', ''),
  (4, '2000', ''),
  (4, '2002', ''),
  (5, '2000', ''),
  (5, '2002', ''),
  (5, '9000', ''),
  (5, '9001', '2'),
  (5, '9002', '2');

-- Rights of the base-data maintenance windows: funds, assets and account groups (7000:
-- 1/2 funds, 3/4 assets, 5/6 account groups, maintain/check), fees (7010) and operators
-- (8011). The administrator holds all of them, the manager only the checks, traders none.
-- 30301 lets a maker check his own change.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (30301, '0', '允许复核本人录入的记录(1允许)');

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('7000', '1', '基金维护'), ('7000', '2', '基金复核'), ('7000', '3', '资产单元维护'), ('7000', '4', '资产单元复核'),
  ('7000', '5', '账户组维护'), ('7000', '6', '账户组复核'),
  ('7010', '1', '维护'), ('7010', '2', '复核'),
  ('8011', '1', '维护'), ('8011', '2', '复核');

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '7000', '123456'), (1, '7010', '12'), (1, '8011', '12'),
  (5, '7000', '246'), (5, '7010', '2'), (5, '8011', '2');

-- The first menu row with a window behind it: the securities list of the equity desk.
UPDATE tsysmenu SET vc_dll_name = 'querydesk.dll', vc_func_name = 'OpenBaseQuery', vc_module_id = 'Stock001',
  vc_parameter = '', vc_hotkey = 'Ctrl+F9', c_multi = '0'
 WHERE vc_menu_no = '9001';

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (11006, '1', '预警', 1), (11006, '2', '禁止', 2), (11006, '3', '申请指令审批', 3), (11006, '4', '申请交易审批', 4),
  (11006, '5', '仅记流水', 5),
  (10046, '1', '一级', 1), (10046, '2', '二级', 2), (10046, '3', '三级', 3);

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60192, '1', '指令下达前进行风控试算'), (60193, '0', '指令由后台判断风控'),
  (60019, '1', '保证金类指令按保证金金额试算风控:2 是'),
  (60398, '0', '数量容差百分比'), (60399, '0', '金额容差百分比');

UPDATE TMarketTradeDay SET c_trade_flag = '0' WHERE vc_tradeday_type = '00' AND l_date = 20270503;

UPDATE TTradeDate SET c_trade_date = '0' WHERE l_date = 20270503;

-- Instruction notices and approvals of the demo desk: business class 3 waits for the approval
-- of the risk and review group (wangfang and chenjie); traders zhangwei and lina hand out
-- the instructions of their funds that name no trader yet.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (70010, '3', '需要审批的指令业务类别'),
  (70011, '1', '指令下达后发送消息'),
  (70014, '1', '指令需要分发');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40396, '', '投资', 0);

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (2, '1505', ''), (3, '1505', '');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40351, '1', '可供出售', 1), (40351, '2', '交易性', 2), (40351, '3', '持有到期', 3);

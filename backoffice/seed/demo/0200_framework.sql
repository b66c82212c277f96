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

INSERT OR IGNORE INTO tcompanyinfo (l_company_no, vc_company_name, vc_short_name, c_account_mode, c_instruction_mode, c_status)
  VALUES (1, '恒远资产管理有限公司', '恒远资管', '1', '1', '1');

INSERT OR IGNORE INTO toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_type, c_operator_status) VALUES
  (1, 'admin', '系统管理员', 1, '0', '1'),
  (2, 'zhangwei', '张伟', 1, '1', '1'),
  (3, 'lina', '李娜', 1, '1', '1'),
  (4, 'wangfang', '王芳', 1, '2', '1'),
  (5, 'chenjie', '陈杰', 1, '3', '1');

INSERT OR IGNORE INTO tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, l_first_begin_time, l_first_end_time,
  l_second_begin_time, l_second_end_time, l_third_begin_time, l_third_end_time, en_timezone, c_status) VALUES
  ('1', '上海', '00', 93000, 113000, 130000, 150000, 0, 0, 8, '1'),
  ('2', '深圳', '00', 93000, 113000, 130000, 150000, 0, 0, 8, '1');

INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES
  ('0', '股票', '1'), ('1', '基金', '1'), ('2', '债券', '1'), ('3', '回购', '1'), ('4', '权证', '1');

INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status) VALUES
  ('1', '买入', '1'), ('2', '卖出', '1'), ('3', '债券买入', '1'), ('4', '债券卖出', '1'), ('5', '融资回购', '1'),
  ('6', '融券回购', '1');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('600000SS', '600000', '浦发银行', '1', '0', 'PFYH', 100, 7.85, 1, 20100104, '1'),
  ('600009SS', '600009', '上海机场', '1', '0', 'SHJC', 100, 33.20, 1, 20100104, '1'),
  ('600016SS', '600016', '民生银行', '1', '0', 'MSYH', 100, 3.86, 1, 20100104, '1'),
  ('600028SS', '600028', '中国石化', '1', '0', 'ZGSH', 100, 6.12, 1, 20100104, '1'),
  ('600030SS', '600030', '中信证券', '1', '0', 'ZXZQ', 100, 21.45, 1, 20100104, '1'),
  ('600036SS', '600036', '招商银行', '1', '0', 'ZSYH', 100, 33.60, 1, 20100104, '1'),
  ('600048SS', '600048', '保利发展', '1', '0', 'BLFZ', 100, 9.70, 1, 20100104, '1'),
  ('600050SS', '600050', '中国联通', '1', '0', 'ZGLT', 100, 4.95, 1, 20100104, '1'),
  ('600104SS', '600104', '上汽集团', '1', '0', 'SQJT', 100, 14.30, 1, 20100104, '1'),
  ('600276SS', '600276', '恒瑞医药', '1', '0', 'HRYY', 100, 44.80, 1, 20100104, '1'),
  ('600309SS', '600309', '万华化学', '1', '0', 'WHHX', 100, 78.50, 1, 20100104, '1'),
  ('600519SS', '600519', '贵州茅台', '1', '0', 'GZMT', 100, 1625.00, 1, 20100104, '1'),
  ('600585SS', '600585', '海螺水泥', '1', '0', 'HLSN', 100, 24.10, 1, 20100104, '1'),
  ('600690SS', '600690', '海尔智家', '1', '0', 'HEZJ', 100, 26.35, 1, 20100104, '1'),
  ('600887SS', '600887', '伊利股份', '1', '0', 'YLGF', 100, 27.90, 1, 20100104, '1'),
  ('600900SS', '600900', '长江电力', '1', '0', 'CJDL', 100, 28.60, 1, 20100104, '1'),
  ('601012SS', '601012', '隆基绿能', '1', '0', 'LJLN', 100, 19.40, 1, 20100104, '1'),
  ('601088SS', '601088', '中国神华', '1', '0', 'ZGSH', 100, 39.80, 1, 20100104, '1'),
  ('601166SS', '601166', '兴业银行', '1', '0', 'XYYH', 100, 18.20, 1, 20100104, '1'),
  ('601288SS', '601288', '农业银行', '1', '0', 'NYYH', 100, 4.60, 1, 20100104, '1'),
  ('601318SS', '601318', '中国平安', '1', '0', 'ZGPA', 100, 45.30, 1, 20100104, '1'),
  ('601328SS', '601328', '交通银行', '1', '0', 'JTYH', 100, 6.80, 1, 20100104, '1'),
  ('601398SS', '601398', '工商银行', '1', '0', 'GSYH', 100, 5.95, 1, 20100104, '1'),
  ('601601SS', '601601', '中国太保', '1', '0', 'ZGTB', 100, 28.70, 1, 20100104, '1'),
  ('601628SS', '601628', '中国人寿', '1', '0', 'ZGRS', 100, 35.10, 1, 20100104, '1'),
  ('601668SS', '601668', '中国建筑', '1', '0', 'ZGJZ', 100, 5.60, 1, 20100104, '1'),
  ('601857SS', '601857', '中国石油', '1', '0', 'ZGSY', 100, 8.15, 1, 20100104, '1'),
  ('601888SS', '601888', '中国中免', '1', '0', 'ZGZM', 100, 68.90, 1, 20100104, '1'),
  ('601939SS', '601939', '建设银行', '1', '0', 'JSYH', 100, 7.50, 1, 20100104, '1'),
  ('601988SS', '601988', '中国银行', '1', '0', 'ZGYH', 100, 4.85, 1, 20100104, '1'),
  ('000001SZ', '000001', '平安银行', '2', '0', 'PAYH', 100, 10.85, 1, 20100104, '1'),
  ('000002SZ', '000002', '万科A', '2', '0', 'WKA', 100, 7.20, 1, 20100104, '1'),
  ('000063SZ', '000063', '中兴通讯', '2', '0', 'ZXTX', 100, 28.40, 1, 20100104, '1'),
  ('000333SZ', '000333', '美的集团', '2', '0', 'MDJT', 100, 66.70, 1, 20100104, '1'),
  ('000338SZ', '000338', '潍柴动力', '2', '0', 'WCDL', 100, 14.60, 1, 20100104, '1'),
  ('000568SZ', '000568', '泸州老窖', '2', '0', 'LZLJ', 100, 150.20, 1, 20100104, '1'),
  ('000651SZ', '000651', '格力电器', '2', '0', 'GLDQ', 100, 38.90, 1, 20100104, '1'),
  ('000725SZ', '000725', '京东方A', '2', '0', 'JDFA', 100, 4.12, 1, 20100104, '1'),
  ('000858SZ', '000858', '五粮液', '2', '0', 'WLY', 100, 138.50, 1, 20100104, '1'),
  ('002027SZ', '002027', '分众传媒', '2', '0', 'FZCM', 100, 6.55, 1, 20100104, '1'),
  ('002142SZ', '002142', '宁波银行', '2', '0', 'NBYH', 100, 24.30, 1, 20100104, '1'),
  ('002304SZ', '002304', '洋河股份', '2', '0', 'YHGF', 100, 95.40, 1, 20100104, '1'),
  ('002415SZ', '002415', '海康威视', '2', '0', 'HKWS', 100, 30.20, 1, 20100104, '1'),
  ('002594SZ', '002594', '比亚迪', '2', '0', 'BYD', 100, 265.00, 1, 20100104, '1'),
  ('002714SZ', '002714', '牧原股份', '2', '0', 'MYGF', 100, 42.10, 1, 20100104, '1'),
  ('300015SZ', '300015', '爱尔眼科', '2', '0', 'AEYK', 100, 13.80, 1, 20100104, '1'),
  ('300059SZ', '300059', '东方财富', '2', '0', 'DFCF', 100, 17.60, 1, 20100104, '1'),
  ('300124SZ', '300124', '汇川技术', '2', '0', 'HCJS', 100, 56.30, 1, 20100104, '1'),
  ('300750SZ', '300750', '宁德时代', '2', '0', 'NDSD', 100, 215.40, 1, 20100104, '1'),
  ('300760SZ', '300760', '迈瑞医疗', '2', '0', 'MRYL', 100, 268.00, 1, 20100104, '1');

INSERT OR IGNORE INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time,
  c_day_mode, vc_market_list, en_total_asset, c_fund_status) VALUES
  (1, 'HY001', '恒远稳健增长混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 1520000000.00, '1'),
  (2, 'HY002', '恒远价值精选股票', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 860000000.00, '1'),
  (3, 'HY003', '恒远安心债券', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 2300000000.00, '1');

INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES
  (11, 1, '稳健增长-权益单元', '1'), (12, 1, '稳健增长-固收单元', '1'),
  (21, 2, '价值精选-主单元', '1'), (31, 3, '安心债券-主单元', '1');

INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (111, 1, 11, 'ZH111', '蓝筹组合', '1'), (112, 1, 11, 'ZH112', '成长组合', '1'), (121, 1, 12, 'ZH121', '利率债组合', '1'),
  (211, 2, 21, 'ZH211', '精选组合', '1'), (311, 3, 31, 'ZH311', '信用债组合', '1');

-- Weekdays from four hundred days back to four hundred days ahead are trade days.
WITH RECURSIVE d(day) AS (SELECT date('now', 'localtime', '-400 days') UNION ALL
  SELECT date(day, '+1 day') FROM d WHERE day < date('now', 'localtime', '+400 days'))
INSERT OR IGNORE INTO TTradeDate (l_date, c_trade_date)
  SELECT CAST(strftime('%Y%m%d', day) AS INTEGER), CASE WHEN strftime('%w', day) IN ('0', '6') THEN '0' ELSE '1' END FROM d;
INSERT OR IGNORE INTO TMarketTradeDay (vc_tradeday_type, l_date, c_trade_flag)
  SELECT '00', l_date, c_trade_date FROM TTradeDate;

-- Menu rows; items carry their libraries once the windows behind them exist.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1000', '交易管理', '-', '1', '', '', '', '', '', 'menu1000', '0', '交易管理', '0', '0', 1),
  ('1001', '普通交易', '1000', '1', '', '', '', '', '', 'menu1001', '0', '普通交易', '0', '0', 1),
  ('1002', '委托查询', '1000', '1', '', '', '', '', '', 'menu1002', '0', '委托查询', '0', '0', 2),
  ('2000', '查询统计', '-', '1', '', '', '', '', '', 'menu2000', '0', '查询统计', '0', '0', 2),
  ('2001', '持仓查询', '2000', '1', '', '', '', '', '', 'menu2001', '0', '持仓查询', '0', '0', 1),
  ('2002', '成交查询', '2000', '1', '', '', '', '', '', 'menu2002', '0', '成交查询', '0', '0', 2),
  ('9000', '系统管理', '-', '1', '', '', '', '', '', 'menu9000', '0', '系统管理', '0', '0', 9),
  ('9001', '证券信息', '9000', '1', '', '', '', '', '', 'menu9001', '0', '证券信息', '0', '0', 1),
  ('9002', '基金信息', '9000', '1', '', '', '', '', '', 'menu9002', '0', '基金信息', '0', '0', 2),
  ('9003', '操作员信息', '9000', '1', '', '', '', '', '', 'menu9003', '0', '操作员信息', '0', '0', 3);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('9001', '1', '维护'), ('9001', '2', '复核'), ('9002', '1', '维护'), ('9002', '2', '复核'),
  ('9003', '1', '维护'), ('9003', '2', '复核');

-- The administrator holds every menu; traders trade and query; the risk officer queries;
-- the manager queries and reviews base data.
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1000', ''),
  (1, '1001', ''),
  (1, '1002', ''),
  (1, '2000', ''),
  (1, '2001', ''),
  (1, '2002', ''),
  (1, '9000', ''),
  (1, '9001', '12'),
  (1, '9002', '12'),
  (1, '9003', '12'),
  (2, '1000', ''),
  (2, '1001', ''),
  (2, '1002', ''),
  (2, '2000', ''),
  (2, '2001', ''),
  (2, '2002', ''),
  (3, '1000', ''),
  (3, '1001', ''),
  (3, '1002', ''),
  (3, '2000', ''),
  (3, '2001', ''),
  (3, '2002', ''),
  (4, '2000', ''),
  (4, '2001', ''),
  (4, '2002', ''),
  (5, '2000', ''),
  (5, '2001', ''),
  (5, '2002', ''),
  (5, '9000', ''),
  (5, '9001', '2'),
  (5, '9002', '2'),
  (5, '9003', '2');

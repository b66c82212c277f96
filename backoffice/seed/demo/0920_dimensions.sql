-- The company's own dimension classes: an industry tree without weights and a theme tree with
-- node and security weights, both three levels deep; a dynamic class whose nodes are stored
-- statements (one takes the parameter :A, so the browser leaves it out); the security types
-- as a class; yesterday's copy of the classes and nodes; the menu rows of the dimension window
-- and the browser with their rights.
UPDATE tdimensionclass SET c_type = '2', vc_dimension_name = '动态维度' WHERE c_dimension_code = '0';
INSERT OR IGNORE INTO tdimensionclass (c_dimension_code, vc_dimension_name, c_type) VALUES ('9', '证券类别', '1');
INSERT OR IGNORE INTO tdimensionclass (c_dimension_code, vc_dimension_name, c_type, c_level_flag, c_mutex, c_fund_spec,
  c_level_power, c_stock_power, c_contain, c_company_relation, l_company_no, l_dimserial_id, l_date) VALUES
  ('A', '行业分类', '3', '1', '1', '1', '0', '0', '1', '0', 1, 10001, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('A', '主题配置', '3', '1', '0', '1', '1', '1', '0', '0', 1, 10002, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));

INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, l_fund_id,
  l_company_no, l_dimserial_id, en_trade_power) VALUES
  (1001, -1, 1001, '金融', 'H01', 'A', -1, 1, 10001, 0),
  (1002, 1001, 1001, '银行', 'H0101', 'A', -1, 1, 10001, 0),
  (1003, 1002, 1001, '股份制银行', 'H010101', 'A', -1, 1, 10001, 0),
  (1004, 1001, 1001, '非银金融', 'H0102', 'A', -1, 1, 10001, 0),
  (1005, -1, 1005, '消费', 'H02', 'A', -1, 1, 10001, 0),
  (1006, 1005, 1005, '食品饮料', 'H0201', 'A', -1, 1, 10001, 0),
  (1011, -1, 1011, '价值', 'T01', 'A', -1, 1, 10002, 0.6),
  (1012, 1011, 1011, '高股息', 'T0101', 'A', -1, 1, 10002, 0.35),
  (1013, 1012, 1011, '银行高股息', 'T010101', 'A', -1, 1, 10002, 0.125),
  (1014, -1, 1014, '成长', 'T02', 'A', -1, 1, 10002, 0.4),
  (1021, -1, 1021, '上海股票', 'S01', '0', -1, 1, 0, 0),
  (1022, -1, 1022, '按代码', 'S02', '0', -1, 1, 0, 0);
UPDATE ttradetypes SET l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), l_operator_no = 1
  WHERE l_serial_id BETWEEN 1001 AND 1022;
UPDATE ttradetypes SET vc_dynamic_sql = 'select vc_inter_code, 1 l_operator_no, 0 l_near_amount from tstockinfo where c_market_no = ''1'' and c_stock_type = ''0'''
  WHERE l_serial_id = 1021;
UPDATE ttradetypes SET vc_dynamic_sql = 'select vc_inter_code, 1 l_operator_no, 0 l_near_amount from tstockinfo where vc_report_code = :A'
  WHERE l_serial_id = 1022;
-- The industry class keeps its children's securities in their parents (c_contain), so every
-- level below the top takes a security its parent holds: 600016 may go to 股份制银行.
INSERT OR IGNORE INTO ttradestock (l_serial_id, vc_inter_code, en_stock_power) VALUES
  (1001, '600000SS', 0), (1001, '600016SS', 0), (1001, '600030SS', 0), (1001, '600036SS', 0),
  (1002, '600000SS', 0), (1002, '600016SS', 0), (1002, '600036SS', 0), (1005, '600519SS', 0),
  (1003, '600000SS', 0), (1003, '600036SS', 0), (1004, '600030SS', 0), (1006, '600519SS', 0),
  (1013, '600000SS', 0.5), (1013, '600016SS', 0.5), (1014, '000001SZ', 1);
UPDATE ttradestock SET l_add_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), l_operator_no = 1,
  l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) WHERE l_serial_id BETWEEN 1001 AND 1022;

-- The administrator created both classes; chenjie may look at the industry tree only.
INSERT OR IGNORE INTO toptradetype (l_operator_no, l_serial_id, vc_right, l_role_id, l_begin_date, l_end_date, c_status,
  C_TRADE_TYPE) VALUES
  (1, 10001, '123', -1, 0, 0, '1', 'A'), (1, 10002, '123', -1, 0, 0, '1', 'A'), (5, 10001, '1', -1, 0, 0, '1', 'A');

-- Yesterday: the same classes, the industry tree before its 非银金融 node was added.
INSERT OR IGNORE INTO thisdimensionclass (c_dimension_code, vc_dimension_name, c_type, c_level_flag, c_mutex, c_fund_spec,
  c_level_power, c_stock_power, c_contain, c_company_relation, l_company_no, l_dimserial_id, l_date)
  SELECT c_dimension_code, vc_dimension_name, c_type, c_level_flag, c_mutex, c_fund_spec, c_level_power, c_stock_power,
         c_contain, c_company_relation, l_company_no, l_dimserial_id,
         CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER)
    FROM tdimensionclass WHERE c_dimension_code = 'A';
INSERT OR IGNORE INTO thistradetypes (l_date, l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type,
  l_fund_id, l_company_no, l_dimserial_id, en_trade_power)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), l_serial_id, l_parent_id, l_root_id,
         vc_trade_name, vc_trade_no, c_trade_type, l_fund_id, l_company_no, l_dimserial_id, en_trade_power
    FROM ttradetypes WHERE c_trade_type = 'A' AND l_serial_id <> 1004;
-- and yesterday's securities of those nodes, so that looking back shows the day's lists.
INSERT OR IGNORE INTO thistradestock (l_date, l_serial_id, vc_inter_code, en_stock_power, l_operator_no, l_add_date)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), s.l_serial_id, s.vc_inter_code,
         s.en_stock_power, 1, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER)
    FROM ttradestock s, ttradetypes t
   WHERE t.l_serial_id = s.l_serial_id AND t.c_trade_type = 'A' AND t.l_serial_id <> 1004;

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60671, '1', '自定义维度证券变更需要复核'), (60672, '1', '维度定义变更需要复核');

-- Waiting for review: the administrator's batch of five banks for 金融, made together.
INSERT OR IGNORE INTO tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, c_check_flag)
  SELECT 100 + n, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000 + n, 1, '1', '1'
    FROM (SELECT 1 n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5);
INSERT OR IGNORE INTO tchecktradestock (l_input_no, l_serial_id, vc_inter_code, en_stock_power, l_operator_no,
  l_add_date, l_date, vc_batch_no, c_trade_type, l_fund_id) VALUES
  (101, 1001, '601398SS', 0, 1, 0, 0, '100', 'A', -1), (102, 1001, '601288SS', 0, 1, 0, 0, '100', 'A', -1),
  (103, 1001, '601988SS', 0, 1, 0, 0, '100', 'A', -1), (104, 1001, '601939SS', 0, 1, 0, 0, '100', 'A', -1),
  (105, 1001, '601328SS', 0, 1, 0, 0, '100', 'A', -1);
UPDATE tchecktradestock SET l_add_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
  l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) WHERE l_input_no BETWEEN 101 AND 105;

-- The dynamic nodes' templates and parameters, and a change of 上海股票 waiting for review.
INSERT OR IGNORE INTO tdynamicdimtemplate (l_template_no, vc_summary, c_template_type) VALUES
  (1, '按市场与类别', '4'), (2, '按证券代码', '4');
INSERT OR IGNORE INTO tdynamicdimparam (l_serial_id, l_template_no, c_param1_type_value, c_param1_compare_value,
  vc_param1_value) VALUES (1021, 1, '1', '=', '1'), (1022, 2, '1', '=', ':A');
INSERT OR IGNORE INTO tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, c_check_flag)
  VALUES (106, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, 1, '3', '1');
INSERT OR IGNORE INTO tchecktradetypes (l_input_no, l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no,
  c_trade_type, l_fund_id, l_company_no, vc_dynamic_sql, l_operator_no)
  SELECT 106, l_serial_id, l_parent_id, l_root_id, '上海A股', vc_trade_no, c_trade_type, l_fund_id, l_company_no,
         vc_dynamic_sql, 1 FROM ttradetypes WHERE l_serial_id = 1021;
INSERT OR IGNORE INTO tcheckdynamicdimparam (l_input_no, l_serial_id, l_template_no, c_param1_type_value,
  c_param1_compare_value, vc_param1_value) VALUES (106, 1021, 1, '1', '=', '1');
UPDATE tarnsequence SET l_value = 106 WHERE vc_name = 'seqcheckinputno' AND l_value < 106;

-- The treasury bond's interest and ratings, today and yesterday.
UPDATE tbondproperty SET en_bond_interest = 0.89589041, en_fair_yield_ratio = 2.15, c_outer_appraise = '1'
  WHERE vc_inter_code = '019703SS';
-- Yesterday's row: today's terms with yesterday's interest and fair yield.
INSERT OR IGNORE INTO thisbondproperty (l_date, vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type, l_pay_times, c_status,
  c_interest_flag, en_interest, en_change_price, vc_change_inter_code, l_trade_deadline, en_bond_price,
  c_net_price, en_bond_interest, en_fair_yield_ratio, c_outer_appraise, l_begincal_date, en_pay_inteval,
  en_year_rate, en_face_price, L_CHANGE_END_DATE)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type, l_pay_times, c_status,
  c_interest_flag, en_interest, en_change_price, vc_change_inter_code, l_trade_deadline, en_bond_price,
  c_net_price, en_bond_interest, en_fair_yield_ratio, c_outer_appraise, l_begincal_date, en_pay_inteval,
  en_year_rate, en_face_price, L_CHANGE_END_DATE
    FROM tbondproperty WHERE vc_inter_code = '019703SS';
UPDATE thisbondproperty SET en_bond_interest = 0.88767123, en_fair_yield_ratio = 2.16
  WHERE vc_inter_code = '019703SS' AND l_date = CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER);
INSERT OR IGNORE INTO tstockappraise (l_serial_no, vc_inter_code, c_inside_appraise, c_status)
  VALUES (1, '019703SS', '2', '1');
UPDATE tarnsequence SET l_value = 1 WHERE vc_name = 'seqtstockappraise' AND l_value < 1;
-- The risk officer made the treasury bond's first rating, the administrator a second one.
UPDATE tstockappraise SET l_operator_no = 4, l_company_no = 1,
  l_date = CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER) WHERE l_serial_no = 1;
INSERT OR IGNORE INTO tstockappraise (l_serial_no, l_company_no, l_date, vc_inter_code, c_inside_appraise,
  vc_summary, vc_inappraise_organ, l_operator_no, c_status) VALUES
  (2, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '019703SS', '1', '跟踪评级', '投资部', 1, '1');
UPDATE tarnsequence SET l_value = 2 WHERE vc_name = 'seqtstockappraise' AND l_value < 2;
-- What the bond and warrant pages name; the market translation of imported files stays off.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40359, '1', '固定利率', 1), (40359, '2', '浮动利率', 2), (10081, '1', '按年付息', 1), (10081, '2', '到期一次还本付息', 2),
  (40361, '1', '一年期定存', 1), (110007, '1', 'AAA', 1), (110007, '2', 'AA', 2), (10075, '1', '中债登', 1),
  (10075, '2', '中证登', 2), (11015, '1', '认购', 1), (11015, '2', '认沽', 2), (11016, '1', '证券给付', 1),
  (11016, '2', '现金结算', 2), (11017, '1', '欧式', 1), (11017, '2', '美式', 2), (11018, '1', '正常', 1),
  (11018, '2', '终止', 2);
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES (60520, '0', '导入文件的市场代码转换');

-- Suspension flags and countries the securities list names (the ratings, 110000, come with the trading desk).
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (10015, '0', '正常', 1), (10015, '1', '停牌', 2),
  (110002, 'CN', '中国', 1), (110002, 'HK', '中国香港', 2), (110002, 'US', '美国', 3);

INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('9081', '维度维护', '6000', '1', 'riskdesk.dll', 'CR_TFrmDim_UD', '9081', '', '', 'menu9081', '0', '维度维护', '0', '0', 7),
  ('9082', '维度浏览', '6000', '1', 'riskdesk.dll', 'FrmDim', '9082', '', '', 'menu9082', '0', '维度浏览', '0', '0', 8);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('9081', '1', '维度维护'), ('9081', '2', '历史查询'), ('9081', '3', '批量增加'), ('9081', '4', '批量删除'),
  ('9081', '7', '维度证券复核'), ('9081', '8', '动态维度复核');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '9081', '123478'), (1, '9082', ''), (4, '9082', ''), (5, '6000', ''), (5, '9081', '78');

-- The demo banks' share capital, listing and the day's prices, as the dimension list shows them.
UPDATE tstockinfo SET l_total_amount = 29352000000, l_publish_date = 19991110, l_listing_date = 19991110,
  en_open_price = 7.80, en_max_price = 7.92, en_min_price = 7.76, en_avg_price = 7.84, en_repay_year = 4.9,
  l_market_deal_amount = 45000000, en_market_deal_balance = 352800000, vc_issue_country = '中国',
  vc_risk_country = '中国', en_face_values = 1 WHERE vc_inter_code = '600000SS';
UPDATE tstockinfo SET l_total_amount = 25220000000, l_publish_date = 20020408, l_listing_date = 20020409,
  en_open_price = 33.30, en_max_price = 33.90, en_min_price = 33.10, en_avg_price = 33.55, en_repay_year = 6.1,
  l_market_deal_amount = 38000000, en_market_deal_balance = 1274900000, vc_issue_country = '中国',
  vc_risk_country = '中国', en_face_values = 1 WHERE vc_inter_code = '600036SS';
UPDATE tstockinfo SET l_total_amount = 43780000000, l_publish_date = 20001219, l_listing_date = 20001219,
  l_turnover_date = 20001219, l_total_lock_days = 0, l_left_lock_days = 0, vc_issue_country = '中国',
  vc_risk_country = '中国', en_face_values = 1 WHERE vc_inter_code = '600016SS';

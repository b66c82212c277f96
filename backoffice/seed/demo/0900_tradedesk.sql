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

-- The multi-account window "多账户交易" of zhangwei, who also sums positions beyond his own
-- accounts on the position pane (right "6" of menu 6513).
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1005', '多账户交易', '1000', '1', 'querydesk.dll', 'DoMultiSingleEntrust', '', '', '', 'menu1001', '0', '多账户交易', '0', '0', 5);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (2, '1005', ''), (2, '6513', '6');
-- In fair entrust zhangwei splits a stock entrust of a unit above 1,000 shares into pieces of 1,000.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, 'MultiSinInsEntr_Entr', 'cbboSplitType', '1'), (2, 'MultiSinInsEntr_Entr', 'chkFairGPSplit', '1'),
  (2, 'MultiSinInsEntr_Entr', 'edtFairGPSplit', '1000'), (2, 'MultiSinInsEntr_Entr', 'chkMarketPriceFirst', '1');

-- What the position pane names: investment types, external ratings, asset classes and the
-- miscellaneous classes.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (110000, '1', 'AAA', 1), (110000, '2', 'AA+', 2), (110000, '3', 'AA', 3), (110000, '4', 'AA-', 4),
  (110000, '5', 'A+', 5), (110000, '6', 'A', 6),
  (10073, '1', '沪深300成分', 1), (10073, '2', '中小板', 2), (10073, '3', '创业板', 3), (10073, '4', 'ST股票', 4),
  (10073, '5', '新股', 5), (10073, '6', '其他', 6);

-- The treasury bond pays its coupon once a year from its issue day; zhangwei's fixed-income
-- unit holds some of it. 600000 pays a dividend and bonus shares this month.
UPDATE tbondproperty SET l_begincal_date = 20230615, en_pay_inteval = 1, en_year_rate = 0.0327, c_outer_appraise = '1',
  en_face_price = 100
 WHERE vc_inter_code = '019703SS';
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, c_asset_class,
  l_begin_amount, l_current_amount, l_usable_amount, l_buy_amount, en_buy_balance, en_buy_fee, en_current_cost,
  en_interest_invest) VALUES
  (9311, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '019703SS', '1', '019703', 'B880100001',
   '23560', '3', '1', '2', '3', 0, 2000, 2000, 2000, 200800.00, 20.08, 200820.08, 2469.00);
INSERT OR IGNORE INTO tcorpactioninfo (l_serial_no, vc_scrip_code, vc_business_type, c_valid_flag, c_check_status,
  l_begin_date, l_end_date, vc_remarks, en_dividend_price, en_stock_rate, l_ex_date) VALUES
  (5601, '600000', '431', '1', '2', CAST(strftime('%Y%m%d', 'now', 'localtime', '-5 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+25 days') AS INTEGER), '浦发银行分红', 0.41, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+10 days') AS INTEGER)),
  (5602, '600000', '432', '1', '2', CAST(strftime('%Y%m%d', 'now', 'localtime', '-5 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+25 days') AS INTEGER), '浦发银行送股', 0, 0.3,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+10 days') AS INTEGER));

-- The multi-account ticket of zhangwei: three more accounts of the equity group with five units that
-- trade Shanghai, the third account without a broker channel; 600000 held in three of the
-- units, cash in every one.
INSERT OR IGNORE INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time,
  c_day_mode, vc_market_list, en_total_asset, c_fund_status) VALUES
  (7, 'HY007', '恒远成长先锋混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1'),
  (8, 'HY008', '恒远蓝筹优势股票', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1'),
  (20, 'HY020', '恒远创新驱动混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1');

UPDATE tfundinfo SET l_broker_channel = 1 WHERE l_fund_id IN (7, 8);

INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES
  (71, 7, '成长先锋-一号单元', '1'), (72, 7, '成长先锋-二号单元', '1'),
  (81, 8, '蓝筹优势-一号单元', '1'), (82, 8, '蓝筹优势-二号单元', '1'),
  (91, 20, '创新驱动-主单元', '1');

UPDATE tasset SET vc_asset_no = CASE l_asset_id WHEN 71 THEN '0701' WHEN 72 THEN '0702' WHEN 81 THEN '0801'
  WHEN 82 THEN '0802' ELSE '2001' END WHERE l_asset_id IN (71, 72, 81, 82, 91);

INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (711, 7, 71, 'ZH711', '成长先锋一号组合', '1'), (721, 7, 72, 'ZH721', '成长先锋二号组合', '1'),
  (811, 8, 81, 'ZH811', '蓝筹优势一号组合', '1'), (821, 8, 82, 'ZH821', '蓝筹优势二号组合', '1'),
  (911, 20, 91, 'ZH911', '创新驱动组合', '1');

INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('B880100007', '恒远成长先锋混合', '1', 7, 71, '23560', '1'),
  ('B880100008', '恒远蓝筹优势股票', '1', 8, 81, '23560', '1'),
  ('B880100020', '恒远创新驱动混合', '1', 20, 91, '23560', '1');

INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status)
  SELECT l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, '1' FROM tstockholder WHERE l_fund_id IN (7, 8, 20);

INSERT OR IGNORE INTO TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) VALUES
  (1, 7, 71, 0), (1, 7, 72, 0), (1, 8, 81, 0), (1, 8, 82, 0), (1, 20, 91, 0);

INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (2, '1', 7, 0, 0, '12'), (2, '1', 8, 0, 0, '12'), (2, '1', 20, 0, 0, '12'),
  (2, '2', 7, 71, 0, '12'), (2, '2', 7, 72, 0, '12'), (2, '2', 8, 81, 0, '12'), (2, '2', 8, 82, 0, '12'),
  (2, '2', 20, 91, 0, '12');

INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 71, 'CNY', 10000000.00, 10000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 72, 'CNY', 6000000.00, 6000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 81, 'CNY', 8000000.00, 8000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 82, 'CNY', 4000000.00, 4000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20, 91, 'CNY', 5000000.00, 5000000.00, 0, 0, 0);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (9701, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 71, 711, '600000SS', '1', '600000', 'B880100007', '23560', '1', '1', 30000, 30000, 30000, 228000, 228000),
  (9702, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 81, 811, '600000SS', '1', '600000', 'B880100008', '23560', '1', '1', 10000, 10000, 10000, 76000, 76000),
  (9703, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 82, 821, '600000SS', '1', '600000', 'B880100008', '23560', '1', '1', 20000, 20000, 20000, 152000, 152000);

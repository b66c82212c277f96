-- "期货异常交易监控" (1816) of the futures queries, for the administrator, lina and wangfang, with
-- lina's abnormal trading of today on IC2701: a self-deal of two lots (bought and sold at one
-- price in one second), four withdrawn entrusts (one of 300 lots) and the four lots opened.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1816', '期货异常交易监控', '1810', '1', 'futuresdeal.dll', 'QueryFutureException', '1816', '', '', 'menu1814', '0',
   '期货异常交易监控', '0', '0', 4);

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1816', ''), (3, '1816', ''), (4, '1810', ''), (4, '1816', '');

-- Placed from the quick entry ("G"): the desks' own views leave them out.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type) VALUES
  (9871, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93100, 9871, 2380, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'V', '0', 5861.0, 2, 11722.0, 2, 2344400.0, 0, '7', 'G', 'a'),
  (9872, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93100, 9872, 2381, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'X', '0', 5861.0, 2, 11722.0, 2, 2344400.0, 0, '7', 'G', 'a'),
  (9873, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 9873, 2382, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'V', '0', 5850.0, 1, 5850.0, 0, 0, 1, '9', 'G', 'a'),
  (9874, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93600, 9874, 2383, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'V', '0', 5850.0, 1, 5850.0, 0, 0, 1, '9', 'G', 'a'),
  (9875, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93700, 9875, 2384, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'X', '0', 5870.0, 1, 5870.0, 0, 0, 1, '9', 'G', 'a'),
  (9876, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93800, 9876, 2385, 3, 3, 31, 311, 'IC2701ZJ', '7',
   'IC2701', 'F880100003', '0018', 'X', '0', 5870.0, 300, 1761000.0, 0, 0, 300, '9', 'G', 'a');

INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_entrust_amount, c_valid) VALUES
  (9871, 3, 311, 'IC2701ZJ', 'V', 2, 5861.0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93105, 9871, 31,
   'G', 3, 2, '1'),
  (9872, 3, 311, 'IC2701ZJ', 'X', 2, 5861.0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93105, 9872, 31,
   'G', 3, 2, '1');

-- "期货持仓分析" (1818): the margin analysis of the futures units, for the same three. The loan
-- unit 3832 that lina trades, of the futures loan account 38 (borrower 周明; her own desks do not
-- list the account): 1,000,000 in cash and 2 long IC2701, a
-- warning line of 1,200,000 and a stop line of 900,000 (so it shows "预警"), a position cap of
-- 0.9 under the company's tiers (-10 %: 0.3, 0 %: 0.5, 10 %: 0.8). The cap shows (70022 "1").
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1818', '期货持仓分析', '1810', '1', 'futuresdeal.dll', 'DepositAnalysis', '1818', '', '', 'menu1814', '0',
   '期货持仓分析', '0', '0', 5);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1818', ''), (3, '1818', ''), (4, '1818', '');

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES (70022, '1', '显示当前允许持仓占比');

INSERT OR IGNORE INTO tyieldratiogroup (l_group_no, vc_group_name, l_company_no) VALUES (1, '期货借贷默认模板', 1);
INSERT OR IGNORE INTO tyieldratiomodel (l_group_no, en_min_yield_ratio, en_max_prop) VALUES
  (1, -0.1, 0.3), (1, 0, 0.5), (1, 0.1, 0.8);

INSERT OR IGNORE INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time,
  c_day_mode, vc_market_list, en_total_asset, c_fund_status, l_broker_channel) VALUES
  (38, 'HY038', '恒远期货借贷一号', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '7', 1000000.00, '1', 2);
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) VALUES
  (38, '7', 'F880100038', '0018', '1');
INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES (3832, 38, '安心债券-期货二号', '1');
INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (38321, 38, 3832, 'ZH38321', '期货二号组合', '1');
INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3832, 'CNY', 1000000.00, 1000000.00, 0, 0, 0);
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (9881, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3832, 38321, 'IC2701ZJ', '7', 'IC2701', 'F880100038',
   '0018', 'a', '1', '1', '0', 2, 2, 2, 2344160, 2344160);
INSERT OR IGNORE INTO tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, en_cur_loan,
  en_begin_asset, c_warn_type, en_warning_value, en_stop_value, c_group_flag, c_stock_opright, en_max_ratio,
  l_yidel_group) VALUES
  (3832, 1, 3, '1', 500000, 1000000, '1', 1200000, 900000, '0', '0', 0.9, 1);

-- wangfang and the administrator query the account and may close the unit out (the ticket lists
-- the accounts its operator may trade; the account sends through the bond fund's futures broker).
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (4, '1', 38, 0, 0, '12'), (4, '2', 38, 3832, 0, '12'), (4, '3', 38, 3832, 38321, '12'),
  (1, '1', 38, 0, 0, '12'), (1, '2', 38, 3832, 0, '12'), (1, '3', 38, 3832, 38321, '12');

-- "平仓管理" (9056) under "风险管理": the close-out management of the company's futures loan
-- units (the rights on it are given with the close-out settings), and the texts of a trader's
-- futures opening limit.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('9056', '平仓管理', '6000', '1', 'futuresdeal.dll', 'SetLoanAssetManage', '9056', '', '', 'menu6000', '0',
   '平仓管理', '0', '0', 9);
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (142010, '0', '不限制', 1), (142010, '1', '限制开仓', 2);

-- Three more loan units of the futures loan account that lina trades, one lot of IC2701 each:
-- a normal one (2,000,000 in cash), a stop one (800,000, under the stop line of 900,000) and
-- one without a loan (normal whatever its equity). wangfang and the administrator hold the
-- account; the unit rights they trade a close-out with come from "设置自动平仓".
INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES
  (3833, 38, '安心债券-期货三号', '1'), (3834, 38, '安心债券-期货四号', '1'), (3835, 38, '安心债券-期货五号', '1');
-- The loan units' numbers, as "平仓管理" lists them first.
UPDATE tasset SET vc_asset_no = CASE l_asset_id WHEN 3832 THEN '3802' WHEN 3833 THEN '3803' WHEN 3834 THEN '3804'
  ELSE '3805' END WHERE l_asset_id IN (3832, 3833, 3834, 3835);
INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (38331, 38, 3833, 'ZH38331', '期货三号组合', '1'), (38341, 38, 3834, 'ZH38341', '期货四号组合', '1'),
  (38351, 38, 3835, 'ZH38351', '期货五号组合', '1');
INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3833, 'CNY', 2000000.00, 2000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3834, 'CNY', 800000.00, 800000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3835, 'CNY', 500000.00, 500000.00, 0, 0, 0);
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (9882, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3833, 38331, 'IC2701ZJ', '7', 'IC2701', 'F880100038',
   '0018', 'a', '1', '1', '0', 1, 1, 1, 1172080, 1172080),
  (9883, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3834, 38341, 'IC2701ZJ', '7', 'IC2701', 'F880100038',
   '0018', 'a', '1', '1', '0', 1, 1, 1, 1172080, 1172080),
  (9884, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3835, 38351, 'IC2701ZJ', '7', 'IC2701', 'F880100038',
   '0018', 'a', '1', '1', '0', 1, 1, 1, 1172080, 1172080);
INSERT OR IGNORE INTO tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, en_cur_loan,
  en_begin_asset, c_warn_type, en_warning_value, en_stop_value, c_group_flag, c_stock_opright, en_max_ratio,
  l_yidel_group) VALUES
  (3833, 1, 3, '1', 500000, 2000000, '1', 1200000, 900000, '0', '0', 0.9, 1),
  (3834, 1, 3, '1', 500000, 1000000, '1', 1200000, 900000, '0', '0', 0.9, 1),
  (3835, 1, 3, '1', 0, 500000, '1', 1200000, 900000, '0', '0', 0.9, 1);

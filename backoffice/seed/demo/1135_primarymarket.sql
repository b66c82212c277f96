-- "债券分销指令" under "指令管理" (right "1"), held by the administrator and chenjie, with the
-- bonds on issue of the interbank market: 26国开01 and 26东江能源MTN01 in their payment period,
-- 25农发09 whose period ended yesterday, 26江城城投01 without a latest price and 26海湾债01
-- without a valuation link code.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1530', '债券分销指令', '5500', '1', 'otcdesk.dll', 'PrimaryMarketInstruction', '1530', '', '', 'menu1507', '0',
   '债券分销指令', '0', '0', 4);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('1530', '1', '债券分销指令');
UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '1'
  WHERE l_operator_no = 1 AND vc_menu_no = '1530' AND instr(vc_menu_rights, '1') = 0;
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (1, '1530', '1b'), (5, '1530', '1b');

-- Underwriting buy, distribution buy and distribution sell; their business flags and the
-- off-exchange configuration lines, the underwriting's confirmed by the system itself.
INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES
  ('J', '承销买入', '1', '1', '0', '1'), ('K', '分销买入', '1', '1', '0', '1'), ('L', '分销卖出', '1', '0', '1', '2');
INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('5', '2', 'J', 'D', 11), ('5', '2', 'K', 'D', 12), ('5', '2', 'L', 'D', 13);
INSERT OR IGNORE INTO totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class,
  c_judge_available, c_execute_type, c_entrust_direction, c_auto_confirm) VALUES
  ('busin_flag_40335_5_D', '', '债券承销买入', 40335, '5', 'D', '1', '1', 'J', '1'),
  ('busin_flag_40321_5_D', '', '债券分销买入', 40321, '5', 'D', '1', '1', 'K', '0'),
  ('busin_flag_40333_5_D', '', '债券分销卖出', 40333, '5', 'D', '1', '1', 'L', '0');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (60117, '1', '手续费不另返', 1), (60117, '2', '手续费另返', 2), (60117, '3', '无手续费', 3),
  (40351, '4', '其他', 4);
UPDATE tmarketinfo SET l_length_min = 6, l_length_max = 9 WHERE c_market_no = '5';

-- Underwriting syndicates the distribution deals with (counterparty kind "K"): 东江银行 with one
-- dealer and one account.
INSERT OR IGNORE INTO ttraderival (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status) VALUES
  (21, 'K0021', '东江银行承销团', 'K', '1'), (22, 'K0022', '远帆证券承销团', 'K', '1');
UPDATE ttraderival SET C_CHINABOND_DVP = '1', C_SHCLEARING_DVP = '1' WHERE l_rival_id = 21;
INSERT OR IGNORE INTO trivaltrader (vc_trader_id, l_rival_id, vc_trader_name, vc_telephone) VALUES
  ('T2101', 21, '孙丽', '021-61000021');
INSERT OR IGNORE INTO tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, c_busin_class,
  vc_sub_type, c_trustee) VALUES
  (2101, '21', '东江银行承销团', '东江银行资金清算中心', '6222110000021', '2', '1', '1');

INSERT OR IGNORE INTO tissuer (l_issuer_id, vc_issuer_name) VALUES (9004, '中国农业发展银行'), (9005, '江城城投集团'),
  (9006, '海湾控股');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, l_repo_days, l_date, l_company_id, en_face_values, l_total_amount, vc_asset_relative_code,
  vc_actual_code) VALUES
  ('260201IB', '260201', '26国开01', '5', '2', '26GK01', 1, 100, 100, 0, '1', '3', 1, 'CNY', 0, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9002, 100, 200000000, '260201', '260201'),
  ('262301IB', '262301', '26东江能源MTN01', '5', '2', '26DJNY', 1, 100, 100, 0, '1', '3', 1, 'CNY', 0, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9003, 100, 10000000, '262301', '262301'),
  ('250409IB', '250409', '25农发09', '5', '2', '25NF09', 1, 100, 100, 0, '1', '3', 1, 'CNY', 0, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9004, 100, 300000000, '250409', '250409'),
  ('262501IB', '262501', '26江城城投01', '5', '2', '26JCCT', 1, 0, 100, 0, '1', '3', 1, 'CNY', 0, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9005, 100, 8000000, '262501', '262501'),
  ('262601IB', '262601', '26海湾债01', '5', '2', '26HWZ01', 1, 100, 100, 0, '1', '3', 1, 'CNY', 0, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9006, 100, 6000000, '', '262601');

-- Issue terms: the issue amount in pieces times 100 as the issue list keeps it.
WITH d(code, limitdate, amount, lower, upper, term, lot, rate) AS (VALUES
  ('260201IB', date('now', 'localtime', '+20 days'), 200000000, 99.5, 100.5, '发行日起5个工作日', date('now', 'localtime', '+3 days'), 0.0215),
  ('262301IB', date('now', 'localtime', '+10 days'), 10000000, 99.8, 100.2, '发行日起3个工作日', date('now', 'localtime', '+2 days'), 0.0285),
  ('250409IB', date('now', 'localtime', '-1 days'), 300000000, 99.5, 100.5, '已结束', date('now', 'localtime', '-6 days'), 0.0198),
  ('262501IB', date('now', 'localtime', '+15 days'), 8000000, 99.0, 101.0, '发行日起5个工作日', date('now', 'localtime', '+4 days'), 0.0340),
  ('262601IB', date('now', 'localtime', '+12 days'), 6000000, 99.0, 101.0, '发行日起5个工作日', date('now', 'localtime', '+4 days'), 0.0310))
INSERT OR IGNORE INTO tstockissueinfo (vc_inter_code, c_bid_target, l_issue_date, l_issue_amount, en_earnest_ratio,
  en_lower_price, en_upper_price, vc_issue_term, l_pay_limit_date, l_lot_date, vc_lockeddate_content, c_assure_type,
  en_issue_rate)
  SELECT code, '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), amount, 0.1, lower, upper, term,
         CAST(strftime('%Y%m%d', limitdate) AS INTEGER), CAST(strftime('%Y%m%d', lot) AS INTEGER), '无', '0', rate
    FROM d;

WITH d(code, years, rate, pay, inteval, outer) AS (VALUES
  ('260201IB', 5, 0.0215, '2', 1, '1'), ('262301IB', 3, 0.0285, '2', 1, '2'), ('250409IB', 3, 0.0198, '2', 0.5, '1'),
  ('262501IB', 5, 0.0340, '2', 1, '3'), ('262601IB', 3, 0.0310, '2', 2, '3'))
INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, en_year_rate, l_begin_date, l_end_date, l_begincal_date,
  c_pay_interest_type, en_pay_inteval, l_pay_times, c_status, c_interest_flag, c_net_price, c_yield_ratio_type,
  en_face_price, en_publish_price, en_exist_limite, c_interest_type, c_trustee, c_outer_appraise)
  SELECT code, rate * 100, rate, CAST(strftime('%Y%m%d', 'now', 'localtime', '+25 days') AS INTEGER),
         CAST(strftime('%Y%m%d', 'now', 'localtime', '+25 days', '+' || years || ' years') AS INTEGER),
         CAST(strftime('%Y%m%d', 'now', 'localtime', '+25 days') AS INTEGER), pay, inteval, 1, '1', '1', '1', '1', 100,
         100, years, '1', '1', outer
    FROM d;
UPDATE tbondproperty SET c_market_no = (SELECT s.c_market_no FROM tstockinfo s WHERE s.vc_inter_code = tbondproperty.vc_inter_code)
  WHERE c_market_no = '' OR c_market_no IS NULL;

-- The kinds of account group whose instructions the distribution window shows as tabs.
UPDATE taccountgrouptype SET c_instruction = '1' WHERE c_group_type = '4';
INSERT OR IGNORE INTO taccountgrouptype (c_group_type, vc_type_name, c_risk_layer, c_layer, c_risk, vc_risk_types,
  c_instruction) VALUES ('6', '专户', '', '1', '0', '', '1');

-- The branch that distributes its directions lets its units underwrite and distribute bonds.
UPDATE tbrokerchannel SET vc_entrusts = vc_entrusts || ',J,K,L'
 WHERE l_serial_no = 1 AND instr(vc_entrusts, ',J') = 0;

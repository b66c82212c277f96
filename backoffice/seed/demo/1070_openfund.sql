-- The open-fund desk: "开放式基金指令" under "指令管理" for the administrator and chenjie,
-- "开放式基金交易" under "交易管理" with right "1" 开放式基金执行, "2" 开放式基金成交, "3" all
-- instructions of the branch desk: the administrator and chenjie "123", zhangwei "12", lina "1".
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1624', '开放式基金指令', '5500', '1', 'otcdesk.dll', 'OpenFundInstr', '1624', '', '', 'menu1624', '0',
   '开放式基金指令', '0', '0', 4),
  ('1625', '开放式基金交易', '1000', '1', 'otcdesk.dll', 'OpenFundDeal', '1625', '', '', 'menu1625', '0',
   '开放式基金交易', '0', '0', 10);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1625', '1', '开放式基金执行'), ('1625', '2', '开放式基金成交'), ('1625', '3', '全部指令');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1624', ''), (5, '1624', ''),
  (1, '1625', '123'), (5, '1625', '123'), (2, '1625', '12'), (3, '1625', '1');

-- The off-exchange market on the exchanges' calendar, its directions: subscription,
-- redemption, subscription in the offering period, conversion and the dividend mode.
INSERT OR IGNORE INTO tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, l_first_begin_time, l_first_end_time,
  l_second_begin_time, l_second_end_time) VALUES ('6', '场外', '00', 93000, 113000, 130000, 150000);
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_market_no, vc_invest_types, vc_amount_unit) VALUES
  ('U', '开放式基金', '6', '1,2,3', '份');
INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES
  ('p', '申购', '1', '1', '0', '1'), ('q', '赎回', '1', '0', '1', '2'), ('D', '认购', '1', '1', '0', '1'),
  ('E', '基金转换', '1', '0', '1', '2'), ('z', '分红方式设置', '1', '0', '0', '0');
INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('6', 'U', 'p', 'A', 1), ('6', 'U', 'q', 'A', 2), ('6', 'U', 'D', 'A', 3), ('6', 'U', 'E', 'A', 4),
  ('6', 'U', 'z', 'A', 5);

-- The funds that hold open funds trade off the exchange too.
UPDATE tfundinfo SET vc_market_list = vc_market_list || '6'
 WHERE l_fund_id IN (1, 2, 3) AND instr(coalesce(vc_market_list, ''), '6') = 0;

-- The broker branch of the equity and value units takes the open-fund directions.
UPDATE tbrokerchannel SET vc_entrusts = vc_entrusts || ',p,q,D,E,z'
 WHERE l_serial_no = 1 AND instr(vc_entrusts, 'p') = 0;

-- Two fund companies with their contacts; three open funds: 明川成长混合 limited to 1,000,000
-- yuan of subscriptions a day, 青松红利混合 suspended for subscriptions; 明川成长混合's net
-- value is kept in 港币 cents of a yuan quote.
INSERT OR IGNORE INTO tissuer (l_issuer_id, vc_issuer_name) VALUES (9101, '青松基金管理有限公司'),
  (9102, '明川基金管理有限公司');
UPDATE tissuer SET vc_linkman = '周敏', vc_phone = '021-60001234', vc_fax = '021-60001235' WHERE l_issuer_id = 9101;
UPDATE tissuer SET vc_linkman = '吴磊', vc_phone = '0755-80005678', vc_fax = '0755-80005679' WHERE l_issuer_id = 9102;
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_yesterday_close_price, en_pre_close_price, l_buy_unit, l_sale_unit, c_status,
  l_company_id, vc_risk_country, l_date) VALUES
  ('270001OF', '270001', '明川稳健债券', '6', 'U', 'MCWJZQ', 1, 1.0523, 1.0519, 1.0519, 1, 1, '1', 9102, 'CHN', 0),
  ('270002OF', '270002', '明川成长混合', '6', 'U', 'MCCZHH', 1, 2.3456, 2.3401, 2.3401, 1, 1, '1', 9102, 'CHN', 0),
  ('160106OF', '160106', '青松红利混合', '6', 'U', 'QSHLHH', 1, 1.1870, 1.1852, 1.1852, 1, 1, '1', 9101, 'CHN', 0);
UPDATE tstockinfo SET l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
 WHERE vc_inter_code IN ('270001OF', '270002OF', '160106OF');
INSERT OR IGNORE INTO tinvestfundinfo (vc_inter_code, vc_fund_name, vc_fund_company, c_fund_type, en_nav, c_ta_type,
  c_fee_type, c_fund_invest_type, c_issue_type, l_redeem_days, en_purchase_limit, vc_suspend_status) VALUES
  ('270001OF', '明川稳健债券', '明川基金管理有限公司', '1', 1.0523, '1', '1', '2', '1', 3, 0, ''),
  ('270002OF', '明川成长混合', '明川基金管理有限公司', '1', 2.3456, '1', '2', '3', '1', 7, 1000000, ''),
  ('160106OF', '青松红利混合', '青松基金管理有限公司', '1', 1.1870, '2', '1', '3', '1', 4, 0, '1');

-- The funds' accounts at the fund companies: 恒远稳健增长混合 holds one at each.
INSERT OR IGNORE INTO tfundaccount (l_fund_id, l_issuer_id, c_ta_type, vc_fund_account, vc_account_name,
  vc_trade_account, c_status) VALUES
  (1, 9102, '1', 'MC10000001', '恒远稳健增长混合', 'MCJY0001', '1'),
  (1, 9101, '2', 'QS20000001', '恒远稳健增长混合', 'QSJY0001', '1'),
  (2, 9102, '1', 'MC10000002', '恒远价值精选股票', 'MCJY0002', '1'),
  (3, 9102, '1', 'MC10000003', '恒远安心债券', 'MCJY0003', '1');

-- The off-exchange holder accounts and the units held.
INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id,
  vc_seat_id, c_status) VALUES
  ('OF00000001', '恒远稳健增长混合', '6', 1, 11, '', '1'), ('OF00000002', '恒远价值精选股票', '6', 2, 21, '', '1'),
  ('OF00000003', '恒远安心债券', '6', 3, 31, '', '1');
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, c_invest_type, c_position_direction, c_stock_type, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost)
  SELECT u.column1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), u.column2, u.column3, u.column4, u.column5,
         '6', substr(u.column5, 1, 6), u.column6, '1', '1', 'U', u.column7, u.column7, u.column7, u.column8
    FROM (VALUES (10701, 1, 11, 111, '270001OF', 'OF00000001', 50000, 51000),
                 (10702, 1, 11, 111, '160106OF', 'OF00000001', 20000, 23000),
                 (10703, 2, 21, 211, '270002OF', 'OF00000002', 30000, 69000),
                 (10704, 3, 31, 311, '270001OF', 'OF00000003', 8000, 8300)) u;

-- Dictionaries: fund investment classes, TA types, dividend modes, currencies and the
-- execution states of an instruction line.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40013, '1', '股票型', 1), (40013, '2', '债券型', 2), (40013, '3', '混合型', 3), (40013, '4', '货币型', 4),
  (40402, '1', '中登TA', 1), (40402, '2', '基金公司TA', 2), (40402, '3', '其他TA', 3),
  (40356, '1', '红利再投资', 1), (40356, '2', '现金分红', 2),
  (10011, 'CNY', '人民币', 1), (10011, 'HKD', '港币', 2), (10011, 'USD', '美元', 3);
DELETE FROM tdictionary WHERE l_dictionary_no = 40311;
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40311, '1', '未执行', 1), (40311, '2', '部分执行', 2), (40311, '3', '已完成', 3);

-- The currencies' main currencies: a fund quoted in 港币 counts in units of the yuan.
UPDATE tcurrencyinfo SET vc_main_currency = 'CNY', en_exchange_unit = 1 WHERE vc_currency_no = 'CNY';
UPDATE tcurrencyinfo SET vc_main_currency = 'CNY', en_exchange_unit = 0.9165 WHERE vc_currency_no = 'HKD';

-- Class "A" lines chenjie gave and dispensed to zhangwei (and one to lina): subscriptions,
-- redemptions, a conversion, a dividend-mode setting and an offering-period subscription, not
-- executed, executed, modified and cancelled. Columns: number, fund, combination, operator,
-- status, execute state, security, direction, amount, balance, price, other security.
CREATE TEMP TABLE of_line AS SELECT * FROM (VALUES
  (107101, 1, 111, 2, '1', '1', '270001OF', 'p', 0, 100000, 0, ''),
  (107102, 1, 111, 2, '1', '1', '270001OF', 'q', 10000, 0, 0, ''),
  (107103, 2, 211, 2, '1', '3', '270002OF', 'p', 0, 50000, 0, ''),
  (107104, 1, 111, 2, '2', '1', '160106OF', 'q', 5000, 0, 0, ''),
  (107105, 1, 111, 2, '3', '1', '270001OF', 'p', 0, 20000, 0, ''),
  (107106, 1, 111, 2, '1', '1', '270001OF', 'E', 8000, 0, 0, '270002OF'),
  (107107, 1, 111, 2, '1', '3', '270001OF', 'z', 0, 0, 100, ''),
  (107108, 2, 211, 2, '1', '1', '270002OF', 'D', 0, 20000, 0, ''),
  (107110, 1, 111, 2, '1', '3', '270001OF', 'p', 0, 30000, 0, ''),
  (107111, 1, 111, 2, '1', '3', '270001OF', 'p', 0, 40000, 0, ''),
  (107112, 1, 111, 2, '1', '3', '270001OF', 'p', 0, 50000, 0, ''),
  (107109, 3, 311, 3, '1', '1', '270001OF', 'p', 0, 60000, 0, ''));
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_begin_time, l_end_time, c_instruction_level, c_branch_deal_status,
  c_entrust_restrict, c_target_type, en_target_value, l_dispense_time)
  SELECT l.column1, 1, l.column2, l.column3, '1', l.column5, 'A', 5, d, d, '开放式基金', d, 93000 + l.column1 % 100 * 100,
         l.column4, '2', '2', d, 93000 + l.column1 % 100 * 100, l.column6, l.column6, 93000, 150000, '1', '0', '1',
         CASE WHEN l.column10 > 0 THEN '2' ELSE '1' END, CASE WHEN l.column10 > 0 THEN l.column10 ELSE l.column9 END,
         94000 + l.column1 % 100 * 100
    FROM of_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, c_amount_balance_flag, vc_other_inter_code, c_exceed_flag, c_fund_bonus_type, l_trade_date,
  c_full_flag)
  SELECT l.column1, 1, l.column2, l.column3, c.l_asset_id, l.column7, '6', l.column8, '1', l.column9, l.column11,
         l.column10, l.column6, l.column6, l.column5, d, d, d, '1', '0', l.column12,
         CASE l.column8 WHEN 'q' THEN '2' ELSE '' END, CASE l.column8 WHEN 'p' THEN '1' ELSE '0' END, d, '0'
    FROM of_line l JOIN tcombi c ON c.l_combi_id = l.column3,
         (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

-- zhangwei's executions: 107103 waits for its confirmation (and its review), the three of
-- batch 7101 were confirmed together, one of those confirmations since rolled back; the
-- dividend-mode setting was executed. Columns: confirmation number, execution it confirms,
-- batch, instruction, kind ("1" execution, "2" confirmation), status, deal state, amount, price.
CREATE TEMP TABLE of_confirm AS SELECT * FROM (VALUES
  (1071001, 0, 0, 107103, '1', '1', '1', 0, 0),
  (1071002, 0, 7101, 107110, '1', '1', '3', 0, 0),
  (1071003, 0, 7101, 107111, '1', '1', '3', 0, 0),
  (1071004, 0, 7101, 107112, '1', '1', '3', 0, 0),
  (1071005, 0, 0, 107107, '1', '1', '3', 0, 0),
  (1071102, 1071002, 7101, 107110, '2', '1', '3', 28506.1, 1.0523),
  (1071103, 1071003, 7101, 107111, '2', '1', '3', 38008.1, 1.0523),
  (1071104, 1071004, 7101, 107112, '2', '2', '3', 47510.2, 1.0523));
INSERT OR IGNORE INTO toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no,
  l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction,
  en_balance, en_amount, en_price, en_fee, l_busin_flag, l_operator_no, l_confirm_date, l_time, l_deal_date,
  l_settle_date, l_trade_date, c_deal_status, c_status, c_busin_pro_type, c_busin_class, c_exceed_flag)
  SELECT d, o.column1, o.column2, o.column3, o.column4, 1, s.l_fund_id, s.l_basecombi_id, '1', s.vc_inter_code, '6',
         s.c_entrust_direction, s.en_balance, o.column8, o.column9,
         CASE o.column5 WHEN '2' THEN round(s.en_balance * 0.015, 2) ELSE 0 END, 0, 2, d,
         100000 + o.column1 % 100 * 100, CASE o.column5 WHEN '2' THEN d ELSE 0 END, d, d, o.column7, o.column6,
         o.column5, 'A', ''
    FROM of_confirm o JOIN tinstructionstock s ON s.l_daily_instruction_no = o.column4 AND s.l_index_daily_modify = 1,
         (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

-- Reviews of deal confirmations: 107103's waits, an earlier one was refused.
INSERT OR IGNORE INTO tcheckoutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_fund_id,
  l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction, en_balance, en_amount, en_price,
  en_fee, l_deal_date, l_settle_date, l_input_operator, c_check_status)
  SELECT d, c.column1, 1071001, 0, 2, 211, '1', '270002OF', '6', 'p', 50000, c.column2, 2.3456, 750, d, d, 2, c.column3
    FROM (VALUES (1071201, 21316.5, '1'), (1071202, 21300.0, '3')) c,
         (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

-- The interbank desk "银行间指令" under "指令管理": right "4" 债券买卖指令 and "5" 质押式回购指令,
-- held by the administrator and chenjie.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1507', '银行间指令', '5500', '1', 'bankdesk.dll', 'BankInstruction', '1507', '', '', 'menu1507', '0', '银行间指令',
   '0', '0', 2);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1507', '4', '债券买卖指令'), ('1507', '5', '质押式回购指令');

UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '45' WHERE l_operator_no = 1 AND vc_menu_no = '1507';
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1507', '45'), (5, '1507', '45');

-- The interbank market, its bonds and repo codes (their rows of today), in the market lists.
INSERT OR IGNORE INTO tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, c_status) VALUES
  ('5', '银行间', '00', '1');
INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES ('B', '债券分销', '1', '0', '1');
UPDATE tfundinfo SET vc_market_list = vc_market_list || '5' WHERE l_fund_id IN (1, 3) AND instr(vc_market_list, '5') = 0;
UPDATE tcompanyinfo SET vc_market_list = vc_market_list || ',5' WHERE l_company_no = 1 AND instr(vc_market_list, '5') = 0;

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, l_repo_days, l_date) VALUES
  ('240001IB', '240001', '24附息国债01', '5', '2', '24FX01', 1, 101.25, 100, 20240115, '1', '3', 1, 'CNY', 101.20, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('240205IB', '240205', '24国开05', '5', '2', '24GK05', 1, 100.80, 100, 20240301, '1', '3', 1, 'CNY', 100.75, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('R014IB', 'R014', 'R014', '5', '3', 'R014', 1, 1.95, 100, 20060508, '1', '3', 1, 'CNY', 1.90, 14,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));
INSERT OR IGNORE INTO thisstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type,
  en_last_price, c_asset_class, vc_currency_no, l_date)
  SELECT vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, en_last_price, c_asset_class,
         vc_currency_no, (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER))
    FROM tstockinfo WHERE c_market_no = '5';
INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest, c_net_price) VALUES
  ('240001IB', 0.0233, 20240115, 20340115, '1', 1, '1', '1', 2.1200, '1'),
  ('240205IB', 0.0245, 20240301, 20290301, '1', 1, '1', '1', 1.8100, '1');

-- chenjie's interbank instructions in 恒远安心债券: a bond buy partly dealt, a repo fully dealt
-- against two pledged bonds, a cancelled bond sell, an undealt bond buy; yesterday's bond buy
-- (the last trade day) in the history tables; and one the administrator gave in the same fund.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_trade_rival_no, l_hg_days, l_settle_speed, l_cancel_operator,
  l_cancel_time, vc_cancel_reason) VALUES
  (950101, 1, 3, 311, '1', '1', '2', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '国债建仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 5, '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   93000, '2', '2', 0, 0, 0, 0, 0, ''),
  (950102, 1, 3, 311, '1', '1', '2', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '十四天融资',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 5, '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   93500, '3', '3', 0, 14, 0, 0, 0, ''),
  (950103, 1, 3, 311, '1', '3', '2', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '国开减持',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, 5, '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   94000, '1', '1', 0, 0, 0, 5, 94500, '价格不合适'),
  (950104, 1, 3, 311, '1', '1', '2', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '国开建仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95000, 5, '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   95000, '1', '1', 0, 0, 0, 0, 0, ''),
  (950105, 1, 3, 311, '1', '1', '2', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '管理员国债',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95500, 1, '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   95500, '1', '1', 0, 0, 0, 0, 0, '');

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date,
  c_invest_type, l_settle_speed, c_first_settle_type, l_first_settle_date, en_fact_price, en_interest) VALUES
  (950101, 1, 3, 311, 31, '240001IB', '5', '3', '1', 10000, 101.25, 1012500, 4000, 405000, 4000, 405000, 0, 0, '2', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1', 0, '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101.25, 2.12),
  (950102, 1, 3, 311, 31, 'R014IB', '5', '5', '1', 50000, 1.85, 5000000, 50000, 5000000, 50000, 5000000, 0, 0, '3', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1', 0, '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1.85, 0),
  (950103, 1, 3, 311, 31, '240205IB', '5', '4', '1', 5000, 100.80, 504000, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1', 0, '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100.80, 1.81),
  (950104, 1, 3, 311, 31, '240205IB', '5', '3', '1', 3000, 100.80, 302400, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1', 0, '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100.80, 1.81),
  (950105, 1, 3, 311, 31, '240001IB', '5', '3', '1', 2000, 101.25, 202500, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1', 0, '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101.25, 2.12);

INSERT OR IGNORE INTO thisinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status) VALUES
  (940101, 1, 3, 311, '1', '1', '2', 5, (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)), 20991231,
   '昨日国债', (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)), 100000, 5, '2', '2',
   (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)), 100000, '1', '1');
INSERT OR IGNORE INTO thisinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type, c_amount_balance_flag,
  l_today_entrust_amount, l_total_entrust_amount, l_today_deal_amount, l_total_deal_amount, en_today_entrust_balance,
  en_total_entrust_balance, en_today_deal_balance, en_total_deal_balance, en_fact_price, en_interest, en_profit_ratio) VALUES
  (940101, 1, 3, 311, 31, '240001IB', '5', '3', '1', 1000, 101.20, 101200, '1', '1',
   (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)), 20991231, '1', '0', 0, 0, 0, 0, 0, 0, 0, 0, 101.20, 2.12, 0);

-- The repo's pledged bonds, its deal and the deal's pledges.
INSERT OR IGNORE INTO tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id,
  l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, c_mortagage_side) VALUES
  (950102, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 311, '240001IB', 1, 30000, '1', '1'),
  (950102, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 311, '240205IB', 1, 25000, '1', '1');
INSERT OR IGNORE INTO tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, l_index_daily_modify,
  l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, l_deal_amount, en_deal_price, en_deal_balance,
  en_rate, l_deal_time, l_operator_no) VALUES
  (9501, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'TARN0001', 950101, 1, 3, 311, '240001IB', '3',
   4000, 101.25, 405000, 0, 100500, 5),
  (9502, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'TARN0002', 950102, 1, 3, 311, 'R014IB', '5',
   50000, 100, 5000000, 1.85, 101000, 5);
INSERT OR IGNORE INTO tdealhgmortagage (l_serial_no, l_date, vc_deal_no, l_fund_id, l_basecombi_id, vc_inter_code,
  en_ratio, l_mortagage_amount) VALUES
  (9502, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'TARN0002', 3, 311, '240001IB', 1, 30000),
  (9502, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'TARN0002', 3, 311, '240205IB', 1, 25000);

INSERT OR IGNORE INTO tinstructionflow (l_date, l_time, l_daily_instruction_no, l_index_daily_modify,
  l_instruction_flag, l_transact_operator, l_operator_no) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 950101, 1, 1, 5, 5),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 950102, 1, 1, 5, 5),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, 950103, 1, 1, 5, 5),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94500, 950103, 1, 3, 5, 5);

-- Cancels ask a plain yes or no; interbank instructions go through flow approval.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10202, '1', '撤销指令的确认方式');
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no = 10202;
UPDATE tsysparameter SET vc_value = vc_value || ',2' WHERE l_serial_no = 70010 AND instr(vc_value, '2') = 0;

INSERT OR IGNORE INTO tissuer (l_issuer_id, vc_issuer_name) VALUES (9001, '财政部'), (9002, '国家开发银行');
UPDATE tstockinfo SET l_company_id = 9001 WHERE vc_inter_code = '240001IB';
UPDATE tstockinfo SET l_company_id = 9002 WHERE vc_inter_code = '240205IB';

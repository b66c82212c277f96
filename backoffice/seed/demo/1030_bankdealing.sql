-- The interbank dealing desk "银行间交易" under "交易管理" (chenjie's first row there): right "2"
-- all dealers' lines, "4" the confirmation pages, "5" the review pages; the administrator and
-- chenjie hold "245", lina "45", zhangwei "4".
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5910', '银行间交易', '1000', '1', 'bankdesk.dll', 'BankTrade', '5910', '', '', 'menu5910', '0', '银行间交易',
   '0', '0', 9);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('5910', '2', '全部交易员指令'), ('5910', '4', '交易确认'), ('5910', '5', '交易复核');

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5910', '245'), (5, '5910', '245'), (3, '5910', '45'), (2, '5910', '4'), (5, '1000', '');

-- The desk's switches: pledged-bond locks for class "2", dialogue offers, instruction locks,
-- reviews for open-fund confirmations only, cash transfers from deals ("生成划款指令", "划款指令状态"
-- on every desk that has them), no cash linkage.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60588, '2', '回购指令锁定质押券的业务类别'), (60724, '1', '银行间对话报价'), (10502, '1', '指令锁定'),
  (60037, 'A', '需要复核的业务类别'), (60254, '1', '成交生成划款指令'), (60301, '0', '资金联动');
UPDATE tsysparameter SET vc_value = '2' WHERE l_serial_no = 60588;
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no = 60724;
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no = 10502;
UPDATE tsysparameter SET vc_value = 'A' WHERE l_serial_no = 60037;
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no = 60254;
UPDATE tsysparameter SET vc_value = '0' WHERE l_serial_no = 60301;

-- The interbank directions beside the bond and repo ones.
INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES ('c', '远期买入', '1', '1', '0', '1'), ('d', '远期卖出', '1', '0', '1', '2');

-- Deal states (the instruction lists read 40395 as such), business classes, clearing kinds.
DELETE FROM tdictionary WHERE l_dictionary_no = 40395;
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40395, '1', '未成交', 1), (40395, '2', '部分成交', 2), (40395, '3', '已成交', 3),
  (40396, '2', '现券及质押式回购', 2), (40396, 'S', '双边报价', 11), (40396, 'f', '协议回购', 12),
  (40396, 'g', '协议回购匹配', 13), (40396, 'K', '债券远期', 14), (40396, 'N', '买断式回购报价', 15),
  (40396, 'O', '买断式回购', 16), (40396, 'Z', '信用拆借', 17),
  (60151, '1', '全额清算', 1), (60151, '2', '净额清算', 2);

-- The trade days around today the lines below are given on.
CREATE TEMP TABLE bd_day AS SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t,
  (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)) y,
  CAST(strftime('%Y%m%d', 'now', 'localtime', '+1 day') AS INTEGER) n,
  -- a seven-day repo matures on the first trade day from a week on
  (SELECT min(l_date) FROM TMarketTradeDay WHERE vc_tradeday_type = '00' AND c_trade_flag = '1'
      AND l_date >= CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 days') AS INTEGER)) m;

-- The lines the administrator gave and chenjie dispensed to zhangwei (利率债组合) and lina (信用债组合), one instruction
-- version each but 956006 (modified: version 1 replaced by 2) and 956008 (a batch of two
-- lines): undealt, partly dealt and completed bond trades, a repo 95 % done, a cancelled one,
-- a distribution line that ends tomorrow, a quote, a line running since yesterday and a
-- protocol repo. Columns: number, version, fund, combination, unit, operator, class, status,
-- deal state, begin, end, summary, stock target type.
CREATE TEMP TABLE bd_instr AS SELECT * FROM (VALUES
  (956001, 1, 1, 121, 12, 2, '2', '1', '1', 't', 't', '国债买入'),
  (956002, 1, 1, 121, 12, 2, '2', '1', '2', 't', 't', '国开卖出'),
  (956003, 1, 1, 121, 12, 2, '2', '1', '2', 't', 't', '七天融资'),
  (956004, 1, 1, 121, 12, 2, '2', '1', '3', 't', 't', '国债补仓'),
  (956005, 1, 1, 121, 12, 2, '2', '3', '1', 't', 't', '国开减持'),
  (956006, 1, 1, 121, 12, 2, '2', '2', '1', 't', 't', '国债调仓'),
  (956006, 2, 1, 121, 12, 2, '2', '1', '1', 't', 't', '国债调仓'),
  (956007, 1, 1, 121, 12, 2, '2', '1', '1', 't', 'n', '国债分销'),
  (956008, 1, 1, 121, 12, 2, 'S', '1', '1', 't', 't', '双边报价'),
  (956009, 1, 1, 121, 12, 2, '2', '1', '2', 'y', 'n', '多日建仓'),
  (956010, 1, 1, 121, 12, 2, 'f', '1', '1', 't', 't', '协议融券'),
  (957001, 1, 3, 311, 31, 3, '2', '1', '1', 't', 't', '信用债买入'),
  (957002, 1, 3, 311, 31, 3, '2', '1', '2', 't', 't', '十四天融券'));

INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_instruction_no, l_hg_days, c_instruction_level,
  c_stock_target_type, c_branch_deal_status)
  SELECT i.column1, i.column2, i.column3, i.column4, '1', i.column8, i.column7, 1,
         CASE i.column10 WHEN 'y' THEN d.y ELSE d.t END, CASE i.column11 WHEN 'n' THEN d.n ELSE d.t END, i.column12,
         d.t, 90000 + i.column1 % 100 * 100, i.column6, '2', '2', d.t, 90000 + i.column1 % 100 * 100,
         i.column9, i.column9, i.column1 - 950000, CASE WHEN i.column1 IN (956003, 956010, 957002) THEN 7 ELSE 0 END, '1',
         '1', '0'
    FROM bd_instr i, bd_day d;

-- The lines: number, version, serial, security, direction, amount (face units of 100 yuan),
-- price, balance, dealt balance, deal state, counterparty.
CREATE TEMP TABLE bd_line AS SELECT * FROM (VALUES
  (956001, 1, 1, '240001IB', '3', 100000, 101.25, 10125000, 0, '1', 1),
  (956002, 1, 1, '240205IB', '4', 50000, 100.80, 5040000, 3024000, '2', 2),
  (956003, 1, 1, 'R014IB', '5', 200000, 1.85, 20000000, 19000000, '2', 1),
  (956004, 1, 1, '240001IB', '3', 20000, 101.25, 2025000, 2025000, '3', 3),
  (956005, 1, 1, '240205IB', '4', 30000, 100.80, 3024000, 0, '1', 0),
  (956006, 1, 1, '240001IB', '3', 40000, 101.25, 4050000, 0, '1', 0),
  (956006, 2, 1, '240001IB', '3', 60000, 101.20, 6072000, 0, '1', 0),
  (956007, 1, 1, '240001IB', 'B', 10000, 101.30, 1013000, 0, '1', 2),
  (956008, 1, 1, '240001IB', '3', 10000, 101.25, 1012500, 0, '1', 0),
  (956008, 1, 2, '240205IB', '3', 10000, 100.80, 1008000, 0, '1', 0),
  (956009, 1, 1, '240205IB', '3', 80000, 100.80, 8064000, 2016000, '2', 1),
  (956010, 1, 1, 'R014IB', '6', 100000, 1.90, 10000000, 0, '1', 4),
  (957001, 1, 1, '240205IB', '3', 20000, 100.80, 2016000, 0, '1', 0),
  (957002, 1, 1, 'R014IB', '6', 150000, 1.95, 15000000, 5000000, '2', 2));

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no, l_fund_id,
  l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1,
  en_balance, l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, en_total_entrust_balance, en_total_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, l_settle_speed, c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date,
  l_trade_rival_no, c_clear_type, en_interest, en_fact_price, c_amount_balance_flag)
  SELECT l.column1, l.column2, l.column3, i.l_fund_id, i.l_basecombi_id, c.l_asset_id, l.column4, '5', l.column5, '1',
         l.column6, l.column7, l.column8,
         -- the line running since yesterday was dealt yesterday
         CASE WHEN l.column1 = 956009 THEN 0 ELSE CAST(l.column6 * l.column9 / l.column8 AS INTEGER) END,
         CASE WHEN l.column1 = 956009 THEN 0 ELSE l.column9 END,
         CASE WHEN l.column1 = 956009 THEN 0 ELSE CAST(l.column6 * l.column9 / l.column8 AS INTEGER) END,
         CASE WHEN l.column1 = 956009 THEN 0 ELSE l.column9 END,
         CASE WHEN l.column1 = 956009 THEN CAST(l.column6 * l.column9 / l.column8 AS INTEGER) ELSE 0 END,
         CASE WHEN l.column1 = 956009 THEN CAST(l.column6 * l.column9 / l.column8 AS INTEGER) ELSE 0 END,
         CASE WHEN l.column1 = 956009 THEN l.column9 ELSE 0 END,
         CASE WHEN l.column1 = 956009 THEN l.column9 ELSE 0 END,
         l.column10, l.column10, i.c_instruction_status, d.t, i.l_begin_date, i.l_end_date, '1', 0, '3', d.t,
         CASE WHEN l.column5 IN ('5', '6') THEN '3' ELSE '' END,
         CASE WHEN l.column5 IN ('5', '6') THEN d.m ELSE 0 END,
         l.column11, '1', CASE WHEN l.column5 IN ('5', '6') THEN 0 ELSE 2.12 END, l.column7, '1'
    FROM bd_line l
    JOIN tinstruction i ON i.l_daily_instruction_no = l.column1 AND i.l_index_daily_modify = l.column2
    JOIN tcombi c ON c.l_combi_id = i.l_basecombi_id, bd_day d;

-- The deals struck on them (balance in yuan; a repo's first and maturity clearing balances),
-- one imported from the trading system; the line running since yesterday has its deal of
-- yesterday.
CREATE TEMP TABLE bd_deal AS SELECT * FROM (VALUES
  (95601, 'TARN1101', 956002, '240205IB', '4', 3000000, 3024000, 100.80, 101.02, 2, '1', 0),
  (95602, 'TARN1102', 956003, 'R014IB', '5', 19000000, 19000000, 100, 100, 1, '2', 0),
  (95603, 'TARN1103', 956004, '240001IB', '3', 2000000, 2025000, 101.25, 103.37, 3, '2', 0),
  (95604, 'TARN1104', 956009, '240205IB', '3', 2000000, 2016000, 100.80, 102.61, 1, '2', 1),
  (95605, 'TARN1105', 957002, 'R014IB', '6', 5000000, 5000000, 100, 100, 2, '2', 0));

INSERT OR IGNORE INTO tbankrealdeal (l_serial_no, l_date, l_time, vc_deal_no, l_daily_instruction_no,
  l_index_daily_modify, l_stock_serial_no, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, c_busin_class,
  l_deal_amount, en_deal_price, en_deal_balance, en_balance, en_rate, en_first_net_price, en_first_full_price,
  en_first_settle_interest, en_first_clear_balance, en_second_clear_balance, en_first_mature_yield,
  en_second_mature_yield, l_first_settle_date, l_second_settle_date, l_hg_days, l_use_days, l_settle_speed,
  c_first_settle_type, c_second_settle_type, l_trade_rival_no, l_operator_no, c_source, c_status, c_cancel_flag, en_fee,
  l_deal_time, vc_remark)
  SELECT x.column1, CASE x.column12 WHEN 1 THEN d.y ELSE d.t END, 103000 + x.column1 % 10 * 100, x.column2, x.column3, 1, 1,
         s.l_fund_id, s.l_basecombi_id, x.column4, x.column5, i.c_busin_class, x.column6 / 100, x.column8, x.column7,
         x.column6, CASE WHEN x.column5 IN ('5', '6') THEN 1.85 ELSE 0 END,
         CASE WHEN x.column5 IN ('5', '6') THEN 0 ELSE x.column8 END,
         CASE WHEN x.column5 IN ('5', '6') THEN 0 ELSE x.column9 END,
         CASE WHEN x.column5 IN ('5', '6') THEN 0 ELSE x.column9 - x.column8 END, x.column7,
         CASE WHEN x.column5 IN ('5', '6') THEN x.column7 * (1 + 0.0185 * 7 / 365) ELSE 0 END,
         CASE WHEN x.column5 IN ('5', '6') THEN 0 ELSE 0.0231 END, CASE WHEN x.column5 IN ('5', '6') THEN 0 ELSE 0.0229 END,
         CASE x.column12 WHEN 1 THEN d.y ELSE d.t END,
         CASE WHEN x.column5 IN ('5', '6') THEN d.m ELSE 0 END,
         CASE WHEN x.column5 IN ('5', '6') THEN 7 ELSE 0 END, CASE WHEN x.column5 IN ('5', '6') THEN 7 ELSE 0 END, 0,
         '3', CASE WHEN x.column5 IN ('5', '6') THEN '3' ELSE '' END, x.column10, s.l_fund_id * 0 + 2, x.column11, '3', '0',
         200, 103000, ''
    FROM bd_deal x
    JOIN tinstructionstock s ON s.l_daily_instruction_no = x.column3 AND s.l_index_daily_modify = 1
    JOIN tinstruction i ON i.l_daily_instruction_no = x.column3 AND i.l_index_daily_modify = 1, bd_day d;
UPDATE tbankrealdeal SET l_operator_no = 3 WHERE l_serial_no = 95605;

-- The bonds the repos pledge: of the deals, and those locked for the instructions.
INSERT OR IGNORE INTO tdealhgmortagage (l_serial_no, l_date, vc_deal_no, l_fund_id, l_basecombi_id, vc_inter_code,
  en_ratio, l_mortagage_amount, c_split_status)
  SELECT 95602, t, 'TARN1102', 1, 121, '240001IB', 0.98, 120000, '1' FROM bd_day UNION ALL
  SELECT 95602, t, 'TARN1102', 1, 121, '240205IB', 0.97, 80000, '1' FROM bd_day UNION ALL
  SELECT 95605, t, 'TARN1105', 3, 311, '240205IB', 0.98, 52000, '1' FROM bd_day;
INSERT OR IGNORE INTO tentrusthgmortagage (l_serial_no, l_date, l_daily_instruction_no, l_index_daily_modify,
  l_fund_id, l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, l_deal_mortagage_amount, c_status)
  SELECT 95611, t, 956003, 1, 1, 121, '240001IB', 0.98, 130000, 120000, '1' FROM bd_day UNION ALL
  SELECT 95612, t, 956003, 1, 1, 121, '240205IB', 0.97, 90000, 80000, '1' FROM bd_day;

-- lina's repo has deals keyed in for review in every state.
INSERT OR IGNORE INTO tcheckbankrealdeal (l_serial_no, l_date, l_time, vc_deal_no, l_daily_instruction_no,
  l_index_daily_modify, l_stock_serial_no, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, c_busin_class,
  en_balance, en_rate, en_first_clear_balance, en_second_clear_balance, l_first_settle_date, l_hg_days,
  l_trade_rival_no, c_check_status, l_input_operator, l_check_operator, l_check_date)
  SELECT 95701 + k.column1, t, 110000, 'TARN12' || k.column1, 957002, 1, 1, 3, 311, 'R014IB', '6', '2', 1000000, 1.95,
         1000000, 1000373.97, t, 7, 2, k.column2, 3, CASE k.column2 WHEN '1' THEN NULL ELSE 5 END,
         CASE k.column2 WHEN '1' THEN 0 ELSE t END
    FROM (VALUES (1, '1'), (2, '2'), (3, '3'), (5, '5')) k, bd_day;

-- A day before: zhangwei's bond buy of the last trade day, dealt in full, in the history tables.
INSERT OR IGNORE INTO thisinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, c_branch_deal_status, c_stock_target_type, c_lock_flag)
  SELECT 946001, 1, 1, 121, '1', '1', '2', 1, y, y, '昨日国开', y, 100000, 2, '2', '2', y, 100000, '1', '2', '0', '1', '0'
    FROM bd_day;
INSERT OR IGNORE INTO thisinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no, l_fund_id,
  l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1,
  en_balance, c_entrust_execute_status, c_deal_execute_status, l_date, l_begin_date, l_end_date, c_invest_type,
  c_amount_balance_flag, l_today_entrust_amount, l_total_entrust_amount, l_today_deal_amount, l_total_deal_amount,
  en_today_entrust_balance, en_total_entrust_balance, en_today_deal_balance, en_total_deal_balance, en_fact_price,
  en_interest, en_profit_ratio, l_trade_rival_no, c_clear_type)
  SELECT 946001, 1, 1, 1, 121, 12, '240205IB', '5', '3', '1', 10000, 100.75, 1007500, '2', '2', y, y, y, '1', '1',
         5000, 0, 5000, 0, 503750, 0, 503750, 0, 100.75, 1.81, 0, 3, '1'
    FROM bd_day;
INSERT OR IGNORE INTO thisbankrealdeal (l_serial_no, l_date, l_time, vc_deal_no, l_daily_instruction_no,
  l_index_daily_modify, l_stock_serial_no, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, c_busin_class,
  l_deal_amount, en_deal_price, en_deal_balance, en_balance, en_first_net_price, en_first_full_price,
  en_first_settle_interest, en_first_clear_balance, l_first_settle_date, c_first_settle_type, l_trade_rival_no,
  l_operator_no, c_source, c_status, c_cancel_flag, en_fee, l_deal_time, c_market_no, c_invest_type, c_clear_type)
  SELECT 9461, y, 140000, 'TARN0946', 946001, 1, 1, 1, 121, '240205IB', '3', '2', 5000, 100.75, 503750, 500000, 100.75,
         102.56, 1.81, 512800, y, '3', 3, 2, '1', '3', '0', 100, 140000, '5', '1', '1'
    FROM bd_day;
INSERT OR IGNORE INTO thisbondproperty (l_date, vc_inter_code, en_face_rate, l_begin_date, l_end_date,
  c_pay_interest_type, l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, c_yield_ratio_type, c_trustee)
  SELECT y, vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type, l_pay_times, c_status,
         c_interest_flag, en_interest, c_net_price, c_yield_ratio_type, c_trustee
    FROM tbondproperty, bd_day WHERE vc_inter_code IN ('240001IB', '240205IB');

-- The desk's earlier lines and deals (the instruction window's) keep their serial number 1.
UPDATE tinstructionstock SET l_stock_serial_no = 1 WHERE l_daily_instruction_no BETWEEN 950101 AND 950105;
UPDATE tbankrealdeal SET en_balance = en_deal_balance, en_first_clear_balance = en_deal_balance,
  c_busin_class = '2', l_first_settle_date = l_date
  WHERE l_serial_no IN (9501, 9502);

DROP TABLE bd_deal;
DROP TABLE bd_line;
DROP TABLE bd_instr;
DROP TABLE bd_day;

-- zhangwei lists the earlier days' deals of a line that runs over several days.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, 'OutMarket', 'ShowHisRealDeal', '1');

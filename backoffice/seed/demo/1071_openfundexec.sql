-- Executing open-fund lines: the execution numbers start over the seeded ones; 恒远量化对冲混合
-- shares 恒远稳健增长混合's account at 明川基金 and has subscribed 999,000 yuan of 明川成长混合
-- today, near its 1,000,000 a day; an exceeded limit refuses (60652 "2").
INSERT OR IGNORE INTO bo_sequence_owner (vc_name, vc_table, vc_column) VALUES ('seqoutdealno', 'toutconfirm', 'l_confirm_no');
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60652, '2', '超过当日申购上限:1 可选择继续,2 不能继续');
INSERT OR IGNORE INTO tfundaccount (l_fund_id, l_issuer_id, c_ta_type, vc_fund_account, vc_account_name,
  vc_trade_account, c_status) VALUES
  (4, 9102, '1', 'MC10000001', '恒远稳健增长混合', 'MCJY0001', '1');
INSERT OR IGNORE INTO toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no,
  l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction,
  en_balance, en_amount, en_price, l_operator_no, l_confirm_date, l_time, l_trade_date, c_deal_status, c_status,
  c_busin_pro_type, c_busin_class)
  SELECT d, 1071006, 0, 0, 0, 1, 4, 411, '1', '270002OF', '6', 'p', 999000, 0, 0, 1, d, 93500, d, '1', '1', '1', 'A'
    FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

-- zhangwei's further waiting lines: a redemption of 30,000 units of 青松红利混合 where 20,000
-- are held, and a subscription of 2,000 yuan of 明川成长混合 over the day's limit.
CREATE TEMP TABLE of_exec_line AS SELECT * FROM (VALUES
  (107113, 1, 111, 2, '160106OF', 'q', 30000, 0),
  (107114, 1, 111, 2, '270002OF', 'p', 0, 2000));
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_begin_time, l_end_time, c_instruction_level, c_branch_deal_status,
  c_entrust_restrict, c_target_type, en_target_value, l_dispense_time)
  SELECT l.column1, 1, l.column2, l.column3, '1', '1', 'A', 5, d, d, '开放式基金', d, 101300 + l.column1 % 100 * 100,
         l.column4, '2', '2', d, 101300 + l.column1 % 100 * 100, '1', '1', 93000, 150000, '1', '0', '1',
         CASE WHEN l.column8 > 0 THEN '2' ELSE '1' END, CASE WHEN l.column8 > 0 THEN l.column8 ELSE l.column7 END,
         102000 + l.column1 % 100 * 100
    FROM of_exec_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, c_amount_balance_flag, vc_other_inter_code, c_exceed_flag, c_fund_bonus_type, l_trade_date,
  c_full_flag)
  SELECT l.column1, 1, l.column2, l.column3, c.l_asset_id, l.column5, '6', l.column6, '1', l.column7, 0, l.column8, '1',
         '1', '1', d, d, d, '1', '0', '', CASE l.column6 WHEN 'q' THEN '2' ELSE '' END,
         CASE l.column6 WHEN 'p' THEN '1' ELSE '0' END, d, '0'
    FROM of_exec_line l JOIN tcombi c ON c.l_combi_id = l.column3,
         (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
DROP TABLE of_exec_line;

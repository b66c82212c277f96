-- zhangwei's further subscription of 8,000 yuan of 明川稳健债券 for 恒远稳健增长混合, to be merged with
-- 107101 into one entrust of the fund company.
CREATE TEMP TABLE of_merge_line AS SELECT * FROM (VALUES (107501, 8000));
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_begin_time, l_end_time, c_instruction_level, c_branch_deal_status,
  c_entrust_restrict, c_target_type, en_target_value, l_dispense_time)
  SELECT l.column1, 1, 1, 111, '1', '1', 'A', 5, d, d, '开放式基金', d, 104000 + l.column1 % 100 * 100, 2, '2', '2', d,
         104000 + l.column1 % 100 * 100, '1', '1', 93000, 150000, '1', '0', '1', '2', l.column2,
         104500 + l.column1 % 100 * 100
    FROM of_merge_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, c_amount_balance_flag, vc_other_inter_code, c_exceed_flag, c_fund_bonus_type, l_trade_date,
  c_full_flag)
  SELECT l.column1, 1, 1, 111, 11, '270001OF', '6', 'p', '1', 0, 0, l.column2, '1', '1', '1', d, d, d, '1', '0', '',
         '', '1', d, '0'
    FROM of_merge_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
DROP TABLE of_merge_line;

-- chenjie's multi-security buy of 600000 over the two units of account 1, not yet dispensed to a
-- trader, the second row partly entrusted, for the multi-security modify window.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, l_group_id, c_dispense_status, c_approve_status, c_entrust_restrict, c_target_type,
  en_target_value) VALUES
  (970001, 1, 0, 0, '3', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '多账户建仓浦发',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 0, -100, '1', '2', '1', '1', 3000);

-- Issued when recorded: the desks show it as the issue's day and time.
UPDATE tinstruction SET l_direct_date = l_date, l_direct_time = l_time
 WHERE l_daily_instruction_no = 970001 AND l_index_daily_modify = 1 AND l_direct_date = 0;

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, en_interest, l_date,
  l_end_date) VALUES
  (970001, 1, 1, 111, 11, '600000SS', '1', '1', '1', 1000, 7.85, 7850, 0, 0, 0, 0, 0, 0, '1', '1', 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231),
  (970001, 1, 1, 121, 12, '600000SS', '1', '1', '1', 2000, 7.85, 15700, 300, 2355, 0, 0, 0, 0, '2', '1', 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231);

-- The single instructions of the trade window's page are by amount, as an issue records them.
UPDATE tinstruction SET c_target_type = '1', en_target_value = (SELECT sum(s.l_amount) FROM tinstructionstock s
  WHERE s.l_daily_instruction_no = tinstruction.l_daily_instruction_no
    AND s.l_index_daily_modify = tinstruction.l_index_daily_modify)
 WHERE l_daily_instruction_no BETWEEN 910001 AND 910005 AND coalesce(c_target_type, '') = '';

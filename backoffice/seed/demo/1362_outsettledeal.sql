-- The settlement desk's deal page and lock: the accounts' bond accounts, and chenjie's
-- instruction behind the DVP bond buy (deal 192451), so its record can be locked today.
UPDATE tfundinfo SET vc_bank_account = 'A000' || l_fund_id || '000101' WHERE l_fund_id IN (1, 2);
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_status, c_busin_class, l_date, l_operator_no, vc_source_no, l_settle_lock_operator)
  SELECT 192491, 1, 1, 111, '5', '2', l_init_date, 5, '0', 0 FROM tsysteminfo;
UPDATE tbankrealdeal SET l_daily_instruction_no = 192491 WHERE l_serial_no = 192451;

-- The history desk prints and locks the slips of past days' settlements too: a settler (2029
-- right "1") marks a record's transfer as taken ('3') or frees it ('0') on an account he holds
-- right "2" on, as on the current table.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('thispendsettle', 'U', '2029', '1', '', 'c_cash_status');

CREATE TRIGGER IF NOT EXISTS trg_thispendsettle_station_cash BEFORE UPDATE OF c_cash_status ON thispendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.c_cash_status IS OLD.c_cash_status OR NEW.c_cash_status IN ('3', '0'))
    AND EXISTS (SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1'
                  AND r.l_fund_id = OLD.l_fund_id AND instr(r.vc_rights, '2') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能将本人有权限账户的待划款记录标记为已生成)');
END;

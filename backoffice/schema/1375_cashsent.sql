-- A sent cash transfer ('2') stays sent: a settler's lock ('3') takes only a transfer not yet
-- sent ('0', '1', '4') and his unlock ('0') only a locked one; a transfer goes back from sent
-- only by its own service.
DROP TRIGGER IF EXISTS trg_tpendsettle_station_cash;
CREATE TRIGGER trg_tpendsettle_station_cash BEFORE UPDATE OF c_cash_status ON tpendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.c_cash_status IS OLD.c_cash_status AND NEW.c_cash_status IS NOT '3')
    OR (((NEW.c_cash_status = '3' AND OLD.c_cash_status IN ('1', '4'))
      OR (NEW.c_cash_status IN ('2', '4') AND OLD.c_cash_status = '3')
      OR (((NEW.c_cash_status = '3' AND coalesce(OLD.c_cash_status, '0') IN ('0', '1', '4'))
           OR (NEW.c_cash_status = '0' AND OLD.c_cash_status = '3')) AND EXISTS (
           SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator() AND m.vc_menu_no = '2029'
             AND instr(m.vc_menu_rights, '1') > 0)))
      AND EXISTS (
      SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.l_fund_id = OLD.l_fund_id
        AND instr(r.vc_rights, '2') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能将本人有权限账户的待划款记录标记为已生成)');
END;

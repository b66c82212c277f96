-- The open-fund execution window's locks: a dealer marks the class "A" instructions he works
-- on (menu 1625 right "1").
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tinstruction', 'U', '1625', '1', '', 'c_lock_flag');

-- The interbank desk's lock trigger as it stands, leaving class "A" to its own below.
DROP TRIGGER IF EXISTS trg_tinstruction_station_lock;
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0')
   AND OLD.c_busin_class <> 'A' AND (
    OLD.c_busin_class NOT IN ('2', 'K', 'S', 'Z', 'f', 'g')
    OR (NEW.c_lock_flag = '1' AND (
      EXISTS (SELECT 1 FROM tinstruction t WHERE t.l_date = OLD.l_date
                AND t.l_daily_instruction_no = OLD.l_daily_instruction_no AND t.c_instruction_status = '7')
      OR NOT (OLD.c_instruction_status IN ('5', '6') OR (OLD.c_instruction_status = '1' AND (
        OLD.l_operator_no IS sf_session_operator()
        OR EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                     AND instr(vc_menu_rights, '2') > 0))))))
    OR (NEW.c_lock_flag <> '1' AND OLD.l_operator_no IS NOT sf_session_operator()
      AND NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                        AND instr(vc_menu_rights, '2') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能锁定或解锁该银行间指令)');
END;

-- A station locks a class "A" header only when no version of it waits (status '7' of class
-- "H") and it is a valid line of its own or one in status '5' or '6'; it unlocks its own only.
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock_a BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0')
   AND OLD.c_busin_class = 'A' AND (
    (NEW.c_lock_flag = '1' AND (
      EXISTS (SELECT 1 FROM tinstruction t WHERE t.l_date = OLD.l_date
                AND t.l_daily_instruction_no = OLD.l_daily_instruction_no AND t.c_instruction_status = '7'
                AND t.c_busin_class = 'H')
      OR NOT (OLD.c_instruction_status IN ('5', '6')
              OR (OLD.c_instruction_status = '1' AND OLD.l_operator_no IS sf_session_operator()))))
    OR (NEW.c_lock_flag <> '1' AND OLD.l_operator_no IS NOT sf_session_operator()))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能锁定或解锁该开放式基金指令)');
END;

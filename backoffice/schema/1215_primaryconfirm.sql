-- The distribution confirmation desk (menu 1634): a distribution deal's settlement instruction
-- and remark, the deal a review record was served by, and the class "D"
-- locks the desk sets.
ALTER TABLE toutconfirm ADD COLUMN vc_instrid VARCHAR2(64) DEFAULT '';
ALTER TABLE toutconfirm ADD COLUMN vc_remark VARCHAR2(256) DEFAULT '';
ALTER TABLE toutconfirm ADD COLUMN l_instr_date INTEGER DEFAULT 0;
ALTER TABLE thisoutconfirm ADD COLUMN vc_instrid VARCHAR2(64) DEFAULT '';
ALTER TABLE thisoutconfirm ADD COLUMN vc_remark VARCHAR2(256) DEFAULT '';
ALTER TABLE thisoutconfirm ADD COLUMN l_instr_date INTEGER DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN l_busin_confirm_no INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS toutconfirm_confirmdate ON toutconfirm (l_confirm_date, l_daily_instruction_no);

-- The desk's holders (right "2", the page) lock and unlock class "D" lines, file and pass deal
-- reviews through the distribution dialog and void the reviews of a line they trace back.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tinstruction', 'U', '1634', '2', '', 'c_lock_flag'),
  ('thisinstruction', 'U', '1634', '2', '', 'c_lock_flag'),
  ('tcheckoutconfirm', 'I', '1634', '2', '', ''),
  ('tcheckoutconfirm', 'U', '1634', '2', '', 'c_check_status,l_check_date,l_check_operator'),
  ('tstockinfo', 'U', '1634', '2', '', 'vc_asset_relative_code');

-- The interbank desk's lock trigger as it stands, leaving class "D" to its own below.
DROP TRIGGER IF EXISTS trg_tinstruction_station_lock;
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0')
   AND OLD.c_busin_class NOT IN ('A', 'E', 'I', 'D') AND (
    OLD.c_busin_class NOT IN ('2', 'K', 'S', 'Z', 'f', 'g')
    OR NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND (
                     (vc_menu_no = '5910' AND instr(vc_menu_rights, '4') > 0)
                     OR (vc_menu_no = '1625' AND instr(vc_menu_rights, '1') > 0)))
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

-- A class "D" line is locked by a holder of the desk only while free, when no version of it
-- waits (status '7') and it is his own valid line (any line with right "3") or one in status
-- '5' or '6'; he unlocks his own lines only, any with right "3".
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock_d BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0')
   AND OLD.c_busin_class = 'D' AND (
    NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '1634'
                  AND instr(vc_menu_rights, '2') > 0)
    OR (NEW.c_lock_flag = '1' AND (
      coalesce(OLD.c_lock_flag, '0') <> '0'
      OR EXISTS (SELECT 1 FROM tinstruction t WHERE t.l_date = OLD.l_date
                   AND t.l_daily_instruction_no = OLD.l_daily_instruction_no AND t.c_instruction_status = '7')
      OR NOT (OLD.c_instruction_status IN ('5', '6') OR (OLD.c_instruction_status = '1' AND (
        OLD.l_operator_no IS sf_session_operator()
        OR EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '1634'
                     AND instr(vc_menu_rights, '3') > 0))))))
    OR (NEW.c_lock_flag <> '1' AND OLD.l_operator_no IS NOT sf_session_operator()
      AND NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '1634'
                        AND instr(vc_menu_rights, '3') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能锁定或解锁该债券分销指令)');
END;

-- Yesterday's class "D" lines are only unlocked, by their own trader or a holder of right "3".
DROP TRIGGER IF EXISTS trg_thisinstruction_station_lock;
CREATE TRIGGER IF NOT EXISTS trg_thisinstruction_station_lock BEFORE UPDATE OF c_lock_flag ON thisinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0') AND (
    (OLD.c_busin_class IN ('E', 'I') AND (NEW.c_lock_flag = '1' OR OLD.l_operator_no IS NOT sf_session_operator()))
    OR (OLD.c_busin_class = 'D' AND (NEW.c_lock_flag = '1' OR (OLD.l_operator_no IS NOT sf_session_operator()
      AND NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '1634'
                        AND instr(vc_menu_rights, '3') > 0))))
    OR (OLD.c_busin_class NOT IN ('E', 'I', 'D') AND NOT EXISTS (
      SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
        AND instr(vc_menu_rights, '4') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能锁定或解锁该历史指令)');
END;

-- The deal windows' locks and review records. A holder of menu 1631 or 1632 (any rights text,
-- "*") locks and unlocks class "E" and "I" lines and files review records; the triggers below
-- hold him to his own lines.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tinstruction', 'U', '1631', '*', '', 'c_lock_flag'),
  ('tinstruction', 'U', '1632', '*', '', 'c_lock_flag'),
  ('thisinstruction', 'U', '1631', '*', '', 'c_lock_flag'),
  ('thisinstruction', 'U', '1632', '*', '', 'c_lock_flag'),
  ('tcheckoutconfirm', 'I', '1631', '*', '', ''),
  ('tcheckoutconfirm', 'I', '1632', '*', '', ''),
  ('tcheckoutconfirm', 'U', '1631', '*', '', 'c_check_status');

-- What a deal confirmation's review record keeps beside the open-fund figures.
ALTER TABLE tcheckoutconfirm ADD COLUMN en_cbalance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_stockholder_id VARCHAR2(20) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_seat_id VARCHAR2(20) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_deposit_owner VARCHAR2(64) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_account_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_account_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_place VARCHAR2(64) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_minor_bank VARCHAR2(64) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_deal_no VARCHAR2(64) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_rival_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_engaged_no VARCHAR2(8) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_report_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN l_settle_speed INTEGER DEFAULT 0;

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqbatchno', 0, 1);

-- The interbank desk's lock trigger as it stands, leaving classes "A", "E" and "I" to their own.
DROP TRIGGER IF EXISTS trg_tinstruction_station_lock;
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0')
   AND OLD.c_busin_class NOT IN ('A', 'E', 'I') AND (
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

-- Open-fund lines stay with the desks whose rights opened the column before the deal windows.
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock_a_menu BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0')
   AND OLD.c_busin_class = 'A' AND NOT EXISTS (
    SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND (
      (vc_menu_no = '5910' AND instr(vc_menu_rights, '4') > 0) OR (vc_menu_no = '1625' AND instr(vc_menu_rights, '1') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能锁定或解锁该开放式基金指令)');
END;

-- Bulk-trade and fixed-income lines: locked by a holder of the class's window only when no
-- version waits (status '7'), as his own valid line or one in status '5' or '6'; unlocked by
-- him on his own lines only.
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock_ei BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0')
   AND OLD.c_busin_class IN ('E', 'I') AND (
    NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator()
                  AND vc_menu_no = CASE OLD.c_busin_class WHEN 'E' THEN '1631' ELSE '1632' END)
    OR (NEW.c_lock_flag = '1' AND (
      EXISTS (SELECT 1 FROM tinstruction t WHERE t.l_date = OLD.l_date
                AND t.l_daily_instruction_no = OLD.l_daily_instruction_no AND t.c_instruction_status = '7')
      OR NOT (OLD.c_instruction_status IN ('5', '6')
              OR (OLD.c_instruction_status = '1' AND OLD.l_operator_no IS sf_session_operator()))))
    OR (NEW.c_lock_flag <> '1' AND OLD.l_operator_no IS NOT sf_session_operator()))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能锁定或解锁该大宗交易或固定收益指令)');
END;

-- Yesterday's lines are only ever unlocked, by their own trader; other classes stay the
-- interbank desk's (right "4" of 5910).
CREATE TRIGGER IF NOT EXISTS trg_thisinstruction_station_lock BEFORE UPDATE OF c_lock_flag ON thisinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0') AND (
    (OLD.c_busin_class IN ('E', 'I') AND (NEW.c_lock_flag = '1' OR OLD.l_operator_no IS NOT sf_session_operator()))
    OR (OLD.c_busin_class NOT IN ('E', 'I') AND NOT EXISTS (
      SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
        AND instr(vc_menu_rights, '4') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能锁定或解锁该历史指令)');
END;

-- A review record of class "E" or "I" is filed pending, by its maker, on a valid line of his
-- own; records of other classes stay with the windows that file them (1530, 1625).
CREATE TRIGGER IF NOT EXISTS trg_tcheckoutconfirm_station_deal BEFORE INSERT ON tcheckoutconfirm
  WHEN sf_session_operator() <> -1 AND (
    (NEW.c_busin_class IN ('E', 'I') AND (
      NEW.l_input_operator IS NOT sf_session_operator() OR NEW.c_check_status IS NOT '1'
      OR NOT EXISTS (SELECT 1 FROM tinstruction t WHERE t.l_date = NEW.l_date
                       AND t.l_daily_instruction_no = NEW.l_daily_instruction_no
                       AND t.l_index_daily_modify = NEW.l_index_daily_modify AND t.c_busin_class = NEW.c_busin_class
                       AND t.l_operator_no = sf_session_operator() AND t.c_instruction_status IN ('1', '4'))))
    OR (coalesce(NEW.c_busin_class, '') NOT IN ('E', 'I') AND NOT EXISTS (
      SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND (
        (vc_menu_no = '1530' AND instr(vc_menu_rights, '1') > 0)
        OR (vc_menu_no = '1625' AND (instr(vc_menu_rights, '1') > 0 OR instr(vc_menu_rights, '2') > 0))))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能为本人的有效指令录入待复核的成交确认)');
END;

-- The bulk-trade page sets its own pending records of an instruction of his to invalid ('4')
-- before filing a new one; nothing else of a class "E" or "I" record is a trader's to change.
-- Records of other classes stay with the windows that review them (1530, 1625).
CREATE TRIGGER IF NOT EXISTS trg_tcheckoutconfirm_station_void BEFORE UPDATE OF c_check_status ON tcheckoutconfirm
  WHEN sf_session_operator() <> -1 AND NEW.c_check_status IS NOT OLD.c_check_status AND (
    (OLD.c_busin_class IN ('E', 'I') AND (
      OLD.c_busin_class IS NOT 'E' OR OLD.c_check_status IS NOT '1' OR NEW.c_check_status IS NOT '4'
      OR NOT EXISTS (SELECT 1 FROM tinstruction t WHERE t.l_date = OLD.l_date
                       AND t.l_daily_instruction_no = OLD.l_daily_instruction_no
                       AND t.l_operator_no = sf_session_operator())))
    OR (coalesce(OLD.c_busin_class, '') NOT IN ('E', 'I') AND NOT EXISTS (
      SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND (
        (vc_menu_no = '1530' AND instr(vc_menu_rights, '1') > 0)
        OR (vc_menu_no = '1625' AND (instr(vc_menu_rights, '1') > 0 OR instr(vc_menu_rights, '2') > 0))))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能作废本人指令的待复核成交确认)');
END;

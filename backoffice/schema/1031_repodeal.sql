-- Repo deals on the dealing desk: what an instruction's pledged bonds have dealt, the
-- depository's answers on settlement instructions (its library's stand-in reads them), and
-- what a dealer's station writes itself: the locks, the bonds a lock registers and the
-- complete mark, each for his own lines only (menu 5910 right "2": every dealer's).
ALTER TABLE tinstructionhgmortagage ADD COLUMN l_deal_mortagage_amount NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisinstructionhgmortagage ADD COLUMN l_deal_mortagage_amount NUMBER(18,2) DEFAULT 0;

-- l_answer: 0 no settlement instruction, above 0 one exists (the dealer decides), below 0
-- one exists that forbids reversing the deal.
CREATE TABLE IF NOT EXISTS tzzdsettleinstr (
  vc_instrid    VARCHAR2(64) NOT NULL,
  l_instr_date  INTEGER NOT NULL,
  l_answer      INTEGER DEFAULT 0,
  vc_remark     VARCHAR2(128) DEFAULT '',
  PRIMARY KEY (vc_instrid, l_instr_date)
);

INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tinstruction', 'U', '5910', '4', '', 'c_lock_flag'),
  ('thisinstruction', 'U', '5910', '4', '', 'c_lock_flag'),
  ('tinstruction', 'U', '5910', '4', '', 'c_deal_execute_status,c_entrust_execute_status'),
  ('tinstructionstock', 'U', '5910', '4', '', 'c_deal_execute_status,c_entrust_execute_status'),
  ('tpreinstruction', 'U', '5910', '4', '', 'c_deal_execute_status'),
  ('tentrusthgmortagage', 'IU', '5910', '4', '', ''),
  ('tcheckdealhgmortagage', 'I', '5910', '4', '', '');

-- A station locks only as the desk's lock statement allows: classes 2 K S Z f g, no version of
-- the instruction waiting (status '7'), and a valid line of the dealer's own (or any with right
-- "2") or one in status '5' or '6'; it unlocks its own lines only.
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_lock BEFORE UPDATE OF c_lock_flag ON tinstruction
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.c_lock_flag, '0') <> coalesce(OLD.c_lock_flag, '0') AND (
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

-- The complete mark: both statuses only to '3', only on the dealer's own lines (or a
-- pre-instruction one of them came from).
CREATE TRIGGER IF NOT EXISTS trg_tinstruction_station_done
  BEFORE UPDATE OF c_deal_execute_status, c_entrust_execute_status ON tinstruction
  WHEN sf_session_operator() <> -1 AND (
    (NEW.c_deal_execute_status IS NOT OLD.c_deal_execute_status AND NEW.c_deal_execute_status IS NOT '3')
    OR (NEW.c_entrust_execute_status IS NOT OLD.c_entrust_execute_status AND NEW.c_entrust_execute_status IS NOT '3')
    OR (OLD.l_operator_no IS NOT sf_session_operator()
      AND NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                        AND instr(vc_menu_rights, '2') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能将本人的指令置为完成)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tinstructionstock_station_done
  BEFORE UPDATE OF c_deal_execute_status, c_entrust_execute_status ON tinstructionstock
  WHEN sf_session_operator() <> -1 AND (
    (NEW.c_deal_execute_status IS NOT OLD.c_deal_execute_status AND NEW.c_deal_execute_status IS NOT '3')
    OR (NEW.c_entrust_execute_status IS NOT OLD.c_entrust_execute_status AND NEW.c_entrust_execute_status IS NOT '3')
    OR NOT EXISTS (
      SELECT 1 FROM tinstruction a WHERE a.l_daily_instruction_no = OLD.l_daily_instruction_no
        AND a.l_index_daily_modify = OLD.l_index_daily_modify AND (a.l_operator_no IS sf_session_operator()
          OR EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                       AND instr(vc_menu_rights, '2') > 0))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能将本人的指令置为完成)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tpreinstruction_station_done BEFORE UPDATE OF c_deal_execute_status ON tpreinstruction
  WHEN sf_session_operator() <> -1 AND (NEW.c_deal_execute_status IS NOT '3' OR NOT EXISTS (
    SELECT 1 FROM tinstruction a WHERE a.l_instruction_no = OLD.l_instruction_no
      AND a.l_index_modify_instruction = OLD.l_index_modify_instruction AND (a.l_operator_no IS sf_session_operator()
        OR EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                     AND instr(vc_menu_rights, '2') > 0))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能将本人的指令置为完成)');
END;

-- The bonds a lock registers: for the dealer's own instructions; a registration is only
-- retired, never rewritten.
CREATE TRIGGER IF NOT EXISTS trg_tentrusthgmortagage_station_insert BEFORE INSERT ON tentrusthgmortagage
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (
    SELECT 1 FROM tinstruction a WHERE a.l_daily_instruction_no = NEW.l_daily_instruction_no
      AND a.l_index_daily_modify = NEW.l_index_daily_modify AND (a.l_operator_no IS sf_session_operator()
        OR EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                     AND instr(vc_menu_rights, '2') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能锁定本人指令的质押券)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tentrusthgmortagage_station_update BEFORE UPDATE ON tentrusthgmortagage
  WHEN sf_session_operator() <> -1 AND (NEW.c_status IS NOT '2' OR NEW.l_mortagage_amount IS NOT OLD.l_mortagage_amount
    OR NEW.l_deal_mortagage_amount IS NOT OLD.l_deal_mortagage_amount OR NEW.vc_inter_code IS NOT OLD.vc_inter_code
    OR NOT EXISTS (SELECT 1 FROM tinstruction a WHERE a.l_daily_instruction_no = OLD.l_daily_instruction_no
      AND a.l_index_daily_modify = OLD.l_index_daily_modify AND (a.l_operator_no IS sf_session_operator()
        OR EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                     AND instr(vc_menu_rights, '2') > 0))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能解除本人指令的质押券锁定)');
END;

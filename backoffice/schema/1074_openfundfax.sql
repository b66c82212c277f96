-- The fax forms of open-fund applications: the prefix a form was given, kept with its
-- instruction so that a second printing reuses it, and the fax counter (parameter 60403) a
-- dealer's station raises by one when it draws a new prefix (menu 1625 right "1").
ALTER TABLE tinstructionstock ADD COLUMN vc_pre_faxkey VARCHAR2(16) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN vc_pre_faxkey VARCHAR2(16) DEFAULT '';
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tinstructionstock', 'U', '1625', '1', '', 'vc_pre_faxkey');

-- Of the system parameters a station may change: the switch that forbids automatic trading
-- (right "1" of menu 1505) and the fax counter (right "1" of menu 1625), each by its holders.
DROP TRIGGER IF EXISTS trg_tsysparameter_station_update;
CREATE TRIGGER IF NOT EXISTS trg_tsysparameter_station_update BEFORE UPDATE ON tsysparameter
  WHEN sf_session_operator() <> -1 AND NOT (
    (OLD.l_serial_no = 10417 AND EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator()
       AND vc_menu_no = '1505' AND instr(vc_menu_rights, '1') > 0))
    OR (OLD.l_serial_no = 60403 AND EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator()
       AND vc_menu_no = '1625' AND instr(vc_menu_rights, '1') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;
-- A station raises the counter by exactly one: it draws a prefix, never sets one.
CREATE TRIGGER IF NOT EXISTS trg_tsysparameter_60403_value BEFORE UPDATE OF vc_value ON tsysparameter
  WHEN sf_session_operator() <> -1 AND NEW.l_serial_no = 60403
   AND (trim(coalesce(OLD.vc_value, '')) = '' OR trim(OLD.vc_value) GLOB '*[^0-9]*'
        OR trim(coalesce(NEW.vc_value, '')) IS NOT CAST(CAST(trim(OLD.vc_value) AS INTEGER) + 1 AS TEXT))
BEGIN
  SELECT RAISE(ABORT, 'ORA-02290: check constraint violated (参数60403只能逐次加一)');
END;
-- The prefix is kept only with a line the station's operator executes himself.
CREATE TRIGGER IF NOT EXISTS trg_tinstructionstock_faxkey_own BEFORE UPDATE OF vc_pre_faxkey ON tinstructionstock
  WHEN sf_session_operator() <> -1 AND NEW.vc_pre_faxkey IS NOT OLD.vc_pre_faxkey AND NOT EXISTS (
    SELECT 1 FROM tinstruction a WHERE a.l_daily_instruction_no = OLD.l_daily_instruction_no
      AND a.l_index_daily_modify = OLD.l_index_daily_modify AND a.l_operator_no IS sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能保存本人执行指令的传真前缀)');
END;

-- The check pages of the deal windows: a bulk-trade entrust's class, seats, engaged number and
-- figures as the entrust list reads them, today and in the history; a deal's report serial and
-- seat, and yesterday's deals read like today's.
ALTER TABLE tentrusts ADD COLUMN c_busin_class CHAR(1) DEFAULT '';
ALTER TABLE tentrusts ADD COLUMN vc_seat_id VARCHAR2(20) DEFAULT '';
ALTER TABLE tentrusts ADD COLUMN vc_rival_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE tentrusts ADD COLUMN vc_engaged_no VARCHAR2(8) DEFAULT '';
ALTER TABLE tentrusts ADD COLUMN l_busin_amount NUMBER(18,4) GENERATED ALWAYS AS (l_deal_amount) VIRTUAL;
ALTER TABLE tentrusts ADD COLUMN en_balance NUMBER(18,2) GENERATED ALWAYS AS (en_entrust_balance) VIRTUAL;
ALTER TABLE thisentrusts ADD COLUMN c_busin_class CHAR(1) DEFAULT '';
ALTER TABLE thisentrusts ADD COLUMN vc_seat_id VARCHAR2(20) DEFAULT '';
ALTER TABLE thisentrusts ADD COLUMN vc_rival_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE thisentrusts ADD COLUMN vc_engaged_no VARCHAR2(8) DEFAULT '';
ALTER TABLE thisentrusts ADD COLUMN l_busin_amount NUMBER(18,4) GENERATED ALWAYS AS (l_deal_amount) VIRTUAL;
ALTER TABLE thisentrusts ADD COLUMN en_balance NUMBER(18,2) GENERATED ALWAYS AS (en_entrust_balance) VIRTUAL;
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_CLASS ON tentrusts (l_operator_no, c_busin_class);

ALTER TABLE trealdeal ADD COLUMN l_report_serial_no INTEGER DEFAULT 0;
ALTER TABLE trealdeal ADD COLUMN vc_report_seat VARCHAR2(20) DEFAULT '';
ALTER TABLE thisrealdeal ADD COLUMN l_date INTEGER GENERATED ALWAYS AS (l_deal_date) VIRTUAL;
ALTER TABLE thisrealdeal ADD COLUMN l_deal_amount NUMBER(18,2) GENERATED ALWAYS AS (en_deal_amount) VIRTUAL;
ALTER TABLE thisrealdeal ADD COLUMN l_realdeal_serial_no INTEGER GENERATED ALWAYS AS (l_deal_no) VIRTUAL;
ALTER TABLE thisrealdeal ADD COLUMN l_basecombi_id INTEGER GENERATED ALWAYS AS (l_combi_id) VIRTUAL;
ALTER TABLE thisrealdeal ADD COLUMN vc_stockholder_id VARCHAR2(20) DEFAULT '';
ALTER TABLE thisrealdeal ADD COLUMN c_busin_class CHAR(1) DEFAULT '';
ALTER TABLE thisrealdeal ADD COLUMN vc_deal_no VARCHAR2(64) DEFAULT '';
ALTER TABLE thisrealdeal ADD COLUMN l_report_serial_no INTEGER DEFAULT 0;
ALTER TABLE thisrealdeal ADD COLUMN vc_report_seat VARCHAR2(20) DEFAULT '';
CREATE INDEX IF NOT EXISTS IDX_TREALDEAL_CLASS ON trealdeal (l_operator_no, c_busin_class, l_deal_date);

-- The entrust check page marks a bulk-trade entrust as being withdrawn ('3') once the trader
-- confirmed the withdraw, and puts its own status back when the withdraw did not go; after a
-- withdraw or a roll-back it voids the passed review records of the line ('2' to '4').
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tentrusts', 'U', '1631', '*', '', 'c_entrust_status'),
  ('tcheckoutconfirm', 'U', '1631', '*', '', 'c_check_status,l_check_operator'),
  ('tcheckoutconfirm', 'U', '1632', '*', '', 'c_check_status,l_check_operator');

-- Only his own open class "E" entrusts, into '3' and from '3' back to an open status.
CREATE TRIGGER IF NOT EXISTS trg_tentrusts_station_mark BEFORE UPDATE OF c_entrust_status ON tentrusts
  WHEN sf_session_operator() <> -1 AND NEW.c_entrust_status IS NOT OLD.c_entrust_status AND NOT (
    OLD.c_busin_class IS 'E' AND OLD.l_operator_no IS sf_session_operator() AND (
      (NEW.c_entrust_status = '3' AND OLD.c_entrust_status IN ('1', '2', '4', '5', '6', 'a'))
      OR (OLD.c_entrust_status = '3' AND NEW.c_entrust_status IN ('1', '2', '4', '5', '6', 'a'))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能标记本人未完成的大宗交易委托)');
END;

-- The void trigger as it stood, with the passed records ('2' to '4') of class "E" and "I"
-- on the trader's own lines.
DROP TRIGGER IF EXISTS trg_tcheckoutconfirm_station_void;
CREATE TRIGGER IF NOT EXISTS trg_tcheckoutconfirm_station_void BEFORE UPDATE OF c_check_status ON tcheckoutconfirm
  WHEN sf_session_operator() <> -1 AND NEW.c_check_status IS NOT OLD.c_check_status AND (
    (OLD.c_busin_class IN ('E', 'I') AND (
      NEW.c_check_status IS NOT '4'
      OR NOT ((OLD.c_busin_class IS 'E' AND OLD.c_check_status IS '1') OR OLD.c_check_status IS '2')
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

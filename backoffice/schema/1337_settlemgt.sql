-- Settling and tracing back a pending settlement's cash or securities side ("svc_SettleMgt",
-- "svc_SettleMgtRB") and the operations filed for a second settler's review ("svc_SettleChk").

-- One operation waiting for review or decided: the pending record (l_serial_no), what it is
-- (c_deal_type '1' cash, '2' securities, '3' failure, '4' deferral), its maker and values;
-- c_check_status '1' waiting, '2' passed, '3' refused, '4' withdrawn.
CREATE TABLE IF NOT EXISTS tchecksettle (
  l_check_no              INTEGER PRIMARY KEY,
  l_serial_no             INTEGER NOT NULL,
  l_date                  INTEGER NOT NULL,
  l_time                  INTEGER DEFAULT 0,
  l_settle_flag           INTEGER DEFAULT 0,
  c_deal_type             CHAR(1) NOT NULL,
  en_occur_balance        NUMBER(20,2) DEFAULT 0,
  l_occur_amount          NUMBER(20,2) DEFAULT 0,
  en_subject_balance      NUMBER(20,2) DEFAULT 0,
  l_operator_no           INTEGER NOT NULL,
  c_check_status          CHAR(1) DEFAULT '1',
  l_subject_no            INTEGER DEFAULT 0,
  vc_remark               VARCHAR2(256) DEFAULT '',
  l_check_date            INTEGER DEFAULT 0,
  l_check_time            INTEGER DEFAULT 0,
  l_check_operator        INTEGER DEFAULT 0,
  l_trade_date            INTEGER DEFAULT 0,
  en_price                NUMBER(18,6) DEFAULT 0,
  l_other_busin_flag      INTEGER DEFAULT 0,
  en_other_busin_balance  NUMBER(20,2) DEFAULT 0,
  l_original_settle_date  INTEGER DEFAULT 0,
  l_deferred_settle_date  INTEGER DEFAULT 0,
  vc_deferred_remark      VARCHAR2(256) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_tchecksettle_serial ON tchecksettle (l_serial_no, c_deal_type, c_check_status);

-- The time a settlement current was booked (the history twin keeps it too).
ALTER TABLE tcurrents ADD COLUMN l_time INTEGER DEFAULT 0;
ALTER TABLE thiscurrents ADD COLUMN l_time INTEGER DEFAULT 0;

-- The cash-linkage mark: a settler (2029 right "1") sets it too, and every station only along
-- the linkage's steps (trade linked "1"->"2" and back, settlement linked "2"->"3", "4"->"5"
-- and back); a settler only on an account he holds right "2" on.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tpendsettle', 'U', '2029', '1', '', 'c_gx_cash_linked_status');

CREATE TRIGGER IF NOT EXISTS trg_tpendsettle_station_linked BEFORE UPDATE OF c_gx_cash_linked_status ON tpendsettle
  WHEN sf_session_operator() <> -1
   AND coalesce(NEW.c_gx_cash_linked_status, '') IS NOT coalesce(OLD.c_gx_cash_linked_status, '')
   AND NOT (coalesce(OLD.c_gx_cash_linked_status, '') || '>' || coalesce(NEW.c_gx_cash_linked_status, '')
              IN ('1>2', '2>1', '2>3', '3>2', '4>5', '5>4')
            AND (EXISTS (SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator()
                           AND r.c_layer = '1' AND r.l_fund_id = OLD.l_fund_id AND instr(r.vc_rights, '2') > 0)
                 OR EXISTS (SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator()
                           AND m.vc_menu_no = '5910' AND (instr(m.vc_menu_rights, '4') > 0
                                                          OR instr(m.vc_menu_rights, '5') > 0))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (资金联动状态只能按联动步骤修改)');
END;

-- The cash-transfer status: besides sending ('3' taken, then '2' sent or '4' again), a settler
-- (2029 right "1") locks a record's transfer ('3') and unlocks it ('0') on an account he holds
-- right "2" on ("锁定资金划拨", "取消锁定资金划拨").
DROP TRIGGER IF EXISTS trg_tpendsettle_station_cash;
CREATE TRIGGER trg_tpendsettle_station_cash BEFORE UPDATE OF c_cash_status ON tpendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.c_cash_status IS OLD.c_cash_status AND NEW.c_cash_status IS NOT '3')
    OR (((NEW.c_cash_status = '3' AND OLD.c_cash_status IN ('1', '4'))
      OR (NEW.c_cash_status IN ('2', '4') AND OLD.c_cash_status = '3')
      OR (NEW.c_cash_status IN ('3', '0') AND EXISTS (
           SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator() AND m.vc_menu_no = '2029'
             AND instr(m.vc_menu_rights, '1') > 0)))
      AND EXISTS (
      SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.l_fund_id = OLD.l_fund_id
        AND instr(r.vc_rights, '2') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能将本人有权限账户的待划款记录标记为已生成)');
END;

-- A fund's records of one settle day (the TA group the desk settles together) found without
-- a scan of the pending rows.
CREATE INDEX IF NOT EXISTS ix_tpendsettle_fund_day ON tpendsettle (l_fund_id, l_settle_date);

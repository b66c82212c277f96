-- Conditional orders ("埋单"): one row per version of an order, keyed by its number and
-- version; the current version is the one with the largest l_advent_modify of its number.
-- The record's columns are written by the entry form through "svc_bdupdate"; the executor
-- alone writes the trigger time of the last entrust, the entrust flag and the counters (the
-- "_his_" ones sum the order's earlier versions).
CREATE TABLE IF NOT EXISTS tadvententrust (
  l_date                  INTEGER DEFAULT 0,
  l_time                  INTEGER DEFAULT 0,
  l_advent_no             INTEGER NOT NULL,
  l_advent_modify         INTEGER NOT NULL DEFAULT 0,
  l_daily_instruction_no  INTEGER DEFAULT 0,
  l_index_daily_modify    INTEGER DEFAULT 0,
  l_begin_date            INTEGER DEFAULT 0,
  l_end_date              INTEGER DEFAULT 0,
  l_begin_time            INTEGER DEFAULT 0,
  l_end_time              INTEGER DEFAULT 0,
  l_fund_id               INTEGER DEFAULT 0,
  l_asset_id              INTEGER DEFAULT 0,
  l_operator_no           INTEGER NOT NULL,
  vc_stockholder_id       VARCHAR2(10) DEFAULT '',
  vc_trade_seat           VARCHAR2(6) DEFAULT '',
  c_market_no             CHAR(1) DEFAULT '',
  vc_report_code          VARCHAR2(20) DEFAULT '',
  c_advent_type           CHAR(1) DEFAULT '0',
  c_entrust_direction     CHAR(1) DEFAULT '',
  l_advent_amount         INTEGER DEFAULT 0,
  c_trigger_mode          CHAR(1) DEFAULT '',
  c_price_control         CHAR(1) DEFAULT '1',
  c_trigger_status        CHAR(1) DEFAULT '0',
  l_trigger_time          INTEGER DEFAULT 0,
  en_trigger_price        NUMBER(18,4) DEFAULT 0,
  c_price_mode            CHAR(1) DEFAULT '0',
  en_price_per_time       NUMBER(18,4) DEFAULT 0,
  en_low_price            NUMBER(18,4) DEFAULT 0,
  en_high_price           NUMBER(18,4) DEFAULT 0,
  en_price_step           NUMBER(18,4) DEFAULT 0,
  c_amount_mode           CHAR(1) DEFAULT '0',
  l_amount_per_time       INTEGER DEFAULT 0,
  l_max_amount            INTEGER DEFAULT 0,
  l_min_amount            INTEGER DEFAULT 0,
  l_amount_step           INTEGER DEFAULT 0,
  c_time_interval_mode    CHAR(1) DEFAULT '1',
  vc_time_interval        VARCHAR2(32) DEFAULT '',
  c_withdrawn_mode        CHAR(1) DEFAULT '1',
  l_withdrawn_time        INTEGER DEFAULT 10,
  c_status                CHAR(1) DEFAULT '1',
  l_company_no            INTEGER DEFAULT 0,
  l_last_trigger_time     INTEGER DEFAULT 0,
  c_entrust_flag          CHAR(1) DEFAULT '1',
  l_his_entrust_acount    INTEGER DEFAULT 0,
  l_entrust_acount        INTEGER DEFAULT 0,
  l_his_withdrawn_acount  INTEGER DEFAULT 0,
  l_withdrawn_acount      INTEGER DEFAULT 0,
  l_his_entrust_amount    INTEGER DEFAULT 0,
  l_entrust_amount        INTEGER DEFAULT 0,
  l_his_withdrawn_amount  INTEGER DEFAULT 0,
  l_withdrawn_amount      INTEGER DEFAULT 0,
  en_his_entrust_balance  NUMBER(18,4) DEFAULT 0,
  en_entrust_balance      NUMBER(18,4) DEFAULT 0,
  en_his_occur_balance    NUMBER(18,4) DEFAULT 0,
  en_occur_balance        NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_advent_no, l_advent_modify)
);

-- The pane's current-version subquery and the operator's own rows.
CREATE INDEX IF NOT EXISTS idx_tadvententrust_operator ON tadvententrust (l_operator_no, l_advent_no, l_advent_modify);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqadvententrustno', 100, 1);

-- The executor's pass and the pane join each order with its security by code and market.
CREATE INDEX IF NOT EXISTS idx_tstockinfo_report ON tstockinfo (vc_report_code, c_market_no);

-- The executor counts each order's entrusts.
CREATE INDEX IF NOT EXISTS idx_tentrusts_advent ON tentrusts (l_advent_no, l_advent_modify);

-- A station's own SQL (the gate names its caller; -1 is the back office's own) may only
-- abandon a live version of its operator's order; orders are stored by "svc_bdupdate" and
-- run by the executor.
CREATE TRIGGER IF NOT EXISTS trg_tadvententrust_station_abandon BEFORE UPDATE OF c_status ON tadvententrust
  WHEN sf_session_operator() <> -1 AND (OLD.l_operator_no <> sf_session_operator() OR NEW.c_status <> '5'
   OR OLD.c_status NOT IN ('1', '2', '3'))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: 只能废弃本人有效、运行、暂停的埋单.');
END;
CREATE TRIGGER IF NOT EXISTS trg_tadvententrust_station_columns BEFORE UPDATE OF
  l_date, l_time, l_advent_no, l_advent_modify, l_daily_instruction_no, l_index_daily_modify, l_begin_date,
  l_end_date, l_begin_time, l_end_time, l_fund_id, l_asset_id, l_operator_no, vc_stockholder_id,
  vc_trade_seat, c_market_no, vc_report_code, c_advent_type, c_entrust_direction, l_advent_amount,
  c_trigger_mode, c_price_control, c_trigger_status, l_trigger_time, en_trigger_price, c_price_mode,
  en_price_per_time, en_low_price, en_high_price, en_price_step, c_amount_mode, l_amount_per_time,
  l_max_amount, l_min_amount, l_amount_step, c_time_interval_mode, vc_time_interval, c_withdrawn_mode,
  l_withdrawn_time, l_company_no, l_last_trigger_time, c_entrust_flag, l_his_entrust_acount,
  l_entrust_acount, l_his_withdrawn_acount, l_withdrawn_acount, l_his_entrust_amount, l_entrust_amount,
  l_his_withdrawn_amount, l_withdrawn_amount, en_his_entrust_balance, en_entrust_balance,
  en_his_occur_balance, en_occur_balance
  ON tadvententrust WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;
CREATE TRIGGER IF NOT EXISTS trg_tadvententrust_station_insert BEFORE INSERT ON tadvententrust
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;
CREATE TRIGGER IF NOT EXISTS trg_tadvententrust_station_delete BEFORE DELETE ON tadvententrust
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;

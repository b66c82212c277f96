-- The dealers' inquiry lists: what an inquiry asks (amounts, rates, days, settlement, term),
-- its execution and lock, the results under four-eyes check and the mortgage bonds of the
-- inquiry, of a result and of a check record.
ALTER TABLE tbankinquire ADD COLUMN en_ratio NUMBER(12,8) DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN en_price NUMBER(18,8) DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_inquire_amount NUMBER(18,4) DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN en_inquire_balance NUMBER(18,4) DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_hg_days1 INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_hg_days2 INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_settle_speed VARCHAR2(4) DEFAULT '';
ALTER TABLE tbankinquire ADD COLUMN l_left_term INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN c_left_term_unit CHAR(1) DEFAULT '';
ALTER TABLE tbankinquire ADD COLUMN c_execute_status CHAR(1) DEFAULT '1';
ALTER TABLE tbankinquire ADD COLUMN l_execute_date INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_execute_time INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN c_lock_flag CHAR(1) DEFAULT '0';
ALTER TABLE tbankinquire ADD COLUMN vc_other_condition VARCHAR2(256) DEFAULT '';
ALTER TABLE tbankinquire ADD COLUMN vc_mixed_type VARCHAR2(64) DEFAULT '';
ALTER TABLE tbankinquire ADD COLUMN l_direct_date INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_direct_time INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_modify_operator INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_modify_time INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_cancel_operator INTEGER DEFAULT 0;
ALTER TABLE tbankinquire ADD COLUMN l_cancel_time INTEGER DEFAULT 0;

-- The result columns the entry form writes beside the bond ones.
ALTER TABLE tbankinquireresult ADD COLUMN en_balance NUMBER(18,4) DEFAULT 0;
ALTER TABLE tbankinquireresult ADD COLUMN c_second_settle_type CHAR(1) DEFAULT '';
ALTER TABLE tbankinquireresult ADD COLUMN l_second_settle_date INTEGER DEFAULT 0;
ALTER TABLE tbankinquireresult ADD COLUMN l_hg_days INTEGER DEFAULT 0;
ALTER TABLE tbankinquireresult ADD COLUMN l_inquire_time INTEGER DEFAULT 0;
ALTER TABLE tbankinquireresult ADD COLUMN vc_rival_operator VARCHAR2(64) DEFAULT '';
CREATE INDEX IF NOT EXISTS idx_tbankinquireresult_inquire ON tbankinquireresult (l_inquire_id, c_status);

-- One row per proposed add, modify or delete of a result: c_status "1" waiting, "2" passed,
-- "3" refused, "4" void; c_operate_type "1" add, "2" modify, "3" delete.
CREATE TABLE IF NOT EXISTS tcheckbankinquireresult (
  l_inquire_result_id     INTEGER NOT NULL,
  l_modify_id             INTEGER NOT NULL,
  l_inquire_id            INTEGER NOT NULL,
  l_date                  INTEGER DEFAULT 0,
  l_trade_date            INTEGER DEFAULT 0,
  l_fund_id               INTEGER DEFAULT 0,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) DEFAULT '',
  c_entrust_direction     VARCHAR2(4) DEFAULT '',
  en_price                NUMBER(18,8) DEFAULT 0,
  en_profit_ratio         NUMBER(12,8) DEFAULT 0,
  l_amount                NUMBER(18,4) DEFAULT 0,
  en_balance              NUMBER(18,4) DEFAULT 0,
  l_rival_no              INTEGER DEFAULT 0,
  l_liquidate_speed       INTEGER DEFAULT 1,
  c_first_settle_type     CHAR(1) DEFAULT '',
  l_first_settle_date     INTEGER DEFAULT 0,
  c_second_settle_type    CHAR(1) DEFAULT '',
  l_second_settle_date    INTEGER DEFAULT 0,
  l_hg_days               INTEGER DEFAULT 0,
  c_status                CHAR(1) DEFAULT '1',
  vc_summary              VARCHAR2(256) DEFAULT '',
  c_price_control_type    CHAR(1) DEFAULT '1',
  l_inquire_operator      INTEGER DEFAULT 0,
  l_inquire_time          INTEGER DEFAULT 0,
  vc_rival_operator       VARCHAR2(64) DEFAULT '',
  c_operate_type          CHAR(1) DEFAULT '1',
  l_check_operator        INTEGER DEFAULT 0,
  l_check_date            INTEGER DEFAULT 0,
  PRIMARY KEY (l_inquire_result_id, l_modify_id)
);
CREATE INDEX IF NOT EXISTS idx_tcheckbankinquireresult_inquire ON tcheckbankinquireresult (l_inquire_id, c_status);

CREATE TABLE IF NOT EXISTS tbankinquirehgmortagage (
  l_date             INTEGER DEFAULT 0,
  l_inquire_id       INTEGER NOT NULL,
  l_modify_index     INTEGER NOT NULL DEFAULT 1,
  l_fund_id          INTEGER DEFAULT 0,
  l_basecombi_id     INTEGER DEFAULT 0,
  c_invest_type      CHAR(1) DEFAULT '1',
  vc_inter_code      VARCHAR2(16) NOT NULL,
  en_ratio           NUMBER(12,8) DEFAULT 0,
  l_mortagage_amount NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_inquire_id, l_modify_index, l_fund_id, l_basecombi_id, vc_inter_code)
);

CREATE TABLE IF NOT EXISTS tbankinquireresulthgmortagage (
  l_date              INTEGER DEFAULT 0,
  l_inquire_result_id INTEGER NOT NULL,
  l_fund_id           INTEGER DEFAULT 0,
  l_basecombi_id      INTEGER DEFAULT 0,
  c_invest_type       CHAR(1) DEFAULT '1',
  vc_inter_code       VARCHAR2(16) NOT NULL,
  en_ratio            NUMBER(12,8) DEFAULT 0,
  l_mortagage_amount  NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_inquire_result_id, l_fund_id, l_basecombi_id, vc_inter_code)
);

CREATE TABLE IF NOT EXISTS tcheckinquireresultmortagage (
  l_date              INTEGER DEFAULT 0,
  l_inquire_result_id INTEGER NOT NULL,
  l_modify_id         INTEGER NOT NULL,
  l_fund_id           INTEGER DEFAULT 0,
  l_basecombi_id      INTEGER DEFAULT 0,
  c_invest_type       CHAR(1) DEFAULT '1',
  vc_inter_code       VARCHAR2(16) NOT NULL,
  en_ratio            NUMBER(12,8) DEFAULT 0,
  l_mortagage_amount  NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_inquire_result_id, l_modify_id, l_fund_id, l_basecombi_id, vc_inter_code)
);

-- The securities of the business day, as the day's table of the detail sheet reads them.
CREATE VIEW IF NOT EXISTS tstockmarketinfo AS SELECT * FROM tstockinfo;

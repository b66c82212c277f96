-- Stock pools: the pools' own columns on ttradetypes, the members in force (ttradestock), not
-- yet in force (tinvalidtradestock, begin date after the business date) and waiting for review
-- (tchecktradestock under a tcheck request), and each operator's rights on a pool.

-- Same columns in the same order as ttradestock, so the two read as one list.
CREATE TABLE IF NOT EXISTS tinvalidtradestock (
  l_serial_id     INTEGER NOT NULL,
  vc_inter_code   VARCHAR2(16) NOT NULL,
  en_stock_power  NUMBER(18,12) DEFAULT 0,
  c_contain       CHAR(1) DEFAULT '0',
  vc_memo         VARCHAR2(200) DEFAULT '',
  l_near_amount   NUMBER(18) DEFAULT 0,
  l_begin_date    INTEGER DEFAULT 0,
  l_end_date      INTEGER DEFAULT 0,
  l_operator_no   INTEGER DEFAULT 0,
  l_add_date      INTEGER DEFAULT 0,
  l_add_time      INTEGER DEFAULT 0,
  l_date          INTEGER DEFAULT 0,
  l_checkoperator_no INTEGER DEFAULT 0,
  PRIMARY KEY (l_serial_id, vc_inter_code)
);

-- The members as they stood at the end of each day.
CREATE TABLE IF NOT EXISTS thistradestock (
  l_date          INTEGER NOT NULL,
  l_serial_id     INTEGER NOT NULL,
  vc_inter_code   VARCHAR2(16) NOT NULL,
  en_stock_power  NUMBER(18,12) DEFAULT 0,
  c_contain       CHAR(1) DEFAULT '0',
  vc_memo         VARCHAR2(200) DEFAULT '',
  l_near_amount   NUMBER(18) DEFAULT 0,
  l_begin_date    INTEGER DEFAULT 0,
  l_end_date      INTEGER DEFAULT 0,
  l_operator_no   INTEGER DEFAULT 0,
  l_add_date      INTEGER DEFAULT 0,
  l_add_time      INTEGER DEFAULT 0,
  l_checkoperator_no INTEGER DEFAULT 0,
  PRIMARY KEY (l_date, l_serial_id, vc_inter_code)
);

-- One waiting change of a member; c_input_flag of its tcheck row: 1 add, 2 delete, 3 modify, 4 move.
CREATE TABLE IF NOT EXISTS tchecktradestock (
  l_input_no          INTEGER NOT NULL,
  l_serial_id         INTEGER NOT NULL,
  vc_inter_code       VARCHAR2(16) NOT NULL,
  en_stock_power      NUMBER(18,12) DEFAULT 0,
  c_contain           CHAR(1) DEFAULT '0',
  vc_memo             VARCHAR2(200) DEFAULT '',
  l_near_amount       NUMBER(18) DEFAULT 0,
  l_begin_date        INTEGER DEFAULT 0,
  l_end_date          INTEGER DEFAULT 0,
  l_operator_no       INTEGER DEFAULT 0,
  l_add_date          INTEGER DEFAULT 0,
  l_date              INTEGER DEFAULT 0,
  vc_batch_no         VARCHAR2(64) DEFAULT '',
  l_origin_serial_id  INTEGER DEFAULT 0,
  l_origin_table      INTEGER DEFAULT 0,
  c_trade_type        CHAR(1) DEFAULT '5',
  l_fund_id           INTEGER DEFAULT -1,
  PRIMARY KEY (l_input_no)
);

-- An operator's rights on one pool: "1" in vc_right allows changes of its members; on a
-- dimension class (C_TRADE_TYPE 'A', l_serial_id the class number) "3" allows changing it.
CREATE TABLE IF NOT EXISTS toptradetype (
  l_operator_no  INTEGER NOT NULL,
  l_serial_id    INTEGER NOT NULL,
  vc_right       VARCHAR2(16) DEFAULT '',
  l_role_id      INTEGER DEFAULT -1,
  l_begin_date   INTEGER DEFAULT 0,
  l_end_date     INTEGER DEFAULT 0,
  c_status       CHAR(1) DEFAULT '1',
  C_TRADE_TYPE   CHAR(1) DEFAULT '',
  PRIMARY KEY (l_operator_no, l_serial_id)
);

-- The desk's member query finds each security's dimension node by its inter code.
CREATE INDEX IF NOT EXISTS ix_ttradestock_inter ON ttradestock (vc_inter_code);

-- Dimension classes and nodes: the nodes' review copies, the day copies of classes and nodes,
-- the internal ratings the dimension window shows, and the node sequence.

-- A node change waiting for review under its tcheck request: the node's columns and the
-- request's number.
CREATE TABLE IF NOT EXISTS tchecktradetypes (
  l_input_no           INTEGER NOT NULL,
  l_serial_id          INTEGER NOT NULL,
  l_parent_id          INTEGER DEFAULT -1,
  l_root_id            INTEGER DEFAULT 0,
  vc_trade_name        VARCHAR2(64) NOT NULL,
  vc_trade_no          VARCHAR2(32) DEFAULT '',
  c_trade_type         CHAR(1) NOT NULL,
  l_fund_id            INTEGER DEFAULT -1,
  l_company_id         INTEGER DEFAULT 0,
  l_dimlayer_id        INTEGER DEFAULT 0,
  l_company_no         INTEGER DEFAULT 1,
  vc_remarks           VARCHAR2(64) DEFAULT '',
  l_max_amount         INTEGER DEFAULT 0,
  l_dimserial_id       INTEGER DEFAULT 0,
  l_date               INTEGER DEFAULT 0,
  en_trade_power       NUMBER(18,8) DEFAULT 0,
  vc_underlying_index  VARCHAR2(16) DEFAULT '',
  vc_dynamic_sql       VARCHAR2(4000) DEFAULT '',
  vc_dynamic_condition VARCHAR2(64) DEFAULT '',
  c_calculate_type     CHAR(1) DEFAULT '1',
  c_calculate_model    CHAR(1) DEFAULT '1',
  l_last_date          INTEGER DEFAULT 0,
  c_trade_status       CHAR(1) DEFAULT '1',
  l_operator_no        INTEGER DEFAULT 0,
  c_share_flag         CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_input_no, l_serial_id)
);

-- The classes and nodes as they stood at the end of each earlier business day.
CREATE TABLE IF NOT EXISTS thisdimensionclass (
  c_dimension_code    VARCHAR2(4) NOT NULL,
  vc_dimension_name   VARCHAR2(100) NOT NULL,
  c_type              CHAR(1) DEFAULT '1',
  c_level_flag        CHAR(1) DEFAULT '1',
  c_mutex             CHAR(1) DEFAULT '1',
  c_fund_spec         CHAR(1) DEFAULT '1',
  c_level_power       CHAR(1) DEFAULT '0',
  c_stock_power       CHAR(1) DEFAULT '0',
  c_contain           CHAR(1) DEFAULT '0',
  c_company_relation  CHAR(1) DEFAULT '0',
  l_company_no        INTEGER DEFAULT 1,
  l_dimserial_id      INTEGER DEFAULT 0,
  l_date              INTEGER NOT NULL,
  PRIMARY KEY (l_date, c_dimension_code, l_company_no, l_dimserial_id)
);
CREATE TABLE IF NOT EXISTS thistradetypes (
  l_date               INTEGER NOT NULL,
  l_serial_id          INTEGER NOT NULL,
  l_parent_id          INTEGER DEFAULT -1,
  l_root_id            INTEGER DEFAULT 0,
  vc_trade_name        VARCHAR2(64) NOT NULL,
  vc_trade_no          VARCHAR2(32) DEFAULT '',
  c_trade_type         CHAR(1) NOT NULL,
  l_fund_id            INTEGER DEFAULT -1,
  l_company_id         INTEGER DEFAULT 0,
  l_dimlayer_id        INTEGER DEFAULT 0,
  l_company_no         INTEGER DEFAULT 1,
  vc_remarks           VARCHAR2(64) DEFAULT '',
  l_max_amount         INTEGER DEFAULT 0,
  l_dimserial_id       INTEGER DEFAULT 0,
  en_trade_power       NUMBER(18,8) DEFAULT 0,
  vc_underlying_index  VARCHAR2(16) DEFAULT '',
  vc_dynamic_sql       VARCHAR2(4000) DEFAULT '',
  c_trade_status       CHAR(1) DEFAULT '1',
  c_stockpool_type     CHAR(1) DEFAULT '',
  PRIMARY KEY (l_date, l_serial_id)
);

-- The bond properties as they stood at the end of each day: the history twin of
-- tbondproperty, with its columns, that history queries read in its place.
CREATE TABLE IF NOT EXISTS thisbondproperty (
  l_date               INTEGER NOT NULL,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  en_face_rate         NUMBER(12,6),
  l_begin_date         INTEGER,
  l_end_date           INTEGER,
  c_pay_interest_type  CHAR(1),
  l_pay_times          INTEGER,
  c_status             CHAR(1) DEFAULT '1',
  c_interest_flag      CHAR(1) DEFAULT '0',
  en_interest          NUMBER(18,8) DEFAULT 0,
  en_change_price      NUMBER(18,4) DEFAULT 0,
  vc_change_inter_code VARCHAR2(16) DEFAULT '',
  l_trade_deadline     INTEGER DEFAULT 0,
  en_bond_price        NUMBER(18,4) DEFAULT 0,
  c_net_price          CHAR(1) DEFAULT '0',
  en_bond_interest     NUMBER(18,12) DEFAULT 0,
  en_fair_yield_ratio  NUMBER(12,6) DEFAULT 0,
  c_outer_appraise     VARCHAR2(8) DEFAULT '',
  l_begincal_date      INTEGER DEFAULT 0,
  en_pay_inteval       NUMBER(12,6) DEFAULT 0,
  en_year_rate         NUMBER(12,6) DEFAULT 0,
  en_face_price        NUMBER(18,4) DEFAULT 0,
  L_CHANGE_END_DATE    INTEGER DEFAULT 0,
  c_yield_ratio_type CHAR(1) DEFAULT '1',
  c_trustee CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_date, vc_inter_code)
);

-- Internal ratings of securities (grade: dictionary 110000).
CREATE TABLE IF NOT EXISTS tstockappraise (
  l_serial_no          INTEGER PRIMARY KEY,
  l_company_no         INTEGER DEFAULT 1,
  l_date               INTEGER DEFAULT 0,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  vc_summary           VARCHAR2(255) DEFAULT '',
  c_inside_appraise    VARCHAR2(8) DEFAULT '',
  vc_inappraise_organ  VARCHAR2(128) DEFAULT '',
  l_operator_no        INTEGER DEFAULT 0,
  c_status             CHAR(1) DEFAULT '1',
  c_appraise_type      CHAR(1) DEFAULT '1'
);

-- Templates of the dynamic nodes' statements ("4": the current kind) and the parameters a
-- node fills in, live and waiting for review under a tcheck request.
CREATE TABLE IF NOT EXISTS tdynamicdimtemplate (
  l_template_no    INTEGER PRIMARY KEY,
  vc_summary       VARCHAR2(128) DEFAULT '',
  c_template_type  CHAR(1) DEFAULT '4',
  vc_template_sql  VARCHAR2(4000) DEFAULT ''
);
CREATE TABLE IF NOT EXISTS tdynamicdimparam (
  l_serial_id             INTEGER NOT NULL,
  l_template_no           INTEGER NOT NULL,
  c_param1_type_value     CHAR(1) DEFAULT '',
  c_param1_compare_value  VARCHAR2(8) DEFAULT '',
  vc_param1_value         VARCHAR2(256) DEFAULT '',
  c_param2_type_value     CHAR(1) DEFAULT '',
  c_param2_compare_value  VARCHAR2(8) DEFAULT '',
  vc_param2_value         VARCHAR2(256) DEFAULT '',
  c_param3_type_value     CHAR(1) DEFAULT '',
  c_param3_compare_value  VARCHAR2(8) DEFAULT '',
  vc_param3_value         VARCHAR2(256) DEFAULT '',
  PRIMARY KEY (l_serial_id, l_template_no)
);
CREATE TABLE IF NOT EXISTS tcheckdynamicdimparam (
  l_input_no              INTEGER NOT NULL,
  l_serial_id             INTEGER NOT NULL,
  l_template_no           INTEGER NOT NULL,
  c_param1_type_value     CHAR(1) DEFAULT '',
  c_param1_compare_value  VARCHAR2(8) DEFAULT '',
  vc_param1_value         VARCHAR2(256) DEFAULT '',
  c_param2_type_value     CHAR(1) DEFAULT '',
  c_param2_compare_value  VARCHAR2(8) DEFAULT '',
  vc_param2_value         VARCHAR2(256) DEFAULT '',
  c_param3_type_value     CHAR(1) DEFAULT '',
  c_param3_compare_value  VARCHAR2(8) DEFAULT '',
  vc_param3_value         VARCHAR2(256) DEFAULT '',
  PRIMARY KEY (l_input_no, l_serial_id, l_template_no)
);

-- Node serials start above every seeded pool and node.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqtradetypeno', 100000, 1);
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqtstockappraise', 0, 1);

-- The trees are walked from each node to its children.
CREATE INDEX IF NOT EXISTS ix_ttradetypes_parent ON ttradetypes (l_parent_id);


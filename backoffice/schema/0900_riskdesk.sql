-- The risk desk: rule relations with their review and day copies, the type definitions the
-- rule forms read, exposure sets, dimension nodes and layers, the static risk results and the
-- warnings the trials log.

CREATE TABLE IF NOT EXISTS thisstockinfo (
  l_date                 INTEGER NOT NULL,
  vc_inter_code          VARCHAR2(16) NOT NULL,
  vc_report_code         VARCHAR2(16) NOT NULL,
  vc_stock_name          VARCHAR2(40) NOT NULL,
  c_market_no            CHAR(1) NOT NULL,
  c_stock_type           VARCHAR2(4) DEFAULT '',
  vc_international_code  VARCHAR2(32) DEFAULT '',
  vc_ric_code            VARCHAR2(32) DEFAULT '',
  vc_sedol_code          VARCHAR2(32) DEFAULT '',
  vc_cusip_code          VARCHAR2(32) DEFAULT '',
  vc_bloomberg_code      VARCHAR2(32) DEFAULT '',
  vc_stock_fullname      VARCHAR2(100) DEFAULT '',
  c_asset_class          CHAR(1) DEFAULT '1',
  en_uplimited_price     NUMBER(18,3) DEFAULT 0,
  en_downlimited_price   NUMBER(18,3) DEFAULT 0,
  en_yesterday_close_price NUMBER(18,3) DEFAULT 0,
  en_last_price          NUMBER(18,3) DEFAULT 0,
  vc_currency_no         VARCHAR2(8) DEFAULT 'CNY',
  c_stop_flag            CHAR(1) DEFAULT '0',
  en_uplimited_ratio     NUMBER(12,6) DEFAULT 0,
  en_downlimited_ratio   NUMBER(12,6) DEFAULT 0,
  vc_assign_code         VARCHAR2(16) DEFAULT '',
  vc_trade_currency_no   VARCHAR2(8) DEFAULT 'CNY',
  l_buy_unit             INTEGER DEFAULT 100,
  l_sale_unit            INTEGER DEFAULT 1,
  l_uplimited_amount NUMBER(20,0) DEFAULT 0,
  l_downlimited_amount NUMBER(20,0) DEFAULT 0,
  vc_asset_relative_code VARCHAR2(16) DEFAULT '',
  l_total_amount NUMBER(20,0) DEFAULT 0,
  l_turnover_amount NUMBER(20,0) DEFAULT 0,
  en_repay_year NUMBER(18,4) DEFAULT 0,
  en_open_price NUMBER(18,3) DEFAULT 0,
  en_yield_ratio NUMBER(12,6) DEFAULT 0,
  l_publish_date INTEGER DEFAULT 0,
  l_turnover_date INTEGER DEFAULT 0,
  l_total_lock_days INTEGER DEFAULT 0,
  l_left_lock_days INTEGER DEFAULT 0,
  en_avg_price NUMBER(18,3) DEFAULT 0,
  en_max_price NUMBER(18,3) DEFAULT 0,
  en_min_price NUMBER(18,3) DEFAULT 0,
  l_market_deal_amount NUMBER(20,0) DEFAULT 0,
  en_market_deal_balance NUMBER(20,2) DEFAULT 0,
  en_reference_price NUMBER(18,3) DEFAULT 0,
  en_face_values NUMBER(18,4) DEFAULT 0,
  l_listing_date INTEGER DEFAULT 0,
  l_wx_listing_date INTEGER DEFAULT 0,
  vc_issue_country VARCHAR2(32) DEFAULT '',
  vc_risk_country VARCHAR2(32) DEFAULT '',
  en_estimate_prob NUMBER(12,6) DEFAULT 0,
  l_company_id INTEGER DEFAULT 0,
  vc_mixed_type VARCHAR2(64) DEFAULT '',
  PRIMARY KEY (l_date, vc_inter_code)
);

CREATE TABLE IF NOT EXISTS triskrelation (
  l_risk_no1       INTEGER NOT NULL,   -- the smaller number first
  l_risk_no2       INTEGER NOT NULL,
  c_relation_type  CHAR(1) NOT NULL,   -- 1 mutual exclusion, 2 union
  l_date           INTEGER DEFAULT 0,
  PRIMARY KEY (l_risk_no1, l_risk_no2, c_relation_type)
);

-- One review request; its rows wait in the tcheck... twins under l_input_no.
CREATE TABLE IF NOT EXISTS tcheck (
  l_input_no        INTEGER PRIMARY KEY,
  l_input_date      INTEGER DEFAULT 0,
  l_input_time      INTEGER DEFAULT 0,
  l_input_operator  INTEGER DEFAULT 0,
  c_input_flag      CHAR(1) NOT NULL,      -- 10054: 1 add, 2 delete, 3 modify
  c_check_flag      CHAR(1) DEFAULT '1',   -- 10055: 1 waiting, 2 passed, 3 refused, 4 superseded
  l_check_date      INTEGER DEFAULT 0,
  l_check_time      INTEGER DEFAULT 0,
  l_check_operator  INTEGER DEFAULT 0,
  vc_reason         VARCHAR2(255) DEFAULT ''
);
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqcheckinputno', 0, 1);

CREATE TABLE IF NOT EXISTS tcheckriskcontrol (
  l_input_no INTEGER NOT NULL, l_serial_no INTEGER NOT NULL, c_risk_type CHAR(1) NOT NULL, c_subtype CHAR(1),
  vc_fund_ids VARCHAR2(3997), c_layer CHAR(1), vc_layer_ids VARCHAR2(3997), c_valve_type CHAR(1), c_control_type CHAR(1),
  c_fund_collect CHAR(1), c_stock_collect CHAR(1), l_level INTEGER, vc_effect_range VARCHAR2(8),
  c_compare_direction CHAR(1), en_valve1 NUMBER(24,8), en_valve2 NUMBER(24,8), en_valve3 NUMBER(24,8),
  c_valve1_operation CHAR(1), c_valve2_operation CHAR(1), c_valve3_operation CHAR(1), c_switch CHAR(1),
  l_modify_date INTEGER, l_modify_time INTEGER, l_modify_operator INTEGER, vc_summary VARCHAR2(128),
  c_risk_grade CHAR(1), c_message_hint CHAR(1), vc_remark VARCHAR2(3000), l_date INTEGER, l_begin_date INTEGER,
  l_end_date INTEGER, l_company_no INTEGER,
  PRIMARY KEY (l_input_no, l_serial_no)
);
CREATE TABLE IF NOT EXISTS tcheckriskcontrolparam (
  l_input_no INTEGER NOT NULL, l_serial_no INTEGER NOT NULL, c_param_type CHAR(1) NOT NULL,
  vc_param_value VARCHAR2(255) NOT NULL, c_param_direction CHAR(1) DEFAULT '0', vc_param_param1 VARCHAR2(255) DEFAULT '',
  l_date INTEGER DEFAULT 0
);
CREATE TABLE IF NOT EXISTS tcheckriskrelation (
  l_input_no INTEGER NOT NULL, c_input_flag CHAR(1) DEFAULT '0', l_risk_no1 INTEGER NOT NULL,
  l_risk_no2 INTEGER NOT NULL, c_relation_type CHAR(1) NOT NULL, l_date INTEGER DEFAULT 0
);

-- Day copies: l_date is the business day a row belongs to.
CREATE TABLE IF NOT EXISTS thisriskcontrol (
  l_serial_no INTEGER NOT NULL, c_risk_type CHAR(1) NOT NULL, c_subtype CHAR(1),
  vc_fund_ids VARCHAR2(3997), c_layer CHAR(1), vc_layer_ids VARCHAR2(3997), c_valve_type CHAR(1), c_control_type CHAR(1),
  c_fund_collect CHAR(1), c_stock_collect CHAR(1), l_level INTEGER, vc_effect_range VARCHAR2(8),
  c_compare_direction CHAR(1), en_valve1 NUMBER(24,8), en_valve2 NUMBER(24,8), en_valve3 NUMBER(24,8),
  c_valve1_operation CHAR(1), c_valve2_operation CHAR(1), c_valve3_operation CHAR(1), c_switch CHAR(1),
  l_modify_date INTEGER, l_modify_time INTEGER, l_modify_operator INTEGER, vc_summary VARCHAR2(128),
  c_risk_grade CHAR(1), c_message_hint CHAR(1), vc_remark VARCHAR2(3000), l_date INTEGER NOT NULL,
  l_begin_date INTEGER, l_end_date INTEGER, l_company_no INTEGER,
  PRIMARY KEY (l_date, l_serial_no)
);
CREATE TABLE IF NOT EXISTS thisriskcontrolparam (
  l_serial_no INTEGER NOT NULL, c_param_type CHAR(1) NOT NULL, vc_param_value VARCHAR2(255) NOT NULL,
  c_param_direction CHAR(1) DEFAULT '0', vc_param_param1 VARCHAR2(255) DEFAULT '', l_date INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS thisriskrelation (
  l_risk_no1 INTEGER NOT NULL, l_risk_no2 INTEGER NOT NULL, c_relation_type CHAR(1) NOT NULL, l_date INTEGER NOT NULL
);

-- Exposure sets and their per-account amounts.
CREATE TABLE IF NOT EXISTS triskopenset (
  l_serial_no INTEGER PRIMARY KEY, vc_name VARCHAR2(64) NOT NULL, c_layer CHAR(1) DEFAULT '1',
  vc_status_flag CHAR(1) DEFAULT '1', l_modify_date INTEGER DEFAULT 0, l_modify_time INTEGER DEFAULT 0,
  l_modify_operator INTEGER DEFAULT 0, l_date INTEGER DEFAULT 0
);
CREATE TABLE IF NOT EXISTS triskopensetvalue (
  l_serial_no INTEGER NOT NULL, l_layer_id INTEGER NOT NULL, en_asset_value NUMBER(24,4) DEFAULT 0,
  l_modify_date INTEGER DEFAULT 0, l_modify_time INTEGER DEFAULT 0, l_modify_operator INTEGER DEFAULT 0,
  l_date INTEGER DEFAULT 0, l_business_date INTEGER,
  PRIMARY KEY (l_serial_no, l_layer_id)
);
CREATE TABLE IF NOT EXISTS tcheckriskopenset (
  l_input_no INTEGER NOT NULL, l_serial_no INTEGER NOT NULL, vc_name VARCHAR2(64), c_layer CHAR(1),
  vc_status_flag CHAR(1), l_modify_date INTEGER, l_modify_time INTEGER, l_modify_operator INTEGER, l_date INTEGER
);
CREATE TABLE IF NOT EXISTS tcheckriskopensetvalue (
  l_input_no INTEGER NOT NULL, l_serial_no INTEGER NOT NULL, l_layer_id INTEGER NOT NULL,
  en_asset_value NUMBER(24,4), l_modify_date INTEGER, l_modify_time INTEGER, l_modify_operator INTEGER, l_date INTEGER,
  l_business_date INTEGER
);
CREATE TABLE IF NOT EXISTS thisriskopenset (
  l_serial_no INTEGER NOT NULL, vc_name VARCHAR2(64), c_layer CHAR(1), vc_status_flag CHAR(1),
  l_modify_date INTEGER, l_modify_time INTEGER, l_modify_operator INTEGER, l_date INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS thisriskopensetvalue (
  l_serial_no INTEGER NOT NULL, l_layer_id INTEGER NOT NULL, en_asset_value NUMBER(24,4),
  l_modify_date INTEGER, l_modify_time INTEGER, l_modify_operator INTEGER, l_date INTEGER NOT NULL,
  l_business_date INTEGER
);
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqriskassetvalueid', 0, 1);
-- Nobody decides a review of an exposure amount he entered himself, whatever statement he
-- sends (the gate names the caller to SQL; -1 for the back office's own statements).
CREATE TRIGGER IF NOT EXISTS trg_tcheck_own_exposure_review BEFORE UPDATE OF c_check_flag ON tcheck
  WHEN OLD.c_check_flag = '1' AND NEW.c_check_flag IN ('2', '3') AND sf_session_operator() = OLD.l_input_operator
   AND EXISTS (SELECT 1 FROM tcheckriskopensetvalue v WHERE v.l_input_no = OLD.l_input_no)
BEGIN
  SELECT RAISE(ABORT, 'ORA-20012: 不允许复核自己的内容.');
END;

-- Kinds of account group; c_risk '1' makes the kind a control level of the rules.
CREATE TABLE IF NOT EXISTS taccountgrouptype (
  c_group_type   CHAR(1) PRIMARY KEY,
  vc_type_name   VARCHAR2(64) NOT NULL,
  c_risk_layer   CHAR(1) DEFAULT '',
  c_layer        CHAR(1) DEFAULT '1',     -- what a group's member is: 1 account, 2 unit
  c_risk         CHAR(1) DEFAULT '0',
  vc_risk_types  VARCHAR2(32) DEFAULT ''
);

-- Dimension nodes and stock pools: l_fund_id -1 a company pool, -999 a dimension-layer pool.
CREATE TABLE IF NOT EXISTS ttradetypes (
  l_serial_id    INTEGER PRIMARY KEY,
  l_parent_id    INTEGER DEFAULT -1,
  l_root_id      INTEGER DEFAULT 0,
  vc_trade_name  VARCHAR2(64) NOT NULL,
  vc_trade_no    VARCHAR2(32) DEFAULT '',
  c_trade_type   CHAR(1) NOT NULL,
  l_fund_id      INTEGER DEFAULT -1,
  l_company_id   INTEGER DEFAULT 0,
  l_dimlayer_id  INTEGER DEFAULT 0,
  l_company_no   INTEGER DEFAULT 1,
  -- A pool's workbook for the import by stored paths.
  vc_file_path   VARCHAR2(200) DEFAULT '',
  -- A dimension node's own columns: the day it stands for, its weight (a fraction, class 3 a
  -- multiple), the index it tracks and, in a dynamic class, the statement that yields it.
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
  vc_remarks VARCHAR2(64) DEFAULT '',
  -- 1 recommended, X restricted, Y prohibited
  c_stockpool_type CHAR(1) DEFAULT '1',
  -- 1 replace, 2 union, 3 intersection
  c_company_ralation CHAR(1) DEFAULT '1',
  -- below 1: no limit
  l_max_amount INTEGER DEFAULT 0,
  l_dimserial_id INTEGER DEFAULT 0,
  l_level INTEGER DEFAULT 0
);
CREATE TABLE IF NOT EXISTS tdimensionlayer (
  l_dimlayer_id     INTEGER PRIMARY KEY,
  vc_dimlayer_name  VARCHAR2(64) NOT NULL,
  c_account_type    CHAR(1) DEFAULT '1',
  l_company_no      INTEGER DEFAULT 1,
  l_date            INTEGER DEFAULT 0
);
CREATE TABLE IF NOT EXISTS thisdimensionlayer (
  l_dimlayer_id INTEGER NOT NULL, vc_dimlayer_name VARCHAR2(64) NOT NULL, c_account_type CHAR(1),
  l_company_no INTEGER, l_date INTEGER NOT NULL,
  PRIMARY KEY (l_date, l_dimlayer_id)
);
-- The accounts a layer applies to: select type 1 an account ("-1" all), 7 an account type,
-- 3 an account group ("-1" every group of the layer's type).
CREATE TABLE IF NOT EXISTS tdimlayeraccount (
  l_dimlayer_id          INTEGER NOT NULL,
  c_account_select_type  CHAR(1) NOT NULL,
  vc_account_id          VARCHAR2(16) NOT NULL,
  PRIMARY KEY (l_dimlayer_id, c_account_select_type, vc_account_id)
);
CREATE TABLE IF NOT EXISTS ttradestockadjust (
  l_date         INTEGER NOT NULL,
  l_time         INTEGER DEFAULT 0,
  l_operator_no  INTEGER DEFAULT 0,
  vc_opcontent   VARCHAR2(2000) DEFAULT '',
  c_trade_type   CHAR(1) DEFAULT '',
  l_fund_id      INTEGER DEFAULT 0,
  l_serial_id    INTEGER DEFAULT 0,
  vc_inter_code  VARCHAR2(16) DEFAULT ''
);
-- What each account holds of a security today.
CREATE VIEW IF NOT EXISTS tfundstock AS
  SELECT l_fund_id, vc_inter_code, SUM(l_current_amount) AS l_current_amount
    FROM tunitstock GROUP BY l_fund_id, vc_inter_code;

-- Static risk results: l_check_no of the monitor's calculation, 0 for the day-end run.
CREATE TABLE IF NOT EXISTS tstaticriskresult (
  l_serial_no        INTEGER PRIMARY KEY,
  l_date             INTEGER NOT NULL,
  c_check_type       CHAR(1) DEFAULT '2',      -- 1 day-end, 2 on request
  l_check_no         INTEGER NOT NULL,
  l_risk_serial_no   INTEGER NOT NULL,
  vc_risk_summary    VARCHAR2(128) DEFAULT '',
  c_risk_type        CHAR(1) NOT NULL,
  c_risk_subtype     CHAR(1) DEFAULT '',
  c_control_type     CHAR(1) DEFAULT '',
  c_fund_collect     CHAR(1) DEFAULT '0',
  c_stock_collect    CHAR(1) DEFAULT '0',
  vc_inter_code      VARCHAR2(16) DEFAULT '',
  c_warn_level       CHAR(1) DEFAULT '',
  c_warn_operation   CHAR(1) DEFAULT '',
  en_value           NUMBER(24,8),
  en_setvalue        NUMBER(24,8),
  VC_RESULT_MESSAGE  VARCHAR2(255) DEFAULT '',
  l_asset_id         INTEGER DEFAULT 0,
  l_layer_id         INTEGER DEFAULT 0,
  l_fact_layer_id    INTEGER DEFAULT 0,
  c_invest_type      CHAR(1) DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS tstaticriskresult_check ON tstaticriskresult (l_check_no, l_date);

-- The warnings risk trials log; yesterday's and older move to thisratiolog.
CREATE TABLE IF NOT EXISTS tratiolog (
  l_serial_no                 INTEGER PRIMARY KEY,
  l_date                      INTEGER NOT NULL,
  l_time                      INTEGER DEFAULT 0,
  l_fund_id                   INTEGER DEFAULT 0,
  l_basecombi_id              INTEGER DEFAULT 0,
  vc_seat_id                  VARCHAR2(20) DEFAULT '',
  vc_stockholder_id           VARCHAR2(20) DEFAULT '',
  vc_inter_code               VARCHAR2(16) DEFAULT '',
  en_value                    NUMBER(24,8),
  en_setvalue                 NUMBER(24,8),
  l_operator_no               INTEGER DEFAULT 0,
  l_instruction_no            INTEGER DEFAULT 0,
  l_index_modify_instruction  INTEGER DEFAULT 0,
  l_daily_instruction_no      INTEGER DEFAULT 0,
  l_index_daily_modify        INTEGER DEFAULT 0,
  l_entrust_serial_no         INTEGER DEFAULT 0,
  vc_connection_id            VARCHAR2(32) DEFAULT '',
  vc_computer_name            VARCHAR2(64) DEFAULT '',
  vc_mac                      VARCHAR2(32) DEFAULT '',
  vc_volserial_no             VARCHAR2(32) DEFAULT '',
  vc_summary                  VARCHAR2(128) DEFAULT '',
  vc_reason                   VARCHAR2(255) DEFAULT '',
  l_risk_serial_no            INTEGER DEFAULT 0,
  c_risk_type                 CHAR(1) DEFAULT '',
  c_warn_level                CHAR(1) DEFAULT '',
  c_warn_operation            CHAR(1) DEFAULT '',
  l_layer_id                  INTEGER DEFAULT 0,
  l_fact_layer_id             INTEGER DEFAULT 0,
  c_entrust_direction         CHAR(1) DEFAULT '',
  c_invest_type               CHAR(1) DEFAULT '1',
  vc_trigger_remark           VARCHAR2(300) DEFAULT '',
  c_trial_kind                CHAR(1) DEFAULT '1'          -- 1 one trial, 2 a batch
);
CREATE TABLE IF NOT EXISTS thisratiolog (
  l_serial_no INTEGER NOT NULL, l_date INTEGER NOT NULL, l_time INTEGER DEFAULT 0, l_fund_id INTEGER DEFAULT 0,
  l_basecombi_id INTEGER DEFAULT 0, vc_seat_id VARCHAR2(20) DEFAULT '', vc_stockholder_id VARCHAR2(20) DEFAULT '',
  vc_inter_code VARCHAR2(16) DEFAULT '', en_value NUMBER(24,8), en_setvalue NUMBER(24,8), l_operator_no INTEGER DEFAULT 0,
  l_instruction_no INTEGER DEFAULT 0, l_index_modify_instruction INTEGER DEFAULT 0,
  l_daily_instruction_no INTEGER DEFAULT 0, l_index_daily_modify INTEGER DEFAULT 0,
  l_entrust_serial_no INTEGER DEFAULT 0, vc_connection_id VARCHAR2(32) DEFAULT '',
  vc_computer_name VARCHAR2(64) DEFAULT '', vc_mac VARCHAR2(32) DEFAULT '', vc_volserial_no VARCHAR2(32) DEFAULT '',
  vc_summary VARCHAR2(128) DEFAULT '', vc_reason VARCHAR2(255) DEFAULT '', l_risk_serial_no INTEGER DEFAULT 0,
  c_risk_type CHAR(1) DEFAULT '', c_warn_level CHAR(1) DEFAULT '', c_warn_operation CHAR(1) DEFAULT '',
  l_layer_id INTEGER DEFAULT 0, l_fact_layer_id INTEGER DEFAULT 0, c_entrust_direction CHAR(1) DEFAULT '',
  c_invest_type CHAR(1) DEFAULT '1', vc_trigger_remark VARCHAR2(300) DEFAULT '', c_trial_kind CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_date, l_serial_no)
);
-- The banks deposits are placed with, by head office (the deposit limit rules name them).
CREATE TABLE IF NOT EXISTS tbankinfo (
  l_bank_no INTEGER PRIMARY KEY, vc_bank_name VARCHAR2(64) DEFAULT ''
);

-- Instructions: instructions and their lines, the prepared ones, work groups, approval flows
-- and approvals.

-- The instruction routines' temporary numbers.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqgeneral', 0, 1);
-- One number for every instruction a multi-account issue sends together.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqinstrbatchno', 0, 1);

-- Daily instructions and pre-instructions with their security rows.
CREATE TABLE IF NOT EXISTS tinstruction (
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_fund_id               INTEGER NOT NULL,
  l_basecombi_id          INTEGER DEFAULT 0,
  c_instruction_type      CHAR(1) DEFAULT '1',
  c_instruction_status    CHAR(1) DEFAULT '1',   -- 1 valid, 2 modified, 3 cancelled, 4 paused, ...
  c_busin_class           CHAR(1) DEFAULT '1',
  c_etf_auto              CHAR(1) DEFAULT '0',
  l_direct_operator       INTEGER DEFAULT 0,
  l_begin_date            INTEGER DEFAULT 0,
  l_end_date              INTEGER DEFAULT 0,
  vc_summary              VARCHAR2(128) DEFAULT '',
  l_temp_no INTEGER DEFAULT 0,
  l_date INTEGER DEFAULT 0,
  l_time INTEGER DEFAULT 0,
  l_operator_no INTEGER DEFAULT 0,
  l_direct_instead_operator INTEGER DEFAULT 0,
  c_entrust_restrict CHAR(1) DEFAULT '',
  c_target_type CHAR(1) DEFAULT '',
  en_target_value NUMBER(18,6) DEFAULT 0,
  l_begin_time INTEGER DEFAULT 0,
  l_end_time INTEGER DEFAULT 0,
  l_trade_rival_no INTEGER DEFAULT 0,
  l_settle_speed INTEGER DEFAULT 0,
  l_hg_days INTEGER DEFAULT 0,
  l_first_settle_date INTEGER DEFAULT 0,
  l_second_settle_date INTEGER DEFAULT 0,
  c_power_type CHAR(1) DEFAULT '',
  vc_etf_code VARCHAR2(16) DEFAULT '',
  c_judge_risk CHAR(1) DEFAULT '0',
  c_judge_availablebalance CHAR(1) DEFAULT '1',
  c_judge_availableamount CHAR(1) DEFAULT '1',
  l_batch_serial_no INTEGER DEFAULT 0,
  l_group_id INTEGER DEFAULT 0,
  c_price_control_type CHAR(1) DEFAULT '',
  c_nextday_trade CHAR(1) DEFAULT '',
  c_dispense_status CHAR(1) DEFAULT '1',
  c_approve_status CHAR(1) DEFAULT '0',
  l_modify_operator INTEGER DEFAULT 0,
  vc_modify_reason VARCHAR2(128) DEFAULT '',
  l_cancel_operator INTEGER DEFAULT 0,
  vc_cancel_reason VARCHAR2(128) DEFAULT '',
  vc_mac VARCHAR2(20) DEFAULT '',
  vc_ip_address VARCHAR2(15) DEFAULT '',
  -- the batch services: the preset behind a daily instruction, where it came from, a draft,
  -- and the approval steps it waits for ('1' waiting, '3' passed, '4' refused)
  l_instruction_no INTEGER DEFAULT 0,
  l_index_modify_instruction INTEGER DEFAULT 0,
  c_source CHAR(1) DEFAULT '1',
  vc_source_no VARCHAR2(32) DEFAULT '',
  c_draft_flag CHAR(1) DEFAULT '0',
  c_judge_flow CHAR(1) DEFAULT '1',
  c_flow_approve_status CHAR(1) DEFAULT '0',
  c_risk_approve_status CHAR(1) DEFAULT '0',
  l_direct_date INTEGER DEFAULT 0,
  l_direct_time INTEGER DEFAULT 0,
  l_modify_date INTEGER DEFAULT 0,
  c_entrust_execute_status CHAR(1) DEFAULT '1',
  c_deal_execute_status CHAR(1) DEFAULT '1',
  l_modify_time INTEGER DEFAULT 0,
  l_cancel_time INTEGER DEFAULT 0,
  PRIMARY KEY (l_daily_instruction_no, l_index_daily_modify)
);

CREATE TABLE IF NOT EXISTS tinstructionstock (
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_fund_id               INTEGER NOT NULL,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) NOT NULL,
  c_market_no             CHAR(1),
  c_entrust_direction     VARCHAR2(4) NOT NULL,
  c_amount_balance_flag   CHAR(1) DEFAULT '0',
  l_amount                NUMBER(18,2) DEFAULT 0,
  en_price1               NUMBER(18,4) DEFAULT 0,
  l_asset_id INTEGER DEFAULT 0,
  en_balance NUMBER(18,2) DEFAULT 0,
  en_price2 NUMBER(18,4) DEFAULT 0,
  en_fact_price NUMBER(18,8) DEFAULT 0,
  en_profit_ratio NUMBER(12,8) DEFAULT 0,
  en_interest NUMBER(18,8) DEFAULT 0,
  c_cash_control_type CHAR(1) DEFAULT '',
  c_stock_control_type CHAR(1) DEFAULT '',
  vc_other_inter_code VARCHAR2(16) DEFAULT '',
  c_exceed_flag CHAR(1) DEFAULT '',
  en_fee NUMBER(18,2) DEFAULT 0,
  en_earnest_balance NUMBER(18,2) DEFAULT 0,
  en_instr_target_ratio NUMBER(12,8) DEFAULT 0,
  en_combi_target_ratio NUMBER(12,8) DEFAULT 0,
  c_risk_influence_flag CHAR(1) DEFAULT '0',
  c_fund_bonus_type CHAR(1) DEFAULT '1',
  l_settle_speed INTEGER DEFAULT 0,
  c_invest_type CHAR(1) DEFAULT '1',
  -- how far the line is entrusted and dealt ('1' not, '2' partly, '3' fully), today and before
  c_price_type CHAR(1) DEFAULT '1',
  c_entrust_execute_status CHAR(1) DEFAULT '1',
  c_deal_execute_status CHAR(1) DEFAULT '1',
  en_today_entrust_balance NUMBER(18,2) DEFAULT 0,
  en_total_entrust_balance NUMBER(18,2) DEFAULT 0,
  en_today_deal_balance NUMBER(18,2) DEFAULT 0,
  en_total_deal_balance NUMBER(18,2) DEFAULT 0,
  c_instruction_status CHAR(1) DEFAULT '1',
  l_today_entrust_amount NUMBER(18,2) DEFAULT 0,
  l_total_entrust_amount NUMBER(18,2) DEFAULT 0,
  l_today_deal_amount NUMBER(18,2) DEFAULT 0,
  l_total_deal_amount NUMBER(18,2) DEFAULT 0,
  -- The lines carry their day and end, the versions their execution and change times.
  l_date INTEGER DEFAULT 0,
  l_end_date INTEGER DEFAULT 0,
  PRIMARY KEY (l_daily_instruction_no, l_index_daily_modify, l_basecombi_id, vc_inter_code, c_entrust_direction)
);

CREATE TABLE IF NOT EXISTS tpreinstruction (
  l_instruction_no            INTEGER NOT NULL,
  l_index_modify_instruction  INTEGER NOT NULL DEFAULT 0,
  l_fund_id                   INTEGER NOT NULL,
  l_basecombi_id              INTEGER DEFAULT 0,
  c_instruction_status        CHAR(1) DEFAULT '1',
  c_busin_class               CHAR(1) DEFAULT '1',
  c_etf_auto                  CHAR(1) DEFAULT '0',
  l_direct_operator           INTEGER DEFAULT 0,
  PRIMARY KEY (l_instruction_no, l_index_modify_instruction)
);

CREATE TABLE IF NOT EXISTS tpreinstructionstock (
  l_instruction_no            INTEGER NOT NULL,
  l_index_modify_instruction  INTEGER NOT NULL DEFAULT 0,
  l_fund_id                   INTEGER NOT NULL,
  l_basecombi_id              INTEGER DEFAULT 0,
  vc_inter_code               VARCHAR2(16) NOT NULL,
  c_entrust_direction         VARCHAR2(4) NOT NULL,
  c_amount_balance_flag       CHAR(1) DEFAULT '0',
  l_amount                    NUMBER(18,2) DEFAULT 0,
  l_daily_maxamount           NUMBER(18,2) DEFAULT 0,
  en_daily_maxbalance         NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_instruction_no, l_index_modify_instruction, l_basecombi_id, vc_inter_code, c_entrust_direction)
);

-- The lines of an instruction about to be issued, written by the engine for the risk
-- procedures (with the rows a conversion or a warrant exercise brings along).
CREATE TABLE IF NOT EXISTS TTEMPINSTRUCTIONSTOCK (
  L_TEMP_NO                     INTEGER NOT NULL,
  L_STOCK_SERIAL_NO             INTEGER NOT NULL,
  VC_INTER_CODE                 VARCHAR2(16) DEFAULT '',
  C_ENTRUST_DIRECTION           VARCHAR2(4) DEFAULT '',
  EN_PRICE                      NUMBER(18,6) DEFAULT 0,
  L_AMOUNT                      NUMBER(18,2) DEFAULT 0,
  EN_BALANCE                    NUMBER(18,2) DEFAULT 0,
  L_DAILY_MAXAMOUNT             NUMBER(18,2) DEFAULT 0,
  EN_DAILY_MAXBALANCE           NUMBER(18,2) DEFAULT 0,
  L_BASECOMBI_ID                INTEGER DEFAULT 0,
  L_FUND_ID                     INTEGER DEFAULT 0,
  C_BUSIN_CLASS                 CHAR(1) DEFAULT '',
  EN_EARNEST_BALANCE            NUMBER(18,2) DEFAULT 0,
  C_FIRST_SETTLE_TYPE           CHAR(1) DEFAULT '',
  C_ORIGINAL_ENTRUST_DIRECTION  VARCHAR2(4) DEFAULT '',
  C_RISK_INFLUENCE_FLAG         CHAR(1) DEFAULT '',
  C_INVEST_TYPE                 CHAR(1) DEFAULT '',
  PRIMARY KEY (L_TEMP_NO, L_STOCK_SERIAL_NO)
);

-- The system's flows; c_deal_flag '1' while one runs (flow 25: the day end).
CREATE TABLE IF NOT EXISTS tflow (
  l_flow_id    INTEGER PRIMARY KEY,
  vc_flow_name VARCHAR2(64) DEFAULT '',
  c_deal_flag  CHAR(1) DEFAULT '0'
);

-- Serial numbers of the instruction issue, modify and cancel services.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqdailyinstruction', 0, 1);
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqpreinstruction', 0, 1);

-- Work groups: investment ("1"), risk approval ("2"), flow approval ("3") and inquiry ("4")
-- groups of a company, and their members within their dates (0: no limit).
CREATE TABLE IF NOT EXISTS tworkgroup (
  l_workgroup_id    INTEGER PRIMARY KEY,
  vc_workgroup_name VARCHAR2(32) NOT NULL DEFAULT '',
  c_workgroup_type  CHAR(1) NOT NULL DEFAULT '3',
  l_fund_id         INTEGER DEFAULT -1,
  l_asset_id        INTEGER DEFAULT -1,
  l_basecombi_id    INTEGER DEFAULT -1,
  l_company_no      INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS topworkgroup (
  l_workgroup_id    INTEGER NOT NULL,
  l_operator_no     INTEGER NOT NULL,
  l_begin_date      INTEGER DEFAULT 0,
  l_end_date        INTEGER DEFAULT 0,
  vc_rights         VARCHAR2(16) DEFAULT '',
  PRIMARY KEY (l_workgroup_id, l_operator_no)
);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqworkgroupno', 0, 1);

-- Approval flows: one row per step. A flow is the active rows sharing class, account (-1 all),
-- investment group (-1 none), directions and company; bounds in yuan ("1") or as fractions
-- ("2"), an open end stored as +-9999999991000. Rows are never deleted: "2" is inactive.
CREATE TABLE IF NOT EXISTS tinstructionapproveflow (
  l_approve_flow_id     INTEGER PRIMARY KEY,
  c_busin_class         CHAR(1) NOT NULL,
  l_fund_id             INTEGER NOT NULL DEFAULT -1,
  vc_approve_flow_name  VARCHAR2(64) DEFAULT '',
  l_order               INTEGER NOT NULL DEFAULT 1,
  l_approve_workgroup   INTEGER NOT NULL,
  l_workgroup_id        INTEGER NOT NULL DEFAULT -1,
  vc_entrust_directions VARCHAR2(64) DEFAULT '',
  c_status              CHAR(1) NOT NULL DEFAULT '1',
  c_flow_approve_type   CHAR(1) NOT NULL DEFAULT '2',
  c_control_type        CHAR(1) NOT NULL DEFAULT '0',
  c_control_direction   CHAR(1) NOT NULL DEFAULT '1',
  en_approve_lower      NUMBER(20,6) DEFAULT 0,
  en_approve_upper      NUMBER(20,6) DEFAULT 9999999991000,
  l_company_no          INTEGER NOT NULL DEFAULT 1
);

CREATE INDEX IF NOT EXISTS tinstructionapproveflow_class ON tinstructionapproveflow (c_busin_class, c_status, l_fund_id);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqinvapproveno', 0, 1);

-- The approval steps of an instruction: '1' waiting, '3' approved, '4' refused.
CREATE TABLE IF NOT EXISTS tinstructionapprove (
  l_serial_no             INTEGER PRIMARY KEY,
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_approve_flow_id       INTEGER NOT NULL,
  c_approve_result        CHAR(1) NOT NULL DEFAULT '1',
  l_approve_operator      INTEGER DEFAULT 0,
  l_approve_date          INTEGER DEFAULT 0,
  l_approve_time          INTEGER DEFAULT 0,
  vc_approve_remark       VARCHAR2(128) DEFAULT '',
  c_approve_type          CHAR(1) DEFAULT '1',      -- the flow's approval mode
  l_date                  INTEGER DEFAULT 0,
  l_time                  INTEGER DEFAULT 0,
  l_fund_id               INTEGER DEFAULT -1,
  c_entrust_direction     VARCHAR2(64) DEFAULT '',
  en_real_value           NUMBER(20,6) DEFAULT 0,   -- what the flow measured: yuan or a ratio
  vc_approve_postil       VARCHAR2(256) DEFAULT ''
);

CREATE INDEX IF NOT EXISTS tinstructionapprove_no ON tinstructionapprove (l_daily_instruction_no);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqinstructionapprove', 0, 1);

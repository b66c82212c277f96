-- What the instruction issue, modify and cancel services keep beside the instruction tables:
-- the instruction's full terms, its security rows' prices and controls, approval flows with
-- their work groups and each instruction's approval steps.

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqdailyinstruction', 0, 1);

ALTER TABLE tinstruction ADD COLUMN l_temp_no INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_date INTEGER DEFAULT 0;               -- issued on
ALTER TABLE tinstruction ADD COLUMN l_time INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_operator_no INTEGER DEFAULT 0;        -- the trader it goes to; 0 none yet
ALTER TABLE tinstruction ADD COLUMN l_direct_instead_operator INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN c_entrust_restrict CHAR(1) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN c_target_type CHAR(1) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN en_target_value NUMBER(18,6) DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_begin_time INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_end_time INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_trade_rival_no INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_settle_speed INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_hg_days INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_first_settle_date INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_second_settle_date INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN c_power_type CHAR(1) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN vc_etf_code VARCHAR2(16) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN c_judge_risk CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN c_judge_availablebalance CHAR(1) DEFAULT '1';
ALTER TABLE tinstruction ADD COLUMN c_judge_availableamount CHAR(1) DEFAULT '1';
ALTER TABLE tinstruction ADD COLUMN l_batch_serial_no INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_group_id INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN c_price_control_type CHAR(1) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN c_nextday_trade CHAR(1) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN c_dispense_status CHAR(1) DEFAULT '1';  -- 1 not dispensed, 2 dispensed
ALTER TABLE tinstruction ADD COLUMN c_approve_status CHAR(1) DEFAULT '0';   -- 0 none needed, 1 waiting, 3 approved, 4 refused
ALTER TABLE tinstruction ADD COLUMN l_modify_operator INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN vc_modify_reason VARCHAR2(128) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN l_cancel_operator INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN vc_cancel_reason VARCHAR2(128) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN vc_mac VARCHAR2(20) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN vc_ip_address VARCHAR2(15) DEFAULT '';

ALTER TABLE tinstructionstock ADD COLUMN l_asset_id INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_price2 NUMBER(18,4) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_fact_price NUMBER(18,8) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_profit_ratio NUMBER(12,8) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_interest NUMBER(18,8) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN c_cash_control_type CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN c_stock_control_type CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN vc_other_inter_code VARCHAR2(16) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN c_exceed_flag CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN en_fee NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_earnest_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_instr_target_ratio NUMBER(12,8) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_combi_target_ratio NUMBER(12,8) DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN c_risk_influence_flag CHAR(1) DEFAULT '0';
ALTER TABLE tinstructionstock ADD COLUMN c_fund_bonus_type CHAR(1) DEFAULT '1';
ALTER TABLE tinstructionstock ADD COLUMN l_settle_speed INTEGER DEFAULT 0;

-- Work groups: the operators who act together on one approval step.
CREATE TABLE IF NOT EXISTS topworkgroup (
  l_workgroup_id    INTEGER NOT NULL,
  l_operator_no     INTEGER NOT NULL,
  vc_workgroup_name VARCHAR2(64) DEFAULT '',
  PRIMARY KEY (l_workgroup_id, l_operator_no)
);

-- Approval flows: one row per step; l_approve_flow_id names the step.
CREATE TABLE IF NOT EXISTS tinstructionapproveflow (
  l_approve_flow_id    INTEGER PRIMARY KEY,
  l_flow_no            INTEGER NOT NULL,
  l_step               INTEGER NOT NULL DEFAULT 1,
  vc_flow_name         VARCHAR2(64) DEFAULT '',
  vc_busin_classes     VARCHAR2(32) DEFAULT '',   -- business classes the flow is for; empty: every class
  l_approve_workgroup  INTEGER NOT NULL
);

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
  vc_approve_remark       VARCHAR2(128) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS tinstructionapprove_no ON tinstructionapprove (l_daily_instruction_no);
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqinstructionapprove', 0, 1);

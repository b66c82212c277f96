-- The dispense desk: who hands the waiting instructions to which trader, the traders' rights,
-- the default traders of securities and portfolios and the rules that choose them.

-- What a dispense or a refusal writes on the instruction, and the trader it is limited to.
ALTER TABLE tinstruction ADD COLUMN l_limit_operator INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN c_cancel_dispense_status CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN c_branch_deal_status CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN l_dispense_operator INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_dispense_date INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_dispense_time INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN c_dispense_mode CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN vc_dispense_refuse_reason VARCHAR2(256) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN l_approve_operator INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_approve_date INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN l_approve_time INTEGER DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN vc_approve_refuse_reason VARCHAR2(256) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN l_cancel_date INTEGER DEFAULT 0;
-- How the first and the closing leg settle (dictionary 40334), beside their dates.
ALTER TABLE tinstruction ADD COLUMN c_first_settle_type CHAR(1) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN c_second_settle_type CHAR(1) DEFAULT '';

-- The day a line starts (the same-securities page keeps lines of their days).
ALTER TABLE tinstructionstock ADD COLUMN l_begin_date INTEGER DEFAULT 0;

ALTER TABLE toperator RENAME COLUMN c_free_entrust_flag TO c_freetrade_flag;

-- Operators of a role (the role's menu rights are topmenurights rows of the role).
CREATE TABLE IF NOT EXISTS toprolerights (
  l_operator_no  INTEGER NOT NULL,
  l_role_id      INTEGER NOT NULL,
  PRIMARY KEY (l_operator_no, l_role_id)
);

-- The trader a security (type '1') or a portfolio (types '2', '4') went to, by day.
CREATE TABLE IF NOT EXISTS topinstructionstock (
  l_serial_no         INTEGER DEFAULT 0,
  l_date              INTEGER DEFAULT 0,
  c_instruction_type  CHAR(1) NOT NULL,
  vc_inter_code       VARCHAR2(16) DEFAULT '',
  l_basecombi_id      INTEGER DEFAULT 0,
  l_fund_id           INTEGER DEFAULT 0,
  l_operator_no       INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS topinstructionstock_code ON topinstructionstock (vc_inter_code, c_instruction_type);

-- The rules of the automatic dispense and their parameters (type 'E': fund types).
CREATE TABLE IF NOT EXISTS tautodispense (
  l_serial_no     INTEGER PRIMARY KEY,
  vc_operator_no  VARCHAR2(32) DEFAULT '',
  c_use_flag      CHAR(1) DEFAULT '1',
  l_order         INTEGER DEFAULT 0,
  l_group_id      INTEGER DEFAULT 0,
  vc_rule_name    VARCHAR2(64) DEFAULT ''
);
CREATE TABLE IF NOT EXISTS tautodispenseparam (
  l_serial_no     INTEGER NOT NULL,
  c_param_type    CHAR(1) NOT NULL,
  vc_param_value  VARCHAR2(256)
);

-- Bank inquiries, dispensed like instructions (kind "3").
CREATE TABLE IF NOT EXISTS tbankinquire (
  l_inquire_id          INTEGER NOT NULL,
  l_modify_index        INTEGER NOT NULL DEFAULT 1,
  l_date                INTEGER DEFAULT 0,
  l_fund_id             INTEGER DEFAULT 0,
  l_basecombi_id        INTEGER DEFAULT 0,
  vc_inter_code         VARCHAR2(16) DEFAULT '',
  c_entrust_direction   VARCHAR2(4) DEFAULT '',
  c_inquire_status      CHAR(1) DEFAULT '1',
  c_dispense_status     CHAR(1) DEFAULT '1',
  l_execute_operator    INTEGER DEFAULT 0,
  l_operator_no         INTEGER DEFAULT 0,
  l_dispense_operator   INTEGER DEFAULT 0,
  l_dispense_date       INTEGER DEFAULT 0,
  l_dispense_time       INTEGER DEFAULT 0,
  vc_dispense_refuse_reason VARCHAR2(256) DEFAULT '',
  -- An inquiry waits for dispensing once approved and while it is valid; its business class
  -- decides, as an instruction's does, whether the automatic pass may take it.
  c_approve_status CHAR(1) DEFAULT '0',
  l_valid_date INTEGER DEFAULT 0,
  c_busin_class CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_inquire_id, l_modify_index)
);

-- The risk page reads a hit's threshold request beside it.
ALTER TABLE tinstructionapprove ADD COLUMN l_log_serial_no INTEGER DEFAULT 0;
ALTER TABLE tinstructionapprove ADD COLUMN en_risk_valve NUMBER(18,6) DEFAULT 0;
ALTER TABLE tinstructionapprove ADD COLUMN l_valid_date INTEGER DEFAULT 0;
ALTER TABLE tinstructionapprove ADD COLUMN c_scope CHAR(1) DEFAULT '0';

-- A dispatcher keeps the trader flags of his own company's operators only, whatever statement
-- his station sends (the gate names its caller; -1 is the back office's own).
CREATE TRIGGER IF NOT EXISTS trg_toperator_station_trader_flags BEFORE UPDATE OF c_trader_flag, c_freetrade_flag
  ON toperator
  WHEN sf_session_operator() <> -1 AND OLD.l_company_no IS NOT
   (SELECT o.l_company_no FROM toperator o WHERE o.l_operator_no = sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能维护本公司的交易员)');
END;

-- Of the system parameters a station may change (right "1" of menu 1505) only the switch that
-- forbids automatic trading.
CREATE TRIGGER IF NOT EXISTS trg_tsysparameter_station_update BEFORE UPDATE ON tsysparameter
  WHEN sf_session_operator() <> -1 AND OLD.l_serial_no <> 10417
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;
-- That switch is on or off, nothing else.
CREATE TRIGGER IF NOT EXISTS trg_tsysparameter_10417_value BEFORE UPDATE OF vc_value ON tsysparameter
  WHEN NEW.l_serial_no = 10417 AND coalesce(NEW.vc_value, '') NOT IN ('0', '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-02290: check constraint violated (参数10417只能为0或1)');
END;

-- The dispense list counts each instruction's risk hits; grouped off the index instead of
-- sorting the day's whole risk log.
CREATE INDEX IF NOT EXISTS tratiolog_instruction ON tratiolog (l_daily_instruction_no, l_index_daily_modify);

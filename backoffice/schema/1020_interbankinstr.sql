-- The interbank instruction model: what an interbank bond or repo line carries beyond an
-- exchange line, counterparties that are the company's own funds, counterparty templates and
-- the custodians' DVP flags, the deals confirmed on dispensed lines and their review records.

CREATE TABLE IF NOT EXISTS ttraderivaltemplate (
  l_fund_id              INTEGER NOT NULL,
  l_rival_id             INTEGER NOT NULL,
  vc_entrust_directions  VARCHAR2(32) DEFAULT '',
  c_deliver_settle_type  CHAR(1) DEFAULT '',
  c_receive_settle_type  CHAR(1) DEFAULT '',
  PRIMARY KEY (l_fund_id, l_rival_id)
);

ALTER TABLE tinstruction ADD COLUMN c_purpose_type CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN c_require_origin CHAR(1) DEFAULT '0';
ALTER TABLE thisinstruction ADD COLUMN c_purpose_type CHAR(1) DEFAULT '0';
ALTER TABLE thisinstruction ADD COLUMN c_require_origin CHAR(1) DEFAULT '0';
ALTER TABLE thisinstruction ADD COLUMN c_instruction_level CHAR(1) DEFAULT '0';

-- A line's place in its instruction (0: the dealing desk's trigger numbers it by its row), its counterparty's trader and account, trade and clear type.
ALTER TABLE tinstructionstock ADD COLUMN l_stock_serial_no INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN vc_rivaltrader_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN l_rivalaccount_no VARCHAR2(32) DEFAULT '0';
ALTER TABLE tinstructionstock ADD COLUMN c_trade_type CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN c_clear_type CHAR(1) DEFAULT '1';
ALTER TABLE tinstructionstock ADD COLUMN l_inquire_id INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_fee_stock NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN l_stock_serial_no INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN vc_rivaltrader_name VARCHAR2(64) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN l_rivalaccount_no VARCHAR2(32) DEFAULT '0';
ALTER TABLE thisinstructionstock ADD COLUMN c_trade_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN c_clear_type CHAR(1) DEFAULT '1';
ALTER TABLE thisinstructionstock ADD COLUMN l_inquire_id INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN en_fee_stock NUMBER(18,2) DEFAULT 0;

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqrealdealno', 100000, 1);

-- Deals entered for four-eyes review: "1" waiting, "5" passed but not confirmed, "2" confirmed,
-- "3" refused, "4" reversed. The maker writes his own entry; nobody decides his own entry.
CREATE TABLE IF NOT EXISTS tcheckbankrealdeal (
  l_serial_no               INTEGER NOT NULL,
  l_date                    INTEGER NOT NULL,
  L_TIME                    INTEGER DEFAULT 0,
  VC_DEAL_NO                VARCHAR2(64) DEFAULT '',
  L_DAILY_INSTRUCTION_NO    INTEGER NOT NULL,
  L_FUND_ID                 INTEGER DEFAULT 0,
  L_BASECOMBI_ID            INTEGER DEFAULT 0,
  C_INVEST_TYPE             CHAR(1) DEFAULT '1',
  C_ENTRUST_DIRECTION       VARCHAR2(4) DEFAULT '',
  VC_INTER_CODE             VARCHAR2(16) DEFAULT '',
  EN_BALANCE                NUMBER(18,2) DEFAULT 0,
  EN_RATE                   NUMBER(12,6) DEFAULT 0,
  L_STOCK_SERIAL_NO         INTEGER DEFAULT 1,
  EN_FIRST_SETTLE_INTEREST  NUMBER(18,8) DEFAULT 0,
  EN_FIRST_NET_PRICE        NUMBER(18,8) DEFAULT 0,
  EN_FIRST_FULL_PRICE       NUMBER(18,8) DEFAULT 0,
  EN_FIRST_CLEAR_BALANCE    NUMBER(18,2) DEFAULT 0,
  EN_FIRST_MATURE_YIELD     NUMBER(12,8) DEFAULT 0,
  EN_SECOND_CLEAR_BALANCE   NUMBER(18,2) DEFAULT 0,
  EN_SECOND_MATURE_YIELD    NUMBER(12,8) DEFAULT 0,
  L_FIRST_SETTLE_DATE       INTEGER DEFAULT 0,
  L_SECOND_SETTLE_DATE      INTEGER DEFAULT 0,
  L_HG_DAYS                 INTEGER DEFAULT 0,
  L_SETTLE_SPEED            INTEGER DEFAULT 0,
  L_TRADE_RIVAL_NO          INTEGER DEFAULT 0,
  C_FIRST_SETTLE_TYPE       CHAR(1) DEFAULT '',
  C_SECOND_SETTLE_TYPE      CHAR(1) DEFAULT '',
  C_BUSIN_CLASS             CHAR(1) DEFAULT '',
  VC_REMARK                 VARCHAR2(256) DEFAULT '',
  L_INDEX_DAILY_MODIFY      INTEGER DEFAULT 1,
  EN_MATURE_SETTLE_INTEREST NUMBER(18,8) DEFAULT 0,
  en_mature_net_price       NUMBER(18,8) DEFAULT 0,
  L_INPUT_OPERATOR          INTEGER NOT NULL,
  c_clear_type              CHAR(1) DEFAULT '',
  C_CHECK_STATUS            CHAR(1) DEFAULT '1',
  EN_FEE_JS2                NUMBER(18,2) DEFAULT 0,
  EN_FEE_JG                 NUMBER(18,2) DEFAULT 0,
  EN_FEE_GH                 NUMBER(18,2) DEFAULT 0,
  EN_FEE_JSDL               NUMBER(18,2) DEFAULT 0,
  en_first_net_balance      NUMBER(18,2) DEFAULT 0,
  vc_rivaltrader_name       VARCHAR2(64) DEFAULT '',
  l_rivalaccount_no         VARCHAR2(32) DEFAULT '0',
  l_check_operator          INTEGER DEFAULT 0,
  l_check_date              INTEGER DEFAULT 0,
  PRIMARY KEY (l_serial_no, l_date)
);
CREATE TABLE IF NOT EXISTS thischeckbankrealdeal AS SELECT * FROM tcheckbankrealdeal WHERE 0;

CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_insert BEFORE INSERT ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND NEW.L_INPUT_OPERATOR IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能录入本人的成交)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_review BEFORE UPDATE OF C_CHECK_STATUS ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND NEW.C_CHECK_STATUS IN ('2', '3', '5')
   AND OLD.L_INPUT_OPERATOR = sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不允许复核自己录入的成交！)');
END;

-- Recording a deal for review and voiding a record are the confirmation pages' (menu 5910 right
-- "4"), deciding one the review pages' ("5"; the review triggers say which change needs which).
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tcheckbankrealdeal', 'I', '5910', '4', '', ''),
  ('tcheckbankrealdeal', 'U', '5910', '45', '', 'c_check_status,l_check_operator,vc_remark,l_check_date');

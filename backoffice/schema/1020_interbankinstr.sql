-- The interbank instruction model: what an interbank bond or repo line carries beyond an
-- exchange line, counterparties that are the company's own funds, counterparty templates and
-- the custodians' DVP flags, the deals confirmed on dispensed lines and their review records.
ALTER TABLE ttraderival ADD COLUMN l_combi_id INTEGER DEFAULT 0;
ALTER TABLE ttraderival ADD COLUMN C_CHINABOND_DVP CHAR(1) DEFAULT '0';
ALTER TABLE ttraderival ADD COLUMN C_SHCLEARING_DVP CHAR(1) DEFAULT '0';

CREATE TABLE IF NOT EXISTS ttraderivaltemplate (
  l_fund_id              INTEGER NOT NULL,
  l_rival_id             INTEGER NOT NULL,
  vc_entrust_directions  VARCHAR2(32) DEFAULT '',
  c_deliver_settle_type  CHAR(1) DEFAULT '',
  c_receive_settle_type  CHAR(1) DEFAULT '',
  PRIMARY KEY (l_fund_id, l_rival_id)
);

ALTER TABLE tbondproperty ADD COLUMN c_trustee CHAR(1) DEFAULT '1';
ALTER TABLE thisbondproperty ADD COLUMN c_trustee CHAR(1) DEFAULT '1';

ALTER TABLE tinstruction ADD COLUMN c_purpose_type CHAR(1) DEFAULT '';
ALTER TABLE tinstruction ADD COLUMN c_require_origin CHAR(1) DEFAULT '';
ALTER TABLE thisinstruction ADD COLUMN c_purpose_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstruction ADD COLUMN c_require_origin CHAR(1) DEFAULT '';
ALTER TABLE thisinstruction ADD COLUMN c_instruction_level CHAR(1) DEFAULT '0';

-- A line's place in its instruction, its counterparty's trader and account, trade and clear type.
ALTER TABLE tinstructionstock ADD COLUMN l_stock_serial_no INTEGER DEFAULT 1;
ALTER TABLE tinstructionstock ADD COLUMN vc_rivaltrader_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN l_rivalaccount_no VARCHAR2(32) DEFAULT '0';
ALTER TABLE tinstructionstock ADD COLUMN c_trade_type CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN c_clear_type CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN l_inquire_id INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN en_fee_stock NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN l_stock_serial_no INTEGER DEFAULT 1;
ALTER TABLE thisinstructionstock ADD COLUMN vc_rivaltrader_name VARCHAR2(64) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN l_rivalaccount_no VARCHAR2(32) DEFAULT '0';
ALTER TABLE thisinstructionstock ADD COLUMN c_trade_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN c_clear_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN l_inquire_id INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN en_fee_stock NUMBER(18,2) DEFAULT 0;

-- A bank deal as the confirmation writes it; c_cancel_flag '1' once reversed.
ALTER TABLE tbankrealdeal ADD COLUMN l_stock_serial_no INTEGER DEFAULT 1;
ALTER TABLE tbankrealdeal ADD COLUMN c_cancel_flag CHAR(1) DEFAULT '0';
ALTER TABLE tbankrealdeal ADD COLUMN c_status CHAR(1) DEFAULT '3';
ALTER TABLE tbankrealdeal ADD COLUMN en_fee_js2 NUMBER(18,2) DEFAULT 0;
ALTER TABLE tbankrealdeal ADD COLUMN en_fee_jg NUMBER(18,2) DEFAULT 0;
ALTER TABLE tbankrealdeal ADD COLUMN en_fee_jsdl NUMBER(18,2) DEFAULT 0;
ALTER TABLE tbankrealdeal ADD COLUMN en_fee_gh NUMBER(18,2) DEFAULT 0;
ALTER TABLE tbankrealdeal ADD COLUMN l_deal_date INTEGER DEFAULT 0;

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqrealdealno', 100000, 1);

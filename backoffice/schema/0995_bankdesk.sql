-- The interbank desk "银行间指令": the market's deals and pledged bonds, and what the history
-- tables lack of the columns its list reads.
CREATE TABLE IF NOT EXISTS tbankrealdeal (
  l_serial_no             INTEGER PRIMARY KEY,
  l_date                  INTEGER NOT NULL,
  vc_deal_no              VARCHAR2(32) DEFAULT '',
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER DEFAULT 0,
  l_fund_id               INTEGER DEFAULT 0,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) NOT NULL,
  c_entrust_direction     VARCHAR2(4) NOT NULL,
  l_deal_amount           NUMBER(18,2) DEFAULT 0,
  en_deal_price           NUMBER(18,8) DEFAULT 0,
  en_deal_balance         NUMBER(18,2) DEFAULT 0,
  en_rate                 NUMBER(12,6) DEFAULT 0,
  l_trade_rival_no        INTEGER DEFAULT 0,
  l_deal_time             INTEGER DEFAULT 0,
  l_operator_no           INTEGER DEFAULT 0,
  c_deal_status           CHAR(1) DEFAULT '1'
);
CREATE INDEX IF NOT EXISTS tbankrealdeal_instr ON tbankrealdeal (l_daily_instruction_no, l_index_daily_modify);

-- The bonds a repo deal and a repo instruction pledge ('1': the fund's side).
CREATE TABLE IF NOT EXISTS tdealhgmortagage (
  l_serial_no             INTEGER NOT NULL,
  l_date                  INTEGER NOT NULL,
  vc_deal_no              VARCHAR2(32) DEFAULT '',
  l_fund_id               INTEGER DEFAULT 0,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) NOT NULL,
  en_ratio                NUMBER(12,6) DEFAULT 1,
  l_mortagage_amount      NUMBER(18,2) DEFAULT 0,
  c_invest_type           CHAR(1) DEFAULT '1',
  c_mortagage_side        CHAR(1) DEFAULT '1',
  c_bail_type             CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_serial_no, vc_inter_code)
);
CREATE TABLE IF NOT EXISTS tinstructionhgmortagage (
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_date                  INTEGER DEFAULT 0,
  l_fund_id               INTEGER DEFAULT 0,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) NOT NULL,
  en_ratio                NUMBER(12,6) DEFAULT 1,
  l_mortagage_amount      NUMBER(18,2) DEFAULT 0,
  c_invest_type           CHAR(1) DEFAULT '1',
  c_mortagage_side        CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_daily_instruction_no, l_index_daily_modify, vc_inter_code)
);
CREATE TABLE IF NOT EXISTS thisinstructionhgmortagage AS SELECT * FROM tinstructionhgmortagage WHERE 0;

ALTER TABLE thisinstruction ADD COLUMN l_limit_operator INTEGER DEFAULT 0;
ALTER TABLE thisinstruction ADD COLUMN l_approve_operator INTEGER DEFAULT 0;
ALTER TABLE thisinstruction ADD COLUMN l_approve_date INTEGER DEFAULT 0;
ALTER TABLE thisinstruction ADD COLUMN l_approve_time INTEGER DEFAULT 0;
ALTER TABLE thisinstruction ADD COLUMN c_first_settle_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstruction ADD COLUMN c_second_settle_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN l_begin_date INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN l_first_settle_date INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN l_second_settle_date INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN c_first_settle_type CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN c_second_settle_type CHAR(1) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN en_fullprice NUMBER(18,8) DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN l_first_settle_date INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN l_second_settle_date INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN c_first_settle_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN c_second_settle_type CHAR(1) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN en_fullprice NUMBER(18,8) DEFAULT 0;
ALTER TABLE tinstruction ADD COLUMN vc_broker_no VARCHAR2(16) DEFAULT '';
ALTER TABLE thisinstruction ADD COLUMN vc_broker_no VARCHAR2(16) DEFAULT '';
ALTER TABLE tbondproperty ADD COLUMN c_yield_ratio_type CHAR(1) DEFAULT '1';
ALTER TABLE thisbondproperty ADD COLUMN c_yield_ratio_type CHAR(1) DEFAULT '1';
ALTER TABLE tstockinfo ADD COLUMN l_company_id INTEGER DEFAULT 0;
ALTER TABLE thisstockinfo ADD COLUMN l_company_id INTEGER DEFAULT 0;

-- The issuers of bonds.
CREATE TABLE IF NOT EXISTS tissuer (
  l_issuer_id     INTEGER PRIMARY KEY,
  vc_issuer_name  VARCHAR2(64) NOT NULL
);
-- An instruction locked for settlement and by whom.
ALTER TABLE tinstruction ADD COLUMN c_lock_flag CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN l_settle_lock_operator INTEGER DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_asset_value NUMBER(18,2) GENERATED ALWAYS AS (en_current_cash + en_stock_asset +
  en_bond_asset + en_fund_asset + en_other_asset + en_hg_asset + en_warrant_asset + en_futures_asset) VIRTUAL;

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
  c_deal_status           CHAR(1) DEFAULT '1',
  -- A bank deal as the confirmation writes it; c_cancel_flag '1' once reversed.
  l_stock_serial_no INTEGER DEFAULT 1,
  c_cancel_flag CHAR(1) DEFAULT '0',
  c_status CHAR(1) DEFAULT '3',
  en_fee_js2 NUMBER(18,2) DEFAULT 0,
  en_fee_jg NUMBER(18,2) DEFAULT 0,
  en_fee_jsdl NUMBER(18,2) DEFAULT 0,
  en_fee_gh NUMBER(18,2) DEFAULT 0,
  l_deal_date INTEGER DEFAULT 0,
  -- A deal's legs: the balance in yuan, the first leg's prices and clearing balance, the
  -- maturity leg's; c_status '3' handled, c_cancel_flag '1' reversed; c_source '1' imported,
  -- '2' keyed in.
  l_time INTEGER DEFAULT 0,
  c_market_no CHAR(1) DEFAULT '5',
  c_busin_class CHAR(1) DEFAULT '2',
  c_invest_type CHAR(1) DEFAULT '1',
  c_clear_type CHAR(1) DEFAULT '1',
  en_balance NUMBER(18,2) DEFAULT 0,
  en_first_settle_interest NUMBER(18,8) DEFAULT 0,
  en_first_net_price NUMBER(18,8) DEFAULT 0,
  en_first_full_price NUMBER(18,8) DEFAULT 0,
  en_first_clear_balance NUMBER(18,2) DEFAULT 0,
  en_first_mature_yield NUMBER(12,8) DEFAULT 0,
  en_second_clear_balance NUMBER(18,2) DEFAULT 0,
  en_second_mature_yield NUMBER(12,8) DEFAULT 0,
  en_mature_net_price NUMBER(18,8) DEFAULT 0,
  l_first_settle_date INTEGER DEFAULT 0,
  l_second_settle_date INTEGER DEFAULT 0,
  l_hg_days INTEGER DEFAULT 0,
  l_settle_speed INTEGER DEFAULT 0,
  l_use_days INTEGER DEFAULT 0,
  c_first_settle_type CHAR(1) DEFAULT '',
  c_second_settle_type CHAR(1) DEFAULT '',
  c_source CHAR(1) DEFAULT '2',
  en_fee NUMBER(18,2) DEFAULT 0,
  vc_remark VARCHAR2(256) DEFAULT '',
  vc_instrid VARCHAR2(64) DEFAULT '',
  l_instr_date INTEGER DEFAULT 0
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
  c_split_status CHAR(1) DEFAULT '1',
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

-- The issuers of bonds.
CREATE TABLE IF NOT EXISTS tissuer (
  l_issuer_id     INTEGER PRIMARY KEY,
  vc_issuer_name  VARCHAR2(64) NOT NULL
);
-- An instruction locked for settlement and by whom.
ALTER TABLE tinstruction ADD COLUMN c_lock_flag CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN l_settle_lock_operator INTEGER DEFAULT 0;

-- The interbank dealing desk "银行间交易": the lines of an instruction by their stock serial
-- number, the deals struck on them with their legs, the pledged bonds of repo deals, the deals
-- waiting for a second operator's review, the bonds a repo instruction locks, and the history
-- twins of all of them.
ALTER TABLE tinstructionstock ADD COLUMN l_trade_date INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN l_trade_rival_no INTEGER DEFAULT 0;
ALTER TABLE tinstructionstock ADD COLUMN l_quotation_operator INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN l_trade_date INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN l_trade_rival_no INTEGER DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN l_quotation_operator INTEGER DEFAULT 0;
-- A line given without its serial number takes its row's number, so that the lines of one
-- instruction version stay apart.
CREATE TRIGGER IF NOT EXISTS tinstructionstock_serial AFTER INSERT ON tinstructionstock
  WHEN NEW.l_stock_serial_no IS NULL OR NEW.l_stock_serial_no = 0
BEGIN
  UPDATE tinstructionstock SET l_stock_serial_no = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE UNIQUE INDEX IF NOT EXISTS tinstructionstock_serial_no
  ON tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no)
  WHERE l_stock_serial_no <> 0;

ALTER TABLE tinstruction ADD COLUMN c_stock_target_type CHAR(1) DEFAULT '1';
ALTER TABLE thisinstruction ADD COLUMN c_stock_target_type CHAR(1) DEFAULT '1';
ALTER TABLE thisinstruction ADD COLUMN c_lock_flag CHAR(1) DEFAULT '0';
ALTER TABLE thisinstruction ADD COLUMN c_branch_deal_status CHAR(1) DEFAULT '0';

CREATE INDEX IF NOT EXISTS tbankrealdeal_line ON tbankrealdeal (l_date, l_daily_instruction_no, l_stock_serial_no);
CREATE TABLE IF NOT EXISTS thisbankrealdeal AS SELECT * FROM tbankrealdeal WHERE 0;

CREATE TABLE IF NOT EXISTS thisdealhgmortagage AS SELECT * FROM tdealhgmortagage WHERE 0;

-- Deals keyed in by one operator for another's review: c_check_status '1' waiting, '2' passed,
-- '3' refused, '5' passed but the deal service failed.
-- The deals waiting for review (the table and its review columns come with the instruction
-- model) carry every column of a deal, as the review list shows them.
ALTER TABLE tcheckbankrealdeal ADD COLUMN l_deal_amount NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN en_deal_price NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN en_deal_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN l_deal_time INTEGER DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN l_operator_no INTEGER DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN c_deal_status CHAR(1) DEFAULT '1';
ALTER TABLE tcheckbankrealdeal ADD COLUMN c_cancel_flag CHAR(1) DEFAULT '0';
ALTER TABLE tcheckbankrealdeal ADD COLUMN c_status CHAR(1) DEFAULT '3';
ALTER TABLE tcheckbankrealdeal ADD COLUMN l_deal_date INTEGER DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN c_market_no CHAR(1) DEFAULT '5';
ALTER TABLE tcheckbankrealdeal ADD COLUMN l_use_days INTEGER DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN c_source CHAR(1) DEFAULT '2';
ALTER TABLE tcheckbankrealdeal ADD COLUMN en_fee NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckbankrealdeal ADD COLUMN vc_instrid VARCHAR2(64) DEFAULT '';
ALTER TABLE tcheckbankrealdeal ADD COLUMN l_instr_date INTEGER DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN l_deal_amount NUMBER(18,2) DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN en_deal_price NUMBER(18,8) DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN en_deal_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN l_deal_time INTEGER DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN l_operator_no INTEGER DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN c_deal_status CHAR(1) DEFAULT '1';
ALTER TABLE thischeckbankrealdeal ADD COLUMN c_cancel_flag CHAR(1) DEFAULT '0';
ALTER TABLE thischeckbankrealdeal ADD COLUMN c_status CHAR(1) DEFAULT '3';
ALTER TABLE thischeckbankrealdeal ADD COLUMN l_deal_date INTEGER DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN c_market_no CHAR(1) DEFAULT '5';
ALTER TABLE thischeckbankrealdeal ADD COLUMN l_use_days INTEGER DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN c_source CHAR(1) DEFAULT '2';
ALTER TABLE thischeckbankrealdeal ADD COLUMN en_fee NUMBER(18,2) DEFAULT 0;
ALTER TABLE thischeckbankrealdeal ADD COLUMN vc_instrid VARCHAR2(64) DEFAULT '';
ALTER TABLE thischeckbankrealdeal ADD COLUMN l_instr_date INTEGER DEFAULT 0;
CREATE TABLE IF NOT EXISTS tcheckdealhgmortagage AS SELECT * FROM tdealhgmortagage WHERE 0;
CREATE TABLE IF NOT EXISTS thischeckdealhgmortagage AS SELECT * FROM tcheckdealhgmortagage WHERE 0;

-- The bonds a repo instruction line locks: '1' current, '2' retired; quantities in face units.
CREATE TABLE IF NOT EXISTS tentrusthgmortagage (
  l_date                  INTEGER NOT NULL,
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_stock_serial_no       INTEGER NOT NULL DEFAULT 1,
  l_fund_id               INTEGER DEFAULT 0,
  l_basecombi_id          INTEGER DEFAULT 0,
  c_invest_type           CHAR(1) DEFAULT '1',
  vc_inter_code           VARCHAR2(16) NOT NULL,
  en_ratio                NUMBER(12,6) DEFAULT 1,
  l_lock_amount           NUMBER(18,2) DEFAULT 0,
  l_deal_amount           NUMBER(18,2) DEFAULT 0,
  c_status                CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no, vc_inter_code, l_date)
);
CREATE TABLE IF NOT EXISTS thisentrusthgmortagage AS SELECT * FROM tentrusthgmortagage WHERE 0;
ALTER TABLE tinstructionhgmortagage ADD COLUMN l_stock_serial_no INTEGER DEFAULT 1;
ALTER TABLE thisinstructionhgmortagage ADD COLUMN l_stock_serial_no INTEGER DEFAULT 1;


-- The open-fund desk: the funds' fund facts, the fund accounts held at the fund companies,
-- the off-exchange executions and confirmations and their reviews.

-- What an open-ended fund is beside its security row: TA type, front or back fee, the fund's
-- investment class, how it is issued, the days a redemption takes, the day's subscription
-- limit (0: none) and the suspended businesses ("1" subscription, "3" redemption).
ALTER TABLE tinvestfundinfo ADD COLUMN c_ta_type CHAR(1) DEFAULT '1';
ALTER TABLE tinvestfundinfo ADD COLUMN c_fee_type CHAR(1) DEFAULT '1';
ALTER TABLE tinvestfundinfo ADD COLUMN c_fund_invest_type CHAR(1) DEFAULT '';
ALTER TABLE tinvestfundinfo ADD COLUMN c_issue_type CHAR(1) DEFAULT '1';
ALTER TABLE tinvestfundinfo ADD COLUMN l_redeem_days INTEGER DEFAULT 0;
ALTER TABLE tinvestfundinfo ADD COLUMN en_purchase_limit NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinvestfundinfo ADD COLUMN vc_suspend_status VARCHAR2(16) DEFAULT '';

-- The fund company's contacts.
ALTER TABLE tissuer ADD COLUMN vc_linkman VARCHAR2(32) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_phone VARCHAR2(32) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_fax VARCHAR2(32) DEFAULT '';

-- A fund's account at a fund company (issuer) for one TA type; "0" and "1" are in use.
CREATE TABLE IF NOT EXISTS tfundaccount (
  l_fund_id         INTEGER NOT NULL,
  l_issuer_id       INTEGER NOT NULL,
  c_ta_type         CHAR(1) NOT NULL DEFAULT '1',
  vc_fund_account   VARCHAR2(32) NOT NULL,
  vc_account_name   VARCHAR2(64) DEFAULT '',
  vc_trade_account  VARCHAR2(32) DEFAULT '',
  c_status          CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_fund_id, l_issuer_id, c_ta_type)
);

-- Off-exchange executions ("1") and deal confirmations ("2") of one business class; a deal
-- confirmation names its execution in l_execconfirm_no, executions confirmed together share
-- a batch. c_status "1" normal, "2" rolled back; c_deal_status of an execution "1" not
-- confirmed, "2" partly, "3" confirmed, "4" partly with the rest given up.
CREATE TABLE IF NOT EXISTS toutconfirm (
  l_date                   INTEGER NOT NULL,
  l_confirm_no             INTEGER NOT NULL,
  l_execconfirm_no         INTEGER DEFAULT 0,
  l_batch_serial_no        INTEGER DEFAULT 0,
  l_daily_instruction_no   INTEGER DEFAULT 0,
  l_index_daily_modify     INTEGER DEFAULT 0,
  l_fund_id                INTEGER NOT NULL,
  l_basecombi_id           INTEGER NOT NULL,
  c_invest_type            CHAR(1) DEFAULT '1',
  vc_inter_code            VARCHAR2(16) NOT NULL,
  c_market_no              CHAR(1) DEFAULT '6',
  c_entrust_direction      VARCHAR2(4) NOT NULL,
  vc_in_intercode          VARCHAR2(16) DEFAULT '',
  l_in_combi_id            INTEGER DEFAULT 0,
  en_balance               NUMBER(18,2) DEFAULT 0,
  en_cbalance              NUMBER(18,2) DEFAULT 0,
  en_amount                NUMBER(18,4) DEFAULT 0,
  en_price                 NUMBER(18,4) DEFAULT 0,
  en_fee                   NUMBER(18,2) DEFAULT 0,
  en_fee_ratio             NUMBER(12,6) DEFAULT 0,
  en_interest              NUMBER(18,2) DEFAULT 0,
  vc_attached_warrant_code VARCHAR2(16) DEFAULT '',
  en_warrant_amount        NUMBER(18,2) DEFAULT 0,
  l_warrant_combi          INTEGER DEFAULT 0,
  c_exceed_flag            CHAR(1) DEFAULT '',
  l_rival_id               INTEGER DEFAULT 0,
  c_settle_type            CHAR(1) DEFAULT '',
  c_fee_deal_type          CHAR(1) DEFAULT '',
  vc_stockholder_id        VARCHAR2(20) DEFAULT '',
  vc_seat_id               VARCHAR2(16) DEFAULT '',
  l_busin_flag             INTEGER DEFAULT 0,
  l_operator_no            INTEGER DEFAULT 0,
  l_confirm_date           INTEGER DEFAULT 0,
  l_time                   INTEGER DEFAULT 0,
  l_deal_date              INTEGER DEFAULT 0,
  l_settle_date            INTEGER DEFAULT 0,
  l_trade_date             INTEGER DEFAULT 0,
  c_full_flag              CHAR(1) DEFAULT '0',
  c_deal_status            CHAR(1) DEFAULT '1',
  c_status                 CHAR(1) DEFAULT '1',
  c_busin_pro_type         CHAR(1) DEFAULT '1',
  c_busin_class            CHAR(1) DEFAULT 'A',
  PRIMARY KEY (l_date, l_confirm_no)
);
CREATE INDEX IF NOT EXISTS toutconfirm_exec ON toutconfirm (l_execconfirm_no);
CREATE INDEX IF NOT EXISTS toutconfirm_instr ON toutconfirm (l_daily_instruction_no, l_index_daily_modify);

-- A deal confirmation kept for a second operator's review: "1" waiting, "2" passed, "3"
-- refused, "4" void, "5" passed but the deal failed.
CREATE TABLE IF NOT EXISTS tcheckoutconfirm (
  l_date               INTEGER NOT NULL,
  l_confirm_no         INTEGER NOT NULL,
  l_execconfirm_no     INTEGER DEFAULT 0,
  l_batch_serial_no    INTEGER DEFAULT 0,
  l_fund_id            INTEGER NOT NULL,
  l_basecombi_id       INTEGER NOT NULL,
  c_invest_type        CHAR(1) DEFAULT '1',
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_market_no          CHAR(1) DEFAULT '6',
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  vc_in_intercode      VARCHAR2(16) DEFAULT '',
  en_balance           NUMBER(18,2) DEFAULT 0,
  en_amount            NUMBER(18,4) DEFAULT 0,
  en_price             NUMBER(18,4) DEFAULT 0,
  en_fee               NUMBER(18,2) DEFAULT 0,
  l_deal_date          INTEGER DEFAULT 0,
  l_settle_date        INTEGER DEFAULT 0,
  l_input_operator     INTEGER DEFAULT 0,
  l_check_operator     INTEGER DEFAULT 0,
  c_check_status       CHAR(1) DEFAULT '1',
  vc_remark            VARCHAR2(256) DEFAULT '',
  PRIMARY KEY (l_date, l_confirm_no)
);

-- A currency kept in units of a main currency (a fund's net value quoted in cents, say).
ALTER TABLE tcurrencyinfo ADD COLUMN vc_main_currency VARCHAR2(8) DEFAULT '';
ALTER TABLE tcurrencyinfo ADD COLUMN en_exchange_unit NUMBER(18,6) DEFAULT 1;

-- The dealer's word on an instruction, and whether a redemption takes every unit held.
ALTER TABLE tinstruction ADD COLUMN vc_execute_explain VARCHAR2(128) DEFAULT '';
ALTER TABLE thisinstruction ADD COLUMN vc_execute_explain VARCHAR2(128) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN c_full_flag CHAR(1) DEFAULT '0';
ALTER TABLE thisinstructionstock ADD COLUMN c_full_flag CHAR(1) DEFAULT '0';

-- Dialogue offers sent from the dealing desk: one row per instruction line an offer covers
-- (l_batch_serial_no ties the lines of one send together), the pledged bonds of a repo offer
-- by the offer row's serial, and their history twins.
CREATE TABLE IF NOT EXISTS tbankdialogueoffer (
  l_serial_no               INTEGER PRIMARY KEY,
  l_batch_serial_no         INTEGER NOT NULL,
  l_date                    INTEGER NOT NULL,
  l_daily_instruction_no    INTEGER NOT NULL,
  l_index_daily_modify      INTEGER NOT NULL,
  l_stock_serial_no         INTEGER NOT NULL,
  l_fund_id                 INTEGER,
  l_basecombi_id            INTEGER,
  c_invest_type             CHAR(1) DEFAULT '1',
  vc_inter_code             VARCHAR2(32) NOT NULL,
  c_entrust_direction       CHAR(1) NOT NULL,
  c_busin_class             CHAR(1) DEFAULT '2',
  c_dialogue_type           CHAR(1) DEFAULT '0',
  c_status                  CHAR(1) DEFAULT '1',
  c_side                    CHAR(1) DEFAULT '1',
  en_balance                NUMBER(18,2) DEFAULT 0,
  en_rate                   NUMBER(12,6) DEFAULT 0,
  l_settle_speed            INTEGER DEFAULT 0,
  en_first_clear_balance    NUMBER(18,2) DEFAULT 0,
  en_second_clear_balance   NUMBER(18,2) DEFAULT 0,
  en_first_mature_yield     NUMBER(18,8) DEFAULT 0,
  en_first_strike_yield     NUMBER(18,8) DEFAULT 0,
  en_second_mature_yield    NUMBER(18,8) DEFAULT 0,
  en_first_net_price        NUMBER(18,8) DEFAULT 0,
  en_first_settle_interest  NUMBER(24,12) DEFAULT 0,
  en_first_full_price       NUMBER(24,12) DEFAULT 0,
  en_mature_net_price       NUMBER(18,8) DEFAULT 0,
  en_mature_settle_interest NUMBER(24,12) DEFAULT 0,
  l_trade_rival_no          INTEGER DEFAULT 0,
  vc_rivaltrader_id         VARCHAR2(32) DEFAULT '',
  vc_rivaltrader_name       VARCHAR2(100) DEFAULT '',
  l_first_settle_date       INTEGER DEFAULT 0,
  l_second_settle_date      INTEGER DEFAULT 0,
  c_first_settle_type       CHAR(1) DEFAULT '',
  c_second_settle_type      CHAR(1) DEFAULT '',
  vc_error_msg              VARCHAR2(256) DEFAULT '',
  l_error_code              INTEGER DEFAULT 0,
  vc_quote_id               VARCHAR2(64) DEFAULT '',
  l_cancel_batch_no         INTEGER DEFAULT 0,
  l_operator_no             INTEGER,
  vc_trader_code            VARCHAR2(32) DEFAULT '',
  vc_trader_name            VARCHAR2(100) DEFAULT '',
  vc_bank_account           VARCHAR2(64) DEFAULT '',
  vc_bank_account_name      VARCHAR2(128) DEFAULT '',
  d_datetime                VARCHAR2(32) DEFAULT '',
  vc_remark                 VARCHAR2(256) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_bankdialogueoffer_line ON tbankdialogueoffer
  (l_date, l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no);

CREATE TABLE IF NOT EXISTS tdialogueofferhgmortagage (
  l_offer_serial_no   INTEGER NOT NULL,
  l_date              INTEGER NOT NULL,
  l_fund_id           INTEGER,
  l_basecombi_id      INTEGER,
  c_invest_type       CHAR(1) DEFAULT '1',
  vc_inter_code       VARCHAR2(32) NOT NULL,
  l_mortagage_amount  NUMBER(18,2) DEFAULT 0,
  en_ratio            NUMBER(9,6) DEFAULT 0,
  c_mortgage_side     CHAR(1) DEFAULT '1'
);
CREATE INDEX IF NOT EXISTS idx_dialogueofferhgmortagage ON tdialogueofferhgmortagage (l_offer_serial_no);

CREATE TABLE IF NOT EXISTS thisbankdialogueoffer AS SELECT * FROM tbankdialogueoffer WHERE 0;
CREATE TABLE IF NOT EXISTS thisdialogueofferhgmortagage AS SELECT * FROM tdialogueofferhgmortagage WHERE 0;

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('seqdialogueoffer', 132400000, 1), ('seqdialogueofferbatch', 1324000, 1);

-- The own accounts a dialogue offer settles through: their number, and the actual account a
-- virtual one (type '2') hangs under.
ALTER TABLE tselfbankaccount ADD COLUMN l_account_id INTEGER DEFAULT 0;
ALTER TABLE tselfbankaccount ADD COLUMN l_parent_account_id INTEGER DEFAULT 0;
ALTER TABLE tselfbankaccount ADD COLUMN vc_sub_bank_no VARCHAR2(32) DEFAULT '';

-- The funds' identifiers on the interbank market: lines of funds with different ones are not
-- offered together.
CREATE TABLE IF NOT EXISTS tfundinterbank (
  l_fund_id        INTEGER PRIMARY KEY,
  vc_interbank_id  VARCHAR2(32) DEFAULT ''
);

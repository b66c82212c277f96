-- The company's close-out settings for its loan units: the alert and close-out condition and
-- the trading strategy the close-out orders follow. One row of each per company is its default.
CREATE TABLE IF NOT EXISTS tmonitorcondition (
  l_serial_no         INTEGER PRIMARY KEY,
  l_company_no        INTEGER NOT NULL,
  l_fund_id           INTEGER DEFAULT -1,
  l_asset_id          INTEGER DEFAULT -1,
  c_default_flag      CHAR(1) DEFAULT '0',
  c_warn_enable       CHAR(1) DEFAULT '0',
  c_send_warnmsg      CHAR(1) DEFAULT '0',
  l_warnmsg_interval  INTEGER DEFAULT 1,
  c_stop_enable       CHAR(1) DEFAULT '0',
  c_send_stopmsg      CHAR(1) DEFAULT '0',
  c_freeze_right      CHAR(1) DEFAULT '0',
  c_forced_time       CHAR(1) DEFAULT '0',
  l_forced_time       INTEGER DEFAULT 0,
  l_forced_time_end   INTEGER DEFAULT 0,
  c_freeze_beyond_max CHAR(1) DEFAULT '0',
  c_limit_oper        CHAR(1) DEFAULT '0'
);
CREATE TABLE IF NOT EXISTS tstrategytradeing (
  l_strategy_serialno INTEGER PRIMARY KEY,
  l_company_no        INTEGER NOT NULL,
  l_fund_id           INTEGER DEFAULT -1,
  l_asset_id          INTEGER DEFAULT -1,
  l_trade_operator    INTEGER NOT NULL,
  vc_permit_market    VARCHAR2(32) DEFAULT '',
  l_future_kindno     INTEGER DEFAULT -1,
  c_buy_price         CHAR(1) DEFAULT '1',
  en_buy_float        NUMBER(10,0) DEFAULT 0,
  c_sale_price        CHAR(1) DEFAULT '1',
  en_sale_float       NUMBER(10,0) DEFAULT 0,
  en_valid_time       NUMBER(10,0) DEFAULT 5,
  l_max_amount        INTEGER DEFAULT 0,
  c_default_strategy  CHAR(1) DEFAULT '0',
  vc_memo             VARCHAR2(255) DEFAULT ''
);

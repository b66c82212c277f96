-- Pending settlements and the settlement cash server's capital accounts: what the cash
-- linkage reads through the gate, and what the development settlement cash server keeps.

-- Securities branches the asset units' capital accounts are kept at.
CREATE TABLE IF NOT EXISTS tsecuritiesbranch (
  l_serial_no    INTEGER PRIMARY KEY,
  vc_branch_code VARCHAR2(16) NOT NULL,
  vc_branch_name VARCHAR2(64) DEFAULT ''
);

-- Deals that settle later. c_gx_cash_linked_status: '' or '0' not linked, '1' waiting,
-- '2' linked, '3' settled. c_cash_direction: '0' unchanged, '1' increase, '2' decrease.
CREATE TABLE IF NOT EXISTS tpendsettle (
  l_serial_no              INTEGER PRIMARY KEY,
  l_date                   INTEGER,
  vc_original_no           VARCHAR2(32) NOT NULL,
  l_busin_flag             INTEGER,
  l_fund_id                INTEGER,
  l_basecombi_id           INTEGER,
  vc_currency_no           VARCHAR2(3) DEFAULT 'CNY',
  en_settle_balance        NUMBER(20,2) DEFAULT 0,
  c_cash_direction         CHAR(1) DEFAULT '0',
  c_entrust_direction      CHAR(1) DEFAULT '',
  c_market_no              CHAR(1) DEFAULT '',
  c_enable_change_point    CHAR(1) DEFAULT '1',
  l_cash_enable_change_date INTEGER DEFAULT 0,
  c_gx_cash_linked_status  CHAR(1) DEFAULT '0',
  l_trade_date             INTEGER,
  c_status                 CHAR(1) DEFAULT '1',
  c_busin_class            CHAR(1) DEFAULT '',
  l_relate_no              INTEGER DEFAULT 0,
  -- The cash state of a pending settlement ('1' to be generated ... '4' none needed).
  c_cash_status CHAR(1) DEFAULT '1',
  c_cashsettle_flag CHAR(1) DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_tpendsettle_deal ON tpendsettle (vc_original_no);

-- The settlement cash server's own books (never reachable through the gate).
CREATE TABLE IF NOT EXISTS bo_ar_account (
  vc_fund_account        VARCHAR2(32) PRIMARY KEY,
  vc_branch_no           VARCHAR2(16) NOT NULL,
  vc_password_hash       VARCHAR2(160) NOT NULL,
  vc_trade_password_hash VARCHAR2(160) NOT NULL
);
-- Cash per currency code ("0" CNY, "1" USD, "2" HKD).
CREATE TABLE IF NOT EXISTS bo_ar_cash (
  vc_fund_account  VARCHAR2(32) NOT NULL,
  vc_currency_type VARCHAR2(3) NOT NULL,
  en_balance       REAL DEFAULT 0,
  en_frozen        REAL DEFAULT 0,
  PRIMARY KEY (vc_fund_account, vc_currency_type)
);
-- Freezes (c_kind 'F') and cash changes ('C'); c_status '1' valid, '0' cancelled.
CREATE TABLE IF NOT EXISTS bo_ar_flow (
  l_serial_no      INTEGER PRIMARY KEY,
  vc_fund_account  VARCHAR2(32) NOT NULL,
  vc_currency_type VARCHAR2(3) NOT NULL,
  c_kind           CHAR(1) NOT NULL,
  c_operate_type   CHAR(1) NOT NULL,
  en_occur_balance REAL NOT NULL,
  l_init_date      INTEGER NOT NULL,
  l_back_date      INTEGER DEFAULT 0,
  vc_remark_info   VARCHAR2(128) DEFAULT '',
  c_status         CHAR(1) DEFAULT '1'
);

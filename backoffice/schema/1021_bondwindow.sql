-- The bond window "现券买卖": the steps of a floating bond's coupon and the counterparties'
-- traders and bank accounts (its bond columns stand in tbondproperty's CREATE TABLE).

-- The coupon of a floating bond (interest type '2') from each reset date on.
CREATE TABLE IF NOT EXISTS tbondrate (
  vc_inter_code      VARCHAR2(16) NOT NULL,
  l_rate_begin_date  INTEGER NOT NULL,
  en_year_rate       NUMBER(12,6) DEFAULT 0,
  PRIMARY KEY (vc_inter_code, l_rate_begin_date)
);

-- The dealers of a counterparty.
CREATE TABLE IF NOT EXISTS trivaltrader (
  vc_trader_id    VARCHAR2(32) PRIMARY KEY,
  l_rival_id      INTEGER NOT NULL,
  vc_trader_name  VARCHAR2(64) NOT NULL,
  vc_telephone    VARCHAR2(32) DEFAULT ''
);

-- Bank accounts of counterparties (vc_id the owner), "2" the interbank business; sub type '2'
-- a DVP account at custodian c_trustee.
CREATE TABLE IF NOT EXISTS tbankaccount (
  l_serial_no      INTEGER PRIMARY KEY,
  vc_id            VARCHAR2(32) NOT NULL,
  vc_account_name  VARCHAR2(128) DEFAULT '',
  vc_bank_name     VARCHAR2(128) DEFAULT '',
  vc_account       VARCHAR2(64) DEFAULT '',
  vc_provincecode  VARCHAR2(8) DEFAULT '',
  vc_city          VARCHAR2(16) DEFAULT '',
  vc_pay_no        VARCHAR2(32) DEFAULT '',
  vc_intrabank_no  VARCHAR2(32) DEFAULT '',
  c_busin_class    CHAR(1) DEFAULT '2',
  vc_sub_type      CHAR(1) DEFAULT '1',
  c_trustee        CHAR(1) DEFAULT ''
);

-- What the instruction engine's checks and figures read: the operators' price bands, currency
-- rates, business-special bounds, bond issue targets, earlier fund values, dimension classes,
-- the desk configuration of business flags, the funds' forbidding control points, and the
-- holding, bond and instruction-line columns the checks test.

CREATE TABLE IF NOT EXISTS TOPINSTRSTOCKPRICE (
  l_role_id       INTEGER NOT NULL DEFAULT -1,   -- -1: set for the operator himself
  l_operator_no   INTEGER NOT NULL,
  l_fund_id       INTEGER NOT NULL,
  vc_inter_code   VARCHAR2(16) NOT NULL,
  en_lower_price  NUMBER(18,4) DEFAULT 0,
  en_upper_price  NUMBER(18,4) DEFAULT 0,
  c_set_level     CHAR(1) DEFAULT '1',           -- 1 asks, 2 refuses, other: no check
  PRIMARY KEY (l_role_id, l_operator_no, l_fund_id, vc_inter_code)
);

CREATE TABLE IF NOT EXISTS TCurrencyRate (
  l_date              INTEGER NOT NULL,
  vc_currency_source  VARCHAR2(3) NOT NULL,
  vc_currency_target  VARCHAR2(3) NOT NULL,
  l_set_no            INTEGER NOT NULL DEFAULT 0,
  en_mid_price        NUMBER(18,8) DEFAULT 0,
  l_unit_amount       INTEGER DEFAULT 1,          -- the rate is per this many source units
  PRIMARY KEY (l_date, vc_currency_source, vc_currency_target, l_set_no)
);

-- Bounds per business class, market, stock type, control type (1 amount, 2 price as ratios
-- of the reference, 3 balance) and direction; company -1 holds for every company.
CREATE TABLE IF NOT EXISTS TBUSINESSSPECIAL (
  l_company_no         INTEGER NOT NULL DEFAULT -1,
  c_busin_class        CHAR(1) NOT NULL,
  c_market_no          CHAR(1) NOT NULL,
  c_stock_type         VARCHAR2(4) NOT NULL,
  c_control_type       CHAR(1) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  en_uplimit           NUMBER(18,6) DEFAULT 0,
  en_downlimit         NUMBER(18,6) DEFAULT 0,
  PRIMARY KEY (l_company_no, c_busin_class, c_market_no, c_stock_type, c_control_type, c_entrust_direction)
);

-- Primary-market issues: what the tender bids on (1 price, 2 yield, 3 amount).
CREATE TABLE IF NOT EXISTS tstockissueinfo (
  vc_inter_code  VARCHAR2(16) PRIMARY KEY,
  c_bid_target   CHAR(1) DEFAULT '3',
  l_issue_date   INTEGER DEFAULT 0
);

-- ETFs: c_type 2 quotes its reference value (en_fair_price2 of the security); others are
-- valued from their creation list.
CREATE TABLE IF NOT EXISTS tetfbasicinfo (
  vc_report_code   VARCHAR2(16) NOT NULL,
  c_market_no      CHAR(1) NOT NULL,
  c_type           CHAR(1) DEFAULT '1',
  en_estimatecash  NUMBER(18,2) DEFAULT 0,
  l_report_unit    INTEGER DEFAULT 1,
  PRIMARY KEY (vc_report_code, c_market_no)
);
-- One row per component: c_cash_type 0/1 valued at the last price, 2 and 4 at their cash,
-- 3 at their cash with the premium ratio.
CREATE TABLE IF NOT EXISTS tetfstocklistinfo (
  vc_report_code       VARCHAR2(16) NOT NULL,
  vc_stock_code        VARCHAR2(16) NOT NULL,
  c_market_no          CHAR(1) NOT NULL,
  l_stock_amount       INTEGER DEFAULT 0,
  c_cash_type          CHAR(1) DEFAULT '0',
  en_purchase_balance  NUMBER(18,2) DEFAULT 0,
  en_redeem_balance    NUMBER(18,2) DEFAULT 0,
  en_price_ratio       NUMBER(12,6) DEFAULT 0,
  PRIMARY KEY (vc_report_code, vc_stock_code, c_market_no)
);

CREATE TABLE IF NOT EXISTS THISFUNDASSET (
  l_date         INTEGER NOT NULL,
  l_fund_id      INTEGER NOT NULL,
  en_fund_value  NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_date, l_fund_id)
);

-- Dimension classes: the built-in ones (c_type 1 static, 2 dynamic) once, the company's own
-- (code 'A', c_type 3) under their number, the company number followed by four digits.
CREATE TABLE IF NOT EXISTS tdimensionclass (
  c_dimension_code    VARCHAR2(4) NOT NULL,
  vc_dimension_name   VARCHAR2(100) NOT NULL,
  c_type              CHAR(1) DEFAULT '1',
  c_level_flag        CHAR(1) DEFAULT '1',
  c_mutex             CHAR(1) DEFAULT '1',
  c_fund_spec         CHAR(1) DEFAULT '1',
  c_level_power       CHAR(1) DEFAULT '0',
  c_stock_power       CHAR(1) DEFAULT '0',
  c_contain           CHAR(1) DEFAULT '0',
  c_company_relation  CHAR(1) DEFAULT '0',
  l_company_no        INTEGER DEFAULT 1,
  l_dimserial_id      INTEGER DEFAULT 0,
  l_date              INTEGER DEFAULT 0,
  PRIMARY KEY (c_dimension_code, l_company_no, l_dimserial_id)
);

-- Holdings' special rows (bond interest invested), joined to the holdings by unit.
CREATE TABLE IF NOT EXISTS TSPECSTOCK (
  l_unit_id                INTEGER PRIMARY KEY,
  en_bond_interest_invest  NUMBER(18,2) DEFAULT 0
);

-- A fund's cash and net asset per currency, summed over its units, and its unit net value
-- (0 while the fund has no units outstanding).
CREATE VIEW IF NOT EXISTS tfundasset AS
  SELECT a.l_fund_id, a.vc_currency_no, max(a.l_date) l_date, sum(a.en_current_cash) en_current_cash,
         sum(a.en_asset_value) en_fund_value,
         CASE WHEN max(f.en_fund_share) > 0 THEN sum(a.en_asset_value) * 1.0 / max(f.en_fund_share) ELSE 0 END en_nav
    FROM tassetday a LEFT JOIN tfundinfo f ON f.l_fund_id = a.l_fund_id
   GROUP BY a.l_fund_id, a.vc_currency_no;

-- The securities of each stock pool (ttradetypes of type '5').
CREATE TABLE IF NOT EXISTS ttradestock (
  l_serial_id    INTEGER NOT NULL,
  vc_inter_code  VARCHAR2(16) NOT NULL,
  en_stock_power NUMBER(18,12) DEFAULT 0,
  c_contain CHAR(1) DEFAULT '0',
  vc_memo VARCHAR2(200) DEFAULT '',
  l_near_amount NUMBER(18) DEFAULT 0,
  l_begin_date INTEGER DEFAULT 0,
  l_end_date INTEGER DEFAULT 0,
  l_operator_no INTEGER DEFAULT 0,
  l_add_date INTEGER DEFAULT 0,
  l_add_time INTEGER DEFAULT 0,
  l_date INTEGER DEFAULT 0,
  l_checkoperator_no INTEGER DEFAULT 0,
  PRIMARY KEY (l_serial_id, vc_inter_code)
);

-- Which entrust directions each market offers per security type and business class, the
-- price types of a direction, and the exchange seats the shareholder accounts trade through.
CREATE TABLE IF NOT EXISTS tmarketdirection (
  c_market_no          CHAR(1) NOT NULL,
  c_stock_type         VARCHAR2(4) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  vc_busin_class       VARCHAR2(4) DEFAULT '',
  l_order              INTEGER DEFAULT 0,
  PRIMARY KEY (c_market_no, c_stock_type, c_entrust_direction)
);

CREATE TABLE IF NOT EXISTS tentrustpricetype (
  c_market_no          CHAR(1) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  c_price_type         VARCHAR2(4) NOT NULL,
  vc_price_type_name   VARCHAR2(32) NOT NULL,
  PRIMARY KEY (c_market_no, c_entrust_direction, c_price_type)
);

CREATE TABLE IF NOT EXISTS ttradeseat (
  vc_seat_id    VARCHAR2(16) NOT NULL,
  c_market_no   CHAR(1) NOT NULL,
  vc_seat_name  VARCHAR2(64) NOT NULL,
  c_status      CHAR(1) DEFAULT '1',
  PRIMARY KEY (vc_seat_id, c_market_no)
);

-- Per-operator settings the client keeps in the back office.
CREATE TABLE IF NOT EXISTS toperconfigure (
  l_operator_no  INTEGER NOT NULL,
  vc_section     VARCHAR2(64) NOT NULL,
  vc_key         VARCHAR2(64) NOT NULL,
  vc_value       VARCHAR2(2000) DEFAULT '',
  PRIMARY KEY (l_operator_no, vc_section, vc_key)
);

CREATE TABLE IF NOT EXISTS ttradetype (
  c_trade_type        VARCHAR2(4) PRIMARY KEY,
  vc_trade_type_name  VARCHAR2(32) NOT NULL,
  c_status            CHAR(1) DEFAULT '1'
);

-- Price steps by market, security type and price band (an end price of 0: no upper bound).
CREATE TABLE IF NOT EXISTS tpriceinterval (
  c_market_no     CHAR(1) NOT NULL,
  c_stock_type    VARCHAR2(4) NOT NULL,
  en_begin_price  NUMBER(18,4) NOT NULL,
  en_end_price    NUMBER(18,4) DEFAULT 0,
  en_price_step   NUMBER(18,4) NOT NULL,
  PRIMARY KEY (c_market_no, c_stock_type, en_begin_price)
);

-- Standard-bond conversion ratios of pledged-repo collateral, by bond and start date.
CREATE TABLE IF NOT EXISTS thgratio (
  vc_inter_code  VARCHAR2(16) NOT NULL,
  l_begin_date   INTEGER NOT NULL,
  en_ratio       NUMBER(12,6) NOT NULL,
  PRIMARY KEY (vc_inter_code, l_begin_date)
);

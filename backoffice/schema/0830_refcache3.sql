-- Futures contracts: market, kind, multiplier, margin and last trade day.
CREATE TABLE IF NOT EXISTS tfuturesinfo (
  vc_inter_code      VARCHAR2(16) PRIMARY KEY,
  c_market_no        CHAR(1) NOT NULL,
  vc_kind_code       VARCHAR2(8) NOT NULL,
  en_multiple        NUMBER(18,4) DEFAULT 1,
  en_margin_ratio    NUMBER(12,6) DEFAULT 0,
  l_last_trade_date  INTEGER DEFAULT 0
);

-- Business flags the back office books its flows under.
CREATE TABLE IF NOT EXISTS tbusinflag (
  l_busin_flag   INTEGER PRIMARY KEY,
  vc_busin_name  VARCHAR2(64) NOT NULL,
  c_status       CHAR(1) DEFAULT '1'
);

-- Counterparties of off-exchange and interbank deals.
CREATE TABLE IF NOT EXISTS ttraderival (
  l_rival_id     INTEGER PRIMARY KEY,
  vc_rival_code  VARCHAR2(32) NOT NULL,
  vc_rival_name  VARCHAR2(128) NOT NULL,
  c_rival_type   CHAR(1) DEFAULT '9',
  c_status       CHAR(1) DEFAULT '1'
);

-- Futures kinds (the underlying a contract series is written on), per market.
CREATE TABLE IF NOT EXISTS tfuturekind (
  c_market_no   CHAR(1) NOT NULL,
  vc_kind_code  VARCHAR2(8) NOT NULL,
  vc_kind_name  VARCHAR2(64) NOT NULL,
  en_multiple   NUMBER(18,4) DEFAULT 1,
  c_status      CHAR(1) DEFAULT '1',
  PRIMARY KEY (c_market_no, vc_kind_code)
);

-- Funds the desk invests in: manager, kind and latest unit net value.
CREATE TABLE IF NOT EXISTS tinvestfundinfo (
  vc_inter_code    VARCHAR2(16) PRIMARY KEY,
  vc_fund_name     VARCHAR2(64) NOT NULL,
  vc_fund_company  VARCHAR2(128) DEFAULT '',
  c_fund_type      CHAR(1) DEFAULT '1',
  en_nav           NUMBER(18,4) DEFAULT 0,
  l_nav_date       INTEGER DEFAULT 0
);

-- Settings of the off-exchange desk.
CREATE TABLE IF NOT EXISTS totcdeskconfig (
  vc_config_key    VARCHAR2(64) PRIMARY KEY,
  vc_config_value  VARCHAR2(2000) DEFAULT '',
  vc_remark        VARCHAR2(256) DEFAULT ''
);

-- Today's deals, one row per fill.
CREATE TABLE IF NOT EXISTS trealdeal (
  l_deal_no            INTEGER PRIMARY KEY,
  l_fund_id            INTEGER NOT NULL,
  l_combi_id           INTEGER NOT NULL,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  en_deal_amount       NUMBER(18,2) NOT NULL,
  en_deal_price        NUMBER(18,4) NOT NULL,
  l_deal_date          INTEGER NOT NULL,
  l_deal_time          INTEGER NOT NULL
);

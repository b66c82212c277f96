-- The instruction query window and the business summary: the execution confirmations of
-- earlier days, and the liquidated summary per day, account, combination, market,
-- shareholder, direction, security and business kind (written by the day-end, read only).

CREATE TABLE IF NOT EXISTS thisoutconfirm AS SELECT * FROM toutconfirm WHERE 0;

CREATE TABLE IF NOT EXISTS tbusinesssummary (
  l_date                INTEGER NOT NULL,
  l_fund_id             INTEGER NOT NULL,
  l_basecombi_id        INTEGER NOT NULL,
  c_market_no           CHAR(1) NOT NULL,
  vc_stockholder_id     VARCHAR2(10) DEFAULT '',
  vc_seat_id            VARCHAR2(6) DEFAULT '',
  c_entrust_direction   CHAR(1) NOT NULL,
  vc_inter_code         VARCHAR2(16) NOT NULL,
  l_deal_amount         NUMBER(20,2) DEFAULT 0,
  en_deal_balance       NUMBER(20,2) DEFAULT 0,
  en_liquidate_balance  NUMBER(20,2) DEFAULT 0,
  en_fee_jy             NUMBER(18,2) DEFAULT 0,
  en_fee_yh             NUMBER(18,2) DEFAULT 0,
  en_fee_gh             NUMBER(18,2) DEFAULT 0,
  en_fee_yj             NUMBER(18,2) DEFAULT 0,
  en_fee_js             NUMBER(18,2) DEFAULT 0,
  en_fee_zg             NUMBER(18,2) DEFAULT 0,
  en_fee_qt             NUMBER(18,2) DEFAULT 0,
  en_hgprofit           NUMBER(18,2) DEFAULT 0,
  en_risk_fund          NUMBER(18,2) DEFAULT 0,
  c_invest_type         CHAR(1) DEFAULT '1',
  en_fee_js2            NUMBER(18,2) DEFAULT 0,
  en_fee_jg             NUMBER(18,2) DEFAULT 0,
  c_close_type          CHAR(1) DEFAULT '0',
  vc_currency_no        VARCHAR2(3) DEFAULT 'CNY',
  l_busin_flag          INTEGER NOT NULL,
  c_busin_class         CHAR(1) DEFAULT '1',
  en_subject_balance    NUMBER(20,2) DEFAULT 0,
  en_bond_interest      NUMBER(18,2) DEFAULT 0,
  l_subject_no          INTEGER DEFAULT 0,
  PRIMARY KEY (l_date, l_fund_id, l_basecombi_id, c_invest_type, c_market_no, vc_stockholder_id, c_entrust_direction,
               l_busin_flag, vc_inter_code, c_close_type, vc_currency_no, c_busin_class)
);
CREATE TABLE IF NOT EXISTS thisbusinesssummary AS SELECT * FROM tbusinesssummary WHERE 0;
CREATE INDEX IF NOT EXISTS thisbusinesssummary_day ON thisbusinesssummary (l_date, l_fund_id);

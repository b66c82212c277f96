-- The broker's counter as the data-receiving agent finds it when it logs in with an account's
-- capital account: the cash (brought in by the clearing data) and the positions (brought in by
-- the asset data). The check against the broker reads the copies in tbrokercash and tbrokerstock.
CREATE TABLE IF NOT EXISTS tcountercash (
  l_fund_id        INTEGER NOT NULL,
  vc_currency_no   VARCHAR2(3) NOT NULL DEFAULT 'CNY',
  en_current_cash  NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_fund_id, vc_currency_no)
);

CREATE TABLE IF NOT EXISTS tcounterstock (
  l_fund_id          INTEGER NOT NULL,
  vc_inter_code      VARCHAR2(16) NOT NULL,
  vc_stockholder_id  VARCHAR2(10) DEFAULT '',
  vc_bind_seat       VARCHAR2(6) DEFAULT '',
  l_current_amount   NUMBER(18,4) DEFAULT 0,
  l_enable_amount    NUMBER(18,4) DEFAULT 0,
  en_last_price      NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_fund_id, vc_inter_code)
);

-- The trade data: an account's valid deals of its liquidation day, as received.
CREATE TABLE IF NOT EXISTS tcleartrade (
  l_date               INTEGER NOT NULL,
  l_fund_id            INTEGER NOT NULL,
  l_deal_no            INTEGER NOT NULL,
  l_combi_id           INTEGER DEFAULT 0,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  en_deal_amount       NUMBER(18,2) DEFAULT 0,
  en_deal_price        NUMBER(18,4) DEFAULT 0,
  en_fee_total         NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_fund_id, l_date, l_deal_no)
);

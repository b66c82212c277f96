-- The normal futures ticket: a contract's status, market-order flag, units and the prices it
-- falls back on; a kind's per-order maxima; the ticks by kind and price-interval class.
ALTER TABLE tfuturesinfo ADD COLUMN c_market_order_flag CHAR(1) DEFAULT '1';
ALTER TABLE tfuturesinfo ADD COLUMN en_pre_settlement_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tfuturesinfo ADD COLUMN en_ref_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tfuturesinfo ADD COLUMN l_buy_unit INTEGER DEFAULT 1;
ALTER TABLE tfuturesinfo ADD COLUMN l_sell_unit INTEGER DEFAULT 1;

-- 0: no maximum
ALTER TABLE tfuturekind ADD COLUMN l_market_buy_max INTEGER DEFAULT 0;
ALTER TABLE tfuturekind ADD COLUMN l_market_sell_max INTEGER DEFAULT 0;
ALTER TABLE tfuturekind ADD COLUMN l_limit_buy_max INTEGER DEFAULT 0;
ALTER TABLE tfuturekind ADD COLUMN l_limit_sell_max INTEGER DEFAULT 0;

ALTER TABLE tstockinfo ADD COLUMN c_interval_class CHAR(1) DEFAULT '0';

-- An empty inter code: every contract of the kind.
CREATE TABLE IF NOT EXISTS tfuturepriceinterval (
  vc_kind_code      VARCHAR2(8) NOT NULL,
  c_interval_class  CHAR(1) NOT NULL DEFAULT '0',
  vc_inter_code     VARCHAR2(16) NOT NULL DEFAULT '',
  en_price_step     NUMBER(18,6) NOT NULL,
  PRIMARY KEY (vc_kind_code, c_interval_class, vc_inter_code)
);

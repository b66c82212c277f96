-- The normal futures ticket: a contract's status, market-order flag, units and the prices it
-- falls back on; a kind's per-order maxima; the ticks by kind and price-interval class.

-- An empty inter code: every contract of the kind.
CREATE TABLE IF NOT EXISTS tfuturepriceinterval (
  vc_kind_code      VARCHAR2(8) NOT NULL,
  c_interval_class  CHAR(1) NOT NULL DEFAULT '0',
  vc_inter_code     VARCHAR2(16) NOT NULL DEFAULT '',
  en_price_step     NUMBER(18,6) NOT NULL,
  PRIMARY KEY (vc_kind_code, c_interval_class, vc_inter_code)
);

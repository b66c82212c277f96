-- What the business pickers read beyond the base data: each operator's rights on funds,
-- units and combinations, the one-character fund kind the fund picker colours by, the
-- unit numbers the unit picker shows, the side flag of a direction, and the kind numbers
-- and dates the futures selector joins contracts by.

-- c_layer: '1' fund, '2' asset unit, '3' combination; l_object_id the fund, unit or
-- combination id; vc_rights holds '1' (may query) and/or '2' (may operate). A right on a
-- fund covers its units and combinations, one on a unit its combinations.
-- The operators' fund rights are kept in topfundright (0670).
-- '1' public fund, '5' segregated account, '6' pension or annuity mandate.
ALTER TABLE tfundinfo ADD COLUMN c_fund_kind CHAR(1) DEFAULT '1';
ALTER TABLE tasset ADD COLUMN vc_asset_no VARCHAR2(16) DEFAULT '';
-- '1' the direction takes a position (buy side), '2' gives one up (sell side).
ALTER TABLE tentrustdirection ADD COLUMN c_direction_flag CHAR(1) DEFAULT '1';
ALTER TABLE tstockinfo ADD COLUMN l_date INTEGER DEFAULT 0;

-- The futures tables, with the kind number and date the selector joins by (created here,
-- before the cache's own futures schema, so that file finds them in place).
CREATE TABLE IF NOT EXISTS tfuturesinfo (
  vc_inter_code      VARCHAR2(16) PRIMARY KEY,
  c_market_no        CHAR(1) NOT NULL,
  vc_kind_code       VARCHAR2(8) NOT NULL,
  en_multiple        NUMBER(18,4) DEFAULT 1,
  en_margin_ratio    NUMBER(12,6) DEFAULT 0,
  l_last_trade_date  INTEGER DEFAULT 0,
  l_kind_no          INTEGER DEFAULT 0,
  l_date             INTEGER DEFAULT 0,
  c_status           CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tfuturekind (
  c_market_no   CHAR(1) NOT NULL,
  vc_kind_code  VARCHAR2(8) NOT NULL,
  vc_kind_name  VARCHAR2(64) NOT NULL,
  en_multiple   NUMBER(18,4) DEFAULT 1,
  c_status      CHAR(1) DEFAULT '1',
  l_kind_no     INTEGER DEFAULT 0,
  PRIMARY KEY (c_market_no, vc_kind_code)
);

-- The menu's query windows: past days' deals (the history twin of trealdeal, one row per deal
-- of the day it was made), the cash flows of today and of past days.

CREATE TABLE IF NOT EXISTS thisrealdeal AS SELECT * FROM trealdeal WHERE 0;
CREATE INDEX IF NOT EXISTS IDX_THISREALDEAL_OPERATOR ON thisrealdeal (l_operator_no, l_deal_date);

-- One row per cash movement of a unit: l_serial_no numbers them, en_post_balance is the unit's
-- cash after it; a deal's row carries its fees (en_fare1 trading fee, 2 stamp duty, 3 transfer
-- fee, 4 commission, 5 handling fee, 6 regulatory fee, 7 technical service fee).
CREATE TABLE IF NOT EXISTS tcurrents (
  l_serial_no             INTEGER PRIMARY KEY,
  l_date                  INTEGER NOT NULL,
  l_operator_no           INTEGER DEFAULT 0,
  l_fund_id               INTEGER NOT NULL,
  l_asset_id              INTEGER NOT NULL,
  vc_busin_caption        VARCHAR2(64) DEFAULT '',
  vc_inter_code           VARCHAR2(16) DEFAULT '',
  c_entrust_direction     VARCHAR2(4) DEFAULT '',
  en_entrust_price        NUMBER(18,4) DEFAULT 0,
  l_busin_amount          NUMBER(18,2) DEFAULT 0,
  en_occur_balance        NUMBER(18,2) DEFAULT 0,
  en_post_balance         NUMBER(18,2) DEFAULT 0,
  en_fare1                NUMBER(18,2) DEFAULT 0,
  en_fare2                NUMBER(18,2) DEFAULT 0,
  en_fare3                NUMBER(18,2) DEFAULT 0,
  en_fare4                NUMBER(18,2) DEFAULT 0,
  en_fare5                NUMBER(18,2) DEFAULT 0,
  en_fare6                NUMBER(18,2) DEFAULT 0,
  en_fare7                NUMBER(18,2) DEFAULT 0,
  vc_currency_no          VARCHAR2(8) DEFAULT 'CNY',
  l_subject_no            INTEGER DEFAULT 0,
  vc_subject_name         VARCHAR2(64) DEFAULT '',
  en_subject_value        NUMBER(18,2) DEFAULT 0,
  en_subject_post_balance NUMBER(18,2) DEFAULT 0,
  c_asset_class           CHAR(1) DEFAULT '1',
  vc_summary              VARCHAR2(200) DEFAULT '',
  l_deal_no               INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IDX_TCURRENTS_OPERATOR ON tcurrents (l_operator_no, l_date);

CREATE TABLE IF NOT EXISTS thiscurrents AS SELECT * FROM tcurrents WHERE 0;
CREATE INDEX IF NOT EXISTS IDX_THISCURRENTS_OPERATOR ON thiscurrents (l_operator_no, l_date);

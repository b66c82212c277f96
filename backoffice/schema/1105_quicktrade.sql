-- Quick-trade schemas: one row per schema of an operator's desk (c_rapid_type "1" equity, "2"
-- futures) and one per account of a schema. Written by the three rapid-trade services only;
-- a station sets c_visible of its own schemas and nothing else.
CREATE TABLE IF NOT EXISTS trapidtradeconf (
  l_rapid_id           INTEGER PRIMARY KEY,
  l_operator_no        INTEGER NOT NULL,
  vc_rapid_no          VARCHAR2(32) NOT NULL,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  c_price_type         VARCHAR2(4) DEFAULT '0',
  c_price_mode         CHAR(1) DEFAULT '1',
  c_price_level        CHAR(1) DEFAULT '0',
  en_price             NUMBER(18,4) DEFAULT 0,
  en_amount            NUMBER(18,4) DEFAULT 0,
  en_price_inc         NUMBER(18,4) DEFAULT 0,
  en_amount_inc        NUMBER(18,4) DEFAULT 0,
  en_remind_price      NUMBER(18,4) DEFAULT 0,
  en_target_amount     NUMBER(18,4) DEFAULT 0,
  c_visible            CHAR(1) DEFAULT '1',
  l_hot_key            INTEGER DEFAULT 0,
  c_rapid_type         CHAR(1) DEFAULT '1'
);

CREATE UNIQUE INDEX IF NOT EXISTS IDX_TRAPIDTRADECONF_NO ON trapidtradeconf (l_operator_no, c_rapid_type, vc_rapid_no);

CREATE TABLE IF NOT EXISTS trapidtradeaccount (
  l_rapid_id  INTEGER NOT NULL,
  l_fund_id   INTEGER NOT NULL,
  l_asset_id  INTEGER NOT NULL,
  PRIMARY KEY (l_rapid_id, l_fund_id, l_asset_id)
);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqrapidid', 100, 1);

-- Orders placed from a schema carry its number (launch flag "6").
ALTER TABLE tentrusts ADD COLUMN l_autotrade_no INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_AUTOTRADE ON tentrusts (l_autotrade_no, c_launch_flag);

INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('trapidtradeconf', 'U', '', '', '', 'c_visible');

CREATE TRIGGER IF NOT EXISTS trg_trapidtradeconf_station_update BEFORE UPDATE ON trapidtradeconf
  WHEN sf_session_operator() <> -1 AND OLD.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能显示或隐藏本人的方案)');
END;

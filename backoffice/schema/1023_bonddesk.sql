-- The bond window's actions: counterparty contacts keyed by counterparty and id with their
-- contact details, bank accounts unique per class, owner and account number, the cities of
-- the accounts' provinces, the trading schemas an instruction links to, and the depository's
-- settlement instructions of outside confirmations.

-- A counterparty's contacts; vc_telephone is the older column of vc_phone.
CREATE TABLE trivaltrader_by_rival (
  vc_trader_id    VARCHAR2(32) NOT NULL,
  l_rival_id      INTEGER NOT NULL,
  vc_trader_name  VARCHAR2(100) NOT NULL,
  vc_telephone    VARCHAR2(32) DEFAULT '',
  vc_phone        VARCHAR2(32) DEFAULT '',
  vc_fax          VARCHAR2(32) DEFAULT '',
  vc_email        VARCHAR2(32) DEFAULT '',
  vc_msn          VARCHAR2(50) DEFAULT '',
  vc_address      VARCHAR2(256) DEFAULT '',
  vc_postcode     VARCHAR2(6) DEFAULT '',
  PRIMARY KEY (l_rival_id, vc_trader_id)
);
INSERT INTO trivaltrader_by_rival (vc_trader_id, l_rival_id, vc_trader_name, vc_telephone, vc_phone)
  SELECT vc_trader_id, l_rival_id, vc_trader_name, vc_telephone, vc_telephone FROM trivaltrader;
DROP TABLE trivaltrader;
ALTER TABLE trivaltrader_by_rival RENAME TO trivaltrader;

-- The dialog checks a duplicate account before adding; the index refuses one from anywhere.
CREATE UNIQUE INDEX IF NOT EXISTS tbankaccount_account ON tbankaccount (c_busin_class, vc_id, vc_account);

-- The cities of the provinces of dictionary 60050.
CREATE TABLE IF NOT EXISTS tcity (
  vc_cityno        VARCHAR2(16) PRIMARY KEY,
  vc_cityname      VARCHAR2(64) NOT NULL,
  vc_provincecode  VARCHAR2(8) NOT NULL
);

-- Trading schemas: vc_traders the authorised operators' numbers joined with ",", c_type "1"
-- matched trading (of matching class c_match_class) or "2" combination trading, c_status "1"
-- valid.
CREATE TABLE IF NOT EXISTS ttradeschema (
  vc_schema_no       VARCHAR2(32) PRIMARY KEY,
  vc_schema_name     VARCHAR2(128) DEFAULT '',
  l_create_operator  INTEGER DEFAULT 0,
  d_create_time      VARCHAR2(19) DEFAULT '',
  vc_traders         VARCHAR2(256) DEFAULT '',
  vc_remarks         VARCHAR2(256) DEFAULT '',
  c_type             CHAR(1) DEFAULT '1',
  c_status           CHAR(1) DEFAULT '1',
  c_match_class      CHAR(1) DEFAULT ''
);

-- The depository's settlement instruction of an outside confirmation (its answer in
-- tzzdsettleinstr), as a bank deal keeps its own in vc_instrid.
CREATE TABLE IF NOT EXISTS toutconfirmsettle (
  l_date        INTEGER NOT NULL,
  l_confirm_no  INTEGER NOT NULL,
  vc_instrid    VARCHAR2(64) NOT NULL,
  l_instr_date  INTEGER NOT NULL,
  PRIMARY KEY (l_date, l_confirm_no)
);

-- The contact and account dialogs write their rows through the datasets: the bond and repo
-- pages (menu 1507) and the dealing desk (5910).
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('trivaltrader', 'IUD', '1507', '45', '', ''),
  ('trivaltrader', 'IUD', '5910', '4', '', ''),
  ('tbankaccount', 'IUD', '1507', '45', '', ''),
  ('tbankaccount', 'IUD', '5910', '4', '', '');

-- Trading-day initialisation: the system's and the markets' initialisations, each account's
-- marks of the check that follows its initialisation, and the opening snapshot of the
-- accounts whose cash and positions were both brought in line. The snapshot tables carry the
-- columns of their sources; the account's and the units' subject balances are kept by layer
-- (1 account, 2 asset unit).
CREATE TABLE IF NOT EXISTS tsysteminitlog (
  l_serial_no      INTEGER PRIMARY KEY,
  l_init_date      INTEGER NOT NULL,
  l_lastinit_date  INTEGER DEFAULT 0,
  l_init_time      INTEGER DEFAULT 0,
  l_operator_no    INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tmarketinit (
  c_market_no  CHAR(1) PRIMARY KEY,
  l_init_date  INTEGER DEFAULT 0
);

-- c_asset_status / c_stock_status: "1" once the check brought the account's cash / positions
-- in line on its initialisation day.
CREATE TABLE IF NOT EXISTS tinitaccountstatus (
  l_fund_id       INTEGER PRIMARY KEY,
  l_init_date     INTEGER NOT NULL,
  c_asset_status  CHAR(1) DEFAULT '0',
  c_stock_status  CHAR(1) DEFAULT '0'
);

CREATE TABLE IF NOT EXISTS tsubjectdata (
  l_date              INTEGER NOT NULL,
  c_layer             CHAR(1) NOT NULL,
  l_layer_id          INTEGER NOT NULL,
  vc_subject_no       VARCHAR2(16) NOT NULL,
  en_subject_balance  NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (c_layer, l_layer_id, vc_subject_no)
);

CREATE TABLE IF NOT EXISTS tinitassetday AS SELECT * FROM tassetday WHERE 0;
CREATE TABLE IF NOT EXISTS tinitfundasset AS SELECT * FROM tfundasset WHERE 0;
CREATE TABLE IF NOT EXISTS tinitfundstock AS SELECT * FROM tfundstock WHERE 0;
CREATE TABLE IF NOT EXISTS tinitunitstock AS SELECT * FROM tunitstock WHERE 0;
CREATE TABLE IF NOT EXISTS tinitsubjectdata AS SELECT * FROM tsubjectdata WHERE 0;

-- The check after the initialisation (menu 8103) marks its accounts and keeps their snapshot;
-- everything else here is written by the services.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tinitaccountstatus', 'U', '8103', '1', '', 'c_asset_status,c_stock_status'),
  ('tinitassetday', 'ID', '8103', '1', '', ''),
  ('tinitfundasset', 'ID', '8103', '1', '', ''),
  ('tinitfundstock', 'ID', '8103', '1', '', ''),
  ('tinitunitstock', 'ID', '8103', '1', '', ''),
  ('tinitsubjectdata', 'ID', '8103', '1', '', '');

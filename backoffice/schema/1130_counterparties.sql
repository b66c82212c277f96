-- The counterparty register: each company's counterparties bound to the system counterparties
-- its funds' channels offer, their traders, the groups they are sorted into and the funds'
-- templates of allowed groups and default settlement types; review twins for each list.

-- ttraderival keeps vc_rival_name, which the cache and the older windows read, in step with
-- the register's vc_name; one may be written without the other.
CREATE TABLE ttraderival_register (
  l_rival_id             INTEGER PRIMARY KEY,
  vc_rival_code          VARCHAR2(32) NOT NULL,
  vc_rival_name          VARCHAR2(128) DEFAULT '',
  c_rival_type           CHAR(1) DEFAULT '9',
  c_status               CHAR(1) DEFAULT '1',
  l_combi_id             INTEGER DEFAULT 0,
  C_CHINABOND_DVP        CHAR(1) DEFAULT '0',
  C_SHCLEARING_DVP       CHAR(1) DEFAULT '0',
  vc_name                VARCHAR2(100),
  vc_all_name            VARCHAR2(256),
  vc_market_types        VARCHAR2(8) DEFAULT '2',
  c_appraise             CHAR(1),
  c_outer_appraise       CHAR(1),
  c_inside_appraise      CHAR(1),
  l_bank_id              INTEGER,
  en_capital             NUMBER(16,2),
  en_total_asset         NUMBER(17,2),
  en_net_asset           NUMBER(17,2),
  vc_address             VARCHAR2(128),
  vc_linkman             VARCHAR2(16),
  vc_phone               VARCHAR2(32),
  vc_fax                 VARCHAR2(32),
  vc_summary             VARCHAR2(128),
  l_bankhead_id          INTEGER,
  vc_bank_account        VARCHAR2(11),
  c_trade_class          CHAR(1) DEFAULT '1',
  vc_shclearing_account  VARCHAR2(30),
  vc_party_code          VARCHAR2(30),
  l_company_no           INTEGER,
  l_sys_rivalid          INTEGER
);
INSERT INTO ttraderival_register (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status, l_combi_id,
  C_CHINABOND_DVP, C_SHCLEARING_DVP, vc_name)
  SELECT l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status, l_combi_id, C_CHINABOND_DVP,
         C_SHCLEARING_DVP, vc_rival_name FROM ttraderival;
DROP TABLE ttraderival;
ALTER TABLE ttraderival_register RENAME TO ttraderival;

CREATE TRIGGER ttraderival_names_in AFTER INSERT ON ttraderival
  WHEN coalesce(new.vc_name, '') = '' OR coalesce(new.vc_rival_name, '') = '' BEGIN
  UPDATE ttraderival SET vc_name = coalesce(nullif(new.vc_name, ''), new.vc_rival_name),
                         vc_rival_name = coalesce(nullif(new.vc_rival_name, ''), new.vc_name)
   WHERE l_rival_id = new.l_rival_id;
END;
CREATE TRIGGER ttraderival_name_up AFTER UPDATE OF vc_name ON ttraderival
  WHEN coalesce(new.vc_name, '') <> '' BEGIN
  UPDATE ttraderival SET vc_rival_name = new.vc_name WHERE l_rival_id = new.l_rival_id;
END;

-- Unique in the company; empty values ('' is kept as null) never clash.
CREATE UNIQUE INDEX ttraderival_name ON ttraderival (l_company_no, vc_name);
CREATE UNIQUE INDEX ttraderival_all_name ON ttraderival (l_company_no, vc_all_name);
CREATE UNIQUE INDEX ttraderival_bank_id ON ttraderival (l_company_no, l_bank_id);
CREATE UNIQUE INDEX ttraderival_bank_account ON ttraderival (l_company_no, vc_bank_account);

-- The system counterparties, and the trading channels (tfundinfo.l_securities_branch) that offer
-- each to a company's funds.
CREATE TABLE IF NOT EXISTS tsystraderival (
  l_rival_id             INTEGER PRIMARY KEY,
  vc_rival_code          VARCHAR2(32) DEFAULT '',
  vc_name                VARCHAR2(100) NOT NULL,
  vc_all_name            VARCHAR2(256),
  vc_market_types        VARCHAR2(8) DEFAULT '2',
  c_rival_type           CHAR(1),
  c_appraise             CHAR(1),
  c_outer_appraise       CHAR(1),
  c_inside_appraise      CHAR(1),
  en_capital             NUMBER(16,2),
  en_total_asset         NUMBER(17,2),
  en_net_asset           NUMBER(17,2),
  vc_address             VARCHAR2(128),
  vc_linkman             VARCHAR2(16),
  vc_phone               VARCHAR2(32),
  vc_fax                 VARCHAR2(32),
  vc_summary             VARCHAR2(128),
  c_trade_class          CHAR(1) DEFAULT '1',
  vc_shclearing_account  VARCHAR2(30),
  vc_party_code          VARCHAR2(30),
  C_CHINABOND_DVP        CHAR(1) DEFAULT '0',
  C_SHCLEARING_DVP       CHAR(1) DEFAULT '0'
);
CREATE TABLE IF NOT EXISTS tchannelbtraderival (
  l_rival_id   INTEGER NOT NULL,
  l_serial_no  INTEGER NOT NULL,
  PRIMARY KEY (l_rival_id, l_serial_no)
);
ALTER TABLE tfundinfo ADD COLUMN l_securities_branch INTEGER DEFAULT 0;
ALTER TABLE tbankinfo ADD COLUMN vc_bank_no VARCHAR2(32) DEFAULT '';

-- Groups (names unique across companies) and their members.
CREATE TABLE IF NOT EXISTS ttraderivalgroup (
  l_group_id     INTEGER PRIMARY KEY,
  vc_group_no    VARCHAR2(8) NOT NULL,
  vc_group_name  VARCHAR2(40) NOT NULL UNIQUE,
  vc_remark      VARCHAR2(500),
  l_company_no   INTEGER
);
CREATE TABLE IF NOT EXISTS ttraderivalgroupdetail (
  l_group_id  INTEGER NOT NULL,
  l_rival_id  INTEGER NOT NULL,
  PRIMARY KEY (l_group_id, l_rival_id)
);

-- A fund's template (c_layer_type "1", vc_layer_id the fund): the groups it deals with
-- ("-1" all counterparties), the directions it covers, its default settlement types and the
-- directions whose settlement type it controls.
CREATE TABLE IF NOT EXISTS trivalgrouptemplate (
  l_serial_id        INTEGER PRIMARY KEY,
  l_company_no       INTEGER,
  c_layer_type       CHAR(1) DEFAULT '1',
  vc_layer_id        VARCHAR2(32) NOT NULL,
  vc_group_ids       VARCHAR2(256) NOT NULL,
  vc_entrusts        VARCHAR2(32) NOT NULL,
  c_buy_settlement   CHAR(1),
  c_sale_settlement  CHAR(1),
  vc_control_rights  VARCHAR2(32),
  vc_remark          VARCHAR2(256)
);

CREATE TABLE IF NOT EXISTS ttraderivalchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_input_time INTEGER, l_check_operator INTEGER,
  l_check_date INTEGER, l_check_time INTEGER,
  l_rival_id INTEGER, vc_rival_code VARCHAR2(32), vc_name VARCHAR2(100), vc_all_name VARCHAR2(256),
  vc_market_types VARCHAR2(8), c_rival_type CHAR(1), c_appraise CHAR(1), c_outer_appraise CHAR(1),
  c_inside_appraise CHAR(1), l_bank_id INTEGER, en_capital NUMBER(16,2), en_total_asset NUMBER(17,2),
  en_net_asset NUMBER(17,2), vc_address VARCHAR2(128), vc_linkman VARCHAR2(16), vc_phone VARCHAR2(32),
  vc_fax VARCHAR2(32), vc_summary VARCHAR2(128), c_status CHAR(1), l_bankhead_id INTEGER,
  vc_bank_account VARCHAR2(11), c_trade_class CHAR(1), vc_shclearing_account VARCHAR2(30),
  vc_party_code VARCHAR2(30), C_CHINABOND_DVP CHAR(1), C_SHCLEARING_DVP CHAR(1), l_company_no INTEGER,
  l_sys_rivalid INTEGER
);
CREATE TABLE IF NOT EXISTS trivaltraderchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_input_time INTEGER, l_check_operator INTEGER,
  l_check_date INTEGER, l_check_time INTEGER,
  l_rival_id INTEGER, vc_trader_id VARCHAR2(32), vc_trader_name VARCHAR2(100), vc_phone VARCHAR2(32),
  vc_fax VARCHAR2(32), vc_email VARCHAR2(32), vc_msn VARCHAR2(50), vc_address VARCHAR2(256),
  vc_postcode VARCHAR2(6)
);
CREATE TABLE IF NOT EXISTS ttraderivalgroupchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_input_time INTEGER, l_check_operator INTEGER,
  l_check_date INTEGER, l_check_time INTEGER,
  l_group_id INTEGER, vc_group_no VARCHAR2(8), vc_group_name VARCHAR2(40), vc_remark VARCHAR2(500),
  l_company_no INTEGER
);
CREATE TABLE IF NOT EXISTS ttraderivalgroupdetailchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_input_time INTEGER, l_check_operator INTEGER,
  l_check_date INTEGER, l_check_time INTEGER,
  l_group_id INTEGER, l_rival_id INTEGER
);
CREATE TABLE IF NOT EXISTS trivalgrouptemplatechk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_input_time INTEGER, l_check_operator INTEGER,
  l_check_date INTEGER, l_check_time INTEGER,
  l_serial_id INTEGER, l_company_no INTEGER, c_layer_type CHAR(1), vc_layer_id VARCHAR2(32),
  vc_group_ids VARCHAR2(256), vc_entrusts VARCHAR2(32), c_buy_settlement CHAR(1), c_sale_settlement CHAR(1),
  vc_control_rights VARCHAR2(32), vc_remark VARCHAR2(256)
);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqtraderivalid', 0, 1);

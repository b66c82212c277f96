-- More base data of the maintenance windows: fees, bond properties, conversions, currencies,
-- interest rates, security models, shareholder accounts (and those entrusts use), account
-- groups and their members; each list table has its review twin <table>chk as in
-- 0210_basedata.sql.

CREATE TABLE IF NOT EXISTS tfee (
  l_fee_id INTEGER PRIMARY KEY,
  vc_fee_name VARCHAR2(64) NOT NULL,
  c_market_no CHAR(1),
  c_stock_type VARCHAR2(4),
  c_entrust_direction VARCHAR2(4),
  en_fee_ratio NUMBER(12,8),
  en_min_fee NUMBER(18,2),
  en_max_fee NUMBER(18,2),
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tbondproperty (
  vc_inter_code VARCHAR2(16) PRIMARY KEY,
  en_face_rate NUMBER(12,6),
  l_begin_date INTEGER,
  l_end_date INTEGER,
  c_pay_interest_type CHAR(1),
  l_pay_times INTEGER,
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tconvertset (
  l_convert_id INTEGER PRIMARY KEY,
  vc_inter_code VARCHAR2(16) NOT NULL,
  vc_target_code VARCHAR2(16),
  en_convert_ratio NUMBER(18,6),
  l_begin_date INTEGER,
  l_end_date INTEGER,
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tcurrencyinfo (
  vc_currency_no VARCHAR2(8) PRIMARY KEY,
  vc_currency_name VARCHAR2(32) NOT NULL,
  en_exchange_rate NUMBER(18,6),
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tinterestrate (
  l_rate_id INTEGER PRIMARY KEY,
  vc_rate_name VARCHAR2(64) NOT NULL,
  c_rate_type CHAR(1),
  en_rate NUMBER(12,6),
  l_begin_date INTEGER,
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tstockmodel (
  l_model_id INTEGER PRIMARY KEY,
  vc_model_name VARCHAR2(64) NOT NULL,
  c_market_no CHAR(1),
  c_stock_type VARCHAR2(4),
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tstockholder (
  vc_stockholder_id VARCHAR2(20) PRIMARY KEY,
  vc_stockholder_name VARCHAR2(64) NOT NULL,
  c_market_no CHAR(1) NOT NULL,
  l_fund_id INTEGER,
  l_asset_id INTEGER,
  vc_seat_id VARCHAR2(16),
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tentruststockholder (
  l_fund_id INTEGER NOT NULL,
  c_market_no CHAR(1) NOT NULL,
  vc_stockholder_id VARCHAR2(20) NOT NULL,
  vc_seat_id VARCHAR2(16),
  c_status CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_fund_id, c_market_no, vc_stockholder_id)
);
CREATE TABLE IF NOT EXISTS taccountgroup (
  l_group_id INTEGER PRIMARY KEY,
  vc_group_name VARCHAR2(64) NOT NULL,
  l_company_no INTEGER,
  c_status CHAR(1) DEFAULT '1'
);
CREATE TABLE IF NOT EXISTS tfeechk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  l_fee_id INTEGER,
  vc_fee_name VARCHAR2(64),
  c_market_no CHAR(1),
  c_stock_type VARCHAR2(4),
  c_entrust_direction VARCHAR2(4),
  en_fee_ratio NUMBER(12,8),
  en_min_fee NUMBER(18,2),
  en_max_fee NUMBER(18,2),
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tbondpropertychk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  vc_inter_code VARCHAR2(16),
  en_face_rate NUMBER(12,6),
  l_begin_date INTEGER,
  l_end_date INTEGER,
  c_pay_interest_type CHAR(1),
  l_pay_times INTEGER,
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tconvertsetchk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  l_convert_id INTEGER,
  vc_inter_code VARCHAR2(16),
  vc_target_code VARCHAR2(16),
  en_convert_ratio NUMBER(18,6),
  l_begin_date INTEGER,
  l_end_date INTEGER,
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tcurrencyinfochk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  vc_currency_no VARCHAR2(8),
  vc_currency_name VARCHAR2(32),
  en_exchange_rate NUMBER(18,6),
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tinterestratechk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  l_rate_id INTEGER,
  vc_rate_name VARCHAR2(64),
  c_rate_type CHAR(1),
  en_rate NUMBER(12,6),
  l_begin_date INTEGER,
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tstockmodelchk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  l_model_id INTEGER,
  vc_model_name VARCHAR2(64),
  c_market_no CHAR(1),
  c_stock_type VARCHAR2(4),
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tstockholderchk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  vc_stockholder_id VARCHAR2(20),
  vc_stockholder_name VARCHAR2(64),
  c_market_no CHAR(1),
  l_fund_id INTEGER,
  l_asset_id INTEGER,
  vc_seat_id VARCHAR2(16),
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tentruststockholderchk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  l_fund_id INTEGER,
  c_market_no CHAR(1),
  vc_stockholder_id VARCHAR2(20),
  vc_seat_id VARCHAR2(16),
  c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS taccountgroupchk (
  l_input_no INTEGER PRIMARY KEY,
  c_input_flag CHAR(1),
  c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER,
  l_input_date INTEGER,
  l_check_operator INTEGER,
  l_group_id INTEGER,
  vc_group_name VARCHAR2(64),
  l_company_no INTEGER,
  c_status CHAR(1)
);

-- Members of the account groups: the funds, units and combinations each group holds.
CREATE TABLE IF NOT EXISTS TGroupFundCombi (
  L_GROUP_ID  INTEGER NOT NULL,
  l_fund_id   INTEGER NOT NULL,
  l_asset_id  INTEGER NOT NULL,
  l_combi_id  INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id)
);

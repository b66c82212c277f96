-- Base data of the desk: markets, security types, entrust directions, securities, funds,
-- assets (units) and combinations, each with its review twin (<table>chk) that the
-- maker-checker lists read: l_input_no numbers the change, c_input_flag 1 add, 2 delete,
-- 3 modify, 4 cancel; c_check_flag 1 not checked, 2 passed, 3 rejected, 4 invalid.

CREATE TABLE IF NOT EXISTS tmarketinfo (
  c_market_no         CHAR(1) PRIMARY KEY,
  vc_market_name      VARCHAR2(32) NOT NULL,
  vc_tradeday_type    VARCHAR2(8),
  l_first_begin_time  INTEGER DEFAULT 0,
  l_first_end_time    INTEGER DEFAULT 0,
  l_second_begin_time INTEGER DEFAULT 0,
  l_second_end_time   INTEGER DEFAULT 0,
  l_third_begin_time  INTEGER DEFAULT 0,
  l_third_end_time    INTEGER DEFAULT 0,
  en_timezone         NUMBER(5,2) DEFAULT 8,
  c_status            CHAR(1) DEFAULT '1'
);

CREATE TABLE IF NOT EXISTS tstocktype (
  c_stock_type       VARCHAR2(4) PRIMARY KEY,
  vc_stock_type_name VARCHAR2(32) NOT NULL,
  c_status           CHAR(1) DEFAULT '1'
);

CREATE TABLE IF NOT EXISTS tentrustdirection (
  c_entrust_direction  VARCHAR2(4) PRIMARY KEY,
  vc_direction_name    VARCHAR2(32) NOT NULL,
  c_status             CHAR(1) DEFAULT '1'
);

CREATE TABLE IF NOT EXISTS tstockinfo (
  vc_inter_code     VARCHAR2(16) PRIMARY KEY,
  vc_report_code    VARCHAR2(16) NOT NULL,
  vc_stock_name     VARCHAR2(40) NOT NULL,
  c_market_no       CHAR(1) NOT NULL,
  c_stock_type      VARCHAR2(4) NOT NULL,
  vc_pinyin         VARCHAR2(16),
  l_amount_per_hand INTEGER DEFAULT 100,
  en_last_price     NUMBER(18,3),
  en_par_value      NUMBER(18,4) DEFAULT 1,
  l_list_date       INTEGER,
  c_status          CHAR(1) DEFAULT '1'
);

CREATE TABLE IF NOT EXISTS tfundinfo (
  l_fund_id           INTEGER PRIMARY KEY,
  vc_fund_code        VARCHAR2(16) NOT NULL,
  vc_fund_name        VARCHAR2(64) NOT NULL,
  l_company_no        INTEGER NOT NULL,
  l_business_date     INTEGER NOT NULL,
  l_day_switch_time   INTEGER DEFAULT 0,
  c_day_mode          CHAR(1) DEFAULT '1',
  vc_market_list      VARCHAR2(32),
  en_total_asset      NUMBER(18,2),
  c_fund_status       CHAR(1) DEFAULT '1'
);

CREATE TABLE IF NOT EXISTS tasset (
  l_asset_id     INTEGER PRIMARY KEY,
  l_fund_id      INTEGER NOT NULL,
  vc_asset_name  VARCHAR2(64) NOT NULL,
  c_status       CHAR(1) DEFAULT '1'
);

CREATE TABLE IF NOT EXISTS tcombi (
  l_combi_id     INTEGER PRIMARY KEY,
  l_fund_id      INTEGER NOT NULL,
  l_asset_id     INTEGER NOT NULL,
  vc_combi_code  VARCHAR2(16),
  vc_combi_name  VARCHAR2(64) NOT NULL,
  c_status       CHAR(1) DEFAULT '1'
);

-- Review twins.
CREATE TABLE IF NOT EXISTS tmarketinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  c_market_no CHAR(1), vc_market_name VARCHAR2(32), vc_tradeday_type VARCHAR2(8),
  l_first_begin_time INTEGER, l_first_end_time INTEGER, l_second_begin_time INTEGER,
  l_second_end_time INTEGER, l_third_begin_time INTEGER, l_third_end_time INTEGER,
  en_timezone NUMBER(5,2), c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tstocktypechk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  c_stock_type VARCHAR2(4), vc_stock_type_name VARCHAR2(32), c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tstockinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  vc_inter_code VARCHAR2(16), vc_report_code VARCHAR2(16), vc_stock_name VARCHAR2(40),
  c_market_no CHAR(1), c_stock_type VARCHAR2(4), vc_pinyin VARCHAR2(16), l_amount_per_hand INTEGER,
  en_last_price NUMBER(18,3), en_par_value NUMBER(18,4), l_list_date INTEGER, c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tcompanyinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_company_no INTEGER, vc_company_name VARCHAR2(100), vc_short_name VARCHAR2(40),
  c_account_mode CHAR(1), c_instruction_mode CHAR(1), c_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS toperatorchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_operator_no INTEGER, vc_operator_code VARCHAR2(32), vc_operator_name VARCHAR2(32),
  l_company_no INTEGER, c_operator_type CHAR(1), c_operator_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tfundinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_fund_id INTEGER, vc_fund_code VARCHAR2(16), vc_fund_name VARCHAR2(64), l_company_no INTEGER,
  l_business_date INTEGER, l_day_switch_time INTEGER, c_day_mode CHAR(1), vc_market_list VARCHAR2(32),
  en_total_asset NUMBER(18,2), c_fund_status CHAR(1)
);
CREATE TABLE IF NOT EXISTS tassetchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_asset_id INTEGER, l_fund_id INTEGER, vc_asset_name VARCHAR2(64), c_status CHAR(1)
);

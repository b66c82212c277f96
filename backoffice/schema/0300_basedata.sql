-- Base data: company and operators, markets, security types and securities, funds, asset
-- units and combinations, fees, bonds, currencies, holders and account groups with the
-- review twins (<table>chk) of their maintenance windows, operators' fund rights, and the
-- reference tables the client's cache loads.

CREATE TABLE IF NOT EXISTS tcompanyinfo (
  l_company_no        INTEGER PRIMARY KEY,
  vc_company_name     VARCHAR2(100) NOT NULL,
  vc_short_name       VARCHAR2(40),
  c_account_mode      CHAR(1) DEFAULT '1',
  c_instruction_mode  CHAR(1) DEFAULT '1',
  c_status            CHAR(1) DEFAULT '1',
  vc_market_list VARCHAR2(32) DEFAULT '1,2',
  c_company_flag CHAR(1) DEFAULT '0',
  c_product_flag CHAR(1) DEFAULT '0',  -- '1': the company works with products (account groups)
  c_group_layer  CHAR(1) DEFAULT '0',  -- '1': account groups take part in risk control
  c_product_view CHAR(1) DEFAULT '0'   -- '1': the windows show product views
);

CREATE TABLE IF NOT EXISTS toperator (
  l_operator_no       INTEGER PRIMARY KEY,
  vc_operator_code    VARCHAR2(32) NOT NULL,
  vc_operator_name    VARCHAR2(32) NOT NULL,
  l_company_no        INTEGER NOT NULL,
  c_operator_type     CHAR(1) DEFAULT '1',     -- 0 administrator, 1 trader, 2 risk officer, 3 manager
  c_operator_status   CHAR(1) DEFAULT '1',
  vc_login_no VARCHAR2(8),
  C_USE_LEVEL2 CHAR(1) DEFAULT '0',
  VC_LEVEL2_ACCOUNT VARCHAR2(32) DEFAULT '',
  -- enciphered with the station's text cipher, never the clear text
  VC_LEVEL2_PWD VARCHAR2(256) DEFAULT '',
  c_trader_flag CHAR(1) DEFAULT '0',
  c_free_entrust_flag CHAR(1) DEFAULT '0',
  vc_stock_types VARCHAR2(64) DEFAULT '',
  -- A trader's rights on security types and business classes (empty: all); the free-entrust
  -- flag under the name the trader set writes.
  vc_manage_right VARCHAR2(64),
  vc_busin_classes VARCHAR2(64)
);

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
  c_status            CHAR(1) DEFAULT '1',
  -- The country a market trades in (a version's securities of one country show it).
  vc_country_no VARCHAR2(8) DEFAULT 'CN'
);

CREATE TABLE IF NOT EXISTS tstocktype (
  c_stock_type       VARCHAR2(4) NOT NULL,
  vc_stock_type_name VARCHAR2(32) NOT NULL,
  c_status           CHAR(1) DEFAULT '1',
  c_order_cap_flag CHAR(1) DEFAULT '0',
  en_cap_multiple NUMBER(18,4) DEFAULT 1,
  l_buy_cap INTEGER DEFAULT 0,
  l_sell_cap INTEGER DEFAULT 0,
  en_face_value NUMBER(18,4) DEFAULT 0,
  c_stock_kind CHAR(1) DEFAULT '1',
  -- A type is kept per market, or once without a market for every market (as the cache reads it).
  c_market_no CHAR(1),
  c_fund_frozen_class CHAR(1) DEFAULT '1',
  en_face_values NUMBER(18,4) DEFAULT 0,
  vc_invest_types VARCHAR2(32) DEFAULT '',
  c_asset_class CHAR(1) DEFAULT '',
  -- The name as the dimension windows spell it.
  vc_stocktype_name VARCHAR2(32) GENERATED ALWAYS AS (vc_stock_type_name) VIRTUAL,
  -- the entrust classes the type allows ('3': orders resting on an instruction)
  vc_entrust_class VARCHAR2(16) DEFAULT '1',
  -- 'h': corporate actions apply; the caption of an amount of the type
  c_type_class CHAR(1) DEFAULT '',
  vc_amount_unit VARCHAR2(8) DEFAULT '股',
  -- The instruction interfaces the type is entered through: "5" the interbank bond
  -- instruction, "6" the pledged repo instruction, and so on.
  vc_instr_interfaces VARCHAR2(32) DEFAULT '',
  PRIMARY KEY (c_stock_type, c_market_no)
);
-- One row for every market at most; a type kept for every market has no market rows beside it, so a
-- security joined by "nvl(c_market_no, its market) = its market" reads its type once.
CREATE UNIQUE INDEX IF NOT EXISTS tstocktype_every_market ON tstocktype (c_stock_type) WHERE coalesce(c_market_no, '') = '';
CREATE TRIGGER IF NOT EXISTS tstocktype_one_kind_insert BEFORE INSERT ON tstocktype
  WHEN EXISTS (SELECT 1 FROM tstocktype o WHERE o.c_stock_type = NEW.c_stock_type
                  AND (coalesce(o.c_market_no, '') = '') <> (coalesce(NEW.c_market_no, '') = ''))
BEGIN SELECT RAISE(ABORT, '证券类别不能既按市场又不分市场设置'); END;
CREATE TRIGGER IF NOT EXISTS tstocktype_one_kind_update BEFORE UPDATE OF c_stock_type, c_market_no ON tstocktype
  WHEN EXISTS (SELECT 1 FROM tstocktype o WHERE o.c_stock_type = NEW.c_stock_type AND o.rowid <> OLD.rowid
                  AND (coalesce(o.c_market_no, '') = '') <> (coalesce(NEW.c_market_no, '') = ''))
BEGIN SELECT RAISE(ABORT, '证券类别不能既按市场又不分市场设置'); END;

CREATE TABLE IF NOT EXISTS tentrustdirection (
  c_entrust_direction  VARCHAR2(4) PRIMARY KEY,
  vc_direction_name    VARCHAR2(32) NOT NULL,
  c_status             CHAR(1) DEFAULT '1',
  c_buy_flag CHAR(1) DEFAULT '0',
  c_sell_flag CHAR(1) DEFAULT '0',
  -- '1' the direction takes a position (buy side), '2' gives one up (sell side).
  c_direction_flag CHAR(1) DEFAULT '1',
  c_check_flag CHAR(1) DEFAULT '1',
  -- How the direction moves a holding: '1' adds to it, '2' takes from it.
  c_stock_direction CHAR(1) GENERATED ALWAYS AS (c_direction_flag) VIRTUAL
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
  c_status          CHAR(1) DEFAULT '1',
  -- The master-row fields the trend window reads: the quote class ('w': an index), the
  -- price limits with their check values (0: no limit, the row shows "——"), the reference
  -- price and the circulating shares (turnover).
  c_hq_class CHAR(1) DEFAULT '0',
  en_uplimited_price NUMBER(18,3) DEFAULT 0,
  en_downlimited_price NUMBER(18,3) DEFAULT 0,
  en_uplimited_check NUMBER(18,3) DEFAULT 0,
  en_downlimited_check NUMBER(18,3) DEFAULT 0,
  en_ref_price NUMBER(18,3) DEFAULT 0,
  l_circulation_amount NUMBER(20,0) DEFAULT 0,
  c_asset_class CHAR(1) DEFAULT '1',
  l_sell_unit INTEGER DEFAULT 1,
  vc_currency_no VARCHAR2(8) DEFAULT 'CNY',
  en_pre_close_price NUMBER(18,3) DEFAULT 0,
  vc_frozen_code VARCHAR2(16) DEFAULT '',
  en_yesterday_close_price NUMBER(18,3) DEFAULT 0,
  l_repo_days INTEGER DEFAULT 0,
  l_date INTEGER DEFAULT 0,
  -- the codes other markets know a security by
  vc_international_code VARCHAR2(32) DEFAULT '',
  vc_ric_code VARCHAR2(32) DEFAULT '',
  vc_sedol_code VARCHAR2(32) DEFAULT '',
  vc_cusip_code VARCHAR2(32) DEFAULT '',
  vc_bloomberg_code VARCHAR2(32) DEFAULT '',
  -- '1': suspended from trading today
  c_stop_flag CHAR(1) DEFAULT '0',
  -- the trading currency, the buy and sale lots and the price-limit ratios
  vc_trade_currency_no VARCHAR2(8) DEFAULT 'CNY',
  l_buy_unit INTEGER DEFAULT 100,
  l_sale_unit INTEGER DEFAULT 1,
  en_uplimited_ratio NUMBER(12,6) DEFAULT 0,
  en_downlimited_ratio NUMBER(12,6) DEFAULT 0,
  -- Securities of one assign code count as one holding (type 'F').
  vc_assign_code VARCHAR2(16) DEFAULT '',
  vc_stock_fullname VARCHAR2(100) DEFAULT '',
  -- '1': traded at a fixed price; the issued volume
  c_price_mode CHAR(1) DEFAULT '0',
  l_issue_amount NUMBER(20,0) DEFAULT 0,
  en_fair_price2 NUMBER(18,4) DEFAULT 0,
  -- What the securities list of a dimension node shows besides the trading fields: limits,
  -- share capital (the circulating figure is the quote's own), the day's prices, issue and
  -- listing dates, lock days and where the issuer stands; the history twin the same.
  l_uplimited_amount NUMBER(20,0) DEFAULT 0,
  l_downlimited_amount NUMBER(20,0) DEFAULT 0,
  vc_asset_relative_code VARCHAR2(16) DEFAULT '',
  l_total_amount NUMBER(20,0) DEFAULT 0,
  l_turnover_amount NUMBER(20,0) GENERATED ALWAYS AS (l_circulation_amount) VIRTUAL,
  en_repay_year NUMBER(18,4) DEFAULT 0,
  en_open_price NUMBER(18,3) DEFAULT 0,
  en_yield_ratio NUMBER(12,6) DEFAULT 0,
  l_publish_date INTEGER DEFAULT 0,
  l_turnover_date INTEGER DEFAULT 0,
  l_total_lock_days INTEGER DEFAULT 0,
  l_left_lock_days INTEGER DEFAULT 0,
  en_avg_price NUMBER(18,3) DEFAULT 0,
  en_max_price NUMBER(18,3) DEFAULT 0,
  en_min_price NUMBER(18,3) DEFAULT 0,
  l_market_deal_amount NUMBER(20,0) DEFAULT 0,
  en_market_deal_balance NUMBER(20,2) DEFAULT 0,
  en_reference_price NUMBER(18,3) GENERATED ALWAYS AS (en_ref_price) VIRTUAL,
  en_face_values NUMBER(18,4) DEFAULT 0,
  l_listing_date INTEGER DEFAULT 0,
  l_wx_listing_date INTEGER DEFAULT 0,
  vc_issue_country VARCHAR2(32) DEFAULT '',
  vc_risk_country VARCHAR2(32) DEFAULT '',
  en_estimate_prob NUMBER(12,6) DEFAULT 0,
  c_interval_class CHAR(1) DEFAULT '0',
  l_company_id INTEGER DEFAULT 0,
  -- The miscellaneous classes a security belongs to, as the deal summary narrows by them.
  vc_mixed_type VARCHAR2(64) DEFAULT ''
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
  c_fund_status       CHAR(1) DEFAULT '1',
  l_broker_channel INTEGER DEFAULT 0,
  c_fund_kind CHAR(1) DEFAULT '1',
  c_fund_type CHAR(1) DEFAULT '1',  -- account type, dictionary 40001
  vc_currency_no VARCHAR2(8) DEFAULT 'CNY',
  -- The markets the account may trade on, as the instruction forms name them.
  vc_permit_market VARCHAR2(32) GENERATED ALWAYS AS (vc_market_list) VIRTUAL,
  -- Units outstanding: the unit net value is the net asset over them.
  en_fund_share NUMBER(18,2) DEFAULT 0,
  vc_cash_forbid_point VARCHAR2(16) DEFAULT '',
  vc_stock_forbid_point VARCHAR2(16) DEFAULT '',
  -- The futures investment types an account may trade, comma separated (empty: any).
  vc_futures_invest_type VARCHAR2(32) DEFAULT ''
);

CREATE TABLE IF NOT EXISTS tasset (
  l_asset_id     INTEGER PRIMARY KEY,
  l_fund_id      INTEGER NOT NULL,
  vc_asset_name  VARCHAR2(64) NOT NULL,
  c_status       CHAR(1) DEFAULT '1',
  vc_asset_no VARCHAR2(16) DEFAULT '',
  l_securities_branch INTEGER DEFAULT 0,
  l_securities_branch_qh INTEGER DEFAULT 0,
  -- An asset unit's capital account at its branch (l_securities_branch); the password is
  -- stored enciphered (key mode 4).
  vc_capital_account VARCHAR2(32) DEFAULT '',
  vc_capital_password VARCHAR2(64) DEFAULT ''
);
-- The check and clearing lists find an account's units (its default one) by the account.
CREATE INDEX IF NOT EXISTS IDX_TASSET_FUND ON tasset (l_fund_id);

CREATE TABLE IF NOT EXISTS tcombi (
  l_combi_id     INTEGER PRIMARY KEY,
  l_fund_id      INTEGER NOT NULL,
  l_asset_id     INTEGER NOT NULL,
  vc_combi_code  VARCHAR2(16),
  vc_combi_name  VARCHAR2(64) NOT NULL,
  c_status       CHAR(1) DEFAULT '1',
  vc_entrust_directions VARCHAR2(64) DEFAULT '',
  l_param_id INTEGER DEFAULT 0
);

-- Review twins.
CREATE TABLE IF NOT EXISTS tmarketinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  c_market_no CHAR(1), vc_market_name VARCHAR2(32), vc_tradeday_type VARCHAR2(8),
  l_first_begin_time INTEGER, l_first_end_time INTEGER, l_second_begin_time INTEGER,
  l_second_end_time INTEGER, l_third_begin_time INTEGER, l_third_end_time INTEGER,
  en_timezone NUMBER(5,2), c_status CHAR(1),
  l_check_date INTEGER
);

CREATE TABLE IF NOT EXISTS tstocktypechk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  c_stock_type VARCHAR2(4), vc_stock_type_name VARCHAR2(32), c_status CHAR(1),
  l_check_date INTEGER,
  -- a change waiting for its review names the market its type is kept for
  c_market_no CHAR(1), vc_amount_unit VARCHAR2(8)
);

CREATE TABLE IF NOT EXISTS tstockinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  vc_inter_code VARCHAR2(16), vc_report_code VARCHAR2(16), vc_stock_name VARCHAR2(40),
  c_market_no CHAR(1), c_stock_type VARCHAR2(4), vc_pinyin VARCHAR2(16), l_amount_per_hand INTEGER,
  en_last_price NUMBER(18,3), en_par_value NUMBER(18,4), l_list_date INTEGER, c_status CHAR(1),
  l_check_date INTEGER
);

CREATE TABLE IF NOT EXISTS tcompanyinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_company_no INTEGER, vc_company_name VARCHAR2(100), vc_short_name VARCHAR2(40),
  c_account_mode CHAR(1), c_instruction_mode CHAR(1), c_status CHAR(1),
  l_check_date INTEGER
);

CREATE TABLE IF NOT EXISTS toperatorchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_operator_no INTEGER, vc_operator_code VARCHAR2(32), vc_operator_name VARCHAR2(32),
  l_company_no INTEGER, c_operator_type CHAR(1), c_operator_status CHAR(1),
  l_check_date INTEGER
);

CREATE TABLE IF NOT EXISTS tfundinfochk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_fund_id INTEGER, vc_fund_code VARCHAR2(16), vc_fund_name VARCHAR2(64), l_company_no INTEGER,
  l_business_date INTEGER, l_day_switch_time INTEGER, c_day_mode CHAR(1), vc_market_list VARCHAR2(32),
  en_total_asset NUMBER(18,2), c_fund_status CHAR(1),
  l_check_date INTEGER
);

CREATE TABLE IF NOT EXISTS tassetchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_check_operator INTEGER,
  l_asset_id INTEGER, l_fund_id INTEGER, vc_asset_name VARCHAR2(64), c_status CHAR(1),
  l_check_date INTEGER
);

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
  c_status CHAR(1) DEFAULT '1',
  -- Fee rows of a fund; 'N.A.' as holder or seat holds for every holder or seat.
  c_fee_type CHAR(1) DEFAULT '1',
  l_fund_id INTEGER DEFAULT -1,
  vc_inter_code VARCHAR2(16) DEFAULT '',
  vc_stockholder_id VARCHAR2(20) DEFAULT 'N.A.',
  vc_seat_id VARCHAR2(16) DEFAULT 'N.A.',
  en_face_value_ratio NUMBER(12,8) DEFAULT 0,
  en_balance_ratio NUMBER(12,8) DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbondproperty (
  vc_inter_code VARCHAR2(16) PRIMARY KEY,
  en_face_rate NUMBER(12,6),
  l_begin_date INTEGER,
  l_end_date INTEGER,
  c_pay_interest_type CHAR(1),
  l_pay_times INTEGER,
  c_status CHAR(1) DEFAULT '1',
  c_interest_flag CHAR(1) DEFAULT '0',
  en_interest NUMBER(18,8) DEFAULT 0,
  en_change_price NUMBER(18,4) DEFAULT 0,
  vc_change_inter_code VARCHAR2(16) DEFAULT '',  -- the stock a conversion brings in
  l_trade_deadline INTEGER DEFAULT 0,
  en_bond_price NUMBER(18,4) DEFAULT 0,
  -- '1': quoted at its net price
  c_net_price CHAR(1) DEFAULT '0',
  -- the interest of a hundred of face value, the fair yield and the outside rating (110000)
  en_bond_interest NUMBER(18,12) DEFAULT 0,
  en_fair_yield_ratio NUMBER(12,6) DEFAULT 0,
  c_outer_appraise VARCHAR2(8) DEFAULT '',
  -- the first day interest runs, the years between coupons and the coupon rate
  l_begincal_date INTEGER DEFAULT 0,
  en_pay_inteval NUMBER(12,6) DEFAULT 0,
  en_year_rate NUMBER(12,6) DEFAULT 0,
  en_face_price NUMBER(18,4) DEFAULT 0,
  L_CHANGE_END_DATE INTEGER DEFAULT 0,
  c_yield_ratio_type CHAR(1) DEFAULT '1',
  c_trustee CHAR(1) DEFAULT '1',
  -- The interbank bond's rates, ratings, issue, option and put fields, the next day's
  -- interest and its basis-point bounds, as the bond window's panel reads them.
  c_basic_rate_type CHAR(1) DEFAULT '',
  en_basic_rate NUMBER(12,6) DEFAULT 0,
  vc_mixed_type VARCHAR2(8) DEFAULT '',
  l_publish_date INTEGER DEFAULT 0,
  l_market_date INTEGER DEFAULT 0,
  en_publish_price NUMBER(18,4) DEFAULT 100,
  en_exist_limite NUMBER(12,6) DEFAULT 0,
  c_interest_type CHAR(1) DEFAULT '1',
  en_next_bond_interest NUMBER(18,12) DEFAULT 0,
  vc_appraise_organ VARCHAR2(64) DEFAULT '',
  c_publisher_operation_type CHAR(2) DEFAULT '0',
  l_publisher_operation_date INTEGER DEFAULT 0,
  en_publisher_operation_price NUMBER(18,4) DEFAULT 0,
  c_investor_operation_type CHAR(2) DEFAULT '0',
  l_investor_operation_date INTEGER DEFAULT 0,
  en_investor_operation_price NUMBER(18,4) DEFAULT 0,
  l_zqhs_begindate INTEGER DEFAULT 0,
  l_zqhs_enddate INTEGER DEFAULT 0,
  en_yesterday_change_price NUMBER(18,4) DEFAULT 0,
  en_bp_ceiling NUMBER(12,4) DEFAULT 0,
  en_bp_floor NUMBER(12,4) DEFAULT 0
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
  c_status CHAR(1) DEFAULT '1',
  vc_currency_unit VARCHAR2(8) DEFAULT '元'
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
  -- The holder a combination trades with today (-1: every combination of the fund), and the
  -- currency a holding is kept in.
  c_default_status CHAR(1) DEFAULT '1',
  l_basecombi_id INTEGER DEFAULT -1,
  PRIMARY KEY (l_fund_id, c_market_no, vc_stockholder_id)
);

CREATE TABLE IF NOT EXISTS taccountgroup (
  l_group_id INTEGER PRIMARY KEY,
  vc_group_name VARCHAR2(64) NOT NULL,
  l_company_no INTEGER,
  c_status CHAR(1) DEFAULT '1',
  c_group_type CHAR(1) DEFAULT '4',
  vc_group_no VARCHAR2(16) DEFAULT '',
  l_operator_no INTEGER DEFAULT 0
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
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
  c_status CHAR(1),
  l_check_date INTEGER
);

-- Members of the account groups: the funds, units and combinations each group holds.
CREATE TABLE IF NOT EXISTS TGroupFundCombi (
  L_GROUP_ID  INTEGER NOT NULL,
  l_fund_id   INTEGER NOT NULL,
  l_asset_id  INTEGER NOT NULL,
  l_combi_id  INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id)
);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqbdinputno', 0, 1);

CREATE UNIQUE INDEX IF NOT EXISTS toperator_login_no ON toperator (vc_login_no);

-- Whether a price type is a market price (shown by its name, not a number).
CREATE TABLE IF NOT EXISTS tpricetypeinfo (
  c_price_type         VARCHAR2(4) PRIMARY KEY,
  vc_price_type_name   VARCHAR2(32) NOT NULL,
  c_market_price_flag  CHAR(1) DEFAULT '0'
);

-- The numbers an order names its broker channel (tbrokerchannel.l_serial_no) by.
CREATE TABLE IF NOT EXISTS tchannelroute (
  l_channel_serial  INTEGER PRIMARY KEY,
  vc_channel_no     VARCHAR2(16) NOT NULL,
  vc_broker_no      VARCHAR2(16) NOT NULL
);

-- The service (technical) fee type each company is charged by.
CREATE TABLE IF NOT EXISTS tsvrtechfeetype (
  l_company_no   INTEGER PRIMARY KEY,
  c_serfee_type  CHAR(1) NOT NULL DEFAULT '0'
);

-- Break-even repo rates per fund (-1: the company's), direction and day range.
CREATE TABLE IF NOT EXISTS thgbaseprice (
  l_serial_no          INTEGER PRIMARY KEY,
  l_fund_id            INTEGER NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  l_begin_day          INTEGER NOT NULL,
  l_end_day            INTEGER NOT NULL,
  en_base_price        NUMBER(12,6) NOT NULL,
  c_control_type       CHAR(1)                 -- 1 (or empty): warn, other: refuse
);

CREATE TABLE IF NOT EXISTS TWARRANTINFO (
  vc_inter_code     VARCHAR2(16) PRIMARY KEY,
  vc_execute_code   VARCHAR2(16) NOT NULL,     -- report code of the exercise order
  c_market_no       CHAR(1) NOT NULL,
  en_warrant_price  NUMBER(18,4) DEFAULT 0,    -- exercise price
  en_warrant_ratio  NUMBER(18,6) DEFAULT 1     -- underlying shares per warrant
);

-- Rights of an operator on a fund (layer 1) or an asset unit (layer 2); "2" in vc_rights trades.
-- An operator's rights on a fund (layer '1'), an asset unit ('2', with its fund) or a
-- combination ('3', with its fund and unit): '1' query, '2' operate.
CREATE TABLE IF NOT EXISTS topfundright (
  l_operator_no  INTEGER NOT NULL,
  c_layer        CHAR(1) NOT NULL,
  l_fund_id      INTEGER NOT NULL,
  l_asset_id     INTEGER NOT NULL DEFAULT 0,
  l_combi_id     INTEGER NOT NULL DEFAULT 0,
  vc_rights      VARCHAR2(32) DEFAULT '',
  PRIMARY KEY (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id)
);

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
  c_status           CHAR(1) DEFAULT '1',
  c_market_order_flag CHAR(1) DEFAULT '1',
  en_pre_settlement_price NUMBER(18,4) DEFAULT 0,
  en_ref_price NUMBER(18,4) DEFAULT 0,
  l_buy_unit INTEGER DEFAULT 1,
  l_sell_unit INTEGER DEFAULT 1
);

CREATE TABLE IF NOT EXISTS tfuturekind (
  c_market_no   CHAR(1) NOT NULL,
  vc_kind_code  VARCHAR2(8) NOT NULL,
  vc_kind_name  VARCHAR2(64) NOT NULL,
  en_multiple   NUMBER(18,4) DEFAULT 1,
  c_status      CHAR(1) DEFAULT '1',
  l_kind_no     INTEGER DEFAULT 0,
  -- 0: no maximum
  l_market_buy_max INTEGER DEFAULT 0,
  l_market_sell_max INTEGER DEFAULT 0,
  l_limit_buy_max INTEGER DEFAULT 0,
  l_limit_sell_max INTEGER DEFAULT 0,
  PRIMARY KEY (c_market_no, vc_kind_code)
);

CREATE TABLE IF NOT EXISTS tbrokerchannel (
  l_serial_no      INTEGER PRIMARY KEY,
  vc_channel_name  VARCHAR2(64) NOT NULL,
  c_distribution   CHAR(1) DEFAULT '0',   -- 1: the channel limits the directions
  vc_entrusts      VARCHAR2(64) DEFAULT ''
);

-- Which entrust directions each market offers per security type and business class, the
-- price types of a direction, and the exchange seats the shareholder accounts trade through.
CREATE TABLE IF NOT EXISTS tmarketdirection (
  c_market_no          CHAR(1) NOT NULL,
  c_stock_type         VARCHAR2(4) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  vc_busin_class       VARCHAR2(4) DEFAULT '',
  l_order              INTEGER DEFAULT 0,
  PRIMARY KEY (c_market_no, c_stock_type, c_entrust_direction)
);

CREATE TABLE IF NOT EXISTS tentrustpricetype (
  c_market_no          CHAR(1) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  c_price_type         VARCHAR2(4) NOT NULL,
  vc_price_type_name   VARCHAR2(32) NOT NULL,
  PRIMARY KEY (c_market_no, c_entrust_direction, c_price_type)
);

CREATE TABLE IF NOT EXISTS ttradeseat (
  vc_seat_id    VARCHAR2(16) NOT NULL,
  c_market_no   CHAR(1) NOT NULL,
  vc_seat_name  VARCHAR2(64) NOT NULL,
  c_status      CHAR(1) DEFAULT '1',
  PRIMARY KEY (vc_seat_id, c_market_no)
);

-- Per-operator settings the client keeps in the back office.
CREATE TABLE IF NOT EXISTS toperconfigure (
  l_operator_no  INTEGER NOT NULL,
  vc_section     VARCHAR2(64) NOT NULL,
  vc_key         VARCHAR2(64) NOT NULL,
  vc_value       VARCHAR2(2000) DEFAULT '',
  PRIMARY KEY (l_operator_no, vc_section, vc_key)
);

CREATE TABLE IF NOT EXISTS ttradetype (
  c_trade_type        VARCHAR2(4) PRIMARY KEY,
  vc_trade_type_name  VARCHAR2(32) NOT NULL,
  c_status            CHAR(1) DEFAULT '1'
);

-- Price steps by market, security type and price band (an end price of 0: no upper bound).
CREATE TABLE IF NOT EXISTS tpriceinterval (
  c_market_no     CHAR(1) NOT NULL,
  c_stock_type    VARCHAR2(4) NOT NULL,
  en_begin_price  NUMBER(18,4) NOT NULL,
  en_end_price    NUMBER(18,4) DEFAULT 0,
  en_price_step   NUMBER(18,4) NOT NULL,
  PRIMARY KEY (c_market_no, c_stock_type, en_begin_price)
);

-- Standard-bond conversion ratios of pledged-repo collateral, by bond and start date.
CREATE TABLE IF NOT EXISTS thgratio (
  vc_inter_code  VARCHAR2(16) NOT NULL,
  l_begin_date   INTEGER NOT NULL,
  en_ratio       NUMBER(12,6) NOT NULL,
  PRIMARY KEY (vc_inter_code, l_begin_date)
);

-- The business-deal configuration the business helpers read (operator settings,
-- toperconfigure, come with the reference cache tables).
CREATE TABLE IF NOT EXISTS tbusinessdealconfig (
  vc_business    VARCHAR2(32) NOT NULL,   -- business (entrust direction or business class)
  c_market_no    CHAR(1) NOT NULL,
  c_deal_kind    CHAR(1) NOT NULL,
  c_flag1        CHAR(1) DEFAULT '0',
  c_flag2        CHAR(1) DEFAULT '0',
  -- When the holding of a deal settles: both '0' on the day of the deal.
  c_asset_settle_point CHAR(1) DEFAULT '0',
  c_asset_settle_date  CHAR(1) DEFAULT '0',
  PRIMARY KEY (vc_business, c_market_no, c_deal_kind)
);

-- Business flags the back office books its flows under.
CREATE TABLE IF NOT EXISTS tbusinflag (
  l_busin_flag   INTEGER PRIMARY KEY,
  vc_busin_name  VARCHAR2(64) NOT NULL,
  c_status       CHAR(1) DEFAULT '1'
);

-- Counterparties of off-exchange and interbank deals.
CREATE TABLE IF NOT EXISTS ttraderival (
  l_rival_id     INTEGER PRIMARY KEY,
  vc_rival_code  VARCHAR2(32) NOT NULL,
  vc_rival_name  VARCHAR2(128) NOT NULL,
  c_rival_type   CHAR(1) DEFAULT '9',
  c_status       CHAR(1) DEFAULT '1',
  l_combi_id INTEGER DEFAULT 0,
  C_CHINABOND_DVP CHAR(1) DEFAULT '0',
  C_SHCLEARING_DVP CHAR(1) DEFAULT '0'
);

-- Funds the desk invests in: manager, kind and latest unit net value.
CREATE TABLE IF NOT EXISTS tinvestfundinfo (
  vc_inter_code    VARCHAR2(16) PRIMARY KEY,
  vc_fund_name     VARCHAR2(64) NOT NULL,
  vc_fund_company  VARCHAR2(128) DEFAULT '',
  c_fund_type      CHAR(1) DEFAULT '1',
  en_nav           NUMBER(18,4) DEFAULT 0,
  l_nav_date       INTEGER DEFAULT 0
);

-- Settings of the off-exchange desk.
CREATE TABLE IF NOT EXISTS totcdeskconfig (
  vc_config_key    VARCHAR2(64) PRIMARY KEY,
  vc_config_value  VARCHAR2(2000) DEFAULT '',
  vc_remark        VARCHAR2(256) DEFAULT '',
  l_busin_flag INTEGER,
  c_market_no CHAR(1),
  c_busin_class CHAR(1),
  -- 0: a shortfall only warns
  c_judge_available CHAR(1),
  c_execute_type CHAR(1)
);

-- Corporate actions of a security's scrip code ("433": one the instruction forms ask about).
CREATE TABLE IF NOT EXISTS tcorpactioninfo (
  l_serial_no        INTEGER PRIMARY KEY,
  vc_scrip_code      VARCHAR2(16) NOT NULL,
  vc_business_type   VARCHAR2(8) NOT NULL,
  c_valid_flag       CHAR(1) DEFAULT '1',
  c_check_status     CHAR(1) DEFAULT '1',
  l_begin_date       INTEGER DEFAULT 0,
  l_end_date         INTEGER DEFAULT 0,
  vc_remarks         VARCHAR2(256),
  -- dividend per share, bonus shares per share and the ex-right day
  en_dividend_price  NUMBER(18,6) DEFAULT 0,
  en_stock_rate      NUMBER(18,6) DEFAULT 0,
  l_ex_date          INTEGER DEFAULT 0,
  -- As the maintenance window keeps them: each row named by its business group, its number in
  -- the group and its version (l_modify_no, raised by every change). Flags: c_deal_flag "0" not
  -- processed, "1" being processed, "2" processed; c_status_flag "0" unchanged, "1" new, "2"
  -- newly invalid, "3" updated.
  l_corpaction_group_no INTEGER DEFAULT 0,
  l_intergroup_no INTEGER DEFAULT 0,
  l_corpaction_no INTEGER DEFAULT 0,
  c_market_no CHAR(1) DEFAULT '',
  vc_inter_code VARCHAR2(16) DEFAULT '',
  c_manvol_flag CHAR(1) DEFAULT '0',
  c_default_chosen CHAR(1) DEFAULT '0',
  l_deal_date INTEGER DEFAULT 0,
  en_issue_price NUMBER(18,8) DEFAULT 0,
  en_split_rate NUMBER(18,8) DEFAULT 0,
  vc_currency VARCHAR2(3) DEFAULT '',
  en_tax_price NUMBER(18,8) DEFAULT 0,
  en_tax_rate NUMBER(18,8) DEFAULT 0,
  en_face_value NUMBER(18,8) DEFAULT 0,
  l_scripstart_date INTEGER DEFAULT 0,
  l_scripend_date INTEGER DEFAULT 0,
  vc_corpaction_notes VARCHAR2(4000) DEFAULT '',
  l_date INTEGER DEFAULT 0,
  l_lastupdate_date INTEGER DEFAULT 0,
  l_operator_no INTEGER DEFAULT 0,
  c_deal_flag CHAR(1) DEFAULT '0',
  c_source_flag CHAR(1) DEFAULT '1',
  c_status_flag CHAR(1) DEFAULT '1',
  l_modify_no INTEGER DEFAULT 1,
  l_record_date INTEGER DEFAULT 0,
  l_announcement_date INTEGER DEFAULT 0,
  c_execute_flag CHAR(1) DEFAULT ''
);

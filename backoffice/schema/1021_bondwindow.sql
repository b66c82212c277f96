-- The bond window "现券买卖": what its bond panel reads of an interbank bond beyond the
-- exchange columns (ratings, options and puts, interest kinds and steps, issue data), the
-- issuers' ratings, the counterparties' traders and bank accounts, and the instruction
-- interfaces a security type may be entered through.
ALTER TABLE tbondproperty ADD COLUMN c_basic_rate_type CHAR(1) DEFAULT '';
ALTER TABLE tbondproperty ADD COLUMN en_basic_rate NUMBER(12,6) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN vc_mixed_type VARCHAR2(8) DEFAULT '';
ALTER TABLE tbondproperty ADD COLUMN l_publish_date INTEGER DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN l_market_date INTEGER DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_publish_price NUMBER(18,4) DEFAULT 100;
ALTER TABLE tbondproperty ADD COLUMN en_exist_limite NUMBER(12,6) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN c_interest_type CHAR(1) DEFAULT '1';
ALTER TABLE tbondproperty ADD COLUMN en_next_bond_interest NUMBER(18,12) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN vc_appraise_organ VARCHAR2(64) DEFAULT '';
ALTER TABLE tbondproperty ADD COLUMN c_publisher_operation_type CHAR(2) DEFAULT '0';
ALTER TABLE tbondproperty ADD COLUMN l_publisher_operation_date INTEGER DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_publisher_operation_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN c_investor_operation_type CHAR(2) DEFAULT '0';
ALTER TABLE tbondproperty ADD COLUMN l_investor_operation_date INTEGER DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_investor_operation_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN l_zqhs_begindate INTEGER DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN l_zqhs_enddate INTEGER DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_yesterday_change_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_bp_ceiling NUMBER(12,4) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_bp_floor NUMBER(12,4) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN c_basic_rate_type CHAR(1) DEFAULT '';
ALTER TABLE thisbondproperty ADD COLUMN en_basic_rate NUMBER(12,6) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN vc_mixed_type VARCHAR2(8) DEFAULT '';
ALTER TABLE thisbondproperty ADD COLUMN l_publish_date INTEGER DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN l_market_date INTEGER DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN en_publish_price NUMBER(18,4) DEFAULT 100;
ALTER TABLE thisbondproperty ADD COLUMN en_exist_limite NUMBER(12,6) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN c_interest_type CHAR(1) DEFAULT '1';
ALTER TABLE thisbondproperty ADD COLUMN en_next_bond_interest NUMBER(18,12) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN vc_appraise_organ VARCHAR2(64) DEFAULT '';
ALTER TABLE thisbondproperty ADD COLUMN c_publisher_operation_type CHAR(2) DEFAULT '0';
ALTER TABLE thisbondproperty ADD COLUMN l_publisher_operation_date INTEGER DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN en_publisher_operation_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN c_investor_operation_type CHAR(2) DEFAULT '0';
ALTER TABLE thisbondproperty ADD COLUMN l_investor_operation_date INTEGER DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN en_investor_operation_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN l_zqhs_begindate INTEGER DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN l_zqhs_enddate INTEGER DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN en_yesterday_change_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN en_bp_ceiling NUMBER(12,4) DEFAULT 0;
ALTER TABLE thisbondproperty ADD COLUMN en_bp_floor NUMBER(12,4) DEFAULT 0;

-- An issuer's own ratings (dictionary 110001 inside, 110000 the others) and who gave them.
ALTER TABLE tissuer ADD COLUMN c_publisher_appraise VARCHAR2(8) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN c_publisher_outer_appraise VARCHAR2(8) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN c_publisher_mix_appraise VARCHAR2(8) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_publisher_appraise_organ VARCHAR2(64) DEFAULT '';

-- "5" the interbank bond instruction, "6" the pledged repo instruction, and so on.
ALTER TABLE tstocktype ADD COLUMN vc_instr_interfaces VARCHAR2(32) DEFAULT '';

-- The coupon of a floating bond (interest type '2') from each reset date on.
CREATE TABLE IF NOT EXISTS tbondrate (
  vc_inter_code      VARCHAR2(16) NOT NULL,
  l_rate_begin_date  INTEGER NOT NULL,
  en_year_rate       NUMBER(12,6) DEFAULT 0,
  PRIMARY KEY (vc_inter_code, l_rate_begin_date)
);

-- The dealers of a counterparty.
CREATE TABLE IF NOT EXISTS trivaltrader (
  vc_trader_id    VARCHAR2(32) PRIMARY KEY,
  l_rival_id      INTEGER NOT NULL,
  vc_trader_name  VARCHAR2(64) NOT NULL,
  vc_telephone    VARCHAR2(32) DEFAULT ''
);

-- Bank accounts of counterparties (vc_id the owner), "2" the interbank business; sub type '2'
-- a DVP account at custodian c_trustee.
CREATE TABLE IF NOT EXISTS tbankaccount (
  l_serial_no      INTEGER PRIMARY KEY,
  vc_id            VARCHAR2(32) NOT NULL,
  vc_account_name  VARCHAR2(128) DEFAULT '',
  vc_bank_name     VARCHAR2(128) DEFAULT '',
  vc_account       VARCHAR2(64) DEFAULT '',
  vc_provincecode  VARCHAR2(8) DEFAULT '',
  vc_city          VARCHAR2(16) DEFAULT '',
  vc_pay_no        VARCHAR2(32) DEFAULT '',
  vc_intrabank_no  VARCHAR2(32) DEFAULT '',
  c_busin_class    CHAR(1) DEFAULT '2',
  vc_sub_type      CHAR(1) DEFAULT '1',
  c_trustee        CHAR(1) DEFAULT ''
);

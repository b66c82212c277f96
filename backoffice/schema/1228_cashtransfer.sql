-- Cash-transfer commands: what the builder reads of a pending settlement, its purpose
-- templates, the fax template paths, the bank accounts, the deposit instructions and their
-- receipts, the custodian contacts; a station marks its own settlements transferred.
CREATE TABLE IF NOT EXISTS tcashpurpose (
  l_serial_no         INTEGER PRIMARY KEY,
  l_busin_flag        INTEGER DEFAULT 0,
  c_busin_class       CHAR(1) DEFAULT '!',
  c_entrust_direction CHAR(1) DEFAULT '!',
  vc_inter_code       VARCHAR2(16) DEFAULT '!',
  c_dvp               CHAR(1) DEFAULT '!',
  vc_purpose          VARCHAR2(256) DEFAULT ''
);

CREATE TABLE IF NOT EXISTS tinterfacepath (
  c_interface_type    CHAR(1) NOT NULL,
  c_interface_subtype CHAR(1) NOT NULL,
  vc_path             VARCHAR2(256) DEFAULT '',
  PRIMARY KEY (c_interface_type, c_interface_subtype)
);

ALTER TABLE tselfbankaccount ADD COLUMN c_status CHAR(1) DEFAULT '1';
ALTER TABLE tselfbankaccount ADD COLUMN c_account_type CHAR(1) DEFAULT '1';
ALTER TABLE tselfbankaccount ADD COLUMN c_account_manage_type CHAR(1) DEFAULT '0';
ALTER TABLE tselfbankaccount ADD COLUMN vc_bank_no VARCHAR2(16) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_bank_account VARCHAR2(64) GENERATED ALWAYS AS (vc_account) VIRTUAL;
ALTER TABLE tselfbankaccount ADD COLUMN vc_intrabank_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_provincecode VARCHAR2(16) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_cityno VARCHAR2(16) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_pay_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_margin_account VARCHAR2(64) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN c_actual_account CHAR(1) DEFAULT '1';
ALTER TABLE tselfbankaccount ADD COLUMN vc_bank_linkman VARCHAR2(32) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_bank_phone VARCHAR2(32) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_bank_fax VARCHAR2(32) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_fund_ids VARCHAR2(256) DEFAULT '';
ALTER TABLE tselfbankaccount ADD COLUMN vc_asset_ids VARCHAR2(256) DEFAULT '';

CREATE TABLE IF NOT EXISTS tinstructiondepositdetail (
  l_date                 INTEGER NOT NULL,
  l_daily_instruction_no INTEGER NOT NULL,
  l_index_daily_modify   INTEGER NOT NULL,
  l_confirm_no           INTEGER DEFAULT 0,
  l_deposit_confirm_no   INTEGER DEFAULT 0,
  l_interest_start_date  INTEGER DEFAULT 0,
  c_auto_redeposit       CHAR(1) DEFAULT '0',
  c_interest_deposit     CHAR(1) DEFAULT '0',
  c_advance_limit_flag   CHAR(1) DEFAULT '0',
  l_draw_date            INTEGER DEFAULT 0,
  l_notify_date          INTEGER DEFAULT 0,
  l_limit_time           INTEGER DEFAULT 0,
  c_limit_unit           CHAR(1) DEFAULT '',
  en_rate                NUMBER(12,6) DEFAULT 0,
  vc_inter_no            VARCHAR2(32) DEFAULT '',
  c_draw_type            CHAR(1) DEFAULT '',
  l_bank                 INTEGER DEFAULT 0,
  vc_bank_account        VARCHAR2(64) DEFAULT '',
  vc_account_name        VARCHAR2(128) DEFAULT '',
  PRIMARY KEY (l_date, l_daily_instruction_no, l_index_daily_modify)
);

CREATE TABLE IF NOT EXISTS tdepositreceipt (
  l_confirm_no         INTEGER NOT NULL,
  l_deposit_confirm_no INTEGER NOT NULL,
  c_rate_type          CHAR(1) DEFAULT '',
  en_rate              NUMBER(12,6) DEFAULT 0,
  PRIMARY KEY (l_confirm_no, l_deposit_confirm_no)
);

CREATE TABLE IF NOT EXISTS tdepositcontract (
  vc_inter_no  VARCHAR2(32) PRIMARY KEY,
  c_rate_type  CHAR(1) DEFAULT ''
);

ALTER TABLE tasset ADD COLUMN c_trust CHAR(1) DEFAULT '0';
ALTER TABLE tasset ADD COLUMN vc_bank_linkman VARCHAR2(32) DEFAULT '';
ALTER TABLE tasset ADD COLUMN vc_bank_phone VARCHAR2(32) DEFAULT '';
ALTER TABLE tasset ADD COLUMN vc_bank_fax VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN vc_bank_linkman VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN vc_bank_phone VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN vc_bank_fax VARCHAR2(32) DEFAULT '';
ALTER TABLE tstockholder ADD COLUMN vc_bind_seat VARCHAR2(20) DEFAULT '';
ALTER TABLE tinstructionapprove ADD COLUMN l_risk_no INTEGER DEFAULT 0;
ALTER TABLE thisinstructionapprove ADD COLUMN l_risk_no INTEGER DEFAULT 0;

-- Every column of a pending settlement the transfer query reads.
ALTER TABLE tpendsettle ADD COLUMN vc_stockholder_id VARCHAR2(20) DEFAULT '';
ALTER TABLE tpendsettle ADD COLUMN vc_bind_seat VARCHAR2(20) DEFAULT '';
ALTER TABLE tpendsettle ADD COLUMN c_invest_type CHAR(1) DEFAULT '1';
ALTER TABLE tpendsettle ADD COLUMN c_stock_type CHAR(1) DEFAULT '';
ALTER TABLE tpendsettle ADD COLUMN vc_inter_code VARCHAR2(16) DEFAULT '';
ALTER TABLE tpendsettle ADD COLUMN l_settle_date INTEGER DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN c_clear_speed CHAR(1) DEFAULT '0';
ALTER TABLE tpendsettle ADD COLUMN l_settle_amount NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_net_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_full_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_total NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_jy NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_yh NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_gh NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_yj NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_js NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_zg NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_other NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_js2 NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_fee_jg NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_hg_interest NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_risk_fund NUMBER(18,2) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN en_price NUMBER(18,6) DEFAULT 0;
ALTER TABLE tpendsettle ADD COLUMN c_settle_type CHAR(1) DEFAULT '1';
ALTER TABLE tpendsettle ADD COLUMN c_stocksettle_flag CHAR(1) DEFAULT '0';
ALTER TABLE tpendsettle ADD COLUMN l_trade_rival_no INTEGER DEFAULT 0;

-- A station sends a settlement once, on a fund it holds right "2" on, c_cash_status only: it
-- takes one still to send ('1', '4') as being sent ('3'), and a taken one becomes sent ('2')
-- or, refused by the fund-transfer library, to send again ('4'). A sent one stays sent; one
-- being sent is never taken twice.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tpendsettle', 'U', '', '', '', 'c_cash_status');

CREATE TRIGGER IF NOT EXISTS trg_tpendsettle_station_cash BEFORE UPDATE OF c_cash_status ON tpendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.c_cash_status IS OLD.c_cash_status AND NEW.c_cash_status IS NOT '3')
    OR ((NEW.c_cash_status = '3' AND OLD.c_cash_status IN ('1', '4'))
     OR (NEW.c_cash_status IN ('2', '4') AND OLD.c_cash_status = '3')) AND EXISTS (
      SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.l_fund_id = OLD.l_fund_id
        AND instr(r.vc_rights, '2') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能将本人有权限账户的待划款记录标记为已生成)');
END;

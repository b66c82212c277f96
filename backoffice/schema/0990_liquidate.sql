-- Day-end liquidation: each account's ten step flags, the brokers and the account's link to
-- its broker's counter, the clearing results, and the cash and positions the broker's counter
-- reports. Step flags: "0" not done, "1" done, "2" failed.
CREATE TABLE IF NOT EXISTS tclearaccountstatus (
  l_fund_id            INTEGER PRIMARY KEY,
  l_date               INTEGER NOT NULL,
  l_liquidate_date     INTEGER NOT NULL,
  c_tradedata_status   CHAR(1) DEFAULT '0',
  c_liquiddata_status  CHAR(1) DEFAULT '0',
  c_assetdata_status   CHAR(1) DEFAULT '0',
  c_datadeal_status    CHAR(1) DEFAULT '0',
  c_clearing_status    CHAR(1) DEFAULT '0',
  c_settle_status      CHAR(1) DEFAULT '0',
  c_initial_status     CHAR(1) DEFAULT '0',
  c_clearasset_status  CHAR(1) DEFAULT '0',
  c_tradeasset_status  CHAR(1) DEFAULT '0',
  c_finish_status      CHAR(1) DEFAULT '0'
);

CREATE TABLE IF NOT EXISTS tbroker (
  vc_broker_no    VARCHAR2(16) PRIMARY KEY,
  vc_broker_name  VARCHAR2(64) NOT NULL
);

-- How the data-receiving agent reaches the account at its broker; the passwords are kept
-- enciphered and go out only to the back office's own agent.
CREATE TABLE IF NOT EXISTS tfundbroker (
  l_fund_id            INTEGER PRIMARY KEY,
  vc_broker_no         VARCHAR2(16) NOT NULL,
  l_securities_branch  INTEGER DEFAULT 0,
  vc_capital_account   VARCHAR2(20) DEFAULT '',
  vc_capital_password  VARCHAR2(32) DEFAULT '',
  vc_op_code           VARCHAR2(20) DEFAULT '',
  vc_op_password       VARCHAR2(32) DEFAULT '',
  c_broker_login_type  CHAR(1) DEFAULT '1'
);

-- Clearing results: cash per account and currency, the account's unbilled fees, positions.
CREATE TABLE IF NOT EXISTS tclearassetday (
  l_date              INTEGER NOT NULL,
  l_fund_id           INTEGER NOT NULL,
  vc_currency_no      VARCHAR2(3) NOT NULL DEFAULT 'CNY',
  en_current_balance  NUMBER(18,2) DEFAULT 0,
  en_total_fee_qt     NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_fund_id, vc_currency_no)
);

CREATE TABLE IF NOT EXISTS tclearfundasset (
  l_date           INTEGER NOT NULL,
  l_fund_id        INTEGER PRIMARY KEY,
  en_fund_asset    NUMBER(18,2) DEFAULT 0,
  en_total_fee_qt  NUMBER(18,2) DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tclearstock (
  l_date            INTEGER NOT NULL,
  l_fund_id         INTEGER NOT NULL,
  vc_inter_code     VARCHAR2(16) NOT NULL,
  l_current_amount  NUMBER(18,4) DEFAULT 0,
  en_last_price     NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_fund_id, vc_inter_code)
);

-- What the broker's counter reports, as the data-receiving agent brought it.
CREATE TABLE IF NOT EXISTS tbrokercash (
  l_date           INTEGER NOT NULL,
  l_fund_id        INTEGER NOT NULL,
  vc_currency_no   VARCHAR2(3) NOT NULL DEFAULT 'CNY',
  en_current_cash  NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_fund_id, vc_currency_no)
);

CREATE TABLE IF NOT EXISTS tbrokerstock (
  l_date             INTEGER NOT NULL,
  l_fund_id          INTEGER NOT NULL,
  vc_inter_code      VARCHAR2(16) NOT NULL,
  vc_stockholder_id  VARCHAR2(10) DEFAULT '',
  vc_bind_seat       VARCHAR2(6) DEFAULT '',
  l_current_amount   NUMBER(18,4) DEFAULT 0,
  l_enable_amount    NUMBER(18,4) DEFAULT 0,
  en_last_price      NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_fund_id, vc_inter_code)
);

-- The flow window marks the steps its services answered for (menu 8101); the check window
-- clears unbilled fees (menu 8102). Everything else here is written by the services.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tclearaccountstatus', 'U', '8101', '1', '',
   'c_tradedata_status,c_liquiddata_status,c_assetdata_status,c_datadeal_status,c_clearing_status,c_settle_status,c_initial_status,c_clearasset_status,c_tradeasset_status,c_finish_status'),
  ('tclearassetday', 'U', '8102', '1', '', 'en_total_fee_qt'),
  ('tclearfundasset', 'U', '8102', '1', '', 'en_total_fee_qt');

-- A station marks an account finished only when its steps are done as the step services left
-- them; the flags the same statement writes do not count.
CREATE TRIGGER IF NOT EXISTS trg_tclearaccountstatus_station_finish BEFORE UPDATE OF c_finish_status ON tclearaccountstatus
  WHEN sf_session_operator() <> -1 AND NEW.c_finish_status = '1' AND OLD.c_finish_status IS NOT '1'
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (账户的清算步骤尚未全部完成,不能置为清算完成)')
   WHERE OLD.c_tradedata_status IS NOT '1' OR OLD.c_liquiddata_status IS NOT '1' OR OLD.c_datadeal_status IS NOT '1'
      OR OLD.c_clearing_status IS NOT '1' OR OLD.c_settle_status IS NOT '1' OR OLD.c_initial_status IS NOT '1';
END;

-- The check window clears unbilled fees; a station never raises them or makes them negative.
CREATE TRIGGER IF NOT EXISTS trg_tclearassetday_station_fee BEFORE UPDATE OF en_total_fee_qt ON tclearassetday
  WHEN sf_session_operator() <> -1 AND (NEW.en_total_fee_qt IS NULL OR typeof(NEW.en_total_fee_qt) NOT IN ('integer', 'real')
    OR NEW.en_total_fee_qt < 0 OR NEW.en_total_fee_qt > max(coalesce(OLD.en_total_fee_qt, 0), 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-02290: check constraint violated (未结费用只能清零或调低,不能为负)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tclearfundasset_station_fee BEFORE UPDATE OF en_total_fee_qt ON tclearfundasset
  WHEN sf_session_operator() <> -1 AND (NEW.en_total_fee_qt IS NULL OR typeof(NEW.en_total_fee_qt) NOT IN ('integer', 'real')
    OR NEW.en_total_fee_qt < 0 OR NEW.en_total_fee_qt > max(coalesce(OLD.en_total_fee_qt, 0), 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-02290: check constraint violated (未结费用只能清零或调低,不能为负)');
END;

-- The company's close-out settings for its loan units: the alert and close-out condition and
-- the trading strategy the close-out orders follow. One row of each per company is its default.
CREATE TABLE IF NOT EXISTS tmonitorcondition (
  l_serial_no         INTEGER PRIMARY KEY,
  l_company_no        INTEGER NOT NULL,
  l_fund_id           INTEGER DEFAULT -1,
  l_asset_id          INTEGER DEFAULT -1,
  c_default_flag      CHAR(1) DEFAULT '0',
  c_warn_enable       CHAR(1) DEFAULT '0',
  c_send_warnmsg      CHAR(1) DEFAULT '0',
  l_warnmsg_interval  INTEGER DEFAULT 1,
  c_stop_enable       CHAR(1) DEFAULT '0',
  c_send_stopmsg      CHAR(1) DEFAULT '0',
  c_freeze_right      CHAR(1) DEFAULT '0',
  c_forced_time       CHAR(1) DEFAULT '0',
  l_forced_time       INTEGER DEFAULT 0,
  l_forced_time_end   INTEGER DEFAULT 0,
  c_freeze_beyond_max CHAR(1) DEFAULT '0',
  c_limit_oper        CHAR(1) DEFAULT '0'
);
CREATE TABLE IF NOT EXISTS tstrategytradeing (
  l_strategy_serialno INTEGER PRIMARY KEY,
  l_company_no        INTEGER NOT NULL,
  l_fund_id           INTEGER DEFAULT -1,
  l_asset_id          INTEGER DEFAULT -1,
  l_trade_operator    INTEGER NOT NULL,
  vc_permit_market    VARCHAR2(32) DEFAULT '',
  l_future_kindno     INTEGER DEFAULT -1,
  c_buy_price         CHAR(1) DEFAULT '1',
  en_buy_float        NUMBER(10,0) DEFAULT 0,
  c_sale_price        CHAR(1) DEFAULT '1',
  en_sale_float       NUMBER(10,0) DEFAULT 0,
  en_valid_time       NUMBER(10,0) DEFAULT 5,
  l_max_amount        INTEGER DEFAULT 0,
  c_default_strategy  CHAR(1) DEFAULT '0',
  vc_memo             VARCHAR2(255) DEFAULT ''
);

-- The futures opening limit of a loan unit's main trader ("1": the close-out management has
-- limited his opening).
ALTER TABLE toperator ADD COLUMN c_future_opright CHAR(1) DEFAULT '0';

-- Right "2" of a loan unit's main trader is taken and given back by holders of menus 6050 to 6052
-- (the margin-loan monitors) and by holders of right "2" of menu 9056 (the close-out management), on
-- the loan units of their own company only.
DROP TRIGGER IF EXISTS trg_topfundright_station_loan;
CREATE TRIGGER IF NOT EXISTS trg_topfundright_station_loan BEFORE UPDATE OF vc_rights ON topfundright
  WHEN sf_session_operator() <> -1 AND NOT (
    OLD.l_operator_no <> sf_session_operator()
    AND EXISTS (SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator()
                   AND (m.vc_menu_no IN ('6050', '6051', '6052') OR (m.vc_menu_no = '9056' AND instr(m.vc_menu_rights, '2') > 0)))
    AND EXISTS (SELECT 1 FROM tloansubaccount s, tloanborrower b, toperator o
                 WHERE s.l_asset_id = OLD.l_asset_id AND s.l_trade_operatorno = OLD.l_operator_no
                   AND b.l_borrower_id = s.l_borrower_id AND o.l_operator_no = sf_session_operator()
                   AND o.l_company_no = b.l_company_no)
    AND (NEW.vc_rights IS replace(OLD.vc_rights, '2', '')
         OR (instr(coalesce(OLD.vc_rights, ''), '2') = 0 AND NEW.vc_rights IS coalesce(OLD.vc_rights, '') || '2')))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;

-- The futures opening limit of another operator who trades a loan unit of the holder's
-- company: '0' or '1', by holders of right "2" of menu 9056.
CREATE TRIGGER IF NOT EXISTS trg_toperator_station_future_opright BEFORE UPDATE OF c_future_opright ON toperator
  WHEN sf_session_operator() <> -1 AND NOT (
    NEW.c_future_opright IN ('0', '1') AND OLD.l_operator_no <> sf_session_operator()
    AND EXISTS (SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator() AND m.vc_menu_no = '9056'
                   AND instr(m.vc_menu_rights, '2') > 0)
    AND EXISTS (SELECT 1 FROM tloansubaccount s, tloanborrower b, toperator o
                 WHERE s.l_trade_operatorno = OLD.l_operator_no AND b.l_borrower_id = s.l_borrower_id
                   AND o.l_operator_no = sf_session_operator() AND o.l_company_no = b.l_company_no))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;

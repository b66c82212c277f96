-- What the margin-loan monitors (menus 6050 to 6052) change of the loan units' trade operators: right
-- "2" of their unit rights, each change journalled in TCHECKOPFUNDRIGHT; their buy limit
-- (toperator.c_stock_opright, "1" limited: the order book refuses their buys); the handled flag
-- of the borrowers (svr_updatedealflag). The query gate takes these writes from holders of the
-- menu only, on their own company's loan units, and the triggers below keep them to exactly
-- that.
ALTER TABLE toperator ADD COLUMN c_stock_opright CHAR(1) DEFAULT '0';

CREATE TABLE IF NOT EXISTS tcheckopfundright (
  l_input_no        INTEGER PRIMARY KEY,
  l_company_no      INTEGER,
  vc_rights         VARCHAR2(32) DEFAULT '',
  l_basecombi_id    INTEGER DEFAULT -1,
  l_asset_id        INTEGER,
  c_layer           CHAR(1),
  l_operator_no     INTEGER,
  l_input_date      INTEGER,
  l_input_time      INTEGER,
  l_check_date      INTEGER,
  l_check_time      INTEGER,
  l_check_datetime  INTEGER,
  l_input_operator  INTEGER,
  l_check_operator  INTEGER,
  c_input_flag      CHAR(1),
  c_check_flag      CHAR(1),
  vc_input_reason   VARCHAR2(256) DEFAULT '',
  l_role_id         INTEGER DEFAULT -1,
  l_fund_id         INTEGER
);

-- Holders of menu 6050 change right "2" of another operator on a loan unit of their company
-- when he trades it: taken away, or given back to rights that lack it. Nothing else.
CREATE TRIGGER IF NOT EXISTS trg_topfundright_station_loan BEFORE UPDATE OF vc_rights ON topfundright
  WHEN sf_session_operator() <> -1 AND NOT (
    OLD.l_operator_no <> sf_session_operator()
    AND EXISTS (SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator() AND m.vc_menu_no = '6050')
    AND EXISTS (SELECT 1 FROM tloansubaccount s, tloanborrower b, toperator o
                 WHERE s.l_asset_id = OLD.l_asset_id AND s.l_trade_operatorno = OLD.l_operator_no
                   AND b.l_borrower_id = s.l_borrower_id AND o.l_operator_no = sf_session_operator()
                   AND o.l_company_no = b.l_company_no)
    AND (NEW.vc_rights IS replace(OLD.vc_rights, '2', '')
         OR (instr(coalesce(OLD.vc_rights, ''), '2') = 0 AND NEW.vc_rights IS coalesce(OLD.vc_rights, '') || '2')))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;

-- The buy limit of another operator who trades a loan unit of the holder's company: '0' or '1',
-- by a holder of any of the three monitors (6050 to 6052).
CREATE TRIGGER IF NOT EXISTS trg_toperator_station_stock_opright BEFORE UPDATE OF c_stock_opright ON toperator
  WHEN sf_session_operator() <> -1 AND NOT (
    NEW.c_stock_opright IN ('0', '1') AND OLD.l_operator_no <> sf_session_operator()
    AND EXISTS (SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator() AND m.vc_menu_no IN ('6050', '6051', '6052'))
    AND EXISTS (SELECT 1 FROM tloansubaccount s, tloanborrower b, toperator o
                 WHERE s.l_trade_operatorno = OLD.l_operator_no AND b.l_borrower_id = s.l_borrower_id
                   AND o.l_operator_no = sf_session_operator() AND o.l_company_no = b.l_company_no))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;

-- A journal row is the holder's own, made and passed by him, never changed afterwards; the first
-- monitor (6052) writes none.
CREATE TRIGGER IF NOT EXISTS trg_tcheckopfundright_station_insert BEFORE INSERT ON tcheckopfundright
  WHEN sf_session_operator() <> -1 AND NOT (
    NEW.l_input_operator IS sf_session_operator() AND NEW.l_check_operator IS sf_session_operator()
    AND EXISTS (SELECT 1 FROM topmenurights m WHERE m.l_operator_no = sf_session_operator() AND m.vc_menu_no IN ('6050', '6051')))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges');
END;

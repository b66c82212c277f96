-- Margin-loan monitoring: the borrowers of a company, the asset units lent to them (each traded
-- by one trade operator and watched against a warning and a stop line), the company's monitor
-- parameters and its close-out price rules. The monitor reads the units through the named
-- query LoanManageNewQuery_NewMore; parameters and rules are written by "svc_dboperate" only.

CREATE TABLE IF NOT EXISTS tloanborrower (
  l_borrower_id     INTEGER PRIMARY KEY,
  l_company_no      INTEGER NOT NULL,
  vc_borrower_name  VARCHAR2(128) NOT NULL,
  vc_phone          VARCHAR2(30) DEFAULT '',
  vc_comment        VARCHAR2(128) DEFAULT '',
  c_rate            CHAR(1) DEFAULT '',        -- credit rating, dictionary 110003
  c_deal_flag       CHAR(1) DEFAULT '0'        -- 1 handled by the risk desk
);

-- c_loan_status: 0 not bound, 1 bound, 3 closed (no longer watched). c_warn_type 1 loan ratio,
-- 2 margin ratio (lines compared with the assets less the loan), 3 both, 4 absolute lines.
-- c_stock_opright: 1 while the trade operator's buying on the unit is limited.
CREATE TABLE IF NOT EXISTS tloansubaccount (
  l_asset_id          INTEGER PRIMARY KEY,
  l_borrower_id       INTEGER NOT NULL,
  l_trade_operatorno  INTEGER NOT NULL,
  c_loan_status       CHAR(1) DEFAULT '1',
  en_cur_loan         NUMBER(18,2) DEFAULT 0,
  en_begin_asset      NUMBER(18,2) DEFAULT 0,
  c_warn_type         CHAR(1) DEFAULT '4',
  en_warning_value    NUMBER(18,2) DEFAULT 0,
  en_stop_value       NUMBER(18,2) DEFAULT 0,
  c_group_flag        CHAR(1) DEFAULT '0',
  c_stock_opright     CHAR(1) DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS idx_tloansubaccount_borrower ON tloansubaccount (l_borrower_id);

CREATE TABLE IF NOT EXISTS TLOANPARAMSET (
  l_company_no         INTEGER PRIMARY KEY,
  EN_STOCK_LOAN_RATIO  NUMBER(10,4) DEFAULT 1,
  L_INTERVAL           INTEGER DEFAULT 15,
  c_auto_refresh       CHAR(1) DEFAULT '0',
  C_AUTO_SENDMSG       CHAR(1) DEFAULT '0',
  C_AUTO_ENTRUST       CHAR(1) DEFAULT '0',
  C_CONFIRM_MSG        CHAR(1) DEFAULT '0',
  L_WARNMSG_INTERVAL   INTEGER DEFAULT 60,
  L_STOPMSG_INTERVAL   INTEGER DEFAULT 60,
  C_AUTO_REMOVE_RIGHT  CHAR(1) DEFAULT '0'
);

-- One close-out price rule per company, market, asset class and entrust direction.
CREATE TABLE IF NOT EXISTS tloanpriceset (
  L_COMPANY_NO         INTEGER NOT NULL,
  C_MARKET_NO          CHAR(1) NOT NULL,
  C_STOCK_TYPE         CHAR(1) DEFAULT '',
  C_ASSET_CLASS        CHAR(1) NOT NULL,
  C_ENTRUST_DIRECTION  CHAR(1) NOT NULL,
  C_PRICE_TYPE         CHAR(1) DEFAULT '',
  C_PRICE_TYPE2        CHAR(1) DEFAULT '1',
  EN_ENTRUST_PRICE     NUMBER(18,4) DEFAULT 0,
  L_OPERATOR_NO        INTEGER DEFAULT 0,
  PRIMARY KEY (L_COMPANY_NO, C_MARKET_NO, C_ASSET_CLASS, C_ENTRUST_DIRECTION)
);

-- The fields the monitor computes per unit come with the unit rows as typed zeros: the reply
-- types its columns by their declared types, and a computed ratio must arrive as a float.
CREATE TABLE IF NOT EXISTS tloanmonitorcalc (
  l_row                 INTEGER PRIMARY KEY,
  djzc                  NUMBER(18,2) DEFAULT 0,
  dcmptotalvalue        NUMBER(18,2) DEFAULT 0,
  en_warn_consult       NUMBER(18,2) DEFAULT 0,
  en_stop_consult       NUMBER(18,2) DEFAULT 0,
  c_op_status           CHAR(1) DEFAULT ' ',
  en_stock_ratio        NUMBER(18,6) DEFAULT 0,
  en_zyk                NUMBER(18,2) DEFAULT 0,
  en_rem_guarantee_fund NUMBER(18,2) DEFAULT 0,
  en_risk_ratio         NUMBER(18,6) DEFAULT 0,
  en_last_warningvalue  NUMBER(18,2) DEFAULT 0
);
INSERT OR IGNORE INTO tloanmonitorcalc (l_row) VALUES (1);

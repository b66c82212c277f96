-- The settlement desk ("交收管理", menu 2029): what its list reads of a pending settlement, its
-- instruction, the business configuration, the account and the unit, and the settlement lock
-- a settler puts on an instruction.

-- Pending settlements, today's and the history's alike.
ALTER TABLE tpendsettle ADD COLUMN c_asset_settle_flag CHAR(1) DEFAULT '0';
ALTER TABLE tpendsettle ADD COLUMN C_BUSIN_PRO_TYPE CHAR(1) DEFAULT '';
ALTER TABLE tpendsettle ADD COLUMN vc_remark VARCHAR2(256) DEFAULT '';
ALTER TABLE tpendsettle ADD COLUMN c_cash_enable_change_flag CHAR(1) DEFAULT '0';
ALTER TABLE tpendsettle ADD COLUMN l_paper_no INTEGER DEFAULT 0;
ALTER TABLE thispendsettle ADD COLUMN c_asset_settle_flag CHAR(1) DEFAULT '0';
ALTER TABLE thispendsettle ADD COLUMN C_BUSIN_PRO_TYPE CHAR(1) DEFAULT '';
ALTER TABLE thispendsettle ADD COLUMN vc_remark VARCHAR2(256) DEFAULT '';
ALTER TABLE thispendsettle ADD COLUMN c_cash_enable_change_flag CHAR(1) DEFAULT '0';
ALTER TABLE thispendsettle ADD COLUMN l_paper_no INTEGER DEFAULT 0;

-- The settler holding an instruction (0: nobody); the history keeps it too.
ALTER TABLE thisinstruction ADD COLUMN l_settle_lock_operator INTEGER DEFAULT 0;

-- Which business the desk settles and how: cash ('1'), securities ('1'), the business flags of
-- the settlement current and of a failed settlement, the settlement process.
ALTER TABLE totcdeskconfig ADD COLUMN c_cahsettle_flag CHAR(1) DEFAULT '0';
ALTER TABLE totcdeskconfig ADD COLUMN c_secrsettle_flag CHAR(1) DEFAULT '0';
ALTER TABLE totcdeskconfig ADD COLUMN l_settle_flag INTEGER DEFAULT 0;
ALTER TABLE totcdeskconfig ADD COLUMN l_settle_fail_flag INTEGER DEFAULT 0;
ALTER TABLE totcdeskconfig ADD COLUMN c_settle_process CHAR(1) DEFAULT '0';

-- Bank and custody of a unit and of an account.
ALTER TABLE tasset ADD COLUMN vc_bank_account VARCHAR2(32) DEFAULT '';
ALTER TABLE tasset ADD COLUMN vc_account_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tasset ADD COLUMN vc_bank_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tasset ADD COLUMN l_local_custodian INTEGER DEFAULT 0;
ALTER TABLE tfundinfo ADD COLUMN vc_trust_account VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN vc_account_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN vc_bank_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN l_local_custodian INTEGER DEFAULT 0;
ALTER TABLE tfundinfo ADD COLUMN c_tasettle_type CHAR(1) DEFAULT '0';

-- A business flag's process class (dictionary 10061; 'd' non-investment) and its caption.
ALTER TABLE tbusinflag ADD COLUMN c_busin_type CHAR(1) DEFAULT '';
-- The directions its currents carry: securities, capital, subject ('2' decrease).
ALTER TABLE tbusinflag ADD COLUMN c_stock_direction CHAR(1) DEFAULT '1';
ALTER TABLE tbusinflag ADD COLUMN c_capital_direction CHAR(1) DEFAULT '1';
ALTER TABLE tbusinflag ADD COLUMN c_subject_direction CHAR(1) DEFAULT '1';
ALTER TABLE tbusinflag ADD COLUMN vc_busin_caption VARCHAR2(64) GENERATED ALWAYS AS (vc_busin_name) VIRTUAL;

-- A deposit's receipt; the deal an interbank deal replaces.
ALTER TABLE tbankrealdeal ADD COLUMN vc_original_deal_no VARCHAR2(32);
ALTER TABLE tdepositreceipt ADD COLUMN vc_receipt_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tdepositreceipt ADD COLUMN l_end_date INTEGER DEFAULT 0;

-- Settlement currents: the business they settle and the side ('1' cash, '2' securities).
ALTER TABLE tcurrents ADD COLUMN l_busin_flag INTEGER DEFAULT 0;
ALTER TABLE tcurrents ADD COLUMN l_busin_no INTEGER DEFAULT 0;
ALTER TABLE tcurrents ADD COLUMN c_deal_type CHAR(1) DEFAULT '';
ALTER TABLE tcurrents ADD COLUMN c_status CHAR(1) DEFAULT '1';
ALTER TABLE thiscurrents ADD COLUMN l_busin_flag INTEGER DEFAULT 0;
ALTER TABLE thiscurrents ADD COLUMN l_busin_no INTEGER DEFAULT 0;
ALTER TABLE thiscurrents ADD COLUMN c_deal_type CHAR(1) DEFAULT '';
ALTER TABLE thiscurrents ADD COLUMN c_status CHAR(1) DEFAULT '1';

-- Non-investment business (fund transfers and the like) behind class 'M' settlements.
CREATE TABLE IF NOT EXISTS tnoninvestbusiness (
  l_busin_no      INTEGER PRIMARY KEY,
  l_date          INTEGER,
  l_busin_flag    INTEGER,
  l_fund_id       INTEGER,
  l_asset_id      INTEGER DEFAULT 0,
  l_target_fund   INTEGER DEFAULT 0,
  l_target_asset  INTEGER DEFAULT 0,
  en_balance      NUMBER(20,2) DEFAULT 0,
  c_check_status  CHAR(1) DEFAULT '1',
  l_operator_no   INTEGER DEFAULT 0
);

-- The settlement lock: a holder of right "1" or "2" of the desk sets it to himself or clears it,
-- never over another settler's (trg_tinstruction_settle_lock).
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tinstruction', 'U', '2029', '12', '', 'l_settle_lock_operator');

CREATE TRIGGER IF NOT EXISTS trg_tinstruction_settle_lock BEFORE UPDATE OF l_settle_lock_operator ON tinstruction
  WHEN sf_session_operator() <> -1
   AND coalesce(NEW.l_settle_lock_operator, 0) IS NOT coalesce(OLD.l_settle_lock_operator, 0)
   AND NOT (coalesce(NEW.l_settle_lock_operator, 0) IN (0, sf_session_operator())
            AND coalesce(OLD.l_settle_lock_operator, 0) IN (0, sf_session_operator()))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能以本人的操作员号锁定或解锁交收指令)');
END;

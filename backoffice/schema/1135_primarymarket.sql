-- Primary-market distribution (business class "D" on the interbank market "5"): the issue
-- terms of the bonds on issue, their issuers, the code lengths of a market, the valuation
-- link and actual code of a security, the account-group kinds that carry instructions, the
-- off-exchange configuration lines by direction and the figures a deal review keeps.
ALTER TABLE tstockissueinfo ADD COLUMN l_issue_amount NUMBER(20,0) DEFAULT 0;
ALTER TABLE tstockissueinfo ADD COLUMN en_earnest_ratio NUMBER(12,6) DEFAULT 0;
ALTER TABLE tstockissueinfo ADD COLUMN en_lower_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tstockissueinfo ADD COLUMN en_upper_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tstockissueinfo ADD COLUMN vc_issue_term VARCHAR2(64) DEFAULT '';
ALTER TABLE tstockissueinfo ADD COLUMN l_pay_limit_date INTEGER DEFAULT 0;
ALTER TABLE tstockissueinfo ADD COLUMN l_lot_date INTEGER DEFAULT 0;
ALTER TABLE tstockissueinfo ADD COLUMN vc_lockeddate_content VARCHAR2(128) DEFAULT '';
ALTER TABLE tstockissueinfo ADD COLUMN c_assure_type CHAR(1) DEFAULT '';
ALTER TABLE tstockissueinfo ADD COLUMN en_issue_rate NUMBER(12,6) DEFAULT 0;
CREATE INDEX IF NOT EXISTS tstockissueinfo_paylimit ON tstockissueinfo (l_pay_limit_date);

ALTER TABLE tbondproperty ADD COLUMN c_market_no CHAR(1) DEFAULT '';
ALTER TABLE tstockinfo ADD COLUMN vc_actual_code VARCHAR2(16) DEFAULT '';
ALTER TABLE tmarketinfo ADD COLUMN l_length_min INTEGER DEFAULT 1;
ALTER TABLE tmarketinfo ADD COLUMN l_length_max INTEGER DEFAULT 16;
ALTER TABLE taccountgrouptype ADD COLUMN c_instruction CHAR(1) DEFAULT '0';

-- A configuration line per business flag and direction; c_auto_confirm '1': the system
-- confirms the deals of the business itself.
ALTER TABLE totcdeskconfig ADD COLUMN c_entrust_direction VARCHAR2(4) DEFAULT '';
ALTER TABLE totcdeskconfig ADD COLUMN c_auto_confirm CHAR(1) DEFAULT '0';

ALTER TABLE tcheckoutconfirm ADD COLUMN en_fee_ratio NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN c_fee_deal_type CHAR(1) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN l_rival_id INTEGER DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN c_settle_type CHAR(1) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN vc_rivaltrader_name VARCHAR2(64) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN l_rivalaccount_no INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS tcheckoutconfirm_instr ON tcheckoutconfirm (l_date, l_daily_instruction_no, l_index_daily_modify);

-- The distribution window (menu 1530, right "1") files its deal reviews, passes them, marks
-- a failed pass and stores a bond's valuation link code.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tcheckoutconfirm', 'I', '1530', '1', '', ''),
  ('tcheckoutconfirm', 'U', '1530', '1', '', 'c_check_status,l_check_date,l_check_operator'),
  ('tstockinfo', 'U', '1530', '1', '', 'vc_asset_relative_code');

-- A pass whose deal failed ('5') may be passed again ('2') or refused ('3'), by a reviewer other
-- than the maker unless 30301 is "1"; otherwise as before.
DROP TRIGGER IF EXISTS trg_tcheckoutconfirm_station_review;
CREATE TRIGGER trg_tcheckoutconfirm_station_review
  BEFORE UPDATE OF c_check_status, l_check_operator ON tcheckoutconfirm
  WHEN sf_session_operator() <> -1 AND (
    (NEW.c_check_status IN ('2', '3', '5') AND NEW.c_check_status IS NOT OLD.c_check_status AND (
      NOT (OLD.c_check_status IS '1' OR (OLD.c_check_status IS '5' AND NEW.c_check_status IN ('2', '3')))
      OR NEW.l_check_operator IS NOT sf_session_operator()
      OR (OLD.l_input_operator IS sf_session_operator() AND NOT EXISTS (
        SELECT 1 FROM tsysparameter WHERE l_serial_no = 30301 AND trim(vc_value) = '1'))))
    OR (NEW.c_check_status = '4' AND NEW.c_check_status IS NOT OLD.c_check_status
      AND OLD.c_check_status NOT IN ('1', '2'))
    OR NEW.c_check_status NOT IN ('1', '2', '3', '4', '5')
    OR (NEW.c_check_status = '1' AND OLD.c_check_status IS NOT '1')
    OR (NEW.c_check_status IS OLD.c_check_status AND NEW.l_check_operator IS NOT OLD.l_check_operator))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能复核本人录入或非待复核的成交确认)');
END;

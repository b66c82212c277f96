-- Deal confirmations of open-fund executions: what a review record keeps of the figures the
-- fund company confirmed, the smallest quantity unit of a security type (the share decimals
-- of the confirmation), and what a dealer's station writes of the reviews itself.
ALTER TABLE tcheckoutconfirm ADD COLUMN l_daily_instruction_no INTEGER DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN l_index_daily_modify INTEGER DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN c_busin_class CHAR(1) DEFAULT 'A';
ALTER TABLE tcheckoutconfirm ADD COLUMN c_busin_pro_type CHAR(1) DEFAULT '2';
ALTER TABLE tcheckoutconfirm ADD COLUMN en_in_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN en_in_amount NUMBER(18,4) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN en_in_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN en_in_fee NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN en_back_date INTEGER DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN l_fa_confirm_date INTEGER DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN en_interest NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN en_back_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN c_in_invest_type CHAR(1) DEFAULT '';
ALTER TABLE tcheckoutconfirm ADD COLUMN l_in_combi_id INTEGER DEFAULT 0;
ALTER TABLE tcheckoutconfirm ADD COLUMN l_check_date INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS tcheckoutconfirm_exec ON tcheckoutconfirm (l_execconfirm_no, l_date);

ALTER TABLE tstocktype ADD COLUMN en_min_quantity_unit NUMBER(18,6) DEFAULT 0;

-- A dealer files a confirmation for review and a second one passes or refuses it (menu 1625
-- right "2"); the rollback of a confirmation voids its passed reviews.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tcheckoutconfirm', 'I', '1625', '2', '', ''),
  ('tcheckoutconfirm', 'U', '1625', '2', '', 'c_check_status,l_check_date,l_check_operator,vc_remark');

-- A station files a review as itself and waiting; passes ('2', '5') and refusals ('3') only of
-- waiting rows, as itself and never of its own filing unless 30301 is "1"; voids ('4') only of
-- waiting or passed rows; nothing else.
CREATE TRIGGER IF NOT EXISTS trg_tcheckoutconfirm_station_insert BEFORE INSERT ON tcheckoutconfirm
  WHEN sf_session_operator() <> -1 AND (NEW.l_input_operator IS NOT sf_session_operator()
   OR NEW.c_check_status IS NOT '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核记录须由本人录入且待复核)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tcheckoutconfirm_station_review
  BEFORE UPDATE OF c_check_status, l_check_operator ON tcheckoutconfirm
  WHEN sf_session_operator() <> -1 AND (
    (NEW.c_check_status IN ('2', '3', '5') AND NEW.c_check_status IS NOT OLD.c_check_status AND (
      OLD.c_check_status IS NOT '1'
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

-- What a deal confirmation keeps beside its figures: the converted-into fund's, the refund and
-- the financial entry date.
ALTER TABLE toutconfirm ADD COLUMN en_in_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE toutconfirm ADD COLUMN en_in_amount NUMBER(18,4) DEFAULT 0;
ALTER TABLE toutconfirm ADD COLUMN en_in_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE toutconfirm ADD COLUMN en_in_fee NUMBER(18,2) DEFAULT 0;
ALTER TABLE toutconfirm ADD COLUMN en_back_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE toutconfirm ADD COLUMN l_fa_confirm_date INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS toutconfirm_batch ON toutconfirm (l_batch_serial_no);

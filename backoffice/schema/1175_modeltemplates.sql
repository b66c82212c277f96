-- Model templates: the head columns the template window writes, the securities' weights as
-- fractions of 1, the near amount a weight type reads; stations change only the templates
-- their owner rule allows (the triggers below), the weights through their services.
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN l_modify_date INTEGER DEFAULT 0;
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN l_modify_time INTEGER DEFAULT 0;
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN c_cal_type CHAR(1) DEFAULT '4';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN c_coeficient_class CHAR(1) DEFAULT '1';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN vc_remarks VARCHAR2(120) DEFAULT '';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN l_fund_id INTEGER DEFAULT -1;
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN c_invest_type CHAR(1) DEFAULT '1';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN vc_stocktype_right VARCHAR2(32) DEFAULT '123';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN vc_entrdire_right VARCHAR2(32) DEFAULT '123';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN c_combi_class CHAR(1) DEFAULT '1';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN l_product_id INTEGER DEFAULT -1;
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN vc_permit_busin_class VARCHAR2(32) DEFAULT '-1';
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN l_public_param_id INTEGER DEFAULT 0;
ALTER TABLE TCOMBIBASEPARAM ADD COLUMN c_futures_invest_type CHAR(1) DEFAULT 'a';
CREATE INDEX IF NOT EXISTS IDX_TCOMBIBASEPARAM_OWNER ON TCOMBIBASEPARAM (l_company_no, l_operator_no);

ALTER TABLE tcombidetailparam ADD COLUMN en_ratio NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcombidetailparam ADD COLUMN en_adjust_ratio NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcombidetailparam ADD COLUMN l_date INTEGER DEFAULT 0;
ALTER TABLE tcombidetailparam ADD COLUMN c_adjust_flag CHAR(1) DEFAULT '0';
ALTER TABLE tcombidetailparam ADD COLUMN l_adjust_date INTEGER DEFAULT 0;
ALTER TABLE tcombidetailparam ADD COLUMN c_stop_flag CHAR(1) DEFAULT '0';

-- The combination windows read en_stock_power: it follows the template weight.
CREATE TRIGGER IF NOT EXISTS trg_tcombidetailparam_power_insert AFTER INSERT ON tcombidetailparam
  WHEN NEW.en_ratio IS NOT NULL AND NEW.en_ratio <> 0
BEGIN
  UPDATE tcombidetailparam SET en_stock_power = NEW.en_ratio
   WHERE l_param_id = NEW.l_param_id AND vc_inter_code = NEW.vc_inter_code;
END;
CREATE TRIGGER IF NOT EXISTS trg_tcombidetailparam_power_update AFTER UPDATE OF en_ratio ON tcombidetailparam
BEGIN
  UPDATE tcombidetailparam SET en_stock_power = NEW.en_ratio
   WHERE l_param_id = NEW.l_param_id AND vc_inter_code = NEW.vc_inter_code;
END;

ALTER TABLE tstockinfo ADD COLUMN l_near_amount NUMBER(20,0) DEFAULT 0;

-- Stations keep the template heads and their securities; whose templates the triggers say.
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tcombibaseparam', 'IUD', '', '', '', ''),
  ('tcombidetailparam', 'IUD', '', '', '', '');

-- A station changes templates of its own company only: personal ones of its own, company ones
-- (owner -1) with right "4" of menu 5500.
CREATE VIEW IF NOT EXISTS vtemplatewriter AS
  SELECT o.l_operator_no, o.l_company_no,
         EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = o.l_operator_no AND r.vc_menu_no = '5500'
                  AND instr(r.vc_menu_rights, '4') > 0) company_right
    FROM toperator o;

CREATE TRIGGER IF NOT EXISTS trg_tcombibaseparam_station_insert BEFORE INSERT ON TCOMBIBASEPARAM
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM vtemplatewriter w
   WHERE w.l_operator_no = sf_session_operator() AND w.l_company_no = NEW.l_company_no
     AND (NEW.l_operator_no = w.l_operator_no OR (NEW.l_operator_no = -1 AND w.company_right)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能对其它操作员的模板进行操作)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tcombibaseparam_station_update BEFORE UPDATE ON TCOMBIBASEPARAM
  WHEN sf_session_operator() <> -1 AND (NEW.l_param_id IS NOT OLD.l_param_id
   OR NEW.l_operator_no IS NOT OLD.l_operator_no OR NEW.l_company_no IS NOT OLD.l_company_no
   OR NOT EXISTS (SELECT 1 FROM vtemplatewriter w
   WHERE w.l_operator_no = sf_session_operator() AND w.l_company_no = OLD.l_company_no
     AND (OLD.l_operator_no = w.l_operator_no OR (OLD.l_operator_no = -1 AND w.company_right))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能对其它操作员的模板进行操作)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tcombibaseparam_station_delete BEFORE DELETE ON TCOMBIBASEPARAM
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM vtemplatewriter w
   WHERE w.l_operator_no = sf_session_operator() AND w.l_company_no = OLD.l_company_no
     AND (OLD.l_operator_no = w.l_operator_no OR (OLD.l_operator_no = -1 AND w.company_right)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能对其它操作员的模板进行操作)');
END;

-- Securities go with their template's head; a security of no head is nobody's to write.
CREATE TRIGGER IF NOT EXISTS trg_tcombidetailparam_station_insert BEFORE INSERT ON tcombidetailparam
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM TCOMBIBASEPARAM h, vtemplatewriter w
   WHERE h.l_param_id = NEW.l_param_id AND w.l_operator_no = sf_session_operator()
     AND w.l_company_no = h.l_company_no AND (h.l_operator_no = w.l_operator_no OR (h.l_operator_no = -1 AND w.company_right)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能对其它操作员的模板进行操作)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tcombidetailparam_station_update BEFORE UPDATE ON tcombidetailparam
  WHEN sf_session_operator() <> -1 AND (NEW.l_param_id IS NOT OLD.l_param_id OR NOT EXISTS (SELECT 1
   FROM TCOMBIBASEPARAM h, vtemplatewriter w
   WHERE h.l_param_id = OLD.l_param_id AND w.l_operator_no = sf_session_operator()
     AND w.l_company_no = h.l_company_no AND (h.l_operator_no = w.l_operator_no OR (h.l_operator_no = -1 AND w.company_right))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能对其它操作员的模板进行操作)');
END;

-- A head deleted in the same block goes first: its securities follow it.
CREATE TRIGGER IF NOT EXISTS trg_tcombidetailparam_station_delete BEFORE DELETE ON tcombidetailparam
  WHEN sf_session_operator() <> -1 AND EXISTS (SELECT 1 FROM TCOMBIBASEPARAM h WHERE h.l_param_id = OLD.l_param_id)
   AND NOT EXISTS (SELECT 1 FROM TCOMBIBASEPARAM h, vtemplatewriter w
   WHERE h.l_param_id = OLD.l_param_id AND w.l_operator_no = sf_session_operator()
     AND w.l_company_no = h.l_company_no AND (h.l_operator_no = w.l_operator_no OR (h.l_operator_no = -1 AND w.company_right)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能对其它操作员的模板进行操作)');
END;

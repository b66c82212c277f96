-- Recording and checking inquiry results from the stations: the four-eyes rule held by the
-- back office whatever statement a station sends, one check record per inquiry and version,
-- and the repo and lending codes by their number of days.

-- Two stations that read the same next version: the second insert is refused.
CREATE UNIQUE INDEX IF NOT EXISTS uq_tcheckbankinquireresult_version
  ON tcheckbankinquireresult (l_inquire_id, l_modify_id);

-- The codes of a number of days: c_parameter_type "1" pledged repo, "6" credit lending.
ALTER TABLE thgratio ADD COLUMN l_ratio INTEGER DEFAULT 0;
ALTER TABLE thgratio ADD COLUMN c_parameter_type CHAR(1) DEFAULT '';
CREATE INDEX IF NOT EXISTS idx_thgratio_days ON thgratio (l_ratio, c_parameter_type);

INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tbankinquireresult', 'IUD', '', '', '', ''),
  ('tcheckbankinquireresult', 'IU', '', '', '', ''),
  ('tbankinquireresulthgmortagage', 'ID', '', '', '', ''),
  ('tcheckinquireresultmortagage', 'I', '', '', '', ''),
  ('tbankinquire', 'U', '', '', '', 'c_lock_flag,c_execute_status,l_execute_date,l_execute_time');

-- Who may touch the results of an inquiry (each trigger's "caller may" test): the dealer it is
-- dispensed to, or right "3" (every inquiry) or "5" (the checker) on menu 5910.
CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresult_station_insert BEFORE INSERT ON tbankinquireresult
  WHEN sf_session_operator() <> -1 AND NOT (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = NEW.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能录入分发给本人的询价指令的结果)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresult_station_update BEFORE UPDATE ON tbankinquireresult
  WHEN sf_session_operator() <> -1 AND NOT (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = OLD.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能修改分发给本人的询价指令的结果)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresult_station_delete BEFORE DELETE ON tbankinquireresult
  WHEN sf_session_operator() <> -1 AND NOT (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = OLD.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能删除分发给本人的询价指令的结果)');
END;

-- A check record is the caller's own, waiting, on an inquiry he may work.
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankinquireresult_station_insert BEFORE INSERT ON tcheckbankinquireresult
  WHEN sf_session_operator() <> -1 AND (NOT (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = NEW.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0)))
   OR NEW.l_inquire_operator IS NOT sf_session_operator() OR NEW.c_status IS NOT '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核记录只能由录入人本人录入)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankinquireresult_station_update BEFORE UPDATE ON tcheckbankinquireresult
  WHEN sf_session_operator() <> -1 AND NOT (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = OLD.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能修改分发给本人的询价指令的复核记录)');
END;
-- Passing or refusing takes right "5", as the checker himself, and not on his own records
-- unless system parameter 30301 allows it.
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankinquireresult_station_decide BEFORE UPDATE OF c_status ON tcheckbankinquireresult
  WHEN sf_session_operator() <> -1 AND NEW.c_status IN ('2', '3') AND OLD.c_status IS NOT NEW.c_status
   AND (NOT EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                      AND r.vc_menu_no = '5910' AND instr(r.vc_menu_rights, '5') > 0)
        OR NEW.l_check_operator IS NOT sf_session_operator()
        OR (OLD.l_inquire_operator = sf_session_operator()
            AND coalesce((SELECT vc_value FROM tsysparameter WHERE l_serial_no = 30301), '0') <> '1'))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不允许复核自己录入的询价结果或没有复核权限)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresulthgmortagage_station_insert BEFORE INSERT ON tbankinquireresulthgmortagage
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tbankinquireresult r
   WHERE r.l_inquire_result_id = NEW.l_inquire_result_id
     AND (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = r.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能录入本人询价结果的抵押券)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresulthgmortagage_station_delete BEFORE DELETE ON tbankinquireresulthgmortagage
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tbankinquireresult r
   WHERE r.l_inquire_result_id = OLD.l_inquire_result_id
     AND (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = r.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能删除本人询价结果的抵押券)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckinquireresultmortagage_station_insert BEFORE INSERT ON tcheckinquireresultmortagage
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tcheckbankinquireresult c
   WHERE c.l_inquire_result_id = NEW.l_inquire_result_id AND c.l_modify_id = NEW.l_modify_id
     AND c.l_inquire_operator = sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能录入本人复核记录的抵押券)');
END;

-- Of the inquiries a station locks and completes only the open, dispensed versions it may work.
CREATE TRIGGER IF NOT EXISTS trg_tbankinquire_station_update BEFORE UPDATE ON tbankinquire
  WHEN sf_session_operator() <> -1 AND (OLD.c_inquire_status IS NOT '1' OR OLD.c_dispense_status IS NOT '2'
   OR NOT (EXISTS (SELECT 1 FROM tbankinquire i WHERE i.l_inquire_id = OLD.l_inquire_id AND i.c_dispense_status = '2' AND i.l_execute_operator = sf_session_operator()) OR EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '5910' AND (instr(r.vc_menu_rights, '3') > 0 OR instr(r.vc_menu_rights, '5') > 0))))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能锁定或完成分发给本人的有效询价指令)');
END;

-- Exposure amounts under review (parameter 60068) as a station may decide them. The exposure
-- window passes a request in one block: the live amount from the request's copy, with the
-- request's maker (tcheck.l_input_operator) as its modifier, then the decision. The back office
-- holds it to that: a decision needs right "9" of menu 1702, is made in the reviewer's own name
-- and never on his own filing unless 30301 is "1"; and while the review is on, a reviewer
-- writes a live amount only as such a pass of a waiting request, and nobody adds one directly.
-- The keeper ("3") still updates and deletes live amounts as his windows do under review too:
-- the spreadsheet import updates them by itself, and deleting a set removes its amounts. Each
-- live trigger looks for the waiting request the write carries out: of the same kind, set and
-- layer, with its values and its maker.

CREATE TRIGGER IF NOT EXISTS trg_tcheck_exposure_decision BEFORE UPDATE OF c_check_flag, l_check_operator ON tcheck
  WHEN sf_session_operator() <> -1 AND NEW.c_check_flag IN ('2', '3')
   AND EXISTS (SELECT 1 FROM tcheckriskopensetvalue v WHERE v.l_input_no = OLD.l_input_no)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (该记录已经复核！)') WHERE OLD.c_check_flag IS NOT '1';
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (没有敞口复核权限)') WHERE NOT EXISTS (
    SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() AND r.vc_menu_no = '1702'
       AND instr(r.vc_menu_rights, '9') > 0);
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核人须为本人)')
   WHERE NEW.l_check_operator IS NOT sf_session_operator();
  SELECT RAISE(ABORT, 'ORA-20012: 不允许复核自己的内容.') WHERE OLD.l_input_operator IS sf_session_operator()
     AND NOT EXISTS (SELECT 1 FROM tsysparameter p WHERE p.l_serial_no = 30301 AND trim(p.vc_value) = '1');
END;

CREATE TRIGGER IF NOT EXISTS trg_triskopensetvalue_station_insert BEFORE INSERT ON triskopensetvalue
  WHEN sf_session_operator() <> -1
   AND EXISTS (SELECT 1 FROM tsysparameter WHERE l_serial_no = 60068 AND trim(vc_value) = '1')
   AND NOT EXISTS (SELECT 1 FROM tcheckriskopensetvalue p JOIN tcheck c ON c.l_input_no = p.l_input_no
                      WHERE c.c_check_flag = '1' AND c.c_input_flag = '1'
                        AND p.l_serial_no = NEW.l_serial_no AND p.l_layer_id IS NEW.l_layer_id
                        AND p.en_asset_value IS NEW.en_asset_value AND p.l_business_date IS NEW.l_business_date
                        AND c.l_input_operator IS NEW.l_modify_operator
                        AND (c.l_input_operator IS NOT sf_session_operator() OR EXISTS (SELECT 1 FROM tsysparameter
                             WHERE l_serial_no = 30301 AND trim(vc_value) = '1'))
                        AND EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                             AND r.vc_menu_no = '1702' AND instr(r.vc_menu_rights, '9') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (敞口值须经他人复核通过)');
END;

CREATE TRIGGER IF NOT EXISTS trg_triskopensetvalue_station_update BEFORE UPDATE ON triskopensetvalue
  WHEN sf_session_operator() <> -1
   AND EXISTS (SELECT 1 FROM tsysparameter WHERE l_serial_no = 60068 AND trim(vc_value) = '1')
   AND NOT EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                      AND r.vc_menu_no = '1702' AND instr(r.vc_menu_rights, '3') > 0)
   AND NOT (NEW.l_serial_no IS OLD.l_serial_no AND NEW.l_layer_id IS OLD.l_layer_id
            AND EXISTS (SELECT 1 FROM tcheckriskopensetvalue p JOIN tcheck c ON c.l_input_no = p.l_input_no
                      WHERE c.c_check_flag = '1' AND c.c_input_flag = '3'
                        AND p.l_serial_no = OLD.l_serial_no AND p.l_layer_id IS OLD.l_layer_id
                        AND p.en_asset_value IS NEW.en_asset_value AND p.l_business_date IS NEW.l_business_date
                        AND c.l_input_operator IS NEW.l_modify_operator
                        AND (c.l_input_operator IS NOT sf_session_operator() OR EXISTS (SELECT 1 FROM tsysparameter
                             WHERE l_serial_no = 30301 AND trim(vc_value) = '1'))
                        AND EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                             AND r.vc_menu_no = '1702' AND instr(r.vc_menu_rights, '9') > 0)))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (敞口值须经他人复核通过)');
END;

CREATE TRIGGER IF NOT EXISTS trg_triskopensetvalue_station_delete BEFORE DELETE ON triskopensetvalue
  WHEN sf_session_operator() <> -1
   AND EXISTS (SELECT 1 FROM tsysparameter WHERE l_serial_no = 60068 AND trim(vc_value) = '1')
   AND NOT EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                      AND r.vc_menu_no = '1702' AND instr(r.vc_menu_rights, '3') > 0)
   AND NOT EXISTS (SELECT 1 FROM tcheckriskopensetvalue p JOIN tcheck c ON c.l_input_no = p.l_input_no
                      WHERE c.c_check_flag = '1' AND c.c_input_flag = '2'
                        AND p.l_serial_no = OLD.l_serial_no AND p.l_layer_id IS OLD.l_layer_id
                        AND (c.l_input_operator IS NOT sf_session_operator() OR EXISTS (SELECT 1 FROM tsysparameter
                             WHERE l_serial_no = 30301 AND trim(vc_value) = '1'))
                        AND EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                             AND r.vc_menu_no = '1702' AND instr(r.vc_menu_rights, '9') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (敞口值须经他人复核通过)');
END;

-- Pool and dimension member requests, dimension node changes and rule changes are decided by
-- their services (svc_poolstockoperator, svc_dynamicdimcheck, svc_riskcontrolcheck), which
-- bring the change into force with the decision: a station's decision of one through the gate
-- would mark it passed with nothing applied, or refused behind its maker's back.
CREATE TRIGGER IF NOT EXISTS trg_tcheck_service_decisions BEFORE UPDATE OF c_check_flag ON tcheck
  WHEN sf_session_operator() <> -1 AND NEW.c_check_flag IN ('2', '3') AND NEW.c_check_flag IS NOT OLD.c_check_flag
   AND (EXISTS (SELECT 1 FROM tchecktradestock a WHERE a.l_input_no = OLD.l_input_no)
        OR EXISTS (SELECT 1 FROM tchecktradetypes a WHERE a.l_input_no = OLD.l_input_no)
        OR EXISTS (SELECT 1 FROM tcheckriskcontrol a WHERE a.l_input_no = OLD.l_input_no))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (该复核须通过复核服务处理)');
END;

-- While exposure amounts are under review (parameter 60068), the keeper ("3") no longer writes
-- a live amount himself: the spreadsheet import files review requests as the window does, and
-- a live amount changes only as another's pass of a waiting request. Deleting a set still
-- removes its amounts.
DROP TRIGGER IF EXISTS trg_triskopensetvalue_station_update;
CREATE TRIGGER trg_triskopensetvalue_station_update BEFORE UPDATE ON triskopensetvalue
  WHEN sf_session_operator() <> -1
   AND EXISTS (SELECT 1 FROM tsysparameter WHERE l_serial_no = 60068 AND trim(vc_value) = '1')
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

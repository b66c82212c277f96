-- The review of interbank deals as a station may write it: a decision ('2' passed, '3'
-- refused, '5' passed but not booked) only on a record waiting ('1') or failed ('5'), or '5'
-- after the reviewer's own '2'; never on one's own record unless 30301 is "1"; always in the
-- reviewer's own name.
DROP TRIGGER IF EXISTS trg_tcheckbankrealdeal_station_review;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_review BEFORE UPDATE OF C_CHECK_STATUS ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND NEW.C_CHECK_STATUS IN ('2', '3', '5')
   AND NEW.C_CHECK_STATUS IS NOT OLD.C_CHECK_STATUS
   AND NOT (OLD.C_CHECK_STATUS IN ('1', '5')
            OR (OLD.C_CHECK_STATUS = '2' AND NEW.C_CHECK_STATUS = '5' AND OLD.l_check_operator = sf_session_operator()))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能复核待复核和复核通过但确认失败的复核记录！)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_self BEFORE UPDATE OF C_CHECK_STATUS ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND NEW.C_CHECK_STATUS IN ('2', '3', '5')
   AND NEW.C_CHECK_STATUS IS NOT OLD.C_CHECK_STATUS
   AND (NEW.l_check_operator IS NOT sf_session_operator()
        OR (OLD.L_INPUT_OPERATOR = sf_session_operator()
            AND coalesce((SELECT vc_value FROM tsysparameter WHERE l_serial_no = 30301), '0') <> '1'))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能复核自己录入的指令！)');
END;
-- A decision ('2', '3', '5') is the review pages' (menu 5910 right "5"); any other change of the
-- status, voiding a record ('4'), the confirmation pages' (right "4").
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_decide BEFORE UPDATE OF C_CHECK_STATUS ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND NEW.C_CHECK_STATUS IN ('2', '3', '5')
   AND NEW.C_CHECK_STATUS IS NOT OLD.C_CHECK_STATUS
   AND NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                     AND instr(vc_menu_rights, '5') > 0)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (没有交易复核的权限！)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_void BEFORE UPDATE OF C_CHECK_STATUS ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND NEW.C_CHECK_STATUS NOT IN ('2', '3', '5')
   AND NEW.C_CHECK_STATUS IS NOT OLD.C_CHECK_STATUS
   AND NOT EXISTS (SELECT 1 FROM topmenurights WHERE l_operator_no = sf_session_operator() AND vc_menu_no = '5910'
                     AND instr(vc_menu_rights, '4') > 0)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (没有交易确认的权限！)');
END;

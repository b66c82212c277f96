-- A review decides what was filed for it, and only its decider says who decided. A station
-- files a review waiting and undecided; it names a reviewer only with a decision, as himself;
-- the maker of a record stays its maker; a review copy is the maker's, inserted under his own
-- waiting request and never changed afterwards.

-- Interbank deals entered for review.
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_waiting BEFORE INSERT ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND (NEW.C_CHECK_STATUS IS NOT '1' OR coalesce(NEW.l_check_operator, 0) <> 0)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (成交须以待复核状态录入)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankrealdeal_station_checker BEFORE UPDATE OF l_check_operator ON tcheckbankrealdeal
  WHEN sf_session_operator() <> -1 AND NEW.l_check_operator IS NOT OLD.l_check_operator
   AND NOT (NEW.l_check_operator IS sf_session_operator() AND NEW.C_CHECK_STATUS IN ('2', '3', '5')
            AND NEW.C_CHECK_STATUS IS NOT OLD.C_CHECK_STATUS)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核人只能随复核结果记为本人)');
END;

-- Deal confirmations filed for review.
CREATE TRIGGER IF NOT EXISTS trg_tcheckoutconfirm_station_undecided BEFORE INSERT ON tcheckoutconfirm
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.l_check_operator, 0) <> 0
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核记录须由本人录入且待复核)');
END;

-- Review requests: the reviewer is named with the decision, as the decider himself.
CREATE TRIGGER IF NOT EXISTS trg_tcheck_station_undecided BEFORE INSERT ON tcheck
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.l_check_operator, 0) <> 0
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核申请须由本人提交且待复核)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheck_station_checker BEFORE UPDATE OF l_check_operator ON tcheck
  WHEN sf_session_operator() <> -1 AND NEW.l_check_operator IS NOT OLD.l_check_operator
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核人须为本人)')
   WHERE NEW.l_check_operator IS NOT sf_session_operator();
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核人只能随复核结果记为本人)')
   WHERE NEW.c_check_flag IS OLD.c_check_flag;
END;

-- Inquiry result checks: the maker is who entered the record, its figures change only by him
-- while it waits, and a checker is named only with his decision (a pass also closes the
-- record's older versions).
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankinquireresult_station_undecided BEFORE INSERT ON tcheckbankinquireresult
  WHEN sf_session_operator() <> -1 AND coalesce(NEW.l_check_operator, 0) <> 0
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核记录只能由录入人本人录入)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankinquireresult_station_maker BEFORE UPDATE OF l_inquire_operator
  ON tcheckbankinquireresult
  WHEN sf_session_operator() <> -1 AND NEW.l_inquire_operator IS NOT OLD.l_inquire_operator
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能修改复核记录的录入人)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankinquireresult_station_figures BEFORE UPDATE OF l_inquire_id,
  l_inquire_result_id, l_modify_id, c_operate_type, l_trade_date, l_fund_id, l_basecombi_id, vc_inter_code,
  c_entrust_direction, en_price, en_profit_ratio, l_amount, en_balance, l_rival_no, l_liquidate_speed,
  c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date, l_hg_days,
  c_price_control_type, vc_rival_operator ON tcheckbankinquireresult
  WHEN sf_session_operator() <> -1 AND NOT (OLD.l_inquire_operator IS sf_session_operator() AND OLD.c_status IS '1')
   AND (NEW.l_inquire_id IS NOT OLD.l_inquire_id OR NEW.l_inquire_result_id IS NOT OLD.l_inquire_result_id
        OR NEW.l_modify_id IS NOT OLD.l_modify_id OR NEW.c_operate_type IS NOT OLD.c_operate_type
        OR NEW.l_trade_date IS NOT OLD.l_trade_date OR NEW.l_fund_id IS NOT OLD.l_fund_id
        OR NEW.l_basecombi_id IS NOT OLD.l_basecombi_id OR NEW.vc_inter_code IS NOT OLD.vc_inter_code
        OR NEW.c_entrust_direction IS NOT OLD.c_entrust_direction OR NEW.en_price IS NOT OLD.en_price
        OR NEW.en_profit_ratio IS NOT OLD.en_profit_ratio OR NEW.l_amount IS NOT OLD.l_amount
        OR NEW.en_balance IS NOT OLD.en_balance OR NEW.l_rival_no IS NOT OLD.l_rival_no
        OR NEW.l_liquidate_speed IS NOT OLD.l_liquidate_speed OR NEW.c_first_settle_type IS NOT OLD.c_first_settle_type
        OR NEW.l_first_settle_date IS NOT OLD.l_first_settle_date
        OR NEW.c_second_settle_type IS NOT OLD.c_second_settle_type
        OR NEW.l_second_settle_date IS NOT OLD.l_second_settle_date OR NEW.l_hg_days IS NOT OLD.l_hg_days
        OR NEW.c_price_control_type IS NOT OLD.c_price_control_type
        OR NEW.vc_rival_operator IS NOT OLD.vc_rival_operator)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能由录入人修改待复核的记录)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckbankinquireresult_station_checker BEFORE UPDATE OF l_check_operator
  ON tcheckbankinquireresult
  WHEN sf_session_operator() <> -1 AND NEW.l_check_operator IS NOT OLD.l_check_operator
   AND NOT (NEW.l_check_operator IS sf_session_operator() AND NEW.c_status IN ('2', '3', '4'))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核人只能随复核结果记为本人)');
END;

-- While the results of an inquiry's class are checked (60037 names "a" for class "a", "T" for
-- the others), a station writes them only as a checker's pass of another's waiting record: a
-- new or changed result carries that record's figures. Completing the inquiry brings its
-- checked results into force ("4" to "1") as they stand.
CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresult_station_checked_insert BEFORE INSERT ON tbankinquireresult
  WHEN sf_session_operator() <> -1 AND EXISTS (SELECT 1 FROM tbankinquire i, tsysparameter p WHERE i.l_inquire_id = NEW.l_inquire_id
        AND p.l_serial_no = 60037
        AND instr(p.vc_value, CASE WHEN trim(coalesce(i.c_busin_class, '')) = 'a' THEN 'a' ELSE 'T' END) > 0)
   AND NOT EXISTS (SELECT 1 FROM tcheckbankinquireresult c WHERE c.l_inquire_id = NEW.l_inquire_id
        AND c.c_status = '1' AND c.c_operate_type IN ('1', '2')
        AND c.en_price IS NEW.en_price AND c.l_amount IS NEW.l_amount AND c.en_balance IS NEW.en_balance
        AND c.l_fund_id IS NEW.l_fund_id AND c.vc_inter_code IS NEW.vc_inter_code
        AND (c.l_inquire_operator IS NOT sf_session_operator()
             OR coalesce((SELECT vc_value FROM tsysparameter WHERE l_serial_no = 30301), '0') = '1')
        AND EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                      AND r.vc_menu_no = '5910' AND instr(r.vc_menu_rights, '5') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (询价结果须经他人复核通过)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresult_station_checked_update BEFORE UPDATE ON tbankinquireresult
  WHEN sf_session_operator() <> -1
   AND NOT (NEW.en_price IS OLD.en_price AND NEW.l_amount IS OLD.l_amount AND NEW.en_balance IS OLD.en_balance
            AND NEW.l_fund_id IS OLD.l_fund_id AND NEW.vc_inter_code IS OLD.vc_inter_code
            AND (NEW.c_status IS OLD.c_status OR (OLD.c_status = '4' AND NEW.c_status = '1')))
   AND EXISTS (SELECT 1 FROM tbankinquire i, tsysparameter p WHERE i.l_inquire_id = OLD.l_inquire_id
        AND p.l_serial_no = 60037
        AND instr(p.vc_value, CASE WHEN trim(coalesce(i.c_busin_class, '')) = 'a' THEN 'a' ELSE 'T' END) > 0)
   AND NOT EXISTS (SELECT 1 FROM tcheckbankinquireresult c WHERE c.l_inquire_id = OLD.l_inquire_id
        AND c.l_inquire_result_id = OLD.l_inquire_result_id AND c.c_status = '1'
        AND ((NEW.en_price IS OLD.en_price AND NEW.l_amount IS OLD.l_amount AND NEW.en_balance IS OLD.en_balance
              AND NEW.l_fund_id IS OLD.l_fund_id AND NEW.vc_inter_code IS OLD.vc_inter_code)
             OR (c.c_operate_type = '2' AND c.en_price IS NEW.en_price AND c.l_amount IS NEW.l_amount
                 AND c.en_balance IS NEW.en_balance AND c.l_fund_id IS NEW.l_fund_id
                 AND c.vc_inter_code IS NEW.vc_inter_code))
        AND (c.l_inquire_operator IS NOT sf_session_operator()
             OR coalesce((SELECT vc_value FROM tsysparameter WHERE l_serial_no = 30301), '0') = '1')
        AND EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                      AND r.vc_menu_no = '5910' AND instr(r.vc_menu_rights, '5') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (询价结果须经他人复核通过)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tbankinquireresult_station_checked_delete BEFORE DELETE ON tbankinquireresult
  WHEN sf_session_operator() <> -1 AND EXISTS (SELECT 1 FROM tbankinquire i, tsysparameter p WHERE i.l_inquire_id = OLD.l_inquire_id
        AND p.l_serial_no = 60037
        AND instr(p.vc_value, CASE WHEN trim(coalesce(i.c_busin_class, '')) = 'a' THEN 'a' ELSE 'T' END) > 0)
   AND NOT EXISTS (SELECT 1 FROM tcheckbankinquireresult c WHERE c.l_inquire_id = OLD.l_inquire_id
        AND c.l_inquire_result_id = OLD.l_inquire_result_id AND c.c_status = '1' AND c.c_operate_type = '3'
        AND (c.l_inquire_operator IS NOT sf_session_operator()
             OR coalesce((SELECT vc_value FROM tsysparameter WHERE l_serial_no = 30301), '0') = '1')
        AND EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator()
                      AND r.vc_menu_no = '5910' AND instr(r.vc_menu_rights, '5') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (询价结果须经他人复核通过)');
END;

-- Rule change copies: inserted under the maker's own waiting request, then left as filed (the
-- review service brings them into force).
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskcontrol_station_insert BEFORE INSERT ON tcheckriskcontrol
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tcheck c WHERE c.l_input_no = NEW.l_input_no
   AND c.l_input_operator = sf_session_operator() AND c.c_check_flag = '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容须属于本人待复核的申请)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskcontrolparam_station_insert BEFORE INSERT ON tcheckriskcontrolparam
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tcheck c WHERE c.l_input_no = NEW.l_input_no
   AND c.l_input_operator = sf_session_operator() AND c.c_check_flag = '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容须属于本人待复核的申请)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskrelation_station_insert BEFORE INSERT ON tcheckriskrelation
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tcheck c WHERE c.l_input_no = NEW.l_input_no
   AND c.l_input_operator = sf_session_operator() AND c.c_check_flag = '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容须属于本人待复核的申请)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskcontrol_station_update BEFORE UPDATE ON tcheckriskcontrol
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容提交后不能修改)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskcontrolparam_station_update BEFORE UPDATE ON tcheckriskcontrolparam
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容提交后不能修改)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskrelation_station_update BEFORE UPDATE ON tcheckriskrelation
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容提交后不能修改)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskcontrol_station_delete BEFORE DELETE ON tcheckriskcontrol
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容提交后不能修改)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskcontrolparam_station_delete BEFORE DELETE ON tcheckriskcontrolparam
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容提交后不能修改)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tcheckriskrelation_station_delete BEFORE DELETE ON tcheckriskrelation
  WHEN sf_session_operator() <> -1
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容提交后不能修改)');
END;

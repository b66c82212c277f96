-- Transfer slips: the number a fund's next slip takes (empty counts as 1) and the number a
-- printed record carries. A settler (2029 right "1") writes both from his station on an account
-- he holds right "2" on: the counter one step at a time from the value he read, so a desk that
-- read it before another printed is refused instead of giving the same number twice, and a
-- record's number once, from none.
ALTER TABLE tfundinfo ADD COLUMN l_paper_no INTEGER;

INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tfundinfo', 'U', '2029', '1', '', 'l_paper_no'),
  ('tpendsettle', 'U', '2029', '1', '', 'l_paper_no'),
  ('thispendsettle', 'U', '2029', '1', '', 'l_paper_no');

CREATE TRIGGER IF NOT EXISTS trg_tfundinfo_station_paper BEFORE UPDATE OF l_paper_no ON tfundinfo
  WHEN sf_session_operator() <> -1 AND NOT (
    NEW.l_paper_no IS coalesce(OLD.l_paper_no, 1) + 1
    AND EXISTS (SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1'
                  AND r.l_fund_id = OLD.l_fund_id AND instr(r.vc_rights, '2') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (划款单编号已被取用或无权限)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tpendsettle_station_paper BEFORE UPDATE OF l_paper_no ON tpendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.l_paper_no IS OLD.l_paper_no OR (coalesce(OLD.l_paper_no, 0) = 0 AND NEW.l_paper_no > 0))
    AND EXISTS (SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1'
                  AND r.l_fund_id = OLD.l_fund_id AND instr(r.vc_rights, '2') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (划款单编号只能在本人有权限账户上记录一次)');
END;

CREATE TRIGGER IF NOT EXISTS trg_thispendsettle_station_paper BEFORE UPDATE OF l_paper_no ON thispendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.l_paper_no IS OLD.l_paper_no OR (coalesce(OLD.l_paper_no, 0) = 0 AND NEW.l_paper_no > 0))
    AND EXISTS (SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1'
                  AND r.l_fund_id = OLD.l_fund_id AND instr(r.vc_rights, '2') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (划款单编号只能在本人有权限账户上记录一次)');
END;

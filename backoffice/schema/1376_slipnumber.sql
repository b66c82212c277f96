-- A record's slip number is one its fund's counter has given out: below the counter, which the
-- desk moves on before it numbers the record.
DROP TRIGGER IF EXISTS trg_tpendsettle_station_paper;
CREATE TRIGGER trg_tpendsettle_station_paper BEFORE UPDATE OF l_paper_no ON tpendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.l_paper_no IS OLD.l_paper_no
     OR (coalesce(OLD.l_paper_no, 0) = 0 AND NEW.l_paper_no > 0
         AND NEW.l_paper_no < (SELECT coalesce(f.l_paper_no, 1) FROM tfundinfo f WHERE f.l_fund_id = OLD.l_fund_id)))
    AND EXISTS (SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1'
                  AND r.l_fund_id = OLD.l_fund_id AND instr(r.vc_rights, '2') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (划款单编号只能在本人有权限账户上记录一次)');
END;

DROP TRIGGER IF EXISTS trg_thispendsettle_station_paper;
CREATE TRIGGER trg_thispendsettle_station_paper BEFORE UPDATE OF l_paper_no ON thispendsettle
  WHEN sf_session_operator() <> -1 AND NOT (
    (NEW.l_paper_no IS OLD.l_paper_no
     OR (coalesce(OLD.l_paper_no, 0) = 0 AND NEW.l_paper_no > 0
         AND NEW.l_paper_no < (SELECT coalesce(f.l_paper_no, 1) FROM tfundinfo f WHERE f.l_fund_id = OLD.l_fund_id)))
    AND EXISTS (SELECT 1 FROM topfundright r WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1'
                  AND r.l_fund_id = OLD.l_fund_id AND instr(r.vc_rights, '2') > 0))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (划款单编号只能在本人有权限账户上记录一次)');
END;

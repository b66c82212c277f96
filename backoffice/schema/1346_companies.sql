-- Every right is a right within the operator's company: the company triggers of the tables a
-- station writes are made at start from their lists; what a list does not say is here.

-- The distribution window stores the valuation link code of the securities it distributes: of a
-- security on a distribution line (class "D") of the caller's company, and of no other.
CREATE TRIGGER IF NOT EXISTS trg_tstockinfo_station_relative BEFORE UPDATE OF vc_asset_relative_code ON tstockinfo
  WHEN sf_session_operator() <> -1 AND NEW.vc_asset_relative_code IS NOT OLD.vc_asset_relative_code
   AND NOT EXISTS (SELECT 1 FROM tinstruction i JOIN tinstructionstock s
                     ON s.l_daily_instruction_no = i.l_daily_instruction_no
                    AND s.l_index_daily_modify = i.l_index_daily_modify
                   JOIN tfundinfo f ON f.l_fund_id = i.l_fund_id
                  WHERE i.c_busin_class = 'D' AND s.vc_inter_code = OLD.vc_inter_code
                    AND f.l_company_no = (SELECT o.l_company_no FROM toperator o
                                           WHERE o.l_operator_no = sf_session_operator()))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能维护本公司分销证券的估值关联代码)');
END;

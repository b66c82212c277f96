-- The real-deal store's loads read an operator's deals of the day after a deal serial number,
-- in serial order (svc_daq_realdeal).
CREATE INDEX IF NOT EXISTS IDX_TREALDEAL_OPERATOR_DEAL ON trealdeal (l_operator_no, l_deal_date, l_deal_no);

-- The entrust query window's past days read the history twin of tentrusts (made with the
-- instruction tables' twins) by operator and day.
CREATE INDEX IF NOT EXISTS IDX_THISENTRUSTS_OPERATOR ON thisentrusts (l_operator_no, l_date);

-- The trading side's availability of an account asks its units' cash and open entrusts by account.
CREATE INDEX IF NOT EXISTS IDX_TASSETDAY_FUND ON tassetday (l_fund_id);
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_FUND ON tentrusts (l_fund_id, c_entrust_status);

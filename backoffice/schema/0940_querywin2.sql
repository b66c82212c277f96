-- The entrust query window's past days: the history twin of tentrusts, one row per entrust of
-- the day it was made.
CREATE TABLE IF NOT EXISTS thisentrusts AS SELECT * FROM tentrusts WHERE 0;
CREATE INDEX IF NOT EXISTS IDX_THISENTRUSTS_OPERATOR ON thisentrusts (l_operator_no, l_date);

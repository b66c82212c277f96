-- The IPO desk: the issue price of a subscription code (its upper amount per subscription is
-- l_uplimited_amount).
ALTER TABLE tstockinfo ADD COLUMN en_issue_price NUMBER(18,4) DEFAULT 0;

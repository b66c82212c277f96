-- The master-row fields the trend window reads: the quote class ('w': an index), the
-- price limits with their check values (0: no limit, the row shows "——"), the reference
-- price and the circulating shares (turnover).
ALTER TABLE tstockinfo ADD COLUMN c_hq_class CHAR(1) DEFAULT '0';
ALTER TABLE tstockinfo ADD COLUMN en_uplimited_price NUMBER(18,3) DEFAULT 0;
ALTER TABLE tstockinfo ADD COLUMN en_downlimited_price NUMBER(18,3) DEFAULT 0;
ALTER TABLE tstockinfo ADD COLUMN en_uplimited_check NUMBER(18,3) DEFAULT 0;
ALTER TABLE tstockinfo ADD COLUMN en_downlimited_check NUMBER(18,3) DEFAULT 0;
ALTER TABLE tstockinfo ADD COLUMN en_ref_price NUMBER(18,3) DEFAULT 0;
ALTER TABLE tstockinfo ADD COLUMN l_circulation_amount NUMBER(20,0) DEFAULT 0;

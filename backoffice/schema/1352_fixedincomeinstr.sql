-- The fixed-income instruction form: the business classes a security trades in ("I" the
-- fixed-income platform, "1" the exchange), whether its instruction price is set from the
-- security ("1"), and a bond's days left to maturity.
ALTER TABLE tstockinfo ADD COLUMN vc_busin_classes VARCHAR2(16) DEFAULT '';
ALTER TABLE tstockinfo ADD COLUMN c_default_price CHAR(1) DEFAULT '0';
ALTER TABLE tbondproperty ADD COLUMN l_left_term INTEGER DEFAULT 0;
-- A holding's amount not yet listed, shown beside the fixed-income form's figures.
ALTER TABLE TSPECSTOCK ADD COLUMN l_uncirculated_amount INTEGER DEFAULT 0;
-- A bond's Macaulay and modified durations and basis-point value, shown with the form's analytics.
ALTER TABLE tbondproperty ADD COLUMN en_maturity NUMBER(12,6) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_maturity_adjust NUMBER(12,6) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN en_point_value NUMBER(12,6) DEFAULT 0;

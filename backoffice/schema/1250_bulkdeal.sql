-- The bulk-trade deal confirmation: an entrust's cancel flag ('1' once withdrawn, so that its
-- deals leave the deal query), today and in the history; how a security type converts the
-- amount of a deal typed in by hand ('2': divided by the multiplier, for the bond types traded
-- in lots); yesterday's pending settlements read like today's.
ALTER TABLE tentrusts ADD COLUMN c_cancel_flag CHAR(1)
  GENERATED ALWAYS AS (CASE WHEN c_entrust_status IN ('8', '9') THEN '1' ELSE '0' END) VIRTUAL;
ALTER TABLE thisentrusts ADD COLUMN c_cancel_flag CHAR(1)
  GENERATED ALWAYS AS (CASE WHEN c_entrust_status IN ('8', '9') THEN '1' ELSE '0' END) VIRTUAL;
ALTER TABLE tstocktype ADD COLUMN c_amount_convert CHAR(1) DEFAULT '0';
ALTER TABLE tstocktype ADD COLUMN en_amount_multiple NUMBER(18,4) DEFAULT 1;
CREATE TABLE IF NOT EXISTS thispendsettle AS SELECT * FROM tpendsettle WHERE 0;
CREATE INDEX IF NOT EXISTS ix_tpendsettle_class ON tpendsettle (vc_original_no, l_date, c_busin_class);

-- A deal's market and exchange code as the deal lists read them, and its time by the name the
-- deal query gives it; the direction's name and report code likewise. One direction row serves
-- every market.
ALTER TABLE trealdeal ADD COLUMN c_market_no CHAR(1) DEFAULT '';
ALTER TABLE trealdeal ADD COLUMN vc_report_code VARCHAR2(16) DEFAULT '';
ALTER TABLE trealdeal ADD COLUMN l_business_time INTEGER GENERATED ALWAYS AS (l_deal_time) VIRTUAL;
ALTER TABLE thisrealdeal ADD COLUMN c_market_no CHAR(1) DEFAULT '';
ALTER TABLE thisrealdeal ADD COLUMN vc_report_code VARCHAR2(16) DEFAULT '';
ALTER TABLE thisrealdeal ADD COLUMN l_business_time INTEGER GENERATED ALWAYS AS (l_deal_time) VIRTUAL;
ALTER TABLE tentrustdirection ADD COLUMN vc_entrustdir_name VARCHAR2(32) GENERATED ALWAYS AS (vc_direction_name) VIRTUAL;
ALTER TABLE tentrustdirection ADD COLUMN vc_report_direction VARCHAR2(4) GENERATED ALWAYS AS (c_entrust_direction) VIRTUAL;

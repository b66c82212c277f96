-- What the position views read beyond the order book: the unfrozen amount of a position and
-- the interest paid with bond purchases, in the day's table and its history twin, and the
-- history twin's look-up by day and unit.
ALTER TABLE tunitstock ADD COLUMN l_unfrozen_amount NUMBER(18,4) DEFAULT 0;
ALTER TABLE tunitstock ADD COLUMN en_interest_invest NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisunitstock ADD COLUMN l_unfrozen_amount NUMBER(18,4) DEFAULT 0;
ALTER TABLE thisunitstock ADD COLUMN en_interest_invest NUMBER(18,2) DEFAULT 0;
CREATE INDEX IF NOT EXISTS IDX_THISUNITSTOCK_DATE ON thisunitstock (l_date, l_asset_id);

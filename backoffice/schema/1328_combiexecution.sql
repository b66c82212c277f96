-- What the combination instruction window reads of an entrust under way: its balance dealt so
-- far and whether it is the withdrawal of another (no entrust held here is one), today and in
-- the history.
ALTER TABLE tentrusts ADD COLUMN en_total_deal_balance NUMBER(18,2) GENERATED ALWAYS AS (en_deal_balance) VIRTUAL;
ALTER TABLE tentrusts ADD COLUMN l_cancel_serial_no INTEGER GENERATED ALWAYS AS (0) VIRTUAL;
ALTER TABLE thisentrusts ADD COLUMN en_total_deal_balance NUMBER(18,2) GENERATED ALWAYS AS (en_deal_balance) VIRTUAL;
ALTER TABLE thisentrusts ADD COLUMN l_cancel_serial_no INTEGER GENERATED ALWAYS AS (0) VIRTUAL;

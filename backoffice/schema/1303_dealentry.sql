-- The special holdings of a position (shares not yet circulating): the deal entry panel's
-- cost price joins them to tunitstock by the position's unit id.
CREATE TABLE IF NOT EXISTS tspecstock (
  l_unit_id              INTEGER PRIMARY KEY,
  l_uncirculated_amount  NUMBER(18,4) DEFAULT 0
);

-- The futures holdings' closes and locks: lina's unit trades speculation only, not hedging
-- ("b"), which a company in unit mode refuses. Her close and lock kinds stay the latest price
-- (no kind set), with the confirmations of her desk parameters.
UPDATE tasset SET vc_invest_types = '1,2,3,4,a,c' WHERE l_asset_id = 31;

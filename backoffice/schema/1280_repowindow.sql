-- The pledged-repo window: which accounts list their interbank bonds for pledging (the
-- market type of the fund: "1" and "3" do).
ALTER TABLE tfundinfo ADD COLUMN c_market_type CHAR(1) DEFAULT '1';

-- The account's full name, which the fund cache carries to the interbank desk's account
-- columns (账户全称). Empty: the desk shows the account's name.
ALTER TABLE tfundinfo ADD COLUMN vc_fund_caption VARCHAR2(128) DEFAULT '';

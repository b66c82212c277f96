-- The settlement desk's deal page: an account's bond (custody) account, shown as ours on a deal
-- that has no interbank deal order.
ALTER TABLE tfundinfo ADD COLUMN vc_bank_account VARCHAR2(32) DEFAULT '';

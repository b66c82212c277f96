-- The close-out management addresses a loan unit's row by its loan sub-account number (the
-- unit's number unless given), and shows the unit's largest overnight position ratio.
ALTER TABLE tloansubaccount ADD COLUMN l_loansubaccount_id INTEGER;
ALTER TABLE tloansubaccount ADD COLUMN en_overnight_ratio NUMBER(10,6);
UPDATE tloansubaccount SET l_loansubaccount_id = l_asset_id WHERE l_loansubaccount_id IS NULL;
CREATE TRIGGER IF NOT EXISTS trg_tloansubaccount_subaccount_no AFTER INSERT ON tloansubaccount
  WHEN NEW.l_loansubaccount_id IS NULL
BEGIN
  UPDATE tloansubaccount SET l_loansubaccount_id = NEW.l_asset_id WHERE l_asset_id = NEW.l_asset_id;
END;
CREATE UNIQUE INDEX IF NOT EXISTS idx_tloansubaccount_subaccount_no ON tloansubaccount (l_loansubaccount_id);

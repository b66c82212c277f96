-- A bulk-trade instruction's target ratio stands on the amount held when it was issued.
ALTER TABLE tinstruction ADD COLUMN en_target_base NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisinstruction ADD COLUMN en_target_base NUMBER(18,2) DEFAULT 0;

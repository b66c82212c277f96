-- The security types a combination may hold ("J" the vote codes); empty (null) for no limit,
-- which the vote instructions read as allowed.
ALTER TABLE tcombi ADD COLUMN vc_stocktype_right VARCHAR2(32);

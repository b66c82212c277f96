-- Whether a security type's amount may be split below its trading unit (the bulk-trade form
-- reads it with the types' limits).
ALTER TABLE tstocktype ADD COLUMN c_can_split CHAR(1) DEFAULT '0';

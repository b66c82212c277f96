-- The maintenance templates' review twins keep the day the checker decided; the input
-- numbers of waiting changes come from one sequence.
ALTER TABLE tmarketinfochk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tstocktypechk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tstockinfochk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tcompanyinfochk ADD COLUMN l_check_date INTEGER;
ALTER TABLE toperatorchk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tfundinfochk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tassetchk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tfeechk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tbondpropertychk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tconvertsetchk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tcurrencyinfochk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tinterestratechk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tstockmodelchk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tstockholderchk ADD COLUMN l_check_date INTEGER;
ALTER TABLE tentruststockholderchk ADD COLUMN l_check_date INTEGER;
ALTER TABLE taccountgroupchk ADD COLUMN l_check_date INTEGER;
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqbdinputno', 0, 1);

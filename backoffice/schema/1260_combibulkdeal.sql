-- A deal list is read by its instruction and day (the bulk-trade deal page on every row change),
-- today and in the history; the history's settlements by their deal like today's. (The seed of
-- this number adds zhangwei's combination trading instructions; they need no schema of their own.)
CREATE INDEX IF NOT EXISTS IDX_TREALDEAL_INSTRUCTION ON trealdeal (l_daily_instruction_no, l_date);
CREATE INDEX IF NOT EXISTS IDX_THISREALDEAL_INSTRUCTION ON thisrealdeal (l_daily_instruction_no, l_date);
CREATE INDEX IF NOT EXISTS ix_thispendsettle_class ON thispendsettle (vc_original_no, l_date, c_busin_class);

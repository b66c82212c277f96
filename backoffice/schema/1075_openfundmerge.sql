-- Open-fund instructions of one fund merged into one entrust by their dealer, and split again:
-- one row a merge, the daily instruction numbers joined by ","; c_status "1" merged, "2" split.
CREATE TABLE IF NOT EXISTS toutmergerentrust (
  l_date            INTEGER NOT NULL,
  l_serial_no       INTEGER NOT NULL,
  vc_instruction_no VARCHAR2(2000) NOT NULL,
  l_merge_date      INTEGER DEFAULT 0,
  l_merge_time      INTEGER DEFAULT 0,
  l_merge_operator  INTEGER DEFAULT 0,
  l_split_date      INTEGER DEFAULT 0,
  l_split_time      INTEGER DEFAULT 0,
  l_split_operator  INTEGER DEFAULT 0,
  c_status          CHAR(1) DEFAULT '1',
  PRIMARY KEY (l_date, l_serial_no)
);
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('toutmergerentrust', 'I', '1625', '1', '', ''),
  ('toutmergerentrust', 'U', '1625', '1', '', 'l_split_date,l_split_time,l_split_operator,c_status');

-- A station merges as itself, in status "1", only valid class "A" lines of its own; it splits
-- only its own merges, once, as itself.
CREATE TRIGGER IF NOT EXISTS trg_toutmergerentrust_station_insert BEFORE INSERT ON toutmergerentrust
  WHEN sf_session_operator() <> -1 AND (NEW.l_merge_operator IS NOT sf_session_operator()
   OR NEW.c_status IS NOT '1'
   OR EXISTS (SELECT 1 FROM tinstruction a WHERE instr(',' || NEW.vc_instruction_no || ',',
                ',' || a.l_daily_instruction_no || ',') > 0
                AND (a.c_busin_class IS NOT 'A' OR a.l_operator_no IS NOT sf_session_operator()
                     OR a.c_instruction_status IS NOT '1')))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能合笔本人的有效开放式基金指令)');
END;
CREATE TRIGGER IF NOT EXISTS trg_toutmergerentrust_station_split BEFORE UPDATE ON toutmergerentrust
  WHEN sf_session_operator() <> -1 AND (OLD.l_merge_operator IS NOT sf_session_operator()
   OR OLD.c_status IS NOT '1' OR NEW.c_status IS NOT '2' OR NEW.l_split_operator IS NOT sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能拆分本人的合笔)');
END;

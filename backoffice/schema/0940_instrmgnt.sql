-- The instruction management desk: what its list and detail pages read beside the
-- instruction tables, the flow of every version, and the history twins of earlier days.

-- What happened to an instruction, a row per step (l_instruction_flag: dictionary 40397).
CREATE TABLE IF NOT EXISTS tinstructionflow (
  l_serial_no                 INTEGER PRIMARY KEY,
  l_date                      INTEGER NOT NULL,
  l_time                      INTEGER DEFAULT 0,
  l_daily_instruction_no      INTEGER NOT NULL,
  l_index_daily_modify        INTEGER DEFAULT 0,
  l_instruction_no            INTEGER DEFAULT 0,
  l_index_modify_instruction  INTEGER DEFAULT 0,
  l_instruction_flag          INTEGER DEFAULT 0,
  l_transact_operator         INTEGER DEFAULT 0,
  l_operator_no               INTEGER DEFAULT 0,
  vc_refuse_reason            VARCHAR2(256) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS tinstructionflow_no ON tinstructionflow (l_daily_instruction_no, l_index_daily_modify);
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqinstructionflow', 0, 1);

-- Earlier days of the instruction tables, as the day-end moves them.
CREATE TABLE IF NOT EXISTS thisinstruction AS SELECT * FROM tinstruction WHERE 0;
CREATE TABLE IF NOT EXISTS thisinstructionstock AS SELECT * FROM tinstructionstock WHERE 0;
CREATE TABLE IF NOT EXISTS thisentrusts AS SELECT * FROM tentrusts WHERE 0;
CREATE TABLE IF NOT EXISTS thisinstructionflow AS SELECT * FROM tinstructionflow WHERE 0;
CREATE TABLE IF NOT EXISTS thisinstructionapprove AS SELECT * FROM tinstructionapprove WHERE 0;
CREATE INDEX IF NOT EXISTS thisinstructionstock_no ON thisinstructionstock (l_daily_instruction_no, l_index_daily_modify);

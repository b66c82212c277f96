-- Sequences that number rows the seed also writes. The seed file of this name raises each one
-- over the seeded rows, so that new rows neither collide with them nor sort below them.
CREATE TABLE IF NOT EXISTS bo_sequence_owner (
  vc_name   TEXT PRIMARY KEY,
  vc_table  TEXT NOT NULL,
  vc_column TEXT NOT NULL
);
INSERT OR IGNORE INTO bo_sequence_owner (vc_name, vc_table, vc_column) VALUES
  ('seqentrustserialno', 'tentrusts', 'l_entrust_serial_no'),
  ('seqreportserialno', 'tentrusts', 'l_report_serial_no'),
  ('seqbatchserialno', 'tentrusts', 'l_batch_serial_no'),
  ('seqrealdealserialno', 'trealdeal', 'l_deal_no'),
  ('seqdailyinstruction', 'tinstruction', 'l_daily_instruction_no'),
  ('seqpreinstruction', 'tpreinstruction', 'l_instruction_no'),
  ('seqinstructionflow', 'tinstructionflow', 'l_serial_no'),
  ('seqinstructionapprove', 'tinstructionapprove', 'l_serial_no'),
  ('seqcheckinputno', 'tcheck', 'l_input_no'),
  ('seqadvententrustno', 'tadvententrust', 'l_advent_no'),
  ('seqriskcontrol', 'triskcontrol', 'l_serial_no');

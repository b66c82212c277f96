-- Serial numbers of the entrust services: entrusts, their reports and the batch of each send.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('seqentrustserialno', 1000, 1), ('seqreportserialno', 1000, 1), ('seqbatchserialno', 100, 1);
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_BATCH ON tentrusts (l_batch_serial_no);

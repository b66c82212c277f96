-- New risk rules are numbered by the back office over every company's rules (a station reads
-- only its own): the sequence starts at the largest number a rule, a review copy or a day's
-- archived rule holds, and only grows, so an archived or pending number is never drawn again.
-- The seed's rules raise it (bo_sequence_owner).
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('seqriskcontrol',
   max((SELECT coalesce(max(l_serial_no), 0) FROM triskcontrol),
       (SELECT coalesce(max(l_serial_no), 0) FROM tcheckriskcontrol),
       (SELECT coalesce(max(l_serial_no), 0) FROM thisriskcontrol)), 1);

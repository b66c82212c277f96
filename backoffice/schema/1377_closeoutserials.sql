-- The close-out settings are numbered by the back office, over every company's rows (a station
-- reads only its own): each sequence stands at the largest number its table holds, so the next
-- one drawn is that plus 1.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('seqmonitorcondition', (SELECT coalesce(max(l_serial_no), 0) FROM tmonitorcondition), 1),
  ('seqstrategytradeing', (SELECT coalesce(max(l_strategy_serialno), 0) FROM tstrategytradeing), 1);

CREATE TRIGGER trg_tmonitorcondition_serial_in AFTER INSERT ON tmonitorcondition BEGIN
  UPDATE tarnsequence SET l_value = max(l_value, NEW.l_serial_no) WHERE vc_name = 'seqmonitorcondition';
END;
CREATE TRIGGER trg_tmonitorcondition_serial_out AFTER DELETE ON tmonitorcondition BEGIN
  UPDATE tarnsequence SET l_value = (SELECT coalesce(max(l_serial_no), 0) FROM tmonitorcondition)
   WHERE vc_name = 'seqmonitorcondition';
END;
CREATE TRIGGER trg_tstrategytradeing_serial_in AFTER INSERT ON tstrategytradeing BEGIN
  UPDATE tarnsequence SET l_value = max(l_value, NEW.l_strategy_serialno) WHERE vc_name = 'seqstrategytradeing';
END;
CREATE TRIGGER trg_tstrategytradeing_serial_out AFTER DELETE ON tstrategytradeing BEGIN
  UPDATE tarnsequence SET l_value = (SELECT coalesce(max(l_strategy_serialno), 0) FROM tstrategytradeing)
   WHERE vc_name = 'seqstrategytradeing';
END;

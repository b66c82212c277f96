-- Counterparty groups are numbered by the back office over every company's groups (a station
-- reads only its own): the sequence stands at least at the largest number the table holds.
-- It never goes back, for a template names its groups by number.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('seqtraderivalgroup', (SELECT coalesce(max(l_group_id), 0) FROM ttraderivalgroup), 1);

CREATE TRIGGER trg_ttraderivalgroup_number_in AFTER INSERT ON ttraderivalgroup BEGIN
  UPDATE tarnsequence SET l_value = max(l_value, NEW.l_group_id) WHERE vc_name = 'seqtraderivalgroup';
END;

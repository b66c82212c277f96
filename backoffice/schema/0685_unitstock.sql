-- The position store's load service and the simulated market: every write of a position
-- row draws a new change flag from one sequence, so a client asks only for what changed
-- since its highest flag.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('sequnitstockchange', 0, 1), ('seqrealdealserialno', 5000, 1);


CREATE TRIGGER IF NOT EXISTS trg_tunitstock_flag_insert AFTER INSERT ON tunitstock
BEGIN
  UPDATE tarnsequence SET l_value = l_value + l_increment WHERE vc_name = 'sequnitstockchange';
  UPDATE tunitstock SET l_data_change_flag = (SELECT l_value FROM tarnsequence WHERE vc_name = 'sequnitstockchange')
   WHERE l_unit_id = NEW.l_unit_id;
END;
CREATE TRIGGER IF NOT EXISTS trg_tunitstock_flag_update AFTER UPDATE ON tunitstock
  WHEN NEW.l_data_change_flag IS OLD.l_data_change_flag
BEGIN
  UPDATE tarnsequence SET l_value = l_value + l_increment WHERE vc_name = 'sequnitstockchange';
  UPDATE tunitstock SET l_data_change_flag = (SELECT l_value FROM tarnsequence WHERE vc_name = 'sequnitstockchange')
   WHERE l_unit_id = NEW.l_unit_id;
END;
CREATE INDEX IF NOT EXISTS IDX_TUNITSTOCK_FLAG ON tunitstock (l_data_change_flag, l_unit_id);

-- How the simulated market fills open entrusts: 'immediate' (all at once), 'partial' (half
-- of what is left each pass) or 'never'.
CREATE TABLE IF NOT EXISTS bo_matcher (
  l_id        INTEGER PRIMARY KEY CHECK (l_id = 1),
  vc_mode     VARCHAR2(16) NOT NULL DEFAULT 'never'
);
INSERT OR IGNORE INTO bo_matcher (l_id, vc_mode) VALUES (1, 'never');

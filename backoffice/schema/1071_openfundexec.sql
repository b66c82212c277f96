-- The open-fund desk's executions and deal confirmations: the numbers of toutconfirm rows,
-- and the review rows the execution window voids when it takes an execution back.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqoutdealno', 0, 1);

-- A revoked execution voids the reviews that wait on its confirmations (with 60037 holding "A").
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tcheckoutconfirm', 'U', '1625', '1', '', 'c_check_status');

-- The rights the bond entry screens' button bar reads: "e" edits and "d" runs the risk trial
-- of an interbank record (9507), "d" the risk trial of the bond classes (1507), "b" that of
-- the direct instructions (1530). The administrator holds them.
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('9507', 'e', '编辑'), ('9507', 'd', '试算风控'), ('1507', 'd', '试算风控'), ('1530', 'b', '试算风控');

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '9507', 'de'), (1, '1507', 'd'), (1, '1530', 'b');

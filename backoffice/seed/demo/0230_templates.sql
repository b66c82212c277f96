-- Rights of the base-data maintenance windows: funds, assets and account groups (7000:
-- 1/2 funds, 3/4 assets, 5/6 account groups, maintain/check), fees (7010) and operators
-- (8011). The administrator holds all of them, the manager only the checks, traders none.
-- 30301 lets a maker check his own change.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (30301, '0', '允许复核本人录入的记录(1允许)');

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('7000', '1', '基金维护'), ('7000', '2', '基金复核'), ('7000', '3', '资产单元维护'), ('7000', '4', '资产单元复核'),
  ('7000', '5', '账户组维护'), ('7000', '6', '账户组复核'),
  ('7010', '1', '维护'), ('7010', '2', '复核'),
  ('8011', '1', '维护'), ('8011', '2', '复核');

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '7000', '123456'), (1, '7010', '12'), (1, '8011', '12'),
  (5, '7000', '246'), (5, '7010', '2'), (5, '8011', '2');

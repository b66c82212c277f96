-- A second company on the same back office with one operator of its own, so that the desks and
-- their tests show that every right is a right within the operator's company: 赵磊 of 明远投资
-- logs in as "00060016" with the demo password of the README and holds no rights at all.
INSERT OR IGNORE INTO tcompanyinfo (l_company_no, vc_company_name, vc_short_name, c_account_mode, c_instruction_mode, c_status)
  VALUES (6, '明远投资管理有限公司', '明远投资', '1', '1', '1');
INSERT OR IGNORE INTO toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_type,
  c_operator_status, vc_login_no) VALUES (16, 'zhaolei', '赵磊', 6, '1', '1', '00060016');
INSERT OR IGNORE INTO bo_operator_password (l_operator_no, password_hash, l_change_date, l_fail_count) VALUES
  (16, 'pbkdf2-sha256$100000$a99f78463c5d2fdf003a0a25e052f97f$f7f77a8e0b890a69feb4d85c4dab38a3c6298dd47cd5e32a081ff31e6f549971',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0);

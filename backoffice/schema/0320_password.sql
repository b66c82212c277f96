-- Password change: the change date a password had before its last change, so that a change
-- undone (the USB key refused the new PIN) leaves the password state as it was; the rule of
-- the character classes a new password must hold ("1" digits, "2" upper-case, "3" lower-case,
-- "4" other characters; empty: the client's default, digits).
CREATE TABLE IF NOT EXISTS bo_operator_password_prev (
  l_operator_no  INTEGER PRIMARY KEY,
  l_change_date  INTEGER
);

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (70302, '', '新密码必须包含的字符类型(1数字,2大写字母,3小写字母,4其他字符)');

-- Login: the operators' login numbers, their password hashes and failure counts (a back-office
-- table, never the gate's), the access stations the client lists, and the login rows of
-- tuserstate with their session identifiers.

-- "0001" + the operator number in four digits: the first four digits name the company.
ALTER TABLE toperator ADD COLUMN vc_login_no VARCHAR2(8);
CREATE UNIQUE INDEX IF NOT EXISTS toperator_login_no ON toperator (vc_login_no);

-- password_hash holds "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"; l_change_date is
-- the day the password was set (yyyymmdd); l_fail_count the wrong passwords in a row.
CREATE TABLE IF NOT EXISTS bo_operator_password (
  l_operator_no  INTEGER PRIMARY KEY,
  password_hash  TEXT NOT NULL,
  l_change_date  INTEGER,
  l_fail_count   INTEGER NOT NULL DEFAULT 0
);

-- Access stations. A station without an address is this back office itself.
CREATE TABLE IF NOT EXISTS tservices (
  vc_servicename      VARCHAR2(32) PRIMARY KEY,
  vc_serviceip        VARCHAR2(21) DEFAULT '',
  vc_serviceport      VARCHAR2(11) DEFAULT '',
  vc_ssl              VARCHAR2(16) DEFAULT 'ssl',
  vc_defaulthq        VARCHAR2(32) DEFAULT '',
  vc_defaultup        VARCHAR2(32) DEFAULT '',
  vc_defaulthkhq      VARCHAR2(32) DEFAULT '',
  vc_defaultfuturehq  VARCHAR2(32) DEFAULT '',
  c_defaultgp         CHAR(1) DEFAULT 'A',
  l_order             INTEGER DEFAULT 0
);

-- c_state: 1 logged in, 0 logged out, 2 put out by the administrator.
ALTER TABLE tuserstate ADD COLUMN vc_session_id VARCHAR2(14);
ALTER TABLE tuserstate ADD COLUMN vc_mac VARCHAR2(32);
ALTER TABLE tuserstate ADD COLUMN vc_station VARCHAR2(32);
ALTER TABLE tuserstate ADD COLUMN l_connection_id INTEGER;
CREATE UNIQUE INDEX IF NOT EXISTS tuserstate_session ON tuserstate (vc_session_id);

-- The login reply's l_checkversion: 0 none, 2 offer an update, 3 require it, 4 compare files;
-- password validity in days.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (70300, '0', '客户端版本检查方式(0不检查,2提示升级,3强制升级,4比较文件)'),
  (70301, '90', '密码有效天数');

-- What changed in a client version (the update notice).
CREATE TABLE IF NOT EXISTS tversionupdinfo (
  vc_version_no       VARCHAR2(20) PRIMARY KEY,
  vc_client_contents  VARCHAR2(2000)
);

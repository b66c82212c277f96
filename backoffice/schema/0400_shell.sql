-- The client shell: login sessions, password hashes (back-office tables, never the gate's),
-- access stations, version notes and the operation log.

-- Login sessions: one row per login, refreshed while the client lives.
CREATE TABLE IF NOT EXISTS tuserstate (
  l_operator_no    INTEGER NOT NULL,
  l_login_id       VARCHAR2(32) NOT NULL,
  l_login_date     INTEGER,
  l_login_time     INTEGER,
  l_refresh_date   INTEGER,
  l_refresh_time   INTEGER,
  c_state          CHAR(1) DEFAULT '1',        -- 1 logged in
  vc_ip_address    VARCHAR2(40),
  -- c_state: 1 logged in, 0 logged out, 2 put out by the administrator.
  vc_session_id VARCHAR2(14),
  vc_mac VARCHAR2(32),
  vc_station VARCHAR2(32),
  l_connection_id INTEGER,
  -- Logins: '1' this client, '2' a trader's trading terminal; when the automatic pass last ran.
  c_client_type CHAR(1) DEFAULT '1',
  l_autodispense_time INTEGER DEFAULT 0,
  -- Logins: the session is kept as its digest; a join that carries it is taken only from the
  -- workstation user and address the login was made from.
  vc_link_user VARCHAR2(32),
  vc_link_address VARCHAR2(64),
  PRIMARY KEY (l_operator_no, l_login_id)
);

-- The operation log takes remarks in pieces of up to 2011 bytes (a piece never splits a
-- double-byte character): the remarks column is widened to hold one.
CREATE TABLE IF NOT EXISTS tsystemlog (
  l_serial_no       INTEGER PRIMARY KEY,
  l_date            INTEGER,
  l_operator_no     INTEGER,
  vc_computer_name  VARCHAR2(64),
  vc_mac            VARCHAR2(64),
  vc_volserial_no   VARCHAR2(64),
  l_time            INTEGER,
  vc_remarks        VARCHAR2(2011),
  vc_opclass        VARCHAR2(64),
  vc_opcontent      VARCHAR2(2000),
  vc_ipaddress      VARCHAR2(40),
  vc_sysname        VARCHAR2(16),
  vc_menu_code      VARCHAR2(16),
  l_cancel_flag     INTEGER,
  c_client_type     CHAR(1)
);

-- History twin read by the history gates.
CREATE TABLE IF NOT EXISTS thissystemlog (
  l_serial_no       INTEGER PRIMARY KEY,
  l_date            INTEGER,
  l_operator_no     INTEGER,
  vc_computer_name  VARCHAR2(64),
  vc_mac            VARCHAR2(64),
  vc_volserial_no   VARCHAR2(64),
  l_time            INTEGER,
  vc_remarks        VARCHAR2(255),
  vc_opclass        VARCHAR2(64),
  vc_opcontent      VARCHAR2(2000),
  vc_ipaddress      VARCHAR2(40),
  vc_sysname        VARCHAR2(16),
  vc_menu_code      VARCHAR2(16),
  l_cancel_flag     INTEGER,
  c_client_type     CHAR(1)
);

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

CREATE UNIQUE INDEX IF NOT EXISTS tuserstate_session ON tuserstate (vc_session_id);
-- Login numbers are never given twice: the row of a login whose links are gone is removed.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqloginid', 0, 1);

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

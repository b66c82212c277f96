-- The operation log takes remarks in pieces of up to 2011 bytes (a piece never splits a
-- double-byte character): the remarks column is widened to hold one.
CREATE TABLE tsystemlog_w (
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
INSERT INTO tsystemlog_w SELECT * FROM tsystemlog;
DROP TABLE tsystemlog;
ALTER TABLE tsystemlog_w RENAME TO tsystemlog;

-- The trading desk: the system notices published to operators (Notice001). vc_operator_nos
-- holds "-1" (everyone) or the operator numbers separated by commas.
CREATE TABLE IF NOT EXISTS tsysnotice (
  l_serial_no      INTEGER PRIMARY KEY,
  vc_title         VARCHAR2(128) NOT NULL,
  c_allow_login    CHAR(1) NOT NULL DEFAULT '1',
  l_begin_date     INTEGER NOT NULL,
  l_begin_time     INTEGER NOT NULL DEFAULT 0,
  l_end_date       INTEGER NOT NULL DEFAULT 0,
  l_end_time       INTEGER NOT NULL DEFAULT 0,
  vc_content       VARCHAR2(4000) DEFAULT '',
  vc_operator_nos  VARCHAR2(2000) NOT NULL DEFAULT '-1',
  c_status CHAR(1) NOT NULL DEFAULT '1'
);


-- The system notices kept under four-eyes control from "公告信息维护": a logout sets
-- c_status '0' (the readers of "公告信息查询" no longer see the notice); requests wait in
-- tchecksysnotice with the journal row in tcheck. Menu 9010's right "1" files and withdraws,
-- "2" decides.
CREATE TABLE IF NOT EXISTS tchecksysnotice (
  l_input_no       INTEGER NOT NULL,
  l_serial_no      INTEGER,
  vc_title         VARCHAR2(128),
  c_allow_login    CHAR(1) DEFAULT '1',
  l_begin_date     INTEGER DEFAULT 0,
  l_begin_time     INTEGER DEFAULT 0,
  l_end_date       INTEGER DEFAULT 0,
  l_end_time       INTEGER DEFAULT 0,
  vc_content       VARCHAR2(4000) DEFAULT '',
  vc_operator_nos  VARCHAR2(2000) DEFAULT '-1',
  c_status         CHAR(1) DEFAULT '1',
  c_input_flag     CHAR(1) DEFAULT '0',
  c_check_flag     CHAR(1) DEFAULT '1'
);
CREATE INDEX IF NOT EXISTS tchecksysnotice_input ON tchecksysnotice (l_input_no);
INSERT OR IGNORE INTO bo_frame_table (vc_table, vc_check_table, vc_menu_no) VALUES
  ('tsysnotice', 'tchecksysnotice', '9010');

-- The system notices' review copy, registered with the maintenance frame under menu 9010. No
-- window of this build keeps notices, so no operator holds 9010 and no station writes them;
-- "公告信息查询" only reads tsysnotice.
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

-- The bank module frame: the split layouts each operator saves per window, the grid layouts
-- and favourite conditions of the list templates, and what a station may write of them.

CREATE TABLE IF NOT EXISTS tformstate (
  vc_sheet_name   VARCHAR2(128) NOT NULL,  -- the window's caption
  l_operator_no   INTEGER NOT NULL,
  vc_formname     VARCHAR2(16) NOT NULL,   -- the layout's name
  vc_localpos     CLOB DEFAULT '',         -- layout text of the regions
  vc_btn_layout   VARCHAR2(4000) DEFAULT '',
  vc_grid_layout  VARCHAR2(4000) DEFAULT '',
  c_default       CHAR(1) DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS idx_tformstate_owner ON tformstate (vc_sheet_name, l_operator_no);

CREATE TABLE IF NOT EXISTS ttemplatequeryconfig (
  l_config_id        INTEGER NOT NULL PRIMARY KEY,
  vc_config_name     VARCHAR2(64) DEFAULT '',
  vc_config_key1     VARCHAR2(128) DEFAULT '',
  vc_config_key2     VARCHAR2(16) DEFAULT '',
  c_config_type      CHAR(1) DEFAULT '1',
  c_default          CHAR(1) DEFAULT '0',
  l_operator_no      INTEGER NOT NULL,
  l_fixed_cols       INTEGER DEFAULT 0,
  c_hight_light      CHAR(1) DEFAULT '0',
  l_hight_color      INTEGER DEFAULT 0,
  c_show_print       CHAR(1) DEFAULT '0',
  c_show_total       CHAR(1) DEFAULT '0',
  c_orientation      CHAR(1) DEFAULT '',
  c_title_all_page   CHAR(1) DEFAULT '',
  c_adjust_size      CHAR(1) DEFAULT '',
  c_print_center     CHAR(1) DEFAULT '',
  vc_title           VARCHAR2(2000) DEFAULT '',
  vc_title_font      VARCHAR2(256) DEFAULT '',
  vc_left_subtitle   VARCHAR2(2000) DEFAULT '',
  vc_center_subtitle VARCHAR2(2000) DEFAULT '',
  vc_right_subtitle  VARCHAR2(2000) DEFAULT ''
);

CREATE TABLE IF NOT EXISTS ttemplatefieldinfo (
  l_config_id      INTEGER NOT NULL,
  l_index          INTEGER NOT NULL,
  vc_field_name    VARCHAR2(64) DEFAULT '',
  vc_caption       VARCHAR2(128) DEFAULT '',
  l_width          INTEGER DEFAULT 0,
  c_visible        CHAR(1) DEFAULT '1',
  c_print          CHAR(1) DEFAULT '1',
  vc_config_logic  VARCHAR2(16) DEFAULT '',
  vc_config_value  VARCHAR2(2000) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_ttemplatefieldinfo_config ON ttemplatefieldinfo (l_config_id);

INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tformstate', 'IUD', '', '', '', ''),
  ('ttemplatequeryconfig', 'IUD', '', '', '', ''),
  ('ttemplatefieldinfo', 'IUD', '', '', '', '');

-- The client's statements carry the operator number as a literal: a station writes only the
-- rows of the operator it speaks for, whatever number its text names.
CREATE TRIGGER IF NOT EXISTS trg_tformstate_station_insert BEFORE INSERT ON tformstate
  WHEN sf_session_operator() <> -1 AND NEW.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能保存本人的布局)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tformstate_station_update BEFORE UPDATE ON tformstate
  WHEN sf_session_operator() <> -1 AND (OLD.l_operator_no IS NOT sf_session_operator()
   OR NEW.l_operator_no IS NOT sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能修改本人的布局)');
END;
CREATE TRIGGER IF NOT EXISTS trg_tformstate_station_delete BEFORE DELETE ON tformstate
  WHEN sf_session_operator() <> -1 AND OLD.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能删除本人的布局)');
END;

CREATE TRIGGER IF NOT EXISTS trg_ttemplatequeryconfig_station_insert BEFORE INSERT ON ttemplatequeryconfig
  WHEN sf_session_operator() <> -1 AND NEW.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能保存本人的表格设置)');
END;
CREATE TRIGGER IF NOT EXISTS trg_ttemplatequeryconfig_station_update BEFORE UPDATE ON ttemplatequeryconfig
  WHEN sf_session_operator() <> -1 AND (OLD.l_operator_no IS NOT sf_session_operator()
   OR NEW.l_operator_no IS NOT sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能修改本人的表格设置)');
END;
CREATE TRIGGER IF NOT EXISTS trg_ttemplatequeryconfig_station_delete BEFORE DELETE ON ttemplatequeryconfig
  WHEN sf_session_operator() <> -1 AND OLD.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能删除本人的表格设置)');
END;

-- The detail rows belong to the operator of their configuration row.
CREATE TRIGGER IF NOT EXISTS trg_ttemplatefieldinfo_station_insert BEFORE INSERT ON ttemplatefieldinfo
  WHEN sf_session_operator() <> -1 AND EXISTS (SELECT 1 FROM ttemplatequeryconfig c
   WHERE c.l_config_id = NEW.l_config_id AND c.l_operator_no IS NOT sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能保存本人的表格设置)');
END;
CREATE TRIGGER IF NOT EXISTS trg_ttemplatefieldinfo_station_update BEFORE UPDATE ON ttemplatefieldinfo
  WHEN sf_session_operator() <> -1 AND EXISTS (SELECT 1 FROM ttemplatequeryconfig c
   WHERE c.l_config_id IN (OLD.l_config_id, NEW.l_config_id) AND c.l_operator_no IS NOT sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能修改本人的表格设置)');
END;
CREATE TRIGGER IF NOT EXISTS trg_ttemplatefieldinfo_station_delete BEFORE DELETE ON ttemplatefieldinfo
  WHEN sf_session_operator() <> -1 AND EXISTS (SELECT 1 FROM ttemplatequeryconfig c
   WHERE c.l_config_id = OLD.l_config_id AND c.l_operator_no IS NOT sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能删除本人的表格设置)');
END;

-- The operator settings (remembered reasons among them) likewise.
CREATE TRIGGER IF NOT EXISTS trg_toperconfigure_station_insert BEFORE INSERT ON toperconfigure
  WHEN sf_session_operator() <> -1 AND NEW.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能保存本人的参数)');
END;
CREATE TRIGGER IF NOT EXISTS trg_toperconfigure_station_update BEFORE UPDATE ON toperconfigure
  WHEN sf_session_operator() <> -1 AND (OLD.l_operator_no IS NOT sf_session_operator()
   OR NEW.l_operator_no IS NOT sf_session_operator())
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能修改本人的参数)');
END;
CREATE TRIGGER IF NOT EXISTS trg_toperconfigure_station_delete BEFORE DELETE ON toperconfigure
  WHEN sf_session_operator() <> -1 AND OLD.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能删除本人的参数)');
END;

-- The business tables that the interbank list frames maintain under four-eyes control: the
-- table, its review copy (tcheck + the name without its first letter) and the menu whose
-- rights count. The query gate lets an operator with right "1" of the menu file requests
-- (the copy and tcheck), withdraw them and write the table directly; deciding a request needs
-- right "2", and never one's own while parameter 30301 is not "1": the back office gives every
-- copy named here a trigger on tcheck that says so (InstallFrameTableRules).
CREATE TABLE IF NOT EXISTS bo_frame_table (
  vc_table        VARCHAR2(64) NOT NULL PRIMARY KEY,
  vc_check_table  VARCHAR2(64) NOT NULL,
  vc_menu_no      VARCHAR2(8) NOT NULL
);

-- What a station may write through the query gate. Every table not named here (nor among the
-- risk rules, exposures, approval flows and trader flags, which the fence checks by their own
-- rights) is written by its service only. A row allows the statement kinds of c_kinds ("I"
-- insert, "U" update, "D" delete) on vc_table to an operator whose rights text on menu
-- vc_menu_no holds one of the letters of vc_rights (no menu: every operator logged in), while
-- none of the system parameters in vc_params_off (comma-separated) is "1"; an update only of
-- the columns of vc_columns when it names some. Rows of one table allow it each on its own.
CREATE TABLE IF NOT EXISTS bo_station_write (
  vc_table       VARCHAR2(64) NOT NULL,
  c_kinds        VARCHAR2(3) NOT NULL,
  vc_menu_no     VARCHAR2(8) DEFAULT '',
  vc_rights      VARCHAR2(16) DEFAULT '',
  vc_params_off  VARCHAR2(64) DEFAULT '',
  vc_columns     VARCHAR2(256) DEFAULT ''
);

INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  -- Pools (menu 6001), their securities while pool changes need no review (with it on the
  -- window writes the review copies instead); dimensions (9081), whose windows choose their
  -- review paths themselves (a class and its nodes, imports and the change log are written
  -- live also under a review).
  ('ttradestock', 'IUD', '6001', '1', '30402', ''),
  ('ttradestock', 'IUD', '9081', '1', '', ''),
  ('tinvalidtradestock', 'IUD', '6001', '1', '30402', ''),
  ('tinvalidtradestock', 'IUD', '9081', '1', '', ''),
  ('ttradetypes', 'IUD', '6001', '1', '', ''),
  ('ttradetypes', 'IUD', '9081', '1', '', ''),
  ('ttradestockadjust', 'IUD', '6001', '1', '', ''),
  ('ttradestockadjust', 'IUD', '9081', '1', '', ''),
  -- The review copies: inserted by their maker under his own request (the triggers below).
  ('tchecktradestock', 'I', '6001', '1', '', ''),
  ('tchecktradestock', 'I', '9081', '1', '', ''),
  ('tchecktradetypes', 'I', '6001', '1', '', ''),
  ('tchecktradetypes', 'I', '9081', '1', '', ''),
  ('tcheckdynamicdimparam', 'I', '9081', '1', '', ''),
  -- Dimension classes and the maker's own rights on a class he adds.
  ('tdimensionclass', 'IUD', '9081', '1', '', ''),
  ('toptradetype', 'ID', '9081', '1', '', ''),
  ('tdimensionlayer', 'IUD', '6001', '1', '', ''),
  ('tdimlayeraccount', 'IUD', '6001', '1', '', ''),
  ('tworkgroup', 'IUD', '1512', '1', '', ''),
  ('topworkgroup', 'IUD', '1512', '1', '', ''),
  ('tresearchreport', 'IUD', '9088', '1', '', ''),
  -- Every desk: its record locks, its settings, the operation log (the triggers below keep
  -- them to the operator's own), the temporary security lists of an instruction and the
  -- abandon of its own pre-entrusts (a trigger keeps it to the operator's own).
  ('tarnlocktable', 'ID', '', '', '', ''),
  ('toperconfigure', 'IUD', '', '', '', ''),
  ('tsystemlog', 'I', '', '', '', ''),
  ('ttempinstructionstock', 'ID', '', '', '', ''),
  ('tadvententrust', 'U', '', '', '', 'c_status'),
  -- The cash-linkage mark of the settlement list, set by the interbank dealing window when it
  -- confirms (right "4") or reviews ("5") a deal.
  ('tpendsettle', 'U', '5910', '4', '', 'c_gx_cash_linked_status'),
  ('tpendsettle', 'U', '5910', '5', '', 'c_gx_cash_linked_status');

-- Stations keep their settings and the rights they give themselves to their own rows.
CREATE TRIGGER IF NOT EXISTS trg_toptradetype_station_insert BEFORE INSERT ON toptradetype
  WHEN sf_session_operator() <> -1 AND NEW.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能为本人添加维度权限)');
END;

-- A review request keeps its maker: a station files it as itself and waiting, never gives it
-- another number, and names no one but itself as its maker (the exposure desk files a waiting
-- request again as the operator who changed it).
CREATE TRIGGER IF NOT EXISTS trg_tcheck_station_insert BEFORE INSERT ON tcheck
  WHEN sf_session_operator() <> -1 AND (NEW.l_input_operator IS NOT sf_session_operator()
   OR NEW.c_check_flag IS NOT '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核申请须由本人提交且待复核)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tcheck_station_maker BEFORE UPDATE OF l_input_operator, l_input_no, c_input_flag
  ON tcheck
  WHEN sf_session_operator() <> -1 AND (NEW.l_input_no IS NOT OLD.l_input_no
   OR ((NEW.l_input_operator IS NOT OLD.l_input_operator OR NEW.c_input_flag IS NOT OLD.c_input_flag)
       AND NEW.l_input_operator IS NOT sf_session_operator()))
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能修改复核申请的提交人)');
END;

-- The review copies go under a waiting request of the station's own.
CREATE TRIGGER IF NOT EXISTS trg_tchecktradestock_station_insert BEFORE INSERT ON tchecktradestock
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tcheck c WHERE c.l_input_no = NEW.l_input_no
   AND c.l_input_operator = sf_session_operator() AND c.c_check_flag = '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容须属于本人待复核的申请)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tchecktradetypes_station_insert BEFORE INSERT ON tchecktradetypes
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tcheck c WHERE c.l_input_no = NEW.l_input_no
   AND c.l_input_operator = sf_session_operator() AND c.c_check_flag = '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容须属于本人待复核的申请)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tcheckdynamicdimparam_station_insert BEFORE INSERT ON tcheckdynamicdimparam
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM tcheck c WHERE c.l_input_no = NEW.l_input_no
   AND c.l_input_operator = sf_session_operator() AND c.c_check_flag = '1')
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (复核内容须属于本人待复核的申请)');
END;


-- A station logs and locks under its own operator number, and releases only its own locks:
-- a lock in another's name would stop him, a deleted one would let two edit one row. (After
-- the insert: before it, SQLite would draw the log's serial from its sequence twice.)
CREATE TRIGGER IF NOT EXISTS trg_tsystemlog_station_insert AFTER INSERT ON tsystemlog
  WHEN sf_session_operator() <> -1 AND NEW.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能以本人的操作员号记录日志)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tarnlocktable_station_insert AFTER INSERT ON tarnlocktable
  WHEN sf_session_operator() <> -1 AND NEW.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能以本人的操作员号加锁)');
END;

CREATE TRIGGER IF NOT EXISTS trg_tarnlocktable_station_delete BEFORE DELETE ON tarnlocktable
  WHEN sf_session_operator() <> -1 AND OLD.l_operator_no IS NOT sf_session_operator()
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能释放本人的锁)');
END;

-- The lines of an instruction about to be issued carry no operator: a station writes and
-- removes them only for funds it holds a right on.
CREATE TRIGGER IF NOT EXISTS trg_ttempinstructionstock_station_insert AFTER INSERT ON ttempinstructionstock
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM topfundright r
    WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1' AND r.l_fund_id = NEW.l_fund_id
      AND length(trim(r.vc_rights)) > 0)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能写入本人有权限的基金的临时指令证券)');
END;

CREATE TRIGGER IF NOT EXISTS trg_ttempinstructionstock_station_delete BEFORE DELETE ON ttempinstructionstock
  WHEN sf_session_operator() <> -1 AND NOT EXISTS (SELECT 1 FROM topfundright r
    WHERE r.l_operator_no = sf_session_operator() AND r.c_layer = '1' AND r.l_fund_id = OLD.l_fund_id
      AND length(trim(r.vc_rights)) > 0)
BEGIN
  SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (只能删除本人有权限的基金的临时指令证券)');
END;

-- Framework tables the client's own SQL reads and writes: the one-row table, sequences,
-- system information and parameters, dictionaries, record locks, menus and their rights,
-- the trade calendars.

-- Types are written in the client dialect's words so that replies carry the widths the client expects:
-- VARCHAR2(n)/CHAR(n) strings of n bytes, INTEGER and NUMBER(p) up to 9 digits "i4",
-- other numbers "r8", DATE "dateTime". Primary keys mark the key columns of replies.

-- The one-row table of expressions.
CREATE TABLE IF NOT EXISTS dual (dummy VARCHAR2(1));

INSERT INTO dual (dummy) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM dual);

-- Sequences: name, last value handed out, step.
CREATE TABLE IF NOT EXISTS tarnsequence (
  vc_name      VARCHAR2(30) PRIMARY KEY,
  l_value      NUMBER(18) NOT NULL DEFAULT 0,
  l_increment  INTEGER NOT NULL DEFAULT 1
);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqsystemlogno', 0, 1);

CREATE TABLE IF NOT EXISTS tsysteminfo (
  l_system_id         INTEGER PRIMARY KEY,
  l_init_date         INTEGER NOT NULL,        -- business date yyyymmdd (sf_init_date)
  vc_system_name      VARCHAR2(40),
  vc_current_version  VARCHAR2(20),
  en_timezone         NUMBER(5,2) DEFAULT 8    -- local time zone in hours
);

CREATE TABLE IF NOT EXISTS tsysparameter (
  l_serial_no    INTEGER PRIMARY KEY,          -- parameter number
  vc_value       VARCHAR2(255),
  vc_describe    VARCHAR2(255)
);

CREATE TABLE IF NOT EXISTS tdictionary (
  l_dictionary_no  INTEGER NOT NULL,
  vc_item_code     VARCHAR2(16) NOT NULL,
  vc_item_name     VARCHAR2(64),
  l_order          INTEGER DEFAULT 0,
  -- The older name of the item code, which the account-type lists still read.
  c_lemma_item     VARCHAR2(16) GENERATED ALWAYS AS (vc_item_code) VIRTUAL,
  PRIMARY KEY (l_dictionary_no, vc_item_code)
);

-- Cooperative record locks; rows are told apart by their rowid.
CREATE TABLE IF NOT EXISTS tarnlocktable (
  l_operate_date    INTEGER,
  l_operate_time    INTEGER,
  vc_operate_table  VARCHAR2(64),
  vc_operate_key    VARCHAR2(255),
  l_operator_no     INTEGER,
  c_flag            CHAR(1),
  l_company_no      INTEGER,
  l_login_id        VARCHAR2(32)
);

CREATE INDEX IF NOT EXISTS idx_tarnlocktable_key ON tarnlocktable (vc_operate_table, vc_operate_key);

-- The menu rows of the shell and the rights they define.
CREATE TABLE IF NOT EXISTS tsysmenu (
  vc_menu_no        VARCHAR2(16) PRIMARY KEY,
  vc_menu_name      VARCHAR2(64) NOT NULL,
  vc_parentmenu_no  VARCHAR2(16) NOT NULL DEFAULT '-',
  c_menu_type       CHAR(1) NOT NULL DEFAULT '1',
  vc_dll_name       VARCHAR2(64),
  vc_func_name      VARCHAR2(64),
  vc_module_id      VARCHAR2(32),
  vc_parameter      VARCHAR2(255),
  vc_hotkey         VARCHAR2(32),
  vc_icon_name      VARCHAR2(64),
  c_multi           CHAR(1) DEFAULT '0',
  vc_hint           VARCHAR2(128),
  c_auto_open       CHAR(1) DEFAULT '0',
  c_forbid_close    CHAR(1) DEFAULT '0',
  l_order           INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS TMENURIGHTS (
  vc_menu_no      VARCHAR2(16) NOT NULL,
  c_rights_id     CHAR(1) NOT NULL,
  vc_rights_name  VARCHAR2(32),
  PRIMARY KEY (vc_menu_no, c_rights_id)
);

-- An operator's menus; vc_menu_rights holds the letters of the rights held.
CREATE TABLE IF NOT EXISTS topmenurights (
  l_operator_no   INTEGER NOT NULL,
  vc_menu_no      VARCHAR2(16) NOT NULL,
  vc_menu_rights  VARCHAR2(64),
  l_role_id INTEGER DEFAULT 0,
  PRIMARY KEY (l_operator_no, vc_menu_no)
);

-- Trade calendars: per trade-day type, and the general one.
CREATE TABLE IF NOT EXISTS TMarketTradeDay (
  vc_tradeday_type  VARCHAR2(8) NOT NULL,
  l_date            INTEGER NOT NULL,
  c_trade_flag      CHAR(1) NOT NULL DEFAULT '1',
  PRIMARY KEY (vc_tradeday_type, l_date)
);

CREATE TABLE IF NOT EXISTS TTradeDate (
  l_date        INTEGER PRIMARY KEY,
  c_trade_date  CHAR(1) NOT NULL DEFAULT '1'
);

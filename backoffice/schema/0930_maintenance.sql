-- Research reports and reminders of a company: the current entries and the history the
-- day-end moves them to. Reminders (type "2") carry a date and a number of days.
CREATE TABLE IF NOT EXISTS tresearchreport (
  l_serial_id       INTEGER PRIMARY KEY,
  l_serial_no       VARCHAR2(16) NOT NULL,
  c_report_type     CHAR(1) NOT NULL,
  l_company_no      INTEGER NOT NULL,
  l_operator_no     INTEGER NOT NULL,
  l_date            INTEGER NOT NULL,
  l_modify_operator INTEGER DEFAULT 0,
  l_modify_date     INTEGER DEFAULT 0,
  vc_report         VARCHAR2(1000) DEFAULT '',
  l_tip_date        INTEGER DEFAULT 0,
  l_valid_days      INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS thisresearchreport (
  l_serial_id       INTEGER PRIMARY KEY,
  l_serial_no       VARCHAR2(16) NOT NULL,
  c_report_type     CHAR(1) NOT NULL,
  l_company_no      INTEGER NOT NULL,
  l_operator_no     INTEGER NOT NULL,
  l_date            INTEGER NOT NULL,
  l_modify_operator INTEGER DEFAULT 0,
  l_modify_date     INTEGER DEFAULT 0,
  vc_report         VARCHAR2(1000) DEFAULT '',
  l_tip_date        INTEGER DEFAULT 0,
  l_valid_days      INTEGER DEFAULT 0
);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqresearchreport', 0, 1);

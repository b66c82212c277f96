-- Why a cancelled or manually launched pre-entrust's entrust failed (a withdraw or an order the
-- back office refused), shown beside the row by the monitor.
CREATE TABLE IF NOT EXISTS tfuturepreentrusterror (
  l_serial_no     INTEGER PRIMARY KEY,
  l_error_code    INTEGER DEFAULT 0,
  vc_error_msg    VARCHAR2(255) DEFAULT ''
);

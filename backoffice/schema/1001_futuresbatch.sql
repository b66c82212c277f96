-- The futures desk's batches as the back office releases them (one row per batch head of
-- tfuturepreentrust): when it was accepted, the seconds between two orders, how many are
-- placed, when the next one is due (seconds of the day) and why it paused.
CREATE TABLE IF NOT EXISTS tfuturepreentrustrun (
  l_serial_no     INTEGER PRIMARY KEY,
  l_accept_date   INTEGER NOT NULL,
  l_accept_time   INTEGER NOT NULL,
  l_span_time     INTEGER NOT NULL,
  c_price_type    CHAR(1) DEFAULT '2',
  en_end_price    NUMBER(18,4) DEFAULT 0,
  l_end_amount    INTEGER DEFAULT 0,
  l_use_times     INTEGER DEFAULT 0,
  -- "1" while orders are still to be placed
  c_running       CHAR(1) DEFAULT '1',
  l_next_time     INTEGER DEFAULT 0,
  l_error_code    INTEGER DEFAULT 0,
  vc_error_msg    VARCHAR2(255) DEFAULT ''
);

CREATE INDEX IF NOT EXISTS IDX_TFUTUREPREENTRUSTRUN_DUE ON tfuturepreentrustrun (c_running, l_accept_date, l_next_time);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqfuturepreentrustno', 100, 1);

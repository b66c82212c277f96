-- The take-profit and stop-loss instructions of the futures desk's enhanced ticket
-- ("svc_fut_pluscof"), one per opening entrust; the pre-entrust passes watch each once its entrust
-- is filled and close the position when a condition is met.
CREATE TABLE IF NOT EXISTS tfuturepredeepentrust (
  l_serial_no            INTEGER PRIMARY KEY,
  l_date                 INTEGER NOT NULL,
  l_operator_no          INTEGER NOT NULL,
  l_fund_id              INTEGER NOT NULL,
  l_entrust_serial_no    INTEGER NOT NULL,
  c_stop_profit          CHAR(1) DEFAULT '0',
  en_profit_offset_price NUMBER(18,4) DEFAULT 0,
  c_trigger_type         CHAR(1),
  l_trigger_num          INTEGER DEFAULT 0,
  c_profit_price_mode    CHAR(1),
  en_offset_price_profit NUMBER(18,4) DEFAULT 0,
  c_stop_order           CHAR(1) DEFAULT '0',
  en_order_offset_price  NUMBER(18,4) DEFAULT 0,
  c_trigger_type2        CHAR(1),
  l_trigger_num2         INTEGER DEFAULT 0,
  c_order_price_mode     CHAR(1),
  en_offset_price_order  NUMBER(18,4) DEFAULT 0,
  en_float_value         NUMBER(18,4) DEFAULT 0,
  -- "1" waiting for the fill, "2" watched, "3" closed, "4" ended without a close
  c_status               CHAR(1) DEFAULT '1',
  en_entry_price         NUMBER(18,4) DEFAULT 0,
  en_best_price          NUMBER(18,4) DEFAULT 0,
  l_num                  INTEGER DEFAULT 0,
  l_num2                 INTEGER DEFAULT 0,
  l_close_serial_no      INTEGER DEFAULT 0,
  vc_error_msg           VARCHAR2(255)
);
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqfuturepredeepno', 100, 1);

-- Settling and tracing back a pending settlement's cash or securities side ("svc_SettleMgt",
-- "svc_SettleMgtRB") and the operations filed for a second settler's review ("svc_SettleChk").

-- One operation waiting for review or decided: the pending record (l_serial_no), what it is
-- (c_deal_type '1' cash, '2' securities, '3' failure, '4' deferral), its maker and values;
-- c_check_status '1' waiting, '2' passed, '3' refused, '4' withdrawn.
CREATE TABLE IF NOT EXISTS tchecksettle (
  l_check_no              INTEGER PRIMARY KEY,
  l_serial_no             INTEGER NOT NULL,
  l_date                  INTEGER NOT NULL,
  l_time                  INTEGER DEFAULT 0,
  l_settle_flag           INTEGER DEFAULT 0,
  c_deal_type             CHAR(1) NOT NULL,
  en_occur_balance        NUMBER(20,2) DEFAULT 0,
  l_occur_amount          NUMBER(20,2) DEFAULT 0,
  en_subject_balance      NUMBER(20,2) DEFAULT 0,
  l_operator_no           INTEGER NOT NULL,
  c_check_status          CHAR(1) DEFAULT '1',
  l_subject_no            INTEGER DEFAULT 0,
  vc_remark               VARCHAR2(256) DEFAULT '',
  l_check_date            INTEGER DEFAULT 0,
  l_check_time            INTEGER DEFAULT 0,
  l_check_operator        INTEGER DEFAULT 0,
  l_trade_date            INTEGER DEFAULT 0,
  en_price                NUMBER(18,6) DEFAULT 0,
  l_other_busin_flag      INTEGER DEFAULT 0,
  en_other_busin_balance  NUMBER(20,2) DEFAULT 0,
  l_original_settle_date  INTEGER DEFAULT 0,
  l_deferred_settle_date  INTEGER DEFAULT 0,
  vc_deferred_remark      VARCHAR2(256) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_tchecksettle_serial ON tchecksettle (l_serial_no, c_deal_type, c_check_status);

-- The time a settlement current was booked (the history twin keeps it too).
ALTER TABLE tcurrents ADD COLUMN l_time INTEGER DEFAULT 0;
ALTER TABLE thiscurrents ADD COLUMN l_time INTEGER DEFAULT 0;

-- The results of interbank bond inquiries: the terms a counterparty offered on a request and the
-- instruction issued on them (one instruction of the request's issuer a result). c_status "1"
-- valid, "2" done, "3" void, "4" its request not finished.
CREATE TABLE IF NOT EXISTS tbankinquireresult (
  l_inquire_result_id     INTEGER PRIMARY KEY,
  l_inquire_id            INTEGER NOT NULL,
  l_date                  INTEGER DEFAULT 0,
  l_trade_date            INTEGER DEFAULT 0,
  l_fund_id               INTEGER DEFAULT 0,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) DEFAULT '',
  c_entrust_direction     VARCHAR2(4) DEFAULT '',
  en_price                NUMBER(18,8) DEFAULT 0,
  en_profit_ratio         NUMBER(12,8) DEFAULT 0,
  l_amount                NUMBER(18,4) DEFAULT 0,
  l_rival_no              INTEGER DEFAULT 0,
  l_liquidate_speed       INTEGER DEFAULT 1,
  c_first_settle_type     CHAR(1) DEFAULT '',
  l_first_settle_date     INTEGER DEFAULT 0,
  c_status                CHAR(1) DEFAULT '1',
  vc_summary              VARCHAR2(256) DEFAULT '',
  l_daily_instruction_no  INTEGER,
  c_price_control_type    CHAR(1) DEFAULT '1',
  l_inquire_operator      INTEGER DEFAULT 0
);

-- Who issued the request: only his instruction may take its results over.
ALTER TABLE tbankinquire ADD COLUMN l_direct_operator INTEGER DEFAULT 0;

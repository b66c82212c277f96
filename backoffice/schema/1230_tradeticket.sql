-- The treaty repo legs the interbank trade tickets read: the repo's direction, days and rate,
-- and for a maturity leg given alone the instruction that carried its first leg.
CREATE TABLE IF NOT EXISTS ttreatyhgdetail (
  l_date                      INTEGER NOT NULL DEFAULT 0,
  l_daily_instruction_no      INTEGER NOT NULL,
  l_index_daily_modify        INTEGER NOT NULL DEFAULT 1,
  l_end_daily_instruction_no  INTEGER DEFAULT 0,
  c_entrust_direction         CHAR(1) DEFAULT '1',
  l_hg_days                   INTEGER DEFAULT 0,
  en_hg_ratio                 NUMBER(12,6) DEFAULT 0,
  PRIMARY KEY (l_date, l_daily_instruction_no, l_index_daily_modify)
);
CREATE TABLE IF NOT EXISTS thistreatyhgdetail AS SELECT * FROM ttreatyhgdetail WHERE 0;

-- A pledged repo pledges per fund and combination: one bond may be pledged by two of them, so
-- they belong to the key of its mortgage rows.
CREATE TABLE tinstructionhgmortagage_new (
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_date                  INTEGER DEFAULT 0,
  l_fund_id               INTEGER DEFAULT 0,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) NOT NULL,
  en_ratio                NUMBER(12,6) DEFAULT 1,
  l_mortagage_amount      NUMBER(18,2) DEFAULT 0,
  c_invest_type           CHAR(1) DEFAULT '1',
  c_mortagage_side        CHAR(1) DEFAULT '1',
  l_stock_serial_no       INTEGER DEFAULT 1,
  l_deal_mortagage_amount NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, vc_inter_code)
);
INSERT INTO tinstructionhgmortagage_new (l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id,
  l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, c_mortagage_side, l_stock_serial_no,
  l_deal_mortagage_amount)
  SELECT l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id, l_basecombi_id, vc_inter_code, en_ratio,
         l_mortagage_amount, c_invest_type, c_mortagage_side, l_stock_serial_no, l_deal_mortagage_amount
    FROM tinstructionhgmortagage;
DROP TABLE tinstructionhgmortagage;
ALTER TABLE tinstructionhgmortagage_new RENAME TO tinstructionhgmortagage;

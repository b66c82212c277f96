-- The company's own bank accounts at the custodians: vc_used_fund_ids and vc_used_asset_ids
-- the funds and units they serve (numbers joined with ","), c_dvp the custodian kind of a DVP
-- account (dictionary 10075).
CREATE TABLE IF NOT EXISTS tselfbankaccount (
  l_serial_no        INTEGER PRIMARY KEY,
  vc_account_name    VARCHAR2(128) DEFAULT '',
  vc_bank_name       VARCHAR2(128) DEFAULT '',
  vc_account         VARCHAR2(64) DEFAULT '',
  vc_used_fund_ids   VARCHAR2(256) DEFAULT '',
  vc_used_asset_ids  VARCHAR2(256) DEFAULT '',
  c_dvp              CHAR(1) DEFAULT ''
);

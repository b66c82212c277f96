-- Bank deposits: a deposit security (stock type "E", off-exchange) is one bank's product of a
-- deposit type (dictionary 40369) and term in months; each deposit an account's unit placed
-- and has not drawn is a row of the deposit book. The money stays within the unit's cash
-- (bank money), so no position or asset figure counts it twice. Banks carry their capital
-- adequacy ratio (a fraction) and whether they hold the trusteeship qualification ("1").
CREATE TABLE IF NOT EXISTS tdepositinfo (
  vc_inter_code   VARCHAR2(16) PRIMARY KEY,
  l_bank_no       INTEGER NOT NULL,
  c_deposit_type  CHAR(1) NOT NULL,
  l_limit_months  INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tunitdeposit (
  l_deposit_no    INTEGER PRIMARY KEY,
  l_fund_id       INTEGER NOT NULL,
  l_asset_id      INTEGER NOT NULL,
  vc_inter_code   VARCHAR2(16) NOT NULL,
  l_deposit_date  INTEGER NOT NULL,
  l_end_date      INTEGER DEFAULT 0,
  en_balance      NUMBER(18,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tunitdeposit_fund ON tunitdeposit (l_fund_id, l_asset_id);

ALTER TABLE tbankinfo ADD COLUMN en_capital_ratio NUMBER(9,6) DEFAULT 0;
ALTER TABLE tbankinfo ADD COLUMN c_trustee_flag CHAR(1) DEFAULT '0';

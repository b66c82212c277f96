-- A transfer slip's payer and payee: the payment-system and intrabank numbers of our own
-- accounts, the custodian's head office, the funds a counterparty account serves ("-1": all),
-- the bank a deposit or a certificate bond pays to, and the investment client operations the
-- class 'H' accounts belong to. All read by the slip; nothing here is written by a station.
ALTER TABLE tbankaccount ADD COLUMN vc_default_fundids VARCHAR2(256) DEFAULT '';
ALTER TABLE tbankinfo ADD COLUMN vc_bank_headquarters VARCHAR2(64) DEFAULT '';
ALTER TABLE tasset ADD COLUMN vc_pay_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tasset ADD COLUMN vc_intrabank_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN vc_pay_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundinfo ADD COLUMN vc_intrabank_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tinstructiondepositdetail ADD COLUMN vc_minor_bank VARCHAR2(128) DEFAULT '';
CREATE TABLE IF NOT EXISTS thisinstructiondepositdetail AS SELECT * FROM tinstructiondepositdetail WHERE 0;
ALTER TABLE toutconfirm ADD COLUMN vc_account_name VARCHAR2(128) DEFAULT '';
ALTER TABLE toutconfirm ADD COLUMN vc_account_no VARCHAR2(64) DEFAULT '';
ALTER TABLE toutconfirm ADD COLUMN vc_minor_bank VARCHAR2(128) DEFAULT '';
ALTER TABLE thisoutconfirm ADD COLUMN vc_account_name VARCHAR2(128) DEFAULT '';
ALTER TABLE thisoutconfirm ADD COLUMN vc_account_no VARCHAR2(64) DEFAULT '';
ALTER TABLE thisoutconfirm ADD COLUMN vc_minor_bank VARCHAR2(128) DEFAULT '';

CREATE TABLE IF NOT EXISTS talterinvestclientoperate (
  l_confirm_no   INTEGER PRIMARY KEY,
  l_contract_no  INTEGER DEFAULT 0,
  l_fund_id      INTEGER DEFAULT 0,
  l_date         INTEGER DEFAULT 0
);

-- The fax forms of open-fund applications and cancellations: who signs them for a fund (the
-- agent, read from the fund company, the fund account or the operator by parameter 60147),
-- the fund's seal, the share class a form names and where each form's template lies
-- (tinterfacepath type '8': '1' subscription, '2' redemption, '3' switch, 'b' dividend mode,
-- '4' cancellation).
ALTER TABLE tissuer ADD COLUMN vc_transactor_name VARCHAR2(32) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_transactor_id_type VARCHAR2(4) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_transactor_id VARCHAR2(32) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_transactor_phone VARCHAR2(32) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_transactor_fax VARCHAR2(32) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_pre_stamp VARCHAR2(256) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN vc_transactor_stamp VARCHAR2(256) DEFAULT '';
ALTER TABLE tissuer ADD COLUMN l_transactor_validity INTEGER DEFAULT 0;

ALTER TABLE tfundaccount ADD COLUMN vc_id_type VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_id_no VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_transactor_name VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_transactor_id_type VARCHAR2(4) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_transactor_id VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_transactor_phone VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_transactor_fax VARCHAR2(32) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_pre_stamp VARCHAR2(256) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN vc_transactor_stamp VARCHAR2(256) DEFAULT '';
ALTER TABLE tfundaccount ADD COLUMN l_transactor_validity INTEGER DEFAULT 0;

-- An operator signs as the agent another operator names (card type "1" 身份证, "2" 护照, "3" 户口簿).
ALTER TABLE toperator ADD COLUMN l_transactor_no INTEGER DEFAULT 0;
ALTER TABLE toperator ADD COLUMN c_card_type CHAR(1) DEFAULT '';
ALTER TABLE toperator ADD COLUMN vc_card_no VARCHAR2(32) DEFAULT '';
ALTER TABLE toperator ADD COLUMN vc_tel_no VARCHAR2(32) DEFAULT '';
ALTER TABLE toperator ADD COLUMN vc_fax VARCHAR2(32) DEFAULT '';
ALTER TABLE toperator ADD COLUMN vc_pre_stamp VARCHAR2(256) DEFAULT '';
ALTER TABLE toperator ADD COLUMN vc_stamp VARCHAR2(256) DEFAULT '';
ALTER TABLE toperator ADD COLUMN l_fund_validity INTEGER DEFAULT 0;

ALTER TABLE tstockinfo ADD COLUMN vc_fund_shr_class VARCHAR2(8) DEFAULT '';

-- A seal picture and the funds (comma separated) whose forms carry it.
CREATE TABLE IF NOT EXISTS tseal (
  l_seal_id    INTEGER PRIMARY KEY,
  vc_seal_name VARCHAR2(64) DEFAULT '',
  vc_seal_path VARCHAR2(256) DEFAULT '',
  vc_use_funds VARCHAR2(256) DEFAULT ''
);

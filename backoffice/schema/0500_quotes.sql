-- Quotes: the company's quote markets, the operators' level-2 quote accounts, and the
-- feed's own level-2 accounts (hashed; the feed checks level-2 logins against them).
ALTER TABLE tcompanyinfo ADD COLUMN vc_market_list VARCHAR2(32) DEFAULT '1,2';
ALTER TABLE toperator ADD COLUMN C_USE_LEVEL2 CHAR(1) DEFAULT '0';
ALTER TABLE toperator ADD COLUMN VC_LEVEL2_ACCOUNT VARCHAR2(32) DEFAULT '';
-- enciphered with the station's text cipher, never the clear text
ALTER TABLE toperator ADD COLUMN VC_LEVEL2_PWD VARCHAR2(256) DEFAULT '';

CREATE TABLE IF NOT EXISTS bo_quote_level2 (
  vc_account        VARCHAR2(32) PRIMARY KEY,
  vc_password_hash  VARCHAR2(200) NOT NULL,
  c_status          CHAR(1) DEFAULT '1'
);

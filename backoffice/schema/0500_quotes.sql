-- Quotes: the level-2 accounts the quote feed checks.

CREATE TABLE IF NOT EXISTS bo_quote_level2 (
  vc_account        VARCHAR2(32) PRIMARY KEY,
  vc_password_hash  VARCHAR2(200) NOT NULL,
  c_status          CHAR(1) DEFAULT '1'
);

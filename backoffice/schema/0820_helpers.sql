-- Operator interface settings (group and key per operator) and the business-deal
-- configuration the business helpers read.
CREATE TABLE IF NOT EXISTS toperconfigure (
  l_operator_no  INTEGER NOT NULL,
  vc_section     VARCHAR2(64) NOT NULL,
  vc_key         VARCHAR2(64) NOT NULL,
  vc_value       VARCHAR2(255) DEFAULT '',
  PRIMARY KEY (l_operator_no, vc_section, vc_key)
);

CREATE TABLE IF NOT EXISTS tbusinessdealconfig (
  vc_business    VARCHAR2(32) NOT NULL,   -- business (entrust direction or business class)
  c_market_no    CHAR(1) NOT NULL,
  c_deal_kind    CHAR(1) NOT NULL,
  c_flag1        CHAR(1) DEFAULT '0',
  c_flag2        CHAR(1) DEFAULT '0',
  PRIMARY KEY (vc_business, c_market_no, c_deal_kind)
);

-- The business-deal configuration the business helpers read (operator settings,
-- toperconfigure, come with the reference cache tables).
CREATE TABLE IF NOT EXISTS tbusinessdealconfig (
  vc_business    VARCHAR2(32) NOT NULL,   -- business (entrust direction or business class)
  c_market_no    CHAR(1) NOT NULL,
  c_deal_kind    CHAR(1) NOT NULL,
  c_flag1        CHAR(1) DEFAULT '0',
  c_flag2        CHAR(1) DEFAULT '0',
  PRIMARY KEY (vc_business, c_market_no, c_deal_kind)
);

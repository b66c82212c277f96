-- The single-account instruction form: the corporate actions a warrant-like code needs
-- maintained before an instruction (business type '433', passed checks '2' and '3').
CREATE TABLE IF NOT EXISTS tcorpactioninfo (
  l_serial_no       INTEGER NOT NULL,
  vc_scrip_code     VARCHAR2(16) NOT NULL,
  vc_business_type  VARCHAR2(8) NOT NULL,
  c_valid_flag      CHAR(1) DEFAULT '1',
  c_check_status    CHAR(1) DEFAULT '1',
  l_date            INTEGER DEFAULT 0,
  PRIMARY KEY (l_serial_no)
);

-- The demo business-deal configuration.
INSERT OR IGNORE INTO tbusinessdealconfig (vc_business, c_market_no, c_deal_kind, c_flag1, c_flag2) VALUES
  ('1', '1', '1', '1', '0'),
  ('2', '1', '1', '1', '1'),
  ('1', '2', '1', '0', '1');

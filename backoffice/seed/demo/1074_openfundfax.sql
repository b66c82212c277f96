-- The fax forms: the counter of prefixes drawn starts at 0 ("A1"); the test key's base number
-- and weights as agreed with the fund companies (demo values): the amount's digits from the
-- units up, the day of the week, of the month and the month, the currency's three letters.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60403, '0', '境外开基发送传真次数');
INSERT OR IGNORE INTO totcdeskconfig (vc_config_key, vc_config_value, vc_remark) VALUES
  ('FaxTestKeyBase', '73519', '传真密押基数'),
  ('FaxTestKeyAmountWeights', '7,3,9,1,5,8,2,6,4,7,3,9,1', '传真密押金额权重'),
  ('FaxTestKeyDateWeights', '11,13,17', '传真密押日期权重'),
  ('FaxTestKeyCurrencyWeights', '19,23,29', '传真密押币种权重');

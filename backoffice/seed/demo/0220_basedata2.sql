-- Currencies, shareholder accounts of the demo funds, the accounts entrusts use, account
-- groups and their members.
INSERT OR IGNORE INTO tcurrencyinfo (vc_currency_no, vc_currency_name, en_exchange_rate, c_status) VALUES
  ('CNY', '人民币', 1, '1'), ('HKD', '港币', 0.9165, '1'), ('USD', '美元', 7.1268, '1');

INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('B880100001', '恒远稳健增长混合', '1', 1, 11, '23560', '1'),
  ('0899100001', '恒远稳健增长混合', '2', 1, 11, '236700', '1'),
  ('B880100002', '恒远价值精选股票', '1', 2, 21, '23560', '1'),
  ('0899100002', '恒远价值精选股票', '2', 2, 21, '236700', '1'),
  ('B880100003', '恒远安心债券', '1', 3, 31, '23560', '1'),
  ('0899100003', '恒远安心债券', '2', 3, 31, '236700', '1');

INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status)
  SELECT l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, '1' FROM tstockholder;

INSERT OR IGNORE INTO taccountgroup (l_group_id, vc_group_name, l_company_no, c_status) VALUES
  (1, '权益类产品', 1, '1'), (2, '固收类产品', 1, '1');

INSERT OR IGNORE INTO TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) VALUES
  (1, 1, 11, 0), (1, 2, 21, 0), (2, 1, 12, 0), (2, 3, 31, 0);

INSERT OR IGNORE INTO tinterestrate (l_rate_id, vc_rate_name, c_rate_type, en_rate, l_begin_date, c_status) VALUES
  (1, '活期存款利率', '1', 0.0035, 20230101, '1'), (2, '一年期定期存款利率', '2', 0.0150, 20230101, '1');

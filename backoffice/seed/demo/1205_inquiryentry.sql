-- Repo and lending codes of 1, 7 and 14 days on the interbank market (the lending ones trade
-- in whole millions), and three bonds for the pledge rules: 24国开05 kept at the other
-- custodian (seeded before), 24国开20 without a bond property and 24贴现01, which ends in five
-- days.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, l_buy_unit,
  vc_currency_no, en_pre_close_price, l_repo_days, l_date) VALUES
  ('R001IB', 'R001', 'R001', '5', '3', 'R001', 1, 1.75, 100, 20060508, '1', '3', 1, 1, 'CNY', 1.70, 1,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('R007IB', 'R007', 'R007', '5', '3', 'R007', 1, 1.85, 100, 20060508, '1', '3', 1, 1, 'CNY', 1.80, 7,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('IBO001', 'IBO001', '拆借1天', '5', '3', 'IBO001', 1, 1.70, 100, 20060508, '1', '3', 10000, 10000, 'CNY', 1.70, 1,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('IBO007', 'IBO007', '拆借7天', '5', '3', 'IBO007', 1, 2.05, 100, 20060508, '1', '3', 10000, 10000, 'CNY', 2.00, 7,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('IBO014', 'IBO014', '拆借14天', '5', '3', 'IBO014', 1, 2.15, 100, 20060508, '1', '3', 10000, 10000, 'CNY', 2.10, 14,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('240220IB', '240220', '24国开20', '5', '2', '24GK20', 1, 100.10, 100, 20240801, '1', '3', 1, 1, 'CNY', 100.05, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('249905IB', '249905', '24贴现01', '5', '2', '24TX01', 1, 99.90, 100, 20240901, '1', '3', 1, 1, 'CNY', 99.90, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));
INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, c_trustee)
  SELECT '249905IB', 0.018, 20240901, CAST(strftime('%Y%m%d', 'now', 'localtime', '+5 days') AS INTEGER), '1', 1, '1',
         '1', 0.1, '1', '1';

INSERT OR IGNORE INTO thgratio (vc_inter_code, l_begin_date, en_ratio, l_ratio, c_parameter_type) VALUES
  ('R001IB', 20060508, 0, 1, '1'), ('R007IB', 20060508, 0, 7, '1'), ('R014IB', 20060508, 0, 14, '1'),
  ('IBO001', 20060508, 0, 1, '6'), ('IBO007', 20060508, 0, 7, '6'), ('IBO014', 20060508, 0, 14, '6');

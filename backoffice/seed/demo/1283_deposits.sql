-- Account 2's bank deposits, which the deposit limit rule 76 ("单家银行存款额度") measures: two
-- agreement deposits of 36 months with the industrial bank (one placed today), one of 12 months
-- with the agricultural bank, and a fixed deposit with the Bank of China, with the four head
-- offices' capital adequacy ratios and trusteeship qualifications.
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status, c_market_no) VALUES ('E', '存款', '1', '6');
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('890001CK', '890001', '工行三年期协议存款', '6', 'E', 'GHXYCK', 1, 100, 100, 20260105, '1'),
  ('890002CK', '890002', '农行一年期协议存款', '6', 'E', 'NHXYCK', 1, 100, 100, 20260105, '1'),
  ('870001CK', '870001', '中行两年期定期存款', '6', 'E', 'ZHDQCK', 1, 100, 100, 20260105, '1');
INSERT OR IGNORE INTO tdepositinfo (vc_inter_code, l_bank_no, c_deposit_type, l_limit_months) VALUES
  ('890001CK', 1, '1', 36), ('890002CK', 2, '1', 12), ('870001CK', 3, '2', 24);
UPDATE tbankinfo SET en_capital_ratio = CASE l_bank_no WHEN 1 THEN 0.118 WHEN 2 THEN 0.105 WHEN 3 THEN 0.135
  ELSE 0.12 END, c_trustee_flag = CASE l_bank_no WHEN 2 THEN '0' ELSE '1' END;
INSERT OR IGNORE INTO tunitdeposit (l_deposit_no, l_fund_id, l_asset_id, vc_inter_code, l_deposit_date, l_end_date,
  en_balance) VALUES
  (128301, 2, 21, '890001CK', 20260105, 20290105, 30000000),
  (128302, 2, 21, '890001CK', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+36 months') AS INTEGER), 25000000),
  (128303, 2, 21, '890002CK', 20260105, 20270105, 40000000),
  (128304, 2, 21, '870001CK', 20260105, 20280105, 60000000);
-- Rule 76 is switched on for the static run only: the monitor finds the industrial bank's
-- 55,000,000 over its 50,000,000; no trial meets it.
UPDATE triskcontrol SET c_switch = '1', vc_effect_range = '4' WHERE l_serial_no = 76;

-- The demo company trades Shanghai, Shenzhen, Hong Kong and financial futures.
UPDATE tcompanyinfo SET vc_market_list = '1,2,H,7' WHERE l_company_no = 1;

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('HK00700', '00700', '腾讯控股', 'H', '0', 'TXKG', 100, 368.40, 1, 20040616, '1'),
  ('HK00005', '00005', '汇丰控股', 'H', '0', 'HFKG', 400, 61.35, 1, 19910301, '1'),
  ('IF2701ZJ', 'IF2701', '沪深300指数期货2701', '7', '0', 'HS300', 1, 3912.60, 1, 20260520, '1');

-- Operator lina (3) sees level-2 quotes through the feed's demo account; her enciphered
-- password is written by the station when she saves it (the demo account's password is
-- "tarn-level2").
UPDATE toperator SET C_USE_LEVEL2 = '1', VC_LEVEL2_ACCOUNT = 'L2DEMO' WHERE l_operator_no = 3;
INSERT OR IGNORE INTO bo_quote_level2 (vc_account, vc_password_hash, c_status) VALUES
  ('L2DEMO', 'pbkdf2-sha256$100000$7461726e2d6c6576656c322d64656d6f$d49040227d913051755661ce4fd850325224e448d6ad4830b8e7f027fc31de3e', '1');

-- Mainland shares trade within 10 % of the reference price; Hong Kong has no daily limit.
UPDATE tstockinfo SET en_ref_price = en_last_price;
UPDATE tstockinfo SET en_uplimited_price = round(en_last_price * 1.1, 2), en_downlimited_price = round(en_last_price * 0.9, 2),
  en_uplimited_check = 1, en_downlimited_check = 1, l_circulation_amount = 1000000000
  WHERE c_market_no IN ('1', '2');
UPDATE tstockinfo SET c_hq_class = 'w', en_uplimited_check = 0, en_downlimited_check = 0
  WHERE (c_market_no = '1' AND vc_report_code = '000001') OR (c_market_no = '2' AND vc_report_code = '399001');

-- lina's futures entrusts of today beside her two of the morning (filled 9851, withdrawn 9852), so
-- that "委托查询" of her desks shows every status a futures entrust goes through here: not yet
-- reported "1" and being reported "3" (open, withdrawable), waiting to be reported "2" (open, not
-- withdrawable), two wastes with their causes, and one half dealt with the rest withdrawn "8".
-- The simulated market fills only entrusts at the market ("4", "6", "a"), so it leaves these as
-- they are; the open ones sell to open (nothing of her cash is held for them) one lot of IF2703.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type, c_modify_status,
  vc_revoke_cause) VALUES
  (12911, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100500, 12911, 12911, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3940.0, 1, 3940.0, 0, 0, 0, '1', 'F', 'a', '1', ''),
  (12912, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100600, 12912, 12912, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3941.0, 1, 3941.0, 0, 0, 0, '2', 'K', 'a', '1', ''),
  (12913, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100700, 12913, 12913, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3942.0, 1, 3942.0, 0, 0, 0, '3', 'F', 'a', '1', ''),
  (12914, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100800, 12914, 12914, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '0', 4400.0, 1, 4400.0, 0, 0, 1, '5', 'F', 'a', '1', '委托价格超出涨停价'),
  (12915, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100900, 12915, 12915, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'V', '0', 3910.0, 50, 195500.0, 0, 0, 50, '5', 'K', 'a', '1', '可用保证金不足'),
  (12916, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101000, 12916, 12916, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3921.0, 2, 7842.0, 1, 1176300.0, 1, '8', 'F', 'a', '1', '');

-- Her multi-account desk's ("L") and her margin analysis's ("M") entrusts of the day: one open
-- sell to open not yet reported, one refused, one withdrawn each (IF2703, as the open ones above).
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type, c_modify_status,
  vc_revoke_cause) VALUES
  (12917, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101100, 12917, 12917, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3945.0, 1, 3945.0, 0, 0, 0, '1', 'L', 'a', '1', ''),
  (12918, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101110, 12918, 12918, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3300.0, 1, 3300.0, 0, 0, 1, '5', 'L', 'a', '1', '委托价格低于跌停价'),
  (12919, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101120, 12919, 12919, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3946.0, 1, 3946.0, 0, 0, 1, '9', 'L', 'a', '1', ''),
  (12920, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101200, 12920, 12920, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3947.0, 1, 3947.0, 0, 0, 0, '1', 'M', 'a', '1', ''),
  (12921, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101210, 12921, 12921, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3948.0, 1, 3948.0, 0, 0, 1, '5', 'M', 'a', '1', '可用保证金不足'),
  (12922, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101220, 12922, 12922, 3, 3, 31, 311, 'IF2703ZJ', '7',
   'IF2703', 'F880100003', '0018', 'X', '0', 3949.0, 1, 3949.0, 0, 0, 1, '9', 'M', 'a', '1', '');

INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_entrust_amount) VALUES
  (12916, 3, 311, 'IF2703ZJ', 'X', 1, 3921.0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101001, 12916, 31,
   'F', 3, 2);

-- The futures entrusts of the demo day and its history go at the futures limit price type "2"
-- the desks send; the seeded rows that took the table's default "0" take it too.
UPDATE tentrusts SET c_price_type = '2'
 WHERE c_market_no IN ('3', '4', '7', '9') AND c_price_type = '0';
UPDATE thisentrusts SET c_price_type = '2'
 WHERE c_market_no IN ('3', '4', '7', '9') AND c_price_type = '0';

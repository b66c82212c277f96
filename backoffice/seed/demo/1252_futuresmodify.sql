-- Two more working entrusts of lina's triggered time condition 48 (batch 12348), to replace or
-- withdraw from the monitor's entrust view: a sell to open of IF2701 above the market and a
-- close of today's CU2703 long in Shanghai ("1" close today); neither is at the market yet.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type, c_close_type) VALUES
  (12521, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93002, 12521, 12348, 3, 3, 31, 311, 'IF2701ZJ', '7',
   'IF2701', 'F880100003', '0018', 'X', '2', 3950.0, 2, 2370000.0, 0, 0, 0, '2', 'J', 'a', '0'),
  (12522, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93002, 12522, 12348, 3, 3, 31, 311, 'CU2703SQ', '3',
   'CU2703', 'S880100003', '0018', 'W', '2', 72800.0, 1, 364000.0, 0, 0, 0, '2', 'J', 'a', '1');

UPDATE tfuturepreentrust SET vc_entrust_serials = '12341,12342,12521,12522' WHERE l_serial_no = 48;

-- The futures price types the modify window offers per direction: "2" limit everywhere, "1"
-- market where the exchange takes market orders (not Shanghai).
INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('3', 'V', '2', '限价'), ('3', 'X', '2', '限价'), ('3', 'Y', '2', '限价'), ('3', 'W', '2', '限价'),
  ('7', 'V', '2', '限价'), ('7', 'X', '2', '限价'), ('7', 'Y', '2', '限价'), ('7', 'W', '2', '限价'),
  ('7', 'V', '1', '市价'), ('7', 'X', '1', '市价'), ('7', 'Y', '1', '市价'), ('7', 'W', '1', '市价');

-- 48's working entrust at the futures limit price type the desks send.
UPDATE tentrusts SET c_price_type = '2' WHERE l_entrust_serial_no = 12342 AND c_price_type = '0';

-- Open entrusts of the demo traders zhangwei (2) and lina (3) in the bond fund's combination,
-- reported this morning; zhangwei's sell is partly dealt.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, c_entrust_status) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93015, 1, 1, 2, 3, 31, 311, '600028SS', '1', '600028',
   'B880100003', '23560', '1', '0', 6.10, 10000, 61000.00, 0, 0, '4'),
  (2, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93020, 2, 1, 2, 3, 31, 311, '600028SS', '1', '600028',
   'B880100003', '23560', '2', '0', 6.40, 50000, 320000.00, 20000, 128000.00, '6'),
  (3, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94001, 3, 2, 3, 3, 31, 311, '600028SS', '1', '600028',
   'B880100003', '23560', '2', '0', 6.50, 30000, 195000.00, 0, 0, '4');

-- zhangwei's bulk-trade deals confirmed by hand on his partly dealt entrust 964001 (930003):
-- 880001 whose settlement waits for its cash transfer (cash status '1'), 880002 whose transfer
-- was sent ('2'), 880003 rolled back.
INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, c_valid, vc_stockholder_id, c_busin_class, vc_deal_no,
  l_report_serial_no, vc_report_seat, c_market_no, vc_report_code)
  SELECT r.column1, 1, 121, '000001SZ', '1', r.column2, r.column3, d, r.column4, 964001, 12, 'H', 2, 930003, 1, 60000,
         r.column5, '0880100001', 'E', r.column6, 964001, '23560', '2', '000001'
    FROM (VALUES
      (4201, 25000, 10.8500, 101100, '1', '880001'),
      (4202, 15000, 10.8500, 101200, '1', '880002'),
      (4203, 10000, 10.8000, 101300, '2', '880003')) r,
    (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
INSERT OR IGNORE INTO tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id,
  en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, c_status, c_busin_class,
  c_cash_status, l_trade_rival_no, vc_inter_code, vc_stockholder_id)
  SELECT p.column1, d, p.column2, 0, 1, 121, p.column3, '2', '1', '2', d, '1', 'E', p.column4, 0, '000001SZ', '0880100001'
    FROM (VALUES
      (964221, '4201', 271250.00, '1'),
      (964222, '4202', 162750.00, '2')) p,
    (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

-- The bond types traded in lots of ten: a deal typed in pieces is sent in lots.
UPDATE tstocktype SET c_amount_convert = '2', en_amount_multiple = 10 WHERE c_stock_type = '2';

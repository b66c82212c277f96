-- The demo's index futures name the CSI 300 index as their underlying, for the basis board.
UPDATE tfuturesinfo SET vc_target_code = '000300SS' WHERE vc_kind_code IN ('IF', 'IC') AND c_market_no = '7';

-- The index itself, quoted by the feed like the desk's securities, so that the basis reads the
-- contract's price less the index's ("Z": traded by no ticket).
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('000300SS', '000300', '沪深300', '1', 'Z', 'HS300', 1, 3890.45, 1, 20050408, '1');
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES ('Z', '指数', '1');

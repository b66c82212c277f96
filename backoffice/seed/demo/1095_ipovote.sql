-- The IPO desk: the subscription direction "C" on the subscription code type 'a' of both
-- exchanges, at a fixed price, and two subscription codes (the second with no upper amount
-- published yet).
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES ('a', '新股申购', '1');

INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES ('C', '新股申购', '1', '1', '0', '1');

INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('1', 'a', 'C', '1', 1), ('2', 'a', 'C', '1', 1);

INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('1', 'C', '0', '限价'), ('2', 'C', '0', '限价');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, l_buy_unit, l_uplimited_amount) VALUES
  ('732981SS', '732981', '华辰申购', '1', 'a', 'HCSG', 1000, 12.36, 1, 0, '1', 1000, 12000),
  ('002981SZ', '002981', '朝阳申购', '2', 'a', 'ZYSG', 500, 8.20, 1, 0, '1', 500, 0);

-- Index futures of the demo desk.
INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, en_margin_ratio, l_last_trade_date) VALUES
  ('IF2701ZJ', '7', 'IF', 300, 0.12, 20270115), ('IF2703ZJ', '7', 'IF', 300, 0.12, 20270319),
  ('IC2701ZJ', '7', 'IC', 200, 0.14, 20270115), ('T2703ZJ', '7', 'T', 10000, 0.02, 20270312);

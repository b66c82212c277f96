-- The opening fills behind the loan units' IC2701 positions: unit 3832's two lots were opened
-- in two fills (their average is the position's cost price, 5860.4), the other units' one lot
-- each in one.
INSERT OR IGNORE INTO tholdingdetail (l_detail_id, l_date, l_fund_id, l_asset_id, vc_inter_code, c_market_no,
  c_position_flag, c_invest_type, l_deal_no, en_open_price, l_open_date, l_open_time, l_open_amount, l_holding_amount,
  en_zfy) VALUES
  (98811, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3832, 'IC2701ZJ', '7', '1', 'a', 0, 5850.4,
   CAST(strftime('%Y%m%d', 'now', '-3 days', 'localtime') AS INTEGER), 93015, 1, 1, 26.33),
  (98812, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3832, 'IC2701ZJ', '7', '1', 'a', 0, 5870.4,
   CAST(strftime('%Y%m%d', 'now', '-1 days', 'localtime') AS INTEGER), 141502, 1, 1, 26.42),
  (98821, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3833, 'IC2701ZJ', '7', '1', 'a', 0, 5860.4,
   CAST(strftime('%Y%m%d', 'now', '-2 days', 'localtime') AS INTEGER), 100230, 1, 1, 26.37),
  (98831, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3834, 'IC2701ZJ', '7', '1', 'a', 0, 5860.4,
   CAST(strftime('%Y%m%d', 'now', '-2 days', 'localtime') AS INTEGER), 100231, 1, 1, 26.37),
  (98841, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 38, 3835, 'IC2701ZJ', '7', '1', 'a', 0, 5860.4,
   CAST(strftime('%Y%m%d', 'now', '-2 days', 'localtime') AS INTEGER), 100232, 1, 1, 26.37);

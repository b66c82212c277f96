-- Holdings bought and sold today for the bulk-trade position list's figures: a Shenzhen stock
-- in unit 11, a Shenzhen bond and fund in unit 21 (which held Shanghai bonds and stocks only).
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, c_asset_class,
  l_begin_amount, l_current_amount, l_usable_amount, l_buy_amount, l_sale_amount, en_buy_balance, en_buy_fee,
  en_sale_balance, en_sale_fee, en_current_cost, en_untransfered_invest) VALUES
  (13601, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '000333SZ', '2', '000333', '0899100001', '077700', '1', '1', '0', '1',
   30000, 35000, 30000, 10000, 5000, 650000, 65, 330000, 33, 2270000, 1950000),
  (13604, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 211, '101788SZ', '2', '101788', '0899100002', '077700', '1', '1', '2', '3',
   30000, 30000, 30000, 0, 0, 0, 0, 0, 0, 3015000, 3015000),
  (13605, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 211, '161005SZ', '2', '161005', '0899100002', '077700', '1', '1', 'F', '4',
   0, 200000, 200000, 200000, 0, 206000, 21, 0, 0, 206021, 0);

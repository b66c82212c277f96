-- Cash of every demo unit (yuan and, for the equity unit, Hong Kong dollars) and a few
-- positions per unit.
INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 'CNY', 50000000.00, 50000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 'HKD', 2000000.00, 2000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 'CNY', 120000000.00, 120000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 'CNY', 30000000.00, 30000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 'CNY', 80000000.00, 80000000.00, 0, 0, 0);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '600000SS', '1', '600000', 'B880100001', '23560', '1', '1', 2000000, 2000000, 2000000, 15200000, 15200000),
  (2, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '600036SS', '1', '600036', 'B880100001', '23560', '1', '1', 500000, 500000, 500000, 16000000, 16000000),
  (3, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 112, '000001SZ', '2', '000001', '0899100001', '236700', '1', '1', 800000, 800000, 800000, 8400000, 8400000),
  (4, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 211, '600030SS', '1', '600030', 'B880100002', '23560', '1', '1', 300000, 300000, 300000, 6300000, 6300000),
  (5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 211, '000002SZ', '2', '000002', '0899100002', '236700', '1', '1', 1000000, 1000000, 1000000, 7500000, 7500000),
  (6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '600028SS', '1', '600028', 'B880100003', '23560', '1', '1', 400000, 400000, 400000, 2500000, 2500000);

-- Positions of every demo unit: the fixed-income unit holds bonds and a return swap (type R,
-- costed by its current cost), the others keep the rows of the order book.
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES ('R', '收益互换', '1');
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('190001SS', '190001', '沪深300收益互换', '1', 'R', 'HSSYHH', 1, 101.25, 100, 20260105, '1');
UPDATE tstockinfo SET en_pre_close_price = 100.80, vc_currency_no = 'CNY' WHERE vc_inter_code = '190001SS';

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (7, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '600000SS', '1', '600000', 'B880100001', '23560', '1', '1', '0', 100000, 100000, 100000, 760000, 760000),
  (8, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '190001SS', '1', '190001', 'B880100001', '23560', '1', '1', 'R', 50000, 50000, 50000, 5000000, 5000000),
  (9, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '600016SS', '1', '600016', 'B880100003', '23560', '1', '1', '0', 200000, 200000, 200000, 780000, 780000);

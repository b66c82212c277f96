-- "组合分析" lists securities of types "1234589FIMNSTh" and asset classes 2, 3, 4 and 7 only (the
-- demo's shares, type "0" class "1", stay off it). Two funds of type "1" and class "2", as the
-- demo's funds are, held in 稳健增长-权益单元 (portfolio 蓝筹组合) and one in 蓝筹优势-一号单元,
-- quoted as the shares are.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, l_buy_unit,
  vc_currency_no, en_pre_close_price, en_yesterday_close_price, en_ref_price, en_uplimited_price, en_downlimited_price,
  en_uplimited_check, en_downlimited_check, l_date) VALUES
  ('505888SS', '505888', '恒远价值基金', '1', '1', 'HYJZJJ', 100, 1.352, 1, 20190610, '1', '2', 1, 100, 'CNY',
   1.340, 1.340, 1.340, 1.474, 1.206, 1, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  ('184728SZ', '184728', '恒远成长基金', '2', '1', 'HYCZJJ', 100, 2.186, 1, 20180312, '1', '2', 1, 100, 'CNY',
   2.170, 2.170, 2.170, 2.387, 1.953, 1, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, c_asset_class,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (13701, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '505888SS', '1', '505888', 'B880100001',
   '23560', '1', '1', '1', '2', 300000, 300000, 300000, 396000, 396000),
  (13702, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '184728SZ', '2', '184728', '0899100001',
   '236700', '1', '1', '1', '2', 100000, 100000, 100000, 209000, 209000),
  (13703, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 81, 811, '505888SS', '1', '505888', 'B880100008',
   '23560', '1', '1', '1', '2', 50000, 50000, 50000, 66500, 66500);

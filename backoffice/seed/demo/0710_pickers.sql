-- Rights: the administrator and the manager see and operate everything, the risk officer
-- queries everything; zhangwei runs fund 1 and may look at fund 2; lina looks at fund 3 and
-- trades its credit combination only.
DELETE FROM topfundright;
INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, vc_rights) VALUES
  (1, '1', 1, '12'), (1, '1', 2, '12'), (1, '1', 3, '12'),
  (5, '1', 1, '12'), (5, '1', 2, '12'), (5, '1', 3, '12'),
  (4, '1', 1, '1'), (4, '1', 2, '1'), (4, '1', 3, '1'),
  (2, '1', 1, '12'), (2, '1', 2, '1'),
  (3, '1', 3, '1');
INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights)
  SELECT 3, '3', l_fund_id, l_asset_id, l_combi_id, '12' FROM tcombi WHERE l_combi_id = 311;
-- Unit-level rights follow the fund rights (what the position views join on).
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights)
  SELECT r.l_operator_no, '2', r.l_fund_id, a.l_asset_id, 0, r.vc_rights
    FROM topfundright r JOIN tasset a ON a.l_fund_id = r.l_fund_id WHERE r.c_layer = '1';

UPDATE tfundinfo SET c_fund_kind = '5' WHERE l_fund_id = 2;
UPDATE tfundinfo SET c_fund_kind = '6' WHERE l_fund_id = 3;
UPDATE tasset SET vc_asset_no = CASE l_asset_id WHEN 11 THEN '0101' WHEN 12 THEN '0102' WHEN 21 THEN '0201'
  WHEN 31 THEN '0301' ELSE CAST(l_asset_id AS TEXT) END;
UPDATE tentrustdirection SET c_direction_flag = '2' WHERE c_entrust_direction IN ('2', '4', '5');

-- The financial futures exchange and its contracts as securities of the day.
INSERT OR IGNORE INTO tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, l_first_begin_time, l_first_end_time,
  l_second_begin_time, l_second_end_time, l_third_begin_time, l_third_end_time, en_timezone, c_status) VALUES
  ('7', '中金所', '00', 93000, 113000, 130000, 150000, 0, 0, 8, '1');
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('IF2703ZJ', 'IF2703', '沪深300指数期货2703', '7', '0', 'HS300', 1, 3920.20, 1, 20260720, '1'),
  ('IC2701ZJ', 'IC2701', '中证500指数期货2701', '7', '0', 'ZZ500', 1, 5860.40, 1, 20260520, '1'),
  ('T2703ZJ', 'T2703', '10年期国债期货2703', '7', '0', 'GZQH', 1, 108.35, 1, 20260620, '1');
INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, en_margin_ratio,
  l_last_trade_date, l_kind_no, l_date, c_status) VALUES
  ('IF2701ZJ', '7', 'IF', 300, 0.12, 20270115, 1, 0, '1'), ('IF2703ZJ', '7', 'IF', 300, 0.12, 20270319, 1, 0, '1'),
  ('IC2701ZJ', '7', 'IC', 200, 0.14, 20270115, 2, 0, '1'), ('T2703ZJ', '7', 'T', 10000, 0.02, 20270312, 3, 0, '3');
INSERT OR IGNORE INTO tfuturekind (c_market_no, vc_kind_code, vc_kind_name, en_multiple, c_status, l_kind_no) VALUES
  ('7', 'IF', '沪深300股指期货', 300, '1', 1), ('7', 'IC', '中证500股指期货', 200, '1', 2),
  ('7', 'T', '10年期国债期货', 10000, '1', 3), ('7', 'TF', '5年期国债期货', 10000, '0', 4);

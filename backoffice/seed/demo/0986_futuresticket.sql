-- The normal futures ticket of lina's desk: ticks of the index and bond futures, the kinds'
-- per-order maxima, the contracts' previous settlement prices, a suspended contract, her
-- operate right on the bond fund that trades the futures, and her desk parameters.
INSERT OR IGNORE INTO tfuturepriceinterval (vc_kind_code, c_interval_class, vc_inter_code, en_price_step) VALUES
  ('IF', '0', '', 0.2), ('IC', '0', '', 0.2), ('T', '0', '', 0.005);

UPDATE tfuturekind SET l_market_buy_max = 5, l_market_sell_max = 5, l_limit_buy_max = 20, l_limit_sell_max = 20
 WHERE vc_kind_code IN ('IF', 'IC');
UPDATE tfuturekind SET l_market_buy_max = 50, l_market_sell_max = 50, l_limit_buy_max = 200, l_limit_sell_max = 200
 WHERE vc_kind_code = 'T';

UPDATE tfuturesinfo SET en_pre_settlement_price = 3912.6, en_ref_price = 3912.6 WHERE vc_inter_code = 'IF2701ZJ';
UPDATE tfuturesinfo SET en_pre_settlement_price = 3920.2, en_ref_price = 3920.2 WHERE vc_inter_code = 'IF2703ZJ';
UPDATE tfuturesinfo SET en_pre_settlement_price = 5860.4, en_ref_price = 5860.4 WHERE vc_inter_code = 'IC2701ZJ';
UPDATE tstockinfo SET en_ref_price = 3912.6 WHERE vc_inter_code = 'IF2701ZJ';

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_stop_flag) VALUES
  ('IF2709ZJ', 'IF2709', '沪深300指数期货2709', '7', '0', 'HS300', 1, 3931.0, 1, 20261020, '1', '1');
INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, en_margin_ratio,
  l_last_trade_date, l_kind_no, l_date, c_status, en_pre_settlement_price, en_ref_price) VALUES
  ('IF2709ZJ', '7', 'IF', 300, 0.12, 20270917, 1, 0, '1', 3931.0, 3931.0);

-- She trades the bond fund's futures herself (the account picker of a ticket lists the
-- accounts the operator may operate).
UPDATE topfundright SET vc_rights = '124' WHERE l_operator_no = 3 AND c_layer IN ('1', '2') AND l_fund_id = 3;

INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (3, 'FutureEntrsut_Param', 'edtdefaultopenamount', '2'),
  (3, 'FutureEntrsut_Param', 'chkMoneyUnit', '0'),
  (3, 'FutureEntrsut_Param', 'bscInputOrder', '0'),
  (3, 'FutureEntrsut_Param', 'sBuyKCEntr', '卖一价'),
  (3, 'FutureEntrsut_Param', 'iBuyKCEntr', '1'),
  (3, 'FutureEntrsut_Param', 'sSaleKCEntr', '买一价'),
  (3, 'FutureEntrsut_Param', 'iSaleKCEntr', '1'),
  (3, 'FutureEntrsut_Param', 'chkKCSecond', '1'),
  (3, 'FutureEntrsut_Param', 'chkPCSecond', '1');

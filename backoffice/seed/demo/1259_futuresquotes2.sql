-- Closing and withdrawing from a quote row: lina holds 25 long lots of IH2701 (flat at the
-- previous settlement price), whose kind lets at most 10 lots go in one limit order, and two
-- opening orders of it placed for her outside the futures desk (launch flag "0") still work.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('IH2701ZJ', 'IH2701', '上证50指数期货2701', '7', '0', 'SZ50', 1, 2680.0, 1, 20260520, '1');
INSERT OR IGNORE INTO tfuturekind (c_market_no, vc_kind_code, vc_kind_name, en_multiple, c_status, l_kind_no,
  l_market_buy_max, l_market_sell_max, l_limit_buy_max, l_limit_sell_max) VALUES
  ('7', 'IH', '上证50股指期货', 300, '1', 5, 5, 5, 10, 10);
INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, en_margin_ratio,
  l_last_trade_date, l_kind_no, l_date, c_status, en_pre_settlement_price, en_ref_price) VALUES
  ('IH2701ZJ', '7', 'IH', 300, 0.12, 20270115, 5, 0, '1', 2680.0, 2680.0);
INSERT OR IGNORE INTO tfuturepriceinterval (vc_kind_code, c_interval_class, vc_inter_code, en_price_step) VALUES
  ('IH', '0', '', 0.2);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (12591, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'IH2701ZJ', '7', 'IH2701', 'F880100003',
   '0018', 'a', '1', '1', '0', 25, 25, 25, 20100000, 20100000);

INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, c_invest_type) VALUES
  (12591, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100512, 12591, 12591, 3, 3, 31, 311, 'IH2701ZJ', '7',
   'IH2701', 'F880100003', '0018', 'V', '2', 2670.0, 1, 2670.0, 0, 0, 0, '4', '0', 'a'),
  (12592, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100630, 12592, 12592, 3, 3, 31, 311, 'IH2701ZJ', '7',
   'IH2701', 'F880100003', '0018', 'V', '2', 2665.0, 2, 5330.0, 0, 0, 0, '1', '0', 'a');

-- Position views: a treasury bond held by the rates unit with the interest paid when it was
-- bought, a position of a class the views do not list, and the positions and cash of the last
-- two trade days before today as history.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, en_yesterday_close_price) VALUES
  ('101788SZ', '101788', '24国债08', '2', '2', '24GZ08', 10, 99.20, 100, 20240415, '1', '3', 1, 'CNY', 99.00, 99.00),
  ('500951SS', '500951', '收益凭证A', '1', '0', 'SYPZ', 1, 1.00, 1, 20250101, '1', '6', 1, 'CNY', 1.00, 1.00);
INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest) VALUES
  ('101788SZ', 0.0211, 20240415, 20340415, '1', 1, '1', '1', 2.5);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_asset_class, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest, en_interest_invest) VALUES
  (9301, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '101788SZ', '2', '101788', '0899100001',
   '236700', '1', '1', '3', 1000, 1000, 1000, 98000, 98000, 2500),
  (9302, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '500951SS', '1', '500951', 'B880100001',
   '23560', '1', '1', '6', 5000, 5000, 5000, 5000, 5000, 0);

WITH days(l_date) AS (SELECT l_date FROM TTradeDate
                        WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
                        ORDER BY l_date DESC LIMIT 2)
INSERT INTO thisunitstock (l_unit_id, l_date, l_data_change_flag, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code,
  c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type,
  c_asset_class, l_begin_amount, l_current_amount, l_usable_amount, l_frozen_amount, l_buy_amount, l_sale_amount,
  en_buy_balance, en_sale_balance, en_buy_fee, en_sale_fee, en_untransfered_invest, en_current_cost, en_accumulate_Profit,
  l_max_realdeal_serial_no, l_unfrozen_amount, en_interest_invest)
  SELECT u.l_unit_id, d.l_date, 0, u.l_fund_id, u.l_asset_id, u.l_basecombi_id, u.vc_inter_code, u.c_market_no,
         u.vc_report_code, u.vc_stockholder_id, u.vc_bind_seat, u.c_invest_type, u.c_position_direction, u.c_stock_type,
         u.c_asset_class, u.l_begin_amount, u.l_current_amount, u.l_usable_amount, u.l_frozen_amount, u.l_buy_amount,
         u.l_sale_amount, u.en_buy_balance, u.en_sale_balance, u.en_buy_fee, u.en_sale_fee, u.en_untransfered_invest,
         u.en_current_cost, u.en_accumulate_Profit, 0, u.l_unfrozen_amount, u.en_interest_invest
    FROM tunitstock u, days d
   WHERE NOT EXISTS (SELECT 1 FROM thisunitstock h WHERE h.l_unit_id = u.l_unit_id AND h.l_date = d.l_date);

WITH days(l_date) AS (SELECT l_date FROM TTradeDate
                        WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
                        ORDER BY l_date DESC LIMIT 2)
INSERT OR IGNORE INTO thisassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash,
  en_tn_cash, en_stock_asset, en_bond_asset)
  SELECT d.l_date, a.l_fund_id, a.l_asset_id, a.vc_currency_no, a.en_current_cash, a.en_begin_cash, a.en_tn_cash,
         a.en_stock_asset, a.en_bond_asset
    FROM tassetday a, days d;

-- Repo codes with their terms and fees, a convertible bond and its conversion code, a warrant
-- and its exercise code, break-even repo rates, trading rights on funds and asset units, and
-- one weekday holiday in the general calendar.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, en_yesterday_close_price, l_repo_days, vc_frozen_code) VALUES
  ('204007SS', '204007', 'GC007', '1', '3', 'GC007', 1000, 2.10, 100, 20060508, '1', '4', 1000, 'CNY', 2.05, 2.05, 7, ''),
  ('131805SZ', '131805', 'R-007', '2', '3', 'R007', 10, 2.15, 100, 20060508, '1', '4', 10, 'CNY', 2.10, 2.10, 7, ''),
  ('113050SS', '113050', '南银转债', '1', '2', 'NYZZ', 10, 118.30, 100, 20210615, '1', '3', 10, 'CNY', 117.90, 117.90, 0, ''),
  ('191050SS', '191050', '南银转股', '1', '2', 'NYZG', 10, 0, 100, 20210615, '1', '3', 10, 'CNY', 0, 0, 0, '113050SS'),
  ('580001SS', '580001', '恒远CWB1', '1', '4', 'HYCW', 100, 1.25, 1, 20250301, '1', '1', 100, 'CNY', 1.20, 1.20, 0, ''),
  ('582001SS', '582001', 'ES060001', '1', '4', 'ES06', 100, 0, 1, 20250301, '1', '1', 100, 'CNY', 0, 0, 0, '');
UPDATE tstockinfo SET en_yesterday_close_price = en_pre_close_price WHERE en_yesterday_close_price = 0;

INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type, l_pay_times,
  c_status, c_interest_flag, en_interest, en_change_price, l_trade_deadline, en_bond_price) VALUES
  ('113050SS', 1.5, 20210615, 20270614, '1', 1, '1', '1', 0.82, 6.84, 20270607, 118.5);
INSERT OR IGNORE INTO TWARRANTINFO (vc_inter_code, vc_execute_code, c_market_no, en_warrant_price) VALUES
  ('582001SS', '582001', '1', 4.50);

-- Repo rates within these bounds are covered; fund -1 holds for every fund.
INSERT OR IGNORE INTO thgbaseprice (l_serial_no, l_fund_id, c_entrust_direction, l_begin_day, l_end_day, en_base_price,
  c_control_type) VALUES
  (1, 1, '5', 1, 7, 2.30, '1'), (2, 1, '5', 1, 7, 2.40, '1'), (3, -1, '5', 1, 365, 2.80, '2'),
  (4, -1, '6', 1, 365, 1.50, '1');

-- Repo fees of fund 1: Shanghai for every holder and seat, Shenzhen for its holder; the
-- transfer fee (type 9) is not part of the rate.
INSERT OR IGNORE INTO tfee (l_fee_id, vc_fee_name, c_market_no, c_stock_type, c_entrust_direction, en_fee_ratio, en_min_fee,
  en_max_fee, c_status, c_fee_type, l_fund_id, vc_inter_code, vc_stockholder_id, vc_seat_id, en_face_value_ratio,
  en_balance_ratio) VALUES
  (6701, '回购佣金', '1', '3', '5', 0, 0, 0, '1', '1', 1, '204007SS', 'N.A.', 'N.A.', 0, 0),
  (6702, '回购佣金', '2', '3', '5', 0, 0, 0, '1', '1', 1, '131805SZ', '0899100001', 'N.A.', 0.00006, 0.00004),
  (6703, '回购佣金', '2', '3', '5', 0, 0, 0, '1', '1', 1, '131805SZ', 'N.A.', 'N.A.', 0.001, 0),
  (6704, '过户费', '2', '3', '5', 0, 0, 0, '1', '9', 1, '131805SZ', 'N.A.', 'N.A.', 0.5, 0);

-- Bonds' conversion codes and repo codes are priced at face value.
UPDATE tstocktype SET c_fund_frozen_class = '2', en_face_values = 100 WHERE c_stock_type = '3';

-- Traders 2 and 3; 2 trades funds 1 and 2, 3 fund 1 only; on asset units likewise.
UPDATE toperator SET c_trader_flag = '1' WHERE l_operator_no IN (2, 3);
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) VALUES
  (2, '1', 1, 0, '12'), (2, '1', 2, 0, '12'), (3, '1', 1, 0, '12'),
  (2, '2', 1, 11, '12'), (2, '2', 1, 12, '12'), (2, '2', 2, 21, '12'), (3, '2', 1, 11, '12');

UPDATE TMarketTradeDay SET c_trade_flag = '0' WHERE vc_tradeday_type = '00' AND l_date = 20270503;
UPDATE TTradeDate SET c_trade_date = '0' WHERE l_date = 20270503;

#pragma once
// The basket rows the combination tests add to the demo back office: zhangwei's innovation
// fund trading financial futures, with a long and a short index-futures position, a treasury
// quoted at its net price and a share without a price beside a plain share; the four futures
// directions of the financial futures exchange and their price types. Not in the demo seed:
// the desks' and the cache's suites count these securities, directions, holders and positions.

inline constexpr const char* kCombiBasketRows = R"(
UPDATE tfundinfo SET vc_market_list = '127' WHERE l_fund_id = 20;

INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('F880100020', '恒远创新驱动混合', '7', 20, 91, '0018', '1');
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) VALUES
  (20, '7', 'F880100020', '0018', '1');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, en_yesterday_close_price) VALUES
  ('019701SS', '019701', '23国债01', '1', '2', '23GZ01', 10, 100.50, 100, 20230115, '1', '3', 1, 'CNY', 100.40, 100.40),
  ('603999SS', '603999', '新上市样本', '1', '0', 'XSSYB', 100, 0, 1, 20261228, '1', '1', 1, 'CNY', 0, 0);

INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest, c_net_price) VALUES
  ('019701SS', 0.0262, 20230115, 20330115, '1', 1, '1', '1', 1.35, '1');

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  c_asset_class, l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (10801, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20, 91, 911, '600036SS', '1', '600036', 'B880100020',
   '23560', '1', '1', '1', '0', '0', 20000, 20000, 20000, 640000, 640000),
  (10802, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20, 91, 911, '019701SS', '1', '019701', 'B880100020',
   '23560', '1', '1', '1', '2', '3', 3000, 3000, 3000, 301000, 301000),
  (10803, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20, 91, 911, '603999SS', '1', '603999', 'B880100020',
   '23560', '1', '1', '1', '0', '1', 5000, 5000, 5000, 50000, 50000),
  (10804, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20, 91, 911, 'IF2701ZJ', '7', 'IF2701', 'F880100020',
   '0018', 'a', '1', '1', '0', '', 3, 3, 3, 3521340, 3521340),
  (10805, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20, 91, 911, 'IF2703ZJ', '7', 'IF2703', 'F880100020',
   '0018', 'a', '2', '2', '0', '', 2, 2, 2, 2352120, 2352120);

-- The four futures directions of the financial futures exchange and their price types, as the
-- basket's direction and price-type lists read them.
INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag, c_check_flag) VALUES
  ('V', '买入开仓', '1', '1', '0', '1', 'B'), ('Y', '买入平仓', '1', '1', '0', '2', 'B'),
  ('X', '卖出开仓', '1', '0', '1', '1', 'S'), ('W', '卖出平仓', '1', '0', '1', '2', 'S');

INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('7', '0', 'V', '1', 1), ('7', '0', 'X', '1', 2), ('7', '0', 'Y', '1', 3), ('7', '0', 'W', '1', 4);

INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('7', 'V', '2', '限价'), ('7', 'V', '1', '任意价'), ('7', 'X', '2', '限价'), ('7', 'X', '1', '任意价'),
  ('7', 'Y', '2', '限价'), ('7', 'Y', '1', '任意价'), ('7', 'W', '2', '限价'), ('7', 'W', '1', '任意价');

INSERT OR IGNORE INTO tpricetypeinfo (c_price_type, vc_price_type_name, c_market_price_flag) VALUES
  ('2', '限价', '0'), ('1', '任意价', '1');
)";

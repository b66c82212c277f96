-- The futures directions a contract offers (the batch form's direction rights) and the price
-- modes of its ladder.
INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES
  ('V', '买入开仓', '1', '1', '0', '1'), ('X', '卖出开仓', '1', '0', '1', '2'), ('Y', '买入平仓', '1', '1', '0', '1'),
  ('W', '卖出平仓', '1', '0', '1', '2');

INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('3', '0', 'V', '', 1), ('3', '0', 'X', '', 2), ('3', '0', 'Y', '', 3), ('3', '0', 'W', '', 4),
  ('4', '0', 'V', '', 1), ('4', '0', 'X', '', 2), ('4', '0', 'Y', '', 3), ('4', '0', 'W', '', 4),
  ('7', '0', 'V', '', 1), ('7', '0', 'X', '', 2), ('7', '0', 'Y', '', 3), ('7', '0', 'W', '', 4),
  ('9', '0', 'V', '', 1), ('9', '0', 'X', '', 2), ('9', '0', 'Y', '', 3), ('9', '0', 'W', '', 4);

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (60121, '1', '固定价', 1), (60121, '2', '最新价', 2), (60121, '3', '买卖价', 3);

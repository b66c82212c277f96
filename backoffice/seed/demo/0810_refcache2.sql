-- Directions, price types and seats of the demo desk's two exchanges.
INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('1', '0', '1', '1', 1), ('1', '0', '2', '1', 2),
  ('1', '1', '1', '1', 1), ('1', '1', '2', '1', 2),
  ('1', '2', '1', '1', 1), ('1', '2', '2', '1', 2),
  ('1', '3', '5', '2', 5), ('1', '3', '6', '2', 6),
  ('2', '0', '1', '1', 1), ('2', '0', '2', '1', 2),
  ('2', '1', '1', '1', 1), ('2', '1', '2', '1', 2),
  ('2', '2', '1', '1', 1), ('2', '2', '2', '1', 2),
  ('2', '3', '5', '2', 5);

INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('1', '1', '0', '限价'), ('1', '1', 'a', '五档即成剩撤'), ('1', '2', '0', '限价'), ('1', '2', 'a', '五档即成剩撤'),
  ('1', '5', '0', '限价'), ('1', '6', '0', '限价'),
  ('2', '1', '0', '限价'), ('2', '1', 'c', '对手方最优'), ('2', '2', '0', '限价'), ('2', '2', 'c', '对手方最优'),
  ('2', '5', '0', '限价');

INSERT OR IGNORE INTO ttradeseat (vc_seat_id, c_market_no, vc_seat_name, c_status) VALUES
  ('23560', '1', '上海交易单元23560', '1'),
  ('23561', '1', '上海交易单元23561', '1'),
  ('236700', '2', '深圳交易单元236700', '1');

INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, '交易', '默认价格类型', '0'), (2, '交易', '下单确认', '1'), (3, '交易', '默认价格类型', 'a'),
  (1, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '100'),
  (2, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '200'),
  (2, 'InstrEntrust_Entrust', 'cbbBlank', '');

INSERT OR IGNORE INTO ttradetype (c_trade_type, vc_trade_type_name, c_status) VALUES
  ('1', '普通交易', '1'), ('2', '大宗交易', '1'), ('3', '固定收益平台', '1');

INSERT OR IGNORE INTO tpriceinterval (c_market_no, c_stock_type, en_begin_price, en_end_price, en_price_step) VALUES
  ('1', '0', 0, 0, 0.01), ('2', '0', 0, 0, 0.01), ('1', '1', 0, 0, 0.001), ('2', '1', 0, 0, 0.001),
  ('1', '3', 0, 0, 0.005), ('2', '3', 0, 0, 0.001);

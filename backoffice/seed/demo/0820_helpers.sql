-- Interface settings of the demo operators and the demo business-deal configuration.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (1, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '100'),
  (2, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '200'),
  (2, 'InstrEntrust_Entrust', 'cbbBlank', '');

INSERT OR IGNORE INTO tbusinessdealconfig (vc_business, c_market_no, c_deal_kind, c_flag1, c_flag2) VALUES
  ('1', '1', '1', '1', '0'),
  ('2', '1', '1', '1', '1'),
  ('1', '2', '1', '0', '1');

-- A warning on lina's futures unit (恒远安心债券, unit 31) when it would hold more than 10 lots
-- of one of the desk's contracts: the trials of her compact desk's ordinary tickets show it.
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_compare_direction, en_valve1, en_valve2, c_valve1_operation, c_valve2_operation, c_switch,
  vc_summary, l_company_no, c_stock_collect) VALUES
  (1200, 'A', '1', '-1', '2', '31', '1', '1', '1', 10, NULL, '1', NULL, '1', '单一期货合约持仓手数预警', 1, '0');

INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (1200, 'B', 'CU2703SQ'), (1200, 'B', 'RB2705SQ'), (1200, 'B', 'SR705ZS'), (1200, 'B', 'M2705DS'),
  (1200, 'B', 'IF2701ZJ');

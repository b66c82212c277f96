-- The demo desk's rows of the tables in backoffice/schema/0700_risk.sql.

-- Three rules of the demo company: an amount warning on a bank share, a prohibited security
-- and a ratio warning on any one security's weight in a unit; the dictionaries the
-- judge-risk dialog reads and the risk parameters.
INSERT OR IGNORE INTO triskdefine (c_risk_type, c_subtype, vc_risk_name, vc_controls) VALUES
  ('A', '1', '证券持仓数量控制', '01'), ('C', '2', '证券持仓市值控制', '01'), ('I', '1', '禁止投资证券控制', '1');

INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_compare_direction, en_valve1, en_valve2, c_valve1_operation, c_valve2_operation, c_switch,
  vc_summary, l_company_no) VALUES
  (1, 'A', '1', '-1', '1', '', '1', '1', '1', 2500000, 5000000, '1', '2', '1', '浦发银行持仓数量预警', 1),
  (2, 'I', '1', '-1', '1', '', '4', '1', '0', NULL, NULL, '2', NULL, '1', '禁止投资万科A', 1),
  (3, 'C', '2', '-1', '2', '11,12,21,31', '3', '0', '1', 0.30, 0.50, '1', '2', '1', '单一证券市值占单元资产比例预警', 1);

INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (1, 'B', '600000SS'), (2, 'B', '000002SZ'), (3, 'G', '1');

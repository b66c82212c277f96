-- The risk desk of the demo company: the fourteen risk types, three static rules the demo
-- positions cross, the dictionaries of the rule rows, past static results and warnings, and
-- the menu rows of the risk officer's windows.
INSERT OR IGNORE INTO triskdefine (c_risk_type, c_subtype, vc_risk_name, vc_controls) VALUES
  ('B', '1', '证券持仓成本控制', '012'), ('D', '1', '证券市值按行业控制', '3'), ('E', '1', '资产类别市值控制', '0'),
  ('F', '1', '当日交易额控制', '0123'), ('G', '1', '交易量控制', '0123'), ('H', '1', '成交价格控制', '0123'),
  ('J', '1', '同向反向控制', '0123'), ('K', '1', '剩余天数控制', '0'), ('L', '1', '到期回购资产控制', '0'),
  ('M', '1', '交易对手信用额度控制', '0'), ('N', '1', '存款额度控制', '0');
UPDATE triskdefine SET vc_risk_name = '证券持仓数量控制', vc_controls = '01235' WHERE c_risk_type = 'A';
-- Market-value rules are kept absolutely or by ratio, as quantity and cost rules are.
UPDATE triskdefine SET vc_risk_name = '证券持仓市值控制', vc_controls = '01235', c_subtype = '1' WHERE c_risk_type = 'C';
UPDATE triskdefine SET vc_risk_name = '证券买卖控制' WHERE c_risk_type = 'I';
-- The static run measures the day's orders of daily trading, price and direction rules (F, H, J);
-- volume and credit rules (G, M) are not offered to it.
UPDATE triskdefine SET c_static_flag = CASE WHEN c_risk_type IN ('G', 'M') THEN '0' ELSE '1' END,
  vc_control_directions = CASE WHEN c_risk_type IN ('I', 'J') THEN '0' ELSE '' END,
  vc_control_condition = CASE WHEN c_risk_type IN ('A', 'B', 'C', 'E', 'F', 'I', 'J') THEN '3' ELSE '' END,
  c_union = CASE WHEN c_risk_type IN ('A', 'C') THEN '1' ELSE '0' END;

-- Static rules: 600000 held over 1.5 million shares by an account (of every position type),
-- the banned 000002 held at all, and any one stock, fund or bond over 20% of an account's
-- assets. The company keeps no unit level (account mode 1), so its rules stand on accounts or
-- products, as the rule form offers them.
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_compare_direction, en_valve1, en_valve2, c_valve1_operation, c_valve2_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level) VALUES
  (11, 'A', '1', '-1', '1', '', '1', '1', '1', 1500000, 3000000, '1', '2', '1', '4', '浦发银行持仓数量静态预警', 1, 8),
  (12, 'I', '1', '-1', '1', '', '4', '1', '0', NULL, NULL, '2', NULL, '1', '4', '禁止持有万科A', 1, 8),
  (13, 'C', '2', '-1', '1', '', '3', '2', '1', 0.20, 0.40, '1', '2', '1', '4', '单一证券市值占账户资产比例静态预警', 1, 6);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (11, 'B', '600000SS'), (11, 'Q', '-1'), (12, 'B', '000002SZ'), (13, 'G', '1'), (13, 'C', '0'), (13, 'C', '1'),
  (13, 'C', '2'), (13, 'L', '1');
INSERT OR IGNORE INTO triskrelation (l_risk_no1, l_risk_no2, c_relation_type, l_date) VALUES (11, 13, '2', 0);

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (11004, '1', '数量型', 1), (11004, '2', '金额型', 2), (11004, '3', '比例型', 3), (11004, '4', '无阀值', 4),
  (11005, '1', '普通交易', 1), (11005, '2', '指令', 2), (11005, '4', '静态风控', 3),
  (11009, '1', '大于', 1), (11009, '2', '小于', 2), (11009, '3', '大于等于', 3), (11009, '4', '小于等于', 4),
  (10054, '1', '增加', 1), (10054, '2', '删除', 2), (10054, '3', '修改', 3),
  (10055, '1', '待复核', 1), (10055, '2', '复核通过', 2), (10055, '3', '复核拒绝', 3), (10055, '4', '无效', 4),
  (40001, '1', '开放式基金', 1), (40001, '2', '封闭式基金', 2), (40001, '3', '社保组合', 3),
  (40351, '1', '交易', 1), (40351, '2', '可供出售', 2), (40351, '3', '持有到期', 3);
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (40713, '12', '新增风控默认作用范围');

INSERT OR IGNORE INTO taccountgrouptype (c_group_type, vc_type_name, c_risk_layer, c_layer, c_risk, vc_risk_types) VALUES
  ('4', '产品', '4', '1', '1', 'ABCDEFGHIJKLMN');
UPDATE taccountgroup SET c_group_type = '4', vc_group_no = printf('P%03d', l_group_id);
UPDATE tcompanyinfo SET c_product_flag = '1', c_group_layer = '1' WHERE l_company_no = 1;
UPDATE tstockinfo SET vc_international_code = 'CNE' || substr(vc_inter_code, 1, 6) || '00' WHERE vc_international_code = '';

-- A dimension tree (an industry class) and a company stock pool with one pool below it.
INSERT OR IGNORE INTO tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, c_account_type, l_date) VALUES
  (1, '权益类账户层', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));
INSERT OR IGNORE INTO tdimlayeraccount (l_dimlayer_id, c_account_select_type, vc_account_id) VALUES (1, '1', '1'), (1, '1', '2');
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, c_trade_type, l_fund_id, l_dimlayer_id) VALUES
  (1, -1, 1, '申万行业', '3', -1, 0), (2, 1, 1, '银行', '3', -1, 0), (3, 1, 1, '房地产', '3', -1, 0),
  (10, -1, 10, '公司股票池', '5', -1, 0), (11, 10, 10, '核心池', '5', -1, 0), (12, 11, 10, '重点池', '5', -1, 0);

-- Two past day-end runs (check number 0) and one earlier calculation of the desk.
INSERT OR IGNORE INTO tstaticriskresult (l_serial_no, l_date, c_check_type, l_check_no, l_risk_serial_no, vc_risk_summary,
  c_risk_type, c_risk_subtype, c_control_type, c_fund_collect, c_stock_collect, vc_inter_code, c_warn_level,
  c_warn_operation, en_value, en_setvalue, VC_RESULT_MESSAGE, l_asset_id, l_layer_id, l_fact_layer_id, c_invest_type) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '1', 0, 11, '浦发银行持仓数量静态预警', 'A', '1', '1',
   '0', '0', '600000SS', '1', '1', 2000000, 1500000, '实际值2000000触及设置值1500000', 11, 1, 1, '0'),
  (2, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '1', 0, 12, '禁止持有万科A', 'I', '1', '1',
   '0', '0', '000002SZ', '4', '2', 0, 0, '证券000002SZ在禁止投资范围内', 21, 2, 2, '0'),
  (3, CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 day') AS INTEGER), '1', 0, 13, '单一证券市值占单元资产比例静态预警', 'C',
   '2', '0', '0', '0', '000002SZ', '1', '1', 0.23, 0.20, '实际值0.23触及设置值0.2', 21, 21, 21, '0');

-- Warnings of today's trials and of the two days before.
INSERT OR IGNORE INTO tratiolog (l_serial_no, l_date, l_time, l_fund_id, l_basecombi_id, vc_inter_code, en_value, en_setvalue,
  l_operator_no, l_daily_instruction_no, l_entrust_serial_no, vc_summary, l_risk_serial_no, c_risk_type, c_warn_level,
  c_warn_operation, l_layer_id, l_fact_layer_id, c_entrust_direction, c_invest_type, vc_trigger_remark) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93512, 1, 111, '600000SS', 2600000, 2500000, 2, 0, 0,
   '浦发银行持仓数量预警', 1, 'A', '1', '1', 1, 1, '1', '1', '实际值2600000触及设置值2500000');
INSERT OR IGNORE INTO thisratiolog (l_serial_no, l_date, l_time, l_fund_id, l_basecombi_id, vc_inter_code, en_value, en_setvalue,
  l_operator_no, l_daily_instruction_no, l_entrust_serial_no, vc_summary, l_risk_serial_no, c_risk_type, c_warn_level,
  c_warn_operation, l_layer_id, l_fact_layer_id, c_entrust_direction, c_invest_type, vc_trigger_remark) VALUES
  (101, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 101502, 2, 211, '000002SZ', 0, 0, 2, 5, 0,
   '禁止投资万科A', 2, 'I', '4', '2', 2, 2, '1', '1', '证券000002SZ在禁止投资范围内'),
  (102, CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 day') AS INTEGER), 140230, 1, 111, '600000SS', 2550000, 2500000, 3, 0, 7,
   '浦发银行持仓数量预警', 1, 'A', '1', '1', 1, 1, '1', '1', '实际值2550000触及设置值2500000');
INSERT OR IGNORE INTO thisstockinfo (l_date, vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type)
  SELECT d.l_date, s.vc_inter_code, s.vc_report_code, s.vc_stock_name, s.c_market_no, s.c_stock_type
    FROM tstockinfo s, (SELECT DISTINCT l_date FROM thisratiolog) d;
INSERT OR IGNORE INTO thisriskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, l_level, vc_effect_range, c_compare_direction, en_valve1, en_valve2,
  en_valve3, c_valve1_operation, c_valve2_operation, c_valve3_operation, c_switch, vc_summary, c_risk_grade, l_date,
  l_company_no)
  SELECT r.l_serial_no, r.c_risk_type, r.c_subtype, r.vc_fund_ids, r.c_layer, r.vc_layer_ids, r.c_valve_type,
         r.c_control_type, r.c_fund_collect, r.c_stock_collect, r.l_level, r.vc_effect_range, r.c_compare_direction,
         r.en_valve1, r.en_valve2, r.en_valve3, r.c_valve1_operation, r.c_valve2_operation, r.c_valve3_operation,
         r.c_switch, r.vc_summary, r.c_risk_grade, d.l_date, r.l_company_no
    FROM triskcontrol r, (SELECT DISTINCT l_date FROM thisratiolog) d;

-- The risk officer's menu: the rule types she may see (6010) and her two windows.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('6000', '风险管理', '-', '1', '', '', '', '', '', 'menu6000', '0', '风险管理', '0', '0', 6),
  ('6010', '风险设置', '6000', '1', 'querydesk.dll', 'RiskSet', '6010', '', '', 'menu6010', '0', '风险设置', '0', '0', 1),
  ('6020', '静态风险监控', '6000', '1', 'riskdesk.dll', 'StaticRisk', '6020', '', '', 'menu6020', '0', '静态风险监控', '0', '0', 2),
  ('6030', '风险预警查询', '6000', '1', 'riskdesk.dll', 'RiskWarnQry', '6030', '', '', 'menu6030', '0', '风险预警查询', '0', '0', 3);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('6010', 'A', '证券持仓数量控制'), ('6010', 'B', '证券持仓成本控制'), ('6010', 'C', '证券持仓市值控制'),
  ('6010', 'D', '证券市值按行业控制'), ('6010', 'E', '资产类别市值控制'), ('6010', 'F', '当日交易额控制'),
  ('6010', 'G', '交易量控制'), ('6010', 'H', '成交价格控制'), ('6010', 'I', '证券买卖控制'), ('6010', 'J', '同向反向控制'),
  ('6010', 'K', '剩余天数控制'), ('6010', 'L', '到期回购资产控制'), ('6010', 'M', '交易对手信用额度控制'),
  ('6010', 'N', '存款额度控制');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '6000', ''), (1, '6010', 'ABCDEFGHIJKLMN'), (1, '6020', ''), (1, '6030', ''),
  (4, '6000', ''), (4, '6010', 'ABCDEFGHIJKLMN'), (4, '6020', ''), (4, '6030', '');

-- The layers as they stood on an earlier day, for the stock-pool query of that day.
INSERT OR IGNORE INTO thisdimensionlayer (l_dimlayer_id, vc_dimlayer_name, c_account_type, l_company_no, l_date) VALUES
  (1, '权益类账户层', '1', 1, 20200630), (2, '固收类账户层', '1', 1, 20200630);

-- The rule editors: maintain ("1"), export ("2"), master switch ("4") and review ("8") for the
-- risk officer and the administrator; rule changes wait for a second operator's review.
UPDATE topmenurights SET vc_menu_rights = 'ABCDEFGHIJKLMN1248' WHERE vc_menu_no = '6010' AND l_operator_no IN (1, 4);
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES (30401, '1', '风控设置需要复核');
-- One waiting change: admin raised the first threshold of rule 11.
INSERT OR IGNORE INTO tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, c_check_flag)
  VALUES (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 1, '3', '1');
INSERT OR IGNORE INTO tcheckriskcontrol SELECT 1, r.* FROM triskcontrol r WHERE r.l_serial_no = 11;
UPDATE tcheckriskcontrol SET en_valve1 = 1800000 WHERE l_input_no = 1;
INSERT OR IGNORE INTO tcheckriskcontrolparam (l_input_no, l_serial_no, c_param_type, vc_param_value, c_param_direction,
  vc_param_param1, l_date) SELECT 1, l_serial_no, c_param_type, vc_param_value, c_param_direction, vc_param_param1, l_date
  FROM triskcontrolparam WHERE l_serial_no = 11;
INSERT OR IGNORE INTO tcheckriskrelation (l_input_no, c_input_flag, l_risk_no1, l_risk_no2, c_relation_type, l_date)
  VALUES (1, '0', 11, 13, '2', 0);
UPDATE tarnsequence SET l_value = 2 WHERE vc_name = 'seqcheckinputno' AND l_value < 2;

-- Asset classes and the special calculations a rule's formula may count.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (10036, '1', '股票', 1), (10036, '2', '债券', 2), (10036, '3', '基金', 3), (10036, '4', '回购', 4),
  (10036, '5', '权证', 5), (10036, '6', '其他', 6), (10036, '7', '现金', 7), (10036, '8', '期货', 8),
  (11020, '1', '净资产', 1), (11020, '2', '总资产', 2), (11020, '3', '现金余额', 3);

-- The position rules (A, B, C): accounts and units, several securities and classes, joint
-- control; quantities compare with share capital or the recent daily volume, amounts with
-- the unit's assets or an exposure set.
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', c_multi_stock = '1', c_multi_stock_type = '1',
  vc_denominators = CASE c_risk_type WHEN 'A' THEN '35f' ELSE '124' END,
  vc_assetlayer_deno = CASE c_risk_type WHEN 'A' THEN '35f' ELSE '124' END
  WHERE c_risk_type IN ('A', 'B', 'C');
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (11019, '1', '净资产', 1), (11019, '2', '总资产', 2), (11019, '3', '总股本', 3), (11019, '4', '敞口值', 4),
  (11019, '5', '流通股本', 5), (11019, 'f', '近期日均成交量', 6), (11019, 'E', '证券市值', 7),
  (40350, '1', '多头持仓', 1), (40350, '2', '空头持仓', 2);
-- Position types are the directions a position is kept in (tunitstock.c_position_direction).
-- Two exposure sets: one amount for every account, and one per account (HY003 has none yet).
INSERT OR IGNORE INTO triskopenset (l_serial_no, vc_name, c_layer, l_date, l_modify_operator, l_modify_date,
  l_modify_time) VALUES
  (1, '全公司敞口', '0', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90000),
  (2, '账户股票敞口', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91500);
INSERT OR IGNORE INTO triskopensetvalue (l_serial_no, l_layer_id, en_asset_value, l_business_date, l_date,
  l_modify_operator, l_modify_date, l_modify_time) VALUES
  (1, 0, 500000000, NULL, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90000),
  (2, 1, 300000000, 20260630, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91500),
  (2, 2, 200000000, 20260630, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91500);
UPDATE tarnsequence SET l_value = 2 WHERE vc_name = 'seqriskassetvalueid' AND l_value < 2;
-- Exposure sets (menu 1702, reached from the rule window): "3" keeps them, "9" reviews the
-- amounts, which wait for review (parameter 60068). wangfang raised HY002's amount; chenjie
-- has yet to decide it. chenjie reaches the rule window to review them, with no rule type.
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1702', '3', '敞口维护'), ('1702', '9', '敞口复核');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1702', '39'), (4, '1702', '3'), (5, '1702', '9'), (5, '6010', '');
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES (60068, '1', '敞口值需要复核');
INSERT OR IGNORE INTO tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, c_check_flag)
  VALUES (2, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, 4, '3', '1');
INSERT OR IGNORE INTO tcheckriskopensetvalue (l_input_no, l_serial_no, l_layer_id, en_asset_value, l_modify_date,
  l_modify_time, l_modify_operator, l_date, l_business_date) VALUES
  (2, 2, 2, 250000000, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, 4,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20260630);

-- The rule forms' dimension choice: the built-in classes carry their code as their number, so
-- the frame tells them from the company's own; two more classes of top nodes (concepts and
-- regions); two layers over the product groups (their pools stand with the stock pools).
UPDATE tdimensionclass SET l_dimserial_id = CAST(c_dimension_code AS INTEGER)
  WHERE c_dimension_code <> 'A' AND length(c_dimension_code) = 1 AND l_dimserial_id = 0;
INSERT OR IGNORE INTO tdimensionclass (c_dimension_code, vc_dimension_name, c_type, l_dimserial_id) VALUES
  ('6', '概念板块', '1', 6), ('7', '地域板块', '1', 7);
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, l_fund_id) VALUES
  (130, -1, 130, '高股息概念', 'G01', '6', -1), (131, -1, 131, '国企改革', 'G02', '6', -1),
  (140, -1, 140, '长三角', 'R01', '7', -1), (141, -1, 141, '珠三角', 'R02', '7', -1);
INSERT OR IGNORE INTO tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, c_account_type, l_company_no, l_date) VALUES
  (2, '全产品层', '4', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)),
  (3, '固收产品层', '4', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));
INSERT OR IGNORE INTO tdimlayeraccount (l_dimlayer_id, c_account_select_type, vc_account_id) VALUES
  (2, '3', '1'), (2, '3', '2'), (3, '3', '2');

-- The asset class rules (E): accounts and units, joint control, ratios to the unit's assets or
-- an exposure set; the special calculations include the account figures only the static run
-- measures ("y", "z") and the unit figure of the unit level ("p").
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', vc_controls = '0', vc_denominators = '124',
  vc_assetlayer_deno = '124' WHERE c_risk_type = 'E';
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (11020, 'p', '单元净资产', 4), (11020, 'y', '账户净资产', 5), (11020, 'z', '账户总资产', 6);
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level) VALUES
  (81, 'E', '2', '1,2', '1', '', '3', NULL, '0', '1', '1', 0.6, '1', '1', '4', '权益类资产占净资产比例', 1, 5);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value, c_param_direction) VALUES
  (81, 'C', '0', '1'), (81, 'C', '1', '1'), (81, 'D', '3', '2'), (81, 'G', '1', '0');

-- The weight deviation rules (D) by accounts or units, against the unit's assets; one rule on
-- the industry class as a whole, 5 to 20 percent.
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', vc_controls = '3', vc_denominators = '12',
  vc_assetlayer_deno = '12' WHERE c_risk_type = 'D';
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level) VALUES
  (82, 'D', '2', '1', '1', '', '3', NULL, '0', '1', '1', 0.05, '1', '1', '4', '行业权重偏离', 1, 5);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (82, '1', '1'), (82, '2', '0'), (82, '3', '0.05'), (82, '4', '0.2'), (82, 'G', '1'), (82, '5', '1'), (82, '6', '1');

-- The risk-set window's examples beside the rules above, none of them switched on for the
-- trials: two templates (company -1) a rule is made from, a type F rule counted in 10,000
-- shares (parameter "3" = "3"), a product rule (layer 4 over product 1) and a rule the master
-- switch stopped ("z").
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, en_valve2, c_valve1_operation,
  c_valve2_operation, c_switch, vc_effect_range, vc_summary, l_company_no, l_level, l_modify_operator) VALUES
  (91, 'A', '1', '-1', '1', '', '1', '1', '0', '0', '1', 1000000, 2000000, '1', '2', '1', '12', '单一证券持仓数量模板', -1, 6, 1),
  (92, 'C', '2', '-1', '1', '', '3', '2', '0', '0', '1', 0.10, 0.20, '1', '2', '1', '12', '单一证券市值占比模板', -1, 6, 1),
  (83, 'F', '1', '1', '1', '', '1', '0', '0', '0', '1', 5000000, NULL, '1', NULL, '2', '1', '当日买入数量控制', 1, 6, 4),
  (84, 'C', '2', '', '4', '1', '3', '2', '0', '0', '1', 0.25, 0.35, '1', '2', '2', '124', '权益类产品单一证券市值占比', 1, 6, 4),
  (85, 'B', '1', '2', '1', '', '2', '1', '0', '0', '1', 30000000, NULL, '5', NULL, 'z', '12', '恒远价值持仓成本控制', 1, 6, 4);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (91, 'B', '600000SS'), (91, 'Q', '-1'), (83, '1', '0'), (83, '2', '1'), (83, '3', '3'), (84, 'G', '1'), (84, 'C', '0'),
  (84, 'L', '1'), (85, 'B', '600036SS'), (85, 'L', '1'), (92, 'G', '1'), (92, 'C', '0'), (92, 'C', '1'), (92, 'C', '2'),
  (92, 'L', '1');
-- Templates of the weight deviation (D) and asset class (E) rules, made from rules 82 and 81.
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level)
  SELECT CASE l_serial_no WHEN 81 THEN 93 ELSE 94 END, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids,
         c_valve_type, c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation,
         c_switch, vc_effect_range, vc_summary || '模板', -1, l_level
    FROM triskcontrol WHERE l_serial_no IN (81, 82);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value, c_param_direction)
  SELECT CASE l_serial_no WHEN 81 THEN 93 ELSE 94 END, c_param_type, vc_param_value, c_param_direction
    FROM triskcontrolparam WHERE l_serial_no IN (81, 82);
-- The desk shows product views: the rule lists by product among them.
UPDATE tcompanyinfo SET c_product_view = '1' WHERE l_company_no = 1;

-- The rules on business in transit: repos (L, with the opposite-repo condition "4"),
-- counterparty credit lines (M) and deposits (N, whose bank sum cannot go with denominator
-- "L"), by accounts or units; one rule of each, switched off for the trials ("2").
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', vc_controls = '0',
  vc_denominators = CASE c_risk_type WHEN 'N' THEN '12L' ELSE '124' END,
  vc_assetlayer_deno = CASE c_risk_type WHEN 'N' THEN '12L' ELSE '124' END,
  vc_control_condition = CASE c_risk_type WHEN 'L' THEN '4' ELSE vc_control_condition END
  WHERE c_risk_type IN ('L', 'M', 'N');
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (11019, 'L', '银行存款总额', 8),
  (40381, '01', '日常融资', 1), (40381, '02', '杠杆交易', 2), (40381, '03', '流动性管理', 3),
  (110001, 'AAA', 'AAA', 1), (110001, 'AA+', 'AA+', 2), (110001, 'AA', 'AA', 3), (110001, 'A', 'A', 4),
  (40369, '1', '协议存款', 1), (40369, '2', '定期存款', 2), (40369, '3', '通知存款', 3);
INSERT OR IGNORE INTO tbankinfo (l_bank_no, vc_bank_name) VALUES
  (1, '中国工商银行'), (2, '中国农业银行'), (3, '中国银行'), (4, '中国建设银行');
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level, l_modify_operator) VALUES
  (74, 'L', '2', '1', '1', '', '3', NULL, '0', '1', '1', 0.3, '1', '2', '12', '在途融资回购占净资产比例', 1, 5, 4),
  (75, 'M', '2', '1,2', '1', '', '3', NULL, '0', '1', '1', 0.1, '1', '2', '12', '交易对手授信额度', 1, 5, 4),
  (76, 'N', '1', '2', '1', '', '2', NULL, '0', '1', '1', 50000000, '1', '2', '12', '单家银行存款额度', 1, 5, 4);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (74, '1', '3'), (74, '2', '1'), (74, '3', '7'), (74, '4', '-1'), (74, 'I', '0'), (74, 'G', '1'), (74, '5', '0'),
  (75, 'G', '1'), (75, '5', '2'), (75, '1', '-1'), (75, '2', '3'), (75, '3', '1'), (75, '3', '2'), (75, '6', '1'),
  (76, '1', '1'), (76, '2', '3'), (76, '3', '1'), (76, '4', '1'), (76, '6', '0.08'), (76, '5', '0.125'), (76, '7', '-1'),
  (76, '8', '24,36|11,12');
-- The trading rules (F, G, H, I, J, K) by accounts and units with joint control, several
-- securities and classes; ratios to the unit's assets or an exposure set. One daily trading
-- amount template made from rule 83.
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', c_multi_stock = '1', c_multi_stock_type = '1',
  vc_controls = '01235', vc_denominators = '124', vc_assetlayer_deno = '124' WHERE c_risk_type = 'F';
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (83, '4', '1'), (83, '5', '1'), (83, 'H', '0'), (83, '6', '1');
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level)
  SELECT 95, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type, c_control_type, c_fund_collect,
         c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, '1', vc_effect_range, '当日买入数量模板', -1,
         l_level
    FROM triskcontrol WHERE l_serial_no = 83;
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value, c_param_direction)
  SELECT 95, c_param_type, vc_param_value, c_param_direction FROM triskcontrolparam WHERE l_serial_no = 83;
-- Remaining days (K): bonds are the fixed-income class of the modified duration; one rule on
-- the duration of a fund's bonds, at most 3 years.
UPDATE tstocktype SET c_asset_class = '3' WHERE c_stock_type = '2';
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', c_multi_stock_type = '1', vc_controls = '12345',
  vc_denominators = '124', vc_assetlayer_deno = '124' WHERE c_risk_type = 'K';
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level) VALUES
  (86, 'K', '1', '2', '1', '', '1', '2', '0', '0', '1', 3, '1', '2', '12', '债券修正久期控制', 1, 6);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (86, '1', '5'), (86, 'C', '2'), (86, '2', '2');
-- The new trading rules below are switched off: the editors show them, the trials leave them.
-- Trading volume (G) against the market's volume of recent days, and execution prices (H) in
-- markets; one rule of each: an account's daily share of the market volume in stocks, and orders
-- of 600000 priced more than 0.5 yuan off.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (11019, 'I', '近期市场成交量', 8), (11019, 'O', '近期市场日均成交量', 9);
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', c_multi_stock = '1', c_multi_stock_type = '1',
  vc_controls = '1235', vc_denominators = 'IO', vc_assetlayer_deno = 'IO', vc_control_condition = '3'
  WHERE c_risk_type IN ('G', 'H');
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level) VALUES
  (87, 'G', '2', '1', '1', '', '3', '2', '0', '0', '1', 0.05, '1', '2', '12', '股票成交量占市场成交量比例', 1, 6),
  (88, 'H', '1', '1,2', '1', '', '2', '1', '0', '0', '1', 0.5, '2', '2', '12', '浦发银行委托价格偏离', 1, 7);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (87, '3', '3'), (87, '1', '1'), (87, 'C', '0'), (87, '2', '093000,113000'), (87, '2', '130000,150000'), (87, '4', '5'),
  (87, '5', '1'), (87, 'P', '2'), (87, '8', '0'), (87, '6', '1'),
  (88, '3', '3'), (88, 'I', '1'), (88, 'B', '600000SS'), (88, '2', ' '), (88, '5', '1'), (88, 'P', '2'), (88, '8', '0');
-- Buy and sell bans (I) by stock-pool class, and same and reverse direction rules (J) with
-- the joint control of single and several accounts; one rule of each: no security of the
-- banned pool in stocks and bonds, and no buying and selling of stocks by one account.
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', c_multi_stock = '1', c_multi_stock_type = '1',
  vc_controls = '12345' WHERE c_risk_type = 'I';
UPDATE triskdefine SET vc_layers = '12', c_multi_fund = '1', c_multi_stock = '1', c_multi_stock_type = '1',
  vc_controls = '1235' WHERE c_risk_type = 'J';
INSERT OR IGNORE INTO triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type,
  c_control_type, c_fund_collect, c_stock_collect, c_compare_direction, en_valve1, c_valve1_operation, c_switch,
  vc_effect_range, vc_summary, l_company_no, l_level) VALUES
  (89, 'J', '0', '1', '1', '', '4', '2', '2', '0', '0', 0, '2', '2', '12', '股票不能有买有卖', 1, 6),
  (80, 'I', '0', '1,2', '1', '', '4', '4', '0', '0', '0', 0, '2', '2', '12', '禁止股票池证券买卖', 1, 5);
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES
  (89, '1', '1'), (89, '2', '1'), (89, 'H', '0'), (89, 'I', '1'), (89, 'I', '2'), (89, 'C', '0'), (89, '6', '0'),
  (80, '2', '3'), (80, 'C', '0'), (80, 'C', '2'), (80, '1', '1'), (80, 'H', '0'), (80, 'M', '0');

-- The company's pools of the three types with sub-pools, fund 1's pools tied to them, a layer's
-- pool, their members, and wangfang's rights on menu 6001 and on every pool.
UPDATE ttradetypes SET c_stockpool_type = '1', l_company_id = -1 WHERE l_serial_id IN (10, 11, 12, 40);
UPDATE ttradetypes SET c_stockpool_type = '1', c_company_ralation = '1' WHERE l_serial_id = 41;
UPDATE ttradetypes SET vc_trade_no = printf('P%03d', l_serial_id) WHERE c_trade_type = '5' AND vc_trade_no = '';
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, l_fund_id,
  l_company_id, l_dimlayer_id, c_stockpool_type, c_company_ralation, l_max_amount) VALUES
  (30, -1, 30, '公司限制池', 'P030', '5', -1, -1, 0, 'X', '1', 0),
  (31, 30, 30, '高估值限制池', 'P031', '5', -1, -1, 0, 'X', '1', 0),
  (32, -1, 32, '公司禁止池', 'P032', '5', -1, -1, 0, 'Y', '1', 0),
  (33, 32, 32, '违规禁止池', 'P033', '5', -1, -1, 0, 'Y', '1', 20),
  (42, -1, 42, '恒远禁止池', 'P042', '5', 1, 32, 0, 'Y', '1', 0),
  (50, -1, 50, '权益层推荐池', 'P050', '5', -999, -1, 1, '1', '1', 0);
INSERT OR IGNORE INTO ttradestock (l_serial_id, vc_inter_code) VALUES
  (10, '600036SS'), (10, '600519SS'), (10, '000001SZ'), (11, '600036SS'), (30, '600104SS'), (31, '600104SS'),
  (32, '600048SS'), (33, '600048SS'), (50, '600000SS');
UPDATE ttradestock SET l_add_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), l_operator_no = 4,
  l_add_time = 91500, l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) WHERE l_add_date = 0;

INSERT OR IGNORE INTO toptradetype (l_operator_no, l_serial_id, vc_right)
  SELECT o.l_operator_no, t.l_serial_id, '1' FROM ttradetypes t,
         (SELECT 1 l_operator_no UNION ALL SELECT 4 UNION ALL SELECT 5) o
   WHERE t.c_trade_type = '5';
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('6001', '股票池管理', '6000', '1', 'riskdesk.dll', 'StockPool', '6001', '', '', 'menu6001', '0', '股票池管理', '0', '0', 4);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('6001', '1', '股票池维护'), ('6001', '2', '投资推荐股票池'), ('6001', '3', '投资限制股票池'),
  ('6001', '4', '投资禁止股票池'), ('6001', '9', '股票池复核'), ('6001', 'A', '维度层维护'), ('6001', '5', '股票池数量限制');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '6001', '12349A5'), (4, '6001', '12349A5'), (5, '6001', '2349');
-- Member changes wait for a second operator's review; chenjie (letters "2349") only decides.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES (30402, '1', '股票池变更需要复核');
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (30403, '1', '产品股票池与公司股票池的关系'), (30404, '0', '产品节点下可增加子股票池'), (30405, '1', '同级股票池互斥'),
  (30406, '1', '下级股票池包含于上级股票池'), (30407, '1', '启用维度层');

-- The industry dimension (class 1) the desk groups members by: 金融 (银行, 证券) and 消费 (白酒); 能源 holds none.
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, l_fund_id) VALUES
  (100, -1, 100, '金融', 'D01', '1', -1), (101, 100, 100, '银行', 'D0101', '1', -1), (102, 100, 100, '证券', 'D0102', '1', -1),
  (110, -1, 110, '消费', 'D02', '1', -1), (111, 110, 110, '白酒', 'D0201', '1', -1), (120, -1, 120, '能源', 'D03', '1', -1);
INSERT OR IGNORE INTO ttradestock (l_serial_id, vc_inter_code) VALUES
  (101, '600000SS'), (101, '600036SS'), (102, '600030SS'), (111, '600519SS');

-- A risk rule that names the company's 重点池 (parameter rows of kind "E" name pools and dimensions).
INSERT OR IGNORE INTO triskcontrolparam (l_serial_no, c_param_type, vc_param_value) VALUES (12, 'E', '12');

-- The pools of the two product-group layers the rule forms' dimension choice offers.
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, l_fund_id,
  l_company_id, l_dimlayer_id, c_stockpool_type, c_company_ralation) VALUES
  (51, -1, 51, '全产品推荐池', 'P051', '5', -999, -1, 2, '1', '1'),
  (52, -1, 52, '固收产品推荐池', 'P052', '5', -999, -1, 3, '1', '1');
INSERT OR IGNORE INTO toptradetype (l_operator_no, l_serial_id, vc_right) VALUES (1, 51, '1'), (4, 51, '1'), (1, 52, '1'), (4, 52, '1');
INSERT OR IGNORE INTO toptradetype (l_operator_no, l_serial_id, vc_right) VALUES (5, 51, '1'), (5, 52, '1');

-- Waiting for review: wangfang's batch of five for 公司限制池 (batch 90), made together, and
-- her two single additions to 公司禁止池 (numbers below the sequence the dimensions' seed sets).
INSERT OR IGNORE INTO tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, c_check_flag)
  SELECT 90 + n, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000 + n, 4, '1', '1'
    FROM (SELECT 1 n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6
          UNION ALL SELECT 7);
INSERT OR IGNORE INTO tchecktradestock (l_input_no, l_serial_id, vc_inter_code, l_operator_no, vc_batch_no, vc_memo,
  c_trade_type, l_fund_id) VALUES
  (91, 30, '600028SS', 4, '90', '高估值', '5', -1), (92, 30, '600050SS', 4, '90', '高估值', '5', -1),
  (93, 30, '601318SS', 4, '90', '高估值', '5', -1), (94, 30, '601398SS', 4, '90', '高估值', '5', -1),
  (95, 30, '601857SS', 4, '90', '高估值', '5', -1), (96, 32, '601988SS', 4, '', '', '5', -1),
  (97, 32, '601939SS', 4, '', '', '5', -1);
UPDATE tchecktradestock SET l_add_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
  l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) WHERE l_input_no BETWEEN 91 AND 97;
UPDATE tarnsequence SET l_value = 97 WHERE vc_name = 'seqcheckinputno' AND l_value < 97;

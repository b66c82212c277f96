-- The dispense desk of the demo desk: admin and chenjie hand out the approved instructions that
-- wait (menu 1505, right "1" keeps the traders); zhangwei's trading terminal is online, lina's
-- is not.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1505', '指令分发', '5500', '1', 'instrdesk.dll', 'DispenseInstruction', '1505', '', '', 'menu1505', '0', '指令分发',
   '0', '0', 1);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('1505', '1', '交易员维护');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1505', '1'), (5, '1505', '1');
UPDATE topmenurights SET vc_menu_rights = '1' WHERE vc_menu_no = '1505' AND l_operator_no IN (1, 5);
-- Instructions of direction 'i' go only to holders of right "5" on menu 1627.
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (2, '1627', '5');

-- The dispense right by account (1), traders by the link of their rights; 10412 shows the free
-- entrust flag in the trader set.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (40112, '1', '指令分发权限层次'),
  (40504, '1', '显示指令页'),
  (10411, '0', '默认交易员回溯交易日数'),
  (10412, '1', '交易员维护显示允许自由委托'),
  (10415, '1', '分发模式'),
  (60320, '0', '指令限定交易员'),
  (60554, '1', '分发提示询问模式'),
  (60555, '0', '同向指令限定上次交易员'),
  (60587, '1', '交易员可为代下达人'),
  (60673, '0', '分组分发');

-- Trading terminals: zhangwei's online, lina's logged out.
INSERT OR IGNORE INTO tuserstate (l_operator_no, l_login_id, l_login_date, l_login_time, l_refresh_date, l_refresh_time,
  c_state, c_client_type) VALUES
  (2, 'TERM00010002', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 83000,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 83000, '1', '2'),
  (3, 'TERM00010003', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 83000,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 84500, '0', '2');

-- Waiting: 950001 one buy, 950002 a buy and a sell of two securities, 950003 a bond of class 3
-- limited to lina, 950004 direction 'i'; 950005 dispensed (to admin, so that no trader's own
-- desk counts it), 950006 refused, 950007 dispensed to admin and taken back.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, l_batch_serial_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_limit_operator, c_cancel_dispense_status, l_dispense_operator,
  l_dispense_date, l_dispense_time, vc_dispense_refuse_reason) VALUES
  (950001, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '招商银行加仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93100, 0, 93001, '1', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93100, '1', '1', 0, '0', 0, 0, 0, ''),
  (950002, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '金融股调仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93200, 0, 93002, '1', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93200, '1', '1', 0, '0', 0, 0, 0, ''),
  (950003, 1, 3, 311, '1', '1', '3', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '信用债配置',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93300, 0, 93003, '1', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93300, '1', '1', 3, '0', 0, 0, 0, ''),
  (950004, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '意向买入中国石化',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93400, 0, 93004, '1', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93400, '1', '1', 0, '0', 0, 0, 0, ''),
  (950005, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '万科A建仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 1, 93005, '2', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, '1', '1', 0, '0', 5,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93600, '尽快执行'),
  (950006, 1, 1, 111, '1', '6', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '中信证券试仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93600, -1, 93006, '3', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93600, '1', '1', 0, '0', 5,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93700, '额度不足'),
  (950007, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '工商银行减持',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93700, 1, 93007, '2', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93700, '1', '1', 0, '1', 5,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93800, '');

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type) VALUES
  (950001, 1, 1, 111, 11, '600036SS', '1', '1', '1', 5000, 33.60, 168000, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (950002, 1, 1, 111, 11, '601398SS', '1', '1', '1', 3000, 5.95, 17850, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (950002, 1, 1, 111, 11, '600030SS', '1', '2', '1', 1000, 21.45, 21450, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (950003, 1, 3, 311, 31, '101788SZ', '2', '3', '1', 200, 99.20, 19840, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '3'),
  (950004, 1, 1, 111, 11, '600028SS', '1', 'i', '1', 2000, 6.12, 12240, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (950005, 1, 1, 111, 11, '000002SZ', '2', '1', '1', 4000, 7.20, 28800, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (950006, 1, 1, 111, 11, '600030SS', '1', '1', '1', 1000, 21.45, 21450, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (950007, 1, 1, 111, 11, '601398SS', '1', '2', '1', 3000, 5.95, 17850, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1');

UPDATE tinstructionstock SET l_begin_date = l_date WHERE l_daily_instruction_no BETWEEN 950001 AND 950007;

-- China Merchants Bank goes to zhangwei by default, by a rule for every fund type.
INSERT OR IGNORE INTO tautodispense (l_serial_no, vc_operator_no, c_use_flag, l_order, l_group_id, vc_rule_name) VALUES
  (1, '-3', '1', 1, 0, '按证券默认交易员');
INSERT OR IGNORE INTO tautodispenseparam (l_serial_no, c_param_type, vc_param_value) VALUES (1, 'E', NULL);
INSERT INTO topinstructionstock (l_serial_no, l_date, c_instruction_type, vc_inter_code, l_basecombi_id, l_fund_id,
  l_operator_no) SELECT 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '600036SS', 111, 1, 2
  WHERE NOT EXISTS (SELECT 1 FROM topinstructionstock);

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40304, '1', '普通指令', 1), (40304, '2', '组合指令', 2), (40304, '3', '篮子指令', 3), (40304, '4', '调仓指令', 4),
  (40308, '1', '有效', 1), (40308, '2', '已修改', 2), (40308, '3', '已撤销', 3), (40308, '4', '已暂停', 4),
  (40308, '5', '审批拒绝', 5), (40308, '6', '分发拒绝', 6), (40308, '7', '指令录入', 7),
  (40334, '1', '见券付款', 1), (40334, '2', '见款付券', 2), (40334, '3', '券款对付', 3), (40334, '4', '纯券过户', 4),
  (60147, '0', '当日', 0), (60147, '1', '有效期内', 1);

-- chenjie asks a remark for a dispense and is warned of risk hits and of instructions on the
-- same securities; a success is confirmed.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (5, 'Instruction_Dispense', 'ManualDispenseRemark', '1'),
  (5, 'Instruction_Dispense', 'HintRisk', '1'),
  (5, 'Instruction_Dispense', 'HintSameDirection', '1'),
  (5, 'Instruction_Dispense', 'HintReverseDirection', '1'),
  (5, 'Instruction_Dispense', 'DispenseHint', '1');
-- Fair dispense leaves no stock type out; the automatic pass takes every business class.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60011, '!', '公平分发排除的证券类别'),
  (10402, '', '首次版本不自动分发的业务分类'),
  (10403, '', '修改版本不自动分发的业务分类'),
  (10417, '0', '禁止启用自动交易');

-- 951001 buys China Merchants Bank for lina's fund 3, beside 950001's buy of it for fund 1;
-- it hit a risk rule today.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, l_batch_serial_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_limit_operator, c_cancel_dispense_status, l_dispense_operator,
  l_dispense_date, l_dispense_time, vc_dispense_refuse_reason) VALUES
  (951001, 1, 3, 311, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '招商银行配置',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, 0, 93008, '1', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, '1', '1', 0, '0', 0, 0, 0, '');
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_begin_date, l_end_date, c_invest_type) VALUES
  (951001, 1, 3, 311, 31, '600036SS', '1', '1', '1', 2000, 33.60, 67200, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   20991231, '1');
INSERT OR IGNORE INTO tratiolog (l_serial_no, l_date, l_time, l_fund_id, vc_inter_code, en_value, en_setvalue,
  l_daily_instruction_no, l_index_daily_modify, l_entrust_serial_no, l_risk_serial_no, c_risk_type, c_warn_operation)
  SELECT 99501, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, 3, '600036SS', 67200, 50000, 951001, 1,
    0, l_serial_no, c_risk_type, '1' FROM triskcontrol ORDER BY l_serial_no LIMIT 1;

-- A bank inquiry of fund 3 that waits for its trader.
INSERT OR IGNORE INTO tbankinquire (l_inquire_id, l_modify_index, l_date, l_fund_id, l_basecombi_id, vc_inter_code,
  c_entrust_direction, c_inquire_status, c_dispense_status, l_execute_operator, l_operator_no, c_approve_status,
  l_valid_date, c_busin_class) VALUES
  (951101, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 311, '101788SZ', '3', '1', '1', 3, 0, '2',
   20991231, '3');

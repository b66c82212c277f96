-- The demo desk's rows of the tables in backoffice/schema/0800_instructions.sql.

-- Groups of the four types; wangfang and chenjie approve flow steps up to 1,000,000 yuan,
-- chenjie alone above it (class "3", buys and sells of any account).
INSERT OR IGNORE INTO tworkgroup (l_workgroup_id, vc_workgroup_name, c_workgroup_type, l_fund_id, l_asset_id,
  l_basecombi_id, l_company_no) VALUES
  (1, '流程审批组', '3', -1, -1, -1, 1), (2, '投资小组', '1', -1, -1, -1, 1), (3, '风控审批组', '2', 1, -1, -1, 1),
  (4, '询价查询组', '4', 1, -1, -1, 1), (5, '大额审批组', '3', -1, -1, -1, 1);
UPDATE tarnsequence SET l_value = 5 WHERE vc_name = 'seqworkgroupno' AND l_value < 5;

INSERT OR IGNORE INTO topworkgroup (l_workgroup_id, l_operator_no, l_begin_date, l_end_date, vc_rights) VALUES
  (1, 4, 0, 0, '12'), (1, 5, 0, 0, '12'), (2, 2, 0, 0, '1234'), (3, 4, 0, 0, '1'), (5, 5, 0, 0, '12');

INSERT OR IGNORE INTO tinstructionapproveflow (l_approve_flow_id, c_busin_class, l_fund_id, vc_approve_flow_name,
  l_order, l_approve_workgroup, l_workgroup_id, vc_entrust_directions, c_status, c_flow_approve_type, c_control_type,
  c_control_direction, en_approve_lower, en_approve_upper, l_company_no) VALUES
  (1, '3', -1, '指令审批', 1, 1, -1, '12', '1', '2', '1', '1', 0, 1000000, 1),
  (2, '3', -1, '大额审批', 2, 5, -1, '12', '1', '2', '1', '1', 1000000, 9999999991000, 1);
UPDATE tarnsequence SET l_value = 2 WHERE vc_name = 'seqinvapproveno' AND l_value < 2;

-- "交易所指令" under "指令管理": the manager and the administrator hold all four entry tabs.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5500', '指令管理', '-', '1', '', '', '', '', '', 'menu1000', '0', '指令管理', '0', '0', 5),
  ('5501', '交易所指令', '5500', '1', 'querydesk.dll', 'ExchangeInstruction', '', '', '', 'menu1001', '0', '交易所指令',
   '0', '0', 1);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('5501', '1', '单账户指令'), ('5501', '2', '多账户指令'), ('5501', '3', '产品个股指令'), ('5501', '4', '组合指令');

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5500', ''), (1, '5501', '1234'), (5, '5500', ''), (5, '5501', '1234');

-- The target types of an instruction.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40313, '1', '指令数量', 1), (40313, '2', '指令金额', 2), (40313, '3', '持仓比例', 3), (40313, '4', '净值比例', 4),
  (40313, '6', '单元净值比例', 6), (40313, '8', '可用标准券比例', 8), (40313, 'b', '账户净值比例', 11);

-- Sells default to the sellable amount (60082), the operator may receive his own
-- instructions (70012).
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60082, '1', '卖出指令数量默认可卖数量'),
  (70012, '0', '指令下达人不能作为交易员');

-- The multi-account form asks the instruction-side available cash only when 60030 is on and
-- before the time of 60031 (hhmmss).
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60030, '0', '指令可用资金查询'),
  (60031, '140000', '指令可用资金查询截止时间');

-- The issuing engine: the day-end flow (not running), its check, the automatic approval after
-- an issue, risk judged on instructions that begin later, daily instructions within the
-- business date, conversions' received rows in the own combination.
INSERT OR IGNORE INTO tflow (l_flow_id, vc_flow_name, c_deal_flag) VALUES (25, '日终流程', '0');
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60401, '1', '日终流程期间禁止下达指令'),
  (60115, '1', '指令下达后自动审批'),
  (60102, '1', '开始日期大于业务日期的指令进行风控'),
  (60712, '0', '当日指令开始日期可以大于业务日期'),
  (60535, '0', '转股证券记入转入组合');

-- Instructions dispensed to zhangwei for the trade window's instruction page: one line, three
-- lines over two securities (partly entrusted and dealt), a Hong Kong line, a net-price bond,
-- and a finished one the default filter leaves out.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, l_batch_serial_no, c_dispense_status, c_approve_status) VALUES
  (910001, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '建仓招商银行',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90100, 2, 91001, '2', '2'),
  (910002, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '金融板块调仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90200, 2, 91002, '2', '2'),
  (910003, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '港股配置',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90300, 2, 91003, '2', '2'),
  (910004, 1, 1, 121, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '国债增持',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90400, 2, 91004, '2', '2'),
  (910005, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '减持中国石化',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 90500, 2, 91005, '2', '2');

-- Issued when recorded: the desks show these as the issue's day and time.
UPDATE tinstruction SET l_direct_date = l_date, l_direct_time = l_time
 WHERE l_daily_instruction_no BETWEEN 910001 AND 910005 AND l_index_daily_modify = 1 AND l_direct_date = 0;

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, en_interest) VALUES
  (910001, 1, 1, 111, 11, '600036SS', '1', '1', '1', 10000, 33.60, 336000, 0, 0, 0, 0, 0, 0, '1', '1', 0),
  (910002, 1, 1, 111, 11, '600000SS', '1', '1', '1', 5000, 7.85, 39250, 2000, 15700, 1000, 7850, 0, 0, '2', '2', 0),
  (910002, 1, 1, 121, 12, '600000SS', '1', '1', '1', 3000, 7.85, 23550, 0, 0, 0, 0, 0, 0, '1', '1', 0),
  (910002, 1, 1, 111, 11, '600030SS', '1', '1', '1', 2000, 21.45, 42900, 0, 0, 0, 0, 0, 0, '1', '1', 0),
  (910003, 1, 1, 111, 11, 'HK00700', 'H', '1', '1', 1000, 368.40, 368400, 0, 0, 0, 0, 0, 0, '1', '1', 0),
  (910004, 1, 1, 121, 12, '101788SZ', '2', '3', '1', 100, 99.20, 9920, 0, 0, 0, 0, 0, 0, '1', '1', 2.5),
  (910005, 1, 1, 111, 11, '600028SS', '1', '2', '1', 1000, 6.12, 6120, 0, 0, 0, 0, 1000, 1000, '3', '3', 0);

-- Open instructions of the multi-account desk's accounts in 600000: a buy still valid (1), a sell
-- paused (4) with part of it dealt, and a cancelled buy (3) that no longer counts.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_status, l_direct_operator, l_begin_date, l_end_date, l_date, l_operator_no) VALUES
  (880001, 1, 4, 411, '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5),
  (880002, 1, 4, 421, '4', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5),
  (880003, 1, 5, 511, '3', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5);

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_asset_id,
  l_basecombi_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, l_today_deal_amount,
  l_total_deal_amount) VALUES
  (880001, 1, 4, 41, 411, '600000SS', '1', '1', 5000, 7.85, 0, 0),
  (880002, 1, 4, 42, 421, '600000SS', '1', '2', 3000, 7.85, 1000, 0),
  (880003, 1, 5, 51, 511, '600000SS', '1', '1', 8000, 7.85, 0, 0);

-- Bonds are counted in pieces; shares are the type whose corporate actions the instruction
-- forms ask about while switch 60101 is on.
UPDATE tstocktype SET vc_amount_unit = '张' WHERE c_stock_type = '2';
UPDATE tstocktype SET c_type_class = 'h' WHERE c_stock_type = '0';

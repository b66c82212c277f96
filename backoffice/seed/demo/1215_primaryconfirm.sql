-- "债券一级市场确认业务" under "交易管理": right "2" the confirmation page, "3" every trader's
-- lines; zhangwei and lina hold "2", the administrator and chenjie "23".
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1634', '债券一级市场确认业务', '1000', '1', 'otcdesk.dll', 'PrimaryConfirmMgnt', '1634', '', '', 'menu1507', '0',
   '债券一级市场确认业务', '0', '0', 10);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1634', '2', '一级市场确认'), ('1634', '3', '全部交易员指令');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (2, '1634', '2'), (3, '1634', '2'), (1, '1634', '23'), (5, '1634', '23');

-- The names the summary shows for the distribution deals' business flags.
INSERT OR IGNORE INTO tbusinflag (l_busin_flag, vc_busin_name, c_status) VALUES
  (40321, '债券分销买入', '1'), (40333, '债券分销卖出', '1');

-- Locks check the cash of class "D" lines, locks are on, and distribution deals are reviewed.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60405, 'D', '锁定指令检查资金可用的业务类别'), (10502, '1', '指令锁定'), (60037, 'D', '需要复核的业务类别'),
  (60030, '0', '取松头寸可用'), (60031, '140000', '松头寸截止时间');
UPDATE tsysparameter SET vc_value = vc_value || 'D' WHERE l_serial_no IN (60405, 60037) AND instr(vc_value, 'D') = 0;
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no = 10502;

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40396, 'D', '银行间债券分销', 18);
-- Underwriting and distribution buys pay, a distribution sale receives: the lock's cash check
-- looks at the paying ones.
UPDATE tentrustdirection SET c_fund_direction = '2' WHERE c_entrust_direction IN ('J', 'K');
UPDATE tentrustdirection SET c_fund_direction = '1' WHERE c_entrust_direction = 'L';

-- zhangwei's distribution lines on 利率债组合 (fund 1, unit 12), dispensed to him today: one
-- open line (kept well inside the unit's cash, which the unit's other desks trade on), one partly dealt (two deals, one traced back, with
-- its reviews waiting, refused and failed), one fully dealt, one modified (version 1 replaced
-- by 2), one cancelled and one he has locked. Columns: number, version, status, deal state,
-- lock, summary, security, direction, amount (pieces), price, fee, dealt amount.
CREATE TEMP TABLE pc_line AS SELECT * FROM (VALUES
  (965001, 1, '1', '1', '0', '国开承销', '260201IB', 'J', 200000, 100.00, 0, 0),
  (965002, 1, '1', '2', '0', '东江分销', '262301IB', 'K', 100000, 100.00, 5000, 30000),
  (965003, 1, '1', '3', '0', '国开分销', '260201IB', 'K', 50000, 100.10, 0, 50000),
  (965004, 1, '2', '1', '0', '江城分销', '262501IB', 'K', 20000, 100.00, 0, 0),
  (965004, 2, '1', '1', '0', '江城分销', '262501IB', 'K', 30000, 100.00, 0, 0),
  (965005, 1, '3', '1', '0', '海湾分销', '262601IB', 'L', 10000, 100.00, 0, 0),
  (965006, 1, '1', '1', '1', '国开分销', '260201IB', 'K', 40000, 100.00, 0, 0));

INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_instruction_no, c_instruction_level, c_branch_deal_status,
  c_lock_flag, l_dispense_operator, l_begin_time, l_end_time)
  SELECT l.column1, l.column2, 1, 121, '1', l.column3, 'D', 5, d.t, d.t, l.column6, d.t, 93000 + l.column1 % 100 * 100,
         2, '2', '2', d.t, 93000 + l.column1 % 100 * 100, l.column4, l.column4, l.column1 - 950000, '1', '0', l.column5, 5,
         90000, 150000
    FROM pc_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t) d;

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no, l_fund_id,
  l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1,
  en_balance, l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, en_total_entrust_balance, en_total_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, l_settle_speed, c_first_settle_type, l_first_settle_date, l_trade_rival_no, en_fee, en_fact_price,
  c_amount_balance_flag)
  SELECT l.column1, l.column2, 1, 1, 121, 12, l.column7, '5', l.column8, '1', l.column9, l.column10,
         l.column9 * l.column10, l.column12, l.column12 * l.column10, l.column12, l.column12 * l.column10, 0, 0, 0, 0,
         l.column4, l.column4, l.column3, d.t, d.t, d.t, '1', 0, '3',
         CAST(strftime('%Y%m%d', 'now', 'localtime', '+3 days') AS INTEGER), 21, l.column11, l.column10, '1'
    FROM pc_line l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t) d;
DROP TABLE pc_line;

-- The deals: two on 965002 (the second traced back), one filling 965003.
INSERT OR IGNORE INTO toutconfirm (l_date, l_confirm_no, l_daily_instruction_no, l_index_daily_modify, l_fund_id,
  l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction, en_balance, en_amount, en_price,
  en_fee, en_fee_ratio, l_rival_id, c_settle_type, l_operator_no, l_confirm_date, l_time, l_deal_date, l_settle_date,
  l_trade_date, c_deal_status, c_status, c_busin_pro_type, c_busin_class, l_busin_flag)
  SELECT d.t, c.column1, c.column2, 1, 1, 121, '1', c.column3, '5', 'K', c.column4 * c.column5, c.column4, c.column5,
         c.column6, 0, 21, '3', 2, d.t, c.column7, d.t, d.t, d.t, '3', c.column8, '2', 'D', 40321
    FROM (VALUES (965201, 965002, '262301IB', 30000, 100.00, 1500, 100500, '1'),
                 (965202, 965002, '262301IB', 10000, 100.00, 500, 101000, '2'),
                 (965203, 965003, '260201IB', 50000, 100.10, 0, 101500, '1')) c,
         (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t) d;

-- The reviews of 965002 made by zhangwei: one waiting, one refused by lina, one passed whose
-- deal failed.
INSERT OR IGNORE INTO tcheckoutconfirm (l_date, l_confirm_no, l_daily_instruction_no, l_index_daily_modify,
  c_busin_class, c_busin_pro_type, c_check_status, l_input_operator, l_fund_id, l_basecombi_id, c_invest_type,
  vc_inter_code, c_entrust_direction, c_market_no, en_balance, en_amount, en_price, en_fee, en_fee_ratio,
  c_fee_deal_type, l_rival_id, c_settle_type, l_settle_date, vc_remark, l_check_operator, l_check_date)
  SELECT d.t, c.column1, 965002, 1, 'D', '1', c.column2, 2, 1, 121, '1', '262301IB', 'K', '5', c.column3 * 100,
         c.column3, 100.00, 0, 0, '3', 21, '3', d.t, '', c.column4, CASE c.column4 WHEN 0 THEN 0 ELSE d.t END
    FROM (VALUES (965101, '1', 20000, 0), (965102, '3', 10000, 3), (965103, '5', 15000, 3)) c,
         (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t) d;

-- 利率债组合 underwrites and distributes as well.
UPDATE tcombi SET vc_entrust_directions = vc_entrust_directions || ',J,K,L'
 WHERE l_combi_id = 121 AND vc_entrust_directions <> '' AND instr(vc_entrust_directions, 'K') = 0;

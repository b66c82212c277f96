-- "指令审批" under "指令管理" (bankdesk.dll ApproveInstruction): right "7" passes, "8" refuses;
-- the administrator, wangfang and chenjie hold both.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1504', '指令审批', '5400', '1', 'bankdesk.dll', 'ApproveInstruction', '1504', '', '', 'menu1504', '0', '指令审批',
   '0', '0', 6);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('1504', '7', '审批通过'), ('1504', '8', '审批拒绝');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '1504', '78'), (4, '1504', '78'), (5, '1504', '78'), (4, '5400', '');

-- A refusal asks for its reason, which may stay empty.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10305, '2', '指令审批拒绝时是否录入原因');

-- Approvers see the instructions of accounts 1 and 3 and of their units (right "4").
UPDATE topfundright SET vc_rights = vc_rights || '4'
 WHERE l_operator_no IN (1, 4, 5) AND l_fund_id IN (1, 3) AND c_layer IN ('1', '2') AND instr(vc_rights, '4') = 0;

-- The lines of the same currency are rated at 1 on the business day.
INSERT OR IGNORE INTO TCurrencyRate (l_date, vc_currency_source, vc_currency_target, l_set_no, en_mid_price, l_unit_amount)
  SELECT l_business_date, 'CNY', 'CNY', 0, 1, 1 FROM tfundinfo WHERE l_fund_id = 1;

-- A two-step flow of the exchange instructions: wangfang's risk group first, chenjie's large
-- amount group second. It is kept inactive, so that new instructions do not go through it;
-- only the seeded versions below wait in it.
INSERT OR IGNORE INTO tinstructionapproveflow (l_approve_flow_id, c_busin_class, l_fund_id, vc_approve_flow_name,
  l_order, l_approve_workgroup, l_workgroup_id, vc_entrust_directions, c_status, c_flow_approve_type, c_control_type,
  c_control_direction, en_approve_lower, en_approve_upper, l_company_no) VALUES
  (19101, '3', -1, '指令初审', 1, 3, -1, '12', '2', '2', '1', '1', 0, 9999999991000, 1),
  (19102, '3', -1, '指令复审', 2, 5, -1, '12', '2', '2', '2', '3', 0.01, 0.5, 1);
UPDATE tarnsequence SET l_value = 19102 WHERE vc_name = 'seqinvapproveno' AND l_value < 19102;

-- Versions of zhangwei's exchange instructions (class "3") after the risk trial:
--   191001 account 1, a stock and a bond, waiting at wangfang's step;
--   191002 and 191004 account 3, waiting at wangfang's step;
--   191003 account 1, passed by wangfang, waiting at chenjie's step;
--   191005 modified: version 1 (status "2") and version 2 waiting at wangfang's step;
--   191006 passed by both, 191007 refused by wangfang.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_instruction_no,
  l_index_modify_instruction, l_fund_id, l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class,
  l_direct_operator, l_begin_date, l_end_date, vc_summary, l_date, l_time, l_operator_no, c_dispense_status,
  c_approve_status, c_flow_approve_status, c_risk_approve_status, l_direct_date, l_direct_time, l_modify_date,
  c_entrust_execute_status, c_deal_execute_status, c_target_type, en_target_value, l_approve_operator, l_approve_time,
  vc_approve_refuse_reason, c_papery_approve, vc_external_no)
  SELECT n.no, n.idx, n.no, n.idx, n.fund, n.combi, '1', n.status, '3', 2, d.d, d.d, n.summary, d.d, 93000 + n.idx,
         0, '1', n.approve, n.flow, '2', d.d, 93000, CASE WHEN n.idx > 1 THEN d.d ELSE 0 END, '1', '1', n.target,
         n.value, n.approver, n.atime, n.reason, n.papery, n.ext
    FROM (SELECT l_business_date d FROM tfundinfo WHERE l_fund_id = 1) d,
         (SELECT 191001 no, 1 idx, 1 fund, 121 combi, '1' status, '1' approve, '1' flow, '2' target, 950000.0 value,
                 0 approver, 0 atime, '' reason, '1' papery, 'EXT-191001' ext, '浦发银行建仓及国债配置' summary
          UNION ALL SELECT 191002, 1, 3, 311, '1', '1', '1', '1', 20000, 0, 0, '', '0', '', '安心债券减持浦发银行'
          UNION ALL SELECT 191003, 1, 1, 121, '1', '1', '1', '3', 0.02, 4, 94500, '', '0', '', '固收单元加仓平安银行'
          UNION ALL SELECT 191004, 1, 3, 311, '1', '1', '1', '1', 5000, 0, 0, '', '0', '', '安心债券卖出平安银行'
          UNION ALL SELECT 191005, 1, 1, 121, '2', '1', '1', '1', 30000, 0, 0, '', '0', '', '国债加仓（改前）'
          UNION ALL SELECT 191005, 2, 1, 121, '1', '1', '1', '1', 40000, 0, 0, '', '0', '', '国债加仓'
          UNION ALL SELECT 191006, 1, 1, 121, '1', '3', '3', '1', 10000, 5, 100500, '', '0', '', '固收单元买入浦发银行'
          UNION ALL SELECT 191007, 1, 3, 311, '5', '4', '4', '1', 80000, 4, 101000, '超出单元仓位上限', '0', '',
                           '安心债券买入浦发银行') n;

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type, en_profit_ratio, l_settle_speed,
  c_first_settle_type, c_second_settle_type, l_first_settle_date, l_second_settle_date, c_amount_balance_flag,
  l_stock_serial_no, en_interest, en_fact_price, en_estimate_fee, c_trade_type)
  SELECT s.no, s.idx, s.fund, s.combi, s.asset, s.code, s.market, s.dir, '1', s.amount, s.price, s.amount * s.price,
         0, 0, 0, 0, '1', '1', d.d, d.d, '2', 0, 0, '', '', 0, 0, '1', s.serial, s.interest, s.price, 0, ''
    FROM (SELECT l_business_date d FROM tfundinfo WHERE l_fund_id = 1) d,
         (SELECT 191001 no, 1 idx, 1 fund, 121 combi, 12 asset, '600000SS' code, '1' market, '1' dir, 100000 amount,
                 8.50 price, 0.0 interest, 1 serial
          UNION ALL SELECT 191001, 1, 1, 121, 12, '019703SS', '1', '1', 1000, 100.20, 1.2345, 2
          UNION ALL SELECT 191002, 1, 3, 311, 31, '600000SS', '1', '2', 20000, 8.60, 0, 1
          UNION ALL SELECT 191003, 1, 1, 121, 12, '000001SZ', '2', '1', 30000, 11.20, 0, 1
          UNION ALL SELECT 191004, 1, 3, 311, 31, '000001SZ', '2', '2', 5000, 11.30, 0, 1
          UNION ALL SELECT 191005, 1, 1, 121, 12, '019703SS', '1', '1', 300, 100.10, 1.2345, 1
          UNION ALL SELECT 191005, 2, 1, 121, 12, '019703SS', '1', '1', 400, 100.10, 1.2345, 1
          UNION ALL SELECT 191006, 1, 1, 121, 12, '600000SS', '1', '1', 10000, 8.40, 0, 1
          UNION ALL SELECT 191007, 1, 3, 311, 31, '600000SS', '1', '1', 80000, 8.45, 0, 1) s;

-- The approval lines of every version: one per step, account and direction, on the approval
-- date; step 2 measures the share of the account's net assets.
INSERT OR IGNORE INTO tinstructionapprove (l_serial_no, l_daily_instruction_no, l_index_daily_modify,
  l_approve_flow_id, c_approve_result, l_approve_operator, l_approve_date, l_approve_time, c_approve_type, l_date,
  l_time, l_fund_id, c_entrust_direction, en_real_value, vc_approve_postil, vc_approve_remark, c_control_type,
  c_control_direction, en_approve_lower, en_approve_upper)
  SELECT 1910000 + l.no % 1000 * 10 + l.idx * 4 + l.step, l.no, l.idx, 19100 + l.step, l.result, l.op,
         CASE WHEN l.op > 0 THEN d.d ELSE 0 END, l.atime, '2', d.d, 93000, l.fund, l.dir, l.value, l.postil, l.postil,
         CASE l.step WHEN 1 THEN '1' ELSE '2' END, CASE l.step WHEN 1 THEN '1' ELSE '3' END,
         CASE l.step WHEN 1 THEN 0 ELSE 0.01 END, CASE l.step WHEN 1 THEN 9999999991000 ELSE 0.5 END
    FROM (SELECT l_business_date d FROM tfundinfo WHERE l_fund_id = 1) d,
         (SELECT 191001 no, 1 idx, 1 step, '1' result, 0 op, 0 atime, 1 fund, '1' dir, 950200.0 value, '' postil
          UNION ALL SELECT 191001, 1, 2, '1', 0, 0, 1, '1', 0.000625, ''
          UNION ALL SELECT 191002, 1, 1, '1', 0, 0, 3, '2', 172000, ''
          UNION ALL SELECT 191002, 1, 2, '1', 0, 0, 3, '2', 0.0000748, ''
          UNION ALL SELECT 191003, 1, 1, '3', 4, 94500, 1, '1', 336000, '同意'
          UNION ALL SELECT 191003, 1, 2, '1', 0, 0, 1, '1', 0.000221, ''
          UNION ALL SELECT 191004, 1, 1, '1', 0, 0, 3, '2', 56500, ''
          UNION ALL SELECT 191004, 1, 2, '1', 0, 0, 3, '2', 0.0000246, ''
          UNION ALL SELECT 191005, 1, 1, '1', 0, 0, 1, '1', 30030, ''
          UNION ALL SELECT 191005, 1, 2, '1', 0, 0, 1, '1', 0.0000198, ''
          UNION ALL SELECT 191005, 2, 1, '1', 0, 0, 1, '1', 40040, ''
          UNION ALL SELECT 191005, 2, 2, '1', 0, 0, 1, '1', 0.0000263, ''
          UNION ALL SELECT 191006, 1, 1, '3', 4, 100000, 1, '1', 84000, '同意'
          UNION ALL SELECT 191006, 1, 2, '3', 5, 100500, 1, '1', 0.0000553, '同意'
          UNION ALL SELECT 191007, 1, 1, '4', 4, 101000, 3, '1', 676000, '超出单元仓位上限'
          UNION ALL SELECT 191007, 1, 2, '1', 0, 0, 3, '1', 0.000294, '') l;
UPDATE tarnsequence SET l_value = 1910076 WHERE vc_name = 'seqinstructionapprove' AND l_value < 1910076;

-- The bonds' inner rating on the security lines.
UPDATE tbondproperty SET c_inside_appraise = 'AAA' WHERE vc_inter_code IN ('019703SS', '240001IB');

-- The demo desk's rows for the instruction management desk: chenjie's bulk-trade ("E") and
-- fixed-income ("I") instructions of today with their entrusts, deals, risk hits, approval
-- steps and flow, and one of yesterday in the history tables.

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60514, 'EI', '显示审批状态及结束日期的业务类别');

-- "2" is what an issue leaves that no step had to wait for, "3" one its flow passed.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40309, '0', '无需审批', 0), (40309, '1', '未审批', 1), (40309, '2', '审批通过', 2), (40309, '3', '审批通过', 3),
  (40309, '4', '审批拒绝', 4),
  (40310, '1', '未分发', 1), (40310, '2', '已分发', 2), (40310, '3', '分发拒绝', 3),
  (40311, '1', '有效', 1), (40311, '2', '已修改', 2), (40311, '3', '已撤销', 3), (40311, '4', '暂停', 4),
  (40311, '5', '已完成', 5), (40311, '6', '待审批', 6), (40311, '7', '待确认', 7),
  (40395, '1', '普通指令', 1), (40395, '2', '组合指令', 2), (40395, '3', '篮子指令', 3),
  (40397, '1', '指令下达', 1), (40397, '2', '指令修改', 2), (40397, '3', '指令撤销', 3), (40397, '4', '指令审批', 4),
  (40397, '5', '指令分发', 5);

UPDATE tmarketinfo SET vc_country_no = 'HK' WHERE c_market_no = 'H';
-- The lines seeded before carry their instruction's day and end.
UPDATE tinstructionstock SET
  l_date = (SELECT t.l_date FROM tinstruction t WHERE t.l_daily_instruction_no = tinstructionstock.l_daily_instruction_no
            AND t.l_index_daily_modify = tinstructionstock.l_index_daily_modify),
  l_end_date = (SELECT t.l_end_date FROM tinstruction t WHERE t.l_daily_instruction_no = tinstructionstock.l_daily_instruction_no
                AND t.l_index_daily_modify = tinstructionstock.l_index_daily_modify)
  WHERE l_date = 0;

-- 920001 two securities of two markets, partly dealt, with risk hits and approval steps;
-- 920002 fully dealt; 920003 cancelled; 920004 modified (version 2 current); 920005 refused by
-- approval; 920006 a Shanghai and a Hong Kong line; 920101 and 920102 the fixed-income desk's.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_modify_date, l_modify_time, l_cancel_time, vc_modify_reason,
  vc_cancel_reason) VALUES
  (920001, 1, 4, 411, '1', '1', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '银行板块大宗买入',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   91000, '2', '2', 0, 0, 0, '', ''),
  (920002, 1, 4, 411, '1', '1', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '工商银行建仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91500, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   91500, '3', '3', 0, 0, 0, '', ''),
  (920003, 1, 4, 411, '1', '3', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '中信证券试仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 92000, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   92000, '1', '1', 0, 0, 93000, '', '行情变化'),
  (920004, 1, 4, 411, '1', '2', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '招商银行增持',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 92500, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   92500, '2', '2', 0, 0, 0, '', ''),
  (920004, 2, 4, 411, '1', '1', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '招商银行增持',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   92500, '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, 0, '追加数量', ''),
  (920005, 1, 4, 411, '1', '1', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '中信证券加仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 5, '1', '4', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   93500, '1', '1', 0, 0, 0, '', ''),
  (920006, 1, 4, 411, '1', '1', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '沪港两地配置',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   94000, '1', '1', 0, 0, 0, '', ''),
  (920101, 1, 5, 511, '1', '1', 'I', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '可转债配置',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94500, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   94500, '1', '1', 0, 0, 0, '', ''),
  (920102, 1, 5, 511, '1', '3', 'I', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '可转债试仓',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95000, 5, '2', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   95000, '1', '1', 0, 0, 95500, '', '额度调整');

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date,
  c_invest_type) VALUES
  (920001, 1, 4, 411, 41, '600036SS', '1', '1', '1', 10000, 33.60, 336000, 2000, 67200, 2000, 67200, 0, 0, '2', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920001, 1, 4, 411, 41, '000002SZ', '2', '1', '1', 5000, 7.20, 36000, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920002, 1, 4, 411, 41, '601398SS', '1', '1', '1', 2000, 5.95, 11900, 2000, 11900, 2000, 11900, 0, 0, '3', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920003, 1, 4, 411, 41, '600030SS', '1', '1', '1', 1000, 21.45, 21450, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920004, 1, 4, 411, 41, '600036SS', '1', '1', '1', 3000, 33.60, 100800, 1000, 33600, 1000, 33600, 0, 0, '2', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920004, 2, 4, 411, 41, '600036SS', '1', '1', '1', 5000, 33.60, 168000, 1500, 50400, 1500, 50400, 0, 0, '2', '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920005, 1, 4, 411, 41, '600030SS', '1', '1', '1', 3000, 21.45, 64350, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920006, 1, 4, 411, 41, '601398SS', '1', '1', '1', 1000, 5.95, 5950, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920006, 1, 4, 411, 41, 'HK00700', 'H', '1', '1', 100, 368.40, 36840, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920101, 1, 5, 511, 51, '113050SS', '1', '1', '1', 100, 118.30, 11830, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920102, 1, 5, 511, 51, '113050SS', '1', '1', '1', 50, 118.30, 5915, 0, 0, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1');

-- Their entrusts (all finished, so the simulated market leaves them) and deals.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, vc_inter_code,
  c_market_no, vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag) VALUES
  (961, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91200, 961, 961, 5, 4, 41, 411, 920001, 1,
   '600036SS', '1', '600036', '1', '0', 33.60, 2000, 67200, 2000, 67200, '7', '1'),
  (962, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91600, 962, 962, 5, 4, 41, 411, 920002, 1,
   '601398SS', '1', '601398', '1', '0', 5.95, 2000, 11900, 2000, 11900, '7', '1'),
  (963, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 92600, 963, 963, 5, 4, 41, 411, 920004, 1,
   '600036SS', '1', '600036', '1', '0', 33.60, 1000, 33600, 1000, 33600, '7', '1'),
  (964, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100100, 964, 964, 5, 4, 41, 411, 920004, 2,
   '600036SS', '1', '600036', '1', '0', 33.60, 500, 16800, 500, 16800, '7', '1');
INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_daily_instruction_no, l_index_daily_modify, l_entrust_amount) VALUES
  (4961, 4, 411, '600036SS', '1', 2000, 33.60, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91300, 961, 41,
   '1', 5, 920001, 1, 2000),
  (4962, 4, 411, '601398SS', '1', 2000, 5.95, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91700, 962, 41,
   '1', 5, 920002, 1, 2000),
  (4963, 4, 411, '600036SS', '1', 1000, 33.60, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 92700, 963, 41,
   '1', 5, 920004, 1, 1000),
  (4964, 4, 411, '600036SS', '1', 500, 33.60, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100200, 964, 41,
   '1', 5, 920004, 2, 500);

-- 920001's risk hits: one at the issue, one of its entrust.
INSERT OR IGNORE INTO tratiolog (l_serial_no, l_date, l_time, l_fund_id, l_basecombi_id, vc_inter_code, en_value, en_setvalue,
  l_operator_no, l_daily_instruction_no, l_index_daily_modify, l_entrust_serial_no, vc_summary, l_risk_serial_no,
  c_risk_type, c_warn_level, c_warn_operation, l_layer_id, l_fact_layer_id, c_entrust_direction, c_invest_type,
  vc_trigger_remark) VALUES
  (9201, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, 4, 411, '600036SS', 2600000, 2500000, 5, 920001, 1,
   0, '浦发银行持仓数量预警', 1, 'A', '1', '1', 4, 4, '1', '1', '实际值2600000触及设置值2500000'),
  (9202, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91200, 4, 411, '600036SS', 2700000, 2500000, 5, 920001, 1,
   961, '浦发银行持仓数量预警', 1, 'A', '1', '1', 4, 4, '1', '1', '实际值2700000触及设置值2500000');

-- 920001's approval: the flow's first step passed by wangfang, an open-ended second step by chenjie.
INSERT OR IGNORE INTO tinstructionapprove (l_serial_no, l_daily_instruction_no, l_index_daily_modify, l_approve_flow_id,
  c_approve_result, l_approve_operator, l_approve_date, l_approve_time, c_approve_type, l_date, l_time, l_fund_id,
  c_entrust_direction, en_real_value, vc_approve_postil) VALUES
  (9201, 920001, 1, 1, '3', 4, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91100, '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, 4, '1', 372000, '同意'),
  (9202, 920001, 1, 2, '3', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91130, '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, 4, '1', 372000, '同意');

-- The flow: issues, 920004's modify, the cancels.
INSERT OR IGNORE INTO tinstructionflow (l_serial_no, l_date, l_time, l_daily_instruction_no, l_index_daily_modify,
  l_instruction_flag, l_transact_operator, l_operator_no, vc_refuse_reason) VALUES
  (9201, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, 920001, 1, 1, 5, 5, ''),
  (9202, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91100, 920001, 1, 4, 4, 5, '同意'),
  (9203, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 92500, 920004, 1, 1, 5, 5, ''),
  (9204, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000, 920004, 2, 2, 5, 5, '追加数量'),
  (9205, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 92000, 920003, 1, 1, 5, 5, ''),
  (9206, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 920003, 1, 3, 5, 5, '行情变化');
UPDATE tarnsequence SET l_value = 9206 WHERE vc_name = 'seqinstructionflow' AND l_value < 9206;

-- Yesterday's bulk-trade instruction, in the history tables.
INSERT OR IGNORE INTO thisinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status) VALUES
  (919001, 1, 4, 411, '1', '1', 'E', 5, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '昨日招商银行买入',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 100000, 5, '2', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 100000, '3', '3');
INSERT OR IGNORE INTO thisinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance, l_total_entrust_amount,
  l_total_deal_amount, c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_amount_balance_flag) VALUES
  (919001, 1, 4, 411, 41, '600036SS', '1', '1', '1', 1000, 33.50, 33500, 1000, 33500, 1000, 33500, 0, 0, '3', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '0');
INSERT OR IGNORE INTO thisinstructionflow (l_serial_no, l_date, l_time, l_daily_instruction_no, l_index_daily_modify,
  l_instruction_flag, l_transact_operator, l_operator_no, vc_refuse_reason) VALUES
  (9101, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 100000, 919001, 1, 1, 5, 5, '');
INSERT OR IGNORE INTO thisinstructionapprove (l_serial_no, l_daily_instruction_no, l_index_daily_modify,
  l_approve_flow_id, c_approve_result, l_approve_operator, l_approve_date, l_approve_time, c_approve_type, l_date,
  l_time, l_fund_id, c_entrust_direction, en_real_value, vc_approve_postil) VALUES
  (9101, 919001, 1, 1, '3', 4, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 100100, '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 100000, 4, '1', 33500, '同意');
INSERT OR IGNORE INTO thisstockinfo (l_date, vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), s.vc_inter_code, s.vc_report_code,
         s.vc_stock_name, s.c_market_no, s.c_stock_type FROM tstockinfo s;

-- The exchange window's desk (class "1", neither approved nor dispensed, so no other desk lists
-- them): 920201 chenjie issued for wangfang (listed, only wangfang may cancel it), 920202
-- wangfang's own (not listed for chenjie), 920203 modified once by chenjie (version 1 kept as
-- "2"), 920204 chenjie's own to cancel. They sell what the unit does not hold, so
-- neither its cash nor another security's holding is held back for them.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_direct_instead_operator, l_begin_date,
  l_end_date, vc_summary, l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date,
  l_direct_time, c_entrust_execute_status, c_deal_execute_status, l_modify_date, l_modify_time, vc_modify_reason) VALUES
  (920201, 1, 1, 111, '1', '1', '1', 4, 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231,
   '代王芳下达', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95100, 0, '1', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95100, '1', '1', 0, 0, ''),
  (920202, 1, 1, 111, '1', '1', '1', 4, 0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231,
   '王芳自行下达', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95200, 0, '1', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95200, '1', '1', 0, 0, ''),
  (920203, 1, 1, 111, '1', '2', '1', 5, 0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231,
   '长江电力减持', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95300, 0, '1', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95300, '1', '1', 0, 0, ''),
  (920203, 2, 1, 111, '1', '1', '1', 5, 0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231,
   '长江电力减持', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95400, 0, '1', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95300, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95400, '调低价格'),
  (920204, 1, 1, 111, '1', '1', '1', 5, 0, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231,
   '兴业银行减持', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95500, 0, '1', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95500, '1', '1', 0, 0, '');

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type) VALUES
  (920201, 1, 1, 111, 11, '600585SS', '1', '2', '1', 1000, 24.10, 24100, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920202, 1, 1, 111, 11, '600585SS', '1', '2', '1', 1000, 24.10, 24100, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920203, 1, 1, 111, 11, '600900SS', '1', '2', '1', 2000, 28.80, 57600, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920203, 2, 1, 111, 11, '600900SS', '1', '2', '1', 2000, 28.60, 57200, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1'),
  (920204, 1, 1, 111, 11, '601166SS', '1', '2', '1', 1000, 18.20, 18200, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '1');

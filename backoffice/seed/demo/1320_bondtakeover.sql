-- What chenjie takes over on the bond page of "银行间指令": his own bond buy inquiry with a valid
-- result, one already instructed and one dealt for tomorrow; lina's buy inquiry,
-- which he sees as a fellow member of the inquiry work group. Neither is dispensed, so the
-- dealers' inquiry lists stay as they were.
-- Fields an inquiry fixed stay locked except the counterparty (10118 "4", 10122 "2").
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10118, '4', '询价结果下达指令可修改的要素'),
  (10122, '2', '询价结果下达指令对手方可修改的类型');

INSERT OR IGNORE INTO topworkgroup (l_workgroup_id, l_operator_no, l_begin_date, l_end_date, vc_rights) VALUES
  (4, 5, 0, 0, '1'), (4, 3, 0, 0, '1');

INSERT OR IGNORE INTO tbankinquire (l_inquire_id, l_modify_index, l_date, l_fund_id, l_basecombi_id, vc_inter_code,
  c_entrust_direction, c_busin_class, c_inquire_status, c_dispense_status, c_execute_status, c_approve_status,
  l_execute_operator, l_operator_no, l_direct_operator, l_valid_date, l_inquire_amount, en_price, en_ratio,
  l_settle_speed, vc_other_condition, l_direct_date, l_direct_time)
  SELECT 132001, 1, d, 1, 121, '240205IB', '3', 'T', '1', '1', '2', '0', 0, 0, 5, v, 30000, 100.80, 0.0245, '1',
         '', d, 91000 FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d,
                                   CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 day') AS INTEGER) v)
  UNION ALL
  SELECT 132002, 1, d, 1, 121, '240205IB', '3', 'T', '1', '1', '2', '0', 0, 0, 3, v, 5000, 101.25, 0, '1',
         '', d, 91500 FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d,
                                   CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 day') AS INTEGER) v);

INSERT OR IGNORE INTO tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_trade_date, l_fund_id,
  l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, en_profit_ratio, l_amount, en_balance, l_rival_no,
  l_liquidate_speed, c_first_settle_type, l_first_settle_date, c_status, vc_summary, c_price_control_type,
  l_inquire_operator, l_daily_instruction_no)
  SELECT 132101, 132001, d, d, 1, 121, '240205IB', '3', 100.78, 0.0246, 20000, 2015600, 1, 1, '1', d, '1',
         '陈杰询价首笔', '1', 2, NULL FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d)
  UNION ALL
  SELECT 132102, 132001, d, d, 1, 121, '240205IB', '3', 100.79, 0.0246, 10000, 1007900, 1, 1, '1', d, '1',
         '已下达', '1', 2, 132999 FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d)
  UNION ALL
  SELECT 132103, 132001, d, t, 1, 121, '240205IB', '3', 100.77, 0.0246, 10000, 1007700, 1, 1, '1', t, '1',
         '明日交易', '1', 2, NULL FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d,
                                             CAST(strftime('%Y%m%d', 'now', 'localtime', '+1 day') AS INTEGER) t)
  UNION ALL
  SELECT 132104, 132002, d, d, 1, 121, '240205IB', '3', 100.76, 0.0247, 5000, 506300, 2, 1, '1', d, '1',
         '', '1', 2, NULL FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

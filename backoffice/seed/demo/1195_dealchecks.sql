-- zhangwei's bulk-trade entrusts (class "E") on his lines of 利率债组合: today 964001 partly
-- dealt ("6", launched "H"), 964002 reported ("4", "H"), 964003 done ("7", "J"), 964004
-- withdrawn ("9", "H"), 964005 reported through the electronic interface ("4", "J": "I" is the
-- listed-fund desk's);
-- 964009 of twelve days ago, done, in the history table. The open ones are at the market price, so
-- they hold none of the unit's cash.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, vc_inter_code,
  c_market_no, vc_report_code, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, c_invest_type,
  en_entrust_price, l_entrust_amount, en_entrust_balance, l_deal_amount, en_deal_balance, EN_BUSIN_BALANCE,
  c_entrust_status, c_launch_flag, c_busin_class, vc_seat_id, vc_rival_seat, vc_engaged_no)
  SELECT e.column1, d, e.column2, e.column1, 964, 2, 1, 12, 121, e.column3, 1, e.column4, e.column5, e.column6,
         CASE e.column5 WHEN '1' THEN 'B880100001' ELSE '0880100001' END, '23560', e.column7, '1', '1', e.column8,
         e.column9, e.column9 * e.column8, e.column10, e.column10 * coalesce(nullif(e.column8, 0), 10.85),
         e.column10 * coalesce(nullif(e.column8, 0), 10.85), e.column11,
         e.column12, 'E', '23560', e.column13, e.column14
    FROM (VALUES
      (964001, 100500, 930003, '000001SZ', '2', '000001', '1', 0.0, 60000, 40000, '6', 'H', '236701', 'YD0003'),
      (964002, 101000, 930003, '000001SZ', '2', '000001', '1', 0.0, 40000, 0, '4', 'H', '236701', 'YD0003'),
      (964003, 101500, 930004, '600036SS', '1', '600036', '2', 33.6000, 30000, 30000, '7', 'J', '23563', 'YD0004'),
      (964004, 102000, 930005, '000001SZ', '2', '000001', '2', 10.9000, 80000, 0, '9', 'H', '236702', 'YD0005'),
      (964005, 102500, 930001, '600036SS', '1', '600036', '1', 0.0, 50000, 0, '4', 'J', '23561', 'YD0001')) e,
    (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
UPDATE tentrusts SET l_cancel_amount = l_entrust_amount WHERE l_entrust_serial_no = 964004;

INSERT OR IGNORE INTO thisentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, vc_inter_code,
  c_market_no, vc_report_code, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, c_invest_type,
  en_entrust_price, l_entrust_amount, en_entrust_balance, l_deal_amount, en_deal_balance, EN_BUSIN_BALANCE,
  c_entrust_status, c_launch_flag, c_busin_class, vc_seat_id, vc_rival_seat, vc_engaged_no)
  SELECT 964009, y, 101000, 964009, 964, 2, 1, 12, 121, 930009, 1, '600036SS', '1', '600036', 'B880100001', '23560', '1',
         '1', '1', 33.4000, 20000, 668000, 20000, 668000, 668000, '7', 'H', 'E', '23560', '23561', 'YD0009'
    FROM (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-12 day') AS INTEGER) y);

-- zhangwei's fixed-income deals (class "I") of today, confirmed by hand (launch flag "D"):
-- GS0001 on 930103, its settlement's transfer sent (cash status '2'); GS0002 on 930102,
-- waiting; GS0003 on 930101, rolled back.
INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, c_valid, vc_stockholder_id, c_busin_class, vc_deal_no,
  l_report_serial_no, vc_report_seat)
  SELECT r.column1, 1, 121, '019703SS', r.column2, r.column3, r.column4, d, r.column5, 0, 12, 'D', 2, r.column6, 1,
         r.column3, r.column7, 'B880100001', 'I', r.column8, 0, '23560'
    FROM (VALUES
      (4101, '3', 2000, 100.4800, 103000, 930103, '1', 'GS0001'),
      (4102, '4', 1000, 100.6000, 103500, 930102, '1', 'GS0002'),
      (4103, '3', 500, 100.5200, 104000, 930101, '2', 'GS0003')) r,
    (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
INSERT OR IGNORE INTO tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id,
  en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, c_status, c_busin_class,
  c_cash_status)
  SELECT p.column1, d, p.column2, 0, 1, 121, p.column3, p.column4, p.column5, '1', d, '1', 'I', p.column6
    FROM (VALUES
      (964201, '4101', 200960.00, '2', '3', '2'),
      (964202, '4102', 100600.00, '1', '4', '1')) p,
    (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

-- Two more fixed-income lines of his, dealt in full, whose confirmations wait for review
-- (lina reviews them): 964301 and 964302 on 964151, 964303 passed on 964152.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_begin_time, l_end_time, c_instruction_level, c_target_type,
  en_target_value, l_trade_rival_no, c_lock_flag)
  SELECT l.column1, 1, 1, 121, '1', l.column2, 'I', 1, d, d, '固收待复核', d, 91000, 2, '2', '2', d, 91000, '3', '3',
         93000, 150000, '1', '1', l.column3, 0, '0'
    FROM (VALUES (964151, '1', 2000), (964152, '4', 2000)) l,
    (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, c_amount_balance_flag, l_settle_speed, vc_engaged_no, vc_rival_seat)
  SELECT l.column1, 1, 1, 121, 12, '019703SS', '1', '3', '1', 2000, 100.5200, 201040, 2000, 201040, 2000, 201040, '3',
         '3', l.column2, d, d, d, '1', '0', 1, '', ''
    FROM (VALUES (964151, '1'), (964152, '4')) l, (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);

INSERT OR IGNORE INTO tcheckoutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_fund_id, l_basecombi_id,
  c_invest_type, vc_inter_code, c_market_no, c_entrust_direction, en_balance, en_amount, en_price, l_input_operator,
  l_check_operator, c_check_status, vc_remark, l_daily_instruction_no, l_index_daily_modify, c_busin_class, l_rival_id,
  l_check_date, vc_stockholder_id, vc_seat_id, vc_deal_no, vc_report_seat, l_settle_speed)
  SELECT d, c.column1, 0, 1, 121, '1', '019703SS', '1', '3', c.column2 * 100.52, c.column2, 100.5200, 2, c.column3,
         c.column4, '', c.column5, 1, 'I', 0, c.column6, 'B880100001', '23560', c.column7, '23560', 1
    FROM (VALUES
      (964301, 1500, 0, '1', 964151, 0, 'GS0011'),
      (964302, 500, 0, '1', 964151, 0, 'GS0012'),
      (964303, 2000, 3, '2', 964152, 1, 'GS0013')) c,
    (SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d);
UPDATE tcheckoutconfirm SET l_check_date = l_date WHERE l_confirm_no = 964303;

-- The entrust statuses the check page names.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40102, '1', '未报', 1), (40102, '2', '待报', 2), (40102, '3', '正报', 3), (40102, '4', '已报', 4),
  (40102, '5', '废单', 5), (40102, '6', '部成', 6), (40102, '7', '已成', 7), (40102, '8', '部撤', 8),
  (40102, '9', '已撤', 9), (40102, 'a', '待撤', 10);

-- Conditional orders of the demo desk: the entry form may store them (70030); instruction
-- 910001 (an equity type with entrust class "3") is open for them, the bond one 910004 is not;
-- two orders of zhangwei: a free one modified once and one made from instruction 910001.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (70030, '1', '允许下达埋单');

INSERT OR IGNORE INTO tadvententrust (l_date, l_time, l_advent_no, l_advent_modify, l_daily_instruction_no,
  l_index_daily_modify, l_begin_date, l_end_date, l_begin_time, l_end_time, l_fund_id, l_asset_id, l_operator_no,
  vc_stockholder_id, vc_trade_seat, c_market_no, vc_report_code, c_advent_type, c_entrust_direction, l_advent_amount,
  c_trigger_mode, c_price_control, c_trigger_status, l_trigger_time, en_trigger_price, c_price_mode, en_price_per_time,
  en_low_price, en_high_price, en_price_step, c_amount_mode, l_amount_per_time, l_max_amount, l_min_amount,
  l_amount_step, c_time_interval_mode, vc_time_interval, c_withdrawn_mode, l_withdrawn_time, c_status,
  l_company_no) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 11, 0, 0, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   93000, 150000, 1, 11, 2, 'B880100001', '23560', '1', '600000', '2', '2', 2000, '5', '1', '0', 0, 7.50, '0', 7.45,
   0, 0, 0, '0', 1000, 0, 0, 0, '1', '30', '1', 10, '5', 1),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93500, 11, 1, 0, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   93000, 150000, 1, 11, 2, 'B880100001', '23560', '1', '600000', '2', '2', 3000, '5', '1', '0', 0, 7.40, '0', 7.35,
   0, 0, 0, '0', 1000, 0, 0, 0, '1', '30', '1', 10, '1', 1),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94000, 12, 0, 910001, 1,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   93000, 150000, 1, 11, 2, 'B880100001', '23560', '1', '600036', '3', '1', 2000, '6', '1', '0', 0, 34.00, '1', 0,
   33.80, 34.20, 0.05, '1', 0, 1000, 500, 500, '2', '60,20', '1', 10, '1', 1);

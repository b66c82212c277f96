-- What lina pauses, activates, cancels and launches from the pre-entrust monitor beside the
-- rows of 1234: 49 a manual one whose margin is beyond her unit's cash, 50 a paused batch of
-- three orders (12350) that has placed none yet.
INSERT OR IGNORE INTO tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, c_invest_type,
  vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_mode, en_entrust_price,
  en_offset_price, l_entrust_amount, l_batch_serial_no, l_operator_no, c_launch_flag, c_trigger_type, l_trigger_num,
  c_trigger_mode, en_trigger_value, vc_entrust_serials, l_begin_time, l_end_time, c_entrust_type, c_status,
  c_close_type, en_begin_price, en_step_price, l_begin_amount, l_step_amount, l_total_times, vc_batch_info) VALUES
  (49, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2703ZJ', '7', 'F880100003',
   '0018', 'V', '1', 3920.0, 0, 600, 12349, 3, 'K', '', 0, '', 0, '0', 0, 0, '5', '1', '0', 0, 0, 0, 0, 0, ''),
  (50, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'a', 'IF2703ZJ', '7', 'F880100003',
   '0018', 'X', '1', 3930.0, 0, 3, 12350, 3, 'K', '', 0, '', 10, '', 0, 0, '2', '4', '0', 3930.0, 0.2, 1, 0, 3,
   '起始价/增幅：3,930.00/0.20  起始量/增幅：1/0  共：3笔');

INSERT OR IGNORE INTO tfuturepreentrustrun (l_serial_no, l_accept_date, l_accept_time, l_span_time, c_price_type,
  l_use_times, c_running, l_next_time) VALUES
  (50, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000, 10, '2', 0, '0', 34200);

-- The manual ones go through her fund's channel and broker.
UPDATE tfuturepreentrust SET vc_channel_no = 'HN01', vc_broker_no = 'S0102' WHERE l_serial_no IN (47, 49);

-- zhangwei's deals of today beside those of the trade window (flags "1" and "4"): deals of
-- the fair-trading desk ("3") in the growth fund's equity unit, one of them in 600000SS that
-- his trade window dealt too, and of the spread desk ("D") in the value fund's unit, for the
-- deal views of the real-deal store.
INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, en_fee_yj, en_fee_yh, en_fee_gh, en_fee_total) VALUES
  (4041, 1, 111, '600000SS', '2', 500, 7.86, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100105, 10411, 11, '3', 2, 0, 0, 1000, 5.0, 3.93, 0.04, 8.97),
  (4042, 1, 111, '600000SS', '2', 500, 7.87, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100212, 10411, 11, '3', 2, 0, 0, 1000, 5.0, 3.94, 0.04, 8.98),
  (4043, 1, 111, '600036SS', '1', 200, 33.58, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100530, 10412, 11, '3', 2, 0, 0, 200, 5.0, 0.0, 0.07, 5.07),
  (4044, 2, 211, '000001SZ', '1', 1000, 12.08, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101040, 10413, 21, 'D', 2, 0, 0, 2000, 5.0, 0.0, 0.24, 5.24),
  (4045, 2, 211, '000001SZ', '1', 1000, 12.09, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101115, 10413, 21, 'D', 2, 0, 0, 2000, 5.0, 0.0, 0.24, 5.24);

-- The cash fund 1's TA subscriptions (192404, 192405) keep frozen until their settlement day, and
-- fund 2's that a deferral of fund 1 leaves alone.
INSERT OR IGNORE INTO tcashfrozendetail (l_serial_no, l_fund_id, l_asset_id, l_busin_flag, en_frozen_balance,
  l_cash_expire_date, c_status)
  SELECT 192491, 1, 11, 71902, 300000, l_settle_date, '1' FROM tpendsettle WHERE l_serial_no = 192404 UNION ALL
  SELECT 192492, 1, 11, 71902, 200000, l_settle_date, '1' FROM tpendsettle WHERE l_serial_no = 192405 UNION ALL
  SELECT 192493, 2, 21, 71902, 50000, l_settle_date, '1' FROM tpendsettle WHERE l_serial_no = 192406;

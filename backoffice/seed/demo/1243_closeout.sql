-- The close-out settings of company 1: wangfang and the administrator keep them ("1") and
-- change the traders' rights on the loan units ("2"); the company's default condition and
-- strategy, whose close-out orders wangfang places.
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '9056', '12'), (4, '9056', '12');

INSERT OR IGNORE INTO tmonitorcondition (l_serial_no, l_company_no, l_fund_id, l_asset_id, c_default_flag,
  c_warn_enable, c_send_warnmsg, l_warnmsg_interval, c_stop_enable, c_send_stopmsg, c_freeze_right, c_forced_time,
  l_forced_time, l_forced_time_end, c_freeze_beyond_max, c_limit_oper) VALUES
  (1, 1, -1, -1, '1', '1', '1', 5, '1', '1', '1', '1', 145000, 150000, '0', '0');

INSERT OR IGNORE INTO tstrategytradeing (l_strategy_serialno, l_company_no, l_fund_id, l_asset_id, l_trade_operator,
  vc_permit_market, l_future_kindno, c_buy_price, en_buy_float, c_sale_price, en_sale_float, en_valid_time,
  l_max_amount, c_default_strategy, vc_memo) VALUES
  (1, 1, -1, -1, 4, '3,4,7,9', -1, '2', 5, '2', 5, 5, 0, '1', '');

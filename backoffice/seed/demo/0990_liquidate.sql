-- Day-end liquidation of the demo desk: "清算管理" with the flow (8101) and the check against
-- the broker (8102), right "1" on each, held by admin and chenjie.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('8100', '清算管理', '-', '1', '', '', '', '', '', 'menu8100', '0', '清算管理', '0', '0', 8),
  ('8101', '清算流程', '8100', '1', 'liquidate.dll', 'LiquidateProcess', '8101', '', '', 'menu8101', '0', '清算流程', '0', '0', 1),
  ('8102', '资金持仓核对', '8100', '1', 'liquidate.dll', 'CapitalCheck', '8102', '', '', 'menu8102', '0', '资金持仓核对', '0',
   '0', 2);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('8101', '1', '清算执行'), ('8102', '1', '资金持仓调整');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '8100', ''), (1, '8101', '1'), (1, '8102', '1'),
  (5, '8100', ''), (5, '8101', '1'), (5, '8102', '1');

INSERT OR IGNORE INTO tbroker (vc_broker_no, vc_broker_name) VALUES
  ('S0101', '恒通证券'), ('S0102', '联信证券');

-- Passwords as the back office keeps them: enciphered.
INSERT OR IGNORE INTO tfundbroker (l_fund_id, vc_broker_no, l_securities_branch, vc_capital_account, vc_capital_password,
  vc_op_code, vc_op_password, c_broker_login_type) VALUES
  (1, 'S0101', 1, '10880001', 'E9C41A0B77D2', 'OP01', '5B1F08C3AA60', '1'),
  (2, 'S0101', 1, '10880002', '0D7E93B1C4F2', 'OP01', '5B1F08C3AA60', '1'),
  (3, 'S0101', 1, '10880003', 'A4C0E1D97B35', 'OP01', '5B1F08C3AA60', '1'),
  (4, 'S0102', 2, '20990004', '71B3F0AC2E8D', 'OP02', 'C8E2074D19B6', '2'),
  (5, 'S0102', 2, '20990005', '3FA9D8E0C1B7', 'OP02', 'C8E2074D19B6', '2'),
  (6, 'S0102', 2, '20990006', 'B05E7C2D94A1', 'OP02', 'C8E2074D19B6', '2'),
  (20, 'S0101', 1, '10880020', '6C2F94E0B1D8', 'OP01', '5B1F08C3AA60', '1');

-- One account at each stage: 1 nothing yet (its trade data failed), 20 its trade data received
-- and its liquidation data still to come, 2 data received, 3 data processed, 4 and 5 cleared (5's
-- cash went negative, so its settlement fails), 6 finished.
INSERT OR IGNORE INTO tclearaccountstatus (l_fund_id, l_date, l_liquidate_date, c_tradedata_status, c_liquiddata_status,
  c_assetdata_status, c_datadeal_status, c_clearing_status, c_settle_status, c_initial_status, c_clearasset_status,
  c_tradeasset_status, c_finish_status) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '2', '0', '0', '0', '0', '0', '0', '0', '0', '0'),
  (2, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '1', '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  (3, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '1', '1', '1', '1', '0', '0', '0', '0', '0', '0'),
  (4, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '1', '1', '1', '1', '1', '0', '0', '0', '0', '0'),
  (5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '1', '1', '1', '1', '1', '0', '0', '0', '0', '0'),
  (6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '1', '1', '1', '1', '1', '1', '1', '1', '1', '1'),
  (20, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   '1', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Clearing results against the broker's counter: account 2 differs by 5 with an unbilled fee
-- of 3, account 3 is 1,000 short at the broker, account 4's fee explains its difference,
-- account 5 is overdrawn; positions differ on 600036 (amount) and 600030 (price).
INSERT OR IGNORE INTO tclearassetday (l_date, l_fund_id, vc_currency_no, en_current_balance, en_total_fee_qt) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 'CNY', 170000000.00, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 'HKD', 2000000.00, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 'CNY', 30000000.00, 3.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 'CNY', 80000000.00, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 'CNY', 5000000.00, 12.50),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 'CNY', -2000.00, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 'CNY', 4000000.00, 0);
INSERT OR IGNORE INTO tclearfundasset (l_date, l_fund_id, en_fund_asset, en_total_fee_qt) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 30000000.00, 3.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 5000000.00, 12.50);
INSERT OR IGNORE INTO tbrokercash (l_date, l_fund_id, vc_currency_no, en_current_cash) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 'CNY', 170000000.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 'HKD', 2000000.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 'CNY', 30000005.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 'CNY', 79999000.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 'CNY', 5000012.50),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 'CNY', -2000.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 'CNY', 4000000.00);
INSERT OR IGNORE INTO tclearstock (l_date, l_fund_id, vc_inter_code, l_current_amount, en_last_price) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, '600000SS', 2000000, 7.60),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, '600036SS', 500000, 33.60),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, '600030SS', 300000, 21.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, '600028SS', 400000, 6.25);
INSERT OR IGNORE INTO tbrokerstock (l_date, l_fund_id, vc_inter_code, vc_stockholder_id, vc_bind_seat, l_current_amount,
  l_enable_amount, en_last_price) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, '600000SS', 'B880100001', '23560', 2000000, 2000000, 7.60),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, '600036SS', 'B880100001', '23560', 500200, 500200, 33.60),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, '600030SS', 'B880100002', '23560', 300000, 300000, 21.05),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, '600028SS', 'B880100003', '23560', 400000, 400000, 6.25);

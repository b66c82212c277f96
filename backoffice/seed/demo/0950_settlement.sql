-- The demo desk's rows of the tables in backoffice/schema/0950_settlement.sql: capital
-- accounts of units 11 and 21 at one branch, pending settlements of today's interbank deals
-- in every linkage state and cash direction, and the settlement cash server's books.

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (20310, '7004', '资金联动服务器端口'), (20311, '127.0.0.1', '资金联动服务器地址'),
  (20312, '10', '资金联动连接超时(秒)');

INSERT OR IGNORE INTO tbusinflag (l_busin_flag, vc_busin_name, c_status) VALUES
  (41000, '银行间现券买卖', '1'), (41201, '银行间质押式回购融资', '1'), (41210, '银行间质押式回购到期', '1');

INSERT OR IGNORE INTO tsecuritiesbranch (l_serial_no, vc_branch_code, vc_branch_name) VALUES
  (1, '3101', '上海陆家嘴营业部');

-- The capital passwords (ar11-demo, ar21-demo) enciphered with key mode 4.
UPDATE tasset SET l_securities_branch = 1, vc_capital_account = '310011000101',
  vc_capital_password = '134FF694513F432324C6C97FA40DC92F' WHERE l_asset_id = 11;
UPDATE tasset SET l_securities_branch = 1, vc_capital_account = '310021000101',
  vc_capital_password = '9C5C6F4DDF7E563264BDA34BA8FA93EF' WHERE l_asset_id = 21;

-- Deals IB0001 to IB0008 of business class '4'; today's trade date.
INSERT OR IGNORE INTO tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id,
  vc_currency_no, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, c_enable_change_point,
  l_cash_enable_change_date, c_gx_cash_linked_status, l_trade_date, c_status, c_busin_class, l_relate_no) VALUES
  (7001, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0001', 41201, 1, 111, 'CNY', 1000000, '2', '5', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0),
  (7002, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0002', 41210, 2, 211, 'CNY', 500000, '1', '6', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0),
  (7003, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0003', 41201, 1, 111, 'CNY', 0, '0', '5', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0),
  (7004, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0004', 41000, 1, 111, 'CNY', 200000, '2', '1', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0),
  (7005, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0005', 41201, 1, 111, 'CNY', 300000, '2', '5', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0),
  (7006, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0006', 41201, 1, 111, 'CNY', 400000, '2', '5', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0),
  (7007, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0006', 41210, 1, 111, 'CNY', 400000, '1', '6', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '2', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0),
  (7008, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'IB0008', 41201, 1, 111, 'CNY', 100000, '2', '5', '5', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '0', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '4', 0);

-- The settlement cash server's accounts: capital passwords ar11-demo / ar21-demo, trading
-- passwords ar11-trade / ar21-trade; 5,000,000 CNY each.
INSERT OR IGNORE INTO bo_ar_account (vc_fund_account, vc_branch_no, vc_password_hash, vc_trade_password_hash) VALUES
  ('310011000101', '3101', 'pbkdf2-sha256$4096$3aae47b9812060a9f6c5fc209c44f162$54c4a6f3736029dbcf7a398c93fc469caf2ee0621aadaa7244cd067a1f3ed7fd',
   'pbkdf2-sha256$4096$35b3b2f8623cb7ca31dbeedca097a900$a74bdd22aabe033a25697cdbfa8f7ab675c91d713fab856a19bb86c1fbb44bb8'),
  ('310021000101', '3101', 'pbkdf2-sha256$4096$0997a1dfdfee623ce4faad816fda1dde$660a9de00314b8c8ace461d430464d4137dc62984f2e3caf008ed2d3c506e7a0',
   'pbkdf2-sha256$4096$c12746bce16886a5d93d66871c4c276e$787c3e7583d13413d0f45d51b82701b9f8c9362bfc2dcf8d3d34313dbff8a395');
INSERT OR IGNORE INTO bo_ar_cash (vc_fund_account, vc_currency_type, en_balance, en_frozen) VALUES
  ('310011000101', '0', 5000000, 0), ('310011000101', '1', 0, 0), ('310011000101', '2', 0, 0),
  ('310021000101', '0', 5000000, 500000), ('310021000101', '1', 0, 0), ('310021000101', '2', 0, 0);

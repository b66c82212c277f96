-- Cash-transfer commands on the demo desk: purpose templates of the fixed-income, bulk-trade,
-- open-fund and deposit classes, the funds' own bank accounts, the custodian contacts and the
-- settlements of the fixed-income deals and of open-fund deal 1071102 (the deposit term units,
-- dictionary 60137, come with the inquiry seed).
INSERT OR IGNORE INTO tcashpurpose (l_serial_no, l_busin_flag, c_busin_class, c_entrust_direction, vc_inter_code, c_dvp, vc_purpose) VALUES
  (1, 0, 'I', '!', '!', '!', '#FUNDNAME #businclass #StockName #ENTRUSTDIR #AMOUNT'),
  (2, 0, 'E', '!', '!', '!', '#FUNDNAME 大宗交易 #STOCKNAME #ENTRUSTDIR #AMOUNT'),
  (3, 0, 'A', '!', '!', '!', '#FUNDNAME 开放式基金 #STOCKNAME #ENTRUSTDIR #AMOUNT'),
  (4, 0, 'B', '!', '!', '!', '#FUNDNAME #DEPOSITRATE% #LIMITTIME 存款 #AMOUNT');

INSERT OR IGNORE INTO tselfbankaccount (l_serial_no, vc_account_name, vc_bank_name, vc_account, vc_used_fund_ids, vc_used_asset_ids,
  c_dvp, c_status, c_account_type, vc_bank_no, vc_intrabank_no, vc_pay_no, vc_bank_linkman, vc_bank_phone, vc_bank_fax, vc_fund_ids,
  vc_asset_ids) VALUES
  (122801, '稳健增长基金托管户', '东江银行上海分行', '31001228010001', '1', '11,12', '0', '1', '1', '102', '102290012280',
   'P1228', '周敏', '021-61228001', '021-61228002', '1', '11,12'),
  (122802, '价值精选基金托管户', '东江银行上海分行', '31001228020001', '2', '21', '0', '1', '1', '102', '102290012281',
   'P1229', '周敏', '021-61228001', '021-61228002', '2', '21');

UPDATE tasset SET c_trust = '1', vc_bank_linkman = '周敏', vc_bank_phone = '021-61228001', vc_bank_fax = '021-61228002'
  WHERE l_asset_id IN (11, 12);
UPDATE tfundinfo SET vc_bank_linkman = '周敏', vc_bank_phone = '021-61228001', vc_bank_fax = '021-61228002'
  WHERE l_fund_id IN (1, 2);
UPDATE ttraderival SET vc_bank_account = '10000000002' WHERE l_rival_id = 2 AND coalesce(vc_bank_account, '') = '';

-- The fixed-income deals' settlements with what their commands carry (4102's waits, '1').
UPDATE tpendsettle SET l_trade_rival_no = 1, vc_inter_code = '019703SS', vc_stockholder_id = 'B880100001',
  c_stock_type = '2', l_settle_date = l_date, l_settle_amount = CASE vc_original_no WHEN '4101' THEN 2000 ELSE 1000 END,
  en_price = CASE vc_original_no WHEN '4101' THEN 100.48 ELSE 100.6 END, en_net_balance = en_settle_balance,
  en_full_balance = en_settle_balance, c_settle_type = '1', c_clear_speed = '0'
  WHERE l_serial_no IN (964201, 964202);

-- Deal 1071102 (the open-fund subscription of 1071002): its two settlements wait for their
-- transfer, the fee's under its own business flag.
INSERT OR IGNORE INTO tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id,
  en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, c_status, c_busin_class,
  c_cash_status, vc_inter_code, l_trade_rival_no, l_settle_amount, en_price, l_settle_date, c_settle_type)
  SELECT s.column1, t.l_confirm_date, '1071102', s.column2, 1, 111, s.column3, '2', 'p', '6', t.l_confirm_date, '1', 'A', '1',
         '270001OF', 4, s.column4, 1, t.l_confirm_date, '1'
    FROM (VALUES (122801, 0, 60000, 60000), (122802, 40998, 60, 0)) s, toutconfirm t
   WHERE t.l_confirm_no = 1071102;

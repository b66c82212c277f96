-- Who the demo's slips pay: the funds' DVP accounts at the bond depository, the custodians'
-- head offices and the payment-system numbers of the custody accounts and of a counterparty's
-- account. The interbank deals' counterparty accounts stand on their deal orders.
UPDATE tbankinfo SET vc_bank_headquarters = CASE l_bank_no WHEN 1 THEN '中国工商银行总行' WHEN 3 THEN '中国银行总行'
  ELSE vc_bank_name || '总行' END;
UPDATE tasset SET vc_pay_no = '102290000011', vc_intrabank_no = '10229' || l_asset_id WHERE l_fund_id IN (1, 2);
UPDATE tfundinfo SET vc_pay_no = '104290000013', vc_intrabank_no = '10429' || l_fund_id WHERE l_fund_id IN (1, 2);
INSERT OR IGNORE INTO tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, c_busin_class,
  vc_sub_type, c_trustee, vc_pay_no, vc_intrabank_no, vc_default_fundids) VALUES
  (1901, '1', '恒远稳健增长混合DVP资金户', '中央国债登记结算有限责任公司', '2000100010001', '2', '2', '1', '900100000001', '', ''),
  (1902, '2', '恒远价值精选股票DVP资金户', '中央国债登记结算有限责任公司', '2000100020001', '2', '2', '1', '900100000001', '', '');
UPDATE tbankaccount SET vc_pay_no = '313290000011' WHERE l_serial_no = 1101;

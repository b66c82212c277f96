-- The settlement desk's deal confirmations: the eight templates (shipped with the build below the
-- program's folder), the DVP bond buy as the bond buy it is (flag 40901, so "打印成交单" offers
-- it), and the deal orders of that buy and of the pledged repo with the repo's two bonds.
INSERT OR IGNORE INTO tinterfacepath (c_interface_type, c_interface_subtype, vc_path) VALUES
  ('8', '8', 'templates/outsettle/银行间债券买卖买入成交单.dotx'),
  ('8', '9', 'templates/outsettle/银行间债券买卖卖出成交单.dotx'),
  ('8', 'h', 'templates/outsettle/银行间买断式逆回购成交单.dotx'),
  ('8', 'j', 'templates/outsettle/银行间信用拆借拆出成交单.dotx'),
  ('8', '6', 'templates/outsettle/银行间质押式回购逆回购成交单.dotx'),
  ('8', 'g', 'templates/outsettle/银行间买断式正回购成交单.dotx'),
  ('8', 'i', 'templates/outsettle/银行间信用拆借拆入成交单.dotx'),
  ('8', '7', 'templates/outsettle/银行间质押式回购正回购成交单.dotx');

INSERT OR IGNORE INTO tbusinflag (l_busin_flag, vc_busin_name, c_status, c_busin_type) VALUES
  (40901, '银行间债券买入', '1', '1'), (40902, '银行间债券卖出', '1', '1');
INSERT OR IGNORE INTO totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class,
  c_judge_available, c_execute_type, c_cahsettle_flag, c_secrsettle_flag, l_settle_flag, l_settle_fail_flag,
  c_settle_process) VALUES
  ('settle_40901_5_2', '', '银行间债券买入交收', 40901, '5', '2', '0', '1', '1', '1', 72402, 0, '3'),
  ('settle_40902_5_2', '', '银行间债券卖出交收', 40902, '5', '2', '0', '1', '1', '1', 72402, 0, '3');
UPDATE tpendsettle SET l_busin_flag = 40901 WHERE l_serial_no = 192401;

INSERT OR IGNORE INTO tbankselforder (vc_deal_no, l_date, vc_original_deal_no, l_fund_id, C_Side, VC_Report_Code, VC_Name,
  VC_Self_Acc_Name, VC_Self_Acc_Bank_Name, VC_Self_Acc_No, VC_Self_Acc_Bank_NO, VC_Self_Bond_Acc_No,
  vc_self_party_full_name, VC_Self_Trader_Name, VC_Self_Party_ID, VC_Self_Trader_Code,
  VC_CounterPty_Acc_Name, VC_CounterPty_Acc_Bank_Name, VC_CounterPty_Acc_No, VC_CounterPty_Acc_Bank_NO,
  VC_CounterPty_Bond_Acc_No, vc_counterpty_party_full_name, VC_CounterPty_Trader_Name, VC_CounterPty_Party_ID,
  VC_CounterPty_Trader_Code, En_accrued_interest_amt, En_Accrued_Interest_total_amt, En_Settle_End_Balance, En_Price,
  en_full_price, EN_Total_Face_Value, En_End_yld, L_First_Settle_Date, L_End_Settle_Date, L_Limit_days, L_Hold_days,
  C_First_Delivery_Type, C_End_Delivery_Type, l_trade_balance, en_settle_balance, vc_self_bond_acc_name,
  vc_self_bond_cust_name, vc_counterpty_bond_acc_name, vc_counterpty_bond_cust_name)
  SELECT b.vc_deal_no, b.l_date, 'CF' || b.l_serial_no, b.l_fund_id, o.column2, b.vc_inter_code, o.column3,
         '恒远稳健收益债券基金', '中国银行上海分行', '955810001', '104290003011', 'A0001000101',
         '恒远基金管理有限公司', '赵敏', '9001', 'T9001',
         '东江银行股份有限公司', '东江银行总行营业部', '6222000100020003', '313290000017', 'A0002000201',
         '东江银行股份有限公司', '刘洋', '-1', 'T0101',
         o.column4, o.column5, o.column6, b.en_deal_price, o.column7, b.l_deal_amount * 100, o.column8,
         b.l_first_settle_date, b.l_second_settle_date, b.l_hg_days, b.l_hg_days, b.c_first_settle_type,
         b.c_second_settle_type, b.en_deal_balance, b.en_deal_balance, '恒远稳健收益债券基金', '恒远基金管理有限公司',
         '东江银行自营', '东江银行股份有限公司'
    FROM tbankrealdeal b
    JOIN (VALUES (192451, 'B', '24附息国债01', 0.51230, 51230.00, 0, 101.76230, 2.1200),
                 (192452, 'R', '24国开05', 0, 0, 2001013.70, 0, 0)) o
      ON o.column1 = b.l_serial_no;
INSERT OR IGNORE INTO tmarginbonds (vc_deal_no, l_date, vc_report_code, vc_name, EN_Rate, EN_Qty)
  SELECT b.vc_deal_no, b.l_date, p.column1, p.column2, p.column3, p.column4 FROM tbankrealdeal b,
    (VALUES ('240205', '24国开05', 0.95, 1500000), ('240001', '24附息国债01', 0.98, 700000)) p
   WHERE b.l_serial_no = 192452;


-- Issuing from the bond window "现券买卖": chenjie confirms each instruction before it goes out;
-- the T+0 cut-off is off (60180 0) and lists no fund; interbank treasuries and a note are held
-- in fund 1's fixed-income unit and fund 3's credit unit, so sells and own-fund mirrors pass.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (5, 'OutMarket', 'SecondConfirm', '1');
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60180, '0', '银行间T+0资金付出指令截止时点'),
  (60179, '', '银行间T+0截止时点控制的账户'),
  (60733, '', '必须通过询价下达指令的业务类别'),
  (60514, '', '银行间指令结束日期控制');
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, c_invest_type, c_position_direction, c_stock_type, c_asset_class, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest, c_position_flag) VALUES
  (10221, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '250003IB', '5', '250003', '1', '1', '2',
   '3', 50000, 50000, 50000, 4975000, 4975000, '1'),
  (10222, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '250003IB', '5', '250003', '1', '1', '2',
   '3', 30000, 30000, 30000, 2985000, 2985000, '1'),
  (10223, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '232301IB', '5', '232301', '1', '1', '2',
   '3', 20000, 20000, 20000, 2007000, 2007000, '1');

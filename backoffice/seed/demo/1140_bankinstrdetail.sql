-- The interbank securities and their bond properties are the day's; each security line of an
-- instruction carries its instruction's business class.
UPDATE tstockinfo SET l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) WHERE c_market_no = '5';
UPDATE tbondproperty SET l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
 WHERE vc_inter_code IN (SELECT vc_inter_code FROM tstockinfo WHERE c_market_no = '5');
UPDATE tinstructionstock SET c_busin_class = coalesce((SELECT i.c_busin_class FROM tinstruction i
  WHERE i.l_daily_instruction_no = tinstructionstock.l_daily_instruction_no
    AND i.l_index_daily_modify = tinstructionstock.l_index_daily_modify), '');
UPDATE thisinstructionstock SET c_busin_class = coalesce((SELECT i.c_busin_class FROM thisinstruction i
  WHERE i.l_daily_instruction_no = thisinstructionstock.l_daily_instruction_no
    AND i.l_index_daily_modify = thisinstructionstock.l_index_daily_modify), '');

-- The interbank bonds' fees by the schedule that sf_fee_detail reads: the settlement fee
-- (fee type "A") of 150 yuan a deal and the trade fee ("B") of 0.001 % of the amount.
INSERT OR IGNORE INTO tfee (l_fee_id, vc_fee_name, c_market_no, c_stock_type, c_entrust_direction, en_fee_ratio, en_min_fee,
  en_max_fee, c_status, c_fee_type, l_fund_id, vc_inter_code, vc_stockholder_id, vc_seat_id, en_face_value_ratio,
  en_balance_ratio) VALUES
  (6911, '银行间结算费', '5', '2', '', 0, 150, 0, '1', 'A', -1, '', 'N.A.', 'N.A.', 0, 0),
  (6912, '银行间交易手续费', '5', '2', '', 0.00001, 0, 0, '1', 'B', -1, '', 'N.A.', 'N.A.', 0, 0);

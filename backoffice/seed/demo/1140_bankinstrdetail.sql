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

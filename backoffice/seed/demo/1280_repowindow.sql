-- The pledged-repo window "质押式回购": the 28-day repo code beside those of 1, 7 and 14 days,
-- the parameters it reads, pledge ratios of two treasuries, and a second treasury held by
-- 稳健增长-固收单元 at the custodian of 24附息国债01 (24国开05 sits at the other one).
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, l_buy_unit,
  vc_currency_no, en_pre_close_price, l_repo_days, l_date) VALUES
  ('R028IB', 'R028', 'R028', '5', '3', 'R028', 1, 2.05, 100, 20060508, '1', '3', 1, 1, 'CNY', 2.00, 28,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));
INSERT OR IGNORE INTO thgratio (vc_inter_code, l_begin_date, en_ratio, l_ratio, c_parameter_type) VALUES
  ('R028IB', 20060508, 0, 28, '1'), ('240001IB', 20060508, 0, 95, '4'), ('259901IB', 20060508, 0, 98, '4');

-- 10105 new repo codes from the window; 60720 settlement-type pairing; 60538 the overnight
-- reload; 20803 which account fields the pledged-bond dialog leaves open; 60568 pledge ratios
-- shown; 10112 / 60653 the funds whose financing / reverse repos need pledged bonds; 60686 the
-- DVP account check.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10105, '0', '银行间质押式回购允许新增回购代码'), (60720, '0', '首次/到期结算方式配对'),
  (60538, '', '隔夜回购刷新质押券可用'), (20803, '3', '质押券输入的账户组合单元控制'),
  (60568, '0', '显示并使用质押比例'), (10112, '', '融资回购必须输入质押券的账户'),
  (60653, '', '融券回购必须输入质押券的账户'), (60686, '0', '检查DVP账户');

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest)
  SELECT 95623, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '259901IB', '5', '259901',
         'HOLDER5', 'SEAT5', '1', '1', 150000, 150000, 150000, 15000000, 15000000
   WHERE NOT EXISTS (SELECT 1 FROM tunitstock WHERE l_basecombi_id = 121 AND vc_inter_code = '259901IB');

-- The interbank market's virtual seat and holder (those of fund 0), whose fees the real repo
-- rate folds in.
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) VALUES
  (0, '5', 'HOLDER5', 'SEAT5', '1');

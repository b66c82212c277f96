-- The repo deals of the dealing desk: rate and amount limits asked (10501 "2"), reverse repos
-- checked for cash when they are locked and not again at their deal (60405 "2"), financing
-- repos need pledged bonds (51302 "0"), reverse repos may go without (10115 "1"); zhangwei's
-- financing repo 956003 pledges two bonds for its last 100 万元; the depository knows
-- settlement instructions of two deals.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10501, '2', '银行间指令限制控制'), (60405, '2', '锁定指令不检查资金可用的业务类别'),
  (51302, '0', '银行间融资回购允许不输入质押券'), (10115, '1', '银行间融券回购允许不输入质押券');
UPDATE tsysparameter SET vc_value = '2' WHERE l_serial_no IN (10501, 60405);
UPDATE tsysparameter SET vc_value = '0' WHERE l_serial_no = 51302;
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no = 10115;

INSERT OR IGNORE INTO tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id,
  l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, c_mortagage_side,
  l_deal_mortagage_amount) VALUES
  (956003, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 121, '240001IB', 1, 5000, '1', '1', 0),
  (956003, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 121, '240205IB', 1, 5000, '1', '1', 0);

-- The bond sell's deal has a settlement instruction the dealer must agree to; the bond buy
-- completed one that forbids the reversal.
UPDATE tbankrealdeal SET vc_instrid = 'ZZD95601', l_instr_date = l_date WHERE l_serial_no = 95601;
UPDATE tbankrealdeal SET vc_instrid = 'ZZD95603', l_instr_date = l_date WHERE l_serial_no = 95603;
INSERT OR IGNORE INTO tzzdsettleinstr (vc_instrid, l_instr_date, l_answer, vc_remark)
  SELECT 'ZZD95601', l_date, 1, '结算指令已生成' FROM tbankrealdeal WHERE l_serial_no = 95601 UNION ALL
  SELECT 'ZZD95603', l_date, -1, '结算指令已确认' FROM tbankrealdeal WHERE l_serial_no = 95603;

-- The interbank bonds zhangwei's unit holds (face units of 100 yuan) on the depository's
-- account, what its repos pledge and its sells deliver.
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (95621, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '240001IB', '5', '240001', 'HOLDER5',
   'SEAT5', '1', '1', 200000, 200000, 200000, 20250000, 20250000),
  (95622, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '240205IB', '5', '240205', 'HOLDER5',
   'SEAT5', '1', '1', 200000, 200000, 200000, 20160000, 20160000);

-- 利率债组合 trades the interbank bonds and repos its lines are dispensed for.
UPDATE tcombi SET vc_entrust_directions = '1,2,3,4,5,6,B' WHERE l_combi_id = 121;

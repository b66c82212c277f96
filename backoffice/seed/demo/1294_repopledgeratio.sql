-- The yield increases a reverse repo's proposed pledge ratio takes for every bond: short repos
-- of up to 7 days and longer ones, by the bond's years left.
INSERT OR IGNORE INTO tbondincreaserate (l_rate_id, l_serial_no, l_hg_begin_days, l_hg_end_days, l_bond_begin_remaining,
  l_bond_end_remaining, l_increase_rate) VALUES
  (1, -9999, 1, 8, 0, 3, 10), (2, -9999, 1, 8, 3, 10, 20), (3, -9999, 1, 8, 10, 50, 30),
  (4, -9999, 8, 366, 0, 3, 30), (5, -9999, 8, 366, 3, 10, 50), (6, -9999, 8, 366, 10, 50, 80);

-- The repo save's checks: 60534 "0" refuses a reverse repo pledging less than its amount
-- (else it asks); 10119 what an instruction taken over from an inquiry result may change.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60534, '1', '融券回购抵押券总额可小于回购金额'), (10119, '', '询价结果下达指令可修改的要素');

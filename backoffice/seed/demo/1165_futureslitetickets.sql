-- What the compact desk's tickets refuse, on lina's demo desk: SR705 is suspended, a market
-- order of soybean meal takes at most 20 lots and M2705 buys in pairs. Her bond fund trades
-- in Zhengzhou and Dalian too, with a holder and seat there.
UPDATE tstockinfo SET c_stop_flag = '1' WHERE vc_inter_code = 'SR705ZS';
UPDATE tfuturekind SET l_market_buy_max = 20 WHERE c_market_no = '9' AND vc_kind_code = 'M';
UPDATE tstockinfo SET l_buy_unit = 2 WHERE vc_inter_code = 'M2705DS';
UPDATE tfuturesinfo SET l_buy_unit = 2 WHERE vc_inter_code = 'M2705DS';

UPDATE tfundinfo SET vc_market_list = vc_market_list || '4' WHERE l_fund_id = 3 AND instr(vc_market_list, '4') = 0;
UPDATE tfundinfo SET vc_market_list = vc_market_list || '9' WHERE l_fund_id = 3 AND instr(vc_market_list, '9') = 0;
INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('Z880100003', '恒远安心债券', '4', 3, 31, '0018', '1'),
  ('D880100003', '恒远安心债券', '9', 3, 31, '0018', '1');
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) VALUES
  (3, '4', 'Z880100003', '0018', '1'),
  (3, '9', 'D880100003', '0018', '1');

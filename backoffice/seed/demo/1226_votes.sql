-- Shareholder votes: the vote direction "O" on the vote code type 'J' of both exchanges, two vote
-- codes on 600000 (its holdings today and at the past trading days are the desk's), and an
-- ordinary and a cumulative vote instruction of the manager for fund 1, dispensed to zhangwei.
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES ('J', '投票', '1');

INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status, c_buy_flag, c_sell_flag,
  c_direction_flag) VALUES ('O', '投票', '1', NULL, '0', '1');

INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('1', 'J', 'O', '1', 1), ('2', 'J', 'O', '1', 1);

INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('1', 'O', '0', '限价'), ('2', 'O', '0', '限价');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, l_buy_unit, vc_asset_relative_code) VALUES
  ('738000SS', '738000', '浦发投票', '1', 'J', 'PFTP', 1, 0, 1, 0, '1', 1, '600000SS'),
  ('738001SS', '738001', '浦发累投', '1', 'J', 'PFLT', 1, 0, 1, 0, '1', 1, '600000SS');

INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_dispense_operator) VALUES
  (981226, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '浦发股东大会投票',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, 5, '2', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91000, '1', '1', 2),
  (981227, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '浦发董事选举',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91500, 5, '2', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91500, '1', '1', 2),
  (981228, 1, 1, 111, '1', '1', '1', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231, '浦发股东大会投票(二)',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91200, 5, '2', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 91200, '1', '1', 2);

-- The ordinary vote: motion 1 for, and in a second instruction motion 2 against, on both units of
-- fund 1 (one line per combination and security in an instruction); the cumulative vote: 30000
-- votes on motion 1.01 from unit 11 and 20000 on 1.02 from unit 12. Limit price type "1", as the
-- vote instruction page issues them.
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, l_asset_id, en_balance, c_price_type,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date) VALUES
  (981226, 1, 1, 111, '738000SS', '1', 'O', 1, 1, 11, 0, '1', '1', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231),
  (981226, 1, 1, 121, '738000SS', '1', 'O', 1, 1, 12, 0, '1', '1', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231),
  (981228, 1, 1, 111, '738000SS', '1', 'O', 2, 2, 11, 0, '1', '1', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231),
  (981228, 1, 1, 121, '738000SS', '1', 'O', 2, 2, 12, 0, '1', '1', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231),
  (981227, 1, 1, 111, '738001SS', '1', 'O', 30000, 1.01, 11, 0, '1', '1', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231),
  (981227, 1, 1, 121, '738001SS', '1', 'O', 20000, 1.02, 12, 0, '1', '1', '1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 20991231);

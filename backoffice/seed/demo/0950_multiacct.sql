-- The multi-account ticket of zhangwei: account group 3 of three accounts and five units that
-- trade Shanghai, the third account without a broker channel; 600000 held in three of the
-- units, cash in every one.
INSERT OR IGNORE INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time,
  c_day_mode, vc_market_list, en_total_asset, c_fund_status) VALUES
  (7, 'HY007', '恒远成长先锋混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1'),
  (8, 'HY008', '恒远蓝筹优势股票', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1'),
  (9, 'HY009', '恒远创新驱动混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1');

UPDATE tfundinfo SET l_broker_channel = 1 WHERE l_fund_id IN (7, 8);

INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES
  (71, 7, '成长先锋-一号单元', '1'), (72, 7, '成长先锋-二号单元', '1'),
  (81, 8, '蓝筹优势-一号单元', '1'), (82, 8, '蓝筹优势-二号单元', '1'),
  (91, 9, '创新驱动-主单元', '1');

INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (711, 7, 71, 'ZH711', '成长先锋一号组合', '1'), (721, 7, 72, 'ZH721', '成长先锋二号组合', '1'),
  (811, 8, 81, 'ZH811', '蓝筹优势一号组合', '1'), (821, 8, 82, 'ZH821', '蓝筹优势二号组合', '1'),
  (911, 9, 91, 'ZH911', '创新驱动组合', '1');

INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('B880100007', '恒远成长先锋混合', '1', 7, 71, '23560', '1'),
  ('B880100008', '恒远蓝筹优势股票', '1', 8, 81, '23560', '1'),
  ('B880100009', '恒远创新驱动混合', '1', 9, 91, '23560', '1');

INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status)
  SELECT l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, '1' FROM tstockholder WHERE l_fund_id IN (7, 8, 9);

INSERT OR IGNORE INTO taccountgroup (l_group_id, vc_group_name, l_company_no, c_status) VALUES (3, '多账户交易组', 1, '1');

INSERT OR IGNORE INTO TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) VALUES
  (3, 7, 71, 0), (3, 7, 72, 0), (3, 8, 81, 0), (3, 8, 82, 0), (3, 9, 91, 0);

INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (2, '1', 7, 0, 0, '12'), (2, '1', 8, 0, 0, '12'), (2, '1', 9, 0, 0, '12'),
  (2, '2', 7, 71, 0, '12'), (2, '2', 7, 72, 0, '12'), (2, '2', 8, 81, 0, '12'), (2, '2', 8, 82, 0, '12'),
  (2, '2', 9, 91, 0, '12');

INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 71, 'CNY', 10000000.00, 10000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 72, 'CNY', 6000000.00, 6000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 81, 'CNY', 8000000.00, 8000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 82, 'CNY', 4000000.00, 4000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9, 91, 'CNY', 5000000.00, 5000000.00, 0, 0, 0);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (9701, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 71, 711, '600000SS', '1', '600000', 'B880100007', '23560', '1', '1', 30000, 30000, 30000, 228000, 228000),
  (9702, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 81, 811, '600000SS', '1', '600000', 'B880100008', '23560', '1', '1', 10000, 10000, 10000, 76000, 76000),
  (9703, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 8, 82, 821, '600000SS', '1', '600000', 'B880100008', '23560', '1', '1', 20000, 20000, 20000, 152000, 152000);

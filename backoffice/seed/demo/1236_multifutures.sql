-- "期货业务" → "多账户交易" of the futures desk for lina and the administrator: lina's three
-- futures units of two accounts (the second account, of two units, has no futures holder),
-- her IF2701 positions, net values, her account strategy and trade strategies, a split
-- strategy and a company one. The futures desk keeps its strategies with effect type '2'.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5850', '期货业务', '-', '1', '', '', '', '', '', 'menu1000', '0', '期货业务', '0', '0', 9),
  ('5852', '多账户交易', '5850', '1', 'futuresdeal.dll', 'DoMultiFutureEntrustMain', '', '', '', 'menu1001', '0',
   '多账户交易', '0', '0', 1);

-- The asset analysis page of the window reads right "1" of 6513.
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5850', ''), (1, '5852', ''), (3, '5850', ''), (3, '5852', ''), (3, '6513', '1');

-- A futures account of her own without a futures holder, with two units.
INSERT OR IGNORE INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time,
  c_day_mode, vc_market_list, en_total_asset, c_fund_status) VALUES
  (9, 'HY009', '恒远期货策略', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '7', 0, '1');
UPDATE tfundinfo SET l_broker_channel = 2 WHERE l_fund_id = 9;

INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES
  (97, 9, '期货策略-主单元', '1'), (98, 9, '期货策略-二单元', '1');

INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (971, 9, 97, 'ZH971', '期货策略组合', '1'), (981, 9, 98, 'ZH981', '期货策略二组合', '1');

-- Lina trades the two units from this window only (right "2" on the unit, none on the account):
-- her other desks keep showing her one futures unit.
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (3, '2', 9, 97, 0, '2'), (3, '2', 9, 98, 0, '2'),
  (1, '1', 9, 0, 0, '12'), (1, '2', 9, 97, 0, '12'), (1, '2', 9, 98, 0, '12');

-- IF2701: 5 lots long in her bond fund's unit (0985), 2 long and 4 short in the futures unit.
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (12361, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9, 97, 971, 'IF2701ZJ', '7', 'IF2701', '', '', 'a',
   '1', '1', '0', 2, 2, 2, 2347560, 2347560),
  (12362, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9, 97, 971, 'IF2701ZJ', '7', 'IF2701', '', '', 'a',
   '2', '2', '0', 4, 4, 4, 4695120, 4695120);

INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9, 97, 'CNY', 15000000.00, 15000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9, 98, 'CNY', 5000000.00, 5000000.00, 0, 0, 0);

-- Her strategies: the three units weighted 1, 1, 2; "1" equal shares, "2" by position with a
-- split of 10 lots, "6" one unit's amount with the others by net value; a company strategy.
INSERT OR IGNORE INTO TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, vc_memo,
  l_coperator_no, d_createtime, l_moperator_no, d_modifytime, c_oper_type, l_company_no, c_effect_type) VALUES
  (61, 1, '期货三单元', '1', '两个账户的三个期货单元', 3, '2026-01-05 09:20:00', 0, '', '1', 1, '2'),
  (62, 1, '期货平均分配', '2', '总量平均分配,限价', 3, '2026-01-05 09:21:00', 0, '', '1', 1, '2'),
  (63, 2, '期货持仓比例拆十手', '2', '按持仓比例,每10手拆单', 3, '2026-01-05 09:22:00', 0, '', '1', 1, '2'),
  (64, 3, '期货单账户数量', '2', '模板单元的数量,其它按净值', 3, '2026-01-05 09:23:00', 0, '', '1', 1, '2'),
  (65, 1, '期货十手拆单', '3', '每10手拆分', 3, '2026-01-05 09:24:00', 0, '', '1', 1, '2'),
  (66, 0, '公司期货平均', '2', '公司级', 1, '2026-01-04 17:10:00', 0, '', '2', 1, '2');

INSERT OR IGNORE INTO TFUNDSTRATEGY (l_fundstr_id, l_strategy_id, l_fund_id, l_asset_id, en_normal_weight,
  en_real_weight) VALUES
  (61, 61, 3, 31, 1, 25), (62, 61, 9, 97, 1, 25), (63, 61, 9, 98, 2, 50);

INSERT OR IGNORE INTO TTRADESTRATEGY (l_tradestr_id, l_strategy_id, vc_amount_mode, vc_price_mode, vc_amount_distru,
  en_amount_max, vc_amount_hangqin, vc_price_shanghai, vc_price_shenzhen, vc_price_hangqin, l_splamtstr_id,
  l_modelfund_id, en_modelfund_value) VALUES
  (61, 62, '1', '1', '1', 0, '', '', '', '', 0, 0, 0),
  (62, 63, '1', '1', '2', 0, '', '', '', '', 65, 0, 0),
  (63, 64, '6', '1', '3', 0, '', '', '', '', 0, 31, 0),
  (64, 66, '1', '1', '1', 0, '', '', '', '', 0, 0, 0);

INSERT OR IGNORE INTO TSPLITAMTSTRATEGY (l_splamtstr_id, l_strategy_id, c_splittype, c_fairsplit, en_fairsplit,
  c_gpsplit, en_gpsplit, c_zqsplit, en_zqsplit, c_jjsplit, en_jjsplit, c_qzsplit, en_qzsplit) VALUES
  (61, 65, '1', '1', 10, '0', 0, '0', 0, '0', 0, '0', 0);

-- "期货业务" → "多账户交易" of the futures desk for lina and the administrator: lina's account
-- strategy and trade strategies, a split strategy and a company one. Her futures unit is the
-- bond fund's (0985, IF2701 long). The demo keeps her one futures unit, which her other futures
-- desks are built on (a fund on a futures market changes them whoever trades it): the tests and
-- the journey of this window add a futures account without holder of two units. The futures
-- desk keeps its strategies with effect type '2'.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5850', '期货业务', '-', '1', '', '', '', '', '', 'menu1000', '0', '期货业务', '0', '0', 9),
  ('5852', '多账户交易', '5850', '1', 'futuresdeal.dll', 'DoMultiFutureEntrustMain', '', '', '', 'menu1001', '0',
   '多账户交易', '0', '0', 1);

-- The asset analysis page of the window reads right "1" of 6513.
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5850', ''), (1, '5852', ''), (3, '5850', ''), (3, '5852', ''), (3, '6513', '1');

-- Her strategies: her unit weighted 1; "1" equal shares, "2" by position with a split of 10
-- lots, "6" one unit's amount with the others by net value; a company strategy.
INSERT OR IGNORE INTO TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, vc_memo,
  l_coperator_no, d_createtime, l_moperator_no, d_modifytime, c_oper_type, l_company_no, c_effect_type) VALUES
  (61, 1, '期货单元', '1', '期货交易的单元', 3, '2026-01-05 09:20:00', 0, '', '1', 1, '2'),
  (62, 1, '期货平均分配', '2', '总量平均分配,限价', 3, '2026-01-05 09:21:00', 0, '', '1', 1, '2'),
  (63, 2, '期货持仓比例拆十手', '2', '按持仓比例,每10手拆单', 3, '2026-01-05 09:22:00', 0, '', '1', 1, '2'),
  (64, 3, '期货单账户数量', '2', '模板单元的数量,其它按净值', 3, '2026-01-05 09:23:00', 0, '', '1', 1, '2'),
  (65, 1, '期货十手拆单', '3', '每10手拆分', 3, '2026-01-05 09:24:00', 0, '', '1', 1, '2'),
  (66, 0, '公司期货平均', '2', '公司级', 1, '2026-01-04 17:10:00', 0, '', '2', 1, '2');

INSERT OR IGNORE INTO TFUNDSTRATEGY (l_fundstr_id, l_strategy_id, l_fund_id, l_asset_id, en_normal_weight,
  en_real_weight) VALUES
  (61, 61, 3, 31, 1, 100);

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

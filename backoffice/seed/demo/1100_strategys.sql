-- Multi-account trading's strategies. zhangwei keeps an account strategy over the four units
-- of accounts 7 and 8 (weights 1, 1, 2, 1), three trade strategies (amount and price modes
-- 1/1, 2/2 by quote prices, 4/4 by quote levels) and a split strategy by shares (stocks at
-- 1,000); the administrator keeps one company trade strategy.
UPDATE tfundinfo SET c_fund_type = '8' WHERE l_fund_id IN (7, 8);

INSERT OR IGNORE INTO TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, vc_memo,
  l_coperator_no, d_createtime, l_moperator_no, d_modifytime, c_oper_type, l_company_no, c_effect_type) VALUES
  (1, 1, '成长蓝筹四单元', '1', '成长先锋与蓝筹优势的四个单元', 2, '2026-01-05 09:10:00', 0, '', '1', 1, '1'),
  (2, 1, '绝对数量限价', '2', '总量与限价由委托输入', 2, '2026-01-05 09:12:00', 0, '', '1', 1, '1'),
  (3, 2, '持仓比例行情价', '2', '最新价六成、买一价四成', 2, '2026-01-05 09:14:00', 0, '', '1', 1, '1'),
  (4, 3, '行情量比例', '2', '', 2, '2026-01-05 09:16:00', 0, '', '1', 1, '1'),
  (5, 1, '股票千股拆单', '3', '股票类每1000股拆分', 2, '2026-01-05 09:18:00', 0, '', '1', 1, '1'),
  (6, 0, '公司平均分配', '2', '公司级', 1, '2026-01-04 17:00:00', 0, '', '2', 1, '1');

INSERT OR IGNORE INTO TFUNDSTRATEGY (l_fundstr_id, l_strategy_id, l_fund_id, l_asset_id, en_normal_weight,
  en_real_weight) VALUES
  (1, 1, 7, 71, 1, 20), (2, 1, 7, 72, 1, 20), (3, 1, 8, 81, 2, 40), (4, 1, 8, 82, 1, 20);

INSERT OR IGNORE INTO TTRADESTRATEGY (l_tradestr_id, l_strategy_id, vc_amount_mode, vc_price_mode, vc_amount_distru,
  en_amount_max, vc_amount_hangqin, vc_price_shanghai, vc_price_shenzhen, vc_price_hangqin, l_splamtstr_id) VALUES
  (1, 2, '1', '1', '1', 0, '1', '', '', '', 5),
  (2, 3, '2', '2', '2', 0, '1', '', '', '13|60,1|40,', 0),
  (3, 4, '4', '4', '4', 0, '1', '', '', '', 0),
  (4, 6, '1', '1', '1', 0, '1', '', '', '', 0);

INSERT OR IGNORE INTO TSPLITAMTSTRATEGY (l_splamtstr_id, l_strategy_id, c_splittype, c_fairsplit, en_fairsplit,
  c_gpsplit, en_gpsplit, c_zqsplit, en_zqsplit, c_jjsplit, en_jjsplit, c_qzsplit, en_qzsplit) VALUES
  (1, 5, '1', '0', 0, '1', 1000, '0', 0, '0', 0, '0', 0);

-- "组合管理" → "多账户交易" for the administrator and zhangwei; right "1" of 5511 keeps the
-- company's strategies (the administrator only).
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5600', '组合管理', '-', '1', '', '', '', '', '', 'menu1000', '0', '组合管理', '0', '0', 7),
  ('5601', '多账户交易', '5600', '1', 'querydesk.dll', 'DoMultiEntrustMain', '', '', '', 'menu1001', '0', '多账户交易',
   '0', '0', 1);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('5511', '1', '公司级策略维护');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5600', ''), (1, '5601', ''), (1, '5511', '1'), (2, '5600', ''), (2, '5601', '');

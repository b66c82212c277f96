-- "资产分析": the subjects of account 1 (kept as a whole; a liability among them) and of account
-- 7's units (kept per unit), today and on the trade day before; the principal of unit 11 for its
-- return; the window in the statistics menu (6513) and the trading menu (1813), its pages by
-- letters "1"-"6" (analysis, assets, positions, pledged bonds, exchange and interbank repos).
INSERT OR IGNORE INTO tsubjectdefine (vc_subject_no, vc_subject_name, c_asset_class) VALUES
  ('1002', '银行存款', 'A'), ('1031', '存出保证金', 'A'), ('1204', '应收利息', 'A'), ('2202', '应付账款', 'B'),
  ('6011', '利息收入', 'C');
UPDATE tfundinfo SET c_groupfa = '1' WHERE l_fund_id = 7;
INSERT OR IGNORE INTO tsubjectdata (l_date, c_layer, l_layer_id, vc_subject_no, en_subject_balance)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), c, id, no, v
    FROM (SELECT '1' c, 1 id, '1031' no, 500000 v UNION ALL SELECT '1', 1, '1204', 35000
          UNION ALL SELECT '1', 1, '2202', 120000 UNION ALL SELECT '1', 1, '6011', 9000
          UNION ALL SELECT '2', 71, '2202', 80000);
CREATE TEMP TABLE IF NOT EXISTS assetanalysis_day AS
  SELECT max(l_date) l_date FROM TTradeDate
   WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER);
INSERT OR IGNORE INTO thissubjectdata (l_date, c_layer, l_layer_id, vc_subject_no, en_subject_balance)
  SELECT d.l_date, c, id, no, v
    FROM assetanalysis_day d,
         (SELECT '1' c, 1 id, '1031' no, 450000 v UNION ALL SELECT '1', 1, '1204', 30000
          UNION ALL SELECT '1', 1, '2202', 100000);
UPDATE tassetday SET en_principal_accrual = 60000000 WHERE l_asset_id = 11 AND vc_currency_no = 'CNY';

INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('6513', '资产分析', '2000', '1', 'querydesk.dll', 'AssetUnitQuery', '6513', '', '', 'menu2002', '0', '资产分析',
   '0', '0', 17),
  ('1813', '资产分析', '1000', '1', 'querydesk.dll', 'AssetUnitQueryForTrade', '1813', '', '', 'menu1002', '0',
   '资产分析', '0', '0', 41);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('6513', '1', '资产分析'), ('6513', '2', '资产查询'), ('6513', '3', '持仓查询'), ('6513', '4', '质押券查询'),
  ('6513', '5', '交易所回购'), ('6513', '6', '银行间回购'),
  ('1813', '1', '资产分析'), ('1813', '2', '资产查询'), ('1813', '3', '持仓查询'), ('1813', '4', '质押券查询'),
  ('1813', '5', '交易所回购'), ('1813', '6', '银行间回购');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '6513', '123456'), (1, '1813', '123456'), (2, '1813', '1234'), (5, '6513', '12');
UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '1234'
 WHERE l_operator_no = 2 AND vc_menu_no = '6513' AND instr(vc_menu_rights, '1') = 0;

-- zhangwei's user dimension "重点关注" (10009: company 1, key "0009"): 600000 and 600036 under
-- "重点持仓".
INSERT OR IGNORE INTO tdimensionclass (c_dimension_code, vc_dimension_name, c_type, c_mutex, l_company_no,
  l_dimserial_id) VALUES ('A', '重点关注', '1', '1', 1, 10009);
INSERT OR IGNORE INTO toptradetype (l_operator_no, l_serial_id, vc_right, C_TRADE_TYPE) VALUES (2, 10009, '12', 'A');
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type,
  l_fund_id, l_company_no, l_dimserial_id)
  VALUES (93001, -1, 93001, '重点持仓', 'ZD01', 'A', -1, 1, 10009);
INSERT OR IGNORE INTO ttradestock (l_serial_id, vc_inter_code) VALUES (93001, '600000SS'), (93001, '600036SS');

-- "组合分析" under "组合管理" takes menu number 5500, whose rights letters it reads ("1" the
-- portfolio page, "2" the template page); the instruction group moves to 5400 with its rows
-- and its holders. admin holds both pages, zhangwei the portfolio page, chenjie the templates.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5400', '指令管理', '-', '1', '', '', '', '', '', 'menu1000', '0', '指令管理', '0', '0', 5);
UPDATE tsysmenu SET vc_parentmenu_no = '5400' WHERE vc_parentmenu_no = '5500';
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights)
  SELECT l_operator_no, '5400', '' FROM topmenurights WHERE vc_menu_no = '5500';
UPDATE tsysmenu SET vc_menu_name = '组合分析', vc_parentmenu_no = '5600', vc_dll_name = 'querydesk.dll',
  vc_func_name = 'PortfolioAnalysis', vc_icon_name = 'menu1001', vc_hint = '组合分析', l_order = 4
  WHERE vc_menu_no = '5500';
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (2, '5500', '12');
UPDATE TMENURIGHTS SET vc_rights_name = '组合分析' WHERE vc_menu_no = '5500' AND c_rights_id = '1';
UPDATE TMENURIGHTS SET vc_rights_name = '模板管理' WHERE vc_menu_no = '5500' AND c_rights_id = '2';

-- Initial assets and lines: 成长先锋-二号单元 (6,000,000 of cash) lies below its warning line,
-- 蓝筹优势-二号单元 below its stop line; the others have no lines.
UPDATE tasset SET en_begin_asset = 60000000 WHERE l_asset_id = 11;
UPDATE tasset SET en_begin_asset = 120000000 WHERE l_asset_id = 12;
UPDATE tasset SET en_begin_asset = 10000000 WHERE l_asset_id = 71;
UPDATE tasset SET en_begin_asset = 6200000, en_warning_value = 6500000, en_stop_value = 3000000 WHERE l_asset_id = 72;
UPDATE tasset SET en_begin_asset = 8000000 WHERE l_asset_id = 81;
UPDATE tasset SET en_begin_asset = 5000000, en_warning_value = 5000000, en_stop_value = 4600000 WHERE l_asset_id = 82;
UPDATE tasset SET en_begin_asset = 5000000 WHERE l_asset_id = 91;

-- 成长先锋-一号单元 holds repo assets beside its cash.
UPDATE tassetday SET en_hg_asset = 2000000 WHERE l_asset_id = 71 AND vc_currency_no = 'CNY';

-- zhangwei's own set of the portfolio page (type "3", named by his number): buys and sells of
-- stocks in both markets at the limit price of the last price (an empty setting is skipped).
INSERT OR IGNORE INTO TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, c_default_param, vc_funds_id, c_all_funds,
  vc_layer_one, vc_layer_two, l_operator_no, vc_memo, l_company_no, c_param_type, vc_prices_set, c_sale_skip_stop,
  c_sale_use_sktype, vc_use_stocktypes) VALUES
  (190, '2', '1', '', '1', '3', '8', 2, '张伟的组合分析', 1, '3', '1||2|1|0|1|0|,,1||2|2|0|1|0|,2||2|1|0|1|0|,2||2|2|0|1|0|',
   '0', '1', '2,3,4');
UPDATE tarnsequence SET l_value = 190 WHERE vc_name = 'seqcombiparamid' AND l_value < 190;

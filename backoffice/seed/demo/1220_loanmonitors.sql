-- "监控平仓" (6051) and "借贷管理" (6052) of the risk desk, for wangfang and admin, over the loan
-- units of "新监控平仓". One more borrower, 孙婷, with unit 709 of the margin type: 100,000 in
-- cash, a loan of 60,000, lines 45,000 and 30,000 (assets less the loan 40,000: at the warning
-- line; the first monitor shows the lines raised by the loan, 105,000 and 90,000).
INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_no, vc_asset_name, c_status) VALUES
  (709, 7, '0709', '成长先锋-融资九号', '1');
INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (7091, 7, 709, 'ZH7091', '融资九号组合', '1');
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (3, '2', 7, 709, 0, '12');
INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 709, 'CNY', 100000.00, 100000.00, 0, 0, 0);
INSERT OR IGNORE INTO tloanborrower (l_borrower_id, l_company_no, vc_borrower_name, vc_phone, vc_comment, c_rate, c_deal_flag) VALUES
  (6, 1, '孙婷', '13800010006', '保证金比例控制', '2', '0');
INSERT OR IGNORE INTO tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, en_cur_loan,
  en_begin_asset, c_warn_type, en_warning_value, en_stop_value, c_group_flag, c_stock_opright) VALUES
  (709, 6, 3, '1', 60000, 40000, '2', 45000, 30000, '0', '0');

-- What the first monitor reads beside the lines.
UPDATE tloansubaccount SET en_cur_guarantee_fund = en_begin_asset - en_cur_loan WHERE en_begin_asset > en_cur_loan;
UPDATE tloansubaccount SET en_cur_guarantee_fund = en_begin_asset WHERE en_begin_asset <= en_cur_loan;
UPDATE tloansubaccount SET en_remain_loan = en_cur_guarantee_fund * 1.5 - en_cur_loan WHERE en_cur_guarantee_fund * 1.5 > en_cur_loan;
UPDATE tloansubaccount SET en_aloan_prop = 1.5, en_warning_prop = 0.75, en_stop_prop = 0.5, c_settlement_type = '2',
  c_calcday_type = '1', c_pc_type = '0', en_cur_interest = round(en_cur_loan * 0.0002, 2);
UPDATE tloansubaccount SET c_settlement_type = '3', c_calcday_type = '2', c_pc_type = '1', en_accumulate_profit = 12000,
  en_hg_asset = 0, en_subject_value = 0 WHERE l_asset_id = 703;
UPDATE tloansubaccount SET en_accumulate_profit = -35000 WHERE l_asset_id = 704;

-- The risk officer and the administrator query the loan account, so that the local position
-- store holds its units for the unit-level monitor's position view.
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (4, '1', 7, 0, 0, '1'), (1, '1', 7, 0, 0, '1');
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights)
  SELECT r.l_operator_no, '2', 7, a.l_asset_id, 0, '1'
    FROM (SELECT 4 l_operator_no UNION ALL SELECT 1) r, tasset a
   WHERE a.l_fund_id = 7 AND a.l_asset_id IN (SELECT l_asset_id FROM tloansubaccount);

-- Credit ratings as the unit-level monitor shows them.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (110000, '1', '优良', 1), (110000, '2', '一般', 2), (110000, '3', '关注', 3);

INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('6051', '监控平仓', '6000', '1', 'querydesk.dll', 'SetLoanManageNew', '6051', '', '', 'menu6050', '0', '监控平仓',
   '0', '0', 10),
  ('6052', '借贷管理', '6000', '1', 'querydesk.dll', 'SetLoanManage', '6052', '', '', 'menu6050', '0', '借贷管理',
   '0', '0', 11);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '6051', ''), (4, '6051', ''), (1, '6052', ''), (4, '6052', '');

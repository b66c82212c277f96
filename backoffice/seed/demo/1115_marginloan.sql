-- "新监控平仓" of the risk desk (wangfang, admin): eight loan units of account 7 lent to five
-- borrowers, traded by zhangwei (his units 71 and 72) and lina (six new units, 703 to 708).
-- With the last prices of the seed (600000 at 7.85, 600036 at 33.60):
--   周明   unit 71   normal (assets far above its absolute lines)
--   王丽   unit 72   normal, cash only (no position)
--   吴芳   unit 703  warning: margin type, assets less the loan 134,400 under the warning 150,000
--   郑强   unit 704  stop: 835,000 under the stop line 900,000
--   陈刚   units 705 (lina holds only right "1" on it, warning), 706 (buying limited, stop),
--          707 (normal) and 708 (closed, no longer watched); his summary row is at the warning
--          line (1,281,000 under the summed 1,460,000).
INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_no, vc_asset_name, c_status) VALUES
  (703, 7, '0703', '成长先锋-融资三号', '1'), (704, 7, '0704', '成长先锋-融资四号', '1'),
  (705, 7, '0705', '成长先锋-融资五号', '1'), (706, 7, '0706', '成长先锋-融资六号', '1'),
  (707, 7, '0707', '成长先锋-融资七号', '1'), (708, 7, '0708', '成长先锋-融资八号', '1');

INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (7031, 7, 703, 'ZH7031', '融资三号组合', '1'), (7041, 7, 704, 'ZH7041', '融资四号组合', '1'),
  (7051, 7, 705, 'ZH7051', '融资五号组合', '1'), (7061, 7, 706, 'ZH7061', '融资六号组合', '1'),
  (7071, 7, 707, 'ZH7071', '融资七号组合', '1'), (7081, 7, 708, 'ZH7081', '融资八号组合', '1');

INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (3, '2', 7, 703, 0, '12'), (3, '2', 7, 704, 0, '12'), (3, '2', 7, 705, 0, '1'),
  (3, '2', 7, 706, 0, '12'), (3, '2', 7, 707, 0, '12'), (3, '2', 7, 708, 0, '12');

INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 703, 'CNY', 100000.00, 100000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 704, 'CNY', 50000.00, 50000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 705, 'CNY', 200000.00, 200000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 706, 'CNY', 20000.00, 20000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 707, 'CNY', 400000.00, 400000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 708, 'CNY', 10000.00, 10000.00, 0, 0, 0);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (11151, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 703, 7031, '600036SS', '1', '600036', 'B880100007', '23560', '1', '1', 4000, 4000, 4000, 150000, 150000),
  (11152, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 704, 7041, '600000SS', '1', '600000', 'B880100007', '23560', '1', '1', 100000, 100000, 100000, 900000, 900000),
  (11153, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 705, 7051, '600036SS', '1', '600036', 'B880100007', '23560', '1', '1', 10000, 10000, 10000, 380000, 380000),
  (11154, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 706, 7061, '600000SS', '1', '600000', 'B880100007', '23560', '1', '1', 20000, 20000, 20000, 180000, 180000),
  (11155, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 7, 707, 7071, '600036SS', '1', '600036', 'B880100007', '23560', '1', '1', 5000, 5000, 5000, 160000, 160000);

INSERT OR IGNORE INTO tloanborrower (l_borrower_id, l_company_no, vc_borrower_name, vc_phone, vc_comment, c_rate, c_deal_flag) VALUES
  (1, 1, '周明', '13800010001', '老客户', '1', '0'),
  (2, 1, '王丽', '13800010002', '', '2', '0'),
  (3, 1, '吴芳', '13800010003', '保证金比例控制', '2', '0'),
  (4, 1, '郑强', '13800010004', '已电话通知补仓', '3', '1'),
  (5, 1, '陈刚', '13800010005', '三个单元合并监控', '1', '0');

INSERT OR IGNORE INTO tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, en_cur_loan,
  en_begin_asset, c_warn_type, en_warning_value, en_stop_value, c_group_flag, c_stock_opright) VALUES
  (71, 1, 2, '1', 5000000, 10000000, '4', 8000000, 7000000, '0', '0'),
  (72, 2, 2, '1', 2000000, 6000000, '1', 3000000, 2500000, '0', '0'),
  (703, 3, 3, '1', 100000, 250000, '2', 150000, 90000, '0', '0'),
  (704, 4, 3, '1', 600000, 1000000, '4', 1000000, 900000, '0', '0'),
  (705, 5, 3, '1', 300000, 600000, '4', 600000, 400000, '1', '0'),
  (706, 5, 3, '1', 100000, 300000, '4', 300000, 200000, '1', '1'),
  (707, 5, 3, '1', 300000, 600000, '4', 560000, 200000, '1', '0'),
  (708, 5, 3, '3', 0, 10000, '4', 0, 0, '1', '0');

INSERT OR IGNORE INTO TLOANPARAMSET (l_company_no, EN_STOCK_LOAN_RATIO, L_INTERVAL, c_auto_refresh, C_AUTO_SENDMSG,
  C_AUTO_ENTRUST, C_CONFIRM_MSG, L_WARNMSG_INTERVAL, L_STOPMSG_INTERVAL, C_AUTO_REMOVE_RIGHT) VALUES
  (1, 0.8, 30, '0', '0', '0', '0', 60, 60, '0');

-- Close-outs sell Shanghai stocks at the lower limit and Shenzhen stocks at the last price.
INSERT OR IGNORE INTO tloanpriceset (L_COMPANY_NO, C_MARKET_NO, C_STOCK_TYPE, C_ASSET_CLASS, C_ENTRUST_DIRECTION,
  C_PRICE_TYPE, C_PRICE_TYPE2, EN_ENTRUST_PRICE, L_OPERATOR_NO) VALUES
  (1, '1', '', '2', '2', '0', '8', 0, 4),
  (1, '2', '', '2', '2', '0', '1', 0, 4);

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (142011, '0', '正常', 1), (142011, '1', '限制买入', 2),
  (110003, '1', 'A级', 1), (110003, '2', 'B级', 2), (110003, '3', 'C级', 3);

INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('6050', '新监控平仓', '6000', '1', 'querydesk.dll', 'SetLoanManageNewMore', '6050', '', '', 'menu6050', '0', '新监控平仓',
   '0', '0', 9);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '6050', ''), (4, '6050', '');

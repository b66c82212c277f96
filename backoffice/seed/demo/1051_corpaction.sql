-- Corporate-action maintenance of the demo desk: "公司行为数据管理" (8105) under "清算管理",
-- right "1", held by admin and chenjie; the implementation flags of dictionary 60039.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('8105', '公司行为数据管理', '8100', '1', 'liquidate.dll', 'CoacManage', '8105', '', '', 'menu8105', '0', '公司行为数据管理',
   '0', '0', 5);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('8105', '1', '公司行为维护');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (1, '8105', '1'), (5, '8105', '1');
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (60039, '0', '未实施', 1), (60039, '1', '已实施', 2), (60039, '2', '取消实施', 3);

-- The rows the instruction forms check were taken in by earlier runs: processed.
UPDATE tcorpactioninfo SET
  vc_inter_code = COALESCE((SELECT s.vc_inter_code FROM tstockinfo s WHERE s.vc_inter_code = tcorpactioninfo.vc_scrip_code
                             OR s.vc_report_code = tcorpactioninfo.vc_scrip_code ORDER BY s.vc_inter_code LIMIT 1),
                           vc_scrip_code),
  l_corpaction_group_no = l_serial_no, l_intergroup_no = 1, l_corpaction_no = l_serial_no, c_deal_flag = '2',
  c_status_flag = '0', c_source_flag = '0'
 WHERE l_corpaction_group_no = 0;
UPDATE tcorpactioninfo SET c_market_no = COALESCE((SELECT s.c_market_no FROM tstockinfo s
                                                    WHERE s.vc_inter_code = tcorpactioninfo.vc_inter_code), '')
 WHERE c_market_no = '';

-- One action of every type and the states a list shows and hides: group 9001 holds the
-- dividend and bonus shares of 600000 (its default choice the dividend), 9002 a rights issue
-- being processed, 9003 a split already processed, 9004 a newly invalid merger, 9005 an
-- invalid consolidation, and the bond 019703 its interest and redemption.
INSERT OR IGNORE INTO tcorpactioninfo (l_serial_no, vc_scrip_code, vc_business_type, c_valid_flag, c_check_status,
  l_corpaction_group_no, l_intergroup_no, l_corpaction_no, c_market_no, vc_inter_code, c_manvol_flag, c_default_chosen,
  l_ex_date, l_deal_date, en_dividend_price, en_issue_price, en_stock_rate, en_split_rate, vc_currency, en_tax_price,
  en_tax_rate, en_face_value, l_scripstart_date, l_scripend_date, vc_corpaction_notes, l_date, l_lastupdate_date,
  l_operator_no, c_deal_flag, c_source_flag, c_status_flag, l_modify_no, l_record_date, l_announcement_date,
  c_execute_flag) VALUES
  (9101, '', '431', '1', '1', 9001, 1, 9101, '1', '600000SS', '2', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+8 days') AS INTEGER),
   0.41, 0, 0, 0, 'CNY', 0.369, 10, 1, 0, 0, '浦发银行年度分红', CAST(strftime('%Y%m%d', 'now', 'localtime', '-3 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-3 days') AS INTEGER), 1, '0', '1', '1', 1,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+6 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '-3 days') AS INTEGER), '0'),
  (9102, '', '432', '1', '1', 9001, 2, 9102, '1', '600000SS', '2', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+8 days') AS INTEGER),
   0, 0, 0.3, 0, '', 0, 0, 1, 0, 0, '浦发银行送股', CAST(strftime('%Y%m%d', 'now', 'localtime', '-3 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-3 days') AS INTEGER), 1, '0', '1', '3', 2,
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+6 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '-3 days') AS INTEGER), '0'),
  (9103, '600037', '433', '1', '1', 9002, 1, 9103, '1', '600036SS', '0', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+3 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+15 days') AS INTEGER),
   0, 9.5, 0.2, 0, 'CNY', 0, 0, 1, CAST(strftime('%Y%m%d', 'now', 'localtime', '+4 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+10 days') AS INTEGER), '招商银行配股', CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER), 1, '1', '1', '1', 1, 0, 0, '1'),
  (9104, '', '434', '1', '1', 9003, 1, 9104, '2', '000001SZ', '0', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER),
   0, 0, 0, 2, '', 0, 0, 1, 0, 0, '平安银行拆细', CAST(strftime('%Y%m%d', 'now', 'localtime', '-9 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER), 1, '2', '0', '0', 1, 0, 0, '1'),
  (9105, '', '441', '1', '1', 9004, 1, 9105, '2', '000001SZ', '2', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+20 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+21 days') AS INTEGER),
   0, 11.2, 0, 1, 'CNY', 0, 0, 1, CAST(strftime('%Y%m%d', 'now', 'localtime', '+20 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+30 days') AS INTEGER), '要约收购', CAST(strftime('%Y%m%d', 'now', 'localtime', '-5 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER), 1, '0', '3', '2', 2, 0, 0, '2'),
  (9106, '', '435', '0', '1', 9005, 1, 9106, '1', '600036SS', '0', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+12 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+13 days') AS INTEGER),
   0, 0, 0, 0.5, '', 0, 0, 1, 0, 0, '已作废的合并', CAST(strftime('%Y%m%d', 'now', 'localtime', '-6 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-6 days') AS INTEGER), 1, '0', '1', '1', 1, 0, 0, '0'),
  (9107, '', '436', '1', '1', 9006, 1, 9107, '1', '019703SS', '0', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+30 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+31 days') AS INTEGER),
   3.27, 0, 0, 0, 'CNY', 0, 0, 100, 0, 0, '23国债10付息', CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER), 1, '0', '2', '0', 1, 0, 0, '0'),
  (9108, '', '437', '1', '1', 9006, 2, 9108, '1', '019703SS', '0', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+40 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+41 days') AS INTEGER),
   100, 0, 0, 0, 'CNY', 0, 0, 100, 0, 0, '23国债10兑付', CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER), 1, '0', '2', '1', 1, 0, 0, '0'),
  (9109, '600001', '440', '1', '1', 9007, 1, 9109, '1', '600036SS', '0', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+50 days') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+51 days') AS INTEGER),
   0, 0, 0, 1.5, '', 0, 0, 1, 0, 0, '公司拆分', CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER), 1, '0', '1', '1', 1, 0, 0, '0');

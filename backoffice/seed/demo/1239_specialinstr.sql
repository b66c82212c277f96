-- "申购/投票指令" under "指令管理" (5400): the manager and the administrator enter IPO subscription
-- ("1") and vote ("2") instructions and manage both kinds. The IPO codes, the vote codes with
-- their underlying 600000 (held by fund 1's units), the directions "C" and "O", and the
-- instruction-side cash switches 60030 and 60031 are the IPO and vote desks' own.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('5502', '申购/投票指令', '5400', '1', 'querydesk.dll', 'SpecialInstruction', '', '', '', 'menu1001', '0',
   '申购/投票指令', '0', '0', 2);

INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('5502', '1', '申购指令'), ('5502', '2', '投票指令');

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '5502', '12'), (5, '5502', '12');

-- A subscription instruction short of cash stops at issue for fund 1 (its shortfall forbids,
-- "2", seeded with the instruction engine) and asks "申购指令确认" for the other funds.

-- Instructions check the branch's directions too: the demo branch takes subscriptions and votes.
UPDATE tbrokerchannel SET vc_entrusts = vc_entrusts || ',C,O'
 WHERE l_serial_no = 1 AND instr(vc_entrusts, ',O') = 0;

-- A subscription code no instruction names yet.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, l_buy_unit, l_uplimited_amount, en_issue_price)
  VALUES ('732988SS', '732988', '星海申购', '1', 'a', 'XHSG', 1000, 15.20, 1, 0, '1', 1000, 10000, 15.20);

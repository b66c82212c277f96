-- The query windows "指令查询", "委托成交查询" and "成交汇总查询" under "查询统计", for admin,
-- zhangwei and chenjie; instructions on zhangwei's units that wangfang issued and nobody trades
-- yet (so no trade pane lists them): a repo of today with its pledged bonds, approval steps and
-- risk hits, a bond distribution of today with its confirmations, an exchange instruction of
-- yesterday over two securities; two liquidated days of business summary.

INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('2007', '指令查询', '2000', '1', 'querydesk.dll', 'InstrQry', '2007', '', '', 'menu2002', '0', '指令查询', '0', '0', 7),
  ('2008', '委托成交查询', '2000', '1', 'querydesk.dll', 'DoEntRealQueryMain', '2008', '', '', 'menu2002', '0',
   '委托成交查询', '0', '0', 8),
  ('2009', '成交汇总查询', '2000', '1', 'querydesk.dll', 'BusinessSummaryQry', '2009', '', '', 'menu2002', '0',
   '成交汇总查询', '0', '0', 9);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '2007', ''), (1, '2008', ''), (1, '2009', ''),
  (2, '2007', ''), (2, '2008', ''), (2, '2009', ''),
  (5, '2007', ''), (5, '2008', ''), (5, '2009', '');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40396, '1', '交易所交易', 1), (40396, 'D', '债券分销', 13);

-- 931001 a seven-day repo (financing) over two pledged bonds, its approval steps on record;
-- 931002 a bond distribution. Neither waits for a dispense, so the dispense desk lists neither.
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_hg_days, l_first_settle_date, l_second_settle_date,
  c_first_settle_type, c_second_settle_type, l_settle_speed) VALUES
  (931001, 1, 1, 121, '1', '1', '2', 4, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '七天质押融资', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   101000, 0, '1', '0', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101000, '1', '1', 7,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 day') AS INTEGER),
   '3', '3', 0),
  (931002, 1, 1, 111, '1', '1', 'D', 4, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '国债分销认购', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   102000, 0, '1', '0', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 102000, '3', '3', 0, 0, 0, '', '', 0);
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type, en_profit_ratio, l_settle_speed,
  c_first_settle_type, c_second_settle_type, l_first_settle_date, l_second_settle_date) VALUES
  (931001, 1, 1, 121, 12, 'R014IB', '5', '5', '1', 50000, 1.90, 5000000, 0, 0, 0, 0, '1', '1',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1',
   0.019, 0, '3', '3', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 day') AS INTEGER)),
  (931002, 1, 1, 111, 11, '019703SS', '1', 'B', '1', 20000, 100.00, 2000000, 20000, 2000000, 20000, 2000000, '3', '3',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1',
   0, 0, '', '', 0, 0);
INSERT OR IGNORE INTO tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id,
  l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, c_mortagage_side, l_stock_serial_no,
  l_deal_mortagage_amount) VALUES
  (931001, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 121, '240001IB', 0.95, 30000, '1', '1', 1, 0),
  (931001, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 121, '240205IB', 0.9, 25000, '1', '1', 1, 0);
INSERT OR IGNORE INTO tinstructionapprove (l_serial_no, l_daily_instruction_no, l_index_daily_modify,
  l_approve_flow_id, c_approve_result, l_approve_operator, l_approve_date, l_approve_time, c_approve_type, l_date,
  l_time, l_fund_id, c_entrust_direction, en_real_value, vc_approve_postil) VALUES
  (9311, 931001, 1, 1, '3', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101200, '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101000, 1, '5', 5000000, '同意'),
  (9312, 931001, 1, 2, '3', 5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101300, '2',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101000, 1, '5', 5000000, '大额同意');
-- The repo's hit is on the account's layer (no combination), the instruction's own.
INSERT OR IGNORE INTO tratiolog (l_serial_no, l_date, l_time, l_fund_id, l_basecombi_id, vc_inter_code, en_value,
  en_setvalue, l_operator_no, l_daily_instruction_no, l_index_daily_modify, l_entrust_serial_no, vc_summary,
  l_risk_serial_no, c_risk_type, c_warn_level, c_warn_operation, l_layer_id, l_fact_layer_id, c_entrust_direction,
  c_invest_type, vc_trigger_remark, c_trial_kind)
  SELECT 93101, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101000, 1, 0, 'R014IB', 5000000, 4000000, 4,
         931001, 1, 0, '回购融资规模预警', l_risk_serial_no, c_risk_type, c_warn_level, c_warn_operation, 1, 1, '5', '1',
         '实际值5000000触及设置值4000000', c_trial_kind
    FROM tratiolog WHERE l_serial_no = 9201;
INSERT OR IGNORE INTO toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no,
  l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction,
  en_balance, en_amount, en_price, en_fee, l_rival_id, c_settle_type, l_busin_flag, l_operator_no, l_confirm_date,
  l_time, l_deal_date, l_settle_date, l_trade_date, c_status, c_busin_pro_type, c_busin_class) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9310201, 0, 0, 931002, 1, 1, 111, '1', '019703SS', '1', 'B',
   2000000, 20000, 100, 200, 0, '3', 0, 4, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 103000,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '1', '2', 'D');

-- 931003 of yesterday: two securities, both partly dealt; the securities' rows of that day and
-- the day before are both in the history tables.
INSERT OR IGNORE INTO thisinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_modify_date, l_modify_time, l_cancel_time, vc_modify_reason,
  vc_cancel_reason) VALUES
  (931003, 1, 1, 111, '1', '1', '1', 4, CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '银行股轮动',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 93000, 0, '1', '0',
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), 93000, '2', '2', 0, 0, 0, '', '');
INSERT OR IGNORE INTO thisinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, c_amount_balance_flag, l_amount, en_price1,
  en_balance, l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance,
  l_total_entrust_amount, en_total_entrust_balance, l_total_deal_amount, en_total_deal_balance,
  c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date, c_invest_type) VALUES
  (931003, 1, 1, 111, 11, '600036SS', '1', '1', '1', '0', 3000, 33.50, 100500, 2000, 67000, 1000, 33500, 0, 0, 0, 0,
   '2', '2', CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '1'),
  (931003, 1, 1, 111, 11, '600000SS', '1', '2', '1', '0', 2000, 10.20, 20400, 2000, 20400, 500, 5100, 0, 0, 0, 0,
   '3', '2', CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER),
   CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER), '1');

-- The two liquidated days before today: zhangwei's units' buys and sells with their fees.
INSERT OR IGNORE INTO thisbusinesssummary (l_date, l_fund_id, l_basecombi_id, c_market_no, vc_stockholder_id,
  vc_seat_id, c_entrust_direction, vc_inter_code, l_deal_amount, en_deal_balance, en_liquidate_balance, en_fee_jy,
  en_fee_yh, en_fee_gh, en_fee_yj, en_fee_js, en_fee_zg, en_fee_qt, en_hgprofit, c_invest_type, vc_currency_no,
  l_busin_flag, c_busin_class, en_bond_interest)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', d.shift) AS INTEGER), r.fund, r.combi, '1', r.holder, '21001',
         r.dir, r.code, r.amount, r.balance, r.liquidate, r.jy, r.yh, r.gh, r.yj, 0, 0, 0, 0, '1', 'CNY', r.flag, '1', 0
    FROM (SELECT '-1 day' shift UNION ALL SELECT '-2 day') d,
         (SELECT 1 fund, 111 combi, 'A100000001' holder, '1' dir, '600036SS' code, 1000 amount, 33500 balance,
                 -33513.4 liquidate, 2.01 jy, 0 yh, 0.34 gh, 10.05 yj, 23001 flag
          UNION ALL SELECT 1, 111, 'A100000001', '2', '600000SS', 500, 5100, 5089.35, 0.31, 5.10, 0.05, 5.19, 23002
          UNION ALL SELECT 2, 211, 'A100000002', '1', '601318SS', 800, 38400, -38418.02, 2.30, 0, 0.38, 15.34, 23001) r;

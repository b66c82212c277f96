-- The menu's query windows: "成交查询" the real-deal window, "资金流水查询" the cash flows,
-- "股票池查询" the stock pools; zhangwei's deals and flows of the two business days before
-- today, his flows of today, and a pool with nested sub-pools.
UPDATE tsysmenu SET vc_dll_name = 'querydesk.dll', vc_func_name = 'QueryRealDeal', vc_module_id = '2002'
 WHERE vc_menu_no = '2002';
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('2004', '资金流水查询', '2000', '1', 'querydesk.dll', 'QueryCurrents', '2004', '', '', 'menu2002', '0', '资金流水查询', '0', '0', 4),
  ('2005', '股票池查询', '2000', '1', 'querydesk.dll', 'QueryStockPool', '2005', '', '', 'menu2002', '0', '股票池查询', '0', '0', 5);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '2004', ''), (1, '2005', ''), (2, '2004', ''), (2, '2005', '');
-- The two business days before today.
CREATE TEMP TABLE IF NOT EXISTS querywin_days AS
  SELECT l_date, ROW_NUMBER() OVER (ORDER BY l_date DESC) n FROM TTradeDate
   WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
   ORDER BY l_date DESC LIMIT 2;

INSERT OR IGNORE INTO thisrealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, en_fee_yj, en_fee_yh, en_fee_gh, en_fee_jy, en_fee_js,
  en_fee_zg, en_fee_js2, en_fee_jg, en_fee_qt, en_fee_total)
  SELECT 4000 + n * 10 + k, 3, 311, code, dir, amount, price, d.l_date, 93000 + k * 100, 4000 + n * 10 + k / 2, 31, '1', 2,
         0, 0, amount * 2, 5.0, CASE dir WHEN '2' THEN round(amount * price * 0.0005, 2) ELSE 0 END,
         round(amount * price * 0.00001, 2), 0, 0, 0, 0, 0, 0,
         5.0 + CASE dir WHEN '2' THEN round(amount * price * 0.0005, 2) ELSE 0 END + round(amount * price * 0.00001, 2)
    FROM querywin_days d,
         (SELECT 1 k, '600028SS' code, '1' dir, 500 amount, 6.05 price UNION ALL SELECT 2, '600028SS', '1', 300, 6.08
          UNION ALL SELECT 3, '600036SS', '2', 200, 33.2 UNION ALL SELECT 4, '600036SS', '2', 100, 33.3);

INSERT OR IGNORE INTO thiscurrents (l_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, vc_busin_caption,
  vc_inter_code, c_entrust_direction, en_entrust_price, l_busin_amount, en_occur_balance, en_post_balance, en_fare1,
  en_fare2, en_fare3, en_fare4, en_fare5, en_fare6, en_fare7, vc_currency_no, l_subject_no, vc_subject_name,
  en_subject_value, en_subject_post_balance, c_asset_class, vc_summary, l_deal_no)
  SELECT l_deal_no, l_deal_date, l_operator_no, l_fund_id, l_asset_id,
         CASE c_entrust_direction WHEN '1' THEN '证券买入' ELSE '证券卖出' END, vc_inter_code, c_entrust_direction,
         en_deal_price, en_deal_amount,
         CASE c_entrust_direction WHEN '1' THEN -(en_deal_amount * en_deal_price + en_fee_total)
              ELSE en_deal_amount * en_deal_price - en_fee_total END,
         50000000, 0, en_fee_yh, en_fee_gh, en_fee_yj, 0, 0, 0, 'CNY', 1002, '银行存款', 0, 0, '1', '', l_deal_no
    FROM thisrealdeal WHERE l_operator_no = 2;

-- Today's flows of zhangwei's seeded deals.
INSERT OR IGNORE INTO tcurrents (l_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, vc_busin_caption,
  vc_inter_code, c_entrust_direction, en_entrust_price, l_busin_amount, en_occur_balance, en_post_balance, en_fare2,
  en_fare3, en_fare4, vc_subject_name, l_deal_no)
  SELECT l_deal_no, l_deal_date, l_operator_no, l_fund_id, l_asset_id,
         CASE c_entrust_direction WHEN '1' THEN '证券买入' ELSE '证券卖出' END, vc_inter_code, c_entrust_direction,
         en_deal_price, en_deal_amount,
         CASE c_entrust_direction WHEN '1' THEN -(en_deal_amount * en_deal_price + en_fee_total)
              ELSE en_deal_amount * en_deal_price - en_fee_total END,
         50000000, en_fee_yh, en_fee_gh, en_fee_yj, '银行存款', l_deal_no
    FROM trealdeal WHERE l_operator_no = 2;

DROP TABLE IF EXISTS querywin_days;

-- 研究观察池 (36) holds 估值观察池 (37) and 周期观察池 (38), which holds 产能观察池 (39).
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, l_fund_id,
  l_company_id, l_dimlayer_id, c_stockpool_type, c_company_ralation, l_max_amount) VALUES
  (36, -1, 36, '研究观察池', 'P036', '5', -1, -1, 0, 'X', '1', 0),
  (37, 36, 36, '估值观察池', 'P037', '5', -1, -1, 0, 'X', '1', 0),
  (38, 36, 36, '周期观察池', 'P038', '5', -1, -1, 0, 'Y', '1', 0),
  (39, 38, 36, '产能观察池', 'P039', '5', -1, -1, 0, 'Y', '1', 0);
INSERT OR IGNORE INTO ttradestock (l_serial_id, vc_inter_code, vc_memo) VALUES
  (36, '000333SZ', '基本面跟踪'), (37, '000651SZ', ''), (38, '002594SZ', ''), (39, '000858SZ', '');
UPDATE ttradestock SET l_add_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), l_operator_no = 2,
  l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) WHERE l_serial_id BETWEEN 36 AND 39 AND l_add_date = 0;

-- The service charges of the demo desk: the technical service fee (fee type 'Q', 0.002 % of a
-- deal's balance) and the fees of the last 40 trade days of the two accounts 稳健增长 (units 11
-- and 12) and 价值精选 (unit 21); their units' commissions of the same days, cumulated into the
-- asset-day rows there are (today's and the seeded history days), the row of a day holding what
-- was charged up to the trade day before it.
INSERT OR IGNORE INTO tfee (l_fee_id, vc_fee_name, c_market_no, c_stock_type, c_entrust_direction, en_fee_ratio, en_min_fee,
  en_max_fee, c_status, c_fee_type, l_fund_id, vc_inter_code, vc_stockholder_id, vc_seat_id, en_face_value_ratio,
  en_balance_ratio) VALUES
  (6901, '技术服务费', '', '', '', 0.00002, 0, 0, '1', 'Q', -1, '', 'N.A.', 'N.A.', 0, 0);

CREATE TEMP TABLE IF NOT EXISTS servicecharge_days AS
  SELECT l_date, ROW_NUMBER() OVER (ORDER BY l_date) n FROM (
    SELECT l_date FROM TTradeDate
     WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
     ORDER BY l_date DESC LIMIT 40);

-- Per day: two securities in the equity unit's 蓝筹组合, one in the fixed-income unit and two in
-- 精选组合, the quantities changing from day to day.
INSERT INTO ttechservicefee (l_date, l_fund_id, l_basecombi_id, c_market_no, vc_inter_code, l_deal_amount,
  en_deal_balance, en_fee_qt, vc_currency_no, l_asset_id)
  SELECT d.l_date, s.fund, s.combi, s.market, s.code, s.base * (1 + (d.n + s.k) % 5),
         round(s.base * (1 + (d.n + s.k) % 5) * s.price, 2),
         round(s.base * (1 + (d.n + s.k) % 5) * s.price * 0.00002, 4), 'CNY', s.unit
    FROM servicecharge_days d,
         (SELECT 1 k, 1 fund, 111 combi, 11 unit, '1' market, '600000SS' code, 10000 base, 10.25 price
          UNION ALL SELECT 2, 1, 111, 11, '1', '600036SS', 5000, 33.20
          UNION ALL SELECT 3, 1, 121, 12, '1', '600016SS', 20000, 3.90
          UNION ALL SELECT 4, 2, 211, 21, '1', '600030SS', 8000, 21.00
          UNION ALL SELECT 5, 2, 211, 21, '2', '000002SZ', 12000, 7.50) s
   WHERE NOT EXISTS (SELECT 1 FROM ttechservicefee t WHERE t.l_date = d.l_date AND t.l_basecombi_id = s.combi
                        AND t.vc_inter_code = s.code);

-- Commission of a unit on day n, the actual commission nine tenths of it.
CREATE TEMP TABLE IF NOT EXISTS servicecharge_yj AS
  SELECT u.l_asset_id, d.l_date, d.n, round(50 + (u.l_asset_id % 10) * 7 + (d.n % 5) * 12.5, 2) yj,
         round((50 + (u.l_asset_id % 10) * 7 + (d.n % 5) * 12.5) * 0.9, 2) real_yj
    FROM servicecharge_days d, (SELECT 11 l_asset_id UNION ALL SELECT 12 UNION ALL SELECT 21) u;

UPDATE thisassetday SET
  en_total_yj = (SELECT COALESCE(sum(y.yj), 0) FROM servicecharge_yj y
                  WHERE y.l_asset_id = thisassetday.l_asset_id AND y.l_date < thisassetday.l_date),
  en_total_real_yj = (SELECT COALESCE(sum(y.real_yj), 0) FROM servicecharge_yj y
                       WHERE y.l_asset_id = thisassetday.l_asset_id AND y.l_date < thisassetday.l_date)
 WHERE l_asset_id IN (11, 12, 21) AND vc_currency_no = 'CNY'
   AND l_date IN (SELECT l_date FROM servicecharge_days);

UPDATE tassetday SET
  en_total_yj = (SELECT COALESCE(sum(y.yj), 0) FROM servicecharge_yj y WHERE y.l_asset_id = tassetday.l_asset_id),
  en_total_real_yj = (SELECT COALESCE(sum(y.real_yj), 0) FROM servicecharge_yj y
                       WHERE y.l_asset_id = tassetday.l_asset_id)
 WHERE l_asset_id IN (11, 12, 21) AND vc_currency_no = 'CNY';

-- "技术服务费" in the statistics menu for the administrator and chenjie (all four tabs) and in
-- the trading menu for the traders: zhangwei the deal query, lina the account figures too.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('7006', '技术服务费', '2000', '1', 'querydesk.dll', 'DoTecServChargeMain', '7006', '', '', 'menu2002', '0', '技术服务费',
   '0', '0', 16),
  ('1812', '技术服务费', '1000', '1', 'querydesk.dll', 'DoTecServChargeMainForTrade', '1812', '', '', 'menu1002', '0',
   '技术服务费', '0', '0', 18);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('7006', '1', '账户技术服务费统计'), ('7006', '2', '单元技术服务费统计'), ('7006', '3', '技术服务费查询'),
  ('7006', '4', '佣金统计'),
  ('1812', '1', '账户技术服务费统计'), ('1812', '2', '单元技术服务费统计'), ('1812', '3', '技术服务费查询'),
  ('1812', '4', '佣金统计');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '7006', '1234'), (5, '7006', '1234'), (2, '1812', '3'), (3, '1812', '13');

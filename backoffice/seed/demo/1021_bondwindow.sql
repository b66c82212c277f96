-- The bond window's interbank bonds, all kept at 中债登 and dated from today: 25附息国债03, a
-- ten-year semi-annual treasury 45 days into its first coupon; 25贴现国债01, a one-year bill
-- issued at 98.50; 23东江能源MTN01, annual coupons with an investor put after three years;
-- 24东江城投PPN01, which is not quoted on its net price. Their interest of today and of the
-- next trade day is the back office's interest rule on those days.
INSERT OR IGNORE INTO tissuer (l_issuer_id, vc_issuer_name, c_publisher_appraise, c_publisher_outer_appraise,
  c_publisher_mix_appraise, vc_publisher_appraise_organ) VALUES
  (9003, '东江能源集团', 'AA+', '2', '2', '东江信用评级');
UPDATE tissuer SET c_publisher_appraise = 'AAA', c_publisher_outer_appraise = '1', c_publisher_mix_appraise = '1',
  vc_publisher_appraise_organ = '中债资信' WHERE l_issuer_id = 9001;

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, l_repo_days, l_date, l_company_id) VALUES
  ('250003IB', '250003', '25附息国债03', '5', '2', '25FX03', 1, 99.62, 100, 20250415, '1', '3', 1, 'CNY', 99.60, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9001),
  ('259901IB', '259901', '25贴现国债01', '5', '2', '25TX01', 1, 99.10, 100, 20250115, '1', '3', 1, 'CNY', 99.08, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9001),
  ('232301IB', '232301', '23东江能源MTN01', '5', '2', '23DJNY', 1, 100.35, 100, 20230601, '1', '3', 1, 'CNY', 100.30, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9003),
  ('249901IB', '249901', '24东江城投PPN01', '5', '2', '24DJCT', 1, 100.10, 100, 20240901, '1', '3', 1, 'CNY', 100.05, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 9003);

WITH d(code, b, years, rate, pay, inteval, issue, netflag, outer, organ) AS (VALUES
  ('250003IB', date('now', 'localtime', '-45 days'), 10, 0.026, '2', 0.5, 100, '1', '1', '中债资信'),
  ('259901IB', date('now', 'localtime', '-90 days'), 1, 0, '3', 0, 98.5, '1', '1', '中债资信'),
  ('232301IB', date('now', 'localtime', '-200 days'), 5, 0.032, '2', 1, 100, '1', '2', '东江信用评级'),
  ('249901IB', date('now', 'localtime', '-120 days'), 3, 0.041, '2', 1, 100, '0', '3', '东江信用评级'))
INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, en_year_rate, l_begin_date, l_end_date, l_begincal_date,
  c_pay_interest_type, en_pay_inteval, l_pay_times, c_status, c_interest_flag, c_net_price, c_yield_ratio_type,
  en_face_price, en_publish_price, en_exist_limite, c_interest_type, c_trustee, l_publish_date, l_market_date,
  c_basic_rate_type, en_basic_rate, vc_mixed_type, c_outer_appraise, vc_appraise_organ)
  SELECT code, rate * 100, rate, CAST(strftime('%Y%m%d', b) AS INTEGER),
         CAST(strftime('%Y%m%d', date(b, '+' || years || ' years')) AS INTEGER), CAST(strftime('%Y%m%d', b) AS INTEGER),
         pay, inteval, CASE WHEN inteval > 0 THEN CAST(1 / inteval AS INTEGER) ELSE 1 END, '1', '1', netflag, '1', 100, issue,
         years, '1', '1', CAST(strftime('%Y%m%d', date(b, '-7 days')) AS INTEGER),
         CAST(strftime('%Y%m%d', date(b, '+3 days')) AS INTEGER), '1', 0, '6', outer, organ
    FROM d;

-- The put: exercise at 100 on the third anniversary, registration in the month before.
UPDATE tbondproperty SET c_investor_operation_type = '1', en_investor_operation_price = 100,
  l_investor_operation_date = CAST(strftime('%Y%m%d', date('now', 'localtime', '-200 days', '+3 years')) AS INTEGER),
  l_zqhs_begindate = CAST(strftime('%Y%m%d', date('now', 'localtime', '-200 days', '+3 years', '-30 days')) AS INTEGER),
  l_zqhs_enddate = CAST(strftime('%Y%m%d', date('now', 'localtime', '-200 days', '+3 years', '-20 days')) AS INTEGER),
  en_bp_ceiling = 300, en_bp_floor = -100
  WHERE vc_inter_code = '232301IB';

-- Interest per hundred on a day: the coupon's share of its period (a bill: its discount's
-- share of its life), as the back office's own interest function gives it.
WITH days(today, nextday) AS (SELECT date('now', 'localtime'), (SELECT substr(min(l_date), 1, 4) || '-' ||
    substr(min(l_date), 5, 2) || '-' || substr(min(l_date), 7, 2) FROM TTradeDate WHERE c_trade_date = '1'
    AND l_date > CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER))),
  p(code, b, r, inteval, pay, issue, e) AS (SELECT vc_inter_code, substr(l_begincal_date, 1, 4) || '-' ||
    substr(l_begincal_date, 5, 2) || '-' || substr(l_begincal_date, 7, 2), en_year_rate, en_pay_inteval,
    c_pay_interest_type, en_publish_price, substr(l_end_date, 1, 4) || '-' || substr(l_end_date, 5, 2) || '-' ||
    substr(l_end_date, 7, 2) FROM tbondproperty WHERE vc_inter_code IN ('250003IB', '259901IB', '232301IB', '249901IB')),
  a(code, now_i, next_i) AS (SELECT code,
    CASE WHEN pay = '3' THEN (100 - issue) * (julianday(today) - julianday(b)) / (julianday(e) - julianday(b))
         ELSE 100 * r * inteval * (julianday(today) - julianday(b)) /
              (julianday(date(b, '+' || CAST(round(12 * inteval) AS INTEGER) || ' months')) - julianday(b)) END,
    CASE WHEN pay = '3' THEN (100 - issue) * (julianday(nextday) - julianday(b)) / (julianday(e) - julianday(b))
         ELSE 100 * r * inteval * (julianday(nextday) - julianday(b)) /
              (julianday(date(b, '+' || CAST(round(12 * inteval) AS INTEGER) || ' months')) - julianday(b)) END
    FROM p, days)
UPDATE tbondproperty SET en_bond_interest = (SELECT round(now_i, 12) FROM a WHERE a.code = tbondproperty.vc_inter_code),
  en_next_bond_interest = (SELECT round(next_i, 12) FROM a WHERE a.code = tbondproperty.vc_inter_code),
  en_interest = (SELECT round(now_i, 8) FROM a WHERE a.code = tbondproperty.vc_inter_code)
  WHERE vc_inter_code IN ('250003IB', '259901IB', '232301IB', '249901IB');

INSERT OR IGNORE INTO tstockappraise (l_serial_no, l_company_no, l_date, vc_inter_code, c_inside_appraise,
  vc_inappraise_organ, l_operator_no, c_status) VALUES
  (101, 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), '232301IB', '2', '投资部', 1, '1');
UPDATE tarnsequence SET l_value = 101 WHERE vc_name = 'seqtstockappraise' AND l_value < 101;

-- Bonds and repos of the interbank market are entered through its bond ("5") and repo ("6")
-- instruction windows.
UPDATE tstocktype SET vc_instr_interfaces = '5,6' WHERE c_stock_type IN ('2', '3');

-- Interbank counterparties: 江城农商银行 with one dealer and one account, 海湾证券 with two of
-- each.
INSERT OR IGNORE INTO ttraderival (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status) VALUES
  (11, 'B0011', '江城农商银行', '3', '1'), (12, 'B0012', '海湾证券', '4', '1');
INSERT OR IGNORE INTO trivaltrader (vc_trader_id, l_rival_id, vc_trader_name, vc_telephone) VALUES
  ('T1101', 11, '李明', '021-61000001'), ('T1201', 12, '王强', '0755-82000001'), ('T1202', 12, '赵敏', '0755-82000002');
INSERT OR IGNORE INTO tbankaccount (l_serial_no, vc_id, vc_account_name, vc_bank_name, vc_account, c_busin_class,
  vc_sub_type, c_trustee) VALUES
  (1101, '11', '江城农商银行', '江城农商银行资金清算中心', '6222110000001', '2', '1', '1'),
  (1201, '12', '海湾证券', '海湾银行深圳分行', '6222120000001', '2', '1', '1'),
  (1202, '12', '海湾证券', '海湾银行上海分行', '6222120000002', '2', '1', '1');

-- A trader may change every element of an interbank instruction.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10503, '1,2,3,4,5,6,7,8,9', '交易员允许修改银行间指令的要素');

-- The option kinds of the issuer (10074) and of the investor (10072).
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (10072, '0', '无选择权', 0), (10072, '1', '投资人回售权', 1), (10072, '2', '投资人调整票面利率', 2),
  (10072, '12', '回售权及调整票面利率', 3),
  (10074, '0', '无选择权', 0), (10074, '1', '发行人赎回权', 1), (10074, '2', '发行人调整票面利率', 2);

-- 稳健增长's rate-bond combination buys, sells and puts back interbank bonds.
UPDATE tcombi SET vc_entrust_directions = '1,2,3,4,B' WHERE l_combi_id = 121 AND vc_entrust_directions = '1,2';

-- Issuing from the bond window: the T+0 cut-off is off (60180 0) and lists no fund.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60180, '0', '银行间T+0资金付出指令截止时点'),
  (60179, '', '银行间T+0截止时点控制的账户'),
  (60733, '', '必须通过询价下达指令的业务类别'),
  (60514, '', '银行间指令结束日期控制');

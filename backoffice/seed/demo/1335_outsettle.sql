-- The settlement desk's demo rows: "交收管理" (2029) under "清算管理", settled by admin and chenjie,
-- looked at by wangfang; the business it settles and fifteen of today's pending settlements of
-- funds 1 and 2 whose originating numbers are their deals' (the interbank rows IB0001 to IB0008
-- of the cash linkage keep their own class and stay off this desk); two of yesterday's.
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('2029', '交收管理', '8100', '1', 'otcdesk.dll', 'OutSettle', '2029', '', '', 'menu2029', '0', '交收管理', '0', '0', 5);
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES
  ('2029', '1', '资金交收'), ('2029', '2', '证券交收'), ('2029', '3', '交收复核'), ('2029', '4', '资金查看'),
  ('2029', '5', '证券查看'), ('2029', '6', '交收延期');
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (1, '2029', '123456'), (5, '2029', '123456'), (4, '8100', ''), (4, '2029', '45');

INSERT OR REPLACE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (40503, '1', '银行间业务打印成交单'), (40417, '1', '交收管理模块');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (10061, '1', '交易类', 1), (10061, '2', '权益类', 2), (10061, '3', '资金类', 3), (10061, 'd', '非投资类', 4),
  (60049, '0', '无需执行', 0), (60049, '1', '未生成', 1), (60049, '2', '已发送未执行', 2), (60049, '3', '已执行', 3),
  (60049, '4', '已撤销', 4);

INSERT OR IGNORE INTO tbusinflag (l_busin_flag, vc_busin_name, c_status) VALUES
  (40101, '非投资资金增加', '1'), (40102, '非投资资金减少', '1'), (40223, '定期存款存入', '1'),
  (40227, '定期存款到期', '1'), (40335, '债券分销认购', '1'), (41501, '网下新股申购', '1'),
  (71902, '开放式基金申购', '1'), (71909, '开放式基金现金分红', '1'), (72402, '交收流水', '1');
UPDATE tbusinflag SET c_busin_type = CASE
    WHEN l_busin_flag IN (40101, 40102) THEN 'd' WHEN l_busin_flag IN (71909) THEN '2'
    WHEN l_busin_flag IN (40223, 40227) THEN '3' ELSE '1' END
  WHERE l_busin_flag IN (40101, 40102, 40223, 40227, 40335, 41000, 41201, 41210, 41501, 71902, 71909);

-- What the desk settles: business flag, market and class, cash and securities sides.
INSERT OR IGNORE INTO totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class,
  c_judge_available, c_execute_type, c_cahsettle_flag, c_secrsettle_flag, l_settle_flag, l_settle_fail_flag,
  c_settle_process) VALUES
  ('settle_41000_5_2', '', '银行间现券买卖交收', 41000, '5', '2', '0', '1', '1', '1', 72402, 0, '3'),
  ('settle_41201_5_2', '', '银行间质押式回购交收', 41201, '5', '2', '0', '1', '1', '1', 72402, 0, '3'),
  ('settle_41210_5_2', '', '银行间回购到期交收', 41210, '5', '2', '0', '1', '1', '1', 72402, 0, '3'),
  ('settle_40223_5_2', '', '定期存款存入交收', 40223, '5', '2', '0', '1', '1', '0', 72402, 0, '3'),
  ('settle_40227_5_2', '', '定期存款到期交收', 40227, '5', '2', '0', '1', '1', '0', 72402, 0, '3'),
  ('settle_40335_5_2', '', '债券分销认购交收', 40335, '5', '2', '0', '1', '1', '1', 72402, 0, '3'),
  ('settle_41501_1_W', '', '网下新股申购交收', 41501, '1', 'W', '0', '1', '1', '1', 72402, 0, '3'),
  ('settle_71902_6_A', '', '开放式基金申购交收', 71902, '6', 'A', '0', '1', '1', '1', 72402, 0, '3'),
  ('settle_71909_6_A', '', '开放式基金分红交收', 71909, '6', 'A', '0', '1', '1', '0', 72402, 0, '3'),
  ('settle_40101_0_M', '', '非投资资金增加交收', 40101, '0', 'M', '0', '1', '1', '0', 72402, 0, '3'),
  ('settle_40102_0_M', '', '非投资资金减少交收', 40102, '0', 'M', '0', '1', '1', '0', 72402, 0, '3');

-- Custody and bank accounts of the units and accounts.
UPDATE tasset SET vc_bank_account = '6222' || l_asset_id || '0001', vc_account_name = vc_asset_name || '托管户',
  vc_bank_name = '中国工商银行上海分行', l_local_custodian = 1
  WHERE l_fund_id IN (1, 2);
UPDATE tfundinfo SET vc_trust_account = '9558' || l_fund_id || '0001', vc_account_name = vc_fund_name || '托管户',
  vc_bank_name = '中国银行上海分行', l_local_custodian = 3, c_tasettle_type = CASE l_fund_id WHEN 1 THEN '1' ELSE '0' END
  WHERE l_fund_id IN (1, 2);

CREATE TEMP TABLE os_day AS SELECT
  CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) d,
  (SELECT min(l_date) FROM TTradeDate WHERE c_trade_date = '1'
     AND l_date > CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)) n,
  (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1'
     AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)) p;

-- The interbank deals behind the DVP buy and the repo (their serials are the records'
-- originating numbers); the other records' deals are not seeded.
INSERT OR IGNORE INTO tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, l_index_daily_modify,
  l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, l_deal_amount, en_deal_price, en_deal_balance, en_rate,
  l_trade_rival_no, l_deal_time, l_operator_no, c_market_no, c_busin_class, l_first_settle_date, l_second_settle_date,
  c_first_settle_type, c_second_settle_type, l_hg_days)
  SELECT b.column1, d, b.column2, b.column3, 1, b.column4, b.column5, b.column6, b.column7, b.column8, b.column9,
         b.column10, b.column11, 1, 100000, 1, '5', '2', d, CASE WHEN b.column12 > 0 THEN n ELSE 0 END, b.column13, '1',
         b.column12
    FROM (VALUES
      (192451, 'TARN192451', 0, 1, 111, '240001IB', '3', 10000, 101.25, 1012500, 0, 0, '3'),
      (192452, 'TARN192452', 0, 1, 121, '240205IB', '5', 20000, 100, 2000000, 1.85, 1, '1')) b, os_day;
UPDATE tbankrealdeal SET en_second_clear_balance = 2001013.70 WHERE l_serial_no = 192452;
-- The deposit behind 192409 and 192410.
INSERT OR IGNORE INTO tdepositreceipt (l_confirm_no, l_deposit_confirm_no, c_rate_type, en_rate, vc_receipt_no, l_end_date)
  SELECT 192481, 1, '1', 2.1, 'CD2027001', n FROM os_day;

-- A transfer from fund 1 to fund 2, approved.
INSERT OR IGNORE INTO tnoninvestbusiness (l_busin_no, l_date, l_busin_flag, l_fund_id, l_asset_id, l_target_fund,
  l_target_asset, en_balance, c_check_status, l_operator_no)
  SELECT 192471, d, 40102, 1, 11, 2, 21, 800000, '2', 1 FROM os_day;

INSERT OR IGNORE INTO tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id,
  en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, l_settle_date, c_status,
  c_busin_class, l_relate_no, c_cash_status, c_cashsettle_flag, c_stocksettle_flag, c_settle_type, vc_inter_code,
  l_settle_amount, en_price, l_trade_rival_no, c_clear_speed, c_asset_settle_flag, c_cash_enable_change_flag, vc_remark)
  SELECT r.column1, d, r.column2, r.column3, r.column4, r.column5, r.column6, r.column7, r.column8, r.column9, d,
         CASE WHEN r.column10 = 1 THEN n ELSE d END, r.column11, r.column12, r.column13, r.column14, r.column15,
         r.column16, r.column17, r.column18, r.column19, r.column20, r.column21, '0', r.column22, r.column23, r.column24
    FROM (VALUES
      -- A DVP bond buy.
      (192401, '192451', 41000, 1, 111, 1012500, '2', '3', '5', 0, '1', '2', 0, '0', '1', '1', '3', '240001IB', 10000, 101.25, 1, '1', '0', 'DVP现券买入'),
      -- A pledged repo: the first leg today, the buy-back leg tomorrow.
      (192402, '192452', 41201, 1, 121, 2000000, '1', '5', '5', 0, '1', '2', 1924, '0', '1', '1', '1', '240205IB', 20000, 100, 1, '1', '1', '质押式回购融资首期'),
      (192403, '192452', 41210, 1, 121, 2001013.70, '2', '5', '5', 1, '1', '2', 1924, '0', '1', '1', '1', '240205IB', 20000, 100, 1, '1', '1', '质押式回购到期购回'),
      -- The TA group of fund 1 (settled together by the fund's TA settlement type) and a dividend.
      (192404, '192461', 71902, 1, 111, 300000, '2', 'p', '6', 0, '1', 'A', 0, '0', '1', '0', '1', '270001OF', 0, 1, 4, '0', '0', '开放式基金申购'),
      (192405, '192462', 71902, 1, 112, 200000, '2', 'p', '6', 0, '1', 'A', 0, '0', '1', '0', '1', '270001OF', 0, 1, 4, '0', '0', '开放式基金申购'),
      (192406, '192463', 71909, 2, 211, 18000, '1', 'q', '6', 0, '1', 'A', 0, '0', '1', '0', '1', '270001OF', 0, 1, 4, '0', '0', '现金分红'),
      -- A transfer pair (non-investment business 192471): out of fund 1, into fund 2.
      (192407, '192471', 40102, 1, 111, 800000, '2', ' ', '0', 0, '1', 'M', 1925, '0', '1', '0', '1', ' ', 0, 0, 0, '0', '0', '资金划转转出'),
      (192408, '192471', 40101, 2, 211, 800000, '1', ' ', '0', 0, '1', 'M', 1925, '0', '1', '0', '1', ' ', 0, 0, 0, '0', '0', '资金划转转入'),
      -- A fixed deposit placed today and one falling due tomorrow.
      (192409, '19248101', 40223, 1, 121, 5000000, '2', '1', '5', 1, '1', '2', 0, '0', '1', '0', '1', ' ', 0, 0, 2, '0', '0', '定期存款存入'),
      (192410, '192481', 40227, 1, 121, 5026250, '1', '2', '5', 1, '1', '2', 0, '0', '1', '0', '1', ' ', 0, 0, 2, '0', '0', '定期存款到期'),
      -- An offline IPO subscription, its assets processed.
      (192411, '192464', 41501, 1, 121, 150000, '2', 'W', '1', 0, '1', 'W', 0, '0', '1', '1', '1', '600999SS', 5000, 30, 0, '0', '1', '网下新股申购'),
      -- A bond sell admin settled today, both sides.
      (192412, '192453', 41000, 2, 211, 499000, '1', '4', '5', 0, '1', '2', 0, '0', '2', '2', '3', '250003IB', 5000, 99.8, 1, '1', '0', '现券卖出已交收'),
      -- A bond buy traced back.
      (192413, '192454', 41000, 1, 111, 303900, '2', '3', '5', 0, '2', '2', 0, '0', '1', '1', '3', '240001IB', 3000, 101.3, 1, '1', '0', '现券买入已回溯'),
      -- A bond buy settled and waiting for its review.
      (192414, '192455', 41000, 1, 111, 400400, '2', '3', '5', 0, '1', '2', 0, '0', '3', '3', '3', '259901IB', 4000, 100.1, 1, '1', '0', '现券买入待复核'),
      -- An underwriting purchase whose availability is not handled yet.
      (192415, '192456', 40335, 2, 211, 200100, '2', '3', '5', 0, '1', '2', 0, '0', '1', '1', '3', '240205IB', 2000, 100.05, 1, '1', '0', '分销认购')
    ) r, os_day;

-- Admin's settlement currents of 192412 (cash and securities, today).
INSERT OR IGNORE INTO tcurrents (l_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, vc_busin_caption, vc_inter_code,
  c_entrust_direction, l_busin_amount, en_occur_balance, vc_currency_no, l_busin_flag, l_busin_no, c_deal_type, c_status,
  vc_summary)
  SELECT c.column1, d, 1, 2, 21, '交收流水', '250003IB', '4', c.column2, c.column3, 'CNY', 72402, 192453, c.column4, '1',
         c.column5
    FROM (VALUES (192421, 0, 499000, '1', '资金交收'), (192422, 5000, 0, '2', '证券交收')) c, os_day;

-- Yesterday's two, settled.
INSERT OR IGNORE INTO thispendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id,
  vc_currency_no, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, l_settle_date,
  c_status, c_busin_class, l_relate_no, c_cash_status, c_cashsettle_flag, c_stocksettle_flag, c_settle_type,
  vc_inter_code, l_settle_amount, en_price, l_trade_rival_no, c_clear_speed, c_asset_settle_flag,
  c_cash_enable_change_flag, vc_remark, l_paper_no, c_gx_cash_linked_status)
  SELECT h.column1, p, h.column2, 41000, 1, 111, 'CNY', h.column3, h.column4, h.column5, '5', p, p, '1', '2', 0, '0',
         '2', '2', '3', '240001IB', h.column6, 101.2, 1, '0', '0', '0', h.column7, 0, '0'
    FROM (VALUES (192391, '192381', 506000, '2', '3', 5000, '昨日现券买入'),
                 (192392, '192382', 202400, '1', '4', 2000, '昨日现券卖出')) h, os_day;

DROP TABLE os_day;

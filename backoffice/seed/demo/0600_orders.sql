-- The demo desk's rows of the tables in backoffice/schema/0600_orders.sql.

-- Cash of every demo unit (yuan and, for the equity unit, Hong Kong dollars) and a few
-- positions per unit.
INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 'CNY', 50000000.00, 50000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 'HKD', 2000000.00, 2000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 'CNY', 120000000.00, 120000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 'CNY', 30000000.00, 30000000.00, 0, 0, 0),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 'CNY', 80000000.00, 80000000.00, 0, 0, 0);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount,
  l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '600000SS', '1', '600000', 'B880100001', '23560', '1', '1', 2000000, 2000000, 2000000, 15200000, 15200000),
  (2, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '600036SS', '1', '600036', 'B880100001', '23560', '1', '1', 500000, 500000, 500000, 16000000, 16000000),
  (3, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 112, '000001SZ', '2', '000001', '0899100001', '236700', '1', '1', 800000, 800000, 800000, 8400000, 8400000),
  (4, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 211, '600030SS', '1', '600030', 'B880100002', '23560', '1', '1', 300000, 300000, 300000, 6300000, 6300000),
  (5, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 2, 21, 211, '000002SZ', '2', '000002', '0899100002', '236700', '1', '1', 1000000, 1000000, 1000000, 7500000, 7500000),
  (6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '600028SS', '1', '600028', 'B880100003', '23560', '1', '1', 400000, 400000, 400000, 2500000, 2500000);

-- Open entrusts of the demo traders zhangwei (2) and lina (3) in the bond fund's combination,
-- reported this morning; zhangwei's sell is partly dealt.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, c_entrust_status) VALUES
  (1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93015, 1, 1, 2, 3, 31, 311, '600028SS', '1', '600028',
   'B880100003', '23560', '1', '0', 6.10, 10000, 61000.00, 0, 0, '4'),
  (2, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93020, 2, 1, 2, 3, 31, 311, '600028SS', '1', '600028',
   'B880100003', '23560', '2', '0', 6.40, 50000, 320000.00, 20000, 128000.00, '6'),
  (3, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94001, 3, 2, 3, 3, 31, 311, '600028SS', '1', '600028',
   'B880100003', '23560', '2', '0', 6.50, 30000, 195000.00, 0, 0, '4');

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (7, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '600000SS', '1', '600000', 'B880100001', '23560', '1', '1', '0', 100000, 100000, 100000, 760000, 760000),
  (8, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '190001SS', '1', '190001', 'B880100001', '23560', '1', '1', 'R', 50000, 50000, 50000, 5000000, 5000000),
  (9, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '600016SS', '1', '600016', 'B880100003', '23560', '1', '1', '0', 200000, 200000, 200000, 780000, 780000);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_asset_class, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest, en_interest_invest) VALUES
  (9301, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 12, 121, '101788SZ', '2', '101788', '0899100001',
   '236700', '1', '1', '3', 1000, 1000, 1000, 98000, 98000, 2500),
  (9302, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '500951SS', '1', '500951', 'B880100001',
   '23560', '1', '1', '6', 5000, 5000, 5000, 5000, 5000, 0);

WITH days(l_date) AS (SELECT l_date FROM TTradeDate
                        WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
                        ORDER BY l_date DESC LIMIT 2)
INSERT INTO thisunitstock (l_unit_id, l_date, l_data_change_flag, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code,
  c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type,
  c_asset_class, l_begin_amount, l_current_amount, l_usable_amount, l_frozen_amount, l_buy_amount, l_sale_amount,
  en_buy_balance, en_sale_balance, en_buy_fee, en_sale_fee, en_untransfered_invest, en_current_cost, en_accumulate_Profit,
  l_max_realdeal_serial_no, l_unfrozen_amount, en_interest_invest)
  SELECT u.l_unit_id, d.l_date, 0, u.l_fund_id, u.l_asset_id, u.l_basecombi_id, u.vc_inter_code, u.c_market_no,
         u.vc_report_code, u.vc_stockholder_id, u.vc_bind_seat, u.c_invest_type, u.c_position_direction, u.c_stock_type,
         u.c_asset_class, u.l_begin_amount, u.l_current_amount, u.l_usable_amount, u.l_frozen_amount, u.l_buy_amount,
         u.l_sale_amount, u.en_buy_balance, u.en_sale_balance, u.en_buy_fee, u.en_sale_fee, u.en_untransfered_invest,
         u.en_current_cost, u.en_accumulate_Profit, 0, u.l_unfrozen_amount, u.en_interest_invest
    FROM tunitstock u, days d
   WHERE NOT EXISTS (SELECT 1 FROM thisunitstock h WHERE h.l_unit_id = u.l_unit_id AND h.l_date = d.l_date);

WITH days(l_date) AS (SELECT l_date FROM TTradeDate
                        WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
                        ORDER BY l_date DESC LIMIT 2)
INSERT OR IGNORE INTO thisassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash,
  en_tn_cash, en_stock_asset, en_bond_asset)
  SELECT d.l_date, a.l_fund_id, a.l_asset_id, a.vc_currency_no, a.en_current_cash, a.en_begin_cash, a.en_tn_cash,
         a.en_stock_asset, a.en_bond_asset
    FROM tassetday a, days d;

INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time) VALUES
  (1, 1, 111, '600000SS', '1', 10000, 10.25, 20261218, 93512),
  (2, 1, 111, '600000SS', '1', 5000, 10.26, 20261218, 93640),
  (3, 2, 211, '000001SZ', '2', 20000, 12.1, 20261218, 101502);

-- lina's futures entrusts of the day on two index contracts, for the futures desk's entrust
-- store: one sent from the desk (launch flag "1"), the others by the quick desk ("J").
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id,
  vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance,
  l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag, c_invest_type) VALUES
  (11, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93101, 11, 17, 3, 3, 31, 311, 'IF2701ZJ', '7', 'IF2701',
   '', '', 'V', '0', 3910.0, 2, 7820.0, 2, 2346000.0, '7', '1', '1'),
  (12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93205, 12, 17, 3, 3, 31, 311, 'IF2703ZJ', '7', 'IF2703',
   '', '', 'X', '0', 3925.0, 3, 11775.0, 0, 0, '4', 'J', '1'),
  (13, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94010, 13, 18, 3, 3, 31, 311, 'IF2701ZJ', '7', 'IF2701',
   '', '', 'Y', '0', 3915.0, 1, 3915.0, 0, 0, '4', 'J', '1');

-- zhangwei's entrust pane: with his two free entrusts above, 250 of today's entrusts sent from
-- the trade window (launch flags "1" and "4"), so the pane pages 200 and 50; every status
-- group, single batches and one batch of three (with a modified Hong Kong entrust that is not
-- summed), a futures and a bond entrust. Entrusts still open have nothing left to deal, so
-- the simulated market, the frozen cash and "撤销所有委托" leave them alone.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 248),
rows AS (
  SELECT i, CASE WHEN i >= 246 THEN '600036SS'
                 ELSE substr('600000SS600028SS600036SS600016SS019703SS', (i % 5) * 8 + 1, 8) END code,
         CASE WHEN i % 25 = 0 THEN '6' WHEN i % 25 = 12 THEN '4' ELSE substr('7789577895', i % 10 + 1, 1) END status,
         100 * (1 + i % 10) amount
    FROM n)
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction,
  c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount,
  c_entrust_status, c_launch_flag, c_modify_status, vc_revoke_cause, L_BUSIN_TIMES, EN_BUSIN_BALANCE)
  SELECT 5000 + i, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93000 + (i / 60) * 100 + i % 60, 5000 + i,
         CASE WHEN i >= 246 THEN 2246 ELSE 2000 + i END, 2, 3, 31, 311, code, '1', substr(code, 1, 6),
         CASE WHEN i % 2 = 0 THEN '1' ELSE '2' END, CASE WHEN i = 247 THEN '1' ELSE '0' END, s.en_last_price, amount,
         amount * s.en_last_price,
         CASE status WHEN '7' THEN amount WHEN '8' THEN amount / 2 WHEN '6' THEN amount / 2 ELSE 0 END,
         CASE status WHEN '7' THEN amount WHEN '8' THEN amount / 2 WHEN '6' THEN amount / 2 ELSE 0 END * s.en_last_price,
         CASE status WHEN '8' THEN amount - amount / 2 WHEN '6' THEN amount - amount / 2 WHEN '9' THEN amount
                     WHEN '4' THEN amount ELSE 0 END,
         status, CASE WHEN status IN ('4', '6') OR i % 7 = 0 THEN '4' ELSE '1' END, '1',
         CASE WHEN status = '5' THEN '委托价格超出涨跌停限制' ELSE '' END,
         CASE WHEN status IN ('7', '8', '6') THEN 1 + i % 3 ELSE 0 END,
         CASE status WHEN '7' THEN amount WHEN '8' THEN amount / 2 WHEN '6' THEN amount / 2 ELSE 0 END * s.en_last_price
    FROM rows JOIN tstockinfo s ON s.vc_inter_code = rows.code;

UPDATE tentrusts SET vc_inter_code = 'HK00700', c_market_no = 'H', vc_report_code = '00700', en_entrust_price = 368.4,
  en_entrust_balance = l_entrust_amount * 368.4, l_deal_amount = 0, en_deal_balance = 0, EN_BUSIN_BALANCE = 0,
  L_BUSIN_TIMES = 0, l_cancel_amount = l_entrust_amount, c_entrust_status = '9', c_modify_status = '3'
 WHERE l_entrust_serial_no = 5247;
UPDATE tentrusts SET vc_inter_code = 'IF2701ZJ', c_market_no = '7', vc_report_code = 'IF2701', c_entrust_direction = 'V',
  en_entrust_price = 3910.0, l_entrust_amount = 2, en_entrust_balance = 7820.0, l_deal_amount = 2,
  en_deal_balance = 2346000.0, EN_BUSIN_BALANCE = 2346000.0, L_BUSIN_TIMES = 1, l_cancel_amount = 0,
  c_entrust_status = '7', en_zybzj = 351900.0
 WHERE l_entrust_serial_no = 5240;

-- Three of the wasted bond entrusts become ones for "修改", all from the batch ticket ("4", so
-- the desk's "撤销所有委托" of its single ticket's entrusts leaves them): a buy not reported
-- yet, a sell being reported whose modify is under way (the pane refuses it), and a "6" repo not
-- reported yet. The simulated market deals only reported entrusts, so it leaves them as they are.
UPDATE tentrusts SET c_entrust_status = '1', c_launch_flag = '4', vc_revoke_cause = '', en_entrust_price = 100.50,
  en_entrust_balance = l_entrust_amount * 100.50
 WHERE l_entrust_serial_no = 5004;
UPDATE tentrusts SET c_entrust_status = '3', c_launch_flag = '4', c_modify_status = '2', vc_revoke_cause = ''
 WHERE l_entrust_serial_no = 5009;
UPDATE tentrusts SET vc_inter_code = '204007SS', vc_report_code = '204007', c_entrust_direction = '6',
  en_entrust_price = 2.05, l_entrust_amount = 1000, en_entrust_balance = 100000.0, c_entrust_status = '1',
  vc_revoke_cause = ''
 WHERE l_entrust_serial_no = 5014;

-- His entrusts from other windows, which the trade window's pane does not show: instruction
-- entrusts ("H", two instructions), multi-account, quick, combination, spread, fund and
-- margin-loan sends; all done.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, vc_inter_code,
  c_market_no, vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount,
  en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag) VALUES
  (5249, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100101, 5249, 2249, 2, 3, 31, 311, 900001, 1,
   '600000SS', '1', '600000', '1', '0', 7.85, 1000, 7850.0, 1000, 7850.0, 0, '7', 'H'),
  (5250, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100102, 5250, 2250, 2, 3, 31, 311, 900001, 1,
   '600000SS', '1', '600000', '1', '0', 7.85, 500, 3925.0, 0, 0, 500, '9', 'H'),
  (5251, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100201, 5251, 2251, 2, 3, 31, 311, 900002, 1,
   '600036SS', '1', '600036', '2', '0', 33.60, 300, 10080.0, 300, 10080.0, 0, '7', 'H'),
  (5252, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100301, 5252, 2252, 2, 3, 31, 311, 0, 0,
   '600028SS', '1', '600028', '1', '0', 6.12, 100, 612.0, 100, 612.0, 0, '7', '3'),
  (5253, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100302, 5253, 2253, 2, 3, 31, 311, 0, 0,
   '600028SS', '1', '600028', '1', '0', 6.12, 100, 612.0, 100, 612.0, 0, '7', '6'),
  (5254, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100303, 5254, 2254, 2, 3, 31, 311, 0, 0,
   '600028SS', '1', '600028', '1', '0', 6.12, 100, 612.0, 100, 612.0, 0, '7', 'A'),
  (5255, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100304, 5255, 2255, 2, 3, 31, 311, 0, 0,
   'IF2701ZJ', '7', 'IF2701', 'V', '0', 3910.0, 1, 3910.0, 0, 0, 1, '9', 'D'),
  (5256, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100305, 5256, 2256, 2, 3, 31, 311, 0, 0,
   '600028SS', '1', '600028', '1', '0', 6.12, 100, 612.0, 100, 612.0, 0, '7', 'I'),
  (5257, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100306, 5257, 2257, 2, 3, 31, 311, 0, 0,
   '600028SS', '1', '600028', '1', '0', 6.12, 100, 612.0, 100, 612.0, 0, '7', 'O');

-- Two open entrusts of his spread window ("D") in the fund he may pick, a futures and a stock
-- one, for its pane's withdraw: the futures one goes to "svc_ftr_wd", the stock one to "svc_withdraw". Nothing is
-- left to deal, so the simulated market leaves them alone.
INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no,
  l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, vc_inter_code,
  c_market_no, vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount,
  en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag) VALUES
  (5258, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100401, 5258, 2258, 2, 1, 11, 111, 0, 0,
   'IF2701ZJ', '7', 'IF2701', 'V', '0', 3905.0, 2, 7810.0, 0, 0, 2, '4', 'D'),
  (5259, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100402, 5259, 2258, 2, 1, 11, 111, 0, 0,
   '600028SS', '1', '600028', '1', '0', 6.12, 200, 1224.0, 100, 612.0, 100, '6', 'D');

-- zhangwei's deals of today for the deal pane: several fills of his trade-window entrusts
-- (launch flags "1" and "4"), a repo (entrust 5030, below), and the fills of instructions
-- 900001 and 900002 ("H"). Fees by the simulated market's schedule (tfee, 0300_basedata).
UPDATE tentrusts SET vc_inter_code = '204007SS', vc_report_code = '204007', c_entrust_direction = '5',
  en_entrust_price = 2.10, l_entrust_amount = 1000, en_entrust_balance = 100000.0, l_deal_amount = 1000,
  en_deal_balance = 2100.0, EN_BUSIN_BALANCE = 2100.0, L_BUSIN_TIMES = 1, l_cancel_amount = 0, c_entrust_status = '7'
 WHERE l_entrust_serial_no = 5030;

INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, c_launch_flag, l_operator_no,
  l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, en_fee_yj, en_fee_yh, en_fee_gh, en_fee_total) VALUES
  (101, 3, 311, '600028SS', '2', 100, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93100, 5001, 31, '1', 2, 0, 0, 200, 5.0, 0.31, 0.01, 5.32),
  (102, 3, 311, '600028SS', '2', 100, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93237, 5001, 31, '1', 2, 0, 0, 200, 5.0, 0.31, 0.01, 5.32),
  (103, 3, 311, '600036SS', '1', 150, 33.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93414, 5002, 31, '1', 2, 0, 0, 300, 5.0, 0.0, 0.05, 5.05),
  (104, 3, 311, '600000SS', '2', 300, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93551, 5005, 31, '1', 2, 0, 0, 600, 5.0, 1.18, 0.02, 6.2),
  (105, 3, 311, '600000SS', '2', 300, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93728, 5005, 31, '1', 2, 0, 0, 600, 5.0, 1.18, 0.02, 6.2),
  (106, 3, 311, '600028SS', '1', 400, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 93905, 5006, 31, '1', 2, 0, 0, 700, 5.0, 0.0, 0.02, 5.02),
  (107, 3, 311, '600028SS', '1', 300, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94042, 5006, 31, '1', 2, 0, 0, 700, 5.0, 0.0, 0.02, 5.02),
  (108, 3, 311, '600036SS', '2', 200, 33.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94219, 5007, 31, '4', 2, 0, 0, 800, 5.0, 3.36, 0.07, 8.43),
  (109, 3, 311, '600036SS', '2', 200, 33.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94356, 5007, 31, '4', 2, 0, 0, 800, 5.0, 3.36, 0.07, 8.43),
  (110, 3, 311, '600000SS', '1', 100, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94533, 5010, 31, '1', 2, 0, 0, 100, 5.0, 0.0, 0.01, 5.01),
  (111, 3, 311, '600028SS', '2', 100, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94710, 5011, 31, '1', 2, 0, 0, 200, 5.0, 0.31, 0.01, 5.32),
  (112, 3, 311, '600028SS', '2', 100, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 94847, 5011, 31, '1', 2, 0, 0, 200, 5.0, 0.31, 0.01, 5.32),
  (113, 3, 311, '600000SS', '2', 300, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95024, 5015, 31, '1', 2, 0, 0, 600, 5.0, 1.18, 0.02, 6.2),
  (114, 3, 311, '600000SS', '2', 300, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95201, 5015, 31, '1', 2, 0, 0, 600, 5.0, 1.18, 0.02, 6.2),
  (115, 3, 311, '600028SS', '1', 400, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95338, 5016, 31, '1', 2, 0, 0, 700, 5.0, 0.0, 0.02, 5.02),
  (116, 3, 311, '600028SS', '1', 300, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95515, 5016, 31, '1', 2, 0, 0, 700, 5.0, 0.0, 0.02, 5.02),
  (117, 3, 311, '600036SS', '2', 200, 33.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95652, 5017, 31, '1', 2, 0, 0, 800, 5.0, 3.36, 0.07, 8.43),
  (118, 3, 311, '600036SS', '2', 200, 33.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 95829, 5017, 31, '1', 2, 0, 0, 800, 5.0, 3.36, 0.07, 8.43),
  (119, 3, 311, '600000SS', '1', 100, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100006, 5020, 31, '1', 2, 0, 0, 100, 5.0, 0.0, 0.01, 5.01),
  (120, 3, 311, '600028SS', '2', 100, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100143, 5021, 31, '4', 2, 0, 0, 200, 5.0, 0.31, 0.01, 5.32),
  (121, 3, 311, '600028SS', '2', 100, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100320, 5021, 31, '4', 2, 0, 0, 200, 5.0, 0.31, 0.01, 5.32),
  (122, 3, 311, '600036SS', '1', 150, 33.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100457, 5022, 31, '1', 2, 0, 0, 300, 5.0, 0.0, 0.05, 5.05),
  (123, 3, 311, '600000SS', '2', 200, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100634, 5025, 31, '4', 2, 0, 0, 600, 5.0, 0.79, 0.02, 5.81),
  (124, 3, 311, '600000SS', '2', 100, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100811, 5025, 31, '4', 2, 0, 0, 600, 5.0, 0.39, 0.01, 5.4),
  (125, 3, 311, '600028SS', '1', 400, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100948, 5026, 31, '1', 2, 0, 0, 700, 5.0, 0.0, 0.02, 5.02),
  (126, 3, 311, '600028SS', '1', 300, 6.12, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101125, 5026, 31, '1', 2, 0, 0, 700, 5.0, 0.0, 0.02, 5.02),
  (127, 3, 311, '600000SS', '1', 600, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101302, 5249, 31, 'H', 2, 900001, 1, 1000, 5.0, 0.0, 0.05, 5.05),
  (128, 3, 311, '600000SS', '1', 400, 7.85, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101439, 5249, 31, 'H', 2, 900001, 1, 1000, 5.0, 0.0, 0.03, 5.03),
  (129, 3, 311, '600036SS', '2', 300, 33.6, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101616, 5251, 31, 'H', 2, 900002, 1, 300, 5.0, 5.04, 0.1, 10.14),
  (130, 3, 311, '204007SS', '5', 1000, 2.1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101753, 5030, 31, '1', 2, 0, 0, 1000, 0.0, 0.0, 0.0, 0.0);

-- The multi-account desk's units: cash, 600000 in most of them and the treasury bond 019703 in
-- some; the stock and bond columns carry those holdings at their last prices, so that net values
-- and weights differ from unit to unit.
INSERT OR IGNORE INTO tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_begin_cash, en_tn_cash,
  en_stock_asset, en_bond_asset) VALUES
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 41, 'CNY', 5000000.00, 5000000.00, 0, 78500.00, 201040.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 42, 'CNY', 6370000.00, 6370000.00, 0, 628000.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 43, 'CNY', 7740000.00, 7740000.00, 0, 1177500.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 44, 'CNY', 9110000.00, 9110000.00, 0, 1727000.00, 201040.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 45, 'CNY', 10480000.00, 10480000.00, 0, 0.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 46, 'CNY', 11850000.00, 11850000.00, 0, 1020500.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 51, 'CNY', 13220000.00, 13220000.00, 0, 1570000.00, 201040.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 52, 'CNY', 5590000.00, 5590000.00, 0, 314000.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 53, 'CNY', 6960000.00, 6960000.00, 0, 863500.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 54, 'CNY', 8330000.00, 8330000.00, 0, 0.00, 201040.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 55, 'CNY', 9700000.00, 9700000.00, 0, 157000.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 61, 'CNY', 11070000.00, 11070000.00, 0, 706500.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 62, 'CNY', 12440000.00, 12440000.00, 0, 1256000.00, 201040.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 63, 'CNY', 13810000.00, 13810000.00, 0, 1805500.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 64, 'CNY', 6180000.00, 6180000.00, 0, 0.00, 0.00),
  (CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 65, 'CNY', 7550000.00, 7550000.00, 0, 1099000.00, 201040.00);

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (9401, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 41, 411, '600000SS', '1', '600000', 'B880100004', '23560', '1', '1', '0', 10000, 10000, 10000, 76000, 76000),
  (9402, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 41, 411, '019703SS', '1', '019703', 'B880100004', '23560', '1', '1', '2', 2000, 2000, 2000, 200000, 200000),
  (9403, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 42, 421, '600000SS', '1', '600000', 'B880100004', '23560', '1', '1', '0', 80000, 80000, 80000, 608000, 608000),
  (9404, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 43, 431, '600000SS', '1', '600000', 'B880100004', '23560', '1', '1', '0', 150000, 150000, 150000, 1140000, 1140000),
  (9405, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 44, 441, '600000SS', '1', '600000', 'B880100004', '23560', '1', '1', '0', 220000, 220000, 220000, 1672000, 1672000),
  (9406, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 44, 441, '019703SS', '1', '019703', 'B880100004', '23560', '1', '1', '2', 2000, 2000, 2000, 200000, 200000),
  (9407, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 4, 46, 461, '600000SS', '1', '600000', 'B880100004', '23560', '1', '1', '0', 130000, 130000, 130000, 988000, 988000),
  (9408, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 51, 511, '600000SS', '1', '600000', 'B880100005', '23560', '1', '1', '0', 200000, 200000, 200000, 1520000, 1520000),
  (9409, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 51, 511, '019703SS', '1', '019703', 'B880100005', '23560', '1', '1', '2', 2000, 2000, 2000, 200000, 200000),
  (9410, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 52, 521, '600000SS', '1', '600000', 'B880100005', '23560', '1', '1', '0', 40000, 40000, 40000, 304000, 304000),
  (9411, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 53, 531, '600000SS', '1', '600000', 'B880100005', '23560', '1', '1', '0', 110000, 110000, 110000, 836000, 836000),
  (9412, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 54, 541, '019703SS', '1', '019703', 'B880100005', '23560', '1', '1', '2', 2000, 2000, 2000, 200000, 200000),
  (9413, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 5, 55, 551, '600000SS', '1', '600000', 'B880100005', '23560', '1', '1', '0', 20000, 20000, 20000, 152000, 152000),
  (9414, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 61, 611, '600000SS', '1', '600000', 'B880100006', '23560', '1', '1', '0', 90000, 90000, 90000, 684000, 684000),
  (9415, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 62, 621, '600000SS', '1', '600000', 'B880100006', '23560', '1', '1', '0', 160000, 160000, 160000, 1216000, 1216000),
  (9416, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 62, 621, '019703SS', '1', '019703', 'B880100006', '23560', '1', '1', '2', 2000, 2000, 2000, 200000, 200000),
  (9417, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 63, 631, '600000SS', '1', '600000', 'B880100006', '23560', '1', '1', '0', 230000, 230000, 230000, 1748000, 1748000),
  (9418, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 65, 651, '600000SS', '1', '600000', 'B880100006', '23560', '1', '1', '0', 140000, 140000, 140000, 1064000, 1064000),
  (9419, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 6, 65, 651, '019703SS', '1', '019703', 'B880100006', '23560', '1', '1', '2', 2000, 2000, 2000, 200000, 200000);

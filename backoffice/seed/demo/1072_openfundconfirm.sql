-- Deal confirmations of the open-fund desk: confirmations need a second operator (60037 "A"),
-- none of an execution of the fund's business date itself (60029 "0"); open-fund units go to
-- two decimals. 明川港股精选 is quoted in 港币 and kept in yuan.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60029, '0', '允许T+0日成交确认'), (60308, '0', '开通代销接口');
UPDATE tsysparameter SET vc_value = '0' WHERE l_serial_no = 60029;
UPDATE tsysparameter SET vc_value = 'A' WHERE l_serial_no = 60037;
UPDATE tstocktype SET en_min_quantity_unit = 0.01 WHERE c_stock_type = 'U';

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_yesterday_close_price, en_pre_close_price, l_buy_unit, l_sale_unit, c_status,
  l_company_id, vc_risk_country, l_date, vc_currency_no, vc_trade_currency_no) VALUES
  ('270003OF', '270003', '明川港股精选', '6', 'U', 'MCGGJX', 1, 1.3310, 1.3302, 1.3302, 1, 1, '1', 9102, 'HKG',
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 'CNY', 'HKD');
INSERT OR IGNORE INTO tinvestfundinfo (vc_inter_code, vc_fund_name, vc_fund_company, c_fund_type, en_nav, c_ta_type,
  c_fee_type, c_fund_invest_type, c_issue_type, l_redeem_days, en_purchase_limit, vc_suspend_status) VALUES
  ('270003OF', '明川港股精选', '明川基金管理有限公司', '1', 1.3310, '1', '1', '1', '1', 5, 0, '');

-- zhangwei's executions of the last trade day, waiting for the fund company's figures: a
-- subscription whose money has settled (107201), one whose settlement is still open (107202),
-- three subscriptions executed as batch 7201 (12,000, 7,200 and 4,800 yuan), a redemption of
-- 1,000 units deferred by the fund company with 600 confirmed so far (107206), a conversion of
-- 5,000 units of 明川稳健债券 into 明川港股精选 (107207). Columns: instruction, fund,
-- combination, security, direction, amount, balance, other security, execution, batch.
CREATE TEMP TABLE of_deal_line AS SELECT * FROM (VALUES
  (107201, 1, 111, '270001OF', 'p', 0, 20000, '', 1072001, 0),
  (107202, 1, 111, '270001OF', 'p', 0, 15000, '', 1072002, 0),
  (107203, 1, 111, '270001OF', 'p', 0, 12000, '', 1072003, 7201),
  (107204, 1, 111, '270001OF', 'p', 0, 7200, '', 1072004, 7201),
  (107205, 1, 111, '270001OF', 'p', 0, 4800, '', 1072005, 7201),
  (107206, 1, 111, '160106OF', 'q', 1000, 0, '', 1072006, 0),
  (107207, 1, 111, '270001OF', 'E', 5000, 0, '270003OF', 1072007, 0));
CREATE TEMP TABLE of_deal_day AS
  SELECT (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1'
            AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)) p;
INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_begin_time, l_end_time, c_instruction_level, c_branch_deal_status,
  c_entrust_restrict, c_target_type, en_target_value, l_dispense_time)
  SELECT l.column1, 1, l.column2, l.column3, '1', '1', 'A', 5, p, p, '开放式基金', p, 90100 + l.column1 % 100 * 100,
         2, '2', '2', p, 90100 + l.column1 % 100 * 100, '3', CASE l.column1 WHEN 107206 THEN '2' ELSE '1' END, 93000,
         150000, '1', '0', '1', CASE WHEN l.column7 > 0 THEN '2' ELSE '1' END,
         CASE WHEN l.column7 > 0 THEN l.column7 ELSE l.column6 END, 90200 + l.column1 % 100 * 100
    FROM of_deal_line l, of_deal_day;
INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance,
  c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, c_amount_balance_flag, vc_other_inter_code, c_exceed_flag, c_fund_bonus_type, l_trade_date,
  c_full_flag)
  SELECT l.column1, 1, l.column2, l.column3, c.l_asset_id, l.column4, '6', l.column5, '1', l.column6, 0, l.column7, '3',
         CASE l.column1 WHEN 107206 THEN '2' ELSE '1' END, '1', p, p, p, '1', '0', l.column8,
         CASE l.column5 WHEN 'q' THEN '2' ELSE '' END, CASE l.column5 WHEN 'p' THEN '1' ELSE '0' END, p, '0'
    FROM of_deal_line l JOIN tcombi c ON c.l_combi_id = l.column3, of_deal_day;
INSERT OR IGNORE INTO toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no,
  l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction,
  vc_in_intercode, en_balance, en_amount, en_price, en_fee, l_busin_flag, l_operator_no, l_confirm_date, l_time,
  l_deal_date, l_settle_date, l_trade_date, c_deal_status, c_status, c_busin_pro_type, c_busin_class, c_exceed_flag)
  SELECT p, l.column9, 0, l.column10, l.column1, 1, l.column2, l.column3, '1', l.column4, '6', l.column5, l.column8,
         l.column7, l.column6, 0, 0, CASE l.column5 WHEN 'p' THEN 41534 WHEN 'q' THEN 41541 ELSE 41548 END, 2, p,
         101500 + l.column1 % 100 * 100, 0, 0, p, CASE l.column1 WHEN 107206 THEN '2' ELSE '1' END, '1', '1', 'A',
         CASE l.column5 WHEN 'q' THEN '2' ELSE '' END
    FROM of_deal_line l, of_deal_day;
-- The fund company's first 600 units of the deferred redemption, at 1.1852.
INSERT OR IGNORE INTO toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no,
  l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction,
  en_balance, en_amount, en_price, en_fee, l_busin_flag, l_operator_no, l_confirm_date, l_time, l_deal_date,
  l_settle_date, l_trade_date, c_deal_status, c_status, c_busin_pro_type, c_busin_class, c_exceed_flag)
  SELECT p, 1072106, 1072006, 0, 107206, 1, 1, 111, '1', '160106OF', '6', 'q', 708.12, 600, 1.1852, 3, 41541, 2, p,
         143000, p, p, p, '3', '1', '2', 'A', '2'
    FROM of_deal_day;
-- The subscriptions' money: settled, except 107202's.
INSERT OR IGNORE INTO tpendsettle (l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, vc_currency_no,
  en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, c_gx_cash_linked_status, l_trade_date,
  c_status, c_busin_class, l_relate_no, c_cash_status, c_cashsettle_flag)
  SELECT p, CAST(l.column9 AS TEXT), 41534, l.column2, l.column3, 'CNY', l.column7, '2', 'p', '6', '0', p, '1', 'A', 0,
         '4', CASE l.column1 WHEN 107202 THEN '1' ELSE '2' END
    FROM of_deal_line l, of_deal_day WHERE l.column5 = 'p';
DROP TABLE of_deal_line;
DROP TABLE of_deal_day;

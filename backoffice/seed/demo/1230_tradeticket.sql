-- zhangwei's interbank lines on "银行间交易" that print one trade ticket of each kind: a bond
-- buy, a pledged repo of five mortgage rows over two funds (one bond pledged by both), an
-- outright repo with both legs, a treaty repo with both legs, a treaty repo's maturity leg
-- given alone and a credit lending line.
INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (60086, '1', '正回购', 1), (60086, '2', '逆回购', 2);

CREATE TEMP TABLE tt_day AS SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t,
  CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 days') AS INTEGER) w;

-- Number, class, summary, repo days.
CREATE TEMP TABLE tt_instr AS SELECT * FROM (VALUES
  (958001, '2', '票据国债买入', 0),
  (958002, '2', '七天质押融资', 7),
  (958003, 'O', '买断式融资', 7),
  (958004, 'f', '协议正回购', 7),
  (958005, 'f', '协议回购到期', 14),
  (958006, 'Z', '七天拆入', 7));

INSERT OR IGNORE INTO tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id,
  c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, vc_summary,
  l_date, l_time, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, l_direct_time,
  c_entrust_execute_status, c_deal_execute_status, l_instruction_no, l_hg_days, c_instruction_level,
  c_stock_target_type, c_branch_deal_status)
  SELECT i.column1, 1, 1, 121, '1', '1', i.column2, 1, d.t, d.t, i.column3, d.t, 93000 + i.column1 % 100 * 100, 2, '2',
         '2', d.t, 93000 + i.column1 % 100 * 100, '1', '1', i.column1 - 950000, i.column4, '1', '1', '0'
    FROM tt_instr i, tt_day d;

-- Number, serial, security, direction, amount (face units of 100 yuan), price, interest,
-- balance, counterparty, first settle type, second settle type, risk and amount flags.
CREATE TEMP TABLE tt_line AS SELECT * FROM (VALUES
  (958001, 1, '240001IB', '3', 50000, 101.25, 2.12, 5062500, 1, '3', '', '1', '1'),
  (958002, 1, 'R007IB', '5', 400000, 1.85, 0, 40000000, 1, '3', '3', '1', '1'),
  (958003, 1, '240205IB', '3', 30000, 100.80, 1.10, 3024000, 2, '3', '3', '3', '3'),
  (958003, 2, '240205IB', 'c', 30000, 100.95, 1.14, 3028500, 2, '3', '3', '3', '5'),
  (958004, 1, '240001IB', '4', 20000, 101.20, 2.12, 2024000, 3, '3', '3', '1', '1'),
  (958004, 2, '240001IB', '3', 20000, 101.31, 2.16, 2026200, 3, '3', '3', '1', '1'),
  (958005, 1, '240205IB', '3', 10000, 100.90, 1.12, 1009000, 4, '3', '', '1', '1'),
  (958006, 1, 'IBO007', '5', 500000, 1.95, 0, 50000000, 2, '3', '3', '1', '1'));

INSERT OR IGNORE INTO tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_stock_serial_no, l_fund_id,
  l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1,
  en_balance, c_entrust_execute_status, c_deal_execute_status, c_instruction_status, l_date, l_begin_date, l_end_date,
  c_invest_type, l_settle_speed, c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date,
  l_trade_rival_no, c_clear_type, en_interest, en_fact_price, en_fullprice, en_profit_ratio, c_amount_balance_flag,
  c_risk_influence_flag)
  SELECT l.column1, 1, l.column2, 1, 121, 12, l.column3, '5', l.column4, '1', l.column5, l.column6, l.column8, '1', '1',
         '1', d.t, d.t, d.t, '1', 0, l.column10, d.t, l.column11, CASE WHEN l.column11 = '' THEN 0 ELSE d.w END,
         l.column9, '1', l.column7, l.column6, l.column6 + l.column7,
         CASE WHEN l.column1 = 958001 THEN 0.0235 ELSE 0 END, l.column13, l.column12
    FROM tt_line l, tt_day d;

-- The pledged repo's bonds: 240001IB pledged by both funds.
INSERT OR IGNORE INTO tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id,
  l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, c_mortagage_side, l_stock_serial_no)
  SELECT m.column1, 1, d.t, m.column2, m.column3, m.column4, m.column5, m.column6, '1', '1', 1
    FROM (VALUES (958002, 1, 121, '240001IB', 0.9, 150000), (958002, 1, 121, '240205IB', 0.8, 100000),
                 (958002, 1, 121, '250003IB', 0.9, 50000), (958002, 3, 311, '240001IB', 0.9, 60000),
                 (958002, 3, 311, '232301IB', 0.7, 40000)) m, tt_day d;

-- The treaty legs: 958004 a seven-day repo of its own; 958005 the maturity of one whose first
-- leg an earlier instruction carried.
INSERT OR IGNORE INTO ttreatyhgdetail (l_date, l_daily_instruction_no, l_index_daily_modify,
  l_end_daily_instruction_no, c_entrust_direction, l_hg_days, en_hg_ratio)
  SELECT d.t, 958004, 1, 958004, '1', 7, 0.0215 FROM tt_day d UNION ALL
  SELECT d.t, 958090, 1, 958005, '2', 14, 0.0225 FROM tt_day d;

DROP TABLE tt_line;
DROP TABLE tt_instr;
DROP TABLE tt_day;

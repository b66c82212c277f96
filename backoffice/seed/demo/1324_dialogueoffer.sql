-- Dialogue offers: zhangwei's earlier offers on his bond buy 956001 (one sent, one done, one
-- withdrawn, and a quote of another kind the list leaves out), his repo 956003's offer with
-- its bonds, the own accounts an offer settles through (a virtual account under 132401 keeps
-- that one out of the list), and a less favourable settlement type asked, not refused.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10116, '1', '结算方式有利性控制');
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no = 10116;

UPDATE tselfbankaccount SET l_account_id = l_serial_no WHERE coalesce(l_account_id, 0) = 0;
INSERT OR IGNORE INTO tselfbankaccount (l_serial_no, l_account_id, vc_account_name, vc_bank_name, vc_account,
  vc_used_fund_ids, vc_used_asset_ids, c_dvp, c_status, c_account_type, c_actual_account, vc_bank_no, vc_sub_bank_no,
  l_parent_account_id) VALUES
  (132401, 132401, '稳健增长基金清算户', '交通银行上海分行', '31001324010001', '1', '12', '', '1', '1', '1', '5', '0102', 0),
  (132402, 132402, '稳健增长基金虚拟户', '交通银行上海分行', '31001324010002', '1', '12', '', '1', '2', '1', '5', '', 132401),
  (132403, 132403, '稳健增长基金债券户', '东江银行上海分行', '31001324030001', '1', '12', '', '1', '1', '1', '5', '0103', 0);

CREATE TEMP TABLE do_day AS SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t;

INSERT OR IGNORE INTO tbankdialogueoffer (l_serial_no, l_batch_serial_no, l_date, l_daily_instruction_no,
  l_index_daily_modify, l_stock_serial_no, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code,
  c_entrust_direction, c_busin_class, c_dialogue_type, c_status, c_side, en_balance, en_rate, l_settle_speed,
  en_first_clear_balance, en_second_clear_balance, en_first_mature_yield, en_first_net_price,
  en_first_settle_interest, en_first_full_price, l_trade_rival_no, vc_rivaltrader_id, vc_rivaltrader_name,
  l_first_settle_date, l_second_settle_date, c_first_settle_type, c_second_settle_type, l_operator_no,
  vc_trader_code, vc_trader_name, vc_bank_account, vc_bank_account_name, d_datetime, vc_remark, vc_quote_id)
  SELECT o.column1, o.column2, d.t, o.column3, 1, 1, 1, 121, '1', o.column4, o.column5, '2', o.column6, o.column7,
         '1', o.column8, o.column9, 0, o.column10, o.column11, 0.0225, o.column12, 2.12, o.column12 + 2.12, 11,
         'T1101', '李明', d.t, o.column13, '3', o.column14, 2, '2', '张伟', '31001324010001', '交通银行上海分行',
         d.t || ' 093000', o.column15, 'TARN-DO' || o.column1
    FROM (VALUES
      (132400001, 1324001, 956001, '240001IB', '3', '0', '4', 1000000, 0, 1012000, 0, 101.20, 0, '', '已报'),
      (132400002, 1324002, 956001, '240001IB', '3', '0', '7', 500000, 0, 506000, 0, 101.20, 0, '', '已成'),
      (132400003, 1324003, 956001, '240001IB', '3', '0', '9', 300000, 0, 303600, 0, 101.20, 0, '', '已撤'),
      (132400004, 1324004, 956001, '240001IB', '3', '1', '4', 200000, 0, 202400, 0, 101.20, 0, '', '双边报价'),
      (132400005, 1324005, 956003, 'R014IB', '5', '0', '4', 2000000, 1.85, 2000000, 2000709.59, 0,
       CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 days') AS INTEGER), '3', '融资报价')) o, do_day d;

INSERT OR IGNORE INTO tdialogueofferhgmortagage (l_offer_serial_no, l_date, l_fund_id, l_basecombi_id, c_invest_type,
  vc_inter_code, l_mortagage_amount, en_ratio, c_mortgage_side)
  SELECT 132400005, d.t, 1, 121, '1', b.column1, b.column2, b.column3, '1'
    FROM (VALUES ('240001IB', 15000, 100), ('240205IB', 10000, 50)) b, do_day d;

DROP TABLE do_day;
UPDATE tarnsequence SET l_value = 132400005 WHERE vc_name = 'seqdialogueoffer' AND l_value < 132400005;
UPDATE tarnsequence SET l_value = 1324005 WHERE vc_name = 'seqdialogueofferbatch' AND l_value < 1324005;

INSERT OR IGNORE INTO tfundinterbank (l_fund_id, vc_interbank_id) SELECT l_fund_id, printf('IB%06d', l_fund_id)
  FROM tfundinfo;

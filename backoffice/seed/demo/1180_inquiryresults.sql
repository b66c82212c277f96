-- The dealers' inquiry lists on "询价结果" and "询价复核" of "银行间交易": right "3" of menu 5910 shows
-- every dispensed inquiry and result (the administrator and chenjie); bond and repo inquiries
-- (class "T") and credit lending ("a") go through the four-eyes check; pledged-repo mortgage
-- lists are on, the lock column is shown.
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('5910', '3', '全部询价');
UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '3'
 WHERE vc_menu_no = '5910' AND l_operator_no IN (1, 5) AND instr(vc_menu_rights, '3') = 0;
UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '5'
 WHERE vc_menu_no = '5910' AND l_operator_no = 3 AND instr(vc_menu_rights, '5') = 0;
-- lina checks the results of zhangwei's 利率债组合: the lists ask for right "2" on the combination.
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (3, '3', 1, 12, 121, '2');

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60382, '1', '信用拆借'), (10601, '1', '显示质押券'), (40301, '0', '显示投资类型'), (10502, '1', '指令锁定');
UPDATE tsysparameter SET vc_value = vc_value || 'T' WHERE l_serial_no = 60037 AND instr(vc_value, 'T') = 0;
UPDATE tsysparameter SET vc_value = vc_value || 'a' WHERE l_serial_no = 60037 AND instr(vc_value, 'a') = 0;
UPDATE tsysparameter SET vc_value = '1' WHERE l_serial_no IN (60382, 10601, 10502);

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (32015, '1', '有效', 1), (32015, '2', '已修改', 2), (32015, '3', '已撤销', 3), (32015, '4', '已拒绝', 4),
  (32016, '1', '未分发', 1), (32016, '2', '已分发', 2), (32016, '3', '分发拒绝', 3),
  (32017, '1', '未完成', 1), (32017, '2', '已完成', 2),
  (32018, '1', '有效', 1), (32018, '2', '已替换', 2), (32018, '3', '已删除', 3), (32018, '4', '未完成', 4),
  (40396, 'T', '债券及回购询价', 18), (40396, 'a', '信用拆借询价', 19),
  (60137, '1', '年', 1), (60137, '2', '月', 2), (60137, '3', '天', 3);

-- A third interbank bond, paying twice a year, for the repo of three bonds.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, l_repo_days, l_date) VALUES
  ('240210IB', '240210', '24国开10', '5', '2', '24GK10', 1, 99.85, 100, 20240610, '1', '3', 1, 'CNY', 99.80, 0,
   CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER));
INSERT OR IGNORE INTO thisstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type,
  en_last_price, c_asset_class, vc_currency_no, l_date)
  SELECT vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, en_last_price, c_asset_class,
         vc_currency_no, (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1' AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER))
    FROM tstockinfo WHERE vc_inter_code = '240210IB';
INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, l_publish_date, en_exist_limite, en_year_rate,
  c_interest_type, en_pay_inteval) VALUES
  ('240210IB', 0.0228, 20240610, 20310610, '2', 2, '1', '1', 1.2000, '1', 20240605, 7, 0.0228, '1', 2);
UPDATE tbondproperty SET l_publish_date = 20240110, en_exist_limite = 10, en_year_rate = 0.0233, c_interest_type = '1'
 WHERE vc_inter_code = '240001IB' AND coalesce(en_exist_limite, 0) = 0;

CREATE TEMP TABLE iq_day AS SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t,
  CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 day') AS INTEGER) y,
  CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER) p,
  CAST(strftime('%Y%m%d', 'now', 'localtime', '+3 days') AS INTEGER) n;

-- The inquiries the administrator gave and chenjie dispensed: zhangwei's (利率债组合) bond buy
-- with a code, bond sell without one, repo of three bonds, credit lending, an expired one of
-- two days back, a completed one, a modified one (version 2 in force), a cancelled one; and
-- lina's bond buy (信用债组合). Columns: id, version, date ('t' today, 'p' two days back),
-- fund, combination, security, direction, class, inquiry status, execute status, executing
-- operator, valid ('n' in three days, 'y' yesterday), amount, balance, price, ratio, days
-- from, days to, speed, left term, unit, other conditions.
CREATE TEMP TABLE iq_inquire AS SELECT * FROM (VALUES
  (958001, 1, 't', 1, 121, '240001IB', '3', 'T', '1', '1', 2, 'n', 50000, 0, 101.25, 0.0235, 0, 0, '1', 0, '', '全价不超过102'),
  (958002, 1, 't', 1, 121, '', '4', 'T', '1', '1', 2, 'n', 0, 0, 0, 0, 0, 0, '', 5, '1', '剩余期限五年以内'),
  (958003, 1, 't', 1, 121, 'R014IB', '5', 'T', '1', '1', 2, 'n', 0, 20000000, 1.85, 0, 1, 7, '0', 0, '', '押三只券'),
  (958004, 1, 't', 1, 121, '', '6', 'a', '1', '1', 2, 'n', 0, 5000000, 2.10, 0, 7, 14, '1', 0, '', ''),
  (958005, 1, 'p', 1, 121, '240205IB', '3', 'T', '1', '1', 2, 'y', 20000, 0, 100.80, 0, 0, 0, '1', 0, '', '已过期'),
  (958006, 1, 't', 1, 121, '240210IB', '4', 'T', '1', '2', 2, 'n', 10000, 0, 99.85, 0, 0, 0, '0', 0, '', ''),
  (958007, 1, 't', 1, 121, '240001IB', '3', 'T', '2', '1', 2, 'n', 30000, 0, 101.10, 0, 0, 0, '1', 0, '', ''),
  (958007, 2, 't', 1, 121, '240001IB', '3', 'T', '1', '1', 2, 'n', 40000, 0, 101.15, 0, 0, 0, '1', 0, '', ''),
  (958008, 1, 't', 1, 121, '240205IB', '3', 'T', '3', '1', 2, 'n', 15000, 0, 100.70, 0, 0, 0, '1', 0, '', ''),
  (959001, 1, 't', 3, 311, '240205IB', '3', 'T', '1', '1', 3, 'n', 20000, 0, 100.80, 0, 0, 0, '1', 0, '', ''));

INSERT OR IGNORE INTO tbankinquire (l_inquire_id, l_modify_index, l_date, l_fund_id, l_basecombi_id, vc_inter_code,
  c_entrust_direction, c_busin_class, c_inquire_status, c_execute_status, l_execute_operator, l_valid_date,
  l_inquire_amount, en_inquire_balance, en_price, en_ratio, l_hg_days1, l_hg_days2, l_settle_speed, l_left_term,
  c_left_term_unit, vc_other_condition, c_dispense_status, c_approve_status, l_operator_no, l_direct_operator,
  l_direct_date, l_direct_time, l_dispense_operator, l_dispense_date, l_dispense_time, l_execute_date, l_execute_time,
  l_modify_operator, l_modify_time, l_cancel_operator, l_cancel_time, c_lock_flag)
  SELECT q.column1, q.column2, CASE q.column3 WHEN 'p' THEN d.p ELSE d.t END, q.column4, q.column5, q.column6,
         q.column7, q.column8, q.column9, q.column10, q.column11, CASE q.column12 WHEN 'y' THEN d.y ELSE d.n END,
         q.column13, q.column14, q.column15, q.column16, q.column17, q.column18, q.column19, q.column20, q.column21,
         q.column22, '2', '2', q.column11, 1, CASE q.column3 WHEN 'p' THEN d.p ELSE d.t END, 91500, 5,
         CASE q.column3 WHEN 'p' THEN d.p ELSE d.t END, 92000,
         CASE q.column10 WHEN '2' THEN d.t ELSE 0 END, CASE q.column10 WHEN '2' THEN 103000 ELSE 0 END,
         CASE WHEN q.column1 = 958007 AND q.column2 = 2 THEN 1 ELSE 0 END,
         CASE WHEN q.column1 = 958007 AND q.column2 = 2 THEN 93000 ELSE 0 END,
         CASE q.column9 WHEN '3' THEN 1 ELSE 0 END, CASE q.column9 WHEN '3' THEN 94000 ELSE 0 END, '0'
    FROM iq_inquire q, iq_day d;

-- The repo names its mixed type.
UPDATE tbankinquire SET vc_mixed_type = '2' WHERE l_inquire_id = 958003;

-- The bonds the repo asks to pledge.
INSERT OR IGNORE INTO tbankinquirehgmortagage (l_date, l_inquire_id, l_modify_index, l_fund_id, l_basecombi_id,
  c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount)
  SELECT t, 958003, 1, 1, 121, '1', '240001IB', 0.98, 100000 FROM iq_day UNION ALL
  SELECT t, 958003, 1, 1, 121, '1', '240205IB', 0.97, 60000 FROM iq_day UNION ALL
  SELECT t, 958003, 1, 1, 121, '1', '240210IB', 0.95, 50000 FROM iq_day;

-- Results: zhangwei's valid one on the bond buy, his unfinished one on the repo (with its
-- bonds), a replaced and a deleted one that stay hidden; lina's on hers.
INSERT OR IGNORE INTO tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_trade_date, l_fund_id,
  l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, en_profit_ratio, l_amount, en_balance, l_rival_no,
  l_liquidate_speed, c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date, l_hg_days,
  c_status, vc_summary, c_price_control_type, l_inquire_operator, l_inquire_time, vc_rival_operator)
  SELECT 958101, 958001, t, t, 1, 121, '240001IB', '3', 101.20, 0.0236, 20000, 2024000, 1, 1, '1', t, '', 0, 0, '1',
         '首笔', '1', 2, 100500, '陈立' FROM iq_day UNION ALL
  SELECT 958102, 958003, t, t, 1, 121, 'R014IB', '5', 1.86, 0, 100000, 10000000, 2, 0, '1', t, '1', t, 7, '4',
         '七天', '1', 2, 101000, '' FROM iq_day UNION ALL
  SELECT 958103, 958001, t, t, 1, 121, '240001IB', '3', 101.30, 0.0234, 10000, 1013000, 1, 1, '1', t, '', 0, 0, '2',
         '已替换', '1', 2, 100000, '' FROM iq_day UNION ALL
  SELECT 958104, 958001, t, t, 1, 121, '240001IB', '3', 101.28, 0.0234, 5000, 506400, 1, 1, '1', t, '', 0, 0, '3',
         '已删除', '1', 2, 100100, '' FROM iq_day UNION ALL
  SELECT 959101, 959001, t, t, 3, 311, '240205IB', '3', 100.78, 0.0246, 10000, 1007800, 2, 1, '1', t, '', 0, 0, '1',
         '', '1', 3, 101500, '' FROM iq_day;
INSERT OR IGNORE INTO tbankinquireresulthgmortagage (l_date, l_inquire_result_id, l_fund_id, l_basecombi_id,
  c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount)
  SELECT t, 958102, 1, 121, '1', '240001IB', 0.98, 60000 FROM iq_day UNION ALL
  SELECT t, 958102, 1, 121, '1', '240205IB', 0.97, 45000 FROM iq_day;

-- zhangwei's check records on the bond buy in every state, one waiting on the repo with its
-- bonds; lina's own waiting record on hers.
INSERT OR IGNORE INTO tcheckbankinquireresult (l_inquire_result_id, l_modify_id, l_inquire_id, l_date, l_trade_date,
  l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, en_profit_ratio, l_amount, en_balance,
  l_rival_no, l_liquidate_speed, c_first_settle_type, l_first_settle_date, c_second_settle_type, l_second_settle_date,
  l_hg_days, c_status, vc_summary, c_price_control_type, l_inquire_operator, l_inquire_time, vc_rival_operator,
  c_operate_type, l_check_operator, l_check_date)
  SELECT 958111, 1, 958001, t, t, 1, 121, '240001IB', '3', 101.22, 0.0236, 10000, 1012200, 1, 1, '1', t, '', 0, 0,
         '1', '待复核', '1', 2, 110000, '', '1', 0, 0 FROM iq_day UNION ALL
  SELECT 958101, 2, 958001, t, t, 1, 121, '240001IB', '3', 101.20, 0.0236, 20000, 2024000, 1, 1, '1', t, '', 0, 0,
         '2', '通过', '1', 2, 100400, '', '1', 3, t FROM iq_day UNION ALL
  SELECT 958112, 3, 958001, t, t, 1, 121, '240001IB', '3', 101.40, 0.0232, 8000, 811200, 1, 1, '1', t, '', 0, 0,
         '3', '拒绝', '1', 2, 100300, '', '1', 3, t FROM iq_day UNION ALL
  SELECT 958113, 4, 958001, t, t, 1, 121, '240001IB', '3', 101.35, 0.0233, 6000, 608100, 1, 1, '1', t, '', 0, 0,
         '4', '无效', '1', 2, 100200, '', '1', 0, 0 FROM iq_day UNION ALL
  SELECT 958114, 1, 958003, t, t, 1, 121, 'R014IB', '5', 1.84, 0, 50000, 5000000, 2, 0, '1', t, '1', t, 7,
         '1', '待复核', '1', 2, 111000, '', '1', 0, 0 FROM iq_day UNION ALL
  SELECT 959111, 1, 959001, t, t, 3, 311, '240205IB', '3', 100.79, 0.0246, 5000, 503950, 2, 1, '1', t, '', 0, 0,
         '1', '待复核', '1', 3, 112000, '', '1', 0, 0 FROM iq_day;
INSERT OR IGNORE INTO tcheckinquireresultmortagage (l_date, l_inquire_result_id, l_modify_id, l_fund_id,
  l_basecombi_id, c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount)
  SELECT t, 958114, 1, 1, 121, '1', '240210IB', 0.95, 55000 FROM iq_day;

DROP TABLE iq_inquire;
DROP TABLE iq_day;

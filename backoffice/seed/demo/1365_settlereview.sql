-- "交收复核": settlements, a deferral and a failure are reviewed (30224 "1"); admin's submissions
-- of today wait for chenjie: the bond buy 192414's cash and securities settlement, the
-- underwriting purchase 192415 deferred to the next trade day, the deposit 192410 failed.
INSERT OR REPLACE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (30224, '1', '交收复核');

INSERT INTO tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, en_occur_balance, l_occur_amount,
  en_subject_balance, l_operator_no, c_check_status, l_trade_date, en_price, l_original_settle_date,
  l_deferred_settle_date, vc_deferred_remark)
  SELECT r.column1, p.l_date, r.column2, r.column3, r.column4, r.column5, r.column6, 0, 1, '1', p.l_trade_date,
         p.en_price, CASE WHEN r.column4 = '4' THEN p.l_settle_date ELSE 0 END,
         CASE WHEN r.column4 = '4' THEN (SELECT min(l_date) FROM TTradeDate WHERE c_trade_date = '1'
                                             AND l_date > p.l_settle_date) ELSE 0 END,
         CASE WHEN r.column4 = '4' THEN '分销款延期到账' ELSE '' END
    FROM (VALUES
      (192414, 100500, 72402, '1', 400400, 0),
      (192414, 100600, 72402, '2', 0, 4000),
      (192415, 101000, 72402, '4', 0, 0),
      (192410, 101500, 0, '3', 5026250, 0)) r
    JOIN tpendsettle p ON p.l_serial_no = r.column1
   WHERE NOT EXISTS (SELECT 1 FROM tchecksettle k WHERE k.l_serial_no = r.column1 AND k.c_deal_type = r.column4);

-- The review right on the accounts and units the two settlers review (the desk asks letter "3").
UPDATE topfundright SET vc_rights = vc_rights || '3'
 WHERE l_operator_no IN (1, 5) AND l_fund_id IN (1, 2) AND c_layer IN ('1', '2') AND instr(vc_rights, '3') = 0;

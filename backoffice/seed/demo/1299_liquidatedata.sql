-- The counter holds what the agent last brought of each account; account 2, whose asset data
-- is not in yet, has sold 100,000 of 600030 at the counter since.
INSERT OR IGNORE INTO tcountercash (l_fund_id, vc_currency_no, en_current_cash)
  SELECT l_fund_id, vc_currency_no, en_current_cash FROM tbrokercash;
INSERT OR IGNORE INTO tcounterstock (l_fund_id, vc_inter_code, vc_stockholder_id, vc_bind_seat, l_current_amount,
  l_enable_amount, en_last_price)
  SELECT l_fund_id, vc_inter_code, vc_stockholder_id, vc_bind_seat, l_current_amount, l_enable_amount, en_last_price
    FROM tbrokerstock;
UPDATE tcounterstock SET l_current_amount = 200000, l_enable_amount = 200000
 WHERE l_fund_id = 2 AND vc_inter_code = '600030SS';

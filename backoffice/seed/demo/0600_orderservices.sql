-- The order services' reference data of the demo desk.
-- Directions: 1 and 3 buy, 2 and 4 sell; the repos 5 (financing: the desk borrows cash)
-- and 6 (lending cash) are told apart by the buy flag alone.
UPDATE tentrustdirection SET c_buy_flag = '1', c_sell_flag = '0' WHERE c_entrust_direction IN ('1', '3');
UPDATE tentrustdirection SET c_buy_flag = '0', c_sell_flag = '1' WHERE c_entrust_direction IN ('2', '4');
UPDATE tentrustdirection SET c_buy_flag = '0', c_sell_flag = '0' WHERE c_entrust_direction = '5';
UPDATE tentrustdirection SET c_buy_flag = '1', c_sell_flag = '0' WHERE c_entrust_direction = '6';

-- Bonds trade with their own directions and with the plain ones.
INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('1', '2', '3', '1', 3), ('1', '2', '4', '1', 4), ('2', '2', '3', '1', 3), ('2', '2', '4', '1', 4);
INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('1', '3', '0', '限价'), ('1', '4', '0', '限价'), ('2', '3', '0', '限价'), ('2', '4', '0', '限价');
INSERT OR IGNORE INTO tpricetypeinfo (c_price_type, vc_price_type_name, c_market_price_flag) VALUES
  ('0', '限价', '0'), ('a', '五档即成剩撤', '1'), ('c', '对手方最优', '1');

-- One order of a share is capped at a million shares; a repo's face value is 100.
UPDATE tstocktype SET c_order_cap_flag = '1', en_cap_multiple = 1, l_buy_cap = 1000000, l_sell_cap = 1000000,
  en_face_value = 1, c_stock_kind = '1' WHERE c_stock_type IN ('0', '1');
UPDATE tstocktype SET c_order_cap_flag = '1', en_cap_multiple = 10, l_buy_cap = 100000, l_sell_cap = 100000,
  en_face_value = 100, c_stock_kind = '1' WHERE c_stock_type = '2';
UPDATE tstocktype SET c_order_cap_flag = '0', en_cap_multiple = 1, en_face_value = 100, c_stock_kind = '2'
  WHERE c_stock_type = '3';

UPDATE tstockinfo SET l_sell_unit = 1, en_pre_close_price = en_last_price;
UPDATE tstockinfo SET c_asset_class = '2' WHERE c_stock_type = '1';

-- A treasury bond quoted clean, traded with its accrued interest.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price) VALUES
  ('019703SS', '019703', '23国债10', '1', '2', '23GZ10', 10, 100.52, 100, 20230615, '1', '3', 1, 'CNY', 100.48);
INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest) VALUES
  ('019703SS', 0.0327, 20230615, 20330615, '1', 1, '1', '1', 1.2345);

UPDATE toperator SET c_trader_flag = '1', c_free_entrust_flag = '1' WHERE l_operator_no IN (2, 3);
UPDATE tcompanyinfo SET c_company_flag = '1' WHERE l_company_no = 1;
UPDATE tfundinfo SET l_broker_channel = 1 WHERE l_fund_id IN (1, 2);
UPDATE tfundinfo SET l_broker_channel = 2 WHERE l_fund_id = 3;

INSERT OR IGNORE INTO tsvrtechfeetype (l_company_no, c_serfee_type) VALUES (1, '2');
INSERT OR IGNORE INTO tchannelroute (l_channel_serial, vc_channel_no, vc_broker_no) VALUES
  (1, 'HD01', 'S0101'), (2, 'HN01', 'S0102');

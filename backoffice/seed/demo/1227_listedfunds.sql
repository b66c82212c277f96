-- "场内开基申赎": subscription ("p") and redemption ("q") of exchange-listed open-end funds, for
-- zhangwei and lina under "交易管理".
INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name,
  vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, c_forbid_close, l_order) VALUES
  ('1008', '场内开基申赎', '1000', '1', 'querydesk.dll', 'DoFundTrade', '', '', '', 'menu1001', '0', '场内开基申赎', '0',
   '0', 8);
INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (2, '1008', ''), (3, '1008', '');

-- Two listed funds: 沪市稳盈LOF on Shanghai, subscribed and redeemed on the exchange only (flag
-- "1"), and 深市增利LOF on Shenzhen (flag "0"); each confirmed at its net value.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, l_buy_unit, l_sale_unit, vc_currency_no,
  en_pre_close_price, en_yesterday_close_price) VALUES
  ('501018SS', '501018', '沪市稳盈LOF', '1', 'F', 'HSWYLOF', 100, 1.2600, 1, 20200601, '1', 100, 1, 'CNY', 1.2580, 1.2580),
  ('161005SZ', '161005', '深市增利LOF', '2', 'F', 'SSZLLOF', 100, 2.0100, 1, 20190301, '1', 100, 1, 'CNY', 2.0050, 2.0050);
INSERT OR IGNORE INTO tinvestfundinfo (vc_inter_code, vc_fund_name, vc_fund_company, c_fund_type, en_nav, l_nav_date,
  c_inexchange_flag) VALUES
  ('501018SS', '沪市稳盈LOF', '明川基金管理有限公司', '1', 1.2500, 20261229, '1'),
  ('161005SZ', '深市增利LOF', '青松基金管理有限公司', '1', 2.0000, 20261229, '0');

-- The listed funds take subscription and redemption at a limit price on both exchanges.
INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('1', 'F', 'p', '1', 11), ('1', 'F', 'q', '1', 12), ('2', 'F', 'p', '1', 11), ('2', 'F', 'q', '1', 12);
INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('1', 'p', '0', '限价'), ('1', 'q', '0', '限价'), ('2', 'p', '0', '限价'), ('2', 'q', '0', '限价');

-- zhangwei's unit 11 holds both.
INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, l_begin_amount,
  l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (12271, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '501018SS', '1', '501018', 'B880100001',
   '23560', '1', '1', 'F', 100000, 100000, 100000, 125000, 125000),
  (12272, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 1, 11, 111, '161005SZ', '2', '161005', '0899100001',
   '236700', '1', '1', 'F', 20000, 20000, 20000, 40000, 40000);

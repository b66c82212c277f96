-- The instruction engine's demo data: zhangwei's price bands, HKD and USD rates, business-
-- special bounds, a price-tendered bond issue, earlier fund values, dimension classes, a desk
-- configuration of business flags, the funds' forbidding control points and the dictionaries
-- of operation levels and price modes.

INSERT OR IGNORE INTO TOPINSTRSTOCKPRICE (l_role_id, l_operator_no, l_fund_id, vc_inter_code, en_lower_price,
  en_upper_price, c_set_level) VALUES
  (-1, 2, 1, '600000SS', 7.00, 9.00, '1'), (-1, 2, 1, '000001SZ', 10.00, 13.00, '2'),
  (-1, 2, 2, '600000SS', 6.50, 9.50, '1');

INSERT OR IGNORE INTO TCurrencyRate (l_date, vc_currency_source, vc_currency_target, l_set_no, en_mid_price, l_unit_amount)
  SELECT l_business_date, 'HKD', 'CNY', 0, 91.52, 100 FROM tfundinfo WHERE l_fund_id = 1;
INSERT OR IGNORE INTO TCurrencyRate (l_date, vc_currency_source, vc_currency_target, l_set_no, en_mid_price, l_unit_amount)
  SELECT l_business_date, 'USD', 'CNY', 0, 7.1268, 1 FROM tfundinfo WHERE l_fund_id = 1;

INSERT OR IGNORE INTO TBUSINESSSPECIAL (l_company_no, c_busin_class, c_market_no, c_stock_type, c_control_type,
  c_entrust_direction, en_uplimit, en_downlimit) VALUES
  (-1, '1', '1', '0', '2', '1', 0.10, 0.10), (1, '1', '1', '0', '2', '1', 0.05, 0.05),
  (-1, '1', '1', '0', '1', '1', 1000000, 100), (-1, '1', '1', '0', '3', '1', 50000000, 1000);

INSERT OR IGNORE INTO tstockissueinfo (vc_inter_code, c_bid_target, l_issue_date) VALUES
  ('113050SS', '1', 20210615);
UPDATE tbondproperty SET en_face_price = 100, L_CHANGE_END_DATE = 20270614 WHERE vc_inter_code = '113050SS';

-- A small ETF on Shanghai: 100 of 600000 and 200 of 600016 per unit of 1,000, 150 cash.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('510990SS', '510990', '恒远银行ETF', '1', 'F', 'HYYHETF', 100, 2.40, 1, 20200102, '1');
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES ('F', '交易型开放式基金', '1');
INSERT OR IGNORE INTO tetfbasicinfo (vc_report_code, c_market_no, c_type, en_estimatecash, l_report_unit) VALUES
  ('510990', '1', '1', 150, 1000);
INSERT OR IGNORE INTO tetfstocklistinfo (vc_report_code, vc_stock_code, c_market_no, l_stock_amount, c_cash_type,
  en_purchase_balance, en_redeem_balance, en_price_ratio) VALUES
  ('510990', '600000', '1', 100, '1', 0, 0, 0), ('510990', '600016', '1', 200, '3', 1600, 1500, 0.1);

INSERT OR IGNORE INTO THISFUNDASSET (l_date, l_fund_id, en_fund_value)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-2 days') AS INTEGER), l_fund_id, en_total_asset * 0.99 FROM tfundinfo;
INSERT OR IGNORE INTO THISFUNDASSET (l_date, l_fund_id, en_fund_value)
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime', '-1 days') AS INTEGER), l_fund_id, en_total_asset FROM tfundinfo;

INSERT OR IGNORE INTO tdimensionclass (c_dimension_code, vc_dimension_name) VALUES
  ('0', '全部'), ('1', '申万行业'), ('2', '证监会行业'), ('3', '资产类别'), ('5', '自定义');

INSERT OR IGNORE INTO totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class,
  c_judge_available, c_execute_type) VALUES
  ('busin_flag_101_1_1', '', '大宗交易可用控制', 101, '1', '1', '0', '1'),
  ('busin_flag_102_1_1', '', '固定收益可用控制', 102, '1', '1', '1', '1');

-- A shortfall at instruction entry (point 2) forbids in fund 1 and only warns in the others.
UPDATE tfundinfo SET vc_cash_forbid_point = '2', vc_stock_forbid_point = '2' WHERE l_fund_id = 1;

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40345, '1', '一般', 1), (40345, '2', '重要', 2), (40345, '3', '紧急', 3),
  (40389, '1', '限价', 1), (40389, '2', '市价', 2), (40389, '3', '均价', 3), (40389, '4', '不限价', 4),
  (40389, '5', '最优价', 5), (40389, '8', '净价', 8), (40389, 'A', '目标价', 10), (40389, 'B', '区间价', 11),
  (40389, 'C', '收益率', 12), (40389, 'D', '全价', 13);

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (10108, '1', '同反向指令提示:0 不提示,含1 汇总提示'), (10111, '5', '预置指令的最大有效天数'),
  (10124, '2', '涨跌停范围外指令:1 可确认后下达,其他 禁止'), (40704, '1', '指令下达检查交易时间'),
  (50301, '1', '检查操作员指令价格区间'), (50401, '0', '按交易所利息表计算回购利率'),
  (60360, '0', '同反向指令含已撤销但有成交的指令'), (60404, '0', '可用检查强制重新取可用'),
  (60586, '1', '检查优先级更高投资类型的持仓'), (60660, '', '不判断风控的业务类别');

-- Fund 1's own pools beside the company's (10 > 11 > 12), the lower one naming the company
-- pool it stands for, and their members.
INSERT OR IGNORE INTO ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, c_trade_type, l_fund_id, l_company_id)
VALUES (40, -1, 40, '恒远投资池', '5', 1, 0), (41, 40, 40, '恒远重点池', '5', 1, 11);
INSERT OR IGNORE INTO ttradestock (l_serial_id, vc_inter_code) VALUES
  (10, '600000SS'), (11, '600000SS'), (12, '600000SS'), (40, '600000SS'), (41, '600000SS'), (40, '000002SZ');

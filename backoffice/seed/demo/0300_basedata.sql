-- The demo desk's rows of the tables in backoffice/schema/0300_basedata.sql.

INSERT OR IGNORE INTO tcompanyinfo (l_company_no, vc_company_name, vc_short_name, c_account_mode, c_instruction_mode, c_status)
  VALUES (1, '恒远资产管理有限公司', '恒远资管', '1', '1', '1');

INSERT OR IGNORE INTO toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_type, c_operator_status) VALUES
  (1, 'admin', '系统管理员', 1, '0', '1'),
  (2, 'zhangwei', '张伟', 1, '1', '1'),
  (3, 'lina', '李娜', 1, '1', '1'),
  (4, 'wangfang', '王芳', 1, '2', '1'),
  (5, 'chenjie', '陈杰', 1, '3', '1');

INSERT OR IGNORE INTO tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, l_first_begin_time, l_first_end_time,
  l_second_begin_time, l_second_end_time, l_third_begin_time, l_third_end_time, en_timezone, c_status) VALUES
  ('1', '上海', '00', 93000, 113000, 130000, 150000, 0, 0, 8, '1'),
  ('2', '深圳', '00', 93000, 113000, 130000, 150000, 0, 0, 8, '1'),
  ('H', '香港', '00', 93000, 120000, 130000, 160000, 0, 0, 8, '1');

INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES
  ('1', '基金', '1'), ('2', '债券', '1'), ('3', '回购', '1'), ('4', '权证', '1');
-- Type "0" is kept per market: shares on the stock exchanges, contracts (counted in lots) on the
-- futures exchanges.
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status, c_market_no, vc_amount_unit) VALUES
  ('0', '股票', '1', '1', '股'), ('0', '股票', '1', '2', '股'), ('0', '股票', '1', 'H', '股'),
  ('0', '期货', '1', '7', '手'), ('0', '期货', '1', '3', '手'), ('0', '期货', '1', '4', '手'), ('0', '期货', '1', '9', '手');

INSERT OR IGNORE INTO tentrustdirection (c_entrust_direction, vc_direction_name, c_status) VALUES
  ('1', '买入', '1'), ('2', '卖出', '1'), ('3', '债券买入', '1'), ('4', '债券卖出', '1'), ('5', '融资回购', '1'),
  ('6', '融券回购', '1');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('600000SS', '600000', '浦发银行', '1', '0', 'PFYH', 100, 7.85, 1, 20100104, '1'),
  ('600009SS', '600009', '上海机场', '1', '0', 'SHJC', 100, 33.20, 1, 20100104, '1'),
  ('600016SS', '600016', '民生银行', '1', '0', 'MSYH', 100, 3.86, 1, 20100104, '1'),
  ('600028SS', '600028', '中国石化', '1', '0', 'ZGSH', 100, 6.12, 1, 20100104, '1'),
  ('600030SS', '600030', '中信证券', '1', '0', 'ZXZQ', 100, 21.45, 1, 20100104, '1'),
  ('600036SS', '600036', '招商银行', '1', '0', 'ZSYH', 100, 33.60, 1, 20100104, '1'),
  ('600048SS', '600048', '保利发展', '1', '0', 'BLFZ', 100, 9.70, 1, 20100104, '1'),
  ('600050SS', '600050', '中国联通', '1', '0', 'ZGLT', 100, 4.95, 1, 20100104, '1'),
  ('600104SS', '600104', '上汽集团', '1', '0', 'SQJT', 100, 14.30, 1, 20100104, '1'),
  ('600276SS', '600276', '恒瑞医药', '1', '0', 'HRYY', 100, 44.80, 1, 20100104, '1'),
  ('600309SS', '600309', '万华化学', '1', '0', 'WHHX', 100, 78.50, 1, 20100104, '1'),
  ('600519SS', '600519', '贵州茅台', '1', '0', 'GZMT', 100, 1625.00, 1, 20100104, '1'),
  ('600585SS', '600585', '海螺水泥', '1', '0', 'HLSN', 100, 24.10, 1, 20100104, '1'),
  ('600690SS', '600690', '海尔智家', '1', '0', 'HEZJ', 100, 26.35, 1, 20100104, '1'),
  ('600887SS', '600887', '伊利股份', '1', '0', 'YLGF', 100, 27.90, 1, 20100104, '1'),
  ('600900SS', '600900', '长江电力', '1', '0', 'CJDL', 100, 28.60, 1, 20100104, '1'),
  ('601012SS', '601012', '隆基绿能', '1', '0', 'LJLN', 100, 19.40, 1, 20100104, '1'),
  ('601088SS', '601088', '中国神华', '1', '0', 'ZGSH', 100, 39.80, 1, 20100104, '1'),
  ('601166SS', '601166', '兴业银行', '1', '0', 'XYYH', 100, 18.20, 1, 20100104, '1'),
  ('601288SS', '601288', '农业银行', '1', '0', 'NYYH', 100, 4.60, 1, 20100104, '1'),
  ('601318SS', '601318', '中国平安', '1', '0', 'ZGPA', 100, 45.30, 1, 20100104, '1'),
  ('601328SS', '601328', '交通银行', '1', '0', 'JTYH', 100, 6.80, 1, 20100104, '1'),
  ('601398SS', '601398', '工商银行', '1', '0', 'GSYH', 100, 5.95, 1, 20100104, '1'),
  ('601601SS', '601601', '中国太保', '1', '0', 'ZGTB', 100, 28.70, 1, 20100104, '1'),
  ('601628SS', '601628', '中国人寿', '1', '0', 'ZGRS', 100, 35.10, 1, 20100104, '1'),
  ('601668SS', '601668', '中国建筑', '1', '0', 'ZGJZ', 100, 5.60, 1, 20100104, '1'),
  ('601857SS', '601857', '中国石油', '1', '0', 'ZGSY', 100, 8.15, 1, 20100104, '1'),
  ('601888SS', '601888', '中国中免', '1', '0', 'ZGZM', 100, 68.90, 1, 20100104, '1'),
  ('601939SS', '601939', '建设银行', '1', '0', 'JSYH', 100, 7.50, 1, 20100104, '1'),
  ('601988SS', '601988', '中国银行', '1', '0', 'ZGYH', 100, 4.85, 1, 20100104, '1'),
  ('000001SZ', '000001', '平安银行', '2', '0', 'PAYH', 100, 10.85, 1, 20100104, '1'),
  ('000002SZ', '000002', '万科A', '2', '0', 'WKA', 100, 7.20, 1, 20100104, '1'),
  ('000063SZ', '000063', '中兴通讯', '2', '0', 'ZXTX', 100, 28.40, 1, 20100104, '1'),
  ('000333SZ', '000333', '美的集团', '2', '0', 'MDJT', 100, 66.70, 1, 20100104, '1'),
  ('000338SZ', '000338', '潍柴动力', '2', '0', 'WCDL', 100, 14.60, 1, 20100104, '1'),
  ('000568SZ', '000568', '泸州老窖', '2', '0', 'LZLJ', 100, 150.20, 1, 20100104, '1'),
  ('000651SZ', '000651', '格力电器', '2', '0', 'GLDQ', 100, 38.90, 1, 20100104, '1'),
  ('000725SZ', '000725', '京东方A', '2', '0', 'JDFA', 100, 4.12, 1, 20100104, '1'),
  ('000858SZ', '000858', '五粮液', '2', '0', 'WLY', 100, 138.50, 1, 20100104, '1'),
  ('002027SZ', '002027', '分众传媒', '2', '0', 'FZCM', 100, 6.55, 1, 20100104, '1'),
  ('002142SZ', '002142', '宁波银行', '2', '0', 'NBYH', 100, 24.30, 1, 20100104, '1'),
  ('002304SZ', '002304', '洋河股份', '2', '0', 'YHGF', 100, 95.40, 1, 20100104, '1'),
  ('002415SZ', '002415', '海康威视', '2', '0', 'HKWS', 100, 30.20, 1, 20100104, '1'),
  ('002594SZ', '002594', '比亚迪', '2', '0', 'BYD', 100, 265.00, 1, 20100104, '1'),
  ('002714SZ', '002714', '牧原股份', '2', '0', 'MYGF', 100, 42.10, 1, 20100104, '1'),
  ('300015SZ', '300015', '爱尔眼科', '2', '0', 'AEYK', 100, 13.80, 1, 20100104, '1'),
  ('300059SZ', '300059', '东方财富', '2', '0', 'DFCF', 100, 17.60, 1, 20100104, '1'),
  ('300124SZ', '300124', '汇川技术', '2', '0', 'HCJS', 100, 56.30, 1, 20100104, '1'),
  ('300750SZ', '300750', '宁德时代', '2', '0', 'NDSD', 100, 215.40, 1, 20100104, '1'),
  ('300760SZ', '300760', '迈瑞医疗', '2', '0', 'MRYL', 100, 268.00, 1, 20100104, '1');

INSERT OR IGNORE INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time,
  c_day_mode, vc_market_list, en_total_asset, c_fund_status) VALUES
  (1, 'HY001', '恒远稳健增长混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 1520000000.00, '1'),
  (2, 'HY002', '恒远价值精选股票', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 860000000.00, '1'),
  (3, 'HY003', '恒远安心债券', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 2300000000.00, '1');

INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES
  (11, 1, '稳健增长-权益单元', '1'), (12, 1, '稳健增长-固收单元', '1'),
  (21, 2, '价值精选-主单元', '1'), (31, 3, '安心债券-主单元', '1');

INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (111, 1, 11, 'ZH111', '蓝筹组合', '1'), (112, 1, 11, 'ZH112', '成长组合', '1'), (121, 1, 12, 'ZH121', '利率债组合', '1'),
  (211, 2, 21, 'ZH211', '精选组合', '1'), (311, 3, 31, 'ZH311', '信用债组合', '1');

-- Currencies, shareholder accounts of the demo funds, the accounts entrusts use, account
-- groups and their members.
INSERT OR IGNORE INTO tcurrencyinfo (vc_currency_no, vc_currency_name, en_exchange_rate, c_status) VALUES
  ('CNY', '人民币', 1, '1'), ('HKD', '港币', 0.9165, '1'), ('USD', '美元', 7.1268, '1');

INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('B880100001', '恒远稳健增长混合', '1', 1, 11, '23560', '1'),
  ('0899100001', '恒远稳健增长混合', '2', 1, 11, '236700', '1'),
  ('B880100002', '恒远价值精选股票', '1', 2, 21, '23560', '1'),
  ('0899100002', '恒远价值精选股票', '2', 2, 21, '236700', '1'),
  ('B880100003', '恒远安心债券', '1', 3, 31, '23560', '1'),
  ('0899100003', '恒远安心债券', '2', 3, 31, '236700', '1');

INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status)
  SELECT l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, '1' FROM tstockholder;

INSERT OR IGNORE INTO taccountgroup (l_group_id, vc_group_name, l_company_no, c_status) VALUES
  (1, '权益类产品', 1, '1'), (2, '固收类产品', 1, '1');

INSERT OR IGNORE INTO TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) VALUES
  (1, 1, 11, 0), (1, 2, 21, 0), (2, 1, 12, 0), (2, 3, 31, 0);

INSERT OR IGNORE INTO tinterestrate (l_rate_id, vc_rate_name, c_rate_type, en_rate, l_begin_date, c_status) VALUES
  (1, '活期存款利率', '1', 0.0035, 20230101, '1'), (2, '一年期定期存款利率', '2', 0.0150, 20230101, '1');

-- Demo logins: login numbers "0001" + the operator number, the demo passwords of the README
-- (hashes only; lina's expires in five days) and one group-A station, this back office.

UPDATE toperator SET vc_login_no = '0001' || substr('0000' || l_operator_no, -4) WHERE vc_login_no IS NULL;

-- The demo company trades Shanghai, Shenzhen, Hong Kong and financial futures.
UPDATE tcompanyinfo SET vc_market_list = '1,2,H,7' WHERE l_company_no = 1;

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('HK00700', '00700', '腾讯控股', 'H', '0', 'TXKG', 100, 368.40, 1, 20040616, '1'),
  ('HK00005', '00005', '汇丰控股', 'H', '0', 'HFKG', 400, 61.35, 1, 19910301, '1'),
  ('IF2701ZJ', 'IF2701', '沪深300指数期货2701', '7', '0', 'HS300', 1, 3912.60, 1, 20260520, '1');

-- Operator lina (3) sees level-2 quotes through the feed's demo account; her enciphered
-- password is written by the station when she saves it (the demo account's password is
-- "tarn-level2").
UPDATE toperator SET C_USE_LEVEL2 = '1', VC_LEVEL2_ACCOUNT = 'L2DEMO' WHERE l_operator_no = 3;

-- Mainland shares trade within 10 % of the reference price; Hong Kong has no daily limit.
UPDATE tstockinfo SET en_ref_price = en_last_price;

UPDATE tstockinfo SET en_uplimited_price = round(en_last_price * 1.1, 2), en_downlimited_price = round(en_last_price * 0.9, 2),
  en_uplimited_check = 1, en_downlimited_check = 1, l_circulation_amount = 1000000000
  WHERE c_market_no IN ('1', '2');

UPDATE tstockinfo SET c_hq_class = 'w', en_uplimited_check = 0, en_downlimited_check = 0
  WHERE (c_market_no = '1' AND vc_report_code = '000001') OR (c_market_no = '2' AND vc_report_code = '399001');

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

UPDATE toperator SET c_trader_flag = '1', c_freetrade_flag = '1' WHERE l_operator_no IN (2, 3);

UPDATE tcompanyinfo SET c_company_flag = '1' WHERE l_company_no = 1;

UPDATE tfundinfo SET l_broker_channel = 1 WHERE l_fund_id IN (1, 2);

UPDATE tfundinfo SET l_broker_channel = 2 WHERE l_fund_id = 3;

INSERT OR IGNORE INTO tsvrtechfeetype (l_company_no, c_serfee_type) VALUES (1, '2');

INSERT OR IGNORE INTO tchannelroute (l_channel_serial, vc_channel_no, vc_broker_no) VALUES
  (1, 'HD01', 'S0101'), (2, 'HN01', 'S0102');

-- Repo codes with their terms and fees, a convertible bond and its conversion code, a warrant
-- and its exercise code, break-even repo rates, trading rights on funds and asset units, and
-- one weekday holiday in the general calendar.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, en_yesterday_close_price, l_repo_days, vc_frozen_code) VALUES
  ('204007SS', '204007', 'GC007', '1', '3', 'GC007', 1000, 2.10, 100, 20060508, '1', '4', 1000, 'CNY', 2.05, 2.05, 7, ''),
  ('131805SZ', '131805', 'R-007', '2', '3', 'R007', 10, 2.15, 100, 20060508, '1', '4', 10, 'CNY', 2.10, 2.10, 7, ''),
  ('113050SS', '113050', '南银转债', '1', '2', 'NYZZ', 10, 118.30, 100, 20210615, '1', '3', 10, 'CNY', 117.90, 117.90, 0, ''),
  ('191050SS', '191050', '南银转股', '1', '2', 'NYZG', 10, 0, 100, 20210615, '1', '3', 10, 'CNY', 0, 0, 0, '113050SS'),
  ('580001SS', '580001', '恒远CWB1', '1', '4', 'HYCW', 100, 1.25, 1, 20250301, '1', '1', 100, 'CNY', 1.20, 1.20, 0, ''),
  ('582001SS', '582001', 'ES060001', '1', '4', 'ES06', 100, 0, 1, 20250301, '1', '1', 100, 'CNY', 0, 0, 0, '');

UPDATE tstockinfo SET en_yesterday_close_price = en_pre_close_price WHERE en_yesterday_close_price = 0;

INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type, l_pay_times,
  c_status, c_interest_flag, en_interest, en_change_price, l_trade_deadline, en_bond_price) VALUES
  ('113050SS', 1.5, 20210615, 20270614, '1', 1, '1', '1', 0.82, 6.84, 20270607, 118.5);

INSERT OR IGNORE INTO TWARRANTINFO (vc_inter_code, vc_execute_code, c_market_no, en_warrant_price) VALUES
  ('582001SS', '582001', '1', 4.50);

-- Repo rates within these bounds are covered; fund -1 holds for every fund.
INSERT OR IGNORE INTO thgbaseprice (l_serial_no, l_fund_id, c_entrust_direction, l_begin_day, l_end_day, en_base_price,
  c_control_type) VALUES
  (1, 1, '5', 1, 7, 2.30, '1'), (2, 1, '5', 1, 7, 2.40, '1'), (3, -1, '5', 1, 365, 2.80, '2'),
  (4, -1, '6', 1, 365, 1.50, '1');

-- Repo fees of fund 1: Shanghai for every holder and seat, Shenzhen for its holder; the
-- transfer fee (type 9) is not part of the rate.
INSERT OR IGNORE INTO tfee (l_fee_id, vc_fee_name, c_market_no, c_stock_type, c_entrust_direction, en_fee_ratio, en_min_fee,
  en_max_fee, c_status, c_fee_type, l_fund_id, vc_inter_code, vc_stockholder_id, vc_seat_id, en_face_value_ratio,
  en_balance_ratio) VALUES
  (6701, '回购佣金', '1', '3', '5', 0, 0, 0, '1', '1', 1, '204007SS', 'N.A.', 'N.A.', 0, 0),
  (6702, '回购佣金', '2', '3', '5', 0, 0, 0, '1', '1', 1, '131805SZ', '0899100001', 'N.A.', 0.00006, 0.00004),
  (6703, '回购佣金', '2', '3', '5', 0, 0, 0, '1', '1', 1, '131805SZ', 'N.A.', 'N.A.', 0.001, 0),
  (6704, '过户费', '2', '3', '5', 0, 0, 0, '1', '9', 1, '131805SZ', 'N.A.', 'N.A.', 0.5, 0);

-- The simulated market's fees on shares of every fund: commission (fee type "1") at 0.025 %,
-- at least 5; stamp duty ("2") at 0.05 % on sells; transfer fee ("9") at 0.001 %.
INSERT OR IGNORE INTO tfee (l_fee_id, vc_fee_name, c_market_no, c_stock_type, c_entrust_direction, en_fee_ratio, en_min_fee,
  en_max_fee, c_status, c_fee_type, l_fund_id, vc_inter_code, vc_stockholder_id, vc_seat_id, en_face_value_ratio,
  en_balance_ratio) VALUES
  (6801, '佣金', '1', '0', '', 0.00025, 5, 0, '1', '1', -1, '', 'N.A.', 'N.A.', 0, 0),
  (6802, '佣金', '2', '0', '', 0.00025, 5, 0, '1', '1', -1, '', 'N.A.', 'N.A.', 0, 0),
  (6803, '印花税', '1', '0', '2', 0.0005, 0, 0, '1', '2', -1, '', 'N.A.', 'N.A.', 0, 0),
  (6804, '印花税', '2', '0', '2', 0.0005, 0, 0, '1', '2', -1, '', 'N.A.', 'N.A.', 0, 0),
  (6805, '过户费', '1', '0', '', 0.00001, 0, 0, '1', '9', -1, '', 'N.A.', 'N.A.', 0, 0),
  (6806, '过户费', '2', '0', '', 0.00001, 0, 0, '1', '9', -1, '', 'N.A.', 'N.A.', 0, 0);

-- Bonds' conversion codes and repo codes are priced at face value.
UPDATE tstocktype SET c_fund_frozen_class = '2', en_face_values = 100 WHERE c_stock_type = '3';

-- Traders 2 and 3; 2 trades funds 1 and 2, 3 fund 1 only; on asset units likewise.
UPDATE toperator SET c_trader_flag = '1' WHERE l_operator_no IN (2, 3);

INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) VALUES
  (2, '1', 1, 0, '12'), (2, '1', 2, 0, '12'), (3, '1', 1, 0, '12'),
  (2, '2', 1, 11, '12'), (2, '2', 1, 12, '12'), (2, '2', 2, 21, '12'), (3, '2', 1, 11, '12');

-- Positions of every demo unit: the fixed-income unit holds bonds and a return swap (type R,
-- costed by its current cost), the others keep the rows of the order book.
INSERT OR IGNORE INTO tstocktype (c_stock_type, vc_stock_type_name, c_status) VALUES ('R', '收益互换', '1');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('190001SS', '190001', '沪深300收益互换', '1', 'R', 'HSSYHH', 1, 101.25, 100, 20260105, '1');

UPDATE tstockinfo SET en_pre_close_price = 100.80, vc_currency_no = 'CNY' WHERE vc_inter_code = '190001SS';

-- Position views: a treasury bond held by the rates unit with the interest paid when it was
-- bought, a position of a class the views do not list, and the positions and cash of the last
-- two trade days before today as history.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no,
  en_pre_close_price, en_yesterday_close_price) VALUES
  ('101788SZ', '101788', '24国债08', '2', '2', '24GZ08', 10, 99.20, 100, 20240415, '1', '3', 1, 'CNY', 99.00, 99.00),
  ('500951SS', '500951', '收益凭证A', '1', '0', 'SYPZ', 1, 1.00, 1, 20250101, '1', '6', 1, 'CNY', 1.00, 1.00);

INSERT OR IGNORE INTO tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, c_pay_interest_type,
  l_pay_times, c_status, c_interest_flag, en_interest) VALUES
  ('101788SZ', 0.0211, 20240415, 20340415, '1', 1, '1', '1', 2.5);

-- Rights: the administrator and the manager see and operate everything, the risk officer
-- queries everything; zhangwei runs fund 1 and may look at fund 2; lina looks at fund 3 and
-- trades its credit combination only.
DELETE FROM topfundright;

INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, vc_rights) VALUES
  (1, '1', 1, '12'), (1, '1', 2, '12'), (1, '1', 3, '12'),
  (5, '1', 1, '12'), (5, '1', 2, '12'), (5, '1', 3, '12'),
  (4, '1', 1, '1'), (4, '1', 2, '1'), (4, '1', 3, '1'),
  (2, '1', 1, '12'), (2, '1', 2, '1'),
  (3, '1', 3, '1');

INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights)
  SELECT 3, '3', l_fund_id, l_asset_id, l_combi_id, '12' FROM tcombi WHERE l_combi_id = 311;

-- Unit-level rights follow the fund rights (what the position views join on).
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights)
  SELECT r.l_operator_no, '2', r.l_fund_id, a.l_asset_id, 0, r.vc_rights
    FROM topfundright r JOIN tasset a ON a.l_fund_id = r.l_fund_id WHERE r.c_layer = '1';

UPDATE tfundinfo SET c_fund_kind = '5' WHERE l_fund_id = 2;

UPDATE tfundinfo SET c_fund_kind = '6' WHERE l_fund_id = 3;

UPDATE tasset SET vc_asset_no = CASE l_asset_id WHEN 11 THEN '0101' WHEN 12 THEN '0102' WHEN 21 THEN '0201'
  WHEN 31 THEN '0301' ELSE CAST(l_asset_id AS TEXT) END;

UPDATE tentrustdirection SET c_direction_flag = '2' WHERE c_entrust_direction IN ('2', '4', '5');

-- The financial futures exchange and its contracts as securities of the day.
INSERT OR IGNORE INTO tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, l_first_begin_time, l_first_end_time,
  l_second_begin_time, l_second_end_time, l_third_begin_time, l_third_end_time, en_timezone, c_status) VALUES
  ('7', '中金所', '00', 93000, 113000, 130000, 150000, 0, 0, 8, '1');

INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) VALUES
  ('IF2703ZJ', 'IF2703', '沪深300指数期货2703', '7', '0', 'HS300', 1, 3920.20, 1, 20260720, '1'),
  ('IC2701ZJ', 'IC2701', '中证500指数期货2701', '7', '0', 'ZZ500', 1, 5860.40, 1, 20260520, '1'),
  ('T2703ZJ', 'T2703', '10年期国债期货2703', '7', '0', 'GZQH', 1, 108.35, 1, 20260620, '1');

INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, en_margin_ratio,
  l_last_trade_date, l_kind_no, l_date, c_status) VALUES
  ('IF2701ZJ', '7', 'IF', 300, 0.12, 20270115, 1, 0, '1'), ('IF2703ZJ', '7', 'IF', 300, 0.12, 20270319, 1, 0, '1'),
  ('IC2701ZJ', '7', 'IC', 200, 0.14, 20270115, 2, 0, '1'), ('T2703ZJ', '7', 'T', 10000, 0.02, 20270312, 3, 0, '3');

INSERT OR IGNORE INTO tfuturekind (c_market_no, vc_kind_code, vc_kind_name, en_multiple, c_status, l_kind_no) VALUES
  ('7', 'IF', '沪深300股指期货', 300, '1', 1), ('7', 'IC', '中证500股指期货', 200, '1', 2),
  ('7', 'T', '10年期国债期货', 10000, '1', 3), ('7', 'TF', '5年期国债期货', 10000, '0', 4);

-- Reference data of the demo desk for the cache and the entrust-rights checks.
UPDATE tstocktype SET vc_invest_types = '1,2,3' WHERE c_stock_type IN ('0', '1');

UPDATE tstocktype SET vc_invest_types = '1,3' WHERE c_stock_type = '2';

UPDATE tcombi SET vc_entrust_directions = '1,2' WHERE l_combi_id = 121;

UPDATE toperator SET vc_stock_types = '0,1,2' WHERE l_operator_no = 3;

UPDATE tentrustdirection SET c_check_flag = '0' WHERE c_entrust_direction IN ('5', '6');

INSERT OR IGNORE INTO tbrokerchannel (l_serial_no, vc_channel_name, c_distribution, vc_entrusts) VALUES
  (1, '华东营业部', '1', '1,2'),
  (2, '华南营业部', '0', '');

UPDATE tasset SET l_securities_branch = 1 WHERE l_asset_id = 21;

-- Directions, price types and seats of the demo desk's two exchanges.
-- A row serves the business classes it lists: bonds buy and sell under class "3" too, the
-- class that waits for its approval flows (parameter 70010).
INSERT OR IGNORE INTO tmarketdirection (c_market_no, c_stock_type, c_entrust_direction, vc_busin_class, l_order) VALUES
  ('1', '0', '1', '1', 1), ('1', '0', '2', '1', 2),
  ('1', '1', '1', '1', 1), ('1', '1', '2', '1', 2),
  ('1', '2', '1', '13', 1), ('1', '2', '2', '13', 2),
  ('1', '3', '5', '2', 5), ('1', '3', '6', '2', 6),
  ('2', '0', '1', '1', 1), ('2', '0', '2', '1', 2),
  ('2', '1', '1', '1', 1), ('2', '1', '2', '1', 2),
  ('2', '2', '1', '13', 1), ('2', '2', '2', '13', 2),
  ('2', '3', '5', '2', 5);

INSERT OR IGNORE INTO tentrustpricetype (c_market_no, c_entrust_direction, c_price_type, vc_price_type_name) VALUES
  ('1', '1', '0', '限价'), ('1', '1', 'a', '五档即成剩撤'), ('1', '2', '0', '限价'), ('1', '2', 'a', '五档即成剩撤'),
  ('1', '5', '0', '限价'), ('1', '6', '0', '限价'),
  ('2', '1', '0', '限价'), ('2', '1', 'c', '对手方最优'), ('2', '2', '0', '限价'), ('2', '2', 'c', '对手方最优'),
  ('2', '5', '0', '限价');

INSERT OR IGNORE INTO ttradeseat (vc_seat_id, c_market_no, vc_seat_name, c_status) VALUES
  ('23560', '1', '上海交易单元23560', '1'),
  ('23561', '1', '上海交易单元23561', '1'),
  ('236700', '2', '深圳交易单元236700', '1');

INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, '交易', '默认价格类型', '0'), (2, '交易', '下单确认', '1'), (3, '交易', '默认价格类型', 'a'),
  (1, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '100'),
  (2, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '200'),
  (2, 'InstrEntrust_Entrust', 'cbbBlank', '');

INSERT OR IGNORE INTO ttradetype (c_trade_type, vc_trade_type_name, c_status) VALUES
  ('1', '普通交易', '1'), ('2', '大宗交易', '1'), ('3', '固定收益平台', '1');

INSERT OR IGNORE INTO tpriceinterval (c_market_no, c_stock_type, en_begin_price, en_end_price, en_price_step) VALUES
  ('1', '0', 0, 0, 0.01), ('2', '0', 0, 0, 0.01), ('1', '1', 0, 0, 0.001), ('2', '1', 0, 0, 0.001),
  ('1', '3', 0, 0, 0.005), ('2', '3', 0, 0, 0.001);

-- The demo business-deal configuration.
INSERT OR IGNORE INTO tbusinessdealconfig (vc_business, c_market_no, c_deal_kind, c_flag1, c_flag2) VALUES
  ('1', '1', '1', '1', '0'),
  ('2', '1', '1', '1', '1'),
  ('1', '2', '1', '0', '1');

-- Index futures of the demo desk.
INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, en_margin_ratio, l_last_trade_date) VALUES
  ('IF2701ZJ', '7', 'IF', 300, 0.12, 20270115), ('IF2703ZJ', '7', 'IF', 300, 0.12, 20270319),
  ('IC2701ZJ', '7', 'IC', 200, 0.14, 20270115), ('T2703ZJ', '7', 'T', 10000, 0.02, 20270312);

INSERT OR IGNORE INTO tbusinflag (l_busin_flag, vc_busin_name, c_status) VALUES
  (23001, '证券买入', '1'), (23002, '证券卖出', '1'), (23051, '债券质押式回购融资', '1'),
  (23052, '债券质押式回购融券', '1'), (24001, '期货开仓', '1'), (24002, '期货平仓', '1'), (29999, '旧业务', '0');

INSERT OR IGNORE INTO ttraderival (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status) VALUES
  (1, 'B0101', '东江银行股份有限公司', '1', '1'), (2, 'B0102', '南湖农村商业银行', '1', '1'),
  (3, 'S0201', '远帆证券有限责任公司', '2', '1'), (4, 'F0301', '青松基金管理有限公司', '3', '1'),
  (5, 'S0202', '已注销证券公司', '2', '0');

INSERT OR IGNORE INTO tfuturekind (c_market_no, vc_kind_code, vc_kind_name, en_multiple, c_status) VALUES
  ('7', 'IF', '沪深300股指期货', 300, '1'), ('7', 'IC', '中证500股指期货', 200, '1'),
  ('7', 'T', '10年期国债期货', 10000, '1'), ('7', 'TF', '5年期国债期货', 10000, '0');

INSERT OR IGNORE INTO tinvestfundinfo (vc_inter_code, vc_fund_name, vc_fund_company, c_fund_type, en_nav, l_nav_date) VALUES
  ('510300SS', '沪深300ETF', '青松基金管理有限公司', '1', 3.9821, 20261218),
  ('160105SZ', '青松稳健混合', '青松基金管理有限公司', '1', 1.2375, 20261218),
  ('511990SS', '青松货币ETF', '青松基金管理有限公司', '3', 100.0012, 20261218);

INSERT OR IGNORE INTO totcdeskconfig (vc_config_key, vc_config_value, vc_remark) VALUES
  ('quote_valid_minutes', '30', '报价有效分钟数'), ('default_settle_speed', '1', '默认清算速度:0 T+0,1 T+1'),
  ('need_rival_confirm', '1', '成交需对手方确认'), ('remark_template', '', '指令备注模板');

-- Corporate actions: a checked "433" of 600036 (asked about while switch 60101 is on; off here).
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60101, '0', '指令下达检查公司行为信息(0不检查,1检查)');
-- The action an instruction's question looks for, kept under the security's inter code.
INSERT OR IGNORE INTO tcorpactioninfo (l_serial_no, vc_scrip_code, vc_business_type, c_valid_flag, c_check_status,
  l_begin_date, l_end_date, vc_remarks) VALUES
  (1, '600036SS', '433', '1', '2', 20260101, 20261231, '招商银行公司行为');

-- The pledge ratio of the Shanghai treasury bond, shown when it is pledged for repo (T, U).
INSERT OR IGNORE INTO thgratio (vc_inter_code, l_begin_date, en_ratio) VALUES ('019703SS', 20230615, 98);

-- The treasury bond is quoted at its net price; shares, funds and bonds take orders resting on
-- an instruction (entrust class 3).
UPDATE tbondproperty SET c_net_price = '1' WHERE vc_inter_code = '101788SZ';
UPDATE tstocktype SET vc_entrust_class = '13' WHERE c_stock_type IN ('0', '1', '2');

-- The multi-account desk: three more accounts, so that chenjie's 600000 instruction spreads over
-- six accounts and twenty units (the first three accounts hold the other four).
INSERT OR IGNORE INTO tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, l_day_switch_time,
  c_day_mode, vc_market_list, en_total_asset, c_fund_status) VALUES
  (4, 'HY004', '恒远量化对冲混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1'),
  (5, 'HY005', '恒远红利优选股票', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1'),
  (6, 'HY006', '恒远均衡配置混合', 1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0, '1', '12', 0, '1');
-- They are multi-asset accounts (type 8), the only ones the combination's account picker offers.
UPDATE tfundinfo SET c_fund_type = '8' WHERE l_fund_id IN (4, 5, 6);

UPDATE tfundinfo SET en_fund_share = CASE l_fund_id WHEN 1 THEN 52000000 WHEN 2 THEN 31000000 WHEN 3 THEN 81000000
  WHEN 4 THEN 60000000 WHEN 5 THEN 45000000 WHEN 6 THEN 40000000 ELSE 0 END;

INSERT OR IGNORE INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES
  (41, 4, '量化对冲-一号单元', '1'),
  (42, 4, '量化对冲-二号单元', '1'),
  (43, 4, '量化对冲-三号单元', '1'),
  (44, 4, '量化对冲-四号单元', '1'),
  (45, 4, '量化对冲-五号单元', '1'),
  (46, 4, '量化对冲-六号单元', '1'),
  (51, 5, '红利优选-一号单元', '1'),
  (52, 5, '红利优选-二号单元', '1'),
  (53, 5, '红利优选-三号单元', '1'),
  (54, 5, '红利优选-四号单元', '1'),
  (55, 5, '红利优选-五号单元', '1'),
  (61, 6, '均衡配置-一号单元', '1'),
  (62, 6, '均衡配置-二号单元', '1'),
  (63, 6, '均衡配置-三号单元', '1'),
  (64, 6, '均衡配置-四号单元', '1'),
  (65, 6, '均衡配置-五号单元', '1');

-- Their numbers as the first units': account and unit, two digits each ("0401").
UPDATE tasset SET vc_asset_no = '0' || l_fund_id || '0' || (l_asset_id - l_fund_id * 10)
 WHERE l_fund_id BETWEEN 4 AND 6 AND l_asset_id BETWEEN l_fund_id * 10 + 1 AND l_fund_id * 10 + 9;

INSERT OR IGNORE INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) VALUES
  (411, 4, 41, 'ZH411', '量化对冲一号组合', '1'),
  (421, 4, 42, 'ZH421', '量化对冲二号组合', '1'),
  (431, 4, 43, 'ZH431', '量化对冲三号组合', '1'),
  (441, 4, 44, 'ZH441', '量化对冲四号组合', '1'),
  (451, 4, 45, 'ZH451', '量化对冲五号组合', '1'),
  (461, 4, 46, 'ZH461', '量化对冲六号组合', '1'),
  (511, 5, 51, 'ZH511', '红利优选一号组合', '1'),
  (521, 5, 52, 'ZH521', '红利优选二号组合', '1'),
  (531, 5, 53, 'ZH531', '红利优选三号组合', '1'),
  (541, 5, 54, 'ZH541', '红利优选四号组合', '1'),
  (551, 5, 55, 'ZH551', '红利优选五号组合', '1'),
  (611, 6, 61, 'ZH611', '均衡配置一号组合', '1'),
  (621, 6, 62, 'ZH621', '均衡配置二号组合', '1'),
  (631, 6, 63, 'ZH631', '均衡配置三号组合', '1'),
  (641, 6, 64, 'ZH641', '均衡配置四号组合', '1'),
  (651, 6, 65, 'ZH651', '均衡配置五号组合', '1');

-- chenjie (5) manages the three of them; his unit rights follow.
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) VALUES
  (5, '1', 4, 0, 0, '12'),
  (5, '1', 5, 0, 0, '12'),
  (5, '1', 6, 0, 0, '12'),
  (5, '2', 4, 41, 0, '12'),
  (5, '2', 4, 42, 0, '12'),
  (5, '2', 4, 43, 0, '12'),
  (5, '2', 4, 44, 0, '12'),
  (5, '2', 4, 45, 0, '12'),
  (5, '2', 4, 46, 0, '12'),
  (5, '2', 5, 51, 0, '12'),
  (5, '2', 5, 52, 0, '12'),
  (5, '2', 5, 53, 0, '12'),
  (5, '2', 5, 54, 0, '12'),
  (5, '2', 5, 55, 0, '12'),
  (5, '2', 6, 61, 0, '12'),
  (5, '2', 6, 62, 0, '12'),
  (5, '2', 6, 63, 0, '12'),
  (5, '2', 6, 64, 0, '12'),
  (5, '2', 6, 65, 0, '12');

INSERT OR IGNORE INTO tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id, vc_seat_id, c_status) VALUES
  ('B880100004', '恒远量化对冲混合', '1', 4, 41, '23560', '1'),
  ('B880100005', '恒远红利优选股票', '1', 5, 51, '23560', '1'),
  ('B880100006', '恒远均衡配置混合', '1', 6, 61, '23560', '1');

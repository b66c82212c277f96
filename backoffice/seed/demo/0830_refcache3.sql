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

INSERT OR IGNORE INTO trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount,
  en_deal_price, l_deal_date, l_deal_time) VALUES
  (1, 1, 111, '600000SS', '1', 10000, 10.25, 20261218, 93512),
  (2, 1, 111, '600000SS', '1', 5000, 10.26, 20261218, 93640),
  (3, 2, 211, '000001SZ', '2', 20000, 12.1, 20261218, 101502);

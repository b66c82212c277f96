-- zhangwei's repo registers: on the exchange an open repo due on the next trade day, one
-- repurchased today and one open for later; on the interbank market an open repo over two
-- pledged bonds and one repurchased today; the ones repurchased on the previous trade day in the
-- history tables; and the bonds his units may pledge.

CREATE TEMP TABLE IF NOT EXISTS reporeg_days AS
  SELECT CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) t,
         (SELECT min(l_date) FROM TTradeDate WHERE c_trade_date = '1'
           AND l_date > CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)) n,
         (SELECT max(l_date) FROM TTradeDate WHERE c_trade_date = '1'
           AND l_date < CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)) p,
         CAST(strftime('%Y%m%d', 'now', 'localtime', '+7 day') AS INTEGER) t7,
         CAST(strftime('%Y%m%d', 'now', 'localtime', '+14 day') AS INTEGER) t14,
         CAST(strftime('%Y%m%d', 'now', 'localtime', '-7 day') AS INTEGER) m7,
         CAST(strftime('%Y%m%d', 'now', 'localtime', '-8 day') AS INTEGER) m8;

INSERT OR IGNORE INTO thgregister (l_serial_no, l_hg_date, l_fund_id, l_asset_id, l_basecombi_id, vc_stockholder_id,
  vc_inter_code, c_market_no, c_entrust_direction, l_deal_amount, en_net_zj, en_ret_zj, en_interest_rate, en_profit,
  l_redeem_lawdate, l_redeem_liquidate, l_settle_date, l_redeal_date, l_settle_speed, c_stock_type, c_stock_direction,
  c_redeal_flag, l_operator_no)
  SELECT 1, t, 1, 11, 111, 'A100000001', '204007SS', '1', '5', 1000, 100000, 100005.48, 2.0, -5.48, n, n, n, 0, 0,
         '3', '1', '0', 2 FROM reporeg_days
  UNION ALL
  SELECT 2, m7, 1, 11, 111, 'A100000001', '204007SS', '1', '6', 2000, 200000, 200084.38, 2.2, 84.38, t, t, t, t, 0,
         '3', '2', '1', 2 FROM reporeg_days
  UNION ALL
  SELECT 3, t, 1, 11, 111, 'A100000001', '131805SZ', '2', '5', 500, 50000, 50038.36, 2.0, -38.36, t14, t14, t14, 0, 0,
         '3', '1', '0', 2 FROM reporeg_days;
INSERT OR IGNORE INTO thishgregister (l_serial_no, l_hg_date, l_fund_id, l_asset_id, l_basecombi_id, vc_stockholder_id,
  vc_inter_code, c_market_no, c_entrust_direction, l_deal_amount, en_net_zj, en_ret_zj, en_interest_rate, en_profit,
  l_redeem_lawdate, l_redeem_liquidate, l_settle_date, l_redeal_date, l_settle_speed, c_stock_type, c_stock_direction,
  c_redeal_flag, l_operator_no)
  SELECT 4, m8, 1, 11, 111, 'A100000001', '204007SS', '1', '5', 1000, 100000, 100038.36, 2.0, -38.36, p, p, p, p, 0,
         '3', '1', '1', 2 FROM reporeg_days;
INSERT OR IGNORE INTO thgregisterdetail (l_hg_date, l_serial_no, l_deal_no, l_fund_id, l_asset_id, vc_stockholder_id,
  vc_inter_code, c_market_no, c_entrust_direction, l_deal_amount, en_deal_price, en_net_zj, en_ret_zj, en_profit,
  l_redeem_lawdate, l_redeem_liquidate, l_settle_date, l_redeal_date, l_settle_speed, l_operator_no)
  SELECT r.l_hg_date, r.l_serial_no, r.l_serial_no * 10 + k.k, r.l_fund_id, r.l_asset_id, r.vc_stockholder_id,
         r.vc_inter_code, r.c_market_no, r.c_entrust_direction, r.l_deal_amount / 2, r.en_interest_rate, r.en_net_zj / 2,
         r.en_ret_zj / 2, r.en_profit / 2, r.l_redeem_lawdate, r.l_redeem_liquidate, r.l_settle_date, r.l_redeal_date,
         r.l_settle_speed, r.l_operator_no
    FROM thgregister r, (SELECT 1 k UNION ALL SELECT 2) k;
INSERT OR IGNORE INTO thishgregisterdetail (l_hg_date, l_serial_no, l_deal_no, l_fund_id, l_asset_id,
  vc_stockholder_id, vc_inter_code, c_market_no, c_entrust_direction, l_deal_amount, en_deal_price, en_net_zj,
  en_ret_zj, en_profit, l_redeem_lawdate, l_redeem_liquidate, l_settle_date, l_redeal_date, l_settle_speed,
  l_operator_no)
  SELECT r.l_hg_date, r.l_serial_no, r.l_serial_no * 10 + 1, r.l_fund_id, r.l_asset_id, r.vc_stockholder_id,
         r.vc_inter_code, r.c_market_no, r.c_entrust_direction, r.l_deal_amount, r.en_interest_rate, r.en_net_zj,
         r.en_ret_zj, r.en_profit, r.l_redeem_lawdate, r.l_redeem_liquidate, r.l_settle_date, r.l_redeal_date,
         r.l_settle_speed, r.l_operator_no
    FROM thishgregister r;

INSERT OR IGNORE INTO tbankhgregister (l_serial_no, l_hg_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code,
  c_market_no, c_entrust_direction, l_deal_amount, en_net_zj, en_ret_zj, en_interest_rate, en_profit,
  l_redeem_lawdate, l_redeem_liquidate, l_settle_date, l_redeal_date, l_settle_speed, c_stock_type, c_stock_direction,
  c_redeal_flag, l_trade_rival_no, c_first_settle_type, c_second_settle_type, l_operator_no)
  SELECT 11, t, 1, 12, 121, 'R014IB', '5', '5', 50000, 5000000, 5003643.84, 1.9, -3643.84, n, n, n, 0, 1, '3', '1',
         '0', (SELECT min(l_rival_id) FROM ttraderival), '3', '3', 2 FROM reporeg_days
  UNION ALL
  SELECT 12, m7, 1, 12, 121, 'R014IB', '5', '6', 20000, 2000000, 2000805.48, 2.1, 805.48, t, t, t, t, 1, '3', '2',
         '1', (SELECT min(l_rival_id) FROM ttraderival), '3', '3', 2 FROM reporeg_days;
INSERT OR IGNORE INTO thisbankhgregister (l_serial_no, l_hg_date, l_fund_id, l_asset_id, l_basecombi_id,
  vc_inter_code, c_market_no, c_entrust_direction, l_deal_amount, en_net_zj, en_ret_zj, en_interest_rate, en_profit,
  l_redeem_lawdate, l_redeem_liquidate, l_settle_date, l_redeal_date, l_settle_speed, c_stock_type, c_stock_direction,
  c_redeal_flag, l_trade_rival_no, c_first_settle_type, c_second_settle_type, l_operator_no)
  SELECT 13, m8, 1, 12, 121, 'R014IB', '5', '5', 10000, 1000000, 1000383.56, 2.0, -383.56, p, p, p, p, 1, '3', '1',
         '1', (SELECT min(l_rival_id) FROM ttraderival), '3', '3', 2 FROM reporeg_days;
INSERT OR IGNORE INTO tbankhgregdetail (l_date, l_serial_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code,
  c_invest_type, en_ratio, l_mortagage_amount)
  SELECT t, 11, 1, 12, 121, '240001IB', '1', 95, 30000 FROM reporeg_days
  UNION ALL SELECT t, 11, 1, 12, 121, '240205IB', '1', 90, 25000 FROM reporeg_days
  UNION ALL SELECT m7, 12, 1, 12, 121, '240001IB', '1', 95, 22000 FROM reporeg_days;
INSERT OR IGNORE INTO thisbankhgregdetail (l_date, l_serial_no, l_fund_id, l_asset_id, l_basecombi_id,
  vc_inter_code, c_invest_type, en_ratio, l_mortagage_amount)
  SELECT m8, 13, 1, 12, 121, '240205IB', '1', 90, 12000 FROM reporeg_days;

INSERT OR IGNORE INTO timpawnbond (l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_stockholder_id, vc_bind_seat, vc_frozen_code, l_amount, l_enable_amount, l_impawn_amount, l_ratio,
  l_impawnstd_amount, l_enablestd_amount) VALUES
  (1, 11, 111, '019703SS', '1', 'A100000001', '21001', '888880SS', 20000, 12000, 8000, 100, 8000, 12000),
  (1, 11, 111, '113050SS', '1', 'A100000001', '21001', '888880SS', 5000, 5000, 0, 75, 0, 3750),
  (1, 12, 121, '240001IB', '5', '', '', '', 60000, 8000, 52000, 95, 0, 0),
  (2, 21, 211, '101788SZ', '2', '0100000002', '31001', '131990SZ', 3000, 1000, 2000, 90, 1800, 900);

DROP TABLE IF EXISTS reporeg_days;

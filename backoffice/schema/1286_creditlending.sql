-- Credit limits the company (fund -1) and its funds grant to interbank counterparties, by
-- business class, in yuan; a net limit left empty is not limited, an expiry (l_credit_limit,
-- yyyymmdd) of 0 never runs out. Written by the back office only.
CREATE TABLE IF NOT EXISTS tbankquota (
  l_fund_id                INTEGER NOT NULL,
  l_traderival_no          INTEGER NOT NULL,
  c_busin_class            CHAR(1) NOT NULL,
  en_buy_quota             NUMBER(18,2) DEFAULT 0,
  en_sale_quota            NUMBER(18,2) DEFAULT 0,
  en_netquota_lower_limit  NUMBER(18,2),
  en_netquota_up_limit     NUMBER(18,2),
  l_credit_limit           INTEGER DEFAULT 0,
  PRIMARY KEY (l_fund_id, l_traderival_no, c_busin_class)
);

-- What is left of each limit: less the credit-lending deals not yet repaid (en_cj_*), and
-- less the undealt remainder of dispensed instructions too (en_inst_*). "buy" borrows
-- (direction "5"), "sale" lends ("6"); a company row counts the deals of every fund.
DROP VIEW IF EXISTS vbankquotaavailable;
CREATE VIEW vbankquotaavailable AS
SELECT q.l_fund_id, q.l_traderival_no, q.c_busin_class, q.en_buy_quota, q.en_sale_quota, q.en_netquota_lower_limit,
       q.en_netquota_up_limit, q.l_credit_limit,
       q.en_buy_quota - coalesce(d.buy, 0) en_cj_buy_available,
       q.en_sale_quota - coalesce(d.sale, 0) en_cj_sale_available,
       q.en_buy_quota - coalesce(d.buy, 0) - coalesce(i.buy, 0) en_inst_buy_available,
       q.en_sale_quota - coalesce(d.sale, 0) - coalesce(i.sale, 0) en_inst_sale_available
  FROM tbankquota q
  LEFT JOIN (SELECT q2.l_fund_id, q2.l_traderival_no, q2.c_busin_class,
                    sum(CASE WHEN r.c_entrust_direction = '5' THEN r.en_balance ELSE 0 END) buy,
                    sum(CASE WHEN r.c_entrust_direction = '6' THEN r.en_balance ELSE 0 END) sale
               FROM tbankquota q2 JOIN tbankrealdeal r
                 ON r.c_busin_class = q2.c_busin_class AND r.l_trade_rival_no = q2.l_traderival_no
                AND (q2.l_fund_id = -1 OR r.l_fund_id = q2.l_fund_id)
              WHERE r.c_cancel_flag = '0' AND r.c_status = '3'
                AND r.l_second_settle_date >= CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)
              GROUP BY q2.l_fund_id, q2.l_traderival_no, q2.c_busin_class) d
    ON d.l_fund_id = q.l_fund_id AND d.l_traderival_no = q.l_traderival_no AND d.c_busin_class = q.c_busin_class
  LEFT JOIN (SELECT q3.l_fund_id, q3.l_traderival_no, q3.c_busin_class,
                    sum(CASE WHEN b.c_entrust_direction = '5' THEN max(0, b.en_balance - coalesce(b.en_today_deal_balance, 0)
                        - coalesce(b.en_total_deal_balance, 0)) ELSE 0 END) buy,
                    sum(CASE WHEN b.c_entrust_direction = '6' THEN max(0, b.en_balance - coalesce(b.en_today_deal_balance, 0)
                        - coalesce(b.en_total_deal_balance, 0)) ELSE 0 END) sale
               FROM tbankquota q3 JOIN tinstructionstock b
                 ON b.l_trade_rival_no = q3.l_traderival_no AND (q3.l_fund_id = -1 OR b.l_fund_id = q3.l_fund_id)
               JOIN tinstruction a ON a.l_daily_instruction_no = b.l_daily_instruction_no
                AND a.l_index_daily_modify = b.l_index_daily_modify AND a.c_busin_class = q3.c_busin_class
              WHERE a.c_dispense_status = '2' AND a.c_instruction_status IN ('1', '4')
                AND b.c_deal_execute_status IN ('1', '2')
              GROUP BY q3.l_fund_id, q3.l_traderival_no, q3.c_busin_class) i
    ON i.l_fund_id = q.l_fund_id AND i.l_traderival_no = q.l_traderival_no AND i.c_busin_class = q.c_busin_class;

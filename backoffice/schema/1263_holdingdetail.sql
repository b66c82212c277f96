-- The futures positions per opening fill: each opening deal ("V" long, "X" short) starts an
-- entry, each closing deal ("W" long, "Y" short) takes its lots from the oldest entries of that
-- unit, contract and side first. The history twin keeps past days' entries.
CREATE TABLE IF NOT EXISTS tholdingdetail (
  l_detail_id       INTEGER PRIMARY KEY,
  l_date            INTEGER NOT NULL,
  l_fund_id         INTEGER NOT NULL,
  l_asset_id        INTEGER NOT NULL,
  vc_inter_code     VARCHAR2(16) NOT NULL,
  c_market_no       CHAR(1) NOT NULL,
  c_position_flag   CHAR(1) NOT NULL,
  c_invest_type     CHAR(1) DEFAULT 'a',
  l_deal_no         INTEGER DEFAULT 0,
  en_open_price     NUMBER(18,4) DEFAULT 0,
  l_open_date       INTEGER NOT NULL,
  l_open_time       INTEGER NOT NULL,
  l_open_amount     NUMBER(18,4) DEFAULT 0,
  l_holding_amount  NUMBER(18,4) DEFAULT 0,
  en_zfy            NUMBER(18,2) DEFAULT 0,
  en_drzpcyk        NUMBER(18,2) DEFAULT 0,
  en_zpcjssy        NUMBER(18,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IDX_THOLDINGDETAIL_POS ON tholdingdetail (l_asset_id, vc_inter_code, c_position_flag);

CREATE TABLE IF NOT EXISTS thisholdingdetail (
  l_detail_id       INTEGER,
  l_date            INTEGER NOT NULL,
  l_fund_id         INTEGER NOT NULL,
  l_asset_id        INTEGER NOT NULL,
  vc_inter_code     VARCHAR2(16) NOT NULL,
  c_market_no       CHAR(1) NOT NULL,
  c_position_flag   CHAR(1) NOT NULL,
  c_invest_type     CHAR(1) DEFAULT 'a',
  l_deal_no         INTEGER DEFAULT 0,
  en_open_price     NUMBER(18,4) DEFAULT 0,
  l_open_date       INTEGER NOT NULL,
  l_open_time       INTEGER NOT NULL,
  l_open_amount     NUMBER(18,4) DEFAULT 0,
  l_holding_amount  NUMBER(18,4) DEFAULT 0,
  en_zfy            NUMBER(18,2) DEFAULT 0,
  en_drzpcyk        NUMBER(18,2) DEFAULT 0,
  en_zpcjssy        NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_date, l_detail_id)
);

CREATE TRIGGER IF NOT EXISTS trg_holdingdetail_open AFTER INSERT ON trealdeal
WHEN new.c_entrust_direction IN ('V', 'X') AND new.c_valid = '1'
 AND EXISTS (SELECT 1 FROM tstockinfo i WHERE i.vc_inter_code = new.vc_inter_code AND i.c_market_no IN ('3', '4', '7', '9'))
BEGIN
  INSERT INTO tholdingdetail (l_date, l_fund_id, l_asset_id, vc_inter_code, c_market_no, c_position_flag, c_invest_type,
                              l_deal_no, en_open_price, l_open_date, l_open_time, l_open_amount, l_holding_amount, en_zfy)
  SELECT new.l_deal_date, new.l_fund_id, new.l_asset_id, new.vc_inter_code, i.c_market_no,
         CASE new.c_entrust_direction WHEN 'V' THEN '1' ELSE '2' END,
         coalesce((SELECT e.c_invest_type FROM tentrusts e WHERE e.l_entrust_serial_no = new.l_entrust_serial_no), 'a'),
         new.l_deal_no, new.en_deal_price, new.l_deal_date, new.l_deal_time, new.en_deal_amount, new.en_deal_amount,
         new.en_fee_total
    FROM tstockinfo i WHERE i.vc_inter_code = new.vc_inter_code;
END;

-- A close takes from the oldest entries: an entry keeps what of it lies beyond the closed lots
-- in the running total, oldest first.
CREATE TRIGGER IF NOT EXISTS trg_holdingdetail_close AFTER INSERT ON trealdeal
WHEN new.c_entrust_direction IN ('W', 'Y') AND new.c_valid = '1'
BEGIN
  UPDATE tholdingdetail SET l_holding_amount = x.left_amount,
         en_drzpcyk = en_drzpcyk + new.en_close_profit * (tholdingdetail.l_holding_amount - x.left_amount) / new.en_deal_amount
    FROM (SELECT d.l_detail_id,
                 max(0, min(d.l_holding_amount,
                            sum(d.l_holding_amount) OVER (ORDER BY d.l_open_date, d.l_open_time, d.l_detail_id
                                                          ROWS UNBOUNDED PRECEDING) - new.en_deal_amount)) left_amount
            FROM tholdingdetail d
           WHERE d.l_asset_id = new.l_asset_id AND d.vc_inter_code = new.vc_inter_code AND d.l_holding_amount > 0
             AND d.c_position_flag = CASE new.c_entrust_direction WHEN 'W' THEN '1' ELSE '2' END) x
   WHERE tholdingdetail.l_detail_id = x.l_detail_id AND new.en_deal_amount > 0;
END;

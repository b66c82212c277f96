-- Service charges: one technical service fee row per deal, and the cumulated commissions of
-- each unit that the day's initialization writes into the asset-day tables.

CREATE TABLE IF NOT EXISTS ttechservicefee (
  l_serial_no      INTEGER PRIMARY KEY,
  l_date           INTEGER NOT NULL,
  l_fund_id        INTEGER NOT NULL,
  l_basecombi_id   INTEGER NOT NULL,
  c_market_no      CHAR(1) NOT NULL,
  vc_inter_code    VARCHAR2(16) NOT NULL,
  l_deal_amount    NUMBER(18,2) DEFAULT 0,
  en_deal_balance  NUMBER(18,2) DEFAULT 0,
  en_fee_qt        NUMBER(18,4) DEFAULT 0,
  vc_currency_no   VARCHAR2(8) DEFAULT 'CNY',
  l_deal_no        INTEGER DEFAULT 0,
  -- The combination's unit, kept with the row so that the sums by unit need no join.
  l_asset_id       INTEGER NOT NULL DEFAULT 0
);

-- The sums per date, account and unit are read from the index alone, in its order.
CREATE INDEX IF NOT EXISTS IDX_TTECHSERVICEFEE_SUM ON ttechservicefee (l_date, l_fund_id, l_asset_id, l_deal_amount,
  en_deal_balance, en_fee_qt);

-- Every deal the matcher or svc_realdeal books pays the fee of fee type 'Q' of tfee on its
-- balance (the fund's own row before the row of every fund); no such row, no fee row.
CREATE TRIGGER IF NOT EXISTS trg_realdeal_techservicefee AFTER INSERT ON trealdeal
WHEN NEW.c_valid = '1' AND EXISTS (SELECT 1 FROM tfee WHERE c_fee_type = 'Q' AND c_status = '1'
                                     AND l_fund_id IN (-1, NEW.l_fund_id))
BEGIN
  INSERT INTO ttechservicefee (l_date, l_fund_id, l_basecombi_id, c_market_no, vc_inter_code, l_deal_amount,
                               en_deal_balance, en_fee_qt, vc_currency_no, l_deal_no, l_asset_id)
  SELECT NEW.l_deal_date, NEW.l_fund_id, NEW.l_combi_id,
         COALESCE((SELECT s.c_market_no FROM tstockinfo s WHERE s.vc_inter_code = NEW.vc_inter_code LIMIT 1),
                  CASE substr(NEW.vc_inter_code, -2) WHEN 'SZ' THEN '2' ELSE '1' END),
         NEW.vc_inter_code, NEW.en_deal_amount, round(NEW.en_deal_amount * NEW.en_deal_price, 2),
         round(NEW.en_deal_amount * NEW.en_deal_price *
               (SELECT f.en_fee_ratio FROM tfee f WHERE f.c_fee_type = 'Q' AND f.c_status = '1'
                   AND f.l_fund_id IN (-1, NEW.l_fund_id) ORDER BY f.l_fund_id DESC LIMIT 1), 4),
         COALESCE((SELECT s.vc_currency_no FROM tstockinfo s WHERE s.vc_inter_code = NEW.vc_inter_code LIMIT 1), 'CNY'),
         NEW.l_deal_no, COALESCE((SELECT c.l_asset_id FROM tcombi c WHERE c.l_combi_id = NEW.l_combi_id), 0);
END;

ALTER TABLE tassetday ADD COLUMN en_total_yj NUMBER(18,2) DEFAULT 0;
ALTER TABLE tassetday ADD COLUMN en_total_real_yj NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_total_yj NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_total_real_yj NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinitassetday ADD COLUMN en_total_yj NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinitassetday ADD COLUMN en_total_real_yj NUMBER(18,2) DEFAULT 0;

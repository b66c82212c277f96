-- Orders and positions: the day's cash and positions with their history, entrusts, deals,
-- the simulated market's mode, and the views over fund and unit figures.

-- The order book of the desk: each unit's cash of the day (with the asset columns the
-- net-asset and total-asset expressions add up), each combination's positions, and the
-- entrusts the send and withdraw services write. History twins carry l_date in their key.
CREATE TABLE IF NOT EXISTS tassetday (
  l_date             INTEGER NOT NULL,
  l_fund_id          INTEGER NOT NULL,
  l_asset_id         INTEGER NOT NULL,
  vc_currency_no     VARCHAR2(8) NOT NULL DEFAULT 'CNY',
  en_current_cash    NUMBER(18,2) DEFAULT 0,   -- cash now
  en_begin_cash      NUMBER(18,2) DEFAULT 0,   -- cash at the start of the day
  en_tn_cash         NUMBER(18,2) DEFAULT 0,   -- part of the cash that only settles T+N
  en_other_profit    NUMBER(18,2) DEFAULT 0,
  en_other_expense   NUMBER(18,2) DEFAULT 0,
  en_stock_asset     NUMBER(18,2) DEFAULT 0,
  en_bond_asset      NUMBER(18,2) DEFAULT 0,
  en_fund_asset      NUMBER(18,2) DEFAULT 0,
  en_other_asset     NUMBER(18,2) DEFAULT 0,
  en_hg_asset        NUMBER(18,2) DEFAULT 0,
  en_warrant_asset   NUMBER(18,2) DEFAULT 0,
  en_futures_asset   NUMBER(18,2) DEFAULT 0,
  -- The unit's net asset: its cash and every asset column.
  en_asset_value     NUMBER(18,2) GENERATED ALWAYS AS (en_current_cash + en_stock_asset + en_bond_asset + en_fund_asset
                       + en_other_asset + en_hg_asset + en_warrant_asset + en_futures_asset) VIRTUAL,
  PRIMARY KEY (l_asset_id, vc_currency_no)
);

CREATE TABLE IF NOT EXISTS thisassetday (
  l_date             INTEGER NOT NULL,
  l_fund_id          INTEGER NOT NULL,
  l_asset_id         INTEGER NOT NULL,
  vc_currency_no     VARCHAR2(8) NOT NULL DEFAULT 'CNY',
  en_current_cash    NUMBER(18,2) DEFAULT 0,
  en_begin_cash      NUMBER(18,2) DEFAULT 0,
  en_tn_cash         NUMBER(18,2) DEFAULT 0,
  en_other_profit    NUMBER(18,2) DEFAULT 0,
  en_other_expense   NUMBER(18,2) DEFAULT 0,
  en_stock_asset     NUMBER(18,2) DEFAULT 0,
  en_bond_asset      NUMBER(18,2) DEFAULT 0,
  en_fund_asset      NUMBER(18,2) DEFAULT 0,
  en_other_asset     NUMBER(18,2) DEFAULT 0,
  en_hg_asset        NUMBER(18,2) DEFAULT 0,
  en_warrant_asset   NUMBER(18,2) DEFAULT 0,
  en_futures_asset   NUMBER(18,2) DEFAULT 0,
  en_asset_value NUMBER(18,2) GENERATED ALWAYS AS (en_current_cash + en_stock_asset +
  en_bond_asset + en_fund_asset + en_other_asset + en_hg_asset + en_warrant_asset + en_futures_asset) VIRTUAL,
  PRIMARY KEY (l_date, l_asset_id, vc_currency_no)
);

-- One row per combination, security, account and side (the position store's record).
CREATE TABLE IF NOT EXISTS tunitstock (
  l_unit_id                INTEGER PRIMARY KEY,
  l_date                   INTEGER NOT NULL,
  l_data_change_flag       INTEGER DEFAULT 0,
  l_fund_id                INTEGER NOT NULL,
  l_asset_id               INTEGER NOT NULL,
  l_basecombi_id           INTEGER NOT NULL,
  vc_inter_code            VARCHAR2(16) NOT NULL,
  c_market_no              CHAR(1) NOT NULL,
  vc_report_code           VARCHAR2(20) NOT NULL,
  vc_stockholder_id        VARCHAR2(20) DEFAULT '',
  vc_bind_seat             VARCHAR2(20) DEFAULT '',
  c_invest_type            CHAR(1) DEFAULT '1',
  c_position_direction     CHAR(1) DEFAULT '1',       -- 1 long, 2 short
  c_stock_type             CHAR(1) DEFAULT '0',
  c_asset_class            CHAR(1) DEFAULT '1',
  l_begin_amount           NUMBER(18,4) DEFAULT 0,
  l_current_amount         NUMBER(18,4) DEFAULT 0,
  l_usable_amount          NUMBER(18,4) DEFAULT 0,
  l_frozen_amount          NUMBER(18,4) DEFAULT 0,
  l_buy_amount             NUMBER(18,4) DEFAULT 0,
  l_sale_amount            NUMBER(18,4) DEFAULT 0,
  en_buy_balance           NUMBER(18,2) DEFAULT 0,
  en_sale_balance          NUMBER(18,2) DEFAULT 0,
  en_buy_fee               NUMBER(18,2) DEFAULT 0,
  en_sale_fee              NUMBER(18,2) DEFAULT 0,
  en_untransfered_invest   NUMBER(18,2) DEFAULT 0,
  en_current_cost          NUMBER(18,2) DEFAULT 0,
  en_accumulate_Profit     NUMBER(18,2) DEFAULT 0,
  l_max_realdeal_serial_no INTEGER DEFAULT 0,
  l_unfrozen_amount NUMBER(18,4) DEFAULT 0,
  en_interest_invest NUMBER(18,2) DEFAULT 0,
  -- today's realised profit and interest income, shares waiting to be listed (new issue,
  -- bonus, rights issue) and the futures' marked-to-market profit and margins
  en_today_profit          NUMBER(18,2) DEFAULT 0,
  en_interest_gain         NUMBER(18,2) DEFAULT 0,
  l_uncirculated_amount    NUMBER(18,4) DEFAULT 0,
  l_dividend_right_amount  NUMBER(18,4) DEFAULT 0,
  l_total_shareout         NUMBER(18,4) DEFAULT 0,
  en_dsyk                  NUMBER(18,2) DEFAULT 0,
  en_dtbzj                 NUMBER(18,2) DEFAULT 0,
  en_jtbzj                 NUMBER(18,2) DEFAULT 0,
  -- 1 long, 2 short
  c_position_flag CHAR(1) DEFAULT '1',
  vc_currency_no VARCHAR2(8) DEFAULT 'CNY',
  -- What a repo in transit was made for (dictionary 40381), as the in-transit repo rules filter it.
  c_purpose_type VARCHAR2(4) DEFAULT '',
  en_futures_margin NUMBER(18,4) DEFAULT 0
);

CREATE INDEX IF NOT EXISTS IDX_TUNITSTOCK_ASSET ON tunitstock (l_asset_id);

CREATE UNIQUE INDEX IF NOT EXISTS IDX_TUNITSTOCK_KEY
  ON tunitstock (l_basecombi_id, vc_inter_code, vc_stockholder_id, c_invest_type, c_position_direction);

CREATE TABLE IF NOT EXISTS thisunitstock (
  l_unit_id INT,
  l_date INT,
  l_data_change_flag INT,
  l_fund_id INT,
  l_asset_id INT,
  l_basecombi_id INT,
  vc_inter_code TEXT,
  c_market_no TEXT,
  vc_report_code TEXT,
  vc_stockholder_id TEXT,
  vc_bind_seat TEXT,
  c_invest_type TEXT,
  c_position_direction TEXT,
  c_stock_type TEXT,
  c_asset_class TEXT,
  l_begin_amount NUM,
  l_current_amount NUM,
  l_usable_amount NUM,
  l_frozen_amount NUM,
  l_buy_amount NUM,
  l_sale_amount NUM,
  en_buy_balance NUM,
  en_sale_balance NUM,
  en_buy_fee NUM,
  en_sale_fee NUM,
  en_untransfered_invest NUM,
  en_current_cost NUM,
  en_accumulate_Profit NUM,
  l_max_realdeal_serial_no INT,
  l_unfrozen_amount NUMBER(18,4) DEFAULT 0,
  en_interest_invest NUMBER(18,2) DEFAULT 0,
  c_position_flag TEXT DEFAULT '1',
  en_today_profit NUM DEFAULT 0,
  en_interest_gain NUM DEFAULT 0,
  l_uncirculated_amount NUM DEFAULT 0,
  l_dividend_right_amount NUM DEFAULT 0,
  l_total_shareout NUM DEFAULT 0,
  en_dsyk NUM DEFAULT 0,
  en_dtbzj NUM DEFAULT 0,
  en_jtbzj NUM DEFAULT 0
);

-- Entrusts of the day.
CREATE TABLE IF NOT EXISTS tentrusts (
  l_entrust_serial_no      INTEGER PRIMARY KEY,
  l_date                   INTEGER NOT NULL,
  l_entrust_time           INTEGER DEFAULT 0,
  l_report_serial_no       INTEGER DEFAULT 0,
  l_batch_serial_no        INTEGER DEFAULT 0,
  l_operator_no            INTEGER DEFAULT 0,
  l_fund_id                INTEGER NOT NULL,
  l_asset_id               INTEGER NOT NULL,
  l_basecombi_id           INTEGER NOT NULL,
  l_daily_instruction_no   INTEGER DEFAULT 0,
  l_index_daily_modify     INTEGER DEFAULT 0,
  vc_inter_code            VARCHAR2(16) NOT NULL,
  c_market_no              CHAR(1) NOT NULL,
  vc_report_code           VARCHAR2(20) NOT NULL,
  vc_stockholder_id        VARCHAR2(20) DEFAULT '',
  vc_report_seat           VARCHAR2(20) DEFAULT '',
  c_entrust_direction      VARCHAR2(4) NOT NULL,
  c_price_type             VARCHAR2(4) DEFAULT '0',
  c_invest_type            CHAR(1) DEFAULT '1',
  en_entrust_price         NUMBER(18,4) DEFAULT 0,
  l_entrust_amount         NUMBER(18,4) DEFAULT 0,
  en_entrust_balance       NUMBER(18,2) DEFAULT 0,
  l_deal_amount            NUMBER(18,4) DEFAULT 0,
  en_deal_balance          NUMBER(18,2) DEFAULT 0,
  l_cancel_amount          NUMBER(18,4) DEFAULT 0,
  c_entrust_status         CHAR(1) DEFAULT '1',
  c_launch_flag            CHAR(1) DEFAULT '0',
  vc_mac                   VARCHAR2(32) DEFAULT '',
  vc_ip_address            VARCHAR2(64) DEFAULT '',
  c_modify_status          CHAR(1) DEFAULT '1',
  vc_revoke_cause          VARCHAR2(500) DEFAULT '',
  l_data_change_flag       INTEGER DEFAULT 0,
  l_advent_no              INTEGER DEFAULT 0,
  l_advent_modify          INTEGER DEFAULT 0,
  en_zybzj                 NUMBER(18,2) DEFAULT 0,
  L_BUSIN_TIMES            INTEGER DEFAULT 0,
  EN_BUSIN_BALANCE         NUMBER(18,2) DEFAULT 0
);

CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_COMBI ON tentrusts (l_basecombi_id, vc_inter_code);

CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_ASSET ON tentrusts (l_asset_id);

-- Serial numbers of the entrust services: entrusts, their reports and the batch of each send.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('seqentrustserialno', 1000, 1), ('seqreportserialno', 1000, 1), ('seqbatchserialno', 100, 1);

CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_BATCH ON tentrusts (l_batch_serial_no);

-- One row per fund (all its units and currencies) and per asset unit.
CREATE VIEW IF NOT EXISTS VFUNDASSET AS
  SELECT l_fund_id, sum(en_current_cash) en_current_cash, sum(en_other_profit) en_other_profit,
         sum(en_other_expense) en_other_expense, sum(en_stock_asset) en_stock_asset, sum(en_bond_asset) en_bond_asset,
         sum(en_fund_asset) en_fund_asset, sum(en_other_asset) en_other_asset, sum(en_hg_asset) en_hg_asset,
         sum(en_warrant_asset) en_warrant_asset, sum(en_futures_asset) en_futures_asset
    FROM tassetday GROUP BY l_fund_id;

CREATE VIEW IF NOT EXISTS vassetday AS
  SELECT l_asset_id, max(l_fund_id) l_fund_id, max(l_date) l_date, sum(en_current_cash) en_current_cash, sum(en_other_profit) en_other_profit,
         sum(en_other_expense) en_other_expense, sum(en_stock_asset) en_stock_asset, sum(en_bond_asset) en_bond_asset,
         sum(en_fund_asset) en_fund_asset, sum(en_other_asset) en_other_asset, sum(en_hg_asset) en_hg_asset,
         sum(en_warrant_asset) en_warrant_asset, sum(en_futures_asset) en_futures_asset
    FROM tassetday GROUP BY l_asset_id;

-- The position store's load service and the simulated market: every write of a position
-- row draws a new change flag from one sequence, so a client asks only for what changed
-- since its highest flag.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES
  ('sequnitstockchange', 0, 1), ('seqrealdealserialno', 5000, 1);

CREATE TRIGGER IF NOT EXISTS trg_tunitstock_flag_insert AFTER INSERT ON tunitstock
BEGIN
  UPDATE tarnsequence SET l_value = l_value + l_increment WHERE vc_name = 'sequnitstockchange';
  UPDATE tunitstock SET l_data_change_flag = (SELECT l_value FROM tarnsequence WHERE vc_name = 'sequnitstockchange')
   WHERE l_unit_id = NEW.l_unit_id;
END;

CREATE TRIGGER IF NOT EXISTS trg_tunitstock_flag_update AFTER UPDATE ON tunitstock
  WHEN NEW.l_data_change_flag IS OLD.l_data_change_flag
BEGIN
  UPDATE tarnsequence SET l_value = l_value + l_increment WHERE vc_name = 'sequnitstockchange';
  UPDATE tunitstock SET l_data_change_flag = (SELECT l_value FROM tarnsequence WHERE vc_name = 'sequnitstockchange')
   WHERE l_unit_id = NEW.l_unit_id;
END;

-- The entrust store's load service: every write of an entrust draws a new change flag the
-- same way, so a futures desk asks only for the entrusts that changed since its highest flag.
INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqentrustchange', 0, 1);

CREATE TRIGGER IF NOT EXISTS trg_tentrusts_flag_insert AFTER INSERT ON tentrusts
BEGIN
  UPDATE tarnsequence SET l_value = l_value + l_increment WHERE vc_name = 'seqentrustchange';
  UPDATE tentrusts SET l_data_change_flag = (SELECT l_value FROM tarnsequence WHERE vc_name = 'seqentrustchange')
   WHERE l_entrust_serial_no = NEW.l_entrust_serial_no;
END;

CREATE TRIGGER IF NOT EXISTS trg_tentrusts_flag_update AFTER UPDATE ON tentrusts
  WHEN NEW.l_data_change_flag IS OLD.l_data_change_flag
BEGIN
  UPDATE tarnsequence SET l_value = l_value + l_increment WHERE vc_name = 'seqentrustchange';
  UPDATE tentrusts SET l_data_change_flag = (SELECT l_value FROM tarnsequence WHERE vc_name = 'seqentrustchange')
   WHERE l_entrust_serial_no = NEW.l_entrust_serial_no;
END;

-- Covering the store's update page: the rows not loaded yet are found in the index alone.
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_FLAG ON tentrusts (l_operator_no, l_data_change_flag, l_entrust_serial_no, l_date);
-- The insert page: an operator's day in serial order (the serial is the row id).
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_DAY ON tentrusts (l_operator_no, l_date);

CREATE INDEX IF NOT EXISTS IDX_TUNITSTOCK_FLAG ON tunitstock (l_data_change_flag, l_unit_id);

-- How the simulated market fills open entrusts: 'immediate' (all at once), 'partial' (half
-- of what is left each pass) or 'never'.
CREATE TABLE IF NOT EXISTS bo_matcher (
  l_id        INTEGER PRIMARY KEY CHECK (l_id = 1),
  vc_mode     VARCHAR2(16) NOT NULL DEFAULT 'never'
);

INSERT OR IGNORE INTO bo_matcher (l_id, vc_mode) VALUES (1, 'never');

CREATE INDEX IF NOT EXISTS IDX_THISUNITSTOCK_DATE ON thisunitstock (l_date, l_asset_id);

-- Today's deals, one row per fill; l_deal_no is the deal serial the desks show, l_deal_date
-- and l_deal_time its day and time, the entrust amount the entrust's as it stood at the fill.
CREATE TABLE IF NOT EXISTS trealdeal (
  l_deal_no            INTEGER PRIMARY KEY,
  l_fund_id            INTEGER NOT NULL,
  l_combi_id           INTEGER NOT NULL,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  en_deal_amount       NUMBER(18,2) NOT NULL,
  en_deal_price        NUMBER(18,4) NOT NULL,
  l_deal_date          INTEGER NOT NULL,
  l_deal_time          INTEGER NOT NULL,
  l_entrust_serial_no  INTEGER DEFAULT 0,
  l_asset_id           INTEGER DEFAULT 0,
  c_launch_flag        VARCHAR2(4) DEFAULT '1',
  l_operator_no        INTEGER DEFAULT 0,
  l_daily_instruction_no INTEGER DEFAULT 0,
  l_index_daily_modify INTEGER DEFAULT 0,
  l_entrust_amount     NUMBER(18,2) DEFAULT 0,
  en_fee_yj            NUMBER(18,2) DEFAULT 0,
  en_fee_yh            NUMBER(18,2) DEFAULT 0,
  en_fee_gh            NUMBER(18,2) DEFAULT 0,
  en_fee_jy            NUMBER(18,2) DEFAULT 0,
  en_fee_js            NUMBER(18,2) DEFAULT 0,
  en_fee_zg            NUMBER(18,2) DEFAULT 0,
  en_fee_js2           NUMBER(18,2) DEFAULT 0,
  en_fee_jg            NUMBER(18,2) DEFAULT 0,
  en_fee_qt            NUMBER(18,2) DEFAULT 0,
  en_fee_total         NUMBER(18,2) DEFAULT 0,
  -- a futures close's profit, marked to market
  en_close_profit      NUMBER(18,2) DEFAULT 0,
  -- '1': the deal counts ('0': cancelled by the exchange)
  c_valid              CHAR(1) DEFAULT '1'
);

CREATE INDEX IF NOT EXISTS IDX_TREALDEAL_OPERATOR ON trealdeal (l_operator_no, l_deal_date);

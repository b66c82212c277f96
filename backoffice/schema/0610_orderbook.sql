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
  l_max_realdeal_serial_no INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IDX_TUNITSTOCK_ASSET ON tunitstock (l_asset_id);
CREATE UNIQUE INDEX IF NOT EXISTS IDX_TUNITSTOCK_KEY
  ON tunitstock (l_basecombi_id, vc_inter_code, vc_stockholder_id, c_invest_type, c_position_direction);
CREATE TABLE IF NOT EXISTS thisunitstock AS SELECT * FROM tunitstock WHERE 0;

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
  vc_ip_address            VARCHAR2(64) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_COMBI ON tentrusts (l_basecombi_id, vc_inter_code);
CREATE INDEX IF NOT EXISTS IDX_TENTRUSTS_ASSET ON tentrusts (l_asset_id);

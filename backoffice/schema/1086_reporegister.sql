-- The repo registers of the asset analysis desk: every exchange (thgregister) and interbank
-- (tbankhgregister) repo deal of an operator with its repurchase dates and state (c_redeal_flag
-- '0' open, '1' repurchased); the deals behind an exchange register row (thgregisterdetail), the
-- bonds pledged for an interbank one (tbankhgregdetail); the earlier days in the history twins;
-- and what each unit may pledge of the bonds it holds (timpawnbond).

CREATE TABLE IF NOT EXISTS thgregister (
  l_serial_no          INTEGER NOT NULL,
  l_hg_date            INTEGER NOT NULL,
  l_fund_id            INTEGER NOT NULL,
  l_asset_id           INTEGER NOT NULL,
  l_basecombi_id       INTEGER DEFAULT 0,
  vc_stockholder_id    VARCHAR2(20) DEFAULT '',
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_market_no          CHAR(1) NOT NULL,
  c_entrust_direction  CHAR(1) NOT NULL,
  l_deal_amount        NUMBER(20,0) DEFAULT 0,
  en_net_zj            NUMBER(20,2) DEFAULT 0,
  en_ret_zj            NUMBER(20,2) DEFAULT 0,
  en_interest_rate     NUMBER(12,6) DEFAULT 0,
  en_profit            NUMBER(20,2) DEFAULT 0,
  l_redeem_lawdate     INTEGER DEFAULT 0,
  l_redeem_liquidate   INTEGER DEFAULT 0,
  l_settle_date        INTEGER DEFAULT 0,
  l_redeal_date        INTEGER DEFAULT 0,
  l_settle_speed       INTEGER DEFAULT 0,
  c_stock_type         VARCHAR2(4) DEFAULT '3',
  c_stock_direction    CHAR(1) DEFAULT '',
  c_redeal_flag        CHAR(1) DEFAULT '0',
  l_operator_no        INTEGER NOT NULL,
  PRIMARY KEY (l_hg_date, l_serial_no)
);
CREATE INDEX IF NOT EXISTS thgregister_operator ON thgregister (l_operator_no, c_redeal_flag);
CREATE TABLE IF NOT EXISTS thishgregister AS SELECT * FROM thgregister WHERE 0;

CREATE TABLE IF NOT EXISTS thgregisterdetail (
  l_hg_date            INTEGER NOT NULL,
  l_serial_no          INTEGER NOT NULL,
  l_deal_no            INTEGER NOT NULL,
  l_fund_id            INTEGER NOT NULL,
  l_asset_id           INTEGER NOT NULL,
  vc_stockholder_id    VARCHAR2(20) DEFAULT '',
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_market_no          CHAR(1) NOT NULL,
  c_entrust_direction  CHAR(1) NOT NULL,
  l_deal_amount        NUMBER(20,0) DEFAULT 0,
  en_deal_price        NUMBER(18,4) DEFAULT 0,
  en_net_zj            NUMBER(20,2) DEFAULT 0,
  en_ret_zj            NUMBER(20,2) DEFAULT 0,
  en_profit            NUMBER(20,2) DEFAULT 0,
  l_redeem_lawdate     INTEGER DEFAULT 0,
  l_redeem_liquidate   INTEGER DEFAULT 0,
  l_settle_date        INTEGER DEFAULT 0,
  l_redeal_date        INTEGER DEFAULT 0,
  l_settle_speed       INTEGER DEFAULT 0,
  l_operator_no        INTEGER NOT NULL,
  PRIMARY KEY (l_hg_date, l_serial_no, l_deal_no)
);
CREATE TABLE IF NOT EXISTS thishgregisterdetail AS SELECT * FROM thgregisterdetail WHERE 0;

CREATE TABLE IF NOT EXISTS tbankhgregister (
  l_serial_no          INTEGER NOT NULL,
  l_hg_date            INTEGER NOT NULL,
  l_fund_id            INTEGER NOT NULL,
  l_asset_id           INTEGER NOT NULL,
  l_basecombi_id       INTEGER NOT NULL,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_market_no          CHAR(1) DEFAULT '5',
  c_entrust_direction  CHAR(1) NOT NULL,
  l_deal_amount        NUMBER(20,0) DEFAULT 0,
  en_net_zj            NUMBER(20,2) DEFAULT 0,
  en_ret_zj            NUMBER(20,2) DEFAULT 0,
  en_interest_rate     NUMBER(12,6) DEFAULT 0,
  en_profit            NUMBER(20,2) DEFAULT 0,
  l_redeem_lawdate     INTEGER DEFAULT 0,
  l_redeem_liquidate   INTEGER DEFAULT 0,
  l_settle_date        INTEGER DEFAULT 0,
  l_redeal_date        INTEGER DEFAULT 0,
  l_settle_speed       INTEGER DEFAULT 0,
  c_stock_type         VARCHAR2(4) DEFAULT '3',
  c_stock_direction    CHAR(1) DEFAULT '',
  c_redeal_flag        CHAR(1) DEFAULT '0',
  l_trade_rival_no     INTEGER DEFAULT 0,
  c_first_settle_type  CHAR(1) DEFAULT '',
  c_second_settle_type CHAR(1) DEFAULT '',
  l_operator_no        INTEGER NOT NULL,
  PRIMARY KEY (l_hg_date, l_serial_no)
);
CREATE INDEX IF NOT EXISTS tbankhgregister_operator ON tbankhgregister (l_operator_no, c_redeal_flag);
CREATE TABLE IF NOT EXISTS thisbankhgregister AS SELECT * FROM tbankhgregister WHERE 0;

CREATE TABLE IF NOT EXISTS tbankhgregdetail (
  l_date               INTEGER NOT NULL,
  l_serial_no          INTEGER NOT NULL,
  l_fund_id            INTEGER NOT NULL,
  l_asset_id           INTEGER NOT NULL,
  l_basecombi_id       INTEGER NOT NULL,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_invest_type        CHAR(1) DEFAULT '1',
  en_ratio             NUMBER(12,4) DEFAULT 0,
  l_mortagage_amount   NUMBER(20,0) DEFAULT 0,
  PRIMARY KEY (l_date, l_serial_no, l_fund_id, l_basecombi_id, vc_inter_code)
);
CREATE TABLE IF NOT EXISTS thisbankhgregdetail AS SELECT * FROM tbankhgregdetail WHERE 0;

-- Per unit and bond: the holding, what may still be pledged, what is pledged, its pledge ratio
-- in percent and the standard bonds made of it.
CREATE TABLE IF NOT EXISTS timpawnbond (
  l_fund_id            INTEGER NOT NULL,
  l_asset_id           INTEGER NOT NULL,
  l_basecombi_id       INTEGER NOT NULL,
  vc_inter_code        VARCHAR2(16) NOT NULL,
  c_market_no          CHAR(1) NOT NULL,
  vc_stockholder_id    VARCHAR2(20) DEFAULT '',
  vc_bind_seat         VARCHAR2(10) DEFAULT '',
  vc_frozen_code       VARCHAR2(16) DEFAULT '',
  l_amount             NUMBER(20,0) DEFAULT 0,
  l_enable_amount      NUMBER(20,0) DEFAULT 0,
  l_impawn_amount      NUMBER(20,0) DEFAULT 0,
  l_ratio              NUMBER(12,4) DEFAULT 0,
  l_impawnstd_amount   NUMBER(20,0) DEFAULT 0,
  l_enablestd_amount   NUMBER(20,0) DEFAULT 0,
  PRIMARY KEY (l_fund_id, l_basecombi_id, vc_inter_code, vc_stockholder_id)
);

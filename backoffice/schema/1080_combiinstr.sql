-- The multi-asset combination window: its operators' parameter sets (written only by
-- "svc_combinsprm"), the company and personal templates with their securities and weights,
-- each unit's asset value on vassetday, and the role of an operator's account right.
CREATE TABLE IF NOT EXISTS TCOMBIINSTRPARAMSETS (
  l_param_no          INTEGER PRIMARY KEY,
  vc_param_name       VARCHAR2(50) NOT NULL,
  c_default_param     CHAR(1) DEFAULT '0',
  vc_funds_id         VARCHAR2(2000) DEFAULT '',
  c_all_funds         CHAR(1) DEFAULT '0',
  vc_layer_one        VARCHAR2(50) DEFAULT '',
  vc_layer_two        VARCHAR2(50) DEFAULT '',
  c_default_expand    CHAR(1) DEFAULT '1',
  c_use_model         CHAR(1) DEFAULT '0',
  vc_model_no         VARCHAR2(50) DEFAULT '0',
  vc_model_value      VARCHAR2(50) DEFAULT '',
  c_buy_notholdstock  CHAR(1) DEFAULT '0',
  c_sale_holdstock    CHAR(1) DEFAULT '0',
  l_trade_no          INTEGER DEFAULT 0,
  l_operator_no       INTEGER NOT NULL,
  vc_memo             VARCHAR2(200) DEFAULT '',
  l_company_no        INTEGER NOT NULL,
  c_param_type        VARCHAR2(10) DEFAULT '1',
  vc_prices_set       VARCHAR2(2000) DEFAULT '',
  c_need_comfirm      CHAR(1) DEFAULT '1',
  c_success_hint      CHAR(1) DEFAULT '1',
  c_sale_skip_stop    CHAR(1) DEFAULT '1',
  c_sale_use_sktype   CHAR(1) DEFAULT '1',
  vc_use_stocktypes   VARCHAR2(50) DEFAULT '2,3,4,7',
  l_price_strategy    INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IDX_TCOMBIINSTRPARAMSETS_OWNER
  ON TCOMBIINSTRPARAMSETS (l_company_no, c_param_type, l_operator_no);

-- Templates: company ones carry l_operator_no -1, personal ones their owner.
CREATE TABLE IF NOT EXISTS TCOMBIBASEPARAM (
  l_param_id     INTEGER PRIMARY KEY,
  vc_model_name  VARCHAR2(64) NOT NULL,
  vc_model_code  VARCHAR2(32) DEFAULT '',
  l_operator_no  INTEGER DEFAULT -1,
  l_company_no   INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tcombidetailparam (
  l_param_id      INTEGER NOT NULL,
  vc_inter_code   VARCHAR2(16) NOT NULL,
  en_stock_power  NUMBER(18,8) DEFAULT 0,
  PRIMARY KEY (l_param_id, vc_inter_code)
);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqcombiparamid', 100, 1);

-- The role an account right comes with: -1 the operator's own right, not one of a role.
ALTER TABLE topfundright ADD COLUMN l_role_id INTEGER DEFAULT -1;
-- The directions a stock type may be entrusted in, one character each.
ALTER TABLE tstocktype ADD COLUMN vc_entrust_right VARCHAR2(32) DEFAULT '12';

DROP VIEW IF EXISTS vassetday;
CREATE VIEW vassetday AS
  SELECT l_asset_id, max(l_fund_id) l_fund_id, max(l_date) l_date, sum(en_current_cash) en_current_cash, sum(en_other_profit) en_other_profit,
         sum(en_other_expense) en_other_expense, sum(en_stock_asset) en_stock_asset, sum(en_bond_asset) en_bond_asset,
         sum(en_fund_asset) en_fund_asset, sum(en_other_asset) en_other_asset, sum(en_hg_asset) en_hg_asset,
         sum(en_warrant_asset) en_warrant_asset, sum(en_futures_asset) en_futures_asset,
         sum(en_asset_value) en_asset_value
    FROM tassetday GROUP BY l_asset_id;

-- The row of the compact futures desk's fund-cash query (LITEFUTUREFUNDCASHQUERY): it holds
-- no rows; the query's first, empty branch reads it so that every figure goes out as a
-- floating number, also when its value happens to be whole.
CREATE TABLE IF NOT EXISTS tfuturefundcashrow (
  l_date                  INTEGER,
  en_begin_cash           NUMBER(18,2),
  en_current_cash         NUMBER(18,2),
  en_asset_value          NUMBER(18,2),
  en_value                NUMBER(18,2),
  en_value_per_assetvalue NUMBER(18,6),
  l_fund_id               INTEGER,
  l_asset_id              INTEGER,
  en_zykfd                NUMBER(18,2),
  en_zykds                NUMBER(18,2),
  en_zfy                  NUMBER(18,2),
  en_drzpcyk              NUMBER(18,2),
  en_deposit_usable       NUMBER(18,2),
  en_deposit_occupy       NUMBER(18,2),
  en_t1_usable_cash       NUMBER(18,2),
  en_risk_ratio           NUMBER(18,6),
  vc_asset_name           VARCHAR2(50),
  vc_fund_name            VARCHAR2(64),
  en_zhqy                 NUMBER(18,2),
  vc_key_update           VARCHAR2(200)
);

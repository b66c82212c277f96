-- Multi-account trading's strategies: one head per strategy and the detail rows of its kind
-- (account weights, trade rules, split rules). Written only by "svc_strategys"; a deleted
-- strategy keeps its rows with c_effect_type '0'.
CREATE TABLE IF NOT EXISTS TSTRATEGYS (
  l_strategy_id     INTEGER PRIMARY KEY,
  l_strategy_no     INTEGER DEFAULT 0,
  vc_strategy_name  VARCHAR2(50) NOT NULL,
  c_strategy_type   CHAR(1) NOT NULL,
  vc_memo           VARCHAR2(200) DEFAULT '',
  l_coperator_no    INTEGER NOT NULL,
  d_createtime      VARCHAR2(19) DEFAULT '',
  l_moperator_no    INTEGER DEFAULT 0,
  d_modifytime      VARCHAR2(19) DEFAULT '',
  c_oper_type       CHAR(1) NOT NULL,
  l_company_no      INTEGER NOT NULL,
  c_effect_type     CHAR(1) DEFAULT '1'
);
CREATE INDEX IF NOT EXISTS IDX_TSTRATEGYS_SCOPE ON TSTRATEGYS (c_strategy_type, c_effect_type, l_company_no);

CREATE TABLE IF NOT EXISTS TSPLITAMTSTRATEGY (
  l_splamtstr_id  INTEGER PRIMARY KEY,
  l_strategy_id   INTEGER NOT NULL,
  c_splittype     CHAR(1) DEFAULT '1',
  c_fairsplit     CHAR(1) DEFAULT '',
  en_fairsplit    NUMBER(18,4) DEFAULT 0,
  c_gpsplit       CHAR(1) DEFAULT '',
  en_gpsplit      NUMBER(18,4) DEFAULT 0,
  c_zqsplit       CHAR(1) DEFAULT '',
  en_zqsplit      NUMBER(18,4) DEFAULT 0,
  c_jjsplit       CHAR(1) DEFAULT '',
  en_jjsplit      NUMBER(18,4) DEFAULT 0,
  c_qzsplit       CHAR(1) DEFAULT '',
  en_qzsplit      NUMBER(18,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IDX_TSPLITAMTSTRATEGY_HEAD ON TSPLITAMTSTRATEGY (l_strategy_id);

CREATE TABLE IF NOT EXISTS TTRADESTRATEGY (
  l_tradestr_id       INTEGER PRIMARY KEY,
  l_strategy_id       INTEGER NOT NULL,
  vc_amount_mode      VARCHAR2(2) DEFAULT '1',
  vc_price_mode       VARCHAR2(2) DEFAULT '1',
  vc_amount_distru    VARCHAR2(2) DEFAULT '1',
  en_amount_max       NUMBER(18,2) DEFAULT 0,
  vc_amount_hangqin   VARCHAR2(2) DEFAULT '',
  vc_price_shanghai   VARCHAR2(2) DEFAULT '',
  vc_price_shenzhen   VARCHAR2(2) DEFAULT '',
  vc_price_hangqin    VARCHAR2(200) DEFAULT '',
  l_splamtstr_id      INTEGER DEFAULT 0,
  l_modelfund_id      INTEGER DEFAULT 0,
  en_modelfund_value  NUMBER(18,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IDX_TTRADESTRATEGY_HEAD ON TTRADESTRATEGY (l_strategy_id);

CREATE TABLE IF NOT EXISTS TFUNDSTRATEGY (
  l_fundstr_id      INTEGER PRIMARY KEY,
  l_strategy_id     INTEGER NOT NULL,
  l_fund_id         INTEGER NOT NULL,
  l_asset_id        INTEGER NOT NULL,
  en_normal_weight  NUMBER(18,4) DEFAULT 0,
  en_real_weight    NUMBER(18,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IDX_TFUNDSTRATEGY_HEAD ON TFUNDSTRATEGY (l_strategy_id);

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqstrategyid', 100, 1);

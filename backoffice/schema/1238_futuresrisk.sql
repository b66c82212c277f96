-- The margin analysis of futures units: the tiered position caps by accumulated yield (a
-- company's template groups, each tier from its lowest yield on), and on a unit's loan row its
-- largest allowed position ratio and its template group.
CREATE TABLE IF NOT EXISTS tyieldratiogroup (
  l_group_no    INTEGER PRIMARY KEY,
  vc_group_name VARCHAR2(64) DEFAULT '',
  l_company_no  INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tyieldratiomodel (
  l_group_no         INTEGER NOT NULL,
  en_min_yield_ratio NUMBER(10,6) NOT NULL,
  en_max_prop        NUMBER(10,6) NOT NULL,
  PRIMARY KEY (l_group_no, en_min_yield_ratio)
);
ALTER TABLE tloansubaccount ADD COLUMN en_max_ratio NUMBER(10,6);
ALTER TABLE tloansubaccount ADD COLUMN l_yidel_group INTEGER;

-- The figures the analysis window computes come with the unit rows as typed zeros of this one
-- row: the reply types a column by its declared type, and a ratio must arrive as a float.
CREATE TABLE IF NOT EXISTS tdepositanalysiscalc (
  l_row                  INTEGER PRIMARY KEY,
  en_future_useable      NUMBER(18,2) DEFAULT 0,
  en_zybzj               NUMBER(18,2) DEFAULT 0,
  en_risk_ratio          NUMBER(18,6) DEFAULT 0,
  en_today_profit        NUMBER(18,6) DEFAULT 0,
  en_accumulate_profitsz NUMBER(18,2) DEFAULT 0,
  en_accumulate_profit   NUMBER(18,6) DEFAULT 0,
  en_uncover_profit      NUMBER(18,6) DEFAULT 0,
  c_asset_status         NUMBER(4,0) DEFAULT 0
);
INSERT OR IGNORE INTO tdepositanalysiscalc (l_row) VALUES (1);

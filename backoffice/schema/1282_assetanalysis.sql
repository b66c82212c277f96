-- Asset analysis: the subjects' names and classes (A assets, B liabilities, their balances stored
-- as positive amounts),
-- their values of earlier days, whether an account keeps its subjects per unit (c_groupfa 1) or
-- as a whole, the day balances' accrual, receivable, payable and futures figures, and the futures
-- contracts of earlier days.
CREATE TABLE IF NOT EXISTS tsubjectdefine (
  vc_subject_no    VARCHAR2(16) PRIMARY KEY,
  vc_subject_name  VARCHAR2(64) NOT NULL,
  c_asset_class    CHAR(1) DEFAULT 'A'
);

CREATE TABLE IF NOT EXISTS thissubjectdata (
  l_date              INTEGER NOT NULL,
  c_layer             CHAR(1) NOT NULL,
  l_layer_id          INTEGER NOT NULL,
  vc_subject_no       VARCHAR2(16) NOT NULL,
  en_subject_balance  NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_date, c_layer, l_layer_id, vc_subject_no)
);

CREATE TABLE IF NOT EXISTS thisfuturesinfo AS SELECT * FROM tfuturesinfo WHERE 0;

ALTER TABLE tfundinfo ADD COLUMN c_groupfa CHAR(1) DEFAULT '0';

ALTER TABLE tassetday ADD COLUMN en_principal_accrual NUMBER(18,2) DEFAULT 0;
ALTER TABLE tassetday ADD COLUMN en_begin_profit_ratio NUMBER(18,8) DEFAULT 0;
ALTER TABLE tassetday ADD COLUMN en_receivable NUMBER(18,2) DEFAULT 0;
ALTER TABLE tassetday ADD COLUMN en_payable NUMBER(18,2) DEFAULT 0;
ALTER TABLE tassetday ADD COLUMN en_futures_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tassetday ADD COLUMN en_futures_deposit NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_principal_accrual NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_begin_profit_ratio NUMBER(18,8) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_receivable NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_payable NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_futures_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisassetday ADD COLUMN en_futures_deposit NUMBER(18,2) DEFAULT 0;
-- The liquidation snapshot keeps the day balances column for column.
ALTER TABLE tinitassetday ADD COLUMN en_principal_accrual NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinitassetday ADD COLUMN en_begin_profit_ratio NUMBER(18,8) DEFAULT 0;
ALTER TABLE tinitassetday ADD COLUMN en_receivable NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinitassetday ADD COLUMN en_payable NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinitassetday ADD COLUMN en_futures_balance NUMBER(18,2) DEFAULT 0;
ALTER TABLE tinitassetday ADD COLUMN en_futures_deposit NUMBER(18,2) DEFAULT 0;

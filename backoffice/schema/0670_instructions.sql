-- What the instruction routines read: the temporary-number sequence, the fund and asset-unit
-- asset views over the day's cash rows, repo break-even prices, warrants, fee rows per fund,
-- seat and holder, bond conversion prices, the stock types' frozen classes, operator rights
-- on funds and asset units, and the instructions with their security rows.

INSERT OR IGNORE INTO tarnsequence (vc_name, l_value, l_increment) VALUES ('seqgeneral', 0, 1);

-- One row per fund (all its units and currencies) and per asset unit.
CREATE VIEW IF NOT EXISTS VFUNDASSET AS
  SELECT l_fund_id, sum(en_current_cash) en_current_cash, sum(en_other_profit) en_other_profit,
         sum(en_other_expense) en_other_expense, sum(en_stock_asset) en_stock_asset, sum(en_bond_asset) en_bond_asset,
         sum(en_fund_asset) en_fund_asset, sum(en_other_asset) en_other_asset, sum(en_hg_asset) en_hg_asset,
         sum(en_warrant_asset) en_warrant_asset, sum(en_futures_asset) en_futures_asset
    FROM tassetday GROUP BY l_fund_id;
CREATE VIEW IF NOT EXISTS vassetday AS
  SELECT l_asset_id, max(l_fund_id) l_fund_id, sum(en_current_cash) en_current_cash, sum(en_other_profit) en_other_profit,
         sum(en_other_expense) en_other_expense, sum(en_stock_asset) en_stock_asset, sum(en_bond_asset) en_bond_asset,
         sum(en_fund_asset) en_fund_asset, sum(en_other_asset) en_other_asset, sum(en_hg_asset) en_hg_asset,
         sum(en_warrant_asset) en_warrant_asset, sum(en_futures_asset) en_futures_asset
    FROM tassetday GROUP BY l_asset_id;

-- Break-even repo rates per fund (-1: the company's), direction and day range.
CREATE TABLE IF NOT EXISTS thgbaseprice (
  l_serial_no          INTEGER PRIMARY KEY,
  l_fund_id            INTEGER NOT NULL,
  c_entrust_direction  VARCHAR2(4) NOT NULL,
  l_begin_day          INTEGER NOT NULL,
  l_end_day            INTEGER NOT NULL,
  en_base_price        NUMBER(12,6) NOT NULL,
  c_control_type       CHAR(1)                 -- 1 (or empty): warn, other: refuse
);

CREATE TABLE IF NOT EXISTS TWARRANTINFO (
  vc_inter_code     VARCHAR2(16) PRIMARY KEY,
  vc_execute_code   VARCHAR2(16) NOT NULL,     -- report code of the exercise order
  c_market_no       CHAR(1) NOT NULL,
  en_warrant_price  NUMBER(18,4) DEFAULT 0     -- exercise price
);

-- Fee rows of a fund; 'N.A.' as holder or seat holds for every holder or seat.
ALTER TABLE tfee ADD COLUMN c_fee_type CHAR(1) DEFAULT '1';
ALTER TABLE tfee ADD COLUMN l_fund_id INTEGER DEFAULT -1;
ALTER TABLE tfee ADD COLUMN vc_inter_code VARCHAR2(16) DEFAULT '';
ALTER TABLE tfee ADD COLUMN vc_stockholder_id VARCHAR2(20) DEFAULT 'N.A.';
ALTER TABLE tfee ADD COLUMN vc_seat_id VARCHAR2(16) DEFAULT 'N.A.';
ALTER TABLE tfee ADD COLUMN en_face_value_ratio NUMBER(12,8) DEFAULT 0;
ALTER TABLE tfee ADD COLUMN en_balance_ratio NUMBER(12,8) DEFAULT 0;

ALTER TABLE tstockinfo ADD COLUMN vc_frozen_code VARCHAR2(16) DEFAULT '';  -- the bond a conversion code names
ALTER TABLE tstockinfo ADD COLUMN en_yesterday_close_price NUMBER(18,3) DEFAULT 0;
ALTER TABLE tstockinfo ADD COLUMN l_repo_days INTEGER DEFAULT 0;           -- term of a repo code
ALTER TABLE tbondproperty ADD COLUMN en_change_price NUMBER(18,4) DEFAULT 0;
ALTER TABLE tbondproperty ADD COLUMN l_trade_deadline INTEGER DEFAULT 0;        -- 0: the end date
ALTER TABLE tbondproperty ADD COLUMN en_bond_price NUMBER(18,4) DEFAULT 0;       -- price of direction B
-- Stock types are kept per type; a type without a market holds for every market, as in the cache.
ALTER TABLE tstocktype ADD COLUMN c_market_no CHAR(1);
ALTER TABLE tstocktype ADD COLUMN c_fund_frozen_class CHAR(1) DEFAULT '1';  -- 2: priced at face value
ALTER TABLE tstocktype ADD COLUMN en_face_values NUMBER(18,4) DEFAULT 0;

-- Rights of an operator on a fund (layer 1) or an asset unit (layer 2); "2" in vc_rights trades.
-- An operator's rights on a fund (layer '1'), an asset unit ('2', with its fund) or a
-- combination ('3', with its fund and unit): '1' query, '2' operate.
CREATE TABLE IF NOT EXISTS topfundright (
  l_operator_no  INTEGER NOT NULL,
  c_layer        CHAR(1) NOT NULL,
  l_fund_id      INTEGER NOT NULL,
  l_asset_id     INTEGER NOT NULL DEFAULT 0,
  l_combi_id     INTEGER NOT NULL DEFAULT 0,
  vc_rights      VARCHAR2(32) DEFAULT '',
  PRIMARY KEY (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id)
);

-- Daily instructions and pre-instructions with their security rows.
CREATE TABLE IF NOT EXISTS tinstruction (
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_fund_id               INTEGER NOT NULL,
  l_basecombi_id          INTEGER DEFAULT 0,
  c_instruction_type      CHAR(1) DEFAULT '1',
  c_instruction_status    CHAR(1) DEFAULT '1',   -- 1 valid, 2 modified, 3 cancelled, 4 paused, ...
  c_busin_class           CHAR(1) DEFAULT '1',
  c_etf_auto              CHAR(1) DEFAULT '0',
  l_direct_operator       INTEGER DEFAULT 0,
  l_begin_date            INTEGER DEFAULT 0,
  l_end_date              INTEGER DEFAULT 0,
  vc_summary              VARCHAR2(128) DEFAULT '',
  PRIMARY KEY (l_daily_instruction_no, l_index_daily_modify)
);
CREATE TABLE IF NOT EXISTS tinstructionstock (
  l_daily_instruction_no  INTEGER NOT NULL,
  l_index_daily_modify    INTEGER NOT NULL DEFAULT 0,
  l_fund_id               INTEGER NOT NULL,
  l_basecombi_id          INTEGER DEFAULT 0,
  vc_inter_code           VARCHAR2(16) NOT NULL,
  c_market_no             CHAR(1),
  c_entrust_direction     VARCHAR2(4) NOT NULL,
  c_amount_balance_flag   CHAR(1) DEFAULT '0',
  l_amount                NUMBER(18,2) DEFAULT 0,
  en_price1               NUMBER(18,4) DEFAULT 0,
  PRIMARY KEY (l_daily_instruction_no, l_index_daily_modify, vc_inter_code, c_entrust_direction)
);
CREATE TABLE IF NOT EXISTS tpreinstruction (
  l_instruction_no            INTEGER NOT NULL,
  l_index_modify_instruction  INTEGER NOT NULL DEFAULT 0,
  l_fund_id                   INTEGER NOT NULL,
  l_basecombi_id              INTEGER DEFAULT 0,
  c_instruction_status        CHAR(1) DEFAULT '1',
  c_busin_class               CHAR(1) DEFAULT '1',
  c_etf_auto                  CHAR(1) DEFAULT '0',
  l_direct_operator           INTEGER DEFAULT 0,
  PRIMARY KEY (l_instruction_no, l_index_modify_instruction)
);
CREATE TABLE IF NOT EXISTS tpreinstructionstock (
  l_instruction_no            INTEGER NOT NULL,
  l_index_modify_instruction  INTEGER NOT NULL DEFAULT 0,
  l_fund_id                   INTEGER NOT NULL,
  vc_inter_code               VARCHAR2(16) NOT NULL,
  c_entrust_direction         VARCHAR2(4) NOT NULL,
  c_amount_balance_flag       CHAR(1) DEFAULT '0',
  l_amount                    NUMBER(18,2) DEFAULT 0,
  PRIMARY KEY (l_instruction_no, l_index_modify_instruction, vc_inter_code, c_entrust_direction)
);

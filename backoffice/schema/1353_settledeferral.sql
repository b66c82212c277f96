-- Deferral of pending settlements: the securities side's availability date beside the cash
-- side's, and the cash a TA business keeps frozen until its settlement day.
ALTER TABLE tpendsettle ADD COLUMN c_stock_enable_change_flag CHAR(1) DEFAULT '1';
ALTER TABLE tpendsettle ADD COLUMN l_stock_enable_change_date INTEGER DEFAULT 0;

CREATE TABLE IF NOT EXISTS tcashfrozendetail (
  l_serial_no         INTEGER PRIMARY KEY,
  l_fund_id           INTEGER NOT NULL,
  l_asset_id          INTEGER DEFAULT 0,
  l_busin_flag        INTEGER NOT NULL,
  en_frozen_balance   NUMBER(20,2) DEFAULT 0,
  l_cash_expire_date  INTEGER DEFAULT 0,
  c_status            CHAR(1) DEFAULT '1'
);

-- A station defers by its own statements only with the desk's deferral right "6", and only
-- while deferrals go straight through (30224 "0"; under review the review service applies them).
INSERT INTO bo_station_write (vc_table, c_kinds, vc_menu_no, vc_rights, vc_params_off, vc_columns) VALUES
  ('tpendsettle', 'U', '2029', '6', '30224', 'l_settle_date,l_cash_enable_change_date,l_stock_enable_change_date'),
  ('tcashfrozendetail', 'U', '2029', '6', '30224', 'l_cash_expire_date');

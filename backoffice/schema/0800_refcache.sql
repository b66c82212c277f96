-- What the client's reference-data cache and entrust-rights checks read beyond the base
-- tables: direction limits of combinations, investment types of security types, security
-- types an operator may trade, and the broker channels behind asset units.
ALTER TABLE tcombi ADD COLUMN vc_entrust_directions VARCHAR2(64) DEFAULT '';  -- empty: no limit
ALTER TABLE tcombi ADD COLUMN l_param_id INTEGER DEFAULT 0;
ALTER TABLE tstocktype ADD COLUMN vc_invest_types VARCHAR2(32) DEFAULT '';
ALTER TABLE toperator ADD COLUMN vc_stock_types VARCHAR2(64) DEFAULT '';      -- empty: no limit
ALTER TABLE tentrustdirection ADD COLUMN c_check_flag CHAR(1) DEFAULT '1';    -- 1: further checks apply
ALTER TABLE tasset ADD COLUMN l_securities_branch INTEGER DEFAULT 0;
ALTER TABLE tasset ADD COLUMN l_securities_branch_qh INTEGER DEFAULT 0;

CREATE TABLE IF NOT EXISTS tbrokerchannel (
  l_serial_no      INTEGER PRIMARY KEY,
  vc_channel_name  VARCHAR2(64) NOT NULL,
  c_distribution   CHAR(1) DEFAULT '0',   -- 1: the channel limits the directions
  vc_entrusts      VARCHAR2(64) DEFAULT ''
);

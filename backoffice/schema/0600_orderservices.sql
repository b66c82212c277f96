-- What the order services read of the reference data: a security's asset class, sell unit,
-- currency and previous close; a direction's buy and sell flags; a security type's order caps,
-- face value and kind; a bond's accrued interest; the channel a fund's orders go through;
-- the company's flag; an operator's trader and free-entrust flags; the price types that are
-- market prices; the channel and broker numbers of each broker channel; and each company's
-- service-fee type.
ALTER TABLE tstockinfo ADD COLUMN c_asset_class CHAR(1) DEFAULT '1';       -- 1 share, 2 fund, 3 bond, 4 repo
ALTER TABLE tstockinfo ADD COLUMN l_sell_unit INTEGER DEFAULT 1;
ALTER TABLE tstockinfo ADD COLUMN vc_currency_no VARCHAR2(8) DEFAULT 'CNY';
ALTER TABLE tstockinfo ADD COLUMN en_pre_close_price NUMBER(18,3) DEFAULT 0;

ALTER TABLE tentrustdirection ADD COLUMN c_buy_flag CHAR(1) DEFAULT '0';   -- 1 buys
ALTER TABLE tentrustdirection ADD COLUMN c_sell_flag CHAR(1) DEFAULT '0';  -- 1 sells (when c_buy_flag is 0)

ALTER TABLE tstocktype ADD COLUMN c_order_cap_flag CHAR(1) DEFAULT '0';    -- 1: one order is capped
ALTER TABLE tstocktype ADD COLUMN en_cap_multiple NUMBER(18,4) DEFAULT 1;
ALTER TABLE tstocktype ADD COLUMN l_buy_cap INTEGER DEFAULT 0;
ALTER TABLE tstocktype ADD COLUMN l_sell_cap INTEGER DEFAULT 0;
ALTER TABLE tstocktype ADD COLUMN en_face_value NUMBER(18,4) DEFAULT 0;
ALTER TABLE tstocktype ADD COLUMN c_stock_kind CHAR(1) DEFAULT '1';        -- 2: repo-like

ALTER TABLE tbondproperty ADD COLUMN c_interest_flag CHAR(1) DEFAULT '0';  -- 1: traded with accrued interest
ALTER TABLE tbondproperty ADD COLUMN en_interest NUMBER(18,8) DEFAULT 0;   -- accrued interest per unit

ALTER TABLE tfundinfo ADD COLUMN l_broker_channel INTEGER DEFAULT 0;
ALTER TABLE tcompanyinfo ADD COLUMN c_company_flag CHAR(1) DEFAULT '0';
ALTER TABLE toperator ADD COLUMN c_trader_flag CHAR(1) DEFAULT '0';
ALTER TABLE toperator ADD COLUMN c_free_entrust_flag CHAR(1) DEFAULT '0';

-- Whether a price type is a market price (shown by its name, not a number).
CREATE TABLE IF NOT EXISTS tpricetypeinfo (
  c_price_type         VARCHAR2(4) PRIMARY KEY,
  vc_price_type_name   VARCHAR2(32) NOT NULL,
  c_market_price_flag  CHAR(1) DEFAULT '0'
);

-- The numbers an order names its broker channel (tbrokerchannel.l_serial_no) by.
CREATE TABLE IF NOT EXISTS tchannelroute (
  l_channel_serial  INTEGER PRIMARY KEY,
  vc_channel_no     VARCHAR2(16) NOT NULL,
  vc_broker_no      VARCHAR2(16) NOT NULL
);

-- The service (technical) fee type each company is charged by.
CREATE TABLE IF NOT EXISTS tsvrtechfeetype (
  l_company_no   INTEGER PRIMARY KEY,
  c_serfee_type  CHAR(1) NOT NULL DEFAULT '0'
);

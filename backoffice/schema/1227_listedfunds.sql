-- Open-end funds listed on an exchange: "1" subscribed and redeemed on the exchange only, so the
-- exchange takes no order for the next day once it has closed.
ALTER TABLE tinvestfundinfo ADD COLUMN c_inexchange_flag CHAR(1) DEFAULT '0';

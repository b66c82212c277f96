-- The bulk-trade and fixed-income confirmation pages: a bulk line's engaged number and the
-- counterparty's seat, kept with the day's lines and with yesterday's; the money side of an
-- entrust direction ('1' money comes in, '2' it leaves) for the directions that move no
-- position.
ALTER TABLE tinstructionstock ADD COLUMN vc_engaged_no VARCHAR2(8) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN vc_rival_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN vc_engaged_no VARCHAR2(8) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN vc_rival_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE tentrustdirection ADD COLUMN c_fund_direction CHAR(1) DEFAULT '0';
-- A confirmed bulk-trade or fixed-income deal is found again by its business key: the
-- portfolio, the shareholder account, the security, the direction, the class and the deal
-- number the operator typed; its serial number is the deal's own.
ALTER TABLE trealdeal ADD COLUMN l_realdeal_serial_no INTEGER GENERATED ALWAYS AS (l_deal_no) VIRTUAL;
ALTER TABLE trealdeal ADD COLUMN l_basecombi_id INTEGER GENERATED ALWAYS AS (l_combi_id) VIRTUAL;
ALTER TABLE trealdeal ADD COLUMN vc_stockholder_id VARCHAR2(20) DEFAULT '';
ALTER TABLE trealdeal ADD COLUMN c_busin_class CHAR(1) DEFAULT '';
ALTER TABLE trealdeal ADD COLUMN vc_deal_no VARCHAR2(64) DEFAULT '';

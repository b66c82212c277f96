-- The bulk-trade and fixed-income confirmation pages: a bulk line's engaged number and the
-- counterparty's seat, kept with the day's lines and with yesterday's; the money side of an
-- entrust direction ('1' money comes in, '2' it leaves) for the directions that move no
-- position.
ALTER TABLE tinstructionstock ADD COLUMN vc_engaged_no VARCHAR2(8) DEFAULT '';
ALTER TABLE tinstructionstock ADD COLUMN vc_rival_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN vc_engaged_no VARCHAR2(8) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN vc_rival_seat VARCHAR2(6) DEFAULT '';
ALTER TABLE tentrustdirection ADD COLUMN c_fund_direction CHAR(1) DEFAULT '0';

-- What the detail pages of the interbank "指令管理" read: the business class on each security
-- line, the day of a bond's properties (the pages join the day's tables on their date), and the
-- counter side's holder and seat of an off-exchange confirmation.
ALTER TABLE tinstructionstock ADD COLUMN c_busin_class CHAR(1) DEFAULT '';
ALTER TABLE thisinstructionstock ADD COLUMN c_busin_class CHAR(1) DEFAULT '';
ALTER TABLE tbondproperty ADD COLUMN l_date INTEGER DEFAULT 0;
ALTER TABLE toutconfirm ADD COLUMN vc_in_stockholder_id VARCHAR2(20) DEFAULT '';
ALTER TABLE toutconfirm ADD COLUMN vc_in_seat_id VARCHAR2(20) DEFAULT '';
ALTER TABLE thisoutconfirm ADD COLUMN vc_in_stockholder_id VARCHAR2(20) DEFAULT '';
ALTER TABLE thisoutconfirm ADD COLUMN vc_in_seat_id VARCHAR2(20) DEFAULT '';

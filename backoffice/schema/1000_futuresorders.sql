-- Futures orders: the close type an entrust was sent with, and the margin a futures position holds.
ALTER TABLE tentrusts ADD COLUMN c_close_type CHAR(1) DEFAULT '0';

-- What the instruction modify dialogs read beside the instruction and its lines: the level and
-- trade reason an issue sends, and the deal's day and amount under the names the instruction
-- windows use for them.
ALTER TABLE tinstruction ADD COLUMN c_instruction_level CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN c_trade_reason CHAR(1) DEFAULT '1';
ALTER TABLE trealdeal ADD COLUMN l_date INTEGER GENERATED ALWAYS AS (l_deal_date) VIRTUAL;
ALTER TABLE trealdeal ADD COLUMN l_deal_amount NUMBER(18,2) GENERATED ALWAYS AS (en_deal_amount) VIRTUAL;

-- Trade tickets: the dealers' template folder (fund folders below it, fund 1's shipped in the
-- program's templates/bankticket) and the folder the tickets are written to; the counterparty
-- traders on zhangwei's lines 956001 and 956003, with their telephones for the ticket.
INSERT OR IGNORE INTO toperconfigure (l_operator_no, vc_section, vc_key, vc_value) VALUES
  (2, 'OutMarket', 'edtTemplatePath', 'templates\bankticket'), (2, 'OutMarket', 'edtSavePath', 'tickets'),
  (3, 'OutMarket', 'edtTemplatePath', 'templates\bankticket'), (3, 'OutMarket', 'edtSavePath', 'tickets');
INSERT OR IGNORE INTO trivaltrader (vc_trader_id, l_rival_id, vc_trader_name, vc_telephone) VALUES
  ('T0101', 1, '陈立', '010-66000001');
UPDATE tinstructionstock SET vc_rivaltrader_name = '陈立' WHERE l_daily_instruction_no IN (956001, 956003);

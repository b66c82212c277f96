-- chenjie's open bulk-trade purchase 920004 (version 2, 1,500 of 5,000 dealt), to modify from
-- "指令管理": counterparty 海湾证券 (one the entry forms offer) with its seat and the agreement
-- number, T+1.
UPDATE tinstruction SET l_trade_rival_no = 12, l_settle_speed = 1, c_entrust_restrict = '1', c_target_type = '1',
  en_target_value = 5000, l_begin_time = 91500, l_end_time = 150000
  WHERE l_daily_instruction_no = 920004 AND l_index_daily_modify = 2;
UPDATE tinstructionstock SET vc_rival_seat = '20921', vc_engaged_no = '10086', l_settle_speed = 1
  WHERE l_daily_instruction_no = 920004 AND l_index_daily_modify = 2;

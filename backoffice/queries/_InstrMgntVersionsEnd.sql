-- The end of the instruction management desk's versions (see _InstrMgntVersions).
         group by k.l_daily_instruction_no, k.l_index_daily_modify, k.l_date) t2
 where t.l_daily_instruction_no = t2.l_daily_instruction_no
   and t.l_index_daily_modify = t2.l_index_daily_modify
   and (t.l_direct_instead_operator = :caller_operator_no or t.l_direct_operator = :caller_operator_no)

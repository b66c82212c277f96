-- The instruction management desk of one business class (busin_class, "E" or "I"): the
-- caller's versions of every status it lists, newest first, narrowed by the advanced condition.
select * from ({@_InstrMgntVersions}
           and m.c_stock_type not in ('a','J')
{@_InstrMgntVersionsEnd}
   and instr(t.c_busin_class, :busin_class) > 0
   and t.c_instruction_status in ('1', '7', '3', '6', '2', '5'))
 where {CondList:filter| 1=1 }
 order by l_daily_instruction_no desc, l_index_daily_modify desc

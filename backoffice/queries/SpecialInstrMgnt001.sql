-- The subscription and vote instruction window's management desk: the caller's versions of
-- IPO subscription ('a') and vote ('J') instructions, newest first, narrowed by the advanced
-- condition.
select * from ({@_InstrMgntVersions}
           and m.c_stock_type in ('a','J')
{@_InstrMgntVersionsEnd}
   and t.c_instruction_status in ('1', '7', '3', '6'))
 where {CondList:filter| 1=1 }
 order by l_daily_instruction_no desc, l_index_daily_modify desc

-- The exchange window's instruction management desk: the caller's versions of business class
-- "1" (those refused in approval stay out), newest first, narrowed by the advanced condition.
select * from ({@_InstrMgntVersions}
           and m.c_stock_type not in ('a','J')
{@_InstrMgntVersionsEnd}
   and t.c_busin_class = '1'
   and t.c_instruction_status in ('1', '7', '3', '6', '2'))
 where {CondList:filter| 1=1 }
 order by l_daily_instruction_no desc, l_index_daily_modify desc

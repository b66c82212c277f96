-- Conversions list.
select * from tconvertset where 1=1 {conditions} {ordList:fields|order by l_convert_id}

-- Conversions: changes waiting for review.
select * from tconvertsetchk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

-- Operator changes waiting for review.
select * from toperatorchk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

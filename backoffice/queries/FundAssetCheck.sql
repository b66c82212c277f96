-- Fund-unit changes waiting for review.
select * from tassetchk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

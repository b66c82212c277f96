-- Company changes waiting for review.
select * from tcompanyinfochk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

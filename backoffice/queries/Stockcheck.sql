-- Securities changes waiting for review.
select * from tstockinfochk where 1=1 {conditions} {ordList|order by l_input_no desc}

-- Interest rates: changes waiting for review.
select * from tinterestratechk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

-- Bond properties: changes waiting for review.
select * from tbondpropertychk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

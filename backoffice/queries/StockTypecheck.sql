-- Security-type changes waiting for review.
select * from tstocktypechk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

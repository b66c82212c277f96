-- Security models list.
select * from tstockmodel where 1=1 {conditions} {ordList:fields|order by l_model_id}

-- Security models list.
select * from tstockmodel where 1=1 {conditions} {ordList|order by l_model_id}

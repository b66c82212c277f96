-- Interest rates list.
select * from tinterestrate where 1=1 {conditions} {ordList:fields|order by l_rate_id}

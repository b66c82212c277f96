-- Interest rates list.
select * from tinterestrate where 1=1 {conditions} {ordList|order by l_rate_id}

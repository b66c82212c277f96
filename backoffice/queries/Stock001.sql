-- Securities list.
select * from tstockinfo where 1=1 {conditions} {ordList|order by vc_inter_code}

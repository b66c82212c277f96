-- Securities list.
select * from tstockinfo where 1=1 {conditions} {ordList:fields|order by vc_inter_code}

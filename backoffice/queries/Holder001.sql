-- Shareholder accounts list.
select * from tstockholder where 1=1 {conditions} {ordList:fields|order by vc_stockholder_id}

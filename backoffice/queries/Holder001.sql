-- Shareholder accounts list.
select * from tstockholder where 1=1 {conditions} {ordList|order by vc_stockholder_id}

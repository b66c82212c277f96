-- Fees list.
select * from tfee where 1=1 {conditions} {ordList:fields|order by l_fee_id}

-- Fees list.
select * from tfee where 1=1 {conditions} {ordList|order by l_fee_id}

-- Funds list.
select * from tfundinfo where 1=1 {conditions} {ordList|order by l_fund_id}

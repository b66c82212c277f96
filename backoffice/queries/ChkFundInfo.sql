-- Funds list.
select * from tfundinfo where 1=1 {conditions} {ordList:fields|order by l_fund_id}

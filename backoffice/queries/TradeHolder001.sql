-- Accounts entrusts use list.
select * from tentruststockholder where 1=1 {conditions} {ordList:fields|order by l_fund_id, c_market_no}

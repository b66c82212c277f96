-- Markets list.
select * from tmarketinfo where 1=1 {conditions} {ordList:fields|order by c_market_no}

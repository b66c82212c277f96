-- Markets list.
select * from tmarketinfo where 1=1 {conditions} {ordList|order by c_market_no}

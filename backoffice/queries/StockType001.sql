-- Security types list.
select * from tstocktype where 1=1 {conditions} {ordList|order by c_stock_type}

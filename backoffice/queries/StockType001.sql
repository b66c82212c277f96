-- Security types list.
select * from tstocktype where 1=1 {conditions} {ordList:fields|order by c_stock_type}

-- Currencies list.
select * from tcurrencyinfo where 1=1 {conditions} {ordList:fields|order by vc_currency_no}

-- Currencies: changes waiting for review.
select * from tcurrencyinfochk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

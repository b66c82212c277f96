-- Shareholder accounts: changes waiting for review.
select * from tstockholderchk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

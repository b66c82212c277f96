-- Account groups: changes waiting for review.
select * from taccountgroupchk where 1=1 {conditions} {ordList:fields|order by l_input_no desc}

-- Account groups list.
select * from taccountgroup where 1=1 {conditions} {ordList:fields|order by l_group_id}

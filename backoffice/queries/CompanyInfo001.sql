-- Companies list.
select * from tcompanyinfo where 1=1 {conditions} {ordList:fields|order by l_company_no}

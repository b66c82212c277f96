-- Operators list.
select * from toperator where 1=1 {conditions} {ordList:fields|order by l_operator_no}

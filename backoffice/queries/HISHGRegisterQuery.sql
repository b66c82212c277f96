-- "交易所回购" of earlier days: the caller's repurchased exchange repos of the history table.
select * from ({@_HGRegisterRows}
  from thishgregister a
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and a.l_operator_no = :caller_operator_no
       {Condition1:filter}) x
 where 1 = 1 {conditions}
 order by x.l_hg_date, x.l_serial_no

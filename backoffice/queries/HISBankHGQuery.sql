-- "银行间回购" of earlier days: the caller's repurchased interbank repos of the history table.
select * from ({@_BankHGRows}
  from thisbankhgregister a
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and a.l_operator_no = :caller_operator_no
       {Condition1:filter}) x
 where 1 = 1 {conditions}
 order by x.l_hg_date, x.l_serial_no

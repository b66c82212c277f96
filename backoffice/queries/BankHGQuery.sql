-- "银行间回购": the caller's interbank repos (the operator the window names must be the
-- connection's), narrowed by their repurchase state (Condition1) and the search dialog's parts.
select * from ({@_BankHGRows}
  from tbankhgregister a
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and a.l_operator_no = :caller_operator_no
       {Condition1:filter}) x
 where 1 = 1 {conditions}
 order by x.l_hg_date, x.l_serial_no

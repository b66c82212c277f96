-- How many of the caller's entrusts still work (reported or waiting: not finished, wasted or
-- withdrawn), chosen by plain parts such as "l_date =…" and "l_entrust_serial_no in (...)".
select count(*) icount from (
  select e.l_entrust_serial_no, e.l_date, e.c_entrust_status
    from tentrusts e
   where e.l_operator_no = :caller_operator_no
     and coalesce(e.c_entrust_status, '') not in ('', '5', '7', '8', '9')) w
 where 1 = 1 {conditions}

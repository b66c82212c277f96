-- The caller's futures pre-entrusts of today, for the desk's pre-entrust monitor; its status
-- boxes narrow them with a plain part (c_status in (...)).
select * from (
  select p.*, s.vc_stock_name vc_code_name
    from tfuturepreentrust p left join tstockinfo s on s.vc_inter_code = p.vc_inter_code
   where p.l_operator_no = :caller_operator_no
     and p.l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)) pre
 where 1 = 1 {conditions} {CondList:filter}
 order by pre.l_serial_no

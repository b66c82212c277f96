-- The caller's entrusts a batch pre-entrust launched, chosen by a plain part
-- "l_entrust_serial_no in (...)" (an "l_operator_no=" part filters the caller's own rows).
select * from (
  select e.l_entrust_serial_no, e.l_report_serial_no, '' vc_confirm_no,
         e.c_entrust_direction, e.c_entrust_status, e.l_entrust_amount, e.l_cancel_amount, e.vc_inter_code,
         e.l_deal_amount l_busin_amount, coalesce(e.vc_revoke_cause, '') vc_revoke_cause,
         -- the window's words of the row, written over the cause's text (a field of its width)
         e.vc_revoke_cause vc_entrust_info,
         e.l_operator_no, e.l_date
    from tentrusts e
   where e.l_operator_no = :caller_operator_no
     and e.l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)) be
 where 1 = 1 {conditions}
 order by be.l_entrust_serial_no

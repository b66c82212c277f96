-- The cash flows of the operator (the connection's own; a request naming another is refused)
-- from tcurrents or thiscurrents (FsTableName, no other table), with the names the flow window
-- shows; the dates, accounts and units come as conditions.
select * from (
  select c.l_date, c.l_serial_no, c.vc_busin_caption, c.vc_inter_code,
         nvl((select s.vc_report_code from tstockinfo s where s.vc_inter_code = c.vc_inter_code order by s.l_date desc limit 1), '') vc_report_code,
         nvl((select s.vc_stock_name from tstockinfo s where s.vc_inter_code = c.vc_inter_code order by s.l_date desc limit 1), '') vc_stock_name,
         c.l_fund_id, c.l_asset_id, c.en_occur_balance, c.en_post_balance,
         nvl((select e.vc_direction_name from tentrustdirection e where e.c_entrust_direction = c.c_entrust_direction), '') vc_entrustdir_name,
         c.en_entrust_price, c.l_busin_amount, c.en_fare1, c.en_fare2, c.en_fare3, c.en_fare4, c.en_fare5, c.en_fare6,
         c.en_fare7, nvl((select y.vc_currency_name from tcurrencyinfo y where y.vc_currency_no = c.vc_currency_no), c.vc_currency_no) vc_currency_name,
         c.vc_subject_name, c.en_subject_value, c.en_subject_post_balance, c.vc_summary, c.l_subject_no, c.c_asset_class,
         c.l_operator_no
    from {FsTableName:table|tcurrents} c
   where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and c.l_operator_no = :l_operator_no
     and '{FsTableName:table|tcurrents}' in ('tcurrents', 'thiscurrents'))
 where 1 = 1 {conditions}
 order by l_date, l_serial_no

-- The caller's futures entrusts of today that pre-entrusts launched, chosen by a plain part
-- "l_entrust_serial_no in (...)", with the fields a withdraw of them needs.
select * from (
  select e.l_entrust_serial_no, e.c_entrust_status, e.l_date, e.l_batch_serial_no, e.l_fund_id, e.l_asset_id,
         e.l_basecombi_id, e.vc_inter_code, e.vc_report_code, e.c_market_no, e.c_entrust_direction, e.c_price_type,
         e.en_entrust_price, e.l_entrust_amount, e.l_deal_amount l_busin_amount, e.l_cancel_amount,
         e.l_report_serial_no, e.c_launch_flag, e.l_daily_instruction_no, e.l_index_daily_modify, e.vc_stockholder_id,
         e.vc_report_seat, e.c_invest_type, coalesce(s.vc_stock_name, e.vc_inter_code) vc_stock_name
    from tentrusts e left join tstockinfo s on s.vc_inter_code = e.vc_inter_code
   where e.l_operator_no = :caller_operator_no
     and e.l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)) rel
 where 1 = 1 {conditions}
 order by rel.l_entrust_serial_no

-- The caller's futures pre-entrusts of today, in the columns of the desks' pre-entrust monitor
-- (the words it shows are its own: vc_trigger_condition and the check column come empty).
-- The monitor opens its condition with "tfuturepreentrusts=tfuturepreentrusts" (a column that
-- is always 1, so the part always holds) and names its operator by "l_operator_no =" (a filter
-- over the caller's own rows: another number lists nothing); its status and search items are
-- plain filters, their texts quoted.
select * from (
  select 0 check_flag, p.l_serial_no, p.c_status, p.l_batch_serial_no, p.c_entrust_type, p.vc_inter_code,
         coalesce(s.vc_stock_name, p.vc_inter_code) vc_code_name, p.c_entrust_direction, '' c_entrust_direction2,
         p.en_entrust_price, p.l_entrust_amount, '' vc_trigger_condition,
         case when p.l_entrust_amount > 0 then p.l_deal_amount * 1.0 / p.l_entrust_amount else 0 end en_totaldeal_ratio,
         p.l_deal_amount, coalesce(nullif(r.vc_error_msg, ''), x.vc_error_msg, '') vc_error_msg,
         coalesce(nullif(r.l_error_code, 0), x.l_error_code, 0) l_error_code,
         p.l_fund_id, p.l_asset_id, p.c_invest_type, p.l_date, p.l_num, p.l_begin_date, p.l_end_date, p.c_price_mode,
         p.en_offset_price, p.c_trigger_type, p.c_trigger_mode, p.l_trigger_num, p.en_trigger_value,
         p.en_float_value, p.l_begin_time, p.l_end_time, p.c_close_type, p.vc_entrust_serials, p.l_operator_no,
         p.c_launch_flag, p.l_direct_operator, p.c_market_no, p.vc_stockholder_id, p.vc_report_seat, p.vc_batch_info,
         p.l_daily_instruction_no, p.l_index_daily_modify, p.l_basecombi_id, p.vc_broker_no, p.vc_channel_no,
         p.en_begin_price, p.en_step_price, p.l_begin_amount, p.l_step_amount, p.l_total_times,
         1 tfuturepreentrusts
    from tfuturepreentrust p left join tstockinfo s on s.vc_inter_code = p.vc_inter_code
         left join tfuturepreentrustrun r on r.l_serial_no = p.l_serial_no
         left join tfuturepreentrusterror x on x.l_serial_no = p.l_serial_no
   where p.l_operator_no = :caller_operator_no
     and p.l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)) pre
 where 1 = 1 {conditions} {CondList:filter}
 order by pre.l_serial_no

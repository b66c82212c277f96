-- The futures entrust rows the futures entrust query window's queries share (included by
-- them, never asked for by name), as alias tent: the caller's own entrusts on the futures
-- markets (another operator named is refused; the history gate reads thisentrusts), with the
-- window's table item limited to the day and history pair, its plain items and its CondList.
select tent.* from (
  select e.l_entrust_serial_no, e.l_batch_serial_no, e.l_fund_id, e.l_asset_id, e.l_date, e.l_entrust_time,
         e.vc_inter_code, e.c_entrust_direction, e.l_entrust_amount, e.en_entrust_price, e.c_market_no,
         case when e.l_deal_amount > 0 then e.en_deal_balance / e.l_deal_amount else 0 end en_deal_avg_price,
         e.l_deal_amount l_busin_amount, e.l_cancel_amount, e.c_entrust_status, e.c_modify_status, e.c_price_type,
         e.l_operator_no, e.vc_revoke_cause, e.en_entrust_balance, e.l_daily_instruction_no, e.c_launch_flag,
         e.l_report_serial_no, e.l_index_daily_modify
    from tentrusts e
   where (select sf_check_table('{sTableName:table|tentrusts}', 'tentrusts,thisentrusts')
                 * sf_check_caller(:l_operator_no, :caller_operator_no)) = 1
     and e.l_operator_no = :caller_operator_no and e.c_market_no in ('3', '4', '7', '9')) tent
 where 1 = 1 {conditions} {CondList:filter}

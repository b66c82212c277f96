-- One page of the operator's deals of today for the deal pane: the launch flags (and, by
-- instruction, "l_daily_instruction_no > 0") come as plain conditions, the order as ordList
-- over the alias rd, the page as rn..rownum. The names, sums and tree levels are the pane's.
select * from (
  select row_number() over ({ordList:fields| order by rd.l_realdeal_serial_no desc}) rn, rd.*
    from (select d.l_deal_no l_realdeal_serial_no, d.l_entrust_serial_no, d.l_deal_date l_date,
                 d.l_deal_time l_business_time, d.l_daily_instruction_no, d.l_index_daily_modify, d.vc_inter_code,
                 d.l_fund_id, d.l_asset_id, d.c_entrust_direction, d.en_deal_amount l_deal_amount, d.en_deal_price,
                 d.en_deal_amount * d.en_deal_price en_deal_balance, d.l_entrust_amount, d.en_fee_yj, d.en_fee_yh,
                 d.en_fee_gh, d.en_fee_jy, d.en_fee_js, d.en_fee_zg, d.en_fee_js2, d.en_fee_jg, d.en_fee_qt,
                 d.en_fee_total, d.c_launch_flag, d.l_operator_no, d.l_deal_date * 1000000 + d.l_deal_time d_datetime
            from trealdeal d) rd
   where rd.l_operator_no = :l_operator_no and rd.l_date = to_number(to_char(sysdate, 'yyyymmdd')) {conditions})
 where rn >= {rn:int|1} and rn <= {rownum:int|200}
 order by rn

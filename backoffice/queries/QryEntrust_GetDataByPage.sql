-- One page of the operator's entrusts of today for the entrust pane: the launch flags and the
-- status boxes come as plain conditions, the order as ordList, the page as rn..rownum. The
-- columns the pane fills itself (names, sums, layers, row keys) are its own.
select * from (
  select row_number() over ({ordList:fields| order by tent.l_entrust_serial_no desc}) rn,
         tent.l_entrust_serial_no, tent.c_entrust_status, tent.vc_inter_code, tent.vc_report_code,
         tent.c_entrust_direction, tent.l_entrust_amount, tent.en_entrust_price, tent.l_deal_amount l_busin_amount,
         case when tent.l_deal_amount > 0 then tent.en_deal_balance / tent.l_deal_amount else 0 end en_deal_avg_price,
         tent.l_cancel_amount, tent.c_market_no, tent.en_entrust_balance, tent.c_modify_status, tent.l_date,
         tent.l_report_serial_no, tent.l_batch_serial_no, tent.l_fund_id, tent.l_asset_id, tent.vc_revoke_cause,
         tent.c_price_type, tent.l_entrust_time, tent.l_index_daily_modify, tent.l_daily_instruction_no,
         nvl((select s.vc_currency_no from tstockinfo s where s.vc_inter_code = tent.vc_inter_code), '')
           vc_trade_currency_no,
         tent.c_launch_flag, tent.EN_BUSIN_BALANCE, tent.c_invest_type, tent.en_zybzj, tent.L_BUSIN_TIMES,
         tent.l_advent_no, tent.l_advent_modify
    from tentrusts tent
   where tent.l_operator_no = :l_operator_no and tent.l_date = to_number(to_char(sysdate, 'yyyymmdd')) {conditions})
 where rn >= {rn:int|1} and rn <= {rownum:int|200}
 order by rn

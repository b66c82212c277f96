-- The conditional withdraw of the entrust pane: the open entrusts of today of the operator in
-- the chosen accounts and units and of the launch flags of the pane, with what a withdraw item
-- needs.
select l_entrust_serial_no, vc_report_code, en_entrust_price, c_entrust_direction, l_entrust_amount,
       l_deal_amount l_busin_amount, c_market_no, l_report_serial_no, l_fund_id, l_asset_id, c_launch_flag
  from tentrusts
 where l_operator_no = :l_operator_no and l_date = to_number(to_char(sysdate, 'yyyymmdd'))
   and c_entrust_status in ('1', '3', '4', '6', 'a', 'Z', 'W', 'U', 'S', 'R', 'Q') {conditions}
 order by l_entrust_serial_no

-- One page of the futures deal query window in the order of its layer mode (ordList on the
-- aliases trd and tet), with the columns the window fills from its caches left empty.
select x.* from (
  select row_number() over ({ordList:fields| order by trd.l_realdeal_serial_no desc}) rn,
         trd.l_date, trd.vc_inter_code, trd.c_entrust_direction, trd.l_deal_amount, trd.en_deal_price,
         trd.en_deal_balance, 0.0 en_last_price, tet.l_entrust_amount, trd.l_fund_id, trd.l_asset_id,
         tet.l_operator_no, trd.l_realdeal_serial_no, trd.l_entrust_serial_no, trd.l_daily_instruction_no,
         trd.l_business_time, trd.en_fee_yj, trd.en_fee_yh, trd.en_fee_gh, trd.en_fee_jy, trd.en_fee_js,
         trd.en_fee_zg, trd.en_fee_js2, trd.en_fee_jg, trd.en_fee_qt, trd.en_fee_total,
         '' c_market_no, '' vc_report_code, '' vc_stock_name, '' vc_market_name, '' vc_entrustdir_name,
         '' vc_fund_name, '' vc_asset_name, '' vc_operator_name, '' vc_trade_currency_no,
         '' vc_trade_currency_name, 0.0 min_deal_price, 0.0 max_deal_price, 0.0 en_avg_dealprice,
         0.0 en_clear_balance, 0.0 en_cost_price, 2 l_layer_num, 0 b_insert, ' ' vc_layer_caption
  {@_FtrUnitRealDealRows}) x
 where rn >= {rn:int|1} and rn <= {rownum:int|100}
   and sf_check_table('{sTableNameStockinfo:table|tstockinfo}', 'tstockinfo,thisstockinfo') = 1
 order by rn

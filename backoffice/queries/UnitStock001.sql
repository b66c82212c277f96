-- Securities of the equity query window, by report code.
select vc_report_code, vc_stock_name, c_market_no, c_stock_type, l_amount_per_hand, en_last_price, vc_inter_code
  from tstockinfo where 1=1 {conditions} {ordList:fields|order by vc_report_code, c_market_no}

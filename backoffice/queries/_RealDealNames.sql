-- The names of the deal rows trd the real-deal window shows (included after "trd.*").
, nvl((select s.vc_report_code from tstockinfo s where s.vc_inter_code = trd.vc_inter_code order by s.l_date desc limit 1), '') vc_report_code,
  nvl((select s.vc_stock_name from tstockinfo s where s.vc_inter_code = trd.vc_inter_code order by s.l_date desc limit 1), '') vc_stock_name,
  nvl((select s.c_market_no from tstockinfo s where s.vc_inter_code = trd.vc_inter_code order by s.l_date desc limit 1), '') c_market_no,
  nvl((select s.en_last_price from tstockinfo s where s.vc_inter_code = trd.vc_inter_code order by s.l_date desc limit 1), 0) en_last_price,
  nvl((select s.vc_currency_no from tstockinfo s where s.vc_inter_code = trd.vc_inter_code order by s.l_date desc limit 1), 'CNY') vc_trade_currency_no,
  nvl((select e.vc_direction_name from tentrustdirection e where e.c_entrust_direction = trd.c_entrust_direction), '') vc_entrustdir_name,
  nvl((select o.vc_operator_name from toperator o where o.l_operator_no = trd.l_operator_no), '') vc_operator_name

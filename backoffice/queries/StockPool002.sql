-- The members of the pools the condition names (l_serial_id), with the names the pool query
-- window shows.
select * from (
  select m.l_serial_id, m.l_date, s.vc_report_code, s.vc_stock_name, nvl(k.vc_market_name, '') vc_market_name,
         nvl(f.vc_fund_name, '') vc_fund_name, nvl(y.vc_stock_type_name, '') vc_stocktype_name, nvl(m.vc_memo, '') vc_memo,
         nvl(t.c_stockpool_type, '') pooltype, s.c_stock_type, m.vc_inter_code
    from ttradestock m
    join ttradetypes t on t.l_serial_id = m.l_serial_id and t.c_trade_type = '5'
    join tstockinfo s on s.vc_inter_code = m.vc_inter_code
    left join tmarketinfo k on k.c_market_no = s.c_market_no
    left join tstocktype y on y.c_stock_type = s.c_stock_type and nvl(y.c_market_no, s.c_market_no) = s.c_market_no
    left join tfundinfo f on f.l_fund_id = t.l_fund_id
   where t.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no))
 where 1 = 1 {conditions}
 order by l_serial_id, vc_report_code

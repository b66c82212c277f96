-- The members of the chosen pools (in force and not yet in force) of the visible pool types
-- (stockpoolrognt) and accounts (the company's and the layers' pools are always visible);
-- l_dim_id is the node of the grouping dimension (c_trade_type) that holds the security,
-- l_current_amount_cal whether the chosen asset units hold it.
select s.vc_report_code, m.vc_inter_code, s.vc_stock_name, s.c_market_no, s.c_stock_type, m.vc_memo, m.l_operator_no,
       m.l_add_date, m.l_add_time, m.l_serial_id, m.en_stock_power, m.l_near_amount, a.l_fund_id, m.l_date, a.l_parent_id,
       a.l_root_id, a.l_root_id l_serial_root_id, a.l_dimlayer_id,
       nvl((select min(d.l_serial_id) from ttradestock ds, ttradetypes d
             where ds.vc_inter_code = m.vc_inter_code and d.l_serial_id = ds.l_serial_id and d.c_trade_type = :c_trade_type), 0)
         l_dim_id,
       case when exists (select 1 from tunitstock tus where tus.vc_inter_code = m.vc_inter_code
                            and tus.l_current_amount <> 0 and ({sAssetId:filter|1 = 0})) then '有持仓' else '' end l_current_amount_cal
  from (select l_serial_id, vc_inter_code, vc_memo, l_operator_no, l_add_date, l_add_time, en_stock_power, l_near_amount,
               l_date from ttradestock
        union all
        select l_serial_id, vc_inter_code, vc_memo, l_operator_no, l_add_date, l_add_time, en_stock_power, l_near_amount,
               l_date from tinvalidtradestock) m
  join ttradetypes a on a.l_serial_id = m.l_serial_id and a.c_trade_type = '5'
  left join tstockinfo s on s.vc_inter_code = m.vc_inter_code
 where instr(:stockpoolrognt, a.c_stockpool_type) > 0 and (a.l_fund_id in (-1, -999) or ({sFundId:filter|1 = 0})) {ConditionSQL:filter|}
 order by m.vc_inter_code

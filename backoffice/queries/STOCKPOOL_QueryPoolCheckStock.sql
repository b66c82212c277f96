-- The review requests of the company's visible pools (stockpoolrogntSQL, sFundId; the company's
-- and the layers' pools always) in the decision states of sCheckCondition, optionally of one
-- node (ConditionSQL on the pool's keys): the request, its security and pool, the member's
-- first addition and the decision. Selected is the page's tick ("0" ticked); a request made
-- alone has no batch number; c_dim_type is the page's dimension.
select * from (
select '1' Selected, c.l_input_no,
       case when t.vc_batch_no = '' or upper(t.vc_batch_no) = 'SEQCHECKINPUTNO.CURRVAL' then null
            else cast(t.vc_batch_no as integer) end l_batch_no,
       c.c_input_flag, c.c_check_flag, s.vc_report_code, t.vc_inter_code, s.vc_stock_name, s.c_market_no,
       s.c_stock_type, p.vc_trade_no, p.vc_trade_name, t.vc_memo, t.en_stock_power, t.c_contain, p.l_fund_id, t.l_date,
       p.l_serial_id, p.l_parent_id, p.l_root_id, p.l_dimlayer_id, nvl(m.l_operator_no, t.l_operator_no) l_operator_no,
       nvl(m.l_add_date, t.l_add_date) l_add_date, nvl(m.l_add_time, 0) l_add_time, c.l_input_operator, c.l_input_date,
       c.l_input_time, c.l_check_operator, c.l_check_date, c.l_check_time, :c_trade_type c_dim_type,
       p.C_STOCKPOOL_TYPE, nvl(p.l_company_no, 1) l_company_no
  from tchecktradestock t
  join tcheck c on c.l_input_no = t.l_input_no
  join ttradetypes p on p.l_serial_id = t.l_serial_id and p.c_trade_type = '5'
  left join tstockinfo s on s.vc_inter_code = t.vc_inter_code
  left join ttradestock m on m.l_serial_id = t.l_serial_id and m.vc_inter_code = t.vc_inter_code) a
 where a.l_company_no = {l_company_no:int|1} and a.c_check_flag in ({sCheckCondition:filter|'1'})
   and (a.l_fund_id in (-1, -999) or ({sFundId:filter|1 = 0})) {ConditionSQL:filter|} {stockpoolrogntSQL:filter|}
 order by a.l_input_no

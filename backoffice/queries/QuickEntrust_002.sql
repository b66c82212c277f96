-- The quick-trade schemas of the caller (":caller_operator_no"; the desk's "l_operator_no=" is a
-- plain condition that can only narrow them), with the security's market, code and name and the
-- day's totals of the orders placed from each (launch flag "6" of an equity schema, "G" of a
-- futures one (c_rapid_type "2"), l_autotrade_no the schema): entrusted, and dealt. The desks add
-- "c_launch_flag='6'" and "c_rapid_type='1'", or "c_launch_flag='G'" and "c_rapid_type='2'", as
-- plain conditions.
select * from (
  select c.l_rapid_id, c.l_operator_no, c.vc_rapid_no, c.vc_inter_code, c.c_entrust_direction, c.c_price_type,
         c.c_price_mode, c.c_price_level, c.en_price, c.en_amount, c.en_price_inc, c.en_amount_inc,
         c.en_remind_price, c.en_target_amount, c.c_visible, c.l_hot_key, c.c_rapid_type, f.c_launch_flag,
         nvl(s.c_market_no, ' ') c_market_no, nvl(s.vc_report_code, ' ') vc_report_code,
         nvl(s.vc_stock_name, ' ') vc_stock_name,
         nvl((select sum(e.l_entrust_amount) from tentrusts e
               where e.c_launch_flag = f.c_launch_flag and e.l_autotrade_no = c.l_rapid_id
                 and e.l_date = to_number(to_char(sysdate, 'yyyymmdd'))), 0) l_entrust_amount,
         nvl((select sum(e.l_deal_amount) from tentrusts e
               where e.c_launch_flag = f.c_launch_flag and e.l_autotrade_no = c.l_rapid_id
                 and e.l_date = to_number(to_char(sysdate, 'yyyymmdd'))), 0) l_deal_amount
    from trapidtradeconf c
    join (select '1' c_rapid_type, '6' c_launch_flag union all select '2', 'G') f
      on f.c_rapid_type = case when c.c_rapid_type = '2' then '2' else '1' end
    left join tstockinfo s on s.vc_inter_code = c.vc_inter_code
   where c.l_operator_no = :caller_operator_no)
 where 1 = 1 {conditions}
 order by l_rapid_id

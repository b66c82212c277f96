-- The company's stock pools as a tree for the pool query window: top pools hang under the
-- root -999; layer counts from 1 at the top.
with recursive pools(no, parentno, layer) as (
  select t.l_serial_id, -999, 1 from ttradetypes t
   where t.c_trade_type = '5' and t.l_parent_id = -1
     and t.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
  union all
  select t.l_serial_id, p.no, p.layer + 1 from ttradetypes t join pools p on t.l_parent_id = p.no
   where t.c_trade_type = '5')
select * from (
  select p.layer, p.parentno, p.no, t.vc_trade_name name, t.l_serial_id code, t.c_stockpool_type pooltype,
         p.layer slevel,
         case t.c_stockpool_type when '1' then '投资推荐股票池' when 'X' then '投资限制股票池'
              when 'Y' then '投资禁止股票池' else '' end pooltypename
    from pools p join ttradetypes t on t.l_serial_id = p.no)
 where 1 = 1 {conditions}
 order by layer, no

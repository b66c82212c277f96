-- The cumulated commissions of the units the operator (the connection's own; a request naming
-- another is refused) may query, from tassetday or thisassetday (sTableName; any other table is
-- refused), newest date first; the accounts, units and dates come as plain conditions.
select * from (
  select a.l_date, a.l_fund_id, a.l_asset_id, sum(a.en_total_yj) en_total_yj, sum(a.en_total_real_yj) en_total_real_yj
    from {sTableName:table|thisassetday} a
   where (select sf_check_table('{sTableName:table|thisassetday}', 'tassetday,thisassetday')
                 * sf_check_caller(:l_operator_no, :caller_operator_no)) = 1
     and a.l_asset_id in (select p.l_asset_id from topfundright p
                           where p.l_operator_no = :caller_operator_no and p.c_layer = '2'
                             and instr(p.vc_rights, '1') > 0)
   group by a.l_date, a.l_fund_id, a.l_asset_id)
 where 1 = 1 {conditions}
 order by l_date desc, l_asset_id

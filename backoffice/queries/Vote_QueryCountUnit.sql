-- How many holdings of a vote's underlying share the caller's tradable units had on the registration
-- date: tunitstock (today) or thisunitstock (sTableName, no other table); the accounts come as a
-- condition.
select count(*) unitstock_count from (
  select u.l_fund_id from {sTableName:table|tunitstock} u
   where '{sTableName:table|tunitstock}' in ('tunitstock', 'thisunitstock')
     and u.vc_inter_code = :vc_inter_code and u.l_current_amount > 0
     and ('{sTableName:table|tunitstock}' = 'tunitstock' or u.l_date = :l_date)
     and u.l_fund_id in (select p.l_fund_id from topfundright p where p.l_operator_no = :caller_operator_no
                          and p.c_layer = '1' and instr(p.vc_rights, '1') > 0)
     and exists (select 1 from topfundright t where t.l_operator_no = :caller_operator_no
                  and instr(t.vc_rights, '2') > 0 and ((t.c_layer = '2' and t.l_asset_id = u.l_asset_id)
                  or (t.c_layer = '3' and t.l_combi_id = u.l_basecombi_id))))
 where 1 = 1 {conditions}

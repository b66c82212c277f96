-- How many holdings of a vote's underlying share the caller's accounts had on the registration
-- date: tunitstock (today) or thisunitstock (sTableName, no other table); the accounts come as a
-- condition.
select count(*) unitstock_count from (
  select u.l_fund_id from {sTableName:table|tunitstock} u
   where '{sTableName:table|tunitstock}' in ('tunitstock', 'thisunitstock')
     and u.vc_inter_code = :vc_inter_code and u.l_current_amount > 0
     and ('{sTableName:table|tunitstock}' = 'tunitstock' or u.l_date = :l_date)
     and u.l_fund_id in (select p.l_fund_id from topfundright p where p.l_operator_no = :caller_operator_no
                          and p.c_layer = '1' and instr(p.vc_rights, '1') > 0))
 where 1 = 1 {conditions}

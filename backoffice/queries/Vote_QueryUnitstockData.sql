-- The holdings of a vote's underlying share on the registration date, of the accounts the caller
-- may operate (the units he may trade only), from tunitstock (today) or thisunitstock (FsTableName, no other table); the
-- accounts come as a condition. Ordered by account for the vote grid's sums.
select * from (
  select u.l_fund_id, u.l_asset_id, u.l_basecombi_id l_combi_id, f.vc_fund_name, a.vc_asset_name,
         u.l_current_amount, coalesce(u.vc_bind_seat, '') vc_seat_id, coalesce(u.vc_stockholder_id, '') vc_stockholder_id
    from {FsTableName:table|tunitstock} u
    join tfundinfo f on f.l_fund_id = u.l_fund_id
    join tasset a on a.l_asset_id = u.l_asset_id
   where '{FsTableName:table|tunitstock}' in ('tunitstock', 'thisunitstock')
     and u.vc_inter_code = :vc_inter_code and u.l_current_amount > 0
     and ('{FsTableName:table|tunitstock}' = 'tunitstock' or u.l_date = :l_date)
     and u.l_fund_id in (select p.l_fund_id from topfundright p where p.l_operator_no = :caller_operator_no
                          and p.c_layer = '1' and instr(p.vc_rights, '1') > 0)
     and exists (select 1 from topfundright t where t.l_operator_no = :caller_operator_no
                  and instr(t.vc_rights, '2') > 0 and ((t.c_layer = '2' and t.l_asset_id = u.l_asset_id)
                  or (t.c_layer = '3' and t.l_combi_id = u.l_basecombi_id))))
 where 1 = 1 {conditions}
 order by l_fund_id, l_asset_id, l_combi_id

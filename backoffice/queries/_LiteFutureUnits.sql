-- The units the caller may query (right "1"), by account or by unit, as the futures holdings read them.
-- Each kind of right is read once rather than once a unit: the queries ask this in several places.
select a.l_asset_id
  from tasset a
 where a.l_fund_id in (select r.l_fund_id from topfundright r
                        where r.l_operator_no = :caller_operator_no and r.c_layer = '1' and instr(r.vc_rights, '1') > 0)
    or a.l_asset_id in (select r.l_asset_id from topfundright r
                         where r.l_operator_no = :caller_operator_no and r.c_layer = '2' and instr(r.vc_rights, '1') > 0)

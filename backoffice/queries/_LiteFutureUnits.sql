-- The units the caller may query (right "1"), by account or by unit, as the futures holdings read them.
select a.l_asset_id
  from tasset a
 where exists (select 1 from topfundright r
                where r.l_operator_no = :caller_operator_no and instr(r.vc_rights, '1') > 0
                  and ((r.c_layer = '1' and r.l_fund_id = a.l_fund_id)
                       or (r.c_layer = '2' and r.l_asset_id = a.l_asset_id)))

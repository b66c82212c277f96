-- The accounts and units the caller may trade (right "2" on the unit, the unit normal, the
-- account open) for the quick-trade schema editor's tree, c_check false. The editor adds
-- "vc_permit_market like '%M%'" for the security's market and "l_operator_no=" as plain
-- conditions; the operator itself comes from the connection.
select * from (
  select f.l_fund_id, a.l_asset_id, f.vc_fund_name, a.vc_asset_name, nvl(f.vc_permit_market, ' ') vc_permit_market,
         r.l_operator_no, '0' c_check
    from tasset a
    join tfundinfo f on f.l_fund_id = a.l_fund_id and instr('45', f.c_fund_status) <= 0
    join (select distinct l_operator_no, l_fund_id, l_asset_id from topfundright
           where l_operator_no = :caller_operator_no and c_layer = '2' and instr(vc_rights, '2') > 0) r
      on r.l_fund_id = a.l_fund_id and r.l_asset_id = a.l_asset_id
   where a.c_status = '1')
 where 1 = 1 {conditions}
 order by l_fund_id, l_asset_id

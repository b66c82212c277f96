-- A unit's capital account, its enciphered capital password and its branch, for the cash-linkage
-- bar of an operator who holds a right on the unit.
select a.l_asset_id L_ASSET_ID, a.vc_capital_account VC_CAPITAL_ACCOUNT, a.vc_capital_password VC_CAPITAL_PASSWORD,
       b.vc_branch_name VC_BRANCH_NAME, b.vc_branch_code VC_BRANCH_CODE
  from tasset a join tsecuritiesbranch b on b.l_serial_no = a.l_securities_branch
 where a.l_securities_branch <> 0 and a.l_asset_id = :l_asset_id
   and exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                  and r.l_asset_id = a.l_asset_id and length(trim(r.vc_rights)) > 0)

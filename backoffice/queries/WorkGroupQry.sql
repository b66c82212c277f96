-- The company's work groups.
select l_workgroup_id, vc_workgroup_name, c_workgroup_type, l_fund_id, l_asset_id, l_basecombi_id, l_company_no
  from tworkgroup where 1=1 {conditions} {ordList:fields|order by c_workgroup_type, l_workgroup_id}

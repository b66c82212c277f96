-- The counterparty groups of the caller's company.
select l_group_id, vc_group_no, vc_group_name, vc_remark, l_company_no
  from ttraderivalgroup where l_company_no = :l_company_no {conditions} {ordList:fields|order by l_group_id}

-- The operators of a company, for the risk settings' operator lists.
select l_operator_no, vc_operator_name from toperator where l_company_no = :l_company_no order by l_operator_no

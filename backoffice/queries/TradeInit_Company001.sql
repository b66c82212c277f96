-- The company of the caller, the first level of the trading-day initialisation's account tree.
select c.l_company_no, c.vc_company_name from tcompanyinfo c
 where c.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
 {conditions}
 order by c.l_company_no

-- How many entrusts UrgentWd_WithdrawQry lists under the same conditions and table.
select count(*) entrust_count
  from {sTableEnt:table|tentrusts} tent
 where lower('{sTableEnt:table|tentrusts}') in ('tentrusts', 'thisentrusts') and tent.vc_revoke_cause = '异常撤单'
   and (select o.l_company_no from toperator o where o.l_operator_no = tent.l_operator_no) = :l_company_no
   and (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no) = :l_company_no
   and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '1006')
   {conditions}

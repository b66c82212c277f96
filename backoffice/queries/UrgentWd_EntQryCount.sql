-- How many abnormal entrusts UrgentWd_EntQry lists under the same conditions.
select count(*) entrust_count
  from tentrusts tent
 where tent.l_date = to_number(to_char(sysdate, 'yyyymmdd')) and tent.c_entrust_status in ('1', '2', '3', 'a')
   and (select o.l_company_no from toperator o where o.l_operator_no = tent.l_operator_no) = :l_company_no
   and (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no) = :l_company_no
   and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '1006')
   {conditions}

-- The close-out conditions of the caller's own company; the settings dialog asks for the
-- default one (" C_DEFAULT_FLAG = '1'" and the company as plain conditions).
select m.*
  from tmonitorcondition m
 where m.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no) {conditions}
 order by m.l_serial_no

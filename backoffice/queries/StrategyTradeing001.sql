-- The close-out trading strategies of the caller's own company; the settings dialog asks for
-- the default one (" C_DEFAULT_STRATEGY = '1'" and the company as plain conditions).
select s.*
  from tstrategytradeing s
 where s.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no) {conditions}
 order by s.l_strategy_serialno
